#include "analysis/FrostReview.h"

#include "numbers/NumText.h"

namespace quelvane {

// Freeze protection of preheat coils (ASHRAE Handbook—HVAC Systems and Equipment, 2016, ch. 27
// "Air-Heating Coils", coil selection and installation): a hot-water coil on air below freezing
// freezes where the water in its coldest tubes slows, at part load or with the pump stopped; the
// handbook's remedies are an antifreeze solution (glycol), keeping full water flow with the
// temperature controlled by face-and-bypass dampers instead of a throttling valve, or a steam coil
// of the steam-distributing type with vacuum breakers and condensate drained by gravity to the trap
// at all loads. The margins here: a tube wall within 2 K of freezing is where the usual low-limit
// thermostat (set at about 2 °C, 36 °F, in the coil makers' installation instructions) would
// already act; leaving water within 5 K of freezing leaves no room for a cold stream of the air
// (stratified fresh air) or a flow a little below design.

std::vector<Finding> ReviewFrost(const physics::HeatingInputs& in, const physics::HeatingRating& r) {
    std::vector<Finding> out;
    const double t1 = in.coil.t1;
    if (!r.ok || !(t1 <= 0)) return out;
    const std::string air = RoundStr(t1, 1);
    if (r.source == physics::HeatSource::Steam) {
        out.push_back({"frost-steam", FindingLevel::Warning,
                       "进风" + air +
                           "℃低于0℃：低负荷时蒸汽压力下降，凝结水滞留盘管会冻结。应装真空破坏器，"
                           "凝结水靠重力排至疏水器（疏水器低于盘管），宜用分配管式蒸汽盘管，并设防冻温控。",
                       "entering air " + air +
                           " °C is below 0 °C: at low load the steam pressure falls and condensate held "
                           "in the coil freezes. Fit a vacuum breaker, drain the condensate by gravity to "
                           "a trap below the coil, prefer a steam-distributing coil and a low-limit "
                           "thermostat.",
                       FindingSubject::None});
        return out;
    }
    const double tf = physics::FreezingPoint(in.coil.fluid);
    const bool wallCold = r.coldestWall < tf + kFrostWallMargin;
    const bool waterCold = r.tw2 < tf + kFrostWaterMargin;
    const std::string remedy =
        "改用乙二醇或丙二醇溶液、提高热水初温或水量、以旁通风阀（face-and-bypass）调节而保持全水量，"
        "或改用带真空破坏器的蒸汽盘管。";
    const std::string remedyEn = "use a glycol solution, a higher water temperature or flow, control by "
                                 "face-and-bypass dampers at full water flow, or a steam coil with a "
                                 "vacuum breaker.";
    if (wallCold || waterCold) {
        out.push_back({"frost-risk", FindingLevel::Warning,
                       "进风" + air + "℃：出水" + RoundStr(r.tw2, 1) + "℃，进风排管内壁" +
                           RoundStr(r.coldestWall, 1) + "℃，接近" + physics::FluidLabelZh(in.coil.fluid) +
                           "冰点" + RoundStr(tf, 1) + "℃，盘管有冻裂危险。" + remedy,
                       "entering air " + air + " °C: leaving water " + RoundStr(r.tw2, 1) +
                           " °C and the inner tube wall of the entering row " + RoundStr(r.coldestWall, 1) +
                           " °C lie near the freezing point " + RoundStr(tf, 1) +
                           " °C: the coil can freeze. " + remedyEn,
                       FindingSubject::WaterLeaving});
    } else if (tf > t1) {
        out.push_back({"frost-part-load", FindingLevel::Note,
                       "进风" + air + "℃低于" + physics::FluidLabelZh(in.coil.fluid) + "冰点：满负荷时出水" +
                           RoundStr(r.tw2, 1) + "℃不会冻结，但阀门节流或水泵停止时盘管会冻结。" + remedy,
                       "entering air " + air +
                           " °C lies below the fluid's freezing point: at full flow the "
                           "water leaves at " +
                           RoundStr(r.tw2, 1) +
                           " °C, but a throttled valve or a stopped pump lets the coil freeze; " + remedyEn,
                       FindingSubject::None});
    }
    return out;
}

} // namespace quelvane
