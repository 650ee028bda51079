// The one message box of the program: modal, one OK button, a prompt and a title. Tests replace
// the implementation to record what would be shown and answer OK at once.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quelvane::ui {

// Shows the message and returns after the user confirmed it. Lines of the prompt are separated by
// character 13. The title defaults to "提示".
//
// The box belongs to the window of the control that has the keyboard focus (else to the active
// window): it is modal over that window and stays in front of it. Once it is closed, that window
// is active again and the same control has the focus, so that typing goes on where it was, whatever
// the window manager would activate instead. The control's GotFocus is not raised again by this.
void MsgBox(const QString& prompt, const QString& title = QString::fromUtf8("提示"));

// Breaks a prompt into lines no wider than limit (width measures a text) at phrase boundaries:
// after a comma, a full stop, a colon, a semicolon, an enumeration comma or a question or
// exclamation mark, and at blanks. A phrase wider than the limit on its own breaks between
// characters. No line is left holding a single character: the line before gives it a companion.
// Line breaks already in the prompt stay.
QString WrapAtPhrases(const QString& prompt, const std::function<double(const QString&)>& width,
                      double limit);

using MsgBoxHandler = std::function<void(const QString& prompt, const QString& title)>;
// Replaces the implementation (an empty handler restores the modal box). Returns the previous one.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);

} // namespace quelvane::ui
