/*
 * Builds the push button and attaches the Esc and Enter shortcuts, each a QShortcut on the
 * button's window. They go through click(), so Click comes from QPushButton::clicked, as it does
 * for a mouse click.
 */
#include "CommandButton.h"

#include <QApplication>
#include <QShortcut>

namespace quelvane::ui {

CommandButton::CommandButton(QWidget* parent, const Twips& where, const QString& caption)
    : ControlWidget(parent, where,
                    {QPalette::Button, QPalette::ButtonText, false, vbButtonFace, vbButtonText}) {
    setText(caption);
    // Qt's own default and auto-default handling is off, so Enter reaches a button only through
    // SetDefaultButton.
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
    // Calling SetCancel(true) a second time keeps the existing shortcut instead of adding another.
    if (cancel_) return;
    cancel_ = new QShortcut(QKeySequence(Qt::Key_Escape), window());
    QObject::connect(cancel_, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible()) click();
    });
}

} // namespace quelvane::ui

namespace quelvane::ui {

void CommandButton::SetDefaultButton(bool on) {
    // The old shortcuts are deleted first, so calling this with true twice leaves one pair, and
    // calling it with false removes them.
    delete enter_;
    delete keypadEnter_;
    enter_ = keypadEnter_ = nullptr;
    if (!on) return;
    auto press = [this] {
        // A focused, enabled command button of this window takes Enter in place of the default
        // button, the same way Space would.
        if (auto* focused = dynamic_cast<CommandButton*>(QApplication::focusWidget()))
            if (focused->window() == window() && focused->isEnabled()) {
                focused->click();
                return;
            }
        if (isEnabled() && isVisible()) click();
    };
    enter_ = new QShortcut(QKeySequence(Qt::Key_Return), window());
    keypadEnter_ = new QShortcut(QKeySequence(Qt::Key_Enter), window());
    for (QShortcut* s : {enter_, keypadEnter_})
        QObject::connect(s, &QShortcut::activated, this, press);
}

} // namespace quelvane::ui
