#include "Files.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QSaveFile>
#include <QUrl>

namespace quelvane::ui {

namespace {

FileDialogHandler& DialogHandler() {
    static FileDialogHandler handler;
    return handler;
}

OpenDocumentHandler& OpenHandler() {
    static OpenDocumentHandler handler;
    return handler;
}

} // namespace

QString ChooseFile(const FileRequest& request) {
    if (DialogHandler()) return DialogHandler()(request);
    QWidget* parent = QApplication::activeWindow();
    if (request.kind == FileRequest::Kind::Save)
        return QFileDialog::getSaveFileName(parent, request.caption, request.suggested, request.filter);
    return QFileDialog::getOpenFileName(parent, request.caption, request.suggested, request.filter);
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    FileDialogHandler previous = std::move(DialogHandler());
    DialogHandler() = std::move(handler);
    return previous;
}

bool WriteFileWhole(const QString& path, const std::function<bool(QIODevice& out, QString* error)>& write,
                    QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QString why;
    if (!write(file, &why)) {
        file.cancelWriting();
        *error = why;
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error) {
    return WriteFileWhole(
        path,
        [&](QIODevice& out, QString* why) {
            if (out.write(bytes) == bytes.size()) return true;
            *why = out.errorString();
            return false;
        },
        error);
}

bool OpenDocument(const QString& path) {
    if (OpenHandler()) return OpenHandler()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

OpenDocumentHandler SetOpenDocumentHandler(OpenDocumentHandler handler) {
    OpenDocumentHandler previous = std::move(OpenHandler());
    OpenHandler() = std::move(handler);
    return previous;
}

} // namespace quelvane::ui
