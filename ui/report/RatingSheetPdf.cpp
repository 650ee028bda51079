#include "report/RatingSheetPdf.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

namespace quelvane::report {

namespace {

using Column = SheetSection::Column;

constexpr int kDpi = 300;
constexpr double kMarginX = 15, kMarginTop = 12, kMarginBottom = 12; // mm
constexpr double kColumnGap = 8;                                     // mm
constexpr double kLineHeight = 4.9;                                  // mm, at 9 pt
constexpr double kSectionGap = 2.2;                                  // mm before a section title
constexpr double kLabelWidth = 30;                                   // mm, caption column
constexpr double kChartHeight = 78;                                  // mm

double Px(double mm) {
    return mm * kDpi / 25.4;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QFont SheetFont(double points, bool bold = false) {
    QFont f;
    // Latin letters and digits from DejaVu Sans: with the CJK font alone, digits shaped within Latin
    // text take glyphs that the PDF's text map does not name, and copy or search loses them.
    f.setFamilies({"DejaVu Sans", "Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Zen Hei", "SimSun"});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Splits a text into pieces no wider than width (by characters, so that Chinese text breaks too).
QStringList Wrap(const QString& text, const QFontMetricsF& fm, double width) {
    QStringList out;
    QString line;
    for (const QChar c : text) {
        if (!line.isEmpty() && fm.horizontalAdvance(line + c) > width) {
            out << line;
            line.clear();
        }
        line += c;
    }
    out << line;
    return out;
}

class Page {
  public:
    Page(QPainter& p, double pageHeightPx) : p_(p), bottom_(pageHeightPx - Px(kMarginBottom)) {}

    // Room left below y for n lines.
    bool Fits(double y, int lines = 1) const { return y + lines * Px(kLineHeight) <= bottom_; }

    // Paints a section from y in the column that starts at x; returns the y after it. Lines that no
    // longer fit on the page are left out, the last one shown replaced by an ellipsis.
    double Section(const SheetSection& s, double x, double width, double y) {
        y += Px(kSectionGap);
        if (!Fits(y, 2)) return Ellipsis(x, y);
        p_.setFont(SheetFont(9.5, true));
        p_.drawText(QPointF(x, y + Px(kLineHeight) * 0.72), Q(s.title));
        p_.setPen(QPen(Qt::gray, Px(0.2)));
        p_.drawLine(QPointF(x, y + Px(kLineHeight) * 0.95), QPointF(x + width, y + Px(kLineHeight) * 0.95));
        p_.setPen(Qt::black);
        y += Px(kLineHeight);
        p_.setFont(SheetFont(9));
        const QFontMetricsF fm(p_.font(), p_.device());
        for (const SheetLine& line : s.lines) {
            QStringList rows;
            const bool captionOnly = line.value.empty() && line.unit.empty() && line.note.empty();
            if (captionOnly)
                rows = Wrap(Q(line.label), fm, width - Px(2));
            else
                rows << Q(line.label);
            for (int i = 0; i < rows.size(); ++i) {
                if (!Fits(y)) return Ellipsis(x, y);
                const double base = y + Px(kLineHeight) * 0.72;
                p_.drawText(QPointF(x + Px(2), base), rows[i]);
                if (!captionOnly) {
                    QString value = Q(line.value);
                    if (!line.unit.empty()) value += " " + Q(line.unit);
                    if (!line.note.empty())
                        value += QString::fromUtf8("  （") + Q(line.note) + QString::fromUtf8("）");
                    const double vx = x + Px(kLabelWidth);
                    p_.drawText(QPointF(vx, base), fm.elidedText(value, Qt::ElideRight, x + width - vx));
                }
                y += Px(kLineHeight);
            }
        }
        return y;
    }

  private:
    double Ellipsis(double x, double y) {
        if (!ellipsisShown_ && y - Px(kLineHeight) > 0) {
            p_.setFont(SheetFont(9));
            p_.drawText(QPointF(x + Px(2), std::min(y, bottom_) - Px(kLineHeight) * 0.28),
                        QString::fromUtf8("…"));
            ellipsisShown_ = true;
        }
        return bottom_;
    }

    QPainter& p_;
    double bottom_;
    bool ellipsisShown_ = false;
};

// Qt names each glyph of an embedded font in the PDF's text map (ToUnicode) by the first
// character the font maps to it. CJK fonts map a radical (U+2E80 .. U+2FDF) and the ideograph
// drawn like it to one glyph, and the radical comes first: copied or searched text then reads ⽔
// for 水 and ⽬ for 目. The map names the ideograph instead: for each radical the CJK fonts of the
// sheet map to the same glyph as an ideograph, that ideograph.
const QHash<QByteArray, QByteArray>& RadicalNames() {
    static const QHash<QByteArray, QByteArray> names = [] {
        QHash<QByteArray, QByteArray> out;
        QString ideographs;
        for (char32_t c = 0x4E00; c <= 0x9FFF; ++c)
            ideographs += QChar(static_cast<char16_t>(c));
        QString radicals;
        for (char32_t c = 0x2E80; c <= 0x2FDF; ++c)
            radicals += QChar(static_cast<char16_t>(c));
        for (bool bold : {false, true}) {
            QFont cjk = SheetFont(9, bold);
            cjk.setFamilies({"Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Zen Hei", "SimSun"});
            const QRawFont raw = QRawFont::fromFont(cjk);
            if (!raw.isValid()) continue;
            const QList<quint32> ig = raw.glyphIndexesForString(ideographs);
            const QList<quint32> rg = raw.glyphIndexesForString(radicals);
            QHash<quint32, int> byGlyph;
            for (int i = ig.size() - 1; i >= 0; --i)
                if (ig[i]) byGlyph[ig[i]] = i;
            for (int r = 0; r < rg.size(); ++r) {
                const auto it = byGlyph.constFind(rg[r]);
                if (!rg[r] || it == byGlyph.constEnd()) continue;
                const QByteArray from =
                    QString("<%1>").arg(0x2E80 + r, 4, 16, QChar('0')).toUpper().toLatin1();
                out.insert(from, QString("<%1>").arg(0x4E00 + *it, 4, 16, QChar('0')).toUpper().toLatin1());
            }
        }
        return out;
    }();
    return names;
}

// Rewrites the Unicode side of the text maps in place (each name keeps its length, so no offset in
// the file moves): the values of bfrange arrays and the last code of bfrange and bfchar lines.
QByteArray NameIdeographs(QByteArray pdf) {
    const QHash<QByteArray, QByteArray>& names = RadicalNames();
    if (names.isEmpty()) return pdf;
    auto fix = [&](qsizetype at) {
        const QByteArray token = pdf.mid(at, 6);
        const auto it = names.constFind(token);
        if (it != names.constEnd()) pdf.replace(at, 6, *it);
    };
    for (const char* section : {"beginbfrange", "beginbfchar"}) {
        const bool range = section[7] == 'r'; // "beginbf" + "range" or "char"
        const QByteArray end = range ? "endbfrange" : "endbfchar";
        for (qsizetype from = pdf.indexOf(section); from >= 0; from = pdf.indexOf(section, from)) {
            const qsizetype stop = pdf.indexOf(end, from);
            if (stop < 0) break;
            for (qsizetype line = pdf.indexOf('\n', from) + 1; line > 0 && line < stop;) {
                qsizetype next = pdf.indexOf('\n', line);
                if (next < 0 || next > stop) next = stop;
                const qsizetype bracket = pdf.indexOf('[', line);
                if (range && bracket >= 0 && bracket < next) {
                    for (qsizetype at = pdf.indexOf('<', bracket); at >= 0 && at < next;
                         at = pdf.indexOf('<', at + 1))
                        fix(at);
                } else {
                    qsizetype last = -1;
                    for (qsizetype at = pdf.indexOf('<', line); at >= 0 && at < next;
                         at = pdf.indexOf('<', at + 1))
                        last = at;
                    if (last >= 0) fix(last);
                }
                line = next + 1;
            }
            from = stop;
        }
    }
    return pdf;
}

bool PaintPdf(const RatingSheet& sheet, QIODevice& out, const ChartPainter& chart, QString* error) {
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(kDpi);
    writer.setTitle(Q(sheet.title));
    writer.setCreator(Q(ProgramVersionText()));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error) *error = QString::fromUtf8("无法生成 PDF");
        return false;
    }
    const double pageWidth = writer.width();
    const double pageHeight = writer.height();

    // Title.
    p.setFont(SheetFont(16, true));
    const QRectF titleRect(0, Px(kMarginTop), pageWidth, Px(10));
    p.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop, Q(sheet.title));
    const double top = Px(kMarginTop + 11);

