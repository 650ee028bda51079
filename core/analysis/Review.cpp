#include "analysis/Review.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/Process.h"
#include "analysis/Reach.h"
#include "numbers/NumText.h"
#include "analysis/PhysicalReview.h"
#include "physics/PhysicalRating.h"

namespace quelvane {

namespace {

// Face velocity above which condensate is carried off the fins, and below which the coil is
// oversized for its air flow, m/s.
constexpr double kFaceVelocityHigh = 2.5;
constexpr double kFaceVelocityLow = 1.5;
// Usual range of the water velocity in the tubes, m/s.
constexpr double kWaterVelocityLow = 0.6;
constexpr double kWaterVelocityHigh = 2.0;
// Margin above the fluid's freezing point within which the water inlet is too close to it: ice
// forms first on the coldest tube walls and in stagnant circuits at part load, K.
constexpr double kFreezeMargin = 3.0;

// Dew point of air with moisture content d (g/kg) at pressure patm (Pa), °C, by the solver's own
// relations: pq = patm · d / (621.98 + d), tl = 243.12 · L / (17.62 − L) with L = ln(pq / 611.12).
// Empty for dry air.
std::optional<double> DewPoint(double d, double patm) {
    if (!(d > 0)) return std::nullopt;
    double pq = patm * d / (621.98 + d);
    double L = std::log(pq / 611.12);
    if (!std::isfinite(L) || 17.62 - L == 0) return std::nullopt;
    return 243.12 * L / (17.62 - L);
}

std::string F(double x, int decimals) {
    return RoundStr(x, decimals);
}

} // namespace

const char* LevelName(FindingLevel level) {
    switch (level) {
    case FindingLevel::Error:
        return "error";
    case FindingLevel::Warning:
        return "warning";
    default:
        return "note";
    }
}

std::vector<Finding> ReviewCheck(const DesignVars& dv, const CheckResult& r, ReviewDepth depth,
                                 const physics::Fluid& fluid) {
    std::vector<Finding> out;
    auto add = [&](const char* code, FindingLevel level, FindingSubject subject, std::string zh,
                   std::string en) {
        out.push_back({code, level, std::move(zh), std::move(en), subject});
    };
    const double t1 = dv.t1, t2 = dv.t2, d1 = dv.d1, d2 = dv.d2, tw1 = dv.Tw1, tw2 = dv.Tw2;
    const double patm = dv.Patm > 0 ? double(dv.Patm) : 101325.0;
    DesignVars withPressure = dv;
    withPressure.Patm = static_cast<float>(patm);
    const auto dew1 = DewPoint(d1, patm);
    const auto dew2 = DewPoint(d2, patm);

    // --- Errors: states or duties that no coil can produce --------------------------------
    if (dv.EgNeed >= 1)
        add("required-efficiency", FindingLevel::Error, FindingSubject::RequiredEfficiency,
            "需要效率" + SngStr(dv.EgNeed) + "≥1：出风温度" + F(t2, 1) + "℃不高于冷水初温" + F(tw1, 1) +
                "℃，任何表冷器都达不到",
            "required efficiency " + SngStr(dv.EgNeed) + " >= 1: the leaving air " + F(t2, 1) +
                " °C is not above the water inlet " + F(tw1, 1) + " °C; no coil can reach it");
    if (tw2 >= t1)
        add("water-above-air", FindingLevel::Error, FindingSubject::WaterLeaving,
            "冷水终温" + F(tw2, 1) + "℃不低于进风干球温度" + F(t1, 1) +
                "℃：水量远小于所需冷量，水终温和管径不可信",
            "leaving water " + F(tw2, 1) + " °C is not below the entering dry bulb " + F(t1, 1) +
                " °C: the water flow is far too small for the duty; leaving water and pipe size are not "
                "physical");
    if (d2 > d1)
        add("air-gains-moisture", FindingLevel::Error, FindingSubject::LeavingAir,
            "出风含湿量" + F(d2, 3) + "g/kg高于进风" + F(d1, 3) + "g/kg：表冷器冷却时不能加湿",
            "leaving moisture content " + F(d2, 3) + " g/kg is above the entering " + F(d1, 3) +
                " g/kg: a cooling coil cannot add moisture");
    if (d2 < d1 && dew2 && *dew2 < tw1)
        add("dew-below-water", FindingLevel::Error, FindingSubject::LeavingAir,
            "出风露点" + F(*dew2, 1) + "℃低于冷水初温" + F(tw1, 1) + "℃：除湿量超出冷水所能达到的程度",
            "leaving dew point " + F(*dew2, 1) + " °C is below the water inlet " + F(tw1, 1) +
                " °C: the coil cannot dry the air that far");

    // Humidity: a coil fed with water at Tw1 cannot dry the air below the bound at t2, and plain
    // water cannot enter at or below its freezing point.
    const ProcessAnalysis a = AnalyseProcess(withPressure, r);
    if (a.Unreachable()) {
        const double bound = a.driestReachable->d;
        const std::string dMin = F(ShownReach(bound), 3);
        const auto tw = WaterInletToReach(t1, d1, t2, d2, tw1, patm);
        // Short enough in Chinese for the main window's one-line findings strip.
        // The water inlet as given (6.95 °C, not 6.9 or 7.0): the remedy is read against it.
        const std::string water = SngStr(dv.Tw1);
        std::string zh = "出风含湿量" + F(d2, 3) + "g/kg低于" + water + "℃冷水在" + F(t2, 1) + "℃可达最低值" +
                         dMin + "g/kg；";
        std::string en = "leaving moisture content " + F(d2, 3) + " g/kg lies below " + dMin +
                         " g/kg, the driest air any coil can give at " + F(t2, 1) +
                         " °C with water entering at " + water + " °C: no coil can reach it; ";
        if (tw) {
            zh += "需冷水初温≤" + F(*tw, 1) + "℃或d2≥" + dMin + "g/kg";
            en += "lower the water inlet to " + F(*tw, 1) + " °C or below, or allow " + dMin +
                  " g/kg or more leaving";
        } else {
            // Colder water does not help where the driest path already runs on a surface warmer
            // than the water (or the water would freeze first). An antifreeze may enter below
            // 0 °C, but the fins would then frost: the search stops at 0 °C for every fluid.
            if (fluid.kind == physics::FluidKind::Water) {
                zh += "降低水温无效，需d2≥" + dMin + "g/kg";
                en += "no water above 0 °C reaches it; allow " + dMin + " g/kg or more leaving";
            } else {
                zh += "介质降至0℃仍无效（更低则翅片结霜），需d2≥" + dMin + "g/kg";
                en += "no " + physics::FluidLabelEn(fluid) +
                      " entering above 0 °C reaches it (colder, the fins frost); allow " + dMin +
                      " g/kg or more leaving";
            }
        }
        add("leaving-unreachable", FindingLevel::Error, FindingSubject::LeavingAir, zh, en);
    }
    const bool water = fluid.kind == physics::FluidKind::Water;
    const double freezing = physics::FreezingPoint(fluid);
    if (water && tw1 <= 0)
        add("water-freezes", FindingLevel::Error, FindingSubject::None,
            "冷水初温" + F(tw1, 1) + "℃不高于0℃：清水在此温度下结冰，本算法不含乙二醇等防冻液",
            "water inlet " + F(tw1, 1) +
                " °C is at or below 0 °C: plain water freezes; the method has no "
                "glycol or other antifreeze");
    else if (tw1 <= freezing)
        add("water-freezes", FindingLevel::Error, FindingSubject::None,
            "冷水初温" + F(tw1, 1) + "℃不高于" + physics::FluidLabelZh(fluid) + "的冰点" + F(freezing, 1) +
                "℃：介质在此温度下结冰",
            "fluid inlet " + F(tw1, 1) + " °C is at or below the freezing point " + F(freezing, 1) +
                " °C of " + physics::FluidLabelEn(fluid) + ": the fluid freezes");
    else if (tw1 <= freezing + kFreezeMargin)
        add("water-freezes", FindingLevel::Warning, FindingSubject::None,
            "冷水初温" + F(tw1, 1) + "℃距" + physics::FluidLabelZh(fluid) + "的冰点" + F(freezing, 1) +
                "℃不足3K：管内有结冰危险",
            "fluid inlet " + F(tw1, 1) + " °C lies within 3 K of the freezing point " + F(freezing, 1) +
                " °C of " + physics::FluidLabelEn(fluid) + ": the tubes may freeze");

    // --- Warnings: figures outside good practice ---------------------------------------------
    // Judged on the figure as shown (two decimals): a factor shown as 1 is no shortfall.
    if (NumVal(RoundStr(r.SafetyFactor, 2)) < 1)
        add("safety-below-1", FindingLevel::Warning, FindingSubject::SafetyFactor,
            "安全系数" + F(r.SafetyFactor, 2) + "<1：可达出风温度" + F(r.TAch, 1) + "℃，比要求的" + F(t2, 1) +
                "℃高" + F(NumVal(RoundStr(r.TAch, 1)) - t2, 1) + "K",
            "safety factor " + F(r.SafetyFactor, 2) + " < 1: the coil reaches " + F(r.TAch, 1) + " °C, " +
                F(NumVal(RoundStr(r.TAch, 1)) - t2, 1) + " K above the required " + F(t2, 1) + " °C");
    if (dv.Vy > kFaceVelocityHigh)
        add("face-velocity-high", FindingLevel::Warning, FindingSubject::FaceVelocity,
            "迎面风速" + F(dv.Vy, 2) + "m/s高于2.5m/s：凝结水会被吹走，需加挡水板",
            "face velocity " + F(dv.Vy, 2) +
                " m/s is above 2.5 m/s: condensate is carried off, an "
                "eliminator is needed");
    if (dv.Vw < kWaterVelocityLow || dv.Vw > kWaterVelocityHigh)
        add("water-velocity", FindingLevel::Warning, FindingSubject::WaterVelocity,
            "管内水流速" + F(dv.Vw, 2) + "m/s不在0.6至2.0m/s之间",
            "water velocity in the tubes " + F(dv.Vw, 2) + " m/s is outside 0.6 .. 2.0 m/s");
    if (dew1 && tw2 > *dew1)
        add("coil-partly-dry", FindingLevel::Warning, FindingSubject::WaterLeaving,
            "冷水终温" + F(tw2, 1) + "℃高于进风露点" + F(*dew1, 1) +
                "℃：部分盘管为干工况，湿工况算法高估冷量",
            "leaving water " + F(tw2, 1) + " °C is above the entering air's dew point " + F(*dew1, 1) +
                " °C: part of the coil runs dry and the wet-coil method overstates the duty");

    // The line from state 1 through state 2 meets saturation below the water inlet temperature, or
    // nowhere: the duty lies within the bound, but only just.
    if (!a.Unreachable() && a.driestReachable && d2 < d1 &&
        ((a.adp && a.adp->t < tw1) || (!a.adp && a.adpMiss == AdpMiss::MissesSaturation))) {
        const std::string where = a.adp ? "机器露点" + F(a.adp->t, 2) + "℃低于水温" + F(tw1, 1) + "℃"
                                        : std::string("过程线延长后不与饱和线相交");
        const std::string whereEn = a.adp ? "the process line meets saturation at " + F(a.adp->t, 2) +
                                                " °C, below the water inlet " + F(tw1, 1) + " °C"
                                          : std::string("the process line never meets saturation");
        add("leaving-edge-of-reach", FindingLevel::Warning, FindingSubject::LeavingAir,
            where + "：出风" + F(d2, 3) + "g/kg已近可达极限" + F(ShownReach(a.driestReachable->d), 3) +
                "g/kg，需极大的表冷器",
            whereEn + ": the leaving " + F(d2, 3) + " g/kg is near the driest " +
                F(ShownReach(a.driestReachable->d), 3) +
                " g/kg the water can give; only a very large coil comes close");
    }

    // --- Notes --------------------------------------------------------------------------------
    if (dv.Vy < kFaceVelocityLow)
        add("face-velocity-low", FindingLevel::Note, FindingSubject::FaceVelocity,
            "迎面风速" + F(dv.Vy, 2) + "m/s低于1.5m/s：表冷器偏大",
            "face velocity " + F(dv.Vy, 2) + " m/s is below 1.5 m/s: the coil is large for its air flow");
    if (dv.Row >= 1 && dv.Row <= 3)
        add("few-rows", FindingLevel::Note, FindingSubject::Rows,
            IntStr(dv.Row) + "排：传热系数按4、6、8排的公式计算",
            IntStr(dv.Row) + " rows: the heat-transfer correlations are those of 4, 6 and 8 rows");

    if (!water)
        add("fluid-method-water", FindingLevel::Note, FindingSubject::None,
            "介质为" + physics::FluidLabelZh(fluid) +
                "：本算法的K值、水量和阻力按清水计算，该介质以物理模型结果为准",
            "the fluid is " + physics::FluidLabelEn(fluid) +
                ": the method's K, water flow and pressure drops are those of plain water; the physical "
                "rating is the answer for this fluid");

    // --- The physical rating of the same coil ----------------------------------------------------
    if (depth == ReviewDepth::Full)
        AddPhysicalFindings(dv, r, physics::RateCoil(physics::InputsFromCheck(dv, fluid)), out);
    std::stable_sort(out.begin(), out.end(),
                     [](const Finding& a, const Finding& b) { return a.level < b.level; });
    return out;
}

std::vector<Finding> ReviewWithRating(const DesignVars& dv, const CheckResult& r, bool methodCompleted,
                                      const physics::PhysicalRating& rating, const physics::Fluid& fluid) {
    std::vector<Finding> out;
    if (methodCompleted) out = ReviewCheck(dv, r, ReviewDepth::WithoutPhysicalRating, fluid);
    AddPhysicalFindings(dv, r, rating, out, methodCompleted);
    std::stable_sort(out.begin(), out.end(),
                     [](const Finding& a, const Finding& b) { return a.level < b.level; });
    return out;
}

std::vector<Finding> ReviewRun(const CheckRun& run) {
    const bool completed = run.outcome == CheckOutcome::Completed;
    if (!completed && !run.inputsRead) return {};
    return ReviewWithRating(run.vars, run.result, completed, physics::RateRun(run), run.fluid);
}

bool HasErrorFinding(const std::vector<Finding>& findings) {
    for (const auto& f : findings)
        if (f.level == FindingLevel::Error) return true;
    return false;
}

} // namespace quelvane
