#include "ChartPainter.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QBuffer>
#include <QFile>
#include <QSvgGenerator>
#include <cmath>

#include "files/SafeFile.h"
#include "numbers/NumText.h"

namespace quelvane::render {

namespace {

QString U(const std::string& s) {
    return QString::fromStdString(s);
}

// The chart's lettering: a CJK face that the set-up installs, then whatever sans face exists.
QFont ChartFont(double pixels, bool bold = false) {
    QFont f;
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

} // namespace

ChartFrame::ChartFrame(const ChartRange& range, const QRectF& area) : range_(range) {
    const double unit = std::clamp(std::min(area.width(), area.height()) / 60.0, 8.0, 20.0);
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
    const double unit = std::clamp(std::min(area.width(), area.height()) / 60.0, 8.0, 20.0);
    const QFont small = ChartFont(unit * 0.95), normal = ChartFont(unit * 1.15),
                title = ChartFont(unit * 1.4, true);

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

    // Curve labels: humidity at the curve's upper end, enthalpy at its upper-left end.
    painter.setFont(small);
    for (const ChartCurve& c : s.humidity) {
        if (c.points.empty()) continue;
        const QPointF p = frame.ToPixel(c.points.back());
        painter.setPen(QColor(0, 60, 160));
        const QString text = QString::fromUtf8("φ=%1%").arg(Num(c.value));
        const QFontMetricsF fm(small);
        const double w = fm.horizontalAdvance(text);
        const double x = std::min(p.x() + 0.2 * unit, plot.right() - w - 0.2 * unit);
        const double y = std::max(p.y() - 0.3 * unit, plot.top() + fm.ascent());
        painter.drawText(QPointF(x, y), text);
    }
    // Enthalpy figures where the lines end on saturation, in the empty part below the curve.
    for (const ChartCurve& c : s.enthalpy) {
        const QPointF p = frame.ToPixel(c.points.back());
        if (p.x() > plot.right() - 2 * unit || p.y() > plot.bottom() - unit) continue;
        painter.setPen(QColor(60, 120, 60));
        painter.drawText(QPointF(p.x() + 0.3 * unit, p.y() + 1.1 * unit),
                         QString::fromUtf8("i=%1").arg(Num(c.value)));
    }

    // The process: entering → leaving solid, continued to the apparatus dew point dashed.
    painter.save();
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    if (s.process.size() == 2) {
        painter.setPen(QPen(QColor(200, 30, 30), 2.6));
        painter.drawPath(PathOf(frame, s.process));
    }
    if (s.extension.size() == 2) {
        painter.setPen(
            QPen(QColor(200, 30, 30), 1.6, s.extensionMeetsSaturation ? Qt::DashLine : Qt::DotLine));
        painter.drawPath(PathOf(frame, s.extension));
    }
    // The physical rating's path, row by row, dashed, with a dot after each row.
    if (s.physicalPath.size() >= 2) {
        const QColor colour = MarkColour("2p");
        painter.setPen(QPen(colour, 1.6, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(PathOf(frame, s.physicalPath));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (size_t k = 1; k + 1 < s.physicalPath.size(); ++k)
            painter.drawEllipse(frame.ToPixel(s.physicalPath[k]), 0.22 * unit, 0.22 * unit);
    }
    painter.restore();

    // Marks, then their labels: each label takes the first place beside its point (right or left,
    // level, above or below, then further out) that no earlier label or mark covers.
    painter.setFont(normal);
    const QFontMetricsF fm(normal);
    std::vector<QRectF> taken;
    for (const ChartMark& m : s.marks) {
        if (!s.range.Contains(m.at)) continue;
        const QPointF p = frame.ToPixel(m.at);
        painter.setPen(QPen(Qt::black, 0.8));
        painter.setBrush(MarkColour(m.key));
        painter.drawEllipse(p, 0.45 * unit, 0.45 * unit);
        taken.push_back(QRectF(p.x() - 0.5 * unit, p.y() - 0.5 * unit, unit, unit));
    }
    for (const ChartMark& m : s.marks) {
        if (!s.range.Contains(m.at)) continue;
        const QPointF p = frame.ToPixel(m.at);
        const QString text = U(m.label);
        const double w = fm.horizontalAdvance(text) + 0.3 * unit, h = fm.height();
        QRectF box;
        bool placed = false;
        for (int ring = 0; ring < 6 && !placed; ++ring) {
            const double dy = ring * h;
            const QPointF offsets[] = {{0.8 * unit, -h / 2 - dy},
                                       {0.8 * unit, -h / 2 + dy},
                                       {-0.8 * unit - w, -h / 2 - dy},
                                       {-0.8 * unit - w, -h / 2 + dy}};
            for (const QPointF& o : offsets) {
                QRectF candidate(p + o, QSizeF(w, h));
                if (!plot.contains(candidate)) continue;
                bool free = true;
                for (const QRectF& r : taken)
                    free = free && !r.intersects(candidate);
                if (free) {
                    box = candidate;
                    placed = true;
                    break;
                }
            }
        }
        if (!placed) box = QRectF(p + QPointF(0.8 * unit, -h / 2), QSizeF(w, h));
        taken.push_back(box);
        if (std::fabs(box.center().y() - p.y()) > h) {
            painter.setPen(QPen(QColor(140, 140, 140), 0.7));
            painter.drawLine(p, QPointF(box.left() < p.x() ? box.right() : box.left(), box.center().y()));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 220));
        painter.drawRect(box);
        painter.setPen(MarkColour(m.key).darker(130));
        painter.drawText(box, Qt::AlignCenter, text);
    }

    // The analysis figures in the lower right, below saturation where the chart has no curves.
    if (!s.legend.empty()) {
        painter.setFont(small);
        const QFontMetricsF lf(small);
        double w = 0;
        for (const std::string& line : s.legend)
            w = std::max(w, lf.horizontalAdvance(U(line)));
        const double lineH = lf.height() * 1.15;
        const double h = lineH * double(s.legend.size()) + 0.8 * unit;
        QRectF box(plot.right() - w - 1.6 * unit, plot.bottom() - h - 0.8 * unit, w + 1.0 * unit, h);
        painter.setPen(QPen(QColor(120, 120, 120), 0.8));
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        double y = box.top() + 0.4 * unit + lf.ascent();
        for (const std::string& line : s.legend) {
            painter.drawText(QPointF(box.left() + 0.5 * unit, y), U(line));
            y += lineH;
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

std::optional<ChartFormat> ChartFormatOf(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "svg") return ChartFormat::Svg;
    if (ext == "png") return ChartFormat::Png;
    if (ext == "pdf") return ChartFormat::Pdf;
    return std::nullopt;
}

QString ExportChart(const QString& path, const ChartScene& scene, QSize size) {
    auto format = ChartFormatOf(path);
    if (!format) return "the file name must end in .svg, .png or .pdf";
    if (size.width() < 1 || size.height() < 1) return "the size must be positive";
    // Painted into memory, then written whole by the file layer (every write, the flush and the
    // rename checked; the old file stays when any fails).
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    const QRectF area(0, 0, size.width(), size.height());
    switch (*format) {
    case ChartFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(area);
        svg.setTitle(QString::fromUtf8("焓湿图"));
        QPainter p(&svg);
        PaintChart(p, area, scene);
        p.end();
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
