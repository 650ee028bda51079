// Drawing the 焓湿图 with QPainter and writing it as SVG (QSvgGenerator), PNG (QImage) or PDF
// (QPdfWriter). Needs a QGuiApplication (for fonts) but no widgets: the chart window and the
// command line share it.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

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

// A lettered box on the plot: a curve's figure, a mark's label, the key of the line styles or the
// box of analysis figures, with the rectangle it covers in the drawing's pixels.
struct ChartLabel {
    enum class Kind { Humidity, Enthalpy, Mark, Key, Analysis };
    Kind kind = Kind::Mark;
    QString text;    // a curve's or a mark's text; the key's and the analysis box's lines, "\n" between
    QRectF box;      // what the label covers
    QPointF anchor;  // the point a mark's label belongs to (drawn with a leader line when apart)
    std::string key; // the mark's key ("2p"); empty for others
};

// The key's lines: the line styles the scene draws (the process, its extension, the physical
// rating's path), in that order.
QStringList ChartKeyLines(const ChartScene& scene);

// Where the chart's labels go in the area: first the marks' labels beside their points (further
// out with a leader line where the nearer places are taken), then the key and the analysis box in
// the plot's first free corner, then each curve's figure where nothing else lies (else it is left
// out). No two of them overlap, and none covers a mark's point, unless the plot is too small to
// hold them all.
// pdf: measured with the lettering of a PDF (see PaintChart).
std::vector<ChartLabel> PlaceChartLabels(const ChartScene& scene, const QRectF& area, bool pdf = false);

// Paints the whole chart (title, grid, axes, humidity curves, enthalpy lines, process, marks,
// their labels, the key, the analysis box, notice) into the area. Into a PDF the lettering is in a
// face whose glyphs map back to their characters, so that the text layer reads as drawn.
void PaintChart(QPainter& painter, const QRectF& area, const ChartScene& scene);

enum class ChartFormat { Svg, Png, Pdf };
// The format a file name asks for by its extension (.svg, .png, .pdf, any case).
std::optional<ChartFormat> ChartFormatOf(const QString& path);
// Whether this build writes SVG (a build without Qt Svg writes PNG and PDF only), and the file
// endings it writes as the messages name them: ".svg, .png or .pdf" / ".png、.svg 或 .pdf" (zh).
bool ChartSvgBuiltIn();
QString ChartEndings();
QString ChartEndingsZh();

// Writes the chart into a file of the given size in pixels (a PDF page of the same size at 96 dpi).
// The file is written beside its place and renamed into it only when complete. Returns an empty
// text on success, else what went wrong (English).
QString ExportChart(const QString& path, const ChartScene& scene, QSize size);

} // namespace quelvane::render
