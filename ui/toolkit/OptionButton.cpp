#include "OptionButton.h"

namespace quelvane::ui {

OptionButton::OptionButton(QWidget* parent, const Twips& where, const QString& caption, bool value)
    : ControlWidget(parent, where,
                    {QPalette::Window, QPalette::WindowText, true, vbButtonFace, vbButtonText}) {
    setText(caption);
    setChecked(value);
    QObject::connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Raise(Click);
    });
}

} // namespace quelvane::ui
