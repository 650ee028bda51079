// The few services of the desktop the windows use besides their controls.
#pragma once

#include <QString>

namespace quelvane::ui {

// The current date in the user's short date format (the C library's LC_TIME locale, as the
// command line writes it).
QString ShortDateText();

// Starts a program from a command line (program and arguments separated by blanks; double quotes
// group a part with blanks) and does not wait for it. False when it could not be started. Where
// the program's window opens and whether it is maximised is up to the desktop.
bool StartProgram(const QString& commandLine);

} // namespace quelvane::ui
