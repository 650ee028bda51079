#include <QApplication>
#include <QStringList>

#include "main/Form1.h"
#include "toolkit/System.h"
#include "toolkit/Window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Qt's dialogs and buttons in the windows' language.
    quelvane::ui::InstallQtChineseTranslations();
    quelvane::Form1& main = quelvane::ui::Use<quelvane::Form1>();
    main.Show();
    // `quelvane FILE` opens a design case at start; a file that is not one is told, and the window
    // keeps its design texts.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1) main.OpenCaseFile(args.at(1));
    const int rc = app.exec();
    // Windows unloaded by the last handlers are deleted before the program ends.
    quelvane::ui::FlushUnloaded();
    for (quelvane::ui::Window* w : quelvane::ui::Window::LoadedWindows())
        delete w;
    return rc;
}
