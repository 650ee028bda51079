#include "verdict/Verdict.h"

#include <cmath>

#include "numbers/NumText.h"

namespace quelvane {

const char* DesignBasisName(DesignBasis b) {
    return b == DesignBasis::Method ? "method" : "physical";
}

const char* DesignBasisZh(DesignBasis b) {
    return b == DesignBasis::Method ? "经验公式" : "物理模型";
}

std::optional<DesignBasis> DesignBasisFromName(const std::string& name) {
    for (DesignBasis b : {DesignBasis::Physical, DesignBasis::Method})
        if (name == DesignBasisName(b)) return b;
    return std::nullopt;
}

const RequirementCheck* Verdict::FirstMiss() const {
    for (const auto& r : requirements)
        if (!r.pass) return &r;
    return nullptr;
}

namespace {

RequirementCheck Upper(const char* name, const char* zh, const char* unit, double required, double value,
                       int decimals) {
    // A value that is not a number keeps no limit.
    return {name, zh, unit, required, value, false, std::isfinite(value) && value <= required, decimals};
}

RequirementCheck Lower(const char* name, const char* zh, const char* unit, double required, double value,
                       int decimals) {
    return {name, zh, unit, required, value, true, std::isfinite(value) && value >= required, decimals};
}

} // namespace

bool operator==(const RequirementLimits& a, const RequirementLimits& b) {
    return a.capacityFactor == b.capacityFactor && a.airDropMax == b.airDropMax &&
           a.waterDropMax == b.waterDropMax && a.vyMax == b.vyMax && a.casingWidth == b.casingWidth &&
           a.casingHeight == b.casingHeight;
}

Verdict Judge(const Requirements& req, DesignBasis basis, const Performance& perf) {
    const RequirementLimits& L = req.limits;
    Verdict v;
    v.basis = basis;
    auto& out = v.requirements;
    if (req.heating) {
        out.push_back(Lower("leaving-dry-bulb", "出风干球温度", "°C", req.t2, perf.t2, 2));
        out.push_back(Lower("capacity", "加热量", "kW", req.RequiredCapacity(), perf.capacity, 2));
    } else {
        out.push_back(Upper("leaving-dry-bulb", "出风干球温度", "°C", req.t2, perf.t2, 2));
        out.push_back(Upper("leaving-moisture", "出风含湿量", "g/kg", req.d2, perf.d2, 3));
        out.push_back(Lower("capacity", "冷量", "kW", req.RequiredCapacity(), perf.capacity, 2));
    }
    if (L.airDropMax) out.push_back(Upper("air-drop", "空气阻力", "Pa", *L.airDropMax, perf.airDrop, 0));
    if (L.waterDropMax)
        out.push_back(Upper("water-drop", "水阻力", "kPa", *L.waterDropMax, perf.waterDrop, 1));
    if (L.vyMax) out.push_back(Upper("face-velocity", "迎面风速", "m/s", *L.vyMax, perf.vy, 2));
    if (L.casingWidth || L.casingHeight) {
        // Stacked (width by Qty × height) first, as a casing holds coils one above the other; side
        // by side when only that fits.
        const double n = perf.qty;
        auto fits = [&](double w, double h) {
            return (!L.casingWidth || w <= *L.casingWidth) && (!L.casingHeight || h <= *L.casingHeight);
        };
        double w = perf.width, h = n * perf.height;
        if (!fits(w, h) && fits(n * perf.width, perf.height)) {
            w = n * perf.width;
            h = perf.height;
        }
        if (L.casingWidth) out.push_back(Upper("casing-width", "箱体内宽", "mm", *L.casingWidth, w, 0));
        if (L.casingHeight) out.push_back(Upper("casing-height", "箱体内高", "mm", *L.casingHeight, h, 0));
    }
    v.pass = v.FirstMiss() == nullptr;
    return v;
}

std::string RequiredText(const RequirementCheck& c) {
    return (c.atLeast ? "≥" : "≤") + RoundStr(c.required, c.decimals) + " " + std::string(c.unit);
}

std::string ValueText(const RequirementCheck& c) {
    if (!std::isfinite(c.value)) return "—";
    return RoundStr(c.value, c.decimals) + " " + std::string(c.unit);
}

const char* PassZh(bool pass) {
    return pass ? "合格" : "不合格";
}

const char* OverallZh(bool pass) {
    return pass ? "满足" : "不满足";
}

namespace {

std::string Unit(const RequirementCheck& c) {
    return c.unit == "°C" ? std::string("℃") : std::string(c.unit);
}

} // namespace

std::string VerdictLineZh(const Verdict& v) {
    const std::string basis = std::string("（") + DesignBasisZh(v.basis) + "）";
    const RequirementCheck* miss = v.FirstMiss();
    if (!miss) return "满足工况" + basis;
    const std::string value = std::isfinite(miss->value) ? RoundStr(miss->value, miss->decimals) : "—";
    return "不满足工况" + basis + "：" + std::string(miss->zh) + value + Unit(*miss) + "，要求" +
           (miss->atLeast ? "≥" : "≤") + RoundStr(miss->required, miss->decimals) + Unit(*miss);
}

std::string VerdictLineEn(const Verdict& v) {
    const std::string basis = std::string(" (") + DesignBasisName(v.basis) + ")";
    const RequirementCheck* miss = v.FirstMiss();
    if (!miss) return "meets the duty" + basis;
    std::string what(miss->name);
    for (char& ch : what)
        if (ch == '-') ch = ' ';
    const std::string value = std::isfinite(miss->value) ? RoundStr(miss->value, miss->decimals) : "none";
    const std::string unit(miss->unit);
    return "fails the duty" + basis + ": " + what + " " + value + " " + unit + ", required " +
           (miss->atLeast ? "at least " : "at most ") + RoundStr(miss->required, miss->decimals) + " " + unit;
}

namespace {

// "+6.8 %" / "−6.4 %": the other basis' capacity against the design basis'.
std::string Deviation(double other, double design) {
    if (!(std::fabs(design) > 0) || !std::isfinite(other)) return "—";
    const double pct = (other - design) / design * 100;
    const std::string text = RoundStr(std::fabs(pct), 1);
    return std::string(pct < 0 && text != "0" ? "−" : "+") + text + " %";
}

} // namespace

std::string CrossCheckLineZh(DesignBasis basis, const Performance& design, const Performance& other,
                             double otherSafety) {
    if (basis == DesignBasis::Physical)
        return "经验公式校核：安全系数 " + RoundStr(otherSafety, 2) + "，冷量 " +
               RoundStr(other.capacity, 1) + " kW（较物理模型 " + Deviation(other.capacity, design.capacity) +
               "）";
    return "物理模型校核：冷量 " + RoundStr(other.capacity, 2) + " kW（较经验公式 " +
           Deviation(other.capacity, design.capacity) + "），出风 " + RoundStr(other.t2, 2) + " ℃ / " +
           RoundStr(other.d2, 2) + " g/kg";
}

} // namespace quelvane
