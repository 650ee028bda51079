/*
 * Builds the check box with the button-face look and raises Click from toggled, so a value set by
 * code raises it too.
 */
#include "CheckBox.h"

namespace quelvane::ui {

CheckBox::CheckBox(QWidget* parent, const Twips& where, const QString& caption, int value)
    : ControlWidget(parent, where,
                    {QPalette::Window, QPalette::WindowText, true, vbButtonFace, vbButtonText}) {
    setText(caption);
    setChecked(value != 0);
    QObject::connect(this, &QCheckBox::toggled, this, [this] { Raise(Click); });
}

} // namespace quelvane::ui
