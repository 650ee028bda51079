// The main window's heating check over the texts of its panels (the 加热 mode), free of any window
// code, so that the command line runs the very same sequence: the entering air of state panel 1,
// the wanted leaving dry bulb of state panel 2 (its moisture follows the entering air: heating adds
// none), the coil panel, and hot water (its inlet temperature and its flow) or steam.
#pragma once

#include <string>

#include "analysis/HeatingCheck.h"
#include "coil/CheckSequence.h"

namespace quelvane {

// What sets the water of a hot-water coil: the panel's velocity (the window's way), a flow of all
// coils in t/h, or the water's leaving temperature or temperature drop, from which the flow follows
// as required capacity / (cp·drop).
enum class HeatingWaterBy { Velocity, Flow, LeavingTemperature, Drop };

struct HeatingSettings {
    physics::HeatSource source = physics::HeatSource::HotWater;
    double steamGauge = 0.2; // MPa gauge
    HeatingWaterBy waterBy = HeatingWaterBy::Velocity;
    double waterValue = 0; // t/h, °C or K as waterBy says
};

struct HeatingRun {
    bool ok = false;
    // Refused before anything was rated, for an input that is no number or no possible state (the
    // command line's usage error); otherwise the input that cannot heat is named in `input`.
    bool inputRefused = false;
    std::string input;          // "t2", "tw1", "steam-pressure", "tw2", "water-drop", "water-flow", ...
    std::string error, errorZh; // why there is no result
    double t2Wanted = 0;
    // The record as the inputs were read (the coil panel, its geometry, the face velocity): what
    // the verdict and the sheet take the coil's size from.
    DesignVars vars;
    physics::HeatingInputs inputs;
    HeatingCheckResult result;
};

// Runs the check: computes state panel 1, reads the coil panel and the water settings (as the coil
// check reads them), rates the coil and judges it against the wanted leaving dry bulb, then writes
// state panel 2 as the heated air (t2 and the entering moisture ticked) and the two pressure drops
// to the list. A failure is told through hooks.message (naming the input) and leaves panel 2 as it
// was.
HeatingRun RunHeatingCheck(DesignVars& dv, MainPanelTexts& p, const HeatingSettings& settings,
                           const SequenceHooks& hooks);

// The texts a completed heating check shows: required and delivered capacity (kW, one decimal),
// the leaving air (°C, one decimal), the safety factor (two decimals), the leaving water (°C; steam:
// its saturation temperature), the flow (t/h and m³/h; steam: condensate kg/h), the pipe by
// velocity, the air (Pa) and water (kPa) pressure drops.
struct HeatingResultTexts {
    std::string required, delivered, t2, safety, tw2, flowTph, flowM3h, condensate, pipe, dpAir, dpWater;
};
HeatingResultTexts ShowHeatingResults(const HeatingRun& run);

} // namespace quelvane
