// Drawing the 焓湿图 with QPainter and writing it as SVG (QSvgGenerator), PNG (QImage) or PDF
// (QPdfWriter). Needs a QGuiApplication (for fonts) but no widgets: the chart window and the
// command line share it.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

#include "analysis/ChartGeometry.h"

class QPainter;

namespace quelvane::render {

// Where the plot lies inside a drawing area and the mapping between chart coordinates (d, t) and
// the drawing's pixels.
class ChartFrame {
  public:
    ChartFrame(const ChartRange& range, const QRectF& area);
    const QRectF& Plot() const { return plot_; }
    QPointF ToPixel(const ChartXY& p) const;
    ChartXY ToChart(const QPointF& px) const;

  private:
    ChartRange range_;
    QRectF plot_;
};

// Paints the whole chart (title, grid, axes, humidity curves, enthalpy lines, process, marks,
// notice) into the area.
void PaintChart(QPainter& painter, const QRectF& area, const ChartScene& scene);

enum class ChartFormat { Svg, Png, Pdf };
// The format a file name asks for by its extension (.svg, .png, .pdf, any case).
std::optional<ChartFormat> ChartFormatOf(const QString& path);

// Writes the chart into a file of the given size in pixels (a PDF page of the same size at 96 dpi).
// The file is written beside its place and renamed into it only when complete. Returns an empty
// text on success, else what went wrong (English).
QString ExportChart(const QString& path, const ChartScene& scene, QSize size);

} // namespace quelvane::render
