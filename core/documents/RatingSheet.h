// The rating sheet of a completed coil check: customer and project, date and program version, the
// inputs as the check used them, the results, and any further sections (plausibility findings,
// process analysis). Built here as plain lines so that the text sheet and the PDF page show the
// same content; the PDF painter in ui/report lays these lines out on one A4 page.
#pragma once

#include <string>
#include <vector>

#include "documents/CaseFile.h"
#include "coil/CheckSequence.h"

namespace quelvane {

// One line of a section: a caption, its value and unit, and a note ("已知" for a ticked state row).
struct SheetLine {
    std::string label;
    std::string value;
    std::string unit;
    std::string note;
};

struct SheetSection {
    enum class Column { Left, Right };
    std::string title;
    std::vector<SheetLine> lines;
    Column column = Column::Right; // where the PDF page puts it
};

struct RatingSheetInput {
    SheetCustomer customer;
    std::string date; // the current date, ISO ("2026-12-13")
    // The panel texts as they stood after the check (states as shown, results), the casing and
    // the coil settings' choices (of these the sheet takes the brand and the two face velocities
    // only: the coil itself comes from the check's record).
    MainPanelTexts texts;
    CasingTexts casing;
    CoilSettingsChoices coilSettings;
    // The completed check: its result and the record it left.
    CheckRun run;
    // Further sections after the results, in order (findings, process analysis): lines with a
    // label only are printed as they are.
    std::vector<SheetSection> extra;
};

struct RatingSheet {
    std::string title;                  // "表冷器校核计算书"
    std::vector<SheetSection> sections; // header first, then inputs, results, extra
    size_t extraFrom = 0;               // index of the first further section (sections.size() if none)
};

// The program and its version as the sheet names it ("Quelvane 1.0.0").
std::string ProgramVersionText();

RatingSheet BuildRatingSheet(const RatingSheetInput& in);

// The sheet as UTF-8 plain text: the title, then each section's title and its lines with the
// values aligned (East Asian wide characters count two columns), a blank line between sections.
std::string RatingSheetText(const RatingSheet& sheet);

// One line of a section as the text sheet writes it (without the final line break): the caption,
// the value from display column 24 on. A value that would pass column 80 goes on in the value
// column of further lines (caption-only lines four columns in), broken after a blank or between
// ideographs.
std::string SheetLineText(const SheetLine& line);

// Display columns of a UTF-8 text in a fixed-width terminal font.
size_t DisplayWidth(const std::string& utf8);

// The sections a completed check adds to its sheet: the plausibility findings ("校核审查"), the
// process analysis ("过程分析") and the physical rating of the same coil in full ("设计值（物理模型）
// 详细结果"; the sheet's own results lead with its design figures). None for a
// check that did not complete.
std::vector<SheetSection> ReviewSections(const CheckRun& run);

} // namespace quelvane
