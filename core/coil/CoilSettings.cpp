#include "coil/CoilSettings.h"

#include <cmath>

#include "coil/Coil.h"
#include "numbers/NumText.h"

namespace quelvane {

namespace {

// Captions of the boxes the recompute reads, as the window labels them.
const char* const kPanelCaption[15] = {"铜管外径", "铜管壁厚", "管距",     "排距",     "铝箔厚",
                                       "片距",     "水通面积", "排数",     "水通路数", "散热面积",
                                       "迎风面积", "肋化系数", "肋通系数", "净面比",   "品牌"};
const char* const kListCaption[3] = {"换热器宽", "换热器高", "数量"};

bool Fail(CoilSettingsFailure* failure, std::string message) {
    if (failure) failure->message = std::move(message);
    return false;
}

// A text that is a number but beyond the target's range is told apart from one that is no number.
bool ReadSng(float& target, const std::string& text, const char* caption, CoilSettingsFailure* failure) {
    if (auto v = StrictSng(text)) {
        target = *v;
        return true;
    }
    if (StrictDbl(text)) return Fail(failure, std::string(caption) + "超出数值范围");
    return Fail(failure, std::string(caption) + "必须是数值");
}

bool ReadInt(int16_t& target, const std::string& text, const char* caption, CoilSettingsFailure* failure) {
    if (auto v = StrictInt(text)) {
        target = *v;
        return true;
    }
    if (StrictDbl(text)) return Fail(failure, std::string(caption) + "必须在-32768至32767之间");
    return Fail(failure, std::string(caption) + "必须是数值");
}

// Whole part of the air flow (m³/h) that the gross face of all coils passes at v m/s, evaluated
// left to right. A velocity text beyond the double range has no air flow: the box is emptied
// rather than showing an infinity.
std::string GrossAirflowText(const DesignVars& dv, double v) {
    double x = static_cast<double>(dv.B1) / 1000 * static_cast<double>(dv.H1) / 1000 * dv.Qty * v * 3600;
    if (!std::isfinite(x)) return "";
    return DblStr(FloorInt(x));
}

} // namespace

bool CoilSettingsUpdate(DesignVars& dv, CoilSettingsTexts& t, std::string_view mainAirflowText,
                        CoilSettingsFailure* failure) {
    // 1. Conversions in this order, each stored at once.
    if (!ReadSng(dv.OD, t.panel[0], kPanelCaption[0], failure)) return false;
    if (!ReadSng(dv.PT, t.panel[1], kPanelCaption[1], failure)) return false;
    if (!ReadSng(dv.PD, t.panel[2], kPanelCaption[2], failure)) return false;
    if (!ReadSng(dv.RD, t.panel[3], kPanelCaption[3], failure)) return false;
    if (!ReadSng(dv.FT, t.panel[4], kPanelCaption[4], failure)) return false;
    if (!ReadSng(dv.FP, t.panel[5], kPanelCaption[5], failure)) return false;
    if (!ReadInt(dv.Row, t.panel[7], kPanelCaption[7], failure)) return false;
    if (!ReadSng(dv.Fl, t.panel[8], kPanelCaption[8], failure)) return false;
    if (!ReadSng(dv.B1, t.lists[0], kListCaption[0], failure)) return false;
    if (!ReadSng(dv.H1, t.lists[1], kListCaption[1], failure)) return false;
    if (!ReadInt(dv.Qty, t.lists[2], kListCaption[2], failure)) return false;

    // 2. Geometry; its face velocity follows the main window's air flow.
    BLQ_Geometry(dv, mainAirflowText);

    // 3. The air flow the chosen face passes at each of the two velocities; a velocity that is not
    // wholly a number ("1,5" would read as 1) shows no air flow.
    for (int k = 0; k < 2; ++k)
        t.airflow[k] = IsNumberText(t.velocity[k]) ? GrossAirflowText(dv, NumVal(t.velocity[k])) : "";

    // 4. Geometry results.
    t.panel[6] = SngStr(dv.Fw);
    t.panel[9] = dv.Fs.Text();
    t.panel[10] = SngStr(dv.Fy);
    t.panel[11] = SngStr(dv.FinFactor);
    t.panel[12] = SngStr(dv.FinPassCoef);
    t.panel[13] = dv.NetFaceRatio.Text();
    return true;
}

bool SnapHeight(const DesignVars& dv, std::string& heightText, CoilSettingsFailure* failure) {
    auto h = StrictDbl(heightText);
    if (!h) return Fail(failure, std::string(kListCaption[1]) + "必须是数值");
    // The pitch as the panel shows it (the shortest text of the stored single): for a pitch a
    // single holds exactly (38, 31.75) this is the stored value itself, and 25.4 mm tubes snap to
    // 762 mm rather than to the single's 761.999988555908.
    const double pd = NumVal(SngStr(dv.PD));
    if (pd == 0.0) return Fail(failure, std::string(kPanelCaption[2]) + "必须是非零数值");
    const double q = *h / (2 * pd);
    if (!std::isfinite(q)) return Fail(failure, std::string(kListCaption[1]) + "超出数值范围");
    // Half to even: 15.5 pitch pairs go to 16, 14.5 to 14.
    const double n = RoundDbl(q, 0);
    const double snapped = n * pd * 2;
    if (!std::isfinite(snapped)) return Fail(failure, std::string(kListCaption[1]) + "超出数值范围");
    heightText = DblStr(snapped);
    return true;
}

bool NormaliseListText(int k, std::string& text, CoilSettingsFailure* failure) {
    float x = 0;
    if (!ReadSng(x, text, kListCaption[k], failure)) return false;
    text = SngStr(x);
    return true;
}

std::vector<std::string> ListEntries(int k, std::string_view pitchText) {
    std::vector<std::string> v;
    if (k == 0) {
        for (int i = 1; i <= 60; ++i)
            v.push_back(std::to_string(i * 50 + 200));
    } else if (k == 1) {
        const double pitch = NumVal(pitchText);
        for (int i = 6; i <= 44; i += 2)
            v.push_back(DblStr(i * pitch));
    } else {
        for (int i = 1; i <= 6; ++i)
            v.push_back(std::to_string(i));
    }
    return v;
}

const std::array<const char*, 8>& FinPitchOptions() {
    static const std::array<const char*, 8> c = {"2.1", "2.3", "2.4", "2.6", "2.8", "3.0", "3.2", "3.4"};
    return c;
}

const std::array<const char*, 4>& WaterCircuitOptions() {
    static const std::array<const char*, 4> c = {"0.5倍水通路", "1.0倍水通路", "1.5倍水通路", "2.0倍水通路"};
    return c;
}

const std::array<const char*, 6>& RowOptions() {
    static const std::array<const char*, 6> c = {"1排", "2排", "3排", "4排", "6排", "8排"};
    return c;
}

const std::vector<TubeFamily>& TubeFamilies() {
    // Round copper tubes on staggered pitches with plain aluminium fins, the three sizes that make up
    // most chilled-water coils. Outer diameters are the inch sizes 5/8", 3/8" and 1/2" (15.88, 9.52,
    // 12.7 mm). Walls: the 15.88 mm family keeps the window's design text 0.45 mm; 0.35 mm for 9.52 mm
    // and 0.41 mm for 12.7 mm are common equipment sizes of seamless copper tube for air-conditioning
    // heat exchangers, inside the ranges of GB/T 17791-2017 "Seamless copper and copper alloys tube
    // for air conditioner and refrigeration equipment" (OD 3-54 mm, wall 0.25-2.5 mm) and
    // EN 12735-2:2016 "Seamless, round tubes for air conditioning and refrigeration - Tubes for
    // equipment" (OD 3.97-219 mm). Pitches across the air x row pitch and fin thicknesses are the
    // usual ones of each tube: 38 x 32.91 mm (equilateral, 38·sin 60°) with 0.15 mm fins,
    // 25.4 x 22 mm (25.4·sin 60° = 22.0) with 0.115 mm fins, 31.75 x 27.5 mm (31.75·sin 60° = 27.5)
    // with 0.13 mm fins.
    static const std::vector<TubeFamily> families = {
        {"Φ15.88 (5/8″)", "15.88", "0.45", "38", "32.91", "0.15"},
        {"Φ9.52 (3/8″)", "9.52", "0.35", "25.4", "22", "0.115"},
        {"Φ12.7 (1/2″)", "12.7", "0.41", "31.75", "27.5", "0.13"},
    };
    return families;
}

void ApplyTubeFamily(const TubeFamily& family, CoilSettingsTexts& t) {
    t.panel[0] = family.od;
    t.panel[1] = family.pt;
    t.panel[2] = family.pd;
    t.panel[3] = family.rd;
    t.panel[4] = family.ft;
}

int TubeFamilyOf(const CoilSettingsTexts& t) {
    const auto& f = TubeFamilies();
    for (size_t k = 0; k < f.size(); ++k) {
        const std::string* texts[5] = {&f[k].od, &f[k].pt, &f[k].pd, &f[k].rd, &f[k].ft};
        bool same = true;
        for (int i = 0; i < 5 && same; ++i) {
            const auto v = StrictSng(t.panel[i]);
            same = v && *v == StrictSng(*texts[i]);
        }
        if (same) return static_cast<int>(k);
    }
    return -1;
}

bool ChooseTubeFamily(DesignVars& dv, CoilSettingsTexts& t, size_t k, std::string_view mainAirflowText,
                      CoilSettingsFailure* failure) {
    if (k >= TubeFamilies().size()) return Fail(failure, "没有此管径");
    ApplyTubeFamily(TubeFamilies()[k], t);
    if (!CoilSettingsUpdate(dv, t, mainAirflowText, failure)) return false;
    std::string height = t.lists[1];
    if (!SnapHeight(dv, height, failure)) return false;
    if (height == t.lists[1]) return true;
    t.lists[1] = height;
    return CoilSettingsUpdate(dv, t, mainAirflowText, failure);
}

CoilSettingsView CoilSettingsForCoil(const DesignVars& dv) {
    CoilSettingsView v;
    // An option matches when the text it writes into the panel converts to the coil's stored
    // value: the fin pitch its caption, the water circuits the first three characters ("1.0"),
    // the rows the first character. Compared as the stored single or integer, so that 2.6 typed
    // as "2.60" still finds "2.6".
    v.fp = SngStr(dv.FP);
    for (size_t i = 0; i < FinPitchOptions().size(); ++i)
        if (StrictSng(FinPitchOptions()[i]) == dv.FP) {
            v.finPitch = static_cast<int>(i);
            v.fp = FinPitchOptions()[i];
        }
    v.fl = SngStr(dv.Fl);
    for (size_t i = 0; i < WaterCircuitOptions().size(); ++i) {
        const std::string text = std::string(WaterCircuitOptions()[i]).substr(0, 3);
        if (StrictSng(text) == dv.Fl) {
            v.waterCircuits = static_cast<int>(i);
            v.fl = text;
        }
    }
    v.row = IntStr(dv.Row);
    for (size_t i = 0; i < RowOptions().size(); ++i)
        if (StrictInt(std::string(RowOptions()[i]).substr(0, 1)) == dv.Row) v.rows = static_cast<int>(i);
    v.od = SngStr(dv.OD);
    v.pt = SngStr(dv.PT);
    v.pd = SngStr(dv.PD);
    v.rd = SngStr(dv.RD);
    v.ft = SngStr(dv.FT);
    v.lists = {SngStr(dv.B1), SngStr(dv.H1), IntStr(dv.Qty)};
    return v;
}

std::array<std::string, 16> MainCoilPanelTexts(const DesignVars& dv) {
    return {SngStr(dv.B1), SngStr(dv.H1), IntStr(dv.Qty), IntStr(dv.Row),
            SngStr(dv.FP), SngStr(dv.FT), SngStr(dv.Fy),  SngStr(dv.Vy),
            dv.Fs.Text(),  SngStr(dv.Fl), SngStr(dv.Fw),  SngStr(dv.OD),
            SngStr(dv.PT), SngStr(dv.PD), SngStr(dv.RD),  ""};
}

const std::array<const char*, 4>& BrandCaptions() {
    static const std::array<const char*, 4> c = {"RK", "VN", "HL", "ZF"};
    return c;
}

} // namespace quelvane
