// The cooling process of a completed coil check, as a coil selection sheet states it: apparatus
// dew point, bypass and contact factor, sensible heat ratio, sensible and latent capacity,
// condensate, and the leaving state and capacity the coil really reaches.
//
// Every figure works from the states as the check used them (the texts shown, read back) at the
// check's atmospheric pressure, and every saturation figure from the state solver's SatPressure,
// so the figures agree with the state panels.
//
// Mass basis: the check's capacity takes the air mass flow as G·ρ1/3600 (kg/s) and the moisture
// contents and enthalpies per kg of dry air; the figures here take the same flow as the dry-air
// flow, so that the sensible and latent parts add up to the check's capacity. The strict dry-air
// flow would be smaller by the factor 1/(1 + d1/1000), about 2 % at d1 = 22 g/kg.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "air/Saturation.h"
#include "coil/Coil.h"
#include "DesignVars.h"

namespace quelvane {

// A moist-air state on the chart.
struct ProcessPoint {
    float t = 0; // dry bulb, °C
    float d = 0; // moisture content, g/kg dry air
    float i = 0; // enthalpy, kJ/kg dry air
};

// Why a process has no apparatus dew point.
enum class AdpMiss {
    None,             // the apparatus dew point was found
    NotCooled,        // t2 is not below t1: the line does not run towards saturation
    BeyondSaturation, // the leaving state lies beyond saturation
    MissesSaturation, // continued, the line reaches zero moisture (or the chart's floor) first
    NoSaturation,     // saturation has no value at this pressure
};
// One sentence on why, English / Chinese.
const char* AdpMissText(AdpMiss m);
const char* AdpMissTextZh(AdpMiss m);

// The lowest dry bulb the search for the apparatus dew point goes down to, °C.
constexpr double kAdpLowestT = -50.0;

struct ProcessAnalysis {
    float patm = 0;                         // atmospheric pressure, Pa
    ProcessPoint entering, leaving;         // states 1 and 2 as the check used them
    float ts1 = 0, ts2 = 0;                 // wet bulbs of states 1 and 2, °C
    float airMassKgS = 0;                   // air mass flow G·ρ1/3600, kg/s (taken as dry air)
    std::optional<ProcessPoint> adp;        // apparatus dew point, on saturation
    AdpMiss adpMiss = AdpMiss::None;        // why there is none
    std::optional<float> bypassFactor;      // (t2 − t_ADP)/(t1 − t_ADP), dimensionless
    std::optional<float> contactFactor;     // 1 − bypass factor, dimensionless
    std::optional<float> contactFactorE;    // formula sheet's E′ = 1 − (t2 − ts2)/(t1 − ts1)
    std::optional<float> sensibleKw;        // m·(1.01 + 0.00184·d1)·(t1 − t2), kW
    std::optional<float> latentKw;          // m·0.001·(d1 − d2)·(2501 + 1.84·t2), kW
    std::optional<float> shr;               // sensible / (sensible + latent), dimensionless
    std::optional<float> requiredKw;        // m·(i1 − i2), kW: the check's capacity
    std::optional<float> condensateKgH;     // m·(d1 − d2)/1000·3600 (0 when d2 ≥ d1), kg/h
    std::optional<ProcessPoint> achievable; // leaving state at TAch on the process line, at most
                                            // saturated, never below Tw1
    std::optional<float> deliveredKw;       // m·(i1 − i at 2'), kW; at most m·(i1 − i(Tw1, d)),
                                            // d = min(d1, d_sat(Tw1))
    std::optional<ProcessPoint> waterInlet; // chilled-water inlet temperature on saturation
    // The driest air any coil fed with water at Tw1 can give at t2 (DriestReachable); the duty is
    // unreachable when the leaving moisture content lies below it.
    std::optional<ProcessPoint> driestReachable;
    bool Unreachable() const { return driestReachable && leaving.d < driestReachable->d; }
};

// The analysis of a completed check: dv is the record as the check left it, r its result.
ProcessAnalysis AnalyseProcess(const DesignVars& dv, const CheckResult& r);

// The figures as the chart window and the chart's legend show them, one Chinese line each
// ("显热比 SHR: 0.399"), rounded for reading; "—" where a figure has no value.
std::vector<std::string> AnalysisLinesZh(const ProcessAnalysis& a);

} // namespace quelvane
