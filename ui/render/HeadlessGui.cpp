#include "HeadlessGui.h"

#include <QGuiApplication>
#include <cstdlib>

namespace quelvane::render {

void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
        // No display is needed to paint into an image, an SVG or a PDF. Windows' own platform needs
        // none either (a console program may paint) and finds the system's fonts.
#ifndef _WIN32
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    static int argc = 1;
    static char name[] = "quelvane-cli";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

} // namespace quelvane::render
