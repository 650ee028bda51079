// Command button over QPushButton. It takes the focus when pressed, so the control that had the
// focus raises LostFocus before the button's Click (raised on release, from QPushButton::clicked).
// A disabled button raises nothing. It is never a default button.
#pragma once

#include <QPushButton>

#include "Control.h"

namespace quelvane::ui {

class CommandButton : public ControlWidget<QPushButton> {
  public:
    CommandButton(QWidget* parent, const Twips& where, const QString& caption);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    Event Click;
};

} // namespace quelvane::ui
