#include "System.h"

#include <QDate>
#include <QLocale>
#include <QProcess>
#include <QStringList>

namespace quelvane::ui {

QString ShortDateText() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

bool StartProgram(const QString& commandLine) {
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}

} // namespace quelvane::ui
