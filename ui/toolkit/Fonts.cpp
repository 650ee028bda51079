#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <cmath>

namespace quelvane::ui {

namespace {
const QStringList& CjkFamilies() {
    static const QStringList families = [] {
        // Noto Sans Mono CJK has half-width Latin letters and digits, as 宋体 has: captions then
        // take the width the layout was made for.
        // On Windows every Chinese system has 宋体 and 微软雅黑 (Microsoft YaHei); the Noto faces
        // are for Linux (and for wine, which lists the system's fonts).
        const QStringList wanted = {QString::fromUtf8("宋体"),
                                    "SimSun",
                                    "NSimSun",
                                    QString::fromUtf8("微软雅黑"),
                                    "Microsoft YaHei",
                                    "Noto Sans Mono CJK SC",
                                    "Noto Sans CJK SC",
                                    "Noto Serif CJK SC",
                                    "WenQuanYi Zen Hei"};
        const QStringList installed = QFontDatabase::families();
        QStringList found;
        for (const QString& f : wanted)
            if (installed.contains(f, Qt::CaseInsensitive)) found << f;
        return found;
    }();
    return families;
}
} // namespace

QFont SongTi(double points, bool bold) {
    QFont f;
    if (!CjkFamilies().isEmpty()) f.setFamilies(CjkFamilies());
    f.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    return f;
}

QFont DefaultFont() {
    return SongTi(9);
}

} // namespace quelvane::ui
