#include "MsgBox.h"

#include <QApplication>
#include <QMessageBox>

namespace quelvane::ui {

namespace {
MsgBoxHandler& Handler() {
    static MsgBoxHandler handler;
    return handler;
}
} // namespace

void MsgBox(const QString& prompt, const QString& title) {
    if (Handler()) {
        Handler()(prompt, title);
        return;
    }
    QString text = prompt;
    text.replace(QChar(13), QChar('\n'));
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
    MsgBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

} // namespace quelvane::ui
