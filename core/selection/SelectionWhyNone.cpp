// The reasons when nothing is offered: the limit that binds first with the closest coil and by how
// much it misses, in English and in Chinese.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "numbers/NumText.h"
#include "selection/SelectionParts.h"

namespace quelvane::selection {

namespace {

// Figures measured against a limit are rounded to a fixed number of decimals here, while the
// limits themselves go through DblStr.
std::string Fixed(double x, int decimals) {
    return RoundStr(x, decimals);
}

} // namespace

// Fills out.whyNone and out.whyNoneZh in step, one English and one Chinese line per reason, so the
// two lists always have the same length and order. An empty enumeration gives one line and
// returns. With no face rated, it gives the shape line and then the casing or the face-velocity
// line, and returns. Otherwise it gives one line per criterion that a coil missed alone, nearest
// miss first, or a line of counts, and puts the shape line last.
void ExplainEmpty(const Duty& duty, const SelectionLimits& L, DesignBasis basis, const FaceList& faceList,
                  const std::array<Closest, kCriterionCount>& closest, SelectionResult& out) {
    const bool physical = basis == DesignBasis::Physical;
    const std::vector<Face>& faces = faceList.faces;
    const std::optional<double>& nearestVy = faceList.nearestVy;
    const Face& nearestFace = faceList.nearestFace;
    const size_t casingMisses = faceList.casingMisses;
    const std::string& airflowText = duty.airflow;
    const double required = duty.required, t2 = duty.req.t2, d2 = duty.req.d2;
    // Nothing fits: say why, the limit that binds first.
    auto& en = out.whyNone;
    auto& zh = out.whyNoneZh;
    // Nothing passed the width, height and quantity limits, so no rejection count or closest coil
    // means anything; this is the only reason given.
    if (out.enumerated == 0) {
        en.push_back("no coil of the family keeps the width, height and quantity limits");
        zh.push_back("系列中没有符合宽度、高度和数量限制的表冷器");
        return;
    }
    // The shape limits that left out faces in the velocity range, the one that left out most first:
    // the first reason when no face was rated, else the last.
    std::string shapeLine, shapeLineZh;
    {
        // Keeps each shape criterion with its two texts, so sorting moves them together.
        struct Shape {
            Criterion c;
            std::string en, zh;
        } shapes[] = {
            {Criterion::Quantity, "the most coils in one casing, " + std::to_string(L.qtyMax),
             "最多台数" + std::to_string(L.qtyMax)},
            {Criterion::Aspect, "the largest width-to-height ratio of one coil, " + DblStr(L.aspectMax),
             "最大宽高比" + DblStr(L.aspectMax)},
            {Criterion::HeightMin, "the least coil height, " + DblStr(L.heightMin) + " mm",
             "最小高度" + DblStr(L.heightMin) + "mm"},
        };
        // Sorts most rejections first; the sort is stable, so ties keep the order Quantity,
        // Aspect, HeightMin. For example, with rejected counts Quantity 2, Aspect 5 and HeightMin
        // 0, the line leads with the ratio (5), adds "; the most coils in one casing, …, 2", and
        // skips the height.
        std::stable_sort(std::begin(shapes), std::end(shapes), [&](const Shape& a, const Shape& b) {
            return out.rejected[int(a.c)] > out.rejected[int(b.c)];
        });
        // After the descending sort, a zero at the top means every count is zero, and shapeLine
        // stays empty.
        if (out.rejected[int(shapes[0].c)] > 0) {
            std::string line = "shape: " + shapes[0].en +
                               ", left out the most coils of a face velocity in range (" +
                               std::to_string(out.rejected[int(shapes[0].c)]) + ")";
            std::string lineZh = "形状：" + shapes[0].zh + "排除的迎面风速合适的表冷器最多（" +
                                 std::to_string(out.rejected[int(shapes[0].c)]) + "台）";
            // The array always holds three entries; index 0 is already in the opening words.
            for (int k = 1; k < 3; ++k)
                if (out.rejected[int(shapes[k].c)] > 0) {
                    line += "; " + shapes[k].en + ", " + std::to_string(out.rejected[int(shapes[k].c)]);
                    lineZh +=
                        "；" + shapes[k].zh + "排除" + std::to_string(out.rejected[int(shapes[k].c)]) + "台";
                }
            shapeLine = line, shapeLineZh = lineZh;
        }
    }
    // With no rated face, the shape line is the first reason; otherwise it is appended at the end.
    if (faces.empty() && !shapeLine.empty()) {
        en.push_back(shapeLine);
        zh.push_back(shapeLineZh);
    }
    // Neither a rated face nor a nearest velocity: either the shapes left out every face, or the
    // casing did.
    if (faces.empty() && !nearestVy) {
        if (!shapeLine.empty()) return; // every face a shop builds was left out by its shape
        // A casing dimension that is not set is shown as a dash.
        const std::string casing = (L.casingWidth ? DblStr(*L.casingWidth) : "—") + "×" +
                                   (L.casingHeight ? DblStr(*L.casingHeight) : "—");
        en.push_back("casing: no coil of the family fits the casing's inner " + casing + " mm");
        zh.push_back("箱体：系列中没有表冷器能装入内净尺寸" + casing + "mm的箱体");
        return;
    }
    // A nearest velocity exists but no face fell in the range. The nearest face is named as width
    // × height × quantity, with its velocity to two decimals. "within the casing" is added only
    // when the casing left out some faces.
    if (faces.empty()) {
        const std::string face = std::to_string(nearestFace.width) + "×" + DblStr(nearestFace.height) + "×" +
                                 std::to_string(nearestFace.qty);
        const std::string within = casingMisses > 0 ? " within the casing" : "";
        const std::string withinZh = casingMisses > 0 ? "箱体内" : "";
        en.push_back("face velocity: no coil face" + within + " within the limits gives " +
                     DblStr(L.faceVelocityMin) + " .. " + DblStr(L.faceVelocityMax) + " m/s at " +
                     airflowText + " m3/h; the closest, " + face + ", gives " + Fixed(*nearestVy, 2) +
                     " m/s");
        zh.push_back("迎面风速：在" + airflowText + "m³/h风量下" + withinZh + "没有表冷器的迎面风速在" +
                     DblStr(L.faceVelocityMin) + "至" + DblStr(L.faceVelocityMax) + "m/s之间；最接近的" +
                     face + "为" + Fixed(*nearestVy, 2) + "m/s");
        return;
    }
    // Criteria missed by a coil that keeps every other limit, nearest miss first.
    std::vector<int> order;
    // Only criteria with a closest coil recorded are listed.
    for (int c = 0; c < kCriterionCount; ++c)
        if (closest[c].has) order.push_back(c);
    // Smallest relative miss first; the stable sort keeps criterion order on ties.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return closest[a].rel < closest[b].rel; });
    // The capacity to reach is the duty times the margin. For example, 100 kW × 1.1 = 110 kW, and
    // a closest coil giving 104.5 kW reads "short by 5.50 kW".
    const double need = required * L.margin;
    // A leaving-air figure beyond its limit (above it; heating: the dry bulb below it): what, the
    // limit, the closest coil's figure.
    auto leavingBeyond = [&](const char* what, const char* whatZh, double limit, int decimals,
                             const char* unit, const char* unitZh, const char* more, const char* moreZh,
                             bool below, const Closest& k, const std::string& coil,
                             const std::string& coilZh) {
        // The gap is absolute, so it reads positive on either side. For example, a heating limit
        // of 20 °C and a coil leaving 18.5 °C give "below 20.00 °C … (1.50 K colder)".
        const std::string by = Fixed(std::fabs(k.value - limit), decimals);
        en.push_back(std::string(physical ? "physical " : "method ") + what +
                     (below ? " below " : " above ") + Fixed(limit, decimals) + " " + unit +
                     ": the closest coil, " + coil + ", leaves " + Fixed(k.value, decimals) + " " + unit +
                     " (" + by + " " + more + ")");
        zh.push_back(std::string(DesignBasisZh(basis)) + whatZh + (below ? "低于" : "高于") +
                     Fixed(limit, decimals) + unitZh + "：最接近的" + coilZh + "为" +
                     Fixed(k.value, decimals) + unitZh + (below ? "（低" : "（高") + by + moreZh + "）");
    };
    // Cooling capacity or, for a heating coil, the heat given to the air.
    const char* capacityEn = duty.heating ? " heat below " : " capacity below ";
    const char* capacityZh = duty.heating ? "加热量低于" : "冷量低于";
    const char* neededZh = duty.heating ? "×所需热量" : "×所需冷量";
    // Each coil is named with its water velocity text, in English and in Chinese.
    for (int c : order) {
        const Closest& k = closest[c];
        const std::string coil = CoilLabel(k.coil) + " at " + k.vw + " m/s";
        const std::string coilZh = CoilLabel(k.coil) + "（水流速" + k.vw + "m/s）";
        const std::string basisZh = DesignBasisZh(basis);
        switch (Criterion(c)) {
        // The margin is also the floor for the safety factor; the shortfall is margin − value,
        // e.g. 1.1 − 1.043 = 0.057.
        case Criterion::Safety:
            en.push_back("safety factor below " + DblStr(L.margin) + ": the closest coil, " + coil +
                         ", reaches " + Fixed(k.value, 3) + " (short by " + Fixed(L.margin - k.value, 3) +
                         ")");
            zh.push_back("安全系数低于" + DblStr(L.margin) + "：最接近的" + coilZh + "为" +
                         Fixed(k.value, 3) + "（差" + Fixed(L.margin - k.value, 3) + "）");
            break;
        case Criterion::Capacity:
            en.push_back(std::string(physical ? "physical" : "method") + capacityEn + Fixed(need, 2) +
                         " kW (" + DblStr(L.margin) + " × the duty's " + Fixed(required, 2) +
                         " kW): the closest coil, " + coil + ", gives " + Fixed(k.value, 2) +
                         " kW (short by " + Fixed(need - k.value, 2) + " kW)");
            zh.push_back(std::string(DesignBasisZh(basis)) + capacityZh + Fixed(need, 2) + "kW（" +
                         DblStr(L.margin) + neededZh + Fixed(required, 2) + "kW）：最接近的" + coilZh + "为" +
                         Fixed(k.value, 2) + "kW（差" + Fixed(need - k.value, 2) + "kW）");
            break;
        case Criterion::LeavingDryBulb:
            // The below flag follows duty.heating: a heating coil misses by leaving the air too
            // cold, a cooling coil by leaving it too warm.
            leavingBeyond("leaving dry bulb", "出风干球温度", t2, 2, "°C", "℃",
                          duty.heating ? "K colder" : "K warmer", "K", duty.heating, k, coil, coilZh);
            break;
        case Criterion::LeavingMoisture:
            // Moisture is only ever reported above its limit, i.e. too wet.
            leavingBeyond("leaving moisture", "出风含湿量", d2, 3, "g/kg", "g/kg", "g/kg wetter", "g/kg",
                          false, k, coil, coilZh);
            break;
        case Criterion::WaterVelocity: {
            // The side is chosen by comparing with the lower bound: under it is measured against
            // the minimum, anything else against the maximum. The text prints the coil's velocity
            // string k.vw, while the gap uses k.value.
            const bool low = k.value < L.waterVelocityMin;
            const double limit = low ? L.waterVelocityMin : L.waterVelocityMax;
            en.push_back(std::string("water velocity ") + (low ? "below " : "above ") + DblStr(limit) +
                         " m/s: the closest coil, " + coil + ", needs " + k.vw + " m/s (by " +
                         Fixed(std::fabs(k.value - limit), 2) + " m/s)");
            zh.push_back(std::string("管内水流速") + (low ? "低于" : "高于") + DblStr(limit) +
                         "m/s：最接近的" + CoilLabel(k.coil) + "需要" + k.vw + "m/s（差" +
                         Fixed(std::fabs(k.value - limit), 2) + "m/s）");
            break;
        }
        // The excess is value − limit rounded to whole pascals; the water drop below is rounded to
        // one decimal in kPa.
        case Criterion::AirDrop:
            en.push_back(std::string(physical ? "physical " : "method ") + "air pressure drop above " +
                         DblStr(*L.airDropMax) + " Pa: the closest coil, " + coil + ", has " +
                         Fixed(k.value, 0) + " Pa (over by " + Fixed(k.value - *L.airDropMax, 0) + " Pa)");
            zh.push_back(basisZh + "空气阻力超过" + DblStr(*L.airDropMax) + "Pa：最接近的" + coilZh + "为" +
                         Fixed(k.value, 0) + "Pa（超出" + Fixed(k.value - *L.airDropMax, 0) + "Pa）");
            break;
        case Criterion::WaterDrop:
            en.push_back(std::string(physical ? "physical " : "method ") + "water pressure drop above " +
                         DblStr(*L.waterDropMax) + " kPa: the closest coil, " + coil + ", has " +
                         Fixed(k.value, 1) + " kPa (over by " + Fixed(k.value - *L.waterDropMax, 1) +
                         " kPa)");
            zh.push_back(basisZh + "水阻力超过" + DblStr(*L.waterDropMax) + "kPa：最接近的" + coilZh + "为" +
                         Fixed(k.value, 1) + "kPa（超出" + Fixed(k.value - *L.waterDropMax, 1) + "kPa）");
            break;
        // Quotes the finding text of one coil as the example, in each language.
        case Criterion::Finding:
            en.push_back("error finding on every coil that keeps the limits, e.g. " + coil + ": " +
                         k.finding);
            zh.push_back("满足限制的表冷器均有错误提示，如" + coilZh + "：" + k.findingZh);
            break;
        case Criterion::RatingFailed:
            en.push_back("no physical rating for " + coil + ": " + k.finding);
            zh.push_back(coilZh + "无物理模型结果：" + k.finding);
            break;
        // Any other criterion gets a plain line saying the check fails for that coil.
        default:
            en.push_back("the check fails for " + coil);
            zh.push_back(coilZh + "校核计算失败");
            break;
        }
    }
    // No coil missed just one criterion, so every criterion with a positive rejection count is
    // listed with its count. The Chinese line uses the same CriterionName texts, joined by the
    // full-width comma.
    if (order.empty()) {
        // Every rated coil misses more than one limit: give the counts.
        std::string counts, countsZh;
        for (int c = 0; c < kCriterionCount; ++c)
            if (out.rejected[c] > 0) {
                counts += std::string(counts.empty() ? "" : ", ") + CriterionName(Criterion(c)) + " " +
                          std::to_string(out.rejected[c]);
                countsZh += std::string(countsZh.empty() ? "" : "，") + CriterionName(Criterion(c)) + " " +
                            std::to_string(out.rejected[c]);
            }
        en.push_back("every coil misses more than one limit (coils missing each: " + counts + ")");
        zh.push_back("每台表冷器都不满足多项限制（各项不满足台数：" + countsZh + "）");
    }
    // When faces were rated, the shape line comes after the criterion lines, as the last reason.
    if (!shapeLine.empty()) {
        en.push_back(shapeLine);
        zh.push_back(shapeLineZh);
    }
    return;
}

} // namespace quelvane::selection
