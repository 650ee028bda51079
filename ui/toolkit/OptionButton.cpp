#include "OptionButton.h"

namespace quelvane::ui {

OptionButton::OptionButton(QWidget* parent, const Twips& where, const QString& caption, bool value)
    : ControlWidget(parent, where,
                    {QPalette::Window, QPalette::WindowText, true, vbButtonFace, vbButtonText}) {
    setText(caption);
    setChecked(value);
    MoveGroupTabStop();
    QObject::connect(this, &QRadioButton::toggled, this, [this](bool on) {
        MoveGroupTabStop();
        if (on && !quiet_) Raise(Click);
    });
}

void OptionButton::SetValueQuietly(bool on) {
    quiet_ = true;
    if (!on && isChecked() && autoExclusive()) {
        // Qt keeps one button of an exclusive group checked: the group lets go for the moment.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
    } else {
        setChecked(on);
    }
    quiet_ = false;
}

// Tab and Shift+Tab stop at the group's selected button only; the others take the focus by a click
// or by the arrow keys (Qt moves among auto-exclusive buttons whatever their focus policy). With
// no button selected the group's first one is the stop, so that the group stays reachable.
void OptionButton::MoveGroupTabStop() {
    QWidget* group = parentWidget();
    if (!group) return;
    const QList<OptionButton*> buttons = group->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly);
    OptionButton* stop = nullptr;
    for (OptionButton* b : buttons)
        if (b->isChecked()) stop = b;
    if (!stop && !buttons.isEmpty()) stop = buttons.first();
    for (OptionButton* b : buttons)
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace quelvane::ui
