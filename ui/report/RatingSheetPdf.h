// The rating sheet as an A4 PDF document: the title, then the sheet's sections in two columns (the
// customer, the inputs on the left; the coil settings, the results and any further sections on
// the right), every caption and value whole (long ones wrap), a column going on at the top of the
// next page where it runs out of room; then the chart across the page, half a page high.
// Painting only: the caller writes the bytes where they belong.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "documents/RatingSheet.h"

class QIODevice;
class QPainter;
class QRectF;

namespace quelvane::report {

// Draws a chart into the given rectangle of the page (device units of the painter).
using ChartPainter = std::function<void(QPainter&, const QRectF&)>;

// Paints the sheet into out as a PDF document of A4 pages. A chart painter, when given, gets a
// rectangle as wide as the text, three quarters as high, below the sections. False, with *error saying why,
// when the PDF could not be painted. Needs a QGuiApplication (render::EnsureGuiApplication in the command
// line).
bool WriteRatingSheetPdf(const RatingSheet& sheet, QIODevice& out, const ChartPainter& chart = {},
                         QString* error = nullptr);

// The same as bytes; empty when painting failed.
std::string RatingSheetPdfBytes(const RatingSheet& sheet, const ChartPainter& chart = {});

} // namespace quelvane::report
