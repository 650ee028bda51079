#include "report/RatingSheetPdf.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace quelvane::report {

namespace {

using Column = SheetSection::Column;

constexpr int kDpi = 300;
constexpr double kMarginX = 15, kMarginTop = 12, kMarginBottom = 12; // mm
constexpr double kColumnGap = 8;                                     // mm
constexpr double kLineHeight = 4.9;                                  // mm, at 9 pt
constexpr double kSectionGap = 2.2;                                  // mm before a section title
constexpr double kLabelWidth = 30;                                   // mm, caption column
constexpr int kKeepTogether = 8; // rows, title included, of a section that is never split
// The chart's own units: 540 × 405 of them span the 180 × 135 mm of the page, 1/3 mm each, and its
// smallest lettering (7.6 of them at this size) comes out 2.5 mm high, about 7 pt.
const QSizeF kChartLogical(540, 405);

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

// Breaks a text into lines no wider than width by the sheet's rules (MayBreakBetween: at blanks and
// between ideographs, never before closing punctuation such as "。" or "）" nor after opening
// punctuation); a run without such a place is cut where the line is full, and there too a closing
// mark stays with the character before it. Nothing is left out; blanks at a break are dropped.
QStringList Wrap(const QString& text, const QFont& font, QPaintDevice* device, double width) {
    const QFontMetricsF metrics(font, device);
    struct Char {
        int from, to; // UTF-16 units
        char32_t cp;
    };
    std::vector<Char> chars;
    for (int i = 0; i < text.size();) {
        const int from = i;
        char32_t cp = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            i += 2;
        } else {
            ++i;
        }
        chars.push_back({from, i, cp});
    }
    auto piece = [&](size_t from, size_t to) {
        return text.mid(chars[from].from, chars[to - 1].to - chars[from].from);
    };
    QStringList out;
    size_t start = 0;
    while (start < chars.size()) {
        size_t end = start, breakAt = 0;
        while (end < chars.size() &&
               (end == start || metrics.horizontalAdvance(piece(start, end + 1)) <= width)) {
            ++end;
            if (end < chars.size() && MayBreakBetween(chars[end - 1].cp, chars[end].cp)) breakAt = end;
        }
        if (end < chars.size() && breakAt > start) {
            end = breakAt;
        } else if (end < chars.size()) {
            size_t cut = end;
            while (cut > start + 1 && (NoBreakBefore(chars[cut].cp) || NoBreakAfter(chars[cut - 1].cp)))
                --cut;
            if (cut > start + 1 || !NoBreakBefore(chars[cut].cp)) end = cut;
        }
        size_t last = end;
        while (last > start && chars[last - 1].cp == ' ')
            --last;
        out << (last > start ? piece(start, last) : QString());
        start = end;
        while (start < chars.size() && chars[start].cp == ' ')
            ++start;
    }
    if (out.isEmpty()) out << QString();
    return out;
}

// What the page shows, collected before painting so that the columns and the chart can flow over
// as many pages as they need; painted page by page (a PDF page cannot be returned to once the
// next one has begun).
struct Mark {
    enum class Kind { Text, Rule, Chart };
    Kind kind = Kind::Text;
    int page = 0;
    QPointF at;  // baseline start of a text, start of a rule
    QRectF area; // a rule's end in its top-right corner; the chart's rectangle
    QString text;
    bool bold = false;
    double points = 9;
};

// The page's measures, in device units.
struct PageGeometry {
    double width = 0, height = 0;
    double textWidth = 0, columnWidth = 0;
    double columnX[2] = {0, 0};
    QRectF title;
    double firstTop = 0; // top of the columns on the first page, below the title

    PageGeometry(double w, double h) : width(w), height(h) {
        textWidth = w - 2 * Px(kMarginX);
        columnWidth = (textWidth - Px(kColumnGap)) / 2;
        columnX[0] = Px(kMarginX);
        columnX[1] = columnX[0] + columnWidth + Px(kColumnGap);
        title = QRectF(columnX[0], Px(kMarginTop), textWidth, Px(10));
        firstTop = Px(kMarginTop + 11);
    }
    // The chart across the page, as wide as the text and three quarters as high: half a page, its
    // labels as large on paper as in the chart window at its usual size.
    double ChartHeight() const { return textWidth * 0.75; }
};

