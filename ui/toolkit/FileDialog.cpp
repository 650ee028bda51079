/*
 * Asks for a save file name through a replaceable handler. An installed handler answers in place
 * of the Qt dialog, and SetFileDialogHandler swaps the handler and returns the previous one.
 */
#include "FileDialog.h"

#include <QApplication>
#include <QFileDialog>

namespace quelvane::ui {

namespace {
FileDialogHandler& Handler() {
    static FileDialogHandler handler;
    return handler;
}
} // namespace

QString SaveFileName(const QString& title, const QString& suggested, const QString& filter) {
    if (Handler()) return Handler()(title, suggested, filter);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    FileDialogHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

} // namespace quelvane::ui
