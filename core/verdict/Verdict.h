// The duty's requirements and the one verdict on a coil: each requirement with the required value,
// the coil's value on the design basis and whether it is kept, and overall whether the coil meets
// the duty. The check, the main window, the rating sheet and the selection all judge through
// Judge(), so that a coil the selection offers is one the sheet passes.
//
// No tolerance is granted in the coil's favour: the coil meets the duty only when it leaves the air
// no warmer than t2 and no wetter than d2 (unrounded values against the duty's as the panel shows
// them), delivers at least the required capacity and keeps every limit given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvane {

// Which figures are *the* answer: the physical wet-coil rating or the row-count method of the
// check. One basis per case; the other appears once, as a cross-check.
enum class DesignBasis {
    Physical, // "physical", 物理模型 (the default)
    Method,   // "method", 经验公式
};
const char* DesignBasisName(DesignBasis b); // "physical", "method"
const char* DesignBasisZh(DesignBasis b);   // "物理模型", "经验公式"
std::optional<DesignBasis> DesignBasisFromName(const std::string& name);

// The limits an engineer types for a duty (kept in the design case, given to `check` and `select`
// by the same options): a capacity margin and the optional maxima. Absent: not judged.
struct RequirementLimits {
    // The required capacity is the duty's times this factor: 1 + margin / 100 for a margin in %
    // (`--capacity-margin`), the selection's least capacity ratio as it stands.
    double capacityFactor = 1;
    std::optional<double> airDropMax;   // Pa
    std::optional<double> waterDropMax; // kPa
    std::optional<double> vyMax;        // face velocity, m/s
    // The casing's inner width and height, mm: the coils must fit side by side or stacked.
    std::optional<double> casingWidth, casingHeight;
};
bool operator==(const RequirementLimits& a, const RequirementLimits& b);

// What the coil must do and keep: the duty's leaving state and capacity, and the limits.
struct Requirements {
    double t2 = 0;       // leaving dry bulb at most (cooling) or at least (heating), °C
    double d2 = 0;       // leaving moisture content at most, g/kg (cooling only)
    double capacity = 0; // the duty's capacity, kW (all coils)
    RequirementLimits limits;
    // A heating coil: the air must leave at least as warm as t2 (its moisture passes unchanged, so
    // none is required) and the capacity is the heat given to the air (加热量).
    bool heating = false;

    double RequiredCapacity() const { return capacity * limits.capacityFactor; }
};

// The figures of one coil (all Qty coils together where they add) on one basis.
struct Performance {
    double t2 = 0, d2 = 0;        // leaving air, °C and g/kg
    double capacity = 0;          // kW
    double airDrop = 0;           // Pa
    double waterDrop = 0;         // kPa
    double vy = 0;                // face velocity, m/s
    double width = 0, height = 0; // one coil, mm
    int qty = 1;
};

// One judged requirement.
// The texts are the program's own constants (views of string literals): a selection judges tens
// of thousands of coils and keeps each offered coil's verdict.
struct RequirementCheck {
    std::string_view name; // stable key: "leaving-dry-bulb", "leaving-moisture", "capacity", "air-drop",
                           // "water-drop", "face-velocity", "casing-width", "casing-height"
    std::string_view zh;   // caption: "出风干球温度", ... ("冷量" or, heating, "加热量")
    std::string_view unit; // "°C", "g/kg", "kW", "Pa", "kPa", "m/s", "mm"
    double required = 0;
    double value = 0;
    bool atLeast = false; // true: value ≥ required passes (capacity); else value ≤ required
    bool pass = false;
    int decimals = 1; // for display
};

struct Verdict {
    DesignBasis basis = DesignBasis::Physical;
    bool pass = false;
    std::vector<RequirementCheck> requirements; // in the order above
    // The first requirement missed, or null when the coil meets the duty.
    const RequirementCheck* FirstMiss() const;
};

// Judges the figures of one basis against the requirements: cooling, the leaving dry bulb and
// moisture at most the required, the capacity at least; heating, the leaving dry bulb and the
// capacity at least the required (no moisture requirement). The casing is judged on the
// arrangement that fits (side by side: Qty × width by height; stacked: width by Qty × height),
// stacked first as an air-handling unit's casing holds coils; its values are that arrangement's.
Verdict Judge(const Requirements& req, DesignBasis basis, const Performance& perf);

// A requirement's figures as shown: "9.049 g/kg" (value rounded to its decimals, the required value
// in its shortest form).
std::string RequiredText(const RequirementCheck& c);
std::string ValueText(const RequirementCheck& c);
// "合格" / "不合格".
const char* PassZh(bool pass);
// "满足" / "不满足".
const char* OverallZh(bool pass);

// The verdict in one Chinese line, for the window's findings strip and the sheet:
// "满足工况（物理模型）" or "不满足工况（物理模型）：出风含湿量9.049g/kg，要求≤9g/kg".
std::string VerdictLineZh(const Verdict& v);
// The same in English: "meets the duty (physical)" or
// "fails the duty (physical): leaving moisture 9.049 g/kg, required at most 9 g/kg".
std::string VerdictLineEn(const Verdict& v);

// The cross-check of the other basis, one line: on the physical basis
// "经验公式校核：安全系数 1.09，冷量 208.2 kW（较物理模型 +6.8 %）"; on the method basis
// "物理模型校核：冷量 194.95 kW（较经验公式 −6.4 %），出风 14.20 ℃ / 9.10 g/kg". `other` holds the
// other basis' figures, `otherSafety` the method's safety factor (shown on the physical basis).
std::string CrossCheckLineZh(DesignBasis basis, const Performance& design, const Performance& other,
                             double otherSafety);

} // namespace quelvane
