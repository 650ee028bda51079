#include <QApplication>

#include "main/Form1.h"
#include "toolkit/Window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quelvane::ui::Use<quelvane::Form1>().Show();
    const int rc = app.exec();
    // Windows unloaded by the last handlers are deleted before the program ends.
    quelvane::ui::FlushUnloaded();
    for (quelvane::ui::Window* w : quelvane::ui::Window::LoadedWindows())
        delete w;
    return rc;
}
