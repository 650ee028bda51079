// The main window's calculation sequences over the texts of its panels, free of any window code:
// the window copies its control texts into MainPanelTexts, runs a sequence and copies the texts
// back; the command line runs the very same sequences on texts from its options.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "coil/Coil.h"
#include "DesignVars.h"
#include "physics/Fluid.h"
#include "physics/PhysicalRating.h"

namespace quelvane {

struct MainPanelTexts {
    std::string patm = "101325"; // Text30
    // State panels: Text1(0..5) / Text2(0..5) and the check boxes Check1(0..5) / Check2(0..5).
    std::array<std::string, 6> state1{"34", "28.2", "90.7", "65", "21.994", "1.15"};
    std::array<std::string, 6> state2{"13", "12.5", "35.5", "95", "8.859", "1.23"};
    std::array<bool, 6> known1{true, false, false, true, false, false};
    std::array<bool, 6> known2{true, false, false, true, false, false};
    std::string airflow = "6000"; // Combo1
    // Coil panel Text3(0..15).
    std::array<std::string, 16> coil{"1000", "760", "1", "8",     "2.6",  "0.15", "",      "",
                                     "",     "1.0", "",  "15.88", "0.45", "38",   "32.91", ""};
    std::string tw1 = "7";  // Text5(0)
    std::string vw = "1.5"; // Combo5
    // The fluid in the tubes (介质) and its glycol content, % by mass, as typed (read only for a
    // glycol). The method's own figures are those of water whatever the fluid; the physical rating
    // and the review take the fluid.
    physics::FluidKind fluid = physics::FluidKind::Water;
    std::string glycol = "30";
    // Fouling resistances of the physical rating, m²·K/W: tube side per inside area, air side per
    // outside area (the chart window's physical section; the method's K does not take them).
    std::string foulingWater = "0", foulingAir = "0";
    // Results: Text4(0..5), Text5(1) water leaving temperature, Text5(2) water flow t/h,
    // Text5(3) pipe class.
    std::array<std::string, 6> results{};
    std::string tw2, waterFlow, pipeClass;
    // The result list List1.
    std::vector<std::string> list;
};

struct SequenceHooks {
    // A modal message (prompt, title); the sequence goes on once it returns.
    std::function<void(const std::string& prompt, const std::string& title)> message;
    // The current date in the user's short date format.
    std::function<std::string()> date;
};

// Mask of the known properties of a state panel (dry bulb 1, wet bulb 2, enthalpy 4, humidity 8,
// moisture 16; the density box does not count). Shows "请选择已知空气参数" when none of rows 1 to 4
// is checked.
int16_t KnownMaskOf(const std::array<bool, 6>& known, const SequenceHooks& hooks);

// An input that describes no possible air state, or no number at all, in both languages.
struct InputProblem {
    std::string zh; // as the window tells it
    std::string en; // as the command line tells it
};

// The known values of a state panel checked before anything is solved: every checked box must
// hold a number, the relative humidity lie within 0 .. 100 %, the wet bulb not above the dry
// bulb, the moisture content not be negative, and a known moisture content or enthalpy not put the
// air beyond saturation at its dry bulb and the pressure patm (Pa; not judged unless positive).
// which is 1 or 2 (names the boxes t1 .. / t2 ..).
std::optional<InputProblem> StatePanelProblem(int which, const std::array<std::string, 6>& texts,
                                              const std::array<bool, 6>& known, double patm);
// The same checks on numbers (the state command): flag is the KnownMask, only the known values
// are looked at; names the options by their command-line names.
std::optional<InputProblem> StateValuesProblem(int16_t flag, double t, double ts, double i, double fi,
                                               double d);
// A fouling resistance (m²·K/W) must be a number from 0 to kFoulingMax, far beyond the worst water
// of the handbooks' tables, so that a figure typed in m²·K/kW is caught. en and zh name the input;
// value receives the number when there is no problem.
inline constexpr double kFoulingMax = 0.01;
std::optional<InputProblem> FoulingProblem(const std::string& text, const std::string& en,
                                           const std::string& zh, double& value);
// The atmospheric pressure (the single a caller holds) must be a positive number within
// 20 000 .. 120 000 Pa.
std::optional<InputProblem> PressureProblem(double patm);
// The coil check's other inputs checked before anything is solved: the air flow, the coil panel's
// eleven input boxes (not the four it computes, nor the spare) and the water velocity must hold a
// number, and these and a water inlet temperature that is a number must lie within their physical
// ranges. Names the box (zh) or the command's option (en) and the range.
std::optional<InputProblem> CoilPanelProblem(const MainPanelTexts& p);

// The compute command of state panel 1 or 2: reads the pressure and the panel, solves the state,
// clears the list and adds dew point, density and vapour pressure, rewrites the panel rounded.
// Returns false (after a message naming the input) when the pressure text is not a positive number
// or the panel describes no possible state (StatePanelProblem); nothing is written then.
bool ComputeStatePanel(DesignVars& dv, int which, MainPanelTexts& p, const SequenceHooks& hooks);

// Reads the coil panel and air flow into the record, runs the geometry and shows face area, face
// velocity, heat-exchange area and water flow area. False (after a message) when the quantity or
// row count lies beyond 16 bits.
bool RecalCoilPanel(DesignVars& dv, MainPanelTexts& p, const SequenceHooks& hooks);

struct CheckRun {
    CheckOutcome outcome = CheckOutcome::Completed;
    std::string error; // English description when not completed
    // The check was refused before any calculation because an input is not a number or
    // describes no possible state (the command line treats this as bad input).
    bool inputRefused = false;
    // Every input was read (both states, coil panel, water settings, geometry) before the method
    // ran: vars holds them even when the method failed or stopped, and the physical rating can
    // rate the coil.
    bool inputsRead = false;
    double foulingWater = 0, foulingAir = 0; // m²·K/W, as read
    // What the check computed: the procedure's result and the record as the check left it (both
    // states, geometry, water settings, results). The results are meaningful when outcome is
    // Completed; the findings, the process analysis, the chart and the rating sheet work from these.
    CheckResult result;
    DesignVars vars;
    // The fluid the panel named (checked: a glycol within 0 .. 60 %).
    physics::Fluid fluid;
};

// The texts a completed check shows: the working-condition boxes Text4(0..5), the water leaving
// temperature, water flow (t/h) and pipe class, and the air and water resistances of the list.
struct CheckResultTexts {
    std::array<std::string, 6> results;
    std::string tw2, waterFlow, pipeClass;
    std::string airDrop, waterDrop; // Pa, kPa
};
CheckResultTexts ShowCheckResults(const DesignVars& dv, const CheckResult& r);

// The whole coil check of the main window ("计算" of the middle column). A check that stops or
// fails leaves no result on show: the result boxes and water results are emptied and the list
// holds at most the lines of the state computation that ran.
CheckRun RunCoilCheck(DesignVars& dv, MainPanelTexts& p, const SequenceHooks& hooks);

// The inputs of a physical rating alone, read as the check reads them: state 1 (state 2 is neither
// needed nor read), the coil panel, the water settings and the fouling, and the geometry. The run
// has inputsRead set when all could be read (its outcome then says Completed, its result stays
// empty: no method runs); otherwise outcome Failed and the reason, inputRefused as for the check.
CheckRun ReadRatingInputs(DesignVars& dv, MainPanelTexts& p, const SequenceHooks& hooks);

namespace physics {
// The physical rating of a main-window check run, with the run's fluid and fouling. It needs the
// coil panel, the water settings and the entering state as the check read them, not the method's
// results: a check whose method failed or stopped (a row count without a correlation, t1 = t2) is
// rated all the same. Not ok when the check refused or could not read its inputs.
PhysicalRating RateRun(const CheckRun& run);
} // namespace physics

} // namespace quelvane
