#include "Files.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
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

// The system's reason for a failed save, in the windows' language.
QString ChineseReason(int code) {
    switch (code) {
    case 0:
        return QString::fromUtf8("不是普通文件");
    case ENOSPC:
        return QString::fromUtf8("磁盘空间不足");
#ifdef EDQUOT // not on Windows
    case EDQUOT:
        return QString::fromUtf8("超出磁盘配额");
#endif
    case EACCES:
    case EPERM:
        return QString::fromUtf8("没有写入权限");
    case EROFS:
        return QString::fromUtf8("磁盘或文件系统只读");
    case EISDIR:
        return QString::fromUtf8("这是一个文件夹");
    case ENOENT:
        return QString::fromUtf8("文件夹不存在");
    case ENOTDIR:
        return QString::fromUtf8("路径中有一项不是文件夹");
    case ENAMETOOLONG:
        return QString::fromUtf8("文件名太长");
    case ELOOP:
        return QString::fromUtf8("符号链接无法解析");
    case EFBIG:
        return QString::fromUtf8("文件太大");
    case EIO:
        return QString::fromUtf8("磁盘读写错误");
    default:
        return QString::fromUtf8("系统错误（错误号%1）").arg(code);
    }
}

} // namespace

QString ChooseFile(const FileRequest& request, bool* optionChecked) {
    if (DialogHandler()) {
        FileRequest answered = request;
        const QString path = DialogHandler()(answered);
        if (optionChecked && !path.isEmpty()) *optionChecked = answered.optionChecked;
        return path;
    }
    QWidget* parent = QApplication::activeWindow();
    if (!request.option.isEmpty()) {
        // The desktop's own dialog takes no widget of ours: Qt's dialog with the check box below
        // its file list, across the dialog.
        QFileDialog dialog(parent, request.caption, request.suggested, request.filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(request.kind == FileRequest::Kind::Save ? QFileDialog::AcceptSave
                                                                     : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.kind == FileRequest::Kind::Save ? QFileDialog::AnyFile
                                                                   : QFileDialog::ExistingFile);
        auto* box = new QCheckBox(request.option, &dialog);
        box->setChecked(request.optionChecked);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
        else if (dialog.layout())
            dialog.layout()->addWidget(box);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        if (optionChecked) *optionChecked = box->isChecked();
        return dialog.selectedFiles().constFirst();
    }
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
    // Whether there was a file to keep: the message says what became of it.
    const bool existed = QFileInfo::exists(path);
    std::string why;
    int code = 0;
    if (files::WriteFileAtomically(
            name, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &why, &code))
        return true;
    *error = ChineseReason(code) + QString::fromUtf8(existed ? "。原文件保持不变。" : "。没有写入任何文件。");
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
