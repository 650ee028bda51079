// The save-file dialog of the program: modal, asks for a file name to write. Tests replace the
// implementation to answer at once (a name, or empty for "cancelled").
#pragma once

#include <QString>
#include <functional>

namespace quelvane::ui {

// Asks for the name of a file to write. filter is in Qt's form ("SVG (*.svg);;PNG (*.png)");
// suggested is the name first offered. Empty when the user cancels.
QString SaveFileName(const QString& title, const QString& suggested, const QString& filter);

using FileDialogHandler =
    std::function<QString(const QString& title, const QString& suggested, const QString& filter)>;
// Replaces the implementation (an empty handler restores the modal dialog). Returns the previous one.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

} // namespace quelvane::ui
