// Coil selection: from a duty (air flow, entering and leaving air, pressure, water inlet) and a
// water side to the coils of the coil settings window's family that meet it, ranked.
//
// The duty's states are computed once through the main window's sequence (rounded as the panels
// show them); each candidate runs the geometry and the check on that record with the texts its
// coil panel and water velocity would hold, so that a coil offered here gives the same figures when
// its texts are checked in the window or by `check`. On the physical basis (the default) a coil
// meets the duty when its physical wet-coil rating at that water flow delivers the required
// capacity times the margin and leaves the air no warmer and no wetter than asked; on the method's
// basis when the check's safety factor reaches the margin.
//
// A heating coil (hot water or steam) is selected the same way on the physical basis: a coil meets
// the heating duty when its heating check delivers the required heat times the margin and leaves
// the air at least as warm as asked, within the same limits.
//
// The work is split into stages (SelectionParts.h names them): the duty, the faces that fit,
// rating a face's coils, judging a coil, the ranking and the reasons for an empty list; this
// header's RunSelection (Selection.cpp) drives them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/PipeSize.h"
#include "coil/CheckSequence.h"
#include "coil/CoilWeight.h"
#include "physics/Heating.h"
#include "verdict/Verdict.h"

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
// A heating coil takes the same four: its leaving temperature (below the inlet), its temperature
// drop Tw1 − Tw2 (TemperatureRise's value, K), a flow or a velocity. A steam coil takes none.

// What decides whether a coil meets the duty: the design basis of the verdict. A coil is offered
// exactly when its verdict on the basis is 满足 (capacity ≥ margin × required, leaving air no
// warmer than t2 and no wetter than d2, every limit kept, on that basis' figures).
using SelectionBasis = DesignBasis;
// "physical", "method".
inline const char* BasisName(SelectionBasis b) {
    return DesignBasisName(b);
}
inline std::optional<SelectionBasis> BasisFromName(const std::string& name) {
    return DesignBasisFromName(name);
}

// Ranking criteria: the first key, then the tie-breaks in the order given.
enum class RankBy {
    Weight,    // least dry metal (copper and aluminium, kg: the estimate of cost), then least air drop
    Surface,   // least heat-exchange surface Qty × Fs, then least air pressure drop
    AirDrop,   // least air pressure drop, then least surface
    WaterDrop, // least water pressure drop, then least surface
    Safety,    // largest margin (physical capacity over the required, or the method's safety
               // factor, by the basis), then least surface
};
// "weight", "surface", "air-drop", "water-drop", "safety".
const char* RankName(RankBy r);
std::optional<RankBy> RankFromName(const std::string& name);

// The row counts of the family, in order: the coil settings window's 1, 2, 3, 4, 6 and 8 rows, and
// 10 and 12 rows, rated on the physical basis only (the method's correlations serve 1 .. 8 rows).
const std::array<int, 8>& SelectionRowCounts();
// "1排" .. "12排".
const std::array<const char*, 8>& SelectionRowCaptions();

