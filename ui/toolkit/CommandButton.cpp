#include "CommandButton.h"

#include <QShortcut>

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

void CommandButton::SetCancel(bool on) {
    if (!on) {
        delete cancel_;
        cancel_ = nullptr;
        return;
    }
    if (cancel_) return;
    cancel_ = new QShortcut(QKeySequence(Qt::Key_Escape), window());
    QObject::connect(cancel_, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible()) click();
    });
}

} // namespace quelvane::ui