// Lays the sheet's sections out from the top of the first page (below the title), in two columns
// or across the page; a column that reaches the bottom of a page goes on at the top of the next
// page in the same column. Every mark and every block gets its page here; nothing is painted yet.
class Layout {
  public:
    Layout(QPaintDevice* device, const PageGeometry& g)
        : device_(device), g_(g), bottom_(g.height - Px(kMarginBottom)) {
        for (Cursor& c : cursor_)
            c.y = g.firstTop;
        SheetBlock title;
        title.kind = SheetBlock::Kind::Title;
        title.rect = g.title;
        blocks_.push_back(title);
    }

    // Adds a section to its column (0 left, 1 right) or across the page (-1: below both columns as
    // far as they have come), every line whole: long captions and values wrap, a table's cells
    // stand in columns as wide as their widest text. The section is measured first: a short one
    // (kKeepTogether rows with its title) that does not fit the rest of the page goes to the next
    // page whole; a longer one begins where at least its title and one row fit and goes on at the
    // top of the next page under its title again.
    void Section(const SheetSection& s, int index, int column) {
        if (column < 0) {
            // Across the page: below the lower of the two columns.
            Cursor end = cursor_[0];
            if (Later(cursor_[1], end)) end = cursor_[1];
            cursor_[0] = cursor_[1] = end;
        }
        Cursor& c = cursor_[column < 0 ? 0 : column];
        const double x = X(column), width = Width(column);
        const double labelX = x + Px(2), valueX = x + Px(kLabelWidth);
        const QFont font = SheetFont(9);
        const std::vector<Row> rows = s.columns.empty() ? ListRows(s, font, labelX, valueX, x + width)
                                                        : TableRows(s, font, labelX, x + width);

        c.y += Px(kSectionGap);
        const int whole = 1 + int(rows.size());
        Need(c, whole <= kKeepTogether ? whole : 2);
        Open(index, column, c);
        Title(c, Q(s.title), x, width);
        for (const Row& row : rows) {
            if (!Fits(c, 1)) {
                // The section goes on at the top of the next page, under its title again.
                Close(c);
                NextPage(c);
                Open(index, column, c);
                Title(c, Q(s.title) + QString::fromUtf8("（续）"), x, width);
            }
            const double base = c.y + Px(kLineHeight) * 0.72;
            for (const auto& [at, text] : row.texts)
                if (!text.isEmpty()) Text(c.page, QPointF(at, base), text, row.bold);
            c.y += Px(kLineHeight);
        }
        Close(c);
        if (column < 0) cursor_[1] = cursor_[0];
    }

    // The chart on a page of its own after the sheet, across the page below its caption.
    void Chart() {
        int page = 0;
        for (const Cursor& c : cursor_)
            page = std::max(page, c.page);
        ++page;
        Text(page, QPointF(g_.columnX[0], Px(kMarginTop) + Px(kLineHeight) * 0.72),
             QString::fromUtf8("焓湿图"), true, 9.5);
        Mark m;
        m.kind = Mark::Kind::Chart;
        m.page = page;
        m.area =
            QRectF(g_.columnX[0], Px(kMarginTop + kLineHeight + kSectionGap), g_.textWidth, g_.ChartHeight());
        marks_.push_back(m);
        SheetBlock b;
        b.kind = SheetBlock::Kind::Chart;
        b.page = m.page;
        b.rect = m.area;
        blocks_.push_back(b);
    }

    // The marks in painting order: page by page, each page in the order laid out.
    std::vector<Mark> Marks() const {
        std::vector<Mark> out = marks_;
        std::stable_sort(out.begin(), out.end(),
                         [](const Mark& a, const Mark& b) { return a.page < b.page; });
        return out;
    }

    SheetPlan Plan() const {
        SheetPlan plan;
        plan.page = QSizeF(g_.width, g_.height);
        plan.blocks = blocks_;
        for (const SheetBlock& b : blocks_)
            plan.pages = std::max(plan.pages, b.page + 1);
        return plan;
    }

  private:
    struct Cursor {
        int page = 0;
        double y = 0;
    };
    // One printed line of a section: its pieces of text, each at its x.
    struct Row {
        std::vector<std::pair<double, QString>> texts;
        bool bold = false;
    };

    static bool Later(const Cursor& a, const Cursor& b) {
        return a.page > b.page || (a.page == b.page && a.y > b.y);
    }
    double X(int column) const { return g_.columnX[column < 0 ? 0 : column]; }
    double Width(int column) const { return column < 0 ? g_.textWidth : g_.columnWidth; }

