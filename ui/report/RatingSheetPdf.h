// The rating sheet as an A4 PDF document: the title, then the sheet's sections, each in its place
// (the header across the page; the design conditions and the coil's construction in the left
// column, the performance and the verdict in the right; the cross-check, the notes and any further
// sections across the page below both columns), every caption and value whole (long ones wrap), a
// section going on at the top of the next page in the same place where it runs out of room (its
// title repeated with "（续）"); the chart, when asked for, on a page of its own after the sheet.
// The whole sheet is measured and placed page by page before anything is painted, so that nothing
// is drawn over anything else. Painting only: the caller writes the bytes where they belong.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "documents/RatingSheet.h"

class QIODevice;
class QPainter;

namespace quelvane::report {

// Draws a chart into the given rectangle of the page (device units of the painter).
using ChartPainter = std::function<void(QPainter&, const QRectF&)>;

// Where one part of the sheet lies on its page: the title, a section (each page's piece of a
// section that runs over a page break is a block of its own) or the chart.
struct SheetBlock {
    enum class Kind { Title, Section, Chart };
    Kind kind = Kind::Section;
    int page = 0;     // counted from 0
    int column = -1;  // 0 left, 1 right; -1 across the page (title, chart, full-width sections)
    int section = -1; // index into RatingSheet::sections; -1 for the title and the chart
    QRectF rect;      // from the top of the section's title (or of its first line on a continued
                      // page) to the foot of its last line on the page, in page units
};

// The sheet placed page by page, in the PDF's page units (300 per inch, A4 page).
struct SheetPlan {
    QSizeF page;
    int pages = 1;
    std::vector<SheetBlock> blocks;
};

// Places the sheet as WriteRatingSheetPdf paints it, with the chart or without. Needs a
// QGuiApplication (fonts).
SheetPlan PlanRatingSheet(const RatingSheet& sheet, bool withChart);

// Paints the sheet into out as a PDF document of A4 pages. A chart painter, when given, gets a
// rectangle as wide as the text, three quarters as high, on a page after the sheet. False, with *error saying
// why, when the PDF could not be painted. Needs a QGuiApplication (render::EnsureGuiApplication in the
// command line).
bool WriteRatingSheetPdf(const RatingSheet& sheet, QIODevice& out, const ChartPainter& chart = {},
                         QString* error = nullptr);

// A text broken into lines no wider than widthMm at the sheet's 9 pt, as the page wraps a caption
// or a value. Needs a QGuiApplication.
QStringList WrapSheetText(const QString& text, double widthMm);

// The same as bytes; empty when painting failed.
std::string RatingSheetPdfBytes(const RatingSheet& sheet, const ChartPainter& chart = {});

} // namespace quelvane::report
