// Command button over QPushButton. It takes the focus when pressed, so the control that had the
// focus raises LostFocus before the button's Click (raised on release, from QPushButton::clicked).
// A disabled button raises nothing. It may be the cancel button (Esc) or the default button (Enter).
#pragma once

#include <QPushButton>

class QShortcut;

#include "Control.h"

namespace quelvane::ui {

class CommandButton : public ControlWidget<QPushButton> {
  public:
    CommandButton(QWidget* parent, const Twips& where, const QString& caption);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    // The window's cancel button: Esc anywhere in the button's window raises its Click, as a
    // click would, while the button is enabled; the focus stays where it is.
    void SetCancel(bool on);
    // The window's default button: Enter (Return or the keypad's Enter) anywhere in the button's
    // window raises its Click while it is enabled, except that a command button holding the focus
    // is the one Enter clicks (as Space does).
    void SetDefaultButton(bool on);

    Event Click;

  private:
    QShortcut* cancel_ = nullptr;
    QShortcut *enter_ = nullptr, *keypadEnter_ = nullptr;
};

} // namespace quelvane::ui
