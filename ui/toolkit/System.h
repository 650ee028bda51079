// The few services of the desktop the windows use besides their controls.
#pragma once

#include <QString>

namespace quelvane::ui {

// The current date in the user's short date format (the C library's LC_TIME locale, as the
// command line writes it).
QString ShortDateText();

// The current date as the rating sheet writes it: "2026-12-13" in every locale.
QString IsoDateText();

// Installs Qt's own Chinese translations (qtbase_zh_CN from Qt's translations folder, Debian's
// qt6-translations-l10n), so that Qt's dialogs and standard buttons (open, save, OK, Cancel) speak
// the language of the windows whatever the user's locale. Once per run; later calls do nothing.
// False when the translations are not installed: Qt's texts then stay English.
bool InstallQtChineseTranslations();

// Starts a program from a command line (program and arguments separated by blanks; double quotes
// group a part with blanks) and does not wait for it. False when it could not be started. Where
// the program's window opens and whether it is maximised is up to the desktop.
bool StartProgram(const QString& commandLine);

} // namespace quelvane::ui
