#include "coil/CheckSequence.h"

#include "air/AirState.h"
#include "air/Saturation.h"

#include <cmath>
#include <optional>
#include <tuple>

#include "numbers/NumText.h"

namespace quelvane {

namespace {

const char* const kTitle = "提示";

void Tell(const SequenceHooks& hooks, const std::string& prompt) {
    if (hooks.message) hooks.message(prompt, kTitle);
}

// Captions of the coil panel's boxes, for messages that name a box.
const char* const kCoilCaption[16] = {"宽度B1",     "高度H1",     "数量Qty",    "排数Row",
                                      "片距FP",     "片厚FT",     "迎风面积Fy", "迎面风速Vy",
                                      "换热面积Fs", "水通路数Fl", "水流面积Fw", "铜管外径OD",
                                      "铜管壁厚PT", "管距PD",     "排距RD",     "备用"};

const char* const kStateCaption[2][6] = {{"t1", "ts1", "i1", "Φ1", "d1", "ρ1"},
                                         {"t2", "ts2", "i2", "Φ2", "d2", "ρ2"}};
// The check command's options for the same boxes.
const char* const kStateOption[2][5] = {{"--t1", "--ts1", "--i1", "--rh1", "--d1"},
                                        {"--t2", "--ts2", "--i2", "--rh2", "--d2"}};

// NumVal of a text into a single field. A number beyond the single range cannot be held: the user
// is told which box it is and the command goes no further.
bool ReadSng(float& target, const std::string& text, const std::string& caption, const SequenceHooks& hooks) {
    if (StoreSng(target, NumVal(text))) return true;
    Tell(hooks, caption + "超出数值范围");
    return false;
}

bool ReadInt16(int16_t& target, const std::string& text, const std::string& caption,
               const SequenceHooks& hooks) {
    if (StoreInt16(target, NumVal(text))) return true;
    Tell(hooks, caption + "超出范围(-32768至32767)");
    return false;
}

struct StateFields {
    float *t, *ts, *i, *fi, *d, *pq, *rou, *tl;
};

StateFields FieldsOf(DesignVars& dv, int which) {
    if (which == 1) return {&dv.t1, &dv.ts1, &dv.i1, &dv.fi1, &dv.d1, &dv.pq1, &dv.rou1, &dv.tl1};
    return {&dv.t2, &dv.ts2, &dv.i2, &dv.fi2, &dv.d2, &dv.pq2, &dv.rou2, &dv.tl2};
}

// Inlet / Outlet: the six texts of a state panel into the state's fields, in row order.
bool ReadStatePanel(DesignVars& dv, int which, const MainPanelTexts& p, const SequenceHooks& hooks) {
    StateFields f = FieldsOf(dv, which);
    const auto& texts = which == 1 ? p.state1 : p.state2;
    float* targets[6] = {f.t, f.ts, f.i, f.fi, f.d, f.rou};
    for (int k = 0; k < 6; ++k)
        if (!ReadSng(*targets[k], texts[k], kStateCaption[which - 1][k], hooks)) return false;
    return true;
}

// Coil panel boxes read with NumVal into single fields, with the box index of each.
struct CoilBox {
    int box;
    float DesignVars::*field;
};

bool ReadCoilGeometryInputs(DesignVars& dv, const MainPanelTexts& p, const SequenceHooks& hooks) {
    if (!ReadSng(dv.G, p.airflow, "处理风量", hooks)) return false;
    if (!ReadSng(dv.B1, p.coil[0], kCoilCaption[0], hooks)) return false;
    if (!ReadSng(dv.H1, p.coil[1], kCoilCaption[1], hooks)) return false;
    if (!ReadInt16(dv.Qty, p.coil[2], kCoilCaption[2], hooks)) return false;
    if (!ReadInt16(dv.Row, p.coil[3], kCoilCaption[3], hooks)) return false;
    return true;
}

bool ReadBoxes(DesignVars& dv, const MainPanelTexts& p, const SequenceHooks& hooks, const CoilBox* boxes,
               size_t n) {
    for (size_t k = 0; k < n; ++k)
        if (!ReadSng(dv.*boxes[k].field, p.coil[boxes[k].box], kCoilCaption[boxes[k].box], hooks))
            return false;
    return true;
}

// The physical range of an input: lo .. hi in unit, lo itself excluded when loOpen.
struct Range {
    double lo, hi;
    bool loOpen;
    const char* unitZh;
    const char* unitEn;
};

// A value outside its range, told with the box's caption (zh) or the option's name (en); the
// value is written as given (a single-precision value as such, so that 1e20 stays "1E+20").
std::optional<InputProblem> OutOfRange(const std::string& zh, const std::string& en, double v, const Range& r,
                                       bool single = false) {
    const bool inside = (r.loOpen ? v > r.lo : v >= r.lo) && v <= r.hi; // false for NaN
    if (inside) return std::nullopt;
    const std::optional<float> held = single ? ToSng(v) : std::nullopt;
    const std::string value = held ? SngStr(*held) : DblStr(v);
    const std::string lo = DblStr(r.lo), hi = DblStr(r.hi);
    if (r.loOpen)
        return InputProblem{zh + "超出范围：应大于" + lo + "且不大于" + hi + r.unitZh,
                            en + " " + value + " is outside " + lo + " .. " + hi + r.unitEn + " (" + lo +
                                " itself excluded)"};
    return InputProblem{zh + "超出范围：应在" + lo + "至" + hi + r.unitZh + "之间",
                        en + " " + value + " is outside " + lo + " .. " + hi + r.unitEn};
}

// Ranges of the air's values. Temperatures: -50 .. 100 °C, from the coldest outdoor air a design
// meets to the boiling point at sea level, where saturated air holds unbounded moisture; the
// saturation formulas hold over all of it (ice below 0 °C). Enthalpy and moisture content: bounds
// only against absurd magnitudes when the dry bulb is not given (with it, saturation bounds them
// far more tightly); the moisture content's lower bound is told by its own message.
constexpr Range kTemperatureRange{-50, 100, false, "℃", " °C"};
constexpr Range kEnthalpyRange{-100, 10000, false, "kJ/kg", " kJ/kg"};
constexpr Range kMoistureRange{0, 10000, false, "g/kg", " g/kg"};
// Atmospheric pressure: from 11 000 m above sea level (22.6 kPa in the standard atmosphere) to a
// deep mine or a pressurised room.
constexpr Range kPressureRange{20000, 120000, false, "Pa", " Pa"};

// Inputs of the coil panel, the air flow and the water settings: the box (or -1 for the air flow),
// its option on the command line and its physical range. Lengths in mm, generous beyond every
// catalogue coil: a coil face up to 10 m on a side, fins up to 20 mm apart and 5 mm thick, tubes
// up to 100 mm across with walls up to 10 mm, pitches up to 200 mm, up to 20 rows, up to 100
// coils and water-circuit factors up to 10. The rows and the quantity are judged as the check
// reads them, rounded half to even.
struct CoilInput {
    int box;
    const char* option;
    Range range;
    bool whole;
};
constexpr CoilInput kCoilInputs[] = {
    {0, "--width", {0, 10000, true, "mm", " mm"}, false},
    {1, "--height", {0, 10000, true, "mm", " mm"}, false},
    {2, "--qty", {1, 100, false, "", ""}, true},
    {3, "--rows", {1, 20, false, "", ""}, true},
    {4, "--fin-pitch", {0, 20, true, "mm", " mm"}, false},
    {5, "--fin-thickness", {0, 5, true, "mm", " mm"}, false},
    {9, "--circuits", {0, 10, true, "", ""}, false},
    {11, "--od", {0, 100, true, "mm", " mm"}, false},
    {12, "--wall", {0, 10, true, "mm", " mm"}, false},
    {13, "--tube-pitch", {0, 200, true, "mm", " mm"}, false},
    {14, "--row-pitch", {0, 200, true, "mm", " mm"}, false},
};
// Air flow up to a million m³/h, some forty times the largest air-handling unit.
constexpr Range kAirflowRange{0, 1e6, true, "m3/h", " m3/h"};
// Chilled water (or brine) from -50 to 100 °C, like the air; a water velocity up to 10 m/s (a zero
// velocity is let through: the check itself tells that no water flows).
constexpr Range kWaterTemperatureRange{-50, 100, false, "℃", " °C"};
constexpr Range kWaterVelocityRange{0, 10, false, "m/s", " m/s"};

// A box that must hold a number (NumVal reads its leading number) within its range.
std::optional<InputProblem> BoxProblem(const std::string& caption, const std::string& option,
                                       const std::string& text, const Range& range, bool whole) {
    // The whole text must be the number: "2,6" would read as 2 and "34abc" as 34.
    if (!IsNumberText(text)) return InputProblem{caption + "不是有效数值", option + " is not a number"};
    const double v = whole ? std::nearbyint(NumVal(text)) : NumVal(text);
    return OutOfRange(caption, option, v, range);
}

// Names of a state's values for the messages: the window's captions, the command line's options.
struct StateNames {
    const char* zh[5];
    const char* en[5];
};

// single: the values are singles (the state command's), written as such in the messages.
std::optional<InputProblem> ValuesProblem(const StateNames& n, const std::array<bool, 5>& known,
                                          const std::array<double, 5>& v, double patm = 0,
                                          bool single = false) {
    auto zh = [&](int k) { return std::string(n.zh[k]); };
    auto en = [&](int k) { return std::string(n.en[k]); };
    // Compared as the singles the solver works with.
    auto sng = [&](int k) { return double(ToSng(v[k]).value_or(float(0))); };
    if (known[3] && (v[3] < 0 || v[3] > 100))
        return InputProblem{zh(3) + "超出范围：相对湿度应在0至100%之间",
                            en(3) + " " + DblStr(v[3]) + " is outside 0 .. 100 %: no such air exists"};
    if (known[0] && known[1] && sng(1) > sng(0))
        return InputProblem{zh(1) + "高于" + zh(0) + "：湿球温度不能高于干球温度",
                            en(1) + " " + DblStr(v[1]) + " lies above " + en(0) + " " + DblStr(v[0]) +
                                ": the wet bulb cannot exceed the dry bulb"};
    if (known[4] && v[4] < 0)
        return InputProblem{zh(4) + "为负：含湿量不能为负",
                            en(4) + " " + DblStr(v[4]) +
                                " is negative: the moisture content cannot be negative"};
    const Range* ranges[5] = {&kTemperatureRange, &kTemperatureRange, &kEnthalpyRange, nullptr,
                              &kMoistureRange};
    for (int k = 0; k < 5; ++k)
        if (known[k] && ranges[k])
            if (auto problem = OutOfRange(zh(k), en(k), v[k], *ranges[k], single)) return problem;
    // Moisture beyond saturation at the dry bulb (further than the shown digits of d account
    // for): no such air exists. The wet bulb and the relative humidity cannot carry a state there
    // once they pass the checks above.
    if (patm > 0 && known[0] && (known[2] || known[4])) {
        const int k = known[4] ? 4 : 2;
        const std::optional<double> d =
            k == 4 ? std::optional<double>(sng(4)) : MoistureOfEnthalpy(sng(0), sng(2));
        const std::optional<double> beyond = d ? BeyondSaturation(sng(0), *d, patm) : std::nullopt;
        if (beyond && *beyond > kSaturationSlack) {
            const double dSat = *d - *beyond;
            return InputProblem{zh(k) + "超出饱和：该状态空气已过饱和，不存在",
                                en(k) + " " + DblStr(v[k]) + " lies beyond saturation at " + en(0) + " " +
                                    DblStr(v[0]) + " (saturated air holds " + RoundStr(dSat, 3) + " g/kg, " +
                                    RoundStr(EnthalpyOf(sng(0), dSat), 1) + " kJ/kg): no such air exists"};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<InputProblem> StatePanelProblem(int which, const std::array<std::string, 6>& texts,
                                              const std::array<bool, 6>& known, double patm) {
    const auto& caption = kStateCaption[which - 1];
    std::array<bool, 5> k{};
    std::array<double, 5> v{};
    for (int r = 0; r < 5; ++r) {
        k[r] = known[r];
        if (!known[r]) continue;
        if (!IsNumberText(texts[r]))
            return InputProblem{std::string(caption[r]) + "不是有效数值",
                                std::string(kStateOption[which - 1][r]) + " is not a number"};
        v[r] = NumVal(texts[r]);
    }
    StateNames names{{caption[0], caption[1], caption[2], caption[3], caption[4]},
                     {kStateOption[which - 1][0], kStateOption[which - 1][1], kStateOption[which - 1][2],
                      kStateOption[which - 1][3], kStateOption[which - 1][4]}};
    return ValuesProblem(names, k, v, patm);
}

std::optional<InputProblem> StateValuesProblem(int16_t flag, double t, double ts, double i, double fi,
                                               double d) {
    std::array<bool, 5> k{};
    for (int r = 0; r < 5; ++r)
        k[r] = (flag & (1 << r)) != 0;
    static const StateNames names{{"t", "ts", "i", "Φ", "d"}, {"--t", "--ts", "--i", "--rh", "--d"}};
    return ValuesProblem(names, k, {t, ts, i, fi, d}, 0, true);
}

std::optional<InputProblem> PressureProblem(double patm) {
    if (!(patm > 0))
        return InputProblem{"大气压力必须大于零",
                            "the atmospheric pressure " + DblStr(patm) + " Pa is not positive"};
    return OutOfRange("大气压力", "the atmospheric pressure", patm, kPressureRange, true);
}

std::optional<InputProblem> CoilPanelProblem(const MainPanelTexts& p) {
    if (auto problem = BoxProblem("处理风量", "--airflow", p.airflow, kAirflowRange, false)) return problem;
    for (const CoilInput& in : kCoilInputs)
        if (auto problem = BoxProblem(kCoilCaption[in.box], in.option, p.coil[in.box], in.range, in.whole))
            return problem;
    // A water inlet temperature that is no number is told when the check reads it.
    if (auto tw1 = StrictDbl(p.tw1))
        if (auto problem = OutOfRange("水初温Tw1", "--tw1", *tw1, kWaterTemperatureRange)) return problem;
    return BoxProblem("水流速Vw", "--vw", p.vw, kWaterVelocityRange, false);
}

int16_t KnownMaskOf(const std::array<bool, 6>& known, const SequenceHooks& hooks) {
    int16_t mask = 0;
    for (int k = 0; k <= 4; ++k)
        if (known[k]) mask = static_cast<int16_t>(mask + (1 << k));
    if (!known[1] && !known[2] && !known[3] && !known[4]) Tell(hooks, "请选择已知空气参数");
    return mask;
}

bool ComputeStatePanel(DesignVars& dv, int which, MainPanelTexts& p, const SequenceHooks& hooks) {
    auto patm = StrictSng(p.patm);
    if (!patm) {
        Tell(hooks, "大气压力不是有效数值");
        return false;
    }
    if (auto problem = PressureProblem(*patm)) {
        Tell(hooks, problem->zh);
        return false;
    }
    const auto& known = which == 1 ? p.known1 : p.known2;
    if (auto problem = StatePanelProblem(which, which == 1 ? p.state1 : p.state2, known, *patm)) {
        Tell(hooks, problem->zh);
        return false;
    }
    dv.Patm = *patm;
    if (!ReadStatePanel(dv, which, p, hooks)) return false;
    int16_t mask = KnownMaskOf(which == 1 ? p.known1 : p.known2, hooks);
    StateFields f = FieldsOf(dv, which);
    AirStateReport rep = AirState(dv, mask, *f.t, *f.ts, *f.i, *f.fi, *f.d, *f.pq, *f.rou, *f.tl,
                                  [&](const std::string& prompt, const std::string& title) {
                                      if (hooks.message) hooks.message(prompt, title);
                                  });
    if (rep.beyondSaturation)
        Tell(hooks,
             "湿球温度未能求得：已知参数超出饱和状态，空气已过饱和，不存在湿球温度（显示值为干球温度）。");
    else if (rep.searched && !rep.converged)
        Tell(hooks, "湿球温度未能求得：已知参数超出饱和状态或不在计算范围内，湿球温度显示值仅供参考。");

    p.list.clear();
    p.list.push_back("露点温度: " + RoundStr(*f.tl, 1) + "℃");
    p.list.push_back("空气密度: " + RoundStr(*f.rou, 2) + "kg/m3");
    p.list.push_back("蒸汽分压: " + RoundStr(*f.pq, 0) + "Pa");

    auto& texts = which == 1 ? p.state1 : p.state2;
    texts[0] = SngStr(*f.t);
    texts[1] = RoundStr(*f.ts, 1);
    texts[2] = RoundStr(*f.i, 1);
    texts[3] = RoundStr(*f.fi, 1);
    texts[4] = RoundStr(*f.d, 3);
    texts[5] = RoundStr(*f.rou, 2);
    return true;
}

bool RecalCoilPanel(DesignVars& dv, MainPanelTexts& p, const SequenceHooks& hooks) {
    if (!ReadCoilGeometryInputs(dv, p, hooks)) return false;
    static const CoilBox boxes[] = {{4, &DesignVars::FP},  {5, &DesignVars::FT},  {9, &DesignVars::Fl},
                                    {11, &DesignVars::OD}, {12, &DesignVars::PT}, {13, &DesignVars::PD},
                                    {14, &DesignVars::RD}};
    if (!ReadBoxes(dv, p, hooks, boxes, std::size(boxes))) return false;
    BLQ_Geometry(dv, p.airflow);
    p.coil[6] = SngStr(dv.Fy);
    p.coil[7] = SngStr(dv.Vy);
    p.coil[8] = dv.Fs.Text();
    p.coil[10] = SngStr(dv.Fw);
    return true;
}

CheckResultTexts ShowCheckResults(const DesignVars& dv, const CheckResult& r) {
    CheckResultTexts t;
    t.results[0] = SngStr(dv.Xi);
    t.results[1] = SngStr(dv.EgNeed);
    t.results[2] = SngStr(dv.Eg);
    t.results[3] = RoundStr(r.TAch, 1);
    t.results[4] = RoundStr(dv.Q, 1);
    // The safety factor works from the achievable temperature as displayed.
    const double shown = NumVal(t.results[3]);
    const double safety = 1 - (shown - double(dv.t2)) / (double(dv.t1) - double(dv.t2));
    t.results[5] = RoundStr(safety, 2);
    t.tw2 = RoundStr(dv.Tw2, 1);
    t.waterFlow = RoundStr(double(dv.W) * 3.6, 1);
    t.pipeClass = r.PipeClass;
    t.airDrop = RoundStr(r.DHa, 0);
    t.waterDrop = RoundStr(dv.DHw, 1);
    return t;
}

std::optional<InputProblem> FoulingProblem(const std::string& text, const std::string& en,
                                           const std::string& zh, double& value) {
    const auto x = StrictDbl(text);
    if (x && *x >= 0 && *x <= kFoulingMax) {
        value = *x;
        return std::nullopt;
    }
    return InputProblem{zh + "须为0～0.01 m²·K/W之间的数值（当前为“" + text + "”）",
                        en + " must be a number from 0 to 0.01 m2 K/W, not '" + text + "'"};
}

namespace {

// The inputs of the check as far as they go before its method: the texts refused when they are no
// number or no possible air state (run.inputRefused), the state panels computed and read back
// (state 2 only withState2), the coil panel and the water settings read and the geometry run. The
// reason in English when an input cannot be read; stateLines tells that this run's state
// computation wrote the list.
std::optional<std::string> ReadCheckInputs(DesignVars& dv, MainPanelTexts& p, const SequenceHooks& hooks,
                                           bool withState2, CheckRun& run, bool& stateLines) {
    // Inputs that are no number, no possible air state or beyond their physical ranges: refused
    // before anything is solved.
    const int states = withState2 ? 2 : 1;
    for (int which = 1; which <= states; ++which) {
        std::optional<InputProblem> problem;
        auto patm = StrictSng(p.patm);
        if (patm) problem = PressureProblem(*patm);
        if (!problem)
            problem = StatePanelProblem(which, which == 1 ? p.state1 : p.state2,
                                        which == 1 ? p.known1 : p.known2, patm.value_or(0.0f));
        if (!problem && which == states) problem = CoilPanelProblem(p);
        if (problem) {
            Tell(hooks, problem->zh);
            run.inputRefused = true;
            return problem->en;
        }
    }
    // The fluid: a glycol content that is no number or lies outside the property tables.
    if (p.fluid != physics::FluidKind::Water) {
        const auto pct = StrictDbl(p.glycol);
        run.fluid = {p.fluid, pct.value_or(std::nan(""))};
        if (auto problem = physics::FluidProblem(run.fluid)) {
            Tell(hooks,
                 pct ? problem->zh : std::string(physics::FluidCaptionZh(p.fluid)) + "浓度不是有效数值");
            run.inputRefused = true;
            return pct ? problem->en : "glycol content '" + p.glycol + "' is not a number";
        }
    }
    for (auto [text, en, zh, value] :
         {std::tuple{&p.foulingWater, "water-side fouling", "水侧污垢热阻", &run.foulingWater},
          std::tuple{&p.foulingAir, "air-side fouling", "空气侧污垢热阻", &run.foulingAir}})
        if (auto problem = FoulingProblem(*text, en, zh, *value)) {
            Tell(hooks, problem->zh);
            run.inputRefused = true;
            return problem->en;
        }
    for (int which = 1; which <= states; ++which)
        if (!ComputeStatePanel(dv, which, p, hooks))
            return "state " + std::to_string(which) + " could not be computed";
    stateLines = true;

    // The whole panel as it stands; the geometry below recomputes face area, face velocity,
    // heat-exchange area and water flow area, and what was read here counts only where one of
    // its steps fails.
    if (!ReadCoilGeometryInputs(dv, p, hooks)) return "coil quantity or row count out of range";
    static const CoilBox boxes[] = {{4, &DesignVars::FP},  {5, &DesignVars::FT},  {6, &DesignVars::Fy},
                                    {7, &DesignVars::Vy},  {9, &DesignVars::Fl},  {10, &DesignVars::Fw},
                                    {11, &DesignVars::OD}, {12, &DesignVars::PT}, {13, &DesignVars::PD},
                                    {14, &DesignVars::RD}};
    if (!ReadBoxes(dv, p, hooks, boxes, 2)) return "coil panel value out of range";
    if (!ReadBoxes(dv, p, hooks, boxes + 2, 2)) return "coil panel value out of range";
    dv.Fs = NumVal(p.coil[8]);
    if (!ReadBoxes(dv, p, hooks, boxes + 4, std::size(boxes) - 4)) return "coil panel value out of range";

    auto tw1 = StrictSng(p.tw1);
    if (!tw1) {
        Tell(hooks, "水初温Tw1不是有效数值");
        return "chilled-water inlet temperature is not a number";
    }
    dv.Tw1 = *tw1;
    if (!ReadSng(dv.Vw, p.vw, "水流速Vw", hooks)) return "water velocity out of range";

    if (!RecalCoilPanel(dv, p, hooks)) return "coil quantity or row count out of range";
    for (int which = 1; which <= states; ++which)
        if (!ReadStatePanel(dv, which, p, hooks)) return "state value out of range";
    return std::nullopt;
}

} // namespace

CheckRun ReadRatingInputs(DesignVars& dv, MainPanelTexts& p, const SequenceHooks& hooks) {
    CheckRun run;
    bool stateLines = false;
    if (auto why = ReadCheckInputs(dv, p, hooks, false, run, stateLines)) {
        run.outcome = CheckOutcome::Failed;
        run.error = *why;
        return run;
    }
    run.inputsRead = true;
    run.vars = dv;
    return run;
}

CheckRun RunCoilCheck(DesignVars& dv, MainPanelTexts& p, const SequenceHooks& hooks) {
    CheckRun run;
    // Nothing of an earlier check may stay on show once this one stops or fails: the result
    // boxes, the water results and the list lines not written by this run's state computation.
    bool stateLinesOfThisRun = false;
    auto clearResults = [&] {
        p.results = {};
        p.tw2.clear();
        p.waterFlow.clear();
        p.pipeClass.clear();
        if (!stateLinesOfThisRun) p.list.clear();
    };
    auto fail = [&](const std::string& why) {
        run.outcome = CheckOutcome::Failed;
        run.error = why;
        clearResults();
        return run;
    };
    if (auto why = ReadCheckInputs(dv, p, hooks, true, run, stateLinesOfThisRun)) return fail(*why);
    // From here on the record holds every input as read: the physical rating can run whatever the
    // method below does.
    run.inputsRead = true;

    bool vwOk = true;
    CheckResult r = BLQ_Check(dv, [&](DesignVars& d) { vwOk = StoreSng(d.Vw, NumVal(p.vw)); });
    (void)vwOk; // the text was read successfully a moment ago and has not changed
    if (r.outcome == CheckOutcome::Stopped) {
        Tell(hooks, "换热器前后空气干球温度相同，不进行表冷器校核计算。");
        run.outcome = CheckOutcome::Stopped;
        run.error = "the entering and leaving dry bulbs are equal: nothing to check";
        clearResults();
        run.result = r;
        run.vars = dv;
        return run;
    }
    if (r.outcome == CheckOutcome::Failed) {
        Tell(hooks, "表冷器校核计算失败：" + r.errorZh);
        fail(r.error);
        run.result = r;
        run.vars = dv;
        return run;
    }

    CheckResultTexts shown = ShowCheckResults(dv, r);
    p.results = shown.results;
    p.tw2 = shown.tw2;
    p.waterFlow = shown.waterFlow;
    p.pipeClass = shown.pipeClass;

    p.list.push_back("空气阻力: " + shown.airDrop + "Pa");
    p.list.push_back("水 阻 力: " + shown.waterDrop + "KPa");
    p.list.push_back("");
    p.list.push_back("");
    p.list.push_back("");
    p.list.push_back("          Harvenmoor");
    p.list.push_back("          " + (hooks.date ? hooks.date() : std::string()));
    run.result = r;
    run.vars = dv;
    return run;
}

namespace physics {

PhysicalRating RateRun(const CheckRun& run) {
    if (!run.inputsRead) {
        PhysicalRating r;
        r.problem = "the inputs of the check could not be read";
        return r;
    }
    return RateCoil(InputsFromCheck(run.vars, run.fluid, run.foulingWater, run.foulingAir));
}

} // namespace physics

} // namespace quelvane
