// Option button over QRadioButton. The option buttons placed in one container form one exclusive
// group (Qt's auto-exclusive buttons of one parent). Click is raised when a button becomes the
// selected one, by a user click or from code; clicking the selected button again raises nothing.
// As with the check box, the whole control area takes the click, not only the circle and text.
// A group is one stop in the tab order, entered on its selected button (on its first when none is
// selected); the arrow keys move the selection within it.
#pragma once

#include <QRadioButton>

#include "Control.h"

namespace quelvane::ui {

class OptionButton : public ControlWidget<QRadioButton> {
  public:
    OptionButton(QWidget* parent, const Twips& where, const QString& caption, bool value = false);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    void SetValue(bool on) { setChecked(on); }
    // Sets the value without raising Click (a window showing a state it did not choose). false
    // clears the selection even where it leaves the group with none selected.
    void SetValueQuietly(bool on);

    Event Click;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

  private:
    // Gives the tab stop of this button's group to its selected button.
    void MoveGroupTabStop();

    bool quiet_ = false;
};

} // namespace quelvane::ui
