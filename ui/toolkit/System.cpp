#include "System.h"

#include <QDate>
#include <QProcess>
#include <QStringList>
#include <clocale>

#include "numbers/DateText.h"

namespace quelvane::ui {

// Written by the same function as the command line's result list, so that both show a date alike.
QString ShortDateText() {
    std::setlocale(LC_TIME, "");
    const QDate today = QDate::currentDate();
    return QString::fromStdString(quelvane::ShortDateText(today.year(), today.month(), today.day()));
}

bool StartProgram(const QString& commandLine) {
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}

} // namespace quelvane::ui
