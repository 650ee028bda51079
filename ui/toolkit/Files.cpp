#include "Files.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QBuffer>
#include <QFile>
#include <QUrl>

#include "files/SafeFile.h"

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

// A path as the file layer takes it: the system's file-name bytes, UTF-8 on Windows (where the
// file layer itself speaks UTF-16 to the system; the ANSI code page could not name every file).
std::string FileLayerName(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

// The file layer's reason without the path it starts with: the windows name the file themselves.
QString ReasonOnly(const std::string& path, const std::string& why) {
    const std::string lead = path + ": ";
    const std::string reason = why.compare(0, lead.size(), lead) == 0 ? why.substr(lead.size()) : why;
#ifdef Q_OS_WIN
    return QString::fromStdString(reason);
#else
    return QString::fromLocal8Bit(reason.c_str());
#endif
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
    // The document is made in memory first (a sheet is some hundred kilobytes), so that no write of
    // the painter goes to the disk unchecked; the file layer then checks every write, the flush and
    // the rename.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString why;
    if (!write(buffer, &why)) {
        *error = why;
        return false;
    }
    buffer.close();
    return WriteFileWhole(path, bytes, error);
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error) {
    const std::string name = FileLayerName(path);
    std::string why;
    if (files::WriteFileAtomically(
            name, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &why))
        return true;
    *error = ReasonOnly(name, why);
    return false;
}

bool ReadFileWhole(const QString& path, qsizetype maxBytes, QByteArray* bytes, QString* error) {
    const std::string name = FileLayerName(path);
    std::string all, why;
    if (!files::ReadRegularFile(name, static_cast<size_t>(maxBytes), &all, &why)) {
        *error = ReasonOnly(name, why);
        return false;
    }
    *bytes = QByteArray::fromStdString(all);
    return true;
}

bool OpenDocument(const QString& path) {
    if (OpenHandler()) return OpenHandler()(path);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop's opener is xdg-open, which counts as started even when no program for the
    // file's type is installed (it then only complains on stderr, out of the user's sight). So
    // the desktop is asked first whether it names a program for the type (xdg-mime), and the
    // opener is started only then.
    if (QStandardPaths::findExecutable("xdg-open").isEmpty()) return false;
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start("xdg-mime", {"query", "default", type});
    if (query.waitForFinished(5000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
        query.readAllStandardOutput().trimmed().isEmpty())
        return false;
    return QProcess::startDetached("xdg-open", {path});
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}

OpenDocumentHandler SetOpenDocumentHandler(OpenDocumentHandler handler) {
    OpenDocumentHandler previous = std::move(OpenHandler());
    OpenHandler() = std::move(handler);
    return previous;
}

} // namespace quelvane::ui
