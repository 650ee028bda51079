#include "ChartPainter.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QBuffer>
#include <QFile>
#if QUELVANE_CHART_SVG
#include <QSvgGenerator>
#endif
#include <algorithm>
#include <cmath>

#include "files/SafeFile.h"
#include "numbers/NumText.h"

namespace quelvane::render {

namespace {

QString U(const std::string& s) {
    return QString::fromStdString(s);
}

// The chart's lettering: a CJK face that the set-up installs, then whatever sans face exists.
//
// A PDF's text layer (copying, searching, pdftotext) gives each drawn glyph the lowest code point
// that the font's character map leads to it. The Noto CJK faces lead the Kangxi radicals to the
// glyphs of the ideographs they look like (U+2F24 ⼤ to the glyph of 大, U+2EDB ⻛ to that of 风), so
// "大气压力" came out as "⼤⽓压⼒"; and the proportional Noto Sans CJK gives digits that follow Han
// or Greek text ("B = 101325", "φ=65%") glyphs that no character leads to, so they were missing.
// A PDF therefore takes Droid Sans Fallback first, whose glyphs each have one character, and
// otherwise the monospaced Noto face, whose digits map back.
QFont ChartFont(double pixels, bool bold = false, bool pdf = false) {
    QFont f;
    if (pdf)
        f.setFamilies({"Droid Sans Fallback", "Noto Sans Mono CJK SC", "Noto Sans CJK SC",
                       "WenQuanYi Micro Hei", "SimSun", "DejaVu Sans"});
    else
        f.setFamilies(
            {"Noto Sans CJK SC", "Noto Sans Mono CJK SC", "WenQuanYi Micro Hei", "SimSun", "DejaVu Sans"});
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setBold(bold);
    return f;
}

QString Num(double v) {
    return U(DblStr(RoundDbl(v, 1)));
}

QPainterPath PathOf(const ChartFrame& frame, const std::vector<ChartXY>& pts) {
    QPainterPath path;
    for (size_t k = 0; k < pts.size(); ++k) {
        const QPointF p = frame.ToPixel(pts[k]);
        if (k == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    return path;
}

QColor MarkColour(const std::string& key) {
    if (key == "1") return QColor(200, 30, 30);
    if (key == "2") return QColor(20, 70, 200);
    if (key == "ADP") return QColor(30, 30, 30);
    if (key == "2'") return QColor(230, 120, 0);
    if (key == "Tw1") return QColor(0, 150, 170);
    if (key == "2*") return QColor(192, 0, 0); // the driest reachable state of an unreachable duty
    if (key == "2p") return QColor(0, 130, 60);
    return QColor(130, 50, 160);
}

// The size of the chart's lettering and marks, from the drawing's size: one unit is a sixtieth of
// its shorter side, 8 to 20 pixels.
double UnitOf(const QRectF& area) {
    return std::clamp(std::min(area.width(), area.height()) / 60.0, 8.0, 20.0);
}

struct ChartFonts {
    QFont small, normal, title;
    ChartFonts(double unit, bool pdf)
        : small(ChartFont(unit * 0.95, false, pdf)), normal(ChartFont(unit * 1.15, false, pdf)),
          title(ChartFont(unit * 1.4, true, pdf)) {}
};

// The three line styles of the process drawing; the key shows each with its caption.
QPen ProcessPen() {
    return QPen(QColor(200, 30, 30), 2.6);
}
QPen ExtensionPen(bool meetsSaturation) {
    return QPen(QColor(200, 30, 30), 1.6, meetsSaturation ? Qt::DashLine : Qt::DotLine);
}
QPen PhysicalPen() {
    return QPen(MarkColour("2p"), 1.6, Qt::DashLine);
}

// A mark's point: points that fall together stay told apart by their shapes (the leaving state a
// ring, the reachable state a square, the driest reachable state a diamond, the physical rating's
// leaving state a triangle), each drawn hollow over a white halo so that the ones below show.
void DrawMark(QPainter& painter, const std::string& key, const QPointF& p, double r) {
    const QColor colour = MarkColour(key);
    painter.setBrush(Qt::NoBrush);
    auto shape = [&](double size) {
        QPainterPath path;
        if (key == "2'") {
            path.addRect(QRectF(p.x() - size * 0.85, p.y() - size * 0.85, size * 1.7, size * 1.7));
        } else if (key == "2*") {
            path.moveTo(p.x(), p.y() - size * 1.2);
            path.lineTo(p.x() + size * 1.2, p.y());
            path.lineTo(p.x(), p.y() + size * 1.2);
            path.lineTo(p.x() - size * 1.2, p.y());
            path.closeSubpath();
        } else if (key == "2p") {
            path.moveTo(p.x(), p.y() - size * 1.25);
            path.lineTo(p.x() + size * 1.1, p.y() + size * 0.7);
            path.lineTo(p.x() - size * 1.1, p.y() + size * 0.7);
            path.closeSubpath();
        } else {
            path.addEllipse(p, size, size);
        }
        return path;
    };
    const bool hollow = key == "2" || key == "2'" || key == "2*" || key == "2p";
    if (!hollow) {
        painter.setPen(QPen(Qt::black, 0.8));
        painter.setBrush(colour);
        painter.drawPath(shape(r));
        return;
    }
    painter.setPen(QPen(QColor(255, 255, 255, 200), r * 0.9));
    painter.drawPath(shape(r));
    painter.setPen(QPen(colour, std::max(1.2, r * 0.35)));
    painter.drawPath(shape(r));
}

bool Overlaps(const QRectF& r, const std::vector<QRectF>& taken) {
    for (const QRectF& t : taken)
        if (t.intersects(r)) return true;
    return false;
}

double OverlapArea(const QRectF& r, const std::vector<QRectF>& taken) {
    double a = 0;
    for (const QRectF& t : taken) {
        const QRectF i = t.intersected(r);
        if (!i.isEmpty()) a += i.width() * i.height();
    }
    return a;
}

// A box of size sz inside the plot, as near its lower-right corner as it can lie without touching
// anything taken: searched right to left and bottom to top in steps of one unit, nearer places
// first; where every place touches something, the place that covers least.
QRectF FreeCornerBox(const QRectF& plot, const QSizeF& sz, const std::vector<QRectF>& taken, double unit) {
    const double right = plot.right() - 0.6 * unit, bottom = plot.bottom() - 0.6 * unit;
    const int nx = std::max(0, int((plot.width() - sz.width() - 1.2 * unit) / unit));
    const int ny = std::max(0, int((plot.height() - sz.height() - 1.2 * unit) / unit));
    QRectF best(QPointF(right - sz.width(), bottom - sz.height()), sz);
    double bestArea = OverlapArea(best, taken);
    if (bestArea == 0 && !Overlaps(best, taken)) return best;
    for (int ring = 1; ring <= nx + ny; ++ring)
        for (int iy = std::max(0, ring - nx); iy <= std::min(ring, ny); ++iy) {
            const int ix = ring - iy;
            const QRectF c(QPointF(right - sz.width() - ix * unit, bottom - sz.height() - iy * unit), sz);
            if (!Overlaps(c, taken)) return c;
            const double a = OverlapArea(c, taken);
            if (a < bestArea) {
                bestArea = a;
                best = c;
            }
        }
    return best;
}

// One line of the key: a stretch of a line style and what it stands for.
struct KeyEntry {
    QString caption;
    QPen pen;
};
std::vector<KeyEntry> KeyEntries(const ChartScene& s) {
    std::vector<KeyEntry> out;
    if (s.process.size() == 2) out.push_back({QString::fromUtf8("过程线 1→2"), ProcessPen()});
    if (s.extension.size() == 2)
        out.push_back({s.extensionMeetsSaturation ? QString::fromUtf8("延长线 2→机器露点")
                                                  : QString::fromUtf8("延长线（未与饱和线相交）"),
                       ExtensionPen(s.extensionMeetsSaturation)});
    if (s.physicalPath.size() >= 2)
        out.push_back({QString::fromUtf8("物理模型逐排过程 1→2p"), PhysicalPen()});
    return out;
}

} // namespace

QStringList ChartKeyLines(const ChartScene& s) {
    QStringList lines;
    for (const KeyEntry& e : KeyEntries(s))
        lines << e.caption;
    return lines;
}

std::vector<ChartLabel> PlaceChartLabels(const ChartScene& s, const QRectF& area, bool pdf) {
    const ChartFrame frame(s.range, area);
    const QRectF plot = frame.Plot();
    const double unit = UnitOf(area);
    const ChartFonts fonts(unit, pdf);
    std::vector<ChartLabel> out;
    std::vector<QRectF> taken;

    // The marks' points.
    for (const ChartMark& m : s.marks) {
        if (!s.range.Contains(m.at)) continue;
        const QPointF p = frame.ToPixel(m.at);
        taken.push_back(QRectF(p.x() - 0.6 * unit, p.y() - 0.6 * unit, 1.2 * unit, 1.2 * unit));
    }

    // The marks' labels. Marks whose points lie within two units of one another form a group
    // (the leaving state, the reachable states and the physical rating's leaving state often fall
    // together): the group's labels stand in a column beside it, top point first, each tied to its
    // point by a leader line, below and to the right where saturation leaves the chart empty, else
    // in another corner. Every other label takes the first place beside its point (right or left,
    // level, then a line higher or lower, then further out). Each lies inside the plot and touches
    // nothing placed before it.
    const QFontMetricsF fm(fonts.normal);
    const size_t n = s.marks.size();
    std::vector<QPointF> at(n);
    std::vector<bool> inside(n);
    std::vector<size_t> group(n);
    for (size_t i = 0; i < n; ++i) {
        inside[i] = s.range.Contains(s.marks[i].at);
        at[i] = frame.ToPixel(s.marks[i].at);
        group[i] = i;
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < i; ++j)
            if (inside[i] && inside[j] && QLineF(at[i], at[j]).length() < 2 * unit) {
                const size_t from = group[i], to = group[j];
                for (size_t& g : group)
                    if (g == from) g = to;
            }
    const double h = fm.height();
    auto widthOf = [&](size_t i) { return fm.horizontalAdvance(U(s.marks[i].label)) + 0.4 * unit; };
    std::vector<QRectF> boxes(n);
    std::vector<bool> placed(n, false);
    for (size_t g = 0; g < n; ++g) {
        std::vector<size_t> members;
        for (size_t i = 0; i < n; ++i)
            if (inside[i] && group[i] == g) members.push_back(i);
        if (members.size() < 2) continue;
        std::stable_sort(members.begin(), members.end(),
                         [&](size_t a, size_t b) { return at[a].y() < at[b].y(); });
        QRectF points(at[members[0]], QSizeF(0, 0));
        double columnW = 0;
        for (size_t i : members) {
            points |= QRectF(at[i], QSizeF(0.01, 0.01));
            columnW = std::max(columnW, widthOf(i));
        }
        const double step = h + 0.25 * unit, columnH = step * double(members.size());
        for (int shift = 0; shift < 12 && !placed[members[0]]; ++shift) {
            const double right = points.right() + 2.5 * unit, left = points.left() - 2.5 * unit - columnW;
            const double below = points.bottom() + (0.8 + shift) * unit;
            const double above = points.top() - (0.8 + shift) * unit - columnH;
            for (const QPointF& corner :
                 {QPointF(right, below), QPointF(left, above), QPointF(right, above), QPointF(left, below)}) {
                std::vector<QRectF> column;
                bool free = true;
                for (size_t k = 0; k < members.size() && free; ++k) {
                    const QRectF box(corner + QPointF(0, step * double(k)), QSizeF(widthOf(members[k]), h));
                    free = plot.contains(box) && !Overlaps(box, taken);
                    column.push_back(box);
                }
                if (!free) continue;
                for (size_t k = 0; k < members.size(); ++k) {
                    boxes[members[k]] = column[k];
                    placed[members[k]] = true;
                    taken.push_back(column[k]);
                }
                break;
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (!inside[i] || placed[i]) continue;
        const QPointF p = at[i];
        const double w = widthOf(i);
        QRectF box;
        for (int ring = 0; ring < 12 && !placed[i]; ++ring) {
            const double dy = ring * h * 0.6;
            const double dx = 0.8 * unit + (ring >= 2 ? 1.6 * unit : 0);
            const QPointF offsets[] = {
                {dx, -h / 2 - dy}, {dx, -h / 2 + dy}, {-dx - w, -h / 2 - dy}, {-dx - w, -h / 2 + dy}};
            for (const QPointF& o : offsets) {
                const QRectF candidate(p + o, QSizeF(w, h));
                if (!plot.contains(candidate) || Overlaps(candidate, taken)) continue;
                box = candidate;
                placed[i] = true;
                break;
            }
        }
        if (!placed[i]) box = QRectF(p + QPointF(0.8 * unit, -h / 2), QSizeF(w, h));
        boxes[i] = box;
        taken.push_back(box);
    }
    for (size_t i = 0; i < n; ++i) {
        if (!inside[i]) continue;
        ChartLabel l;
        l.kind = ChartLabel::Kind::Mark;
        l.text = U(s.marks[i].label);
        l.box = boxes[i];
        l.anchor = at[i];
        l.key = s.marks[i].key;
        out.push_back(l);
    }

    // The analysis box, then the key of the line styles, each in the first free place from the
    // plot's lower-right corner (below saturation, where the chart has no curves), clear of the
    // process, its extension and the physical rating's path as well.
    std::vector<QRectF> boxTaken = taken;
    for (const std::vector<ChartXY>* line : {&s.process, &s.extension, &s.physicalPath})
        for (size_t k = 1; k < line->size(); ++k) {
            const QLineF segment(frame.ToPixel((*line)[k - 1]), frame.ToPixel((*line)[k]));
            const int steps = 1 + int(segment.length() / (0.5 * unit));
            for (int j = 0; j <= steps; ++j) {
                const QPointF q = segment.pointAt(double(j) / steps);
                boxTaken.push_back(QRectF(q.x() - 0.3 * unit, q.y() - 0.3 * unit, 0.6 * unit, 0.6 * unit));
            }
        }
    const QFontMetricsF sf(fonts.small);
    const double lineH = sf.height() * 1.15;
    auto lettered = [&](ChartLabel::Kind kind, const QStringList& lines, double lead) {
        if (lines.isEmpty()) return;
        double w = 0;
        for (const QString& line : lines)
            w = std::max(w, sf.horizontalAdvance(line));
        const QSizeF sz(w + lead + 1.0 * unit, lineH * lines.size() + 0.8 * unit);
        ChartLabel l;
        l.kind = kind;
        l.text = lines.join('\n');
        l.box = FreeCornerBox(plot, sz, boxTaken, unit);
        taken.push_back(l.box);
        boxTaken.push_back(l.box);
        out.push_back(l);
    };
    QStringList analysis;
    for (const std::string& line : s.legend)
        analysis << U(line);
    lettered(ChartLabel::Kind::Analysis, analysis, 0);
    lettered(ChartLabel::Kind::Key, ChartKeyLines(s), 3.0 * unit);

    // The curves' figures where nothing else lies: humidity at the curve's upper end, enthalpy
    // where the line ends on saturation, in the empty part below the curve.
    for (const ChartCurve& c : s.humidity) {
        if (c.points.empty()) continue;
        const QPointF p = frame.ToPixel(c.points.back());
        const QString text = QString::fromUtf8("φ=%1%").arg(Num(c.value));
        const double w = sf.horizontalAdvance(text);
        const double x = std::min(p.x() + 0.2 * unit, plot.right() - w - 0.2 * unit);
        const double y = std::max(p.y() - 0.3 * unit, plot.top() + sf.ascent());
        const QRectF box(x, y - sf.ascent(), w, sf.height());
        if (Overlaps(box, taken)) continue;
        taken.push_back(box);
        out.push_back({ChartLabel::Kind::Humidity, text, box, p, {}});
    }
    for (const ChartCurve& c : s.enthalpy) {
        if (c.points.empty()) continue;
        const QPointF p = frame.ToPixel(c.points.back());
        if (p.x() > plot.right() - 2 * unit || p.y() > plot.bottom() - unit) continue;
        const QString text = QString::fromUtf8("i=%1").arg(Num(c.value));
        const QPointF base(p.x() + 0.3 * unit, p.y() + 1.1 * unit);
        const QRectF box(base.x(), base.y() - sf.ascent(), sf.horizontalAdvance(text), sf.height());
        if (!plot.contains(box) || Overlaps(box, taken)) continue;
        taken.push_back(box);
        out.push_back({ChartLabel::Kind::Enthalpy, text, box, p, {}});
    }
    return out;
}

ChartFrame::ChartFrame(const ChartRange& range, const QRectF& area) : range_(range) {
    const double unit = UnitOf(area);
    plot_ = area.adjusted(5.5 * unit, 3.2 * unit, -2.5 * unit, -4.2 * unit);
    if (plot_.width() < 10) plot_.setWidth(10);
    if (plot_.height() < 10) plot_.setHeight(10);
}

QPointF ChartFrame::ToPixel(const ChartXY& p) const {
    const double x = plot_.left() + (p.d - range_.dMin) / (range_.dMax - range_.dMin) * plot_.width();
    const double y = plot_.bottom() - (p.t - range_.tMin) / (range_.tMax - range_.tMin) * plot_.height();
    return {x, y};
}

ChartXY ChartFrame::ToChart(const QPointF& px) const {
    const double d = range_.dMin + (px.x() - plot_.left()) / plot_.width() * (range_.dMax - range_.dMin);
    const double t = range_.tMin + (plot_.bottom() - px.y()) / plot_.height() * (range_.tMax - range_.tMin);
    return {d, t};
}

void PaintChart(QPainter& painter, const QRectF& area, const ChartScene& s) {
    const ChartFrame frame(s.range, area);
    const QRectF plot = frame.Plot();
    const double unit = UnitOf(area);
    const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    const ChartFonts fonts(unit, pdf);
    const QFont &small = fonts.small, &normal = fonts.normal, &title = fonts.title;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);

    // Title.
    painter.setFont(title);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top() + 0.4 * unit, area.width(), 2.2 * unit), Qt::AlignCenter,
                     QString::fromUtf8("焓湿图  大气压力 B = %1 Pa").arg(U(DblStr(s.patm))));

    // Grid and axis figures.
    painter.setFont(small);
    const QPen grid(QColor(215, 215, 215), 0.8);
    for (double t : s.tTicks) {
        const double y = frame.ToPixel({s.range.dMin, t}).y();
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(plot.left() - 4 * unit, y - unit, 3.6 * unit, 2 * unit),
                         Qt::AlignRight | Qt::AlignVCenter, Num(t));
    }
    for (double d : s.dTicks) {
        const double x = frame.ToPixel({d, s.range.tMin}).x();
        painter.setPen(grid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x - 2 * unit, plot.bottom() + 0.3 * unit, 4 * unit, 1.6 * unit),
                         Qt::AlignCenter, Num(d));
    }
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);

    // Axis titles.
    painter.setFont(normal);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 2 * unit, plot.width(), 2 * unit), Qt::AlignCenter,
                     QString::fromUtf8("含湿量 d (g/kg干空气)"));
    painter.save();
    painter.translate(area.left() + 1.3 * unit, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -unit, plot.height(), 2 * unit), Qt::AlignCenter,
                     QString::fromUtf8("干球温度 t (℃)"));
    painter.restore();

    // Curves, clipped to the plot.
    painter.save();
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    painter.setFont(small);
    for (const ChartCurve& c : s.enthalpy) {
        painter.setPen(QPen(QColor(90, 150, 90), 0.8, Qt::DashLine));
        painter.drawPath(PathOf(frame, c.points));
    }
    for (const ChartCurve& c : s.humidity) {
        const bool saturation = c.value >= 100;
        painter.setPen(QPen(saturation ? QColor(0, 60, 160) : QColor(90, 130, 200), saturation ? 2.0 : 0.9));
        painter.drawPath(PathOf(frame, c.points));
    }
    painter.restore();

    // The process: entering → leaving solid, continued to the apparatus dew point dashed.
    painter.save();
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    if (s.process.size() == 2) {
        painter.setPen(ProcessPen());
        painter.drawPath(PathOf(frame, s.process));
    }
    if (s.extension.size() == 2) {
        painter.setPen(ExtensionPen(s.extensionMeetsSaturation));
        painter.drawPath(PathOf(frame, s.extension));
    }
    // The physical rating's path, row by row, dashed, with a dot after each row.
    if (s.physicalPath.size() >= 2) {
        const QColor colour = MarkColour("2p");
        painter.setPen(PhysicalPen());
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(PathOf(frame, s.physicalPath));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (size_t k = 1; k + 1 < s.physicalPath.size(); ++k)
            painter.drawEllipse(frame.ToPixel(s.physicalPath[k]), 0.22 * unit, 0.22 * unit);
    }
    painter.restore();

    // The marks' points, then every label where PlaceChartLabels puts it.
    for (const ChartMark& m : s.marks)
        if (s.range.Contains(m.at)) DrawMark(painter, m.key, frame.ToPixel(m.at), 0.42 * unit);
    const QFontMetricsF sf(small);
    const double lineH = sf.height() * 1.15;
    for (const ChartLabel& l : PlaceChartLabels(s, area, pdf)) {
        switch (l.kind) {
        case ChartLabel::Kind::Humidity:
        case ChartLabel::Kind::Enthalpy:
            painter.setFont(small);
            painter.setPen(l.kind == ChartLabel::Kind::Humidity ? QColor(0, 60, 160) : QColor(60, 120, 60));
            painter.drawText(QPointF(l.box.left(), l.box.top() + sf.ascent()), l.text);
            break;
        case ChartLabel::Kind::Mark: {
            // A label set apart from its point is tied to it by a leader line.
            const QPointF end(std::clamp(l.anchor.x(), l.box.left(), l.box.right()),
                              std::clamp(l.anchor.y(), l.box.top(), l.box.bottom()));
            const QLineF leader(l.anchor, end);
            if (leader.length() > 0.9 * unit) {
                painter.setPen(QPen(MarkColour(l.key), 0.8));
                painter.drawLine(leader.pointAt(0.55 * unit / leader.length()), end); // from the mark's rim
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 220));
            painter.drawRect(l.box);
            painter.setFont(normal);
            painter.setPen(MarkColour(l.key).darker(130));
            painter.drawText(l.box, Qt::AlignCenter, l.text);
            break;
        }
        case ChartLabel::Kind::Analysis:
        case ChartLabel::Kind::Key: {
            painter.setPen(QPen(QColor(120, 120, 120), 0.8));
            painter.setBrush(QColor(255, 255, 255, 230));
            painter.drawRect(l.box);
            painter.setFont(small);
            const QStringList lines = l.text.split('\n');
            const bool key = l.kind == ChartLabel::Kind::Key;
            const std::vector<KeyEntry> entries = key ? KeyEntries(s) : std::vector<KeyEntry>{};
            const double lead = key ? 3.0 * unit : 0;
            double y = l.box.top() + 0.4 * unit + sf.ascent();
            for (int k = 0; k < lines.size(); ++k) {
                if (key && k < int(entries.size())) {
                    // A stretch of the line style before its caption.
                    const double mid = y - sf.ascent() / 2 + sf.descent() / 2;
                    const QPointF a(l.box.left() + 0.5 * unit, mid), b(a.x() + 2.4 * unit, mid);
                    painter.setPen(entries[size_t(k)].pen);
                    painter.drawLine(a, b);
                }
                painter.setPen(Qt::black);
                painter.drawText(QPointF(l.box.left() + 0.5 * unit + lead, y), lines[k]);
                y += lineH;
            }
            break;
        }
        }
    }

    if (!s.notice.empty()) {
        painter.setFont(title);
        const QString text = U(s.notice);
        const QFontMetricsF nf(title);
        const double w = nf.horizontalAdvance(text) + 2 * unit, h = nf.height() + unit;
        QRectF box(plot.center().x() - w / 2, plot.center().y() - h / 2, w, h);
        painter.setPen(QPen(QColor(180, 60, 0), 1.5));
        painter.setBrush(QColor(255, 250, 235, 235));
        painter.drawRect(box);
        painter.setPen(QColor(180, 60, 0));
        painter.drawText(box, Qt::AlignCenter, text);
    }
    painter.restore();
}

