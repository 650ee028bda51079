// Files for the windows: the open and save dialogs, a file written whole or not at all, and a
// document opened with the desktop's default program. The dialogs and the opener block or leave
// the program, so tests replace them (answer at once, record what would be opened).
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace quelvane::ui {

struct FileRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString caption;
    QString suggested; // file or folder the dialog starts with
    QString filter;    // "PDF 文件 (*.pdf);;文本文件 (*.txt)"
    // A check box under the dialog's file list ("附焓湿图"; empty: none) and whether it is ticked:
    // its state when the dialog opens, the user's answer when it closes.
    QString option = {};
    bool optionChecked = false;
};

// The chosen file, or an empty text when the user cancelled. With an option, *optionChecked
// receives the state of its check box when a file was chosen.
QString ChooseFile(const FileRequest& request, bool* optionChecked = nullptr);

// A replacement of the dialogs gets the request to answer; it may tick the option.
using FileDialogHandler = std::function<QString(FileRequest& request)>;
// Replaces the dialogs (an empty handler restores them). Returns the previous handler.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// Writes a file through a temporary file in the same folder that is renamed into place only when
// everything was written: a failed write leaves the old file (or none) in place. A link is followed
// to its target, an existing file keeps its mode, and a file the user may not write is refused. write() fills
// the device and returns false with *error set when it fails. False with *error naming the reason
// in Chinese and what became of the old file ("磁盘空间不足。原文件保持不变。").
bool WriteFileWhole(const QString& path, const std::function<bool(QIODevice& out, QString* error)>& write,
                    QString* error);
bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error);

// Reads a regular file of at most maxBytes bytes whole. False with *error naming the file and the
// reason (not a regular file, too large, the system's read error); *bytes is then left alone.
bool ReadFileWhole(const QString& path, qsizetype maxBytes, QByteArray* bytes, QString* error);

// Opens a document with the desktop's default program for its type. False when none could be
// started: no opener on the system, or the desktop names no program for the file's type.
bool OpenDocument(const QString& path);

using OpenDocumentHandler = std::function<bool(const QString& path)>;
OpenDocumentHandler SetOpenDocumentHandler(OpenDocumentHandler handler);

} // namespace quelvane::ui
