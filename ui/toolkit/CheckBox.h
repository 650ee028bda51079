// Check box over QCheckBox. Value is 0 (unchecked) or 1 (checked). Click is raised whenever the
// value changes, by a user click or from code, after the new value is set; QCheckBox's clicked
// covers user clicks only, so Click is built on toggled. QCheckBox reacts only to clicks on its box
// and caption text; here the whole control area takes the click.
#pragma once

#include <QCheckBox>

#include "Control.h"

namespace quelvane::ui {

class CheckBox : public ControlWidget<QCheckBox> {
  public:
    CheckBox(QWidget* parent, const Twips& where, const QString& caption, int value = 0);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    int Value() const { return isChecked() ? 1 : 0; }
    void SetValue(int value) { setChecked(value != 0); }

    Event Click;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace quelvane::ui
