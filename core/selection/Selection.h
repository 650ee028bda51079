// Coil selection: from a duty (air flow, entering and leaving air, pressure, water inlet) and a
// water side to the coils of the coil settings window's family that meet it, ranked.
//
// Every coil is rated by the main window's own check: the duty's states are computed once through
// the window's sequence (rounded as the panels show them), and each candidate runs the geometry and
// the check on that record with the texts its coil panel and water velocity would hold. A coil
// offered here therefore gives the same figures when its texts are checked in the window or by
// `check`.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "coil/CheckSequence.h"

namespace quelvane {

// How the water side is given.
enum class WaterSide {
    LeavingTemperature, // Tw2, °C
    TemperatureRise,    // Tw2 − Tw1, K
    Flow,               // water flow of all coils, t/h
    Velocity,           // tube velocity, m/s (as the window takes it)
};

struct WaterSpec {
    WaterSide kind = WaterSide::LeavingTemperature;
    double value = 12;
};

// Ranking criteria: the first key, then the tie-breaks in the order given.
enum class RankBy {
    Surface,   // least heat-exchange surface Qty × Fs, then least air pressure drop
    AirDrop,   // least air pressure drop, then least surface
    WaterDrop, // least water pressure drop, then least surface
    Safety,    // largest safety factor, then least surface
};
// "surface", "air-drop", "water-drop", "safety".
const char* RankName(RankBy r);
std::optional<RankBy> RankFromName(const std::string& name);

// The family and the limits a coil must keep. The family is that of the coil settings window:
// rows, fin pitches and water circuits as its option groups offer them (indices into RowCaptions,
// FinPitchCaptions and WaterCircuitCaptions), widths 250 .. 3200 mm in 50 mm steps, heights the
// even tube-pitch multiples 228 .. 1672 mm, quantities 1 .. 6; its tube and fin data are the
// window's.
struct SelectionLimits {
    double faceVelocityMin = 1.5, faceVelocityMax = 2.5;   // m/s, as the check rounds it
    double waterVelocityMin = 0.6, waterVelocityMax = 2.0; // m/s
    std::optional<double> airDropMax;                      // Pa
    std::optional<double> waterDropMax;                    // kPa
    std::optional<double> widthMax, heightMax;             // mm
    std::vector<int> rows{0, 1, 2, 3, 4, 5};
    std::vector<int> finPitches{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<int> circuits{0, 1, 2, 3};
    int qtyMin = 1, qtyMax = 6;
    double margin = 1.0; // least safety factor
};

struct SelectionInput {
    // The duty as the main window's panels hold it: pressure, both state panels with their ticks,
    // air flow and water inlet temperature. Its coil panel and water velocity are not used.
    MainPanelTexts duty;
    WaterSpec water;
    SelectionLimits limits;
    RankBy rank = RankBy::Surface;
};

// One coil of the family.
struct CoilChoice {
    int rows = 5;     // index into RowCaptions
    int finPitch = 3; // index into FinPitchCaptions
    int circuits = 1; // index into WaterCircuitCaptions
    int width = 1000; // mm
    int height = 760; // mm
    int qty = 1;
};

// The sixteen coil panel texts of the main window for a coil of the family (what "确定" of the
// coil settings window writes with that coil chosen).
std::array<std::string, 16> CoilPanelOf(const CoilChoice& c);

// A rated coil and its figures, each as the main window shows it after the check.
struct RatedCoil {
    CoilChoice coil;
    std::string vw;     // the water velocity text, m/s, 0.01 m/s steps
    std::string vy;     // face velocity, m/s
    std::string fs;     // heat-exchange area of one coil, m²
    double surface = 0; // Qty × Fs, m²
    std::string safety; // safety factor, 2 decimals
    double safetyFactor = 0;
    std::string capacity;  // kW
    std::string tw2;       // leaving water, °C
    std::string flow;      // water flow, t/h
    std::string airDrop;   // Pa
    std::string waterDrop; // kPa
    std::string pipe;
    float DHa = 0, DHw = 0;
};

// Why coils were not offered.
enum class Criterion {
    FaceVelocity,  // face velocity outside its range (such faces are not rated)
    WaterVelocity, // tube velocity outside its range
    Safety,        // safety factor below the margin
    AirDrop,       // air pressure drop above its limit
    WaterDrop,     // water pressure drop above its limit
    Finding,       // an error finding of the review
    CheckFailed,   // the check did not complete
};
inline constexpr int kCriterionCount = 7;
const char* CriterionName(Criterion c); // "face-velocity", ...

struct SelectionResult {
    // The duty itself cannot be checked (an input that is no number, no possible air, a water
    // side that cannot be met by any velocity): nothing was rated. inputRefused marks input that
    // is bad as such (the command line's usage error).
    bool dutyFailed = false;
    bool inputRefused = false;
    bool cancelled = false;
    std::string dutyProblem;   // English
    std::string dutyProblemZh; // for the window
    size_t enumerated = 0;     // coils of the family within the size, row, pitch, circuit, quantity choices
    size_t rated = 0;          // coils checked
    std::vector<RatedCoil> offered;                 // ranked
    std::array<size_t, kCriterionCount> rejected{}; // coils failing each criterion
    // When nothing is offered: why, in English and in Chinese, one reason a line, the binding limit
    // first with the closest coil and by how much it misses.
    std::vector<std::string> whyNone, whyNoneZh;
    // The duty's panels as the check leaves them (states rounded as shown).
    MainPanelTexts duty;
};

// Runs the selection. progress(done, total) is called now and then with the share of the family
// worked through; returning false cancels (the result then has cancelled set and nothing offered).
SelectionResult RunSelection(const SelectionInput& in,
                             const std::function<bool(size_t done, size_t total)>& progress = {});

// The tube velocity, in 0.01 m/s steps, at which the check gives the asked water side for a coil
// whose geometry dv holds (dv also holds the duty and the capacity Q of the check): the exact
// velocity from W = Q / (4.186 · ΔT) (temperature) or W = flow / 3.6 (flow) over the water flow
// area Qty × Fw, then of the two neighbouring 0.01 m/s steps the one whose checked leaving
// temperature (or flow) lies nearer the asked. Empty when no positive velocity gives it.
std::optional<double> SolveWaterVelocity(const DesignVars& dv, const WaterSpec& water);

// A short description of a coil: "8排 FP2.6 1.0倍水通路 1000×760×1".
std::string CoilLabel(const CoilChoice& c);

} // namespace quelvane