// The family and the limits a coil must keep. The family is that of the coil settings window:
// rows (indices into SelectionRowCounts; 10 and 12 rows on the physical basis), fin pitches and
// water circuits as its option groups offer them (indices into
// FinPitchCaptions and WaterCircuitCaptions), widths 250 .. 3200 mm in 50 mm steps, heights the
// even tube-pitch multiples 228 .. 1672 mm, quantities 1 .. 6; its tube and fin data are the
// window's. Of those, only shapes a shop builds are rated (aspectMax, heightMin, qtyMax).
struct SelectionLimits {
    double faceVelocityMin = 1.5, faceVelocityMax = 2.5;   // m/s, as the check rounds it
    double waterVelocityMin = 0.6, waterVelocityMax = 2.0; // m/s
    std::optional<double> airDropMax;                      // Pa
    std::optional<double> waterDropMax;                    // kPa
    std::optional<double> widthMax, heightMax;             // mm
    // Inner width and height of the casing, mm: Qty coils side by side (Qty × width by height) or
    // stacked (width by Qty × height) must fit.
    std::optional<double> casingWidth, casingHeight;
    std::vector<int> rows{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<int> finPitches{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<int> circuits{0, 1, 2, 3};
    std::vector<int> tubes{0}; // tube families (indices as CoilChoice::tubes)
    // Shapes a shop builds. The largest width-to-height ratio of one coil: 4. An air-handling
    // unit's casing runs from square to about 2 : 1 wide, and two coils stacked in a 2 : 1 casing
    // are 4 : 1 each; a longer, lower coil (3100 × 228 mm is 14 : 1) spreads the water over long
    // tubes in few circuits, sags between its tube sheets and fills no casing.
    double aspectMax = 4;
    // The least coil height, mm: 300. Lower coils (eight 38 mm tube pitches and fewer) are fan-coil
    // batteries; in a casing with 40–50 mm panels the drain pan, the headers and the fan section
    // are no lower than that, and a stack of such coils costs more headers and pans than it saves.
    double heightMin = 300;
    // The most coils in one casing, stacked one above the other as a casing holds them: 2. One coil
    // is the rule up to the family's largest face (3200 × 1672 mm, about 48,000 m³/h at 2.5 m/s);
    // two stacked, each on its own drain pan, split a tall wet face; more are for the largest units
    // and are asked for (qtyMax up to 6).
    int qtyMin = 1, qtyMax = 2;
    // Notes, not refusals, on an offered wet coil (leaving moisture below the entering): a face
    // velocity above which condensate is carried off the fins into the air stream (2.5 m/s for
    // plate fins, ASHRAE Handbook—HVAC Systems and Equipment 2020, ch. 23 "Air-cooling and
    // dehumidifying coils"), and a coil height above which an intermediate drain pan is usual
    // (about 1.2 m, the same chapter: condensate from the upper part floods the lower fins).
    double carryOverVy = 2.5;     // m/s
    double drainPanHeight = 1200; // mm
    // The required capacity is the duty's times this factor (1.0: the duty's own; a capacity
    // margin of m % is 1 + m / 100).
    double margin = 1.0;
};

// The requirements' limits the selection judges with: the drop limits, the largest face velocity,
// the casing and the capacity margin.
RequirementLimits RequirementLimitsOf(const SelectionLimits& L);

struct SelectionInput {
    // The duty as the main window's panels hold it: pressure, both state panels with their ticks,
    // air flow and water inlet temperature. Its coil panel and water velocity are not used.
    MainPanelTexts duty;
    WaterSpec water;
    SelectionLimits limits;
    RankBy rank = RankBy::Weight;
    SelectionBasis basis = SelectionBasis::Physical;
    // Leave out coils that provably cannot pass without rating them (fewer rows below a coil that
    // misses the duty, a velocity no settled flow brings into range, a duty beyond what the air can
    // give up to the water). The offered coils and their order are the same either way; false
    // rates every coil (for the tests and the benchmark).
    bool prune = true;
    // A heating coil (加热): the duty's state 2 holds the wanted leaving dry bulb (its moisture
    // follows the entering air); hot water on the water side above, or steam at a gauge pressure.
    // Rated and judged on the physical basis whatever `basis` says.
    bool heating = false;
    physics::HeatSource heatSource = physics::HeatSource::HotWater;
    double steamGauge = 0.2; // MPa
};

// One coil of the family.
struct CoilChoice {
    int rows = 5;        // index into SelectionRowCounts
    int finPitch = 3;    // index into FinPitchCaptions
    int circuits = 1;    // index into WaterCircuitCaptions
    int width = 1000;    // mm
    double height = 760; // mm (a whole number of tube pitches: 152.4 for 9.52 mm tubes)
    int qty = 1;
    int tubes = 0; // tube family: index into the family's tube sizes (0: 15.88 mm on 38 × 32.91 mm)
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
    float DHa = 0, DHw = 0;  // the check's drops, Pa and kPa
    PipeBySpeed pipeBySpeed; // the pipe of one coil chosen by velocity

    // The physical rating of the coil (each of Qty coils its share of air and water): capacity of
    // all coils, one coil's leaving air, leaving water and drops.
    bool physicalOk = false;
    double pCapacity = 0;      // kW
    double pT2 = 0, pD2 = 0;   // °C, g/kg
    double pTw2 = 0;           // °C
    double pAirDrop = 0;       // Pa
    double pWaterDrop = 0;     // kPa
    double pTubeVelocity = 0;  // m/s
    double pFinEfficiency = 0; // dry fin efficiency
    double required = 0;       // the duty's capacity, kW
    // The dry metal of all coils (WeighCoil): copper of tubes and bends, aluminium of fins, kg, and
    // the copper tube's length, m.
    CoilWeight weight;
    // The verdict on the selection's basis (满足 for every offered coil) and that basis' figures.
    Verdict verdict;
    Performance design;
    // Codes of the review's findings of the check with the physical rating, most severe first.
    std::vector<std::string> findings;
    // The same findings' texts as the main window shows them, in the same order.
    std::vector<std::string> findingsZh;
    // A heating coil: the figures above are its heating check's (capacity the heat given, tw2 the
    // leaving water or the steam's saturation temperature, flow the hot water's or the condensate's
    // t/h) and the steam's condensate, kg/h.
    bool heating = false;
    std::string condensate;
};

// Why coils were not offered.
enum class Criterion {
    FaceVelocity,    // face velocity outside its range (such faces are not rated)
    WaterVelocity,   // tube velocity outside its range
    Safety,          // safety factor below the margin
    AirDrop,         // air pressure drop above its limit
    WaterDrop,       // water pressure drop above its limit
    Finding,         // an error finding of the review
    CheckFailed,     // the check did not complete
    Casing,          // the coils do not fit the casing
    Capacity,        // capacity below margin × required
    LeavingDryBulb,  // leaving dry bulb above t2
    LeavingMoisture, // leaving moisture above d2
    RatingFailed,    // no physical rating
    Aspect,          // a face in the velocity range, one coil wider than aspectMax × its height
    HeightMin,       // a face in the velocity range, one coil lower than heightMin
    // Faces of more coils than qtyMax that would give a face velocity in range with a shape a shop
    // builds (counted here only, not among the enumerated coils).
    Quantity,
};
inline constexpr int kCriterionCount = 15;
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
    size_t rated = 0;          // coils checked (rated physically, on that basis)
    // Physical basis: coils known to miss the duty without being rated (fewer rows than a coil of
    // the same face, fin and circuits that misses it); counted in `rejected` as that coil.
    size_t skipped = 0;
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

// The tube velocity (m/s, the 0.01 m/s step the check's text takes) that gives the asked water
// side on the basis, for the coil and duty that dv holds after a check (geometry and capacity Q):
// on the method's basis as SolveWaterVelocity; on the physical basis the duty's capacity over the
// fluid's own cp·ΔT at its density. The velocity itself when the water side is a velocity. Empty
// when no positive velocity gives it.
std::optional<double> WaterVelocityOnBasis(const DesignVars& dv, const WaterSpec& water,
                                           const physics::Fluid& fluid, SelectionBasis basis);

// The tube sizes of the family: their outer diameters ("15.88", mm) and as the selection window
// offers them ("Φ15.88"), in the order of CoilChoice::tubes.
std::vector<std::string> SelectionTubeSizes();
std::vector<std::string> SelectionTubeCaptions();

// A short description of a coil: "8排 FP2.6 1.0倍水通路 1000×760×1".
std::string CoilLabel(const CoilChoice& c);

} // namespace quelvane
