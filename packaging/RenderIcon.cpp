// Build tool: renders the program's SVG icon into PNG files of the sizes an icon theme uses.
// Usage: quelvane-render-icon ICON.svg OUTDIR SIZE... (writes OUTDIR/SIZExSIZE/quelvane.png)
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Renders the SVG named by the first argument into a square, transparent, antialiased PNG for each
// size argument, creating OUTDIR/NxN as needed. Exit code 2 means a usage or size error and 1
// means an unloadable SVG or an unwritable file; sizes after a failing one are not rendered.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ICON.svg OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    // The offscreen platform lets QGuiApplication start without a display, as on a build machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "error: %s is not a usable SVG file\n", argv[1]);
        return 1;
    }
    for (int k = 3; k < argc; ++k) {
        // toInt gives 0 for text that is not a number, so "abc" fails the size check just as "0"
        // does.
        const int size = QString::fromLatin1(argv[k]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "error: '%s' is not a size\n", argv[k]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        p.end();
        const QString dir = QString("%1/%2x%2").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        QDir().mkpath(dir);
        if (!image.save(dir + "/quelvane.png")) {
            std::fprintf(stderr, "error: cannot write %s/quelvane.png\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
