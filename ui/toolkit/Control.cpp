/*
 * Implements the shared control behaviour on the wrapped widget self_. The colour setters rewrite
 * the widget's palette for the Look's roles, and Raise checks EventsAllowed before every handler.
 * FocusIn and FocusOut keep the window's active control, so GotFocus and LostFocus fire only when
 * the focus moves between controls of one window.
 */
#include "Control.h"

#include <QFocusEvent>

#include "Window.h"

namespace quelvane::ui {

Control::Control(QWidget* self, const Look& look)
    : self_(self), look_(look), back_(look.back), fore_(look.fore) {
    SetBackColor(look.back);
    SetForeColor(look.fore);
}

bool Control::Enabled() const {
    // WA_ForceDisabled follows only the widget's own setEnabled(false), whereas isEnabled() is
    // also false for a widget inside a disabled frame.
    return !self_->testAttribute(Qt::WA_ForceDisabled);
}

void Control::SetEnabled(bool on) {
    self_->setEnabled(on);
}

bool Control::Visible() const {
    return !self_->isHidden();
}

void Control::SetVisible(bool on) {
    self_->setVisible(on);
}

void Control::SetFocus() {
    self_->setFocus(Qt::OtherFocusReason);
}

QString Control::ToolTipText() const {
    return self_->toolTip();
}

void Control::SetToolTipText(const QString& text) {
    self_->setToolTip(text);
}

void Control::Move(const Twips& where) {
    self_->setGeometry(ToRect(where));
}

void Control::SetBackColor(OleColor c) {
    back_ = c;
    QPalette p = self_->palette();
    p.setColor(look_.backRole, ToQColor(c)); // every colour group: a disabled box keeps its colour
    self_->setPalette(p);
    self_->setAutoFillBackground(look_.fillBackground);
}

void Control::SetForeColor(OleColor c) {
    fore_ = c;
    QPalette p = self_->palette();
    // Active and inactive only: disabled text stays grey, unless the control is to stay readable.
    p.setColor(QPalette::Active, look_.foreRole, ToQColor(c));
    p.setColor(QPalette::Inactive, look_.foreRole, ToQColor(c));
    if (readableWhenDisabled_) p.setColor(QPalette::Disabled, look_.foreRole, ToQColor(c));
    self_->setPalette(p);
}

void Control::SetReadableWhenDisabled() {
    readableWhenDisabled_ = true;
    // Reapplies the stored fore colour so that the Disabled colour group gets it at once.
    SetForeColor(fore_);
}

void Control::Raise(const Event& e) const {
    if (e && EventsAllowed(self_)) e(index_);
}

void Control::FocusIn(QFocusEvent* e) {
    // Focus arriving from a popup, such as a drop-down list closing, is a return and not a move.
    if (e->reason() == Qt::PopupFocusReason) return;
    auto* win = qobject_cast<Window*>(self_->window());
    if (!win || !win->EventsOn()) return;
    QWidget* previous = win->ActiveControl();
    if (previous == self_) return; // the window became active again
    win->SetActiveControl(self_);
    // The focus left the previous control while its window was inactive: it loses it now.
    if (auto* c = dynamic_cast<Control*>(previous)) c->Raise(c->LostFocus);
    Raise(GotFocus);
}

void Control::FocusOut(QFocusEvent* e) {
    // When the focus leaves for a popup or another window, the control stays the window's active
    // control, and a later FocusIn settles which control lost it.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    auto* win = qobject_cast<Window*>(self_->window());
    if (!win || !win->EventsOn() || win->ActiveControl() != self_) return;
    win->SetActiveControl(nullptr);
    Raise(LostFocus);
}

} // namespace quelvane::ui
