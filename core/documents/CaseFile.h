// Design cases: every input of the main window (pressure, both state panels with their ticks, coil
// panel, air flow and casing, water settings) and the choices of the coil settings window, kept as
// a versioned JSON text so that the same coil can be checked again later.
//
// Reading checks the whole text before it hands anything out: a text that is not a valid case
// (not JSON, another format or version, a missing or unknown key, a value of the wrong type or
// count, a choice the window does not offer, a text too long for its box) gives a problem that
// names the key and what is wrong with it, and the caller's case stays as it was.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "coil/CheckSequence.h"
#include "coil/CoilSettings.h"
#include "physics/Heating.h"
#include "verdict/Verdict.h"

namespace quelvane {

inline constexpr const char* kCaseFormat = "quelvane-case";
// Version 2 adds the selection window's inputs ("selection"); version 3 adds the fluid in the tubes to
// "water" ("fluid": "water", "eg" or "pg", and "glycolPct", the text of its mass-% box) and the
// physical rating's fouling resistances ("fouling"); older files are still read, as water without
// fouling and with the selection window's defaults. Version 4 adds the selection window's filters,
// casing and basis ("finPitches", "circuits", "tubes", "casing": null or [width, height], "basis").
// Version 5 adds the duty's requirements ("requirements": the capacity margin and the limits as
// typed, empty where not given) and the sheet's customer block ("customer": customer, project,
// remark, equipment tag); older files are read with no limits and an empty customer block.
// Version 6 adds the operating mode and the heating coil's heat source: "mode" ("cooling" or
// "heating"), "heat_source" ("hot_water" or "steam") and "steam_pressure_mpa" (the steam's gauge
// pressure, a number from 0 to 1.4); older files are read as cooling with hot water at 0.2 MPa.
inline constexpr int kCaseVersion = 6;
inline constexpr int kCaseOldestVersion = 1;
// The longest text a one-line box holds, in UTF-16 code units (a Qt line edit's default limit).
inline constexpr size_t kCaseMaxTextUnits = 32767;
// Reading limits: a case file holds a few kilobytes, nested three levels deep. Anything far beyond
// is not a case, and the limits keep such a file from filling the memory or the stack.
inline constexpr size_t kCaseMaxBytes = 1024 * 1024;
inline constexpr int kCaseMaxDepth = 64;

// The casing boxes of the air-flow panel (Combo2 .. Combo4), mm.
struct CasingTexts {
    std::string width = "1150";
    std::string height = "1150";
    std::string panel = "40";
};

// The choices of the coil settings window: the selected option of each group (an index into the
// captions below), the width, height and quantity lists and the two face velocities. The tube and
// fin panel follows from these (its data are fixed while the brand is not "QW", which the window
// never offers).
struct CoilSettingsChoices {
    int brand = 0;         // "RK", "VN", "HL", "ZF"
    int finPitch = 3;      // "2.1" .. "3.4"
    int waterCircuits = 1; // "0.5倍水通路" .. "2.0倍水通路"
    int rows = 5;          // "1排" .. "8排"
    std::array<std::string, 3> lists{"1000", "760", "1"};
    std::array<std::string, 2> velocity{"1.5", "3.0"};
};

// The inputs of the selection window "选型": the site altitude (empty while the pressure box
// serves), the water side (the option chosen and its four value boxes), the ten limit boxes (face
// velocity from / to, water velocity from / to, air drop, water drop, safety factor, width, height,
// quantity), the six row ticks (1, 2, 3, 4, 6, 8 rows) and the ranking (an index into
// SelectionRankNames).
struct SelectionTexts {
    std::string altitude;
    int waterSide = 0; // "leaving-temperature", "rise", "flow", "velocity"
    std::array<std::string, 4> water{"12", "5", "", "1.5"};
    std::array<std::string, 10> limits{"1.5", "2.5", "0.6", "2.0", "", "", "1.0", "", "", "2"};
    std::array<bool, 6> rows{true, true, true, true, true, true};
    int rank = 0; // "weight", "surface", "air-drop", "water-drop", "safety"
    // The family's filters (version 4 on): fin pitches 2.1 .. 3.4 mm, water circuits 0.5 .. 2.0,
    // tube sizes 15.88, 9.52, 12.7 mm; the casing's inner width and height as typed (none: taken
    // from the air-flow panel's casing when the window opens); the basis.
    std::array<bool, 8> finPitches{true, true, true, true, true, true, true, true};
    std::array<bool, 4> circuits{true, true, true, true};
    std::array<bool, 3> tubes{true, false, false};
    std::optional<std::array<std::string, 2>> casing;
    int basis = 0; // "physical", "method"
    // Version 5 on, optional in the file (absent: these defaults): the shapes a shop builds (the
    // largest width-to-height ratio of one coil, the least coil height in mm) and the ticks of 10
    // and 12 rows (rated on the physical basis only).
    std::array<std::string, 2> shape{"4", "300"};
    std::array<bool, 2> moreRows{true, true};
};

// Names of the water-side options and the rankings as a case file keeps them, in window order.
const std::array<const char*, 4>& WaterSideNames();
const std::array<const char*, 5>& SelectionRankNames();
const std::array<const char*, 2>& SelectionBasisNames();
// Names of the fluids as a case file keeps them, in FluidKind order: "water", "eg", "pg".
const std::array<const char*, 3>& FluidNames();

// The duty's requirements as typed (empty: not given): the capacity margin in %, the largest air
// drop (Pa), water drop (kPa) and face velocity (m/s), the casing's inner width and height (mm).
// The design basis is the selection window's (SelectionTexts::basis): one basis per case.
struct RequirementTexts {
    std::string capacityMargin, airDropMax, waterDropMax, vyMax, casingWidth, casingHeight;
};
bool operator==(const RequirementTexts& a, const RequirementTexts& b);

// The limits the texts give: each must be empty or a finite number, the margin from −50 to 100 %,
// the drops, velocity and casing positive. On a problem, problem names the key and the limits are
// empty.
std::optional<RequirementLimits> RequirementLimitsFromTexts(const RequirementTexts& t, std::string* problemEn,
                                                            std::string* problemZh);
// The texts of limits (shortest form), for a case written from the command line or the window.
RequirementTexts RequirementTextsOf(const RequirementLimits& limits);

// What the customer form holds: the customer's organisation, the project name, a remark and the
// equipment tag (设备编号).
struct SheetCustomer {
    std::string customer;
    std::string project;
    std::string remark;
    std::string tag;
};
bool operator==(const SheetCustomer& a, const SheetCustomer& b);

// The main window's operating mode ("制冷" / "加热") and what heats in the heating mode: hot water
// (at the water panel's inlet temperature and velocity) or steam at a gauge pressure, MPa, within
// the heat-source window's range.
enum class CaseMode { Cooling, Heating };
struct HeatingChoice {
    CaseMode mode = CaseMode::Cooling;
    physics::HeatSource source = physics::HeatSource::HotWater;
    double steamGauge = 0.2;
    bool Heating() const { return mode == CaseMode::Heating; }
};
bool operator==(const HeatingChoice& a, const HeatingChoice& b);
inline constexpr double kCaseSteamGaugeMax = 1.4; // MPa
// Names of the modes and heat sources as a case file keeps them, in enum order.
const std::array<const char*, 2>& CaseModeNames();
const std::array<const char*, 2>& HeatSourceNames();

struct DesignCase {
    // The main window's input texts and ticks: patm, state1/2, known1/2, airflow, coil, tw1, vw,
    // fluid, glycol and the physical rating's fouling (foulingWater, foulingAir).
    // The result boxes and the list are not part of a case.
    MainPanelTexts panels;
    CasingTexts casing;
    int velocityScroll = 15; // the water-velocity scroll bar, 1 .. 30
    CoilSettingsChoices coilSettings;
    SelectionTexts selection;
    RequirementTexts requirements; // version 5 on
    SheetCustomer customer;        // version 5 on
    HeatingChoice heating;         // version 6 on
};

// True when both cases hold the same inputs (every field a case file carries).
bool SameCase(const DesignCase& a, const DesignCase& b);

enum class CaseError {
    NotJson,          // the bytes are not one JSON value (truncated, not text, broken syntax)
    WrongFormat,      // JSON, but not an object with "format": "quelvane-case"
    WrongVersion,     // a version of the format this program does not read (it reads 1 to 6)
    MissingKey,       // a key the format requires is absent
    UnknownKey,       // a key the format does not have
    WrongType,        // a value of another JSON type than the key takes
    WrongCount,       // a list with another number of entries than its boxes
    UnknownChoice,    // an option of the coil settings window that the window does not offer
    OutOfRange,       // the scroll-bar position outside 1 .. 30, a steam pressure outside 0 .. 1.4 MPa
    TooLong,          // a text longer than its box holds
    ControlCharacter, // a text with a line break or another control character
    TooLarge,         // more bytes than kCaseMaxBytes
    TooDeep,          // lists and objects nested deeper than kCaseMaxDepth
    DuplicateKey,     // an object that names the same key twice
};

struct CaseProblem {
    CaseError error = CaseError::NotJson;
    std::string key; // the key as a path ("state1.texts[2]"), empty for the whole file
    std::string en;  // the problem in English, naming the key
    std::string zh;  // the same for the windows
};

// Short stable name of an error ("not-json", "unknown-key", ...).
const char* CaseErrorName(CaseError e);

// Reads a case file's bytes. On success fills *out and returns true; otherwise *problem names what
// is wrong and *out is not touched.
bool ReadCase(std::string_view bytes, DesignCase* out, CaseProblem* problem);

// The case as the file's text: UTF-8 JSON, two-space indented, ending in a line break.
std::string WriteCase(const DesignCase& c);

} // namespace quelvane
