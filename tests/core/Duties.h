// Duties and coils that the tests and the benchmarks share, so that a benchmark measures the very
// case a test pins.
#pragma once

#include <string>

#include "physics/PhysicalRating.h"
#include "selection/Selection.h"

namespace quelvane::fixtures {

// The office duty: from 27 / 19.5 °C to 14 / 13.5 °C (dry and wet bulb known) with 7 °C water,
// at the given air flow (m³/h) and water side.
inline SelectionInput OfficeDuty(WaterSpec water = {WaterSide::LeavingTemperature, 12},
                                 const std::string& airflow = "10000") {
    SelectionInput in;
    MainPanelTexts& p = in.duty;
    p.state1[0] = "27", p.state1[1] = "19.5";
    p.state2[0] = "14", p.state2[1] = "13.5";
    p.known1 = {true, true, false, false, false, false};
    p.known2 = {true, true, false, false, false, false};
    p.airflow = airflow;
    p.tw1 = "7";
    in.water = water;
    return in;
}

// The mall air-handling unit: 24,000 m³/h from 27.9 °C, 13.46 g/kg to 14 °C, 9.0 g/kg at 97,320 Pa,
// water 7 → 12 °C.
inline SelectionInput MallDuty() {
    SelectionInput in = OfficeDuty({WaterSide::LeavingTemperature, 12}, "24000");
    MainPanelTexts& p = in.duty;
    p.patm = "97320";
    p.state1 = {"27.9", "", "", "", "13.46", ""};
    p.known1 = {true, false, false, false, true, false};
    p.state2 = {"14", "", "", "", "9.0", ""};
    p.known2 = {true, false, false, false, true, false};
    return in;
}

// A fresh-air unit at 1,890 m (80,900 Pa by the standard atmosphere, rounded): 6,000 m³/h of
// 28 / 20 °C outdoor air to 15 °C at 95 %, water 7 → 12 °C.
inline SelectionInput FreshAirDuty() {
    SelectionInput in = OfficeDuty({WaterSide::LeavingTemperature, 12}, "6000");
    MainPanelTexts& p = in.duty;
    p.patm = "80900";
    p.state1 = {"28", "20", "", "", "", ""};
    p.state2 = {"15", "", "", "95", "", ""};
    p.known2 = {true, false, false, true, false, false};
    return in;
}

// A preheat coil: 6,000 m³/h of −5 °C, 60 % outdoor air to 20 °C with 60 → 50 °C hot water (or, by
// steam, at the given gauge pressure, MPa).
inline SelectionInput PreheatDuty(double steamGauge = 0) {
    SelectionInput in = OfficeDuty({WaterSide::LeavingTemperature, 50}, "6000");
    MainPanelTexts& p = in.duty;
    p.state1 = {"-5", "", "", "60", "", ""};
    p.known1 = {true, false, false, true, false, false};
    p.state2 = {"20", "", "", "", "", ""};
    p.known2 = {true, false, false, false, false, false};
    p.tw1 = "60";
    in.heating = true;
    if (steamGauge > 0) {
        in.heatSource = physics::HeatSource::Steam;
        in.steamGauge = steamGauge;
    }
    return in;
}

// The main window's design coil: 1000 × 760 mm, fins 2.6/0.15 mm, tubes 15.88 × 0.45 mm on
// 38 × 32.91 mm, one circuit per tube of a row (20 circuits), 6000 m³/h at 34 °C and d1 g/kg,
// water 7 °C at 5.28 kg/s (1.5 m/s).
inline physics::RatingInputs DesignCoil(int rows = 8, double d1 = 21.994) {
    physics::RatingInputs in;
    in.B1 = 1000;
    in.H1 = 760;
    in.Qty = 1;
    in.Row = rows;
    in.FP = 2.6;
    in.FT = 0.15;
    in.OD = 15.88;
    in.PT = 0.45;
    in.PD = 38;
    in.RD = 32.91;
    in.Fl = 1;
    in.tubesPerRow = 20;
    in.t1 = 34;
    in.d1 = d1;
    in.patm = 101325;
    in.airflow = 6000;
    in.tw1 = 7;
    in.waterMass = 5.28465;
    return in;
}

} // namespace quelvane::fixtures
