#include "analysis/PhysicalReview.h"

#include "numbers/NumText.h"

namespace quelvane {

namespace {

// Margins beyond which the physical leaving state counts as missing the duty: half a kelvin of dry
// bulb, 0.3 g/kg of moisture (about the reading of a good humidity sensor).
constexpr double kWarmerK = 0.5;
constexpr double kWetterGKg = 0.3;
// Within these the physical leaving state meets the duty (as the selection judges it).
constexpr double kMeetsK = 0.1;
constexpr double kMeetsGKg = 0.05;
// Capacity beyond the required one at which the coil is worth making smaller.
constexpr double kOversize = 1.2;

std::string F(double x, int decimals) {
    return RoundStr(x, decimals);
}

} // namespace

void AddPhysicalFindings(const DesignVars& dv, const CheckResult& r, const physics::PhysicalRating& rating,
                         std::vector<Finding>& out) {
    if (!rating.ok) return;
    const double warmer = rating.t2 - dv.t2, wetter = rating.d2 - dv.d2;
    if (r.SafetyFactor >= 1 && (warmer > kWarmerK || wetter > kWetterGKg)) {
        // Only the figures that miss the duty are named.
        std::string missZh, missEn;
        if (warmer > kWarmerK) {
            missZh = "高" + F(warmer, 1) + "K";
            missEn = F(warmer, 1) + " K warmer";
        }
        if (wetter > kWetterGKg) {
            missZh += (missZh.empty() ? "" : "、") + std::string("含湿量高") + F(wetter, 2) + "g/kg";
            missEn += (missEn.empty() ? "" : " and ") + F(wetter, 2) + " g/kg wetter";
        }
        out.push_back({"physical-short", FindingLevel::Warning,
                       "安全系数" + F(r.SafetyFactor, 2) + "≥1，但物理模型出风为" + F(rating.t2, 1) + "℃、" +
                           F(rating.d2, 2) + "g/kg，比要求的" + F(dv.t2, 1) + "℃、" + F(dv.d2, 2) + "g/kg" +
                           missZh + "；选型按设计值（物理模型）",
                       "the safety factor " + F(r.SafetyFactor, 2) +
                           " says the coil suffices, but the physical rating " + "leaves the air at " +
                           F(rating.t2, 1) + " °C / " + F(rating.d2, 2) + " g/kg, " + missEn +
                           " than the required " + F(dv.t2, 1) + " °C / " + F(dv.d2, 2) +
                           " g/kg; the selection goes by the physical rating",
                       FindingSubject::LeavingAir});
    }
    if (dv.Q > 0 && rating.qTotal > kOversize * dv.Q)
        out.push_back({"physical-oversized", FindingLevel::Note,
                       "物理模型冷量" + F(rating.qTotal, 1) + "kW，比所需" + F(dv.Q, 1) + "kW多" +
                           F((rating.qTotal / dv.Q - 1) * 100, 0) + "%：表冷器可选小一些",
                       "the physical rating gives " + F(rating.qTotal, 1) + " kW, " +
                           F((rating.qTotal / dv.Q - 1) * 100, 0) + " % more than the required " +
                           F(dv.Q, 1) + " kW: a smaller coil would do",
                       FindingSubject::None});
    // The method says the coil falls short while the physical rating meets the duty (leaving air
    // within 0.1 K and 0.05 g/kg, the capacity reached): more apart than the two usually are. One
    // finding in place of the method's warning states both figures and which one the selection goes
    // by.
    if (r.SafetyFactor < 1 && rating.t2 <= dv.t2 + kMeetsK && rating.d2 <= dv.d2 + kMeetsGKg &&
        rating.qTotal >= dv.Q)
        for (Finding& f : out)
            if (f.code == "safety-below-1") {
                f = {"basis-disagree", FindingLevel::Warning,
                     "校核（经验公式）安全系数" + F(r.SafetyFactor, 2) + "<1（可达" + F(r.TAch, 1) +
                         "℃），设计值（物理模型）出风" + F(rating.t2, 2) + "℃、" + F(rating.d2, 2) +
                         "g/kg、冷量" + F(rating.qTotal, 1) + "kW满足要求；选型按设计值（物理模型）",
                     "the method's safety factor " + F(r.SafetyFactor, 2) + " < 1 (reaches " + F(r.TAch, 1) +
                         " °C), the physical rating leaves the air at " + F(rating.t2, 2) + " °C / " +
                         F(rating.d2, 2) + " g/kg with " + F(rating.qTotal, 1) +
                         " kW and meets the duty; the selection goes by the physical rating",
                     FindingSubject::SafetyFactor};
                break;
            }
    for (const auto& n : rating.notes)
        if (n.code == "air-side-range")
            out.push_back({"physical-range", FindingLevel::Note, "物理模型：" + n.zh,
                           "physical rating: " + n.en, FindingSubject::None});
}

} // namespace quelvane