    // Captions and values: the caption in its column, the value (with unit and note) beside it; a
    // caption alone takes the whole width.
    std::vector<Row> ListRows(const SheetSection& s, const QFont& font, double labelX, double valueX,
                              double right) const {
        std::vector<Row> rows;
        for (const SheetLine& line : s.lines) {
            const bool captionOnly = line.value.empty() && line.unit.empty() && line.note.empty();
            QStringList labels, values;
            if (captionOnly) {
                labels = Wrap(Q(line.label), font, device_, right - labelX);
            } else {
                labels = Wrap(Q(line.label), font, device_, valueX - labelX - Px(1));
                QString value = Q(line.value);
                if (!line.unit.empty()) value += " " + Q(line.unit);
                if (!line.note.empty())
                    value += QString::fromUtf8("  （") + Q(line.note) + QString::fromUtf8("）");
                values = Wrap(value, font, device_, right - valueX);
            }
            for (int i = 0; i < std::max(labels.size(), values.size()); ++i) {
                Row row;
                if (i < labels.size()) row.texts.push_back({labelX, labels[i]});
                if (i < values.size()) row.texts.push_back({valueX, values[i]});
                rows.push_back(std::move(row));
            }
        }
        return rows;
    }

    // A table: its header in bold, then a row per line; each column as wide as its widest text,
    // the room left shared out between the columns (at most 8 mm each); where the texts do not fit
    // side by side, equal columns in which the cells wrap.
    std::vector<Row> TableRows(const SheetSection& s, const QFont& font, double left, double right) const {
        std::vector<std::vector<QString>> cells;
        cells.push_back({});
        for (const std::string& c : s.columns)
            cells.back().push_back(Q(c));
        for (const SheetLine& line : s.lines) {
            cells.push_back({Q(line.label)});
            for (const std::string& c : line.cells)
                cells.back().push_back(Q(c));
        }
        size_t n = 0;
        for (const auto& r : cells)
            n = std::max(n, r.size());
        QFont bold = font;
        bold.setBold(true);
        const QFontMetricsF plain(font, device_), heavy(bold, device_);
        std::vector<double> widths(n, 0);
        for (size_t r = 0; r < cells.size(); ++r)
            for (size_t k = 0; k < cells[r].size(); ++k)
                widths[k] = std::max(widths[k], (r ? plain : heavy).horizontalAdvance(cells[r][k]));
        double natural = 0;
        for (double w : widths)
            natural += w;
        const double room = right - left;
        std::vector<double> at(n, left);
        bool wrap = false;
        if (n > 1 && natural + (n - 1) * Px(2) <= room) {
            const double gap = std::min((room - natural) / double(n - 1), Px(8));
            for (size_t k = 1; k < n; ++k)
                at[k] = at[k - 1] + widths[k - 1] + gap;
        } else {
            wrap = true;
            for (size_t k = 1; k < n; ++k)
                at[k] = left + room * double(k) / double(n);
        }
        std::vector<Row> rows;
        for (size_t r = 0; r < cells.size(); ++r) {
            std::vector<QStringList> pieces;
            int height = 1;
            for (size_t k = 0; k < cells[r].size(); ++k) {
                const double w = (k + 1 < n ? at[k + 1] : right) - at[k] - Px(1);
                pieces.push_back(wrap ? Wrap(cells[r][k], r ? font : bold, device_, w)
                                      : QStringList{cells[r][k]});
                height = std::max(height, int(pieces.back().size()));
            }
            for (int i = 0; i < height; ++i) {
                Row row;
                row.bold = r == 0;
                for (size_t k = 0; k < pieces.size(); ++k)
                    if (i < pieces[k].size()) row.texts.push_back({at[k], pieces[k][i]});
                rows.push_back(std::move(row));
            }
        }
        return rows;
    }

    bool Fits(const Cursor& c, int lines) const { return c.y + lines * Px(kLineHeight) <= bottom_; }
    void NextPage(Cursor& c) {
        ++c.page;
        c.y = Px(kMarginTop);
    }
    // Room for n more lines in the column, else its next page.
    void Need(Cursor& c, int lines) {
        if (!Fits(c, lines)) NextPage(c);
    }

