#include "CommandButton.h"

namespace quelvane::ui {

CommandButton::CommandButton(QWidget* parent, const Twips& where, const QString& caption)
    : ControlWidget(parent, where,
                    {QPalette::Button, QPalette::ButtonText, false, vbButtonFace, vbButtonText}) {
    setText(caption);
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    QObject::connect(this, &QPushButton::clicked, this, [this] { Raise(Click); });
}

} // namespace quelvane::ui
