// The rating sheet of a completed coil check, a one-page submittal: the header (project, customer,
// equipment tag, date, program), the design conditions, the coil's construction, its performance
// on the design basis (one figure per quantity), the verdict on the duty's requirements, the
// cross-check by the other basis and the notes. Built here as plain lines so that the text sheet
// and the PDF page show the same blocks in the same order; the PDF painter in ui/report lays
// them out on an A4 page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/HeatingRun.h"
#include "analysis/PipeSize.h"
#include "coil/CheckSequence.h"
#include "documents/CaseFile.h"
#include "verdict/CheckVerdict.h"
#include "verdict/Verdict.h"

namespace quelvane {

// One line of a section: a caption, its value and unit, and a note. In a table section the cells
// after the caption are in `cells` (value, unit and note stay empty).
struct SheetLine {
    std::string label;
    std::string value;
    std::string unit;
    std::string note;
    std::vector<std::string> cells = {};
};

struct SheetSection {
    // Where the PDF page puts it: the left or right column, or across the page (below both
    // columns as far as they have come).
    enum class Column { Left, Right, Full };
    std::string title;
    std::vector<SheetLine> lines;
    Column column = Column::Full;
    // A table: the captions of its columns (the first over the lines' captions); empty for a list
    // of captions and values.
    std::vector<std::string> columns = {};
};

// A heating check for the sheet (the window's 加热 mode, a case in the heating mode): the run and
// the settings it ran with (the heat source, the steam's gauge pressure, what set the hot water).
struct HeatingSheetInput {
    HeatingRun run;
    HeatingSettings settings;
};

struct RatingSheetInput {
    SheetCustomer customer;
    std::string date; // the current date, ISO ("2026-12-13")
    // The panel texts as they stood after the check: the states as shown (the after-coil panel is
    // the duty's leaving state the verdict judges against), the coil panel, the water settings.
    MainPanelTexts texts;
    // The completed check: its result and the record it left.
    CheckRun run;
    // The duty's limits (capacity margin, maxima, the casing where one is given) and the design
    // basis whose figures are the sheet's answer.
    RequirementLimits limits;
    DesignBasis basis = DesignBasis::Physical;
    // Further sections after the notes, in order (across the page): lines with a caption only are
    // printed as they are.
    std::vector<SheetSection> extra;
    // Set for the sheet of a heating coil ("加热盘管校核计算书"): its blocks are the heating check's,
    // on the physical basis whatever `basis` says, and `run` is not read (the texts are the panels
    // after the heating check).
    std::optional<HeatingSheetInput> heating;
};

struct RatingSheet {
    std::string title;                  // "表冷器校核计算书" (heating: "加热盘管校核计算书")
    std::vector<SheetSection> sections; // in SheetBlockIndex order, then extra
    size_t extraFrom = 0;               // index of the first further section (sections.size() if none)
};

// The sheet's own sections, by index into RatingSheet::sections.
enum SheetBlockIndex : size_t {
    kSheetHeader = 0,  // "项目"
    kSheetConditions,  // "设计工况"
    kSheetCoil,        // "表冷器结构" (heating: "盘管结构")
    kSheetPerformance, // "性能（物理模型）" / "性能（经验公式）"
    kSheetVerdict,     // "判定（…）"
    kSheetCrossCheck,  // "交叉校核" (heating: "计算依据", the one basis of the heating check)
    kSheetNotes,       // "说明"
};

// The program and its version as the sheet names it ("Quelvane 1.0.0").
std::string ProgramVersionText();

// The figures of the performance block on the design basis: all coils where they add (capacities,
// condensate, fluid flow), one coil's leaving states and drops.
struct SheetPerformance {
    bool ok = false;
    std::string problemZh;                      // why there are no figures
    double capacity = 0, sensible = 0, shr = 0; // kW, kW, –
    double t2 = 0, d2 = 0, rh2 = 0;             // leaving air: °C, g/kg, %
    double fluidOut = 0;                        // leaving fluid, °C
    double massFlow = 0;                        // fluid of all coils, kg/s
    double density = 0;                         // the fluid's density at its mean temperature, kg/m³
    double airDrop = 0, waterDrop = 0;          // Pa, kPa
    double condensate = 0;                      // kg/h
    PipeBySpeed pipe;                           // the connection of one coil, by velocity
    double VolumeFlow() const { return density > 0 ? massFlow / density : 0; } // m³/s
};
SheetPerformance SheetPerformanceOf(const RatingSheetInput& in);

RatingSheet BuildRatingSheet(const RatingSheetInput& in);

// The line the heating sheet gives for its basis.
inline constexpr const char* kHeatingBasisNoteZh = "加热工况仅按物理模型计算（经验公式为表冷关联式）。";

// The sheet as UTF-8 plain text: the title, then each section's title and its lines with the
// values aligned (East Asian wide characters count two columns), a blank line between sections.
std::string RatingSheetText(const RatingSheet& sheet);

// One line of a section as the text sheet writes it (without the final line break): the caption,
// the value from display column 24 on. A value that would pass column 80 goes on in the value
// column of further lines (caption-only lines four columns in), broken after a blank or between
// ideographs, never before closing punctuation nor after opening punctuation.
std::string SheetLineText(const SheetLine& line);

// Display columns of a UTF-8 text in a fixed-width terminal font.
size_t DisplayWidth(const std::string& utf8);

// Characters a wrapped line may not begin with (closing punctuation such as "。", "，", "）", "」",
// "%", "℃") or end with (opening punctuation such as "（", "「"). The text sheet and the PDF page
// break lines by these rules.
bool NoBreakBefore(char32_t cp);
bool NoBreakAfter(char32_t cp);
// True when a wrapped line may end after a and the next begin with b: at a blank or between
// ideographs (either of the two wide), unless b closes or a opens.
bool MayBreakBetween(char32_t a, char32_t b);

} // namespace quelvane
