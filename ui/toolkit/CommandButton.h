// Command button over QPushButton. It takes the focus when pressed, so the control that had the
// focus raises LostFocus before the button's Click (raised on release, from QPushButton::clicked).
// A disabled button raises nothing. It is never a default button; it may be the cancel button.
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

    Event Click;

  private:
    QShortcut* cancel_ = nullptr;
};

} // namespace quelvane::ui
