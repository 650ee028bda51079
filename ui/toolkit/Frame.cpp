#include "Frame.h"

namespace quelvane::ui {

Frame::Frame(QWidget* parent, const Twips& where, const QString& caption)
    : ControlWidget(parent, where,
                    {QPalette::Window, QPalette::WindowText, true, vbButtonFace, vbButtonText}) {
    setTitle(caption);
    setFlat(false);
}

} // namespace quelvane::ui
