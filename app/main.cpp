#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

#include "main/Form1.h"
#include "toolkit/System.h"
#include "toolkit/Window.h"

namespace {

const char* const kVersion = "1.0.0";

struct Options {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    Options() : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        parser.setApplicationDescription(
            "Quelvane: check calculation of a chilled-water cooling coil (the desktop program).\n"
            "Opens the main window; with FILE, opens that design case at start.\n"
            "quelvane-cli runs the same calculations from the command line.");
        parser.addPositionalArgument("FILE", "a design case (.json) saved by the window's 保存方案",
                                     "[FILE]");
    }
};

// True when the arguments ask for the usage or the version (before a "--" that ends the options):
// those are answered on standard output without opening a window, so they need no display.
bool AsksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0) return false;
        for (const char* o : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(a, o) == 0) return true;
    }
    return false;
}

// False only where the window system certainly has nothing to open a window on: on X11 / Wayland
// systems with neither DISPLAY nor WAYLAND_DISPLAY set, no platform chosen by QT_QPA_PLATFORM and
// no -platform argument. Windows and macOS always have their own.
bool HasDisplay(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    }
    return false;
#else
    (void)argc;
    (void)argv;
    return true;
#endif
}

// The arguments the window does not take (an unknown option, a second file): told on standard error
// with the usage hint, exit code 2 as the command-line program gives for a usage error.
int UsageError(const QString& what) {
    std::fprintf(stderr, "quelvane: %s\nquelvane --help shows the usage.\n", what.toLocal8Bit().constData());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName("quelvane");
    QCoreApplication::setApplicationVersion(kVersion);
    if (AsksForHelpOrVersion(argc, argv)) {
        QCoreApplication core(argc, argv);
        Options o;
        if (!o.parser.parse(core.arguments())) return UsageError(o.parser.errorText());
        if (o.parser.isSet(o.version) && !o.parser.isSet(o.help)) {
            std::printf("quelvane %s\n", kVersion);
            return 0;
        }
        std::fputs(o.parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }

    // Without a display the window system cannot start (Qt aborts): the arguments are then read on
    // the offscreen platform, so that a usage error is told as it is with a display, and a correct
    // command line is told that no window can open.
    const bool noDisplay = !HasDisplay(argc, argv);
    if (noDisplay) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // takes Qt's own options (-platform, -style) out of the arguments
    Options o;
    if (!o.parser.parse(QCoreApplication::arguments())) return UsageError(o.parser.errorText());
    const QStringList files = o.parser.positionalArguments();
    if (files.size() > 1) return UsageError("one design case at a time: " + files.join(' '));
    if (noDisplay) {
        std::fputs("quelvane: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set);\n"
                   "quelvane-cli runs the same calculations without one.\n",
                   stderr);
        return 1;
    }

    // Qt's dialogs and buttons in the windows' language.
    quelvane::ui::InstallQtChineseTranslations();
    quelvane::Form1& main = quelvane::ui::Use<quelvane::Form1>();
    main.Show();
    // `quelvane FILE` opens a design case at start; a file that is not one is told, and the window
    // keeps its design texts.
    if (!files.isEmpty()) main.OpenCaseFile(files.at(0));
    const int rc = app.exec();
    // Windows unloaded by the last handlers are deleted before the program ends.
    quelvane::ui::FlushUnloaded();
    for (quelvane::ui::Window* w : quelvane::ui::Window::LoadedWindows())
        delete w;
    return rc;
}
