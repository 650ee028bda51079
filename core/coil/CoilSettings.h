// The coil settings window's sequences over its texts, free of any window code: the recompute from
// the tube and fin panel and the three lists (BLQ_UPD), the height snap to an even number of tubes,
// the refill of the lists and the coil panel handed to the main window.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "DesignVars.h"

namespace quelvane {

// The texts of the coil settings window, with their design texts.
struct CoilSettingsTexts {
    // Tube and fin panel Text1(0..14): OD, PT, PD, RD, FT, FP (mm), water flow area (result), rows,
    // water-circuit factor, heat-exchange area, face area, fin factor, fin-pass coefficient, net
    // face ratio (results) and the brand code.
    std::array<std::string, 15> panel{"15.88", "0.45", "38", "32.91", "0.15", "2.6", "",  "8",
                                      "1",     "",     "",   "",      "",     "",    "RK"};
    // Width, height (mm) and quantity lists Combo1(0..2).
    std::array<std::string, 3> lists{"1000", "760", "1"};
    // Face velocities Text2(0..1), m/s, and the air flows that the gross face passes at them,
    // Text3(0..1), m³/h.
    std::array<std::string, 2> velocity{"1.5", "3.0"};
    std::array<std::string, 2> airflow{"4104", "8208"};
};

// Why a sequence stopped: the message for the user, naming the box and the input it expects.
struct CoilSettingsFailure {
    std::string message;
};

// BLQ_UPD. Converts OD, PT, PD, RD, FT, FP, Row, Fl, B1, H1 and Qty strictly, in that order,
// storing each into the record at once; runs BLQ_Geometry with the main window's air-flow text;
// writes the two air flows (whole part of B1/1000 × H1/1000 × Qty × v × 3600 for each velocity
// text v) and the geometry results into the texts. A text that does not convert ends the sequence
// there: the fields converted before it keep their new values, the later ones their old values,
// the geometry does not run and no text changes; false is returned with *failure naming the box.
bool CoilSettingsUpdate(DesignVars& dv, CoilSettingsTexts& t, std::string_view mainAirflowText,
                        CoilSettingsFailure* failure = nullptr);

// The height snap: h = StrictDbl(heightText) becomes n × PD × 2 with n = h ÷ (2 × PD) rounded half to
// even, PD the record's field as last stored. Writes the snapped text into heightText and returns
// true; false (heightText unchanged) when the text is not a number, PD is zero or the quotient has
// no finite value.
bool SnapHeight(const DesignVars& dv, std::string& heightText, CoilSettingsFailure* failure = nullptr);

// A list's text as the refill writes it back: StrictSng, then SngStr ("1000.0" gives "1000").
// False (text unchanged) when the text does not convert; *failure names list k (0 width, 1
// height, 2 quantity).
bool NormaliseListText(int k, std::string& text, CoilSettingsFailure* failure = nullptr);

// The entries of list k: widths "250" .. "3200" in steps of 50; heights i × NumVal(pitchText) for
// i = 6, 8, .., 44 (DblStr); quantities "1" .. "6".
std::vector<std::string> ListEntries(int k, std::string_view pitchText);

// The sixteen boxes of the main window's coil panel Text3(0..15) from the record: B1, H1, Qty, Row,
// FP, FT, Fy, Vy, Fs, Fl, Fw, OD, PT, PD, RD, and the spare box "备用" empty, as it is designed.
std::array<std::string, 16> MainCoilPanelTexts(const DesignVars& dv);

// The coil settings window's view of one coil: for each option group the option whose value equals
// the coil's (-1 where none does; the coil's own value then stands in the panel box alone), and
// the texts of the boxes that hold the coil. The window shows a coil of the main panel with it,
// and the rating sheet describes the checked coil with it.
struct CoilSettingsView {
    int finPitch = -1;      // option of "2.1" .. "3.4" mm
    int waterCircuits = -1; // option of "0.5倍水通路" .. "2.0倍水通路"
    int rows = -1;          // option of "1排" .. "8排"
    // Tube and fin panel Text1(0..5), (7), (8): OD, PT, PD, RD, FT, FP, rows, water-circuit factor,
    // each as the option would write it where one matches (FP "2.6", Fl "1.0", rows "8"), else
    // the value itself (SngStr, integer text).
    std::string od, pt, pd, rd, ft, fp, row, fl;
    // Width, height (SngStr) and quantity (integer text) lists Combo1(0..2).
    std::array<std::string, 3> lists;
};

// The view of the coil held in the record's B1, H1, Qty, Row, FP, FT, Fl, OD, PT, PD and RD.
CoilSettingsView CoilSettingsForCoil(const DesignVars& dv);

// A tube-and-fin family of the coil settings window and the selection.
struct TubeFamily {
    std::string caption; // as the window lists it
    std::string od, pt, pd, rd,
        ft; // tube panel texts, mm: OD, wall, pitch across the air, row pitch, fin thickness
};
// [0] is the window's own 15.88 mm family (its design texts); then 9.52 and 12.7 mm.
const std::vector<TubeFamily>& TubeFamilies();

// Writes a family's OD, wall, pitch, row pitch and fin thickness into the tube panel Text1(0..4);
// the other boxes are left as they are.
void ApplyTubeFamily(const TubeFamily& family, CoilSettingsTexts& t);

// The family whose five texts the tube panel holds (compared as the stored singles, so "38.0" is
// 38), or -1 when the panel holds tubes of no family.
int TubeFamilyOf(const CoilSettingsTexts& t);

// Choosing tube family k in the window: its texts into the tube panel, the recompute (BLQ_UPD),
// the height snapped to an even number of tubes of the new pitch and, where that changed the
// height, the recompute again. False with *failure when a recompute stops on a text that does not
// convert (the panel then holds the family's texts and the rest is as the failure left it).
bool ChooseTubeFamily(DesignVars& dv, CoilSettingsTexts& t, size_t k, std::string_view mainAirflowText,
                      CoilSettingsFailure* failure = nullptr);

// The captions of the option groups, in option order.
const std::array<const char*, 8>& FinPitchOptions();     // "2.1" .. "3.4"
const std::array<const char*, 4>& WaterCircuitOptions(); // "0.5倍水通路" .. "2.0倍水通路"
const std::array<const char*, 6>& RowOptions();          // "1排" .. "8排"
// The brand group's captions: "RK", "VN", "HL", "ZF".
const std::array<const char*, 4>& BrandCaptions();
// The option groups by the names the design case, the selection and the windows use.
inline const std::array<const char*, 8>& FinPitchCaptions() {
    return FinPitchOptions();
}
inline const std::array<const char*, 4>& WaterCircuitCaptions() {
    return WaterCircuitOptions();
}
inline const std::array<const char*, 6>& RowCaptions() {
    return RowOptions();
}

} // namespace quelvane
