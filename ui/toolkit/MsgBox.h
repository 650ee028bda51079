// The one message box of the program: modal, one OK button, a prompt and a title. Tests replace
// the implementation to record what would be shown and answer OK at once.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quelvane::ui {

// Shows the message and returns after the user confirmed it. Lines of the prompt are separated by
// character 13. The title defaults to "提示".
void MsgBox(const QString& prompt, const QString& title = QString::fromUtf8("提示"));

using MsgBoxHandler = std::function<void(const QString& prompt, const QString& title)>;
// Replaces the implementation (an empty handler restores the modal box). Returns the previous one.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);

} // namespace quelvane::ui
