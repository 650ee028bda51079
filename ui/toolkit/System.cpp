#include "System.h"

#include <QCoreApplication>
#include <QDate>
#include <QLibraryInfo>
#include <QProcess>
#include <QStringList>
#include <QTranslator>
#include <clocale>

#include "numbers/DateText.h"

namespace quelvane::ui {

// Written by the same function as the command line's result list, so that both show a date alike.
QString ShortDateText() {
    std::setlocale(LC_TIME, "");
    const QDate today = QDate::currentDate();
    return QString::fromStdString(quelvane::ShortDateText(today.year(), today.month(), today.day()));
}

QString IsoDateText() {
    const QDate today = QDate::currentDate();
    return QString::fromStdString(quelvane::IsoDateText(today.year(), today.month(), today.day()));
}

bool InstallQtChineseTranslations() {
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The Windows build has no system folder of catalogues and carries this one in its resources.
    const QString name = QStringLiteral("qtbase_zh_CN");
    if (!(translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
          translator->load(name, QStringLiteral(":/translations"))) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

bool StartProgram(const QString& commandLine) {
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}

} // namespace quelvane::ui