bool ChartSvgBuiltIn() {
    return QUELVANE_CHART_SVG != 0;
}

QString ChartEndings() {
    return ChartSvgBuiltIn() ? ".svg, .png or .pdf" : ".png or .pdf";
}

QString ChartEndingsZh() {
    return QString::fromUtf8(ChartSvgBuiltIn() ? ".png、.svg 或 .pdf" : ".png 或 .pdf");
}

std::optional<ChartFormat> ChartFormatOf(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "svg" && ChartSvgBuiltIn()) return ChartFormat::Svg;
    if (ext == "png") return ChartFormat::Png;
    if (ext == "pdf") return ChartFormat::Pdf;
    return std::nullopt;
}

QString ExportChart(const QString& path, const ChartScene& scene, QSize size) {
    auto format = ChartFormatOf(path);
    if (!format) return "the file name must end in " + ChartEndings();
    if (size.width() < 1 || size.height() < 1) return "the size must be positive";
    // Painted into memory, then written whole by the file layer (every write, the flush and the
    // rename checked; the old file stays when any fails).
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    const QRectF area(0, 0, size.width(), size.height());
    switch (*format) {
    case ChartFormat::Svg: {
#if QUELVANE_CHART_SVG
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(area);
        svg.setTitle(QString::fromUtf8("焓湿图"));
        QPainter p(&svg);
        PaintChart(p, area, scene);
        p.end();
#endif
        break;
    }
    case ChartFormat::Png: {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return "the image is too large";
        image.fill(Qt::white);
        QPainter p(&image);
        PaintChart(p, area, scene);
        p.end();
        if (!image.save(&file, "PNG")) return "cannot write " + path + ": the PNG could not be encoded";
        break;
    }
    case ChartFormat::Pdf: {
        QPdfWriter pdf(&file);
        pdf.setResolution(96);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size.width() * 0.75, size.height() * 0.75),
                                                QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(QString::fromUtf8("焓湿图"));
        QPainter p(&pdf);
        PaintChart(p, QRectF(0, 0, pdf.width(), pdf.height()), scene);
        p.end();
        break;
    }
    }
    file.close();
    std::string why;
#ifdef Q_OS_WIN
    // The file layer takes and gives UTF-8 on Windows.
    const std::string name = path.toStdString();
    const auto reason = [&] { return QString::fromStdString(why); };
#else
    const std::string name = QFile::encodeName(path).toStdString();
    const auto reason = [&] { return QString::fromLocal8Bit(why.c_str()); };
#endif
    if (!files::WriteFileAtomically(
            name, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &why))
        return "cannot write " + reason();
    return {};
}

} // namespace quelvane::render