    // A section's title with its rule below, one line high.
    void Title(Cursor& c, const QString& title, double x, double width) {
        Text(c.page, QPointF(x, c.y + Px(kLineHeight) * 0.72), title, true, 9.5);
        Mark rule;
        rule.kind = Mark::Kind::Rule;
        rule.page = c.page;
        rule.at = QPointF(x, c.y + Px(kLineHeight) * 0.95);
        rule.area = QRectF(rule.at, QPointF(x + width, rule.at.y()));
        marks_.push_back(rule);
        c.y += Px(kLineHeight);
    }

    // A section's block on the cursor's page begins at the cursor and ends where Close finds it.
    void Open(int index, int column, const Cursor& c) {
        SheetBlock b;
        b.page = c.page;
        b.column = column;
        b.section = index;
        b.rect = QRectF(X(column), c.y, Width(column), 0);
        blocks_.push_back(b);
    }
    void Close(const Cursor& c) { blocks_.back().rect.setBottom(c.y); }

    void Text(int page, QPointF at, const QString& text, bool bold = false, double points = 9) {
        Mark m;
        m.page = page;
        m.at = at;
        m.text = text;
        m.bold = bold;
        m.points = points;
        marks_.push_back(m);
    }

    QPaintDevice* device_;
    PageGeometry g_;
    double bottom_;
    Cursor cursor_[2];
    std::vector<Mark> marks_;
    std::vector<SheetBlock> blocks_;
};

// The writer of the sheet's pages: A4, no margins of its own, 300 dpi.
void SetUpWriter(QPdfWriter& writer) {
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(kDpi);
}

// Measures and places every section (and the chart) with the writer's font metrics.
Layout LayOut(const RatingSheet& sheet, bool withChart, QPdfWriter& writer) {
    Layout layout(&writer, PageGeometry(writer.width(), writer.height()));
    for (size_t k = 0; k < sheet.sections.size(); ++k) {
        const Column c = sheet.sections[k].column;
        layout.Section(sheet.sections[k], int(k), c == Column::Left ? 0 : c == Column::Right ? 1 : -1);
    }
    if (withChart) layout.Chart();
    return layout;
}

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
    SetUpWriter(writer);
    writer.setTitle(Q(sheet.title));
    writer.setCreator(Q(ProgramVersionText()));
    const Layout layout = LayOut(sheet, bool(chart), writer);
    QPainter p;
    if (!p.begin(&writer)) {
        if (error) *error = QString::fromUtf8("无法生成 PDF");
        return false;
    }
    p.setFont(SheetFont(16, true));
    p.drawText(PageGeometry(writer.width(), writer.height()).title, Qt::AlignHCenter | Qt::AlignTop,
               Q(sheet.title));

    int page = 0;
    for (const Mark& m : layout.Marks()) {
        while (page < m.page) {
            if (!writer.newPage()) {
                if (error) *error = QString::fromUtf8("无法生成 PDF");
                return false;
            }
            ++page;
        }
        switch (m.kind) {
        case Mark::Kind::Text:
            p.setFont(SheetFont(m.points, m.bold));
            p.drawText(m.at, m.text);
            break;
        case Mark::Kind::Rule:
            p.setPen(QPen(Qt::gray, Px(0.2)));
            p.drawLine(m.at, m.area.topRight());
            p.setPen(Qt::black);
            break;
        case Mark::Kind::Chart: {
            // The chart painter sizes its lettering from its area, within limits meant for a
            // screen. It paints into an area of kChartLogical pixels, scaled up to the page, so that
            // its smallest labels come out about 7 pt on paper.
            p.save();
            p.setClipRect(m.area);
            p.translate(m.area.topLeft());
            p.scale(m.area.width() / kChartLogical.width(), m.area.height() / kChartLogical.height());
            chart(p, QRectF(QPointF(0, 0), kChartLogical));
            p.restore();
            break;
        }
        }
    }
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

SheetPlan PlanRatingSheet(const RatingSheet& sheet, bool withChart) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpWriter(writer);
    return LayOut(sheet, withChart, writer).Plan();
}

QStringList WrapSheetText(const QString& text, double widthMm) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpWriter(writer);
    return Wrap(text, SheetFont(9), &writer, Px(widthMm));
}

std::string RatingSheetPdfBytes(const RatingSheet& sheet, const ChartPainter& chart) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!WriteRatingSheetPdf(sheet, buffer, chart)) return {};
    return buffer.data().toStdString();
}

} // namespace quelvane::report