    const double columnWidth = (pageWidth - 2 * Px(kMarginX) - Px(kColumnGap)) / 2;
    const double leftX = Px(kMarginX);
    const double rightX = leftX + columnWidth + Px(kColumnGap);
    double yLeft = top, yRight = top;
    Page page(p, pageHeight);

    // The chart follows the results, before any further sections; it takes what room those
    // sections leave when that is less than its usual height, and is left out below 30 mm.
    double reserve = 0;
    for (size_t i = sheet.extraFrom; i < sheet.sections.size(); ++i)
        reserve += Px(kSectionGap) + Px(kLineHeight) * double(2 + sheet.sections[i].lines.size());
    auto drawChart = [&] {
        const double h =
            std::min(Px(kChartHeight), pageHeight - Px(kMarginBottom) - yRight - Px(kSectionGap) - reserve);
        if (h < Px(30)) return;
        const QRectF r(rightX, yRight + Px(kSectionGap), columnWidth, h);
        p.save();
        p.setClipRect(r);
        chart(p, r);
        p.restore();
        yRight = r.bottom();
    };
    for (size_t i = 0; i < sheet.sections.size(); ++i) {
        if (i == sheet.extraFrom && chart) drawChart();
        const SheetSection& s = sheet.sections[i];
        if (s.column == Column::Left)
            yLeft = page.Section(s, leftX, columnWidth, yLeft);
        else
            yRight = page.Section(s, rightX, columnWidth, yRight);
    }
    if (sheet.extraFrom >= sheet.sections.size() && chart) drawChart();
    if (!p.end()) {
        if (error) *error = QString::fromUtf8("无法生成 PDF");
        return false;
    }
    return true;
}

} // namespace

bool WriteRatingSheetPdf(const RatingSheet& sheet, QIODevice& out, const ChartPainter& chart,
                         QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!PaintPdf(sheet, buffer, chart, error)) return false;
    buffer.close();
    const QByteArray pdf = NameIdeographs(buffer.data());
    if (out.write(pdf) != pdf.size()) {
        if (error) *error = out.errorString();
        return false;
    }
    return true;
}

std::string RatingSheetPdfBytes(const RatingSheet& sheet, const ChartPainter& chart) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!WriteRatingSheetPdf(sheet, buffer, chart)) return {};
    return buffer.data().toStdString();
}

} // namespace quelvane::report
