#include "documents/RatingSheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "air/AirState.h"
#include "air/Altitude.h"
#include "analysis/Process.h"
#include "analysis/Review.h"
#include "numbers/NumText.h"
#include "physics/PhysicalRating.h"
#include "verdict/CheckVerdict.h"

#ifndef QUELVANE_VERSION
#define QUELVANE_VERSION "1.0.0"
#endif

namespace quelvane {

namespace {

using Column = SheetSection::Column;

// Width of the caption column of the text sheet, in display columns.
constexpr size_t kLabelColumns = 22;
// Width of the text sheet's lines, in display columns: longer values (a remark, a finding) go on
// in the value column of the next line, longer caption-only lines four columns in.
constexpr size_t kTextColumns = 80;
// Width of a table's cells after the caption column in the text sheet (the last cell is not filled).
constexpr size_t kCellColumns = 16;

// Decodes one UTF-8 character at s[i]; advances i. Bytes that do not form a character count as one.
char32_t NextChar(const std::string& s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
    ++i;
    while (extra-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

// East Asian wide and full-width characters (CJK ideographs and punctuation, Hangul, full-width
// forms) take two columns.
bool Wide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF && cp != 0x303F) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// Breaks a UTF-8 text into pieces of at most `first` display columns for the first line and
// `rest` for the others: after a blank, or between ideographs (never before closing or after
// opening punctuation); a run without such a place is broken where the line is full, and there
// too a closing mark keeps the character before it company. Blanks at a break are dropped;
// nothing else is left out.
std::vector<std::string> WrapColumns(const std::string& text, size_t first, size_t rest) {
    struct Char {
        size_t from, to; // bytes
        size_t width;
        char32_t cp;
    };
    std::vector<Char> chars;
    for (size_t i = 0; i < text.size();) {
        const size_t from = i;
        const char32_t cp = NextChar(text, i);
        chars.push_back({from, i, Wide(cp) ? 2u : 1u, cp});
    }
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < chars.size()) {
        const size_t limit = std::max<size_t>(lines.empty() ? first : rest, 2);
        size_t width = 0, end = start, breakAt = 0; // breakAt: a place to break after start (0: none)
        while (end < chars.size() && width + chars[end].width <= limit) {
            width += chars[end].width;
            ++end;
            if (end < chars.size()) {
                if (MayBreakBetween(chars[end - 1].cp, chars[end].cp)) breakAt = end;
            }
        }
        if (end < chars.size() && breakAt > start) {
            end = breakAt;
        } else if (end < chars.size()) {
            // No place to break on the line: cut where it is full, but never before a closing mark
            // nor after an opening one (back as far as the line allows).
            size_t cut = end;
            while (cut > start + 1 && (NoBreakBefore(chars[cut].cp) || NoBreakAfter(chars[cut - 1].cp)))
                --cut;
            if (cut > start + 1 || !NoBreakBefore(chars[cut].cp)) end = cut;
        }
        if (end == start) ++end; // a character wider than the line still goes somewhere
        size_t last = end;
        while (last > start && chars[last - 1].cp == ' ')
            --last;
        lines.push_back(last > start ? text.substr(chars[start].from, chars[last - 1].to - chars[start].from)
                                     : std::string());
        start = end;
        while (start < chars.size() && chars[start].cp == ' ')
            ++start;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

SheetLine Line(std::string label, std::string value, std::string unit = {}, std::string note = {}) {
    return {std::move(label), std::move(value), std::move(unit), std::move(note)};
}

std::string Times(const std::string& a, const std::string& b) {
    return a + " × " + b;
}

bool IsWater(const physics::Fluid& f) {
    return f.kind == physics::FluidKind::Water;
}

// The altitude of the standard atmosphere at pressure p, m: the inverse of
// StandardAtmospherePressure, z = (1 − (p / 101325)^(1 / 5.2559)) / 2.25577·10⁻⁵.
double AltitudeOfPressure(double p) {
    return (1 - std::pow(p / 101325, 1 / 5.2559)) / 2.25577e-5;
}

// Relative humidity of air at t (°C) holding d (g/kg) at pressure patm, %: the vapour pressure
// patm·d / (621.98 + d) over the saturation pressure of the state solver.
double RelativeHumidity(double t, double d, double patm) {
    const auto ps = SatPressure(static_cast<float>(t), static_cast<float>(t + 273.15));
    if (!ps || !(*ps > 0)) return NAN;
    return 100 * patm * d / (621.98 + d) / *ps;
}

SheetSection Header(const RatingSheetInput& in) {
    const SheetCustomer& c = in.customer;
    return {"项目",
            {Line("项目名称", c.project), Line("客户单位", c.customer), Line("设备编号", c.tag),
             Line("备注", c.remark), Line("日期", in.date), Line("程序", ProgramVersionText())},
            Column::Full};
}

// The air flow and the pressure as the panels show them, the pressure with the altitude of the
// standard atmosphere that has it (patm the pressure the check read, Pa).
void AirflowAndPressure(SheetSection& s, const MainPanelTexts& p, double patm) {
    s.lines.push_back(Line("风量", p.airflow, "m³/h"));
    const double z = AltitudeOfPressure(patm);
    s.lines.push_back(Line("大气压力", p.patm, "Pa",
                           std::isfinite(z) && z > kAltitudeMin && z < kAltitudeMax
                               ? "海拔约 " + RoundStr(z, 0) + " m"
                               : std::string()));
}

// The fluid in the tubes and its inlet temperature, and the velocity in the tubes where that sets
// its flow.
void FluidLines(SheetSection& s, const physics::Fluid& fluid, const MainPanelTexts& p, bool velocity) {
    const bool water = IsWater(fluid);
    s.lines.push_back(Line("介质", physics::FluidLabelZh(fluid)));
    s.lines.push_back(Line(water ? "进水温度" : "介质进口温度", p.tw1, "℃"));
    if (velocity) s.lines.push_back(Line("管内流速", p.vw, "m/s"));
}

// The duty as the check read it: both air states as the panels show them, the air flow, the
// pressure, the fluid and its inlet.
SheetSection Conditions(const RatingSheetInput& in) {
    const MainPanelTexts& p = in.texts;
    SheetSection s{"设计工况", {}, Column::Left};
    const char* names[4] = {"干球温度", "湿球温度", "相对湿度", "含湿量"};
    const int boxes[4] = {0, 1, 3, 4};
    const char* units[4] = {"℃", "℃", "%", "g/kg"};
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 4; ++k)
            s.lines.push_back(Line(std::string(side ? "出风" : "进风") + names[k],
                                   (side ? p.state2 : p.state1)[size_t(boxes[k])], units[k]));
    AirflowAndPressure(s, p, in.run.vars.Patm);
    FluidLines(s, in.run.fluid, p, true);
    return s;
}

// A heating duty as the heating check read it: the entering air (dry bulb and moisture content as
// panel 1 shows them), the wanted leaving dry bulb (the moisture passes unchanged), the air flow
// and pressure, and the heat source: hot water with its inlet and what set its flow, or steam at
// its gauge pressure with its saturation temperature.
SheetSection HeatingConditions(const RatingSheetInput& in, const HeatingSheetInput& h) {
    const MainPanelTexts& p = in.texts;
    const HeatingRun& run = h.run;
    SheetSection s{"设计工况", {}, Column::Left};
    s.lines.push_back(Line("进风干球温度", p.state1[0], "℃"));
    s.lines.push_back(Line("进风含湿量", p.state1[4], "g/kg"));
    s.lines.push_back(Line("出风干球温度要求", "≥" + p.state2[0], "℃", "加热不改变含湿量"));
    AirflowAndPressure(s, p, run.inputs.coil.patm);
    if (h.settings.source == physics::HeatSource::Steam) {
        s.lines.push_back(Line("热源", "蒸汽"));
        s.lines.push_back(Line("蒸汽压力（表压）", DblStr(h.settings.steamGauge), "MPa"));
        if (run.result.rating.ok)
            s.lines.push_back(Line("饱和温度", RoundStr(run.result.rating.steamTemperature, 1), "℃"));
        return s;
    }
    s.lines.push_back(Line("热源", "热水"));
    FluidLines(s, run.inputs.coil.fluid, p, h.settings.waterBy == HeatingWaterBy::Velocity);
    const std::string value = DblStr(h.settings.waterValue);
    switch (h.settings.waterBy) {
    case HeatingWaterBy::Flow:
        s.lines.push_back(Line("水流量", value, "t/h", "合计"));
        break;
    case HeatingWaterBy::LeavingTemperature:
        s.lines.push_back(Line("出水温度", value, "℃"));
        break;
    case HeatingWaterBy::Drop:
        s.lines.push_back(Line("水温降", value, "K"));
        break;
    default:
        break;
    }
    return s;
}

// The coil that was checked, from the check's record: tubes, fins, rows and circuits, size and
// quantity, face area and velocity, the casing where one is given, and the connection of one coil
// chosen by velocity (none for steam).
SheetSection Construction(const char* title, const DesignVars& dv, const RequirementLimits& L,
                          const PipeBySpeed& pipe) {
    SheetSection s{title, {}, Column::Left};
    s.lines.push_back(Line("铜管外径 × 壁厚", Times(SngStr(dv.OD), SngStr(dv.PT)), "mm"));
    // The physical rating's surface: plain aluminium plate fins on staggered round copper tubes.
    s.lines.push_back(Line("翅片", "铝平片，叉排"));
    s.lines.push_back(Line("片距 × 片厚", Times(SngStr(dv.FP), SngStr(dv.FT)), "mm"));
    s.lines.push_back(Line("管距 × 排距", Times(SngStr(dv.PD), SngStr(dv.RD)), "mm"));
    s.lines.push_back(Line("排数", std::to_string(dv.Row)));
    const double circuits = std::round(double(dv.Fl) * dv.TubesPerRow);
    s.lines.push_back(Line("水路数", RoundStr(circuits, 0), "", SngStr(dv.Fl) + "倍水通路"));
    s.lines.push_back(
        Line("宽 × 高 × 台数", Times(SngStr(dv.B1), SngStr(dv.H1)) + " mm × " + std::to_string(dv.Qty)));
    s.lines.push_back(Line("迎风面积", RoundStr(dv.Fy, 3), "m²", dv.Qty > 1 ? "每台" : ""));
    s.lines.push_back(Line("迎面风速", RoundStr(dv.Vy, 2), "m/s"));
    if (L.casingWidth || L.casingHeight)
        s.lines.push_back(Line("箱体内宽 × 内高",
                               Times(L.casingWidth ? RoundStr(*L.casingWidth, 0) : "—",
                                     L.casingHeight ? RoundStr(*L.casingHeight, 0) : "—"),
                               "mm"));
    if (!pipe.dn.empty())
        s.lines.push_back(Line("接管管径", pipe.ok ? PipeBySpeedText(pipe) : pipe.dn, "",
                               pipe.ok ? (dv.Qty > 1 ? "每台" : "") : "超出管径表"));
    return s;
}

SheetSection PerformanceTitled(DesignBasis basis) {
    return {std::string("性能（") + DesignBasisZh(basis) + "）", {}, Column::Right};
}

// The leaving air of the performance block: dry bulb, moisture content, relative humidity.
void LeavingAirLines(SheetSection& s, double t2, double d2, double rh2) {
    s.lines.push_back(Line("出风干球温度", RoundStr(t2, 2), "℃"));
    s.lines.push_back(Line("出风含湿量", RoundStr(d2, 3), "g/kg"));
    s.lines.push_back(Line("出风相对湿度", RoundStr(rh2, 1), "%"));
}

SheetSection PerformanceSection(const RatingSheetInput& in, const SheetPerformance& f) {
    SheetSection s = PerformanceTitled(in.basis);
    if (!f.ok) {
        s.lines.push_back(Line("无结果", f.problemZh));
        return s;
    }
    const bool water = IsWater(in.run.fluid);
    const double volume = f.VolumeFlow() * 3600, mass = f.massFlow * 3.6; // m³/h, t/h
    s.lines = {
        Line("总冷量", RoundStr(f.capacity, 2), "kW"),
        Line("显热冷量", RoundStr(f.sensible, 2), "kW"),
        Line("显热比 SHR", RoundStr(f.shr, 3)),
    };
    LeavingAirLines(s, f.t2, f.d2, f.rh2);
    s.lines.push_back(Line(water ? "出水温度" : "介质出口温度", RoundStr(f.fluidOut, 2), "℃"));
    s.lines.push_back(Line(water ? "水流量" : "介质流量",
                           PatternStr(volume, 1) + " m³/h（" + PatternStr(mass, 1) + " t/h）"));
    s.lines.push_back(Line(water ? "水的密度" : "介质密度", RoundStr(f.density, 1), "kg/m³"));
    s.lines.push_back(Line("空气阻力", RoundStr(f.airDrop, 0), "Pa"));
    s.lines.push_back(Line(water ? "水阻力" : "介质阻力", RoundStr(f.waterDrop, 1), "kPa"));
    s.lines.push_back(Line("凝结水量", RoundStr(f.condensate, 1), "kg/h"));
    return s;
}

// The heating check's figures, one per quantity: the heat the duty needs and the coil's, the
// leaving air, the tube side (hot water: its leaving temperature and flow of all coils in m³/h
// and t/h; steam: its temperature and the condensate of all coils), the air drop and, for hot
// water, one coil's water drop.
SheetSection HeatingPerformanceSection(const HeatingRun& run) {
    SheetSection s = PerformanceTitled(DesignBasis::Physical);
    if (!run.ok) {
        s.lines.push_back(Line("无结果", run.errorZh.empty() ? run.error : run.errorZh));
        return s;
    }
    const HeatingCheckResult& c = run.result;
    const physics::HeatingRating& r = c.rating;
    const bool steam = r.source == physics::HeatSource::Steam;
    const bool water = IsWater(run.inputs.coil.fluid);
    s.lines.push_back(Line("需要热量", RoundStr(c.required, 2), "kW"));
    s.lines.push_back(Line("加热量", RoundStr(c.delivered, 2), "kW"));
    LeavingAirLines(s, r.t2, r.d2, r.rh2);
    if (steam) {
        s.lines.push_back(Line("蒸汽温度", RoundStr(r.steamTemperature, 1), "℃"));
        s.lines.push_back(Line("凝水量", RoundStr(r.condensate, 1), "kg/h"));
    } else {
        s.lines.push_back(Line(water ? "热水出水温度" : "介质出口温度", RoundStr(r.tw2, 2), "℃"));
        s.lines.push_back(Line(water ? "水流量" : "介质流量",
                               PatternStr(c.flowM3h, 2) + " m³/h（" + PatternStr(c.flowTph, 2) + " t/h）"));
    }
    s.lines.push_back(Line("空气阻力", RoundStr(r.dpAir, 0), "Pa"));
    if (!steam) s.lines.push_back(Line(water ? "水阻力" : "介质阻力", RoundStr(r.dpWater, 1), "kPa"));
    return s;
}

// "≤13 °C" as the rest of the sheet writes it: "≤13 ℃".
std::string Celsius(std::string text) {
    const size_t at = text.find("°C");
    if (at != std::string::npos) text.replace(at, std::string("°C").size(), "℃");
    return text;
}

SheetSection VerdictSection(DesignBasis basis, const CheckAssessment& a) {
    SheetSection s{std::string("判定（") + DesignBasisZh(basis) + "）", {}, Column::Right};
    if (!a.judged) {
        s.lines.push_back(Line("无法判定", a.problemZh));
        return s;
    }
    s.columns = {"项目", "要求", "计算值", "判定"};
    for (const RequirementCheck& c : a.verdict.requirements) {
        SheetLine line;
        line.label = c.zh;
        line.cells = {Celsius(RequiredText(c)), Celsius(ValueText(c)), PassZh(c.pass)};
        s.lines.push_back(std::move(line));
    }
    SheetLine overall;
    overall.label = "结论";
    overall.cells = {"", "", OverallZh(a.verdict.pass)};
    s.lines.push_back(std::move(overall));
    return s;
}

SheetSection CrossCheck(const CheckAssessment& a, DesignBasis basis) {
    const DesignBasis other = basis == DesignBasis::Physical ? DesignBasis::Method : DesignBasis::Physical;
    const std::string line =
        !a.crossCheckZh.empty() ? a.crossCheckZh : std::string(DesignBasisZh(other)) + "校核：无结果";
    return {"交叉校核", {Line(line, "")}, Column::Full};
}

// The findings of the check and of the physical rating of its coil (a correlation used beyond
// its data range, laminar or transitional water; a heating coil's frost review), most severe
// first.
SheetSection Notes(const std::vector<Finding>& findings) {
    SheetSection s{"说明", {}, Column::Full};
    if (findings.empty()) s.lines.push_back(Line("结果合理", "未发现问题"));
    for (const Finding& f : findings) {
        const char* level = f.level == FindingLevel::Error     ? "错误"
                            : f.level == FindingLevel::Warning ? "警告"
                                                               : "提示";
        s.lines.push_back(Line(level, f.zh));
    }
    return s;
}

// The performance block's figures on the basis: the figures the verdict judged (capacity,
// leaving air, drops), with what else each basis gives. The fluid's flow is the same on either
// basis (velocity × flow area × the fluid's density at the inlet, as the physical rating takes it);
// its volume is at the fluid's density at its mean temperature.
SheetPerformance PerformanceOf(const RatingSheetInput& in, const physics::PhysicalRating& rating,
                               const CheckAssessment& a) {
    const CheckRun& run = in.run;
    const DesignVars& dv = run.vars;
    SheetPerformance s;
    const int qty = dv.Qty > 0 ? dv.Qty : 1;
    s.massFlow = physics::InputsFromCheck(dv, run.fluid, run.foulingWater, run.foulingAir).waterMass * qty;
    if (!a.judged) {
        s.problemZh = a.problemZh;
    } else {
        const Performance& p = a.design;
        s.ok = true;
        s.capacity = p.capacity;
        s.t2 = p.t2;
        s.d2 = p.d2;
        s.airDrop = p.airDrop;
        s.waterDrop = p.waterDrop;
        if (in.basis == DesignBasis::Physical) {
            s.sensible = rating.qSensible;
            s.shr = rating.shr;
            s.rh2 = rating.rh2;
            s.fluidOut = rating.tw2;
            s.condensate = rating.condensate;
            s.density = rating.fluidProps.density;
        } else {
            // The method's coil delivers its capacity down to (t2, d2) on the process line: the
            // split of ProcessAnalysis at that state (sensible at the entering moisture content,
            // the rest latent), its condensate, and the check's leaving water.
            const double m = double(dv.G) * double(dv.rou1) / 3600; // kg/s, as the check's capacity
            const double d1 = dv.d1;
            s.sensible = m * (1.01 + 0.001 * d1 * 1.84) * (double(dv.t1) - p.t2);
            s.shr = p.capacity > 0 ? s.sensible / p.capacity : NAN;
            s.rh2 = RelativeHumidity(p.t2, p.d2, dv.Patm > 0 ? double(dv.Patm) : 101325.0);
            s.fluidOut = dv.Tw2;
            s.condensate = std::max(0.0, m * (d1 - p.d2) / 1000 * 3600);
            s.density = physics::PropertiesAt(run.fluid, (double(dv.Tw1) + double(dv.Tw2)) / 2).density;
        }
    }
    if (!(s.density > 0)) s.density = physics::PropertiesAt(run.fluid, dv.Tw1).density;
    s.pipe = RecommendedPipeForVolume(s.VolumeFlow() / qty);
    return s;
}

struct Judged {
    physics::PhysicalRating rating;
    CheckAssessment assessment;
    SheetPerformance performance;
};

Judged JudgeSheet(const RatingSheetInput& in) {
    Judged j;
    j.rating = physics::RateRun(in.run);
    j.assessment = AssessCheck(in.run, in.texts, j.rating, in.limits, in.basis);
    j.performance = PerformanceOf(in, j.rating, j.assessment);
    return j;
}

} // namespace

bool NoBreakBefore(char32_t cp) {
    static const std::u32string closing = U"，。、；：！？）》」』】〕〗〉”’…·,.;:!?)]}%℃°";
    return closing.find(cp) != std::u32string::npos;
}

bool NoBreakAfter(char32_t cp) {
    static const std::u32string opening = U"（《「『【〔〖〈“‘([{";
    return opening.find(cp) != std::u32string::npos;
}

bool MayBreakBetween(char32_t a, char32_t b) {
    const bool blank = a == ' ' || b == ' ';
    const bool ideographic = Wide(a) || Wide(b);
    return (blank || ideographic) && !NoBreakBefore(b) && !NoBreakAfter(a);
}

std::string ProgramVersionText() {
    return std::string("Quelvane ") + QUELVANE_VERSION;
}

SheetPerformance SheetPerformanceOf(const RatingSheetInput& in) {
    return JudgeSheet(in).performance;
}

RatingSheet BuildRatingSheet(const RatingSheetInput& in) {
    RatingSheet sheet;
    if (in.heating) {
        // A heating coil: the same header, construction, verdict table and notes as a cooling
        // coil's, its own conditions and performance, on the physical basis alone.
        const HeatingSheetInput& h = *in.heating;
        sheet.title = "加热盘管校核计算书";
        sheet.sections.push_back(Header(in));
        sheet.sections.push_back(HeatingConditions(in, h));
        sheet.sections.push_back(Construction("盘管结构", h.run.vars, in.limits, h.run.result.pipe));
        sheet.sections.push_back(HeatingPerformanceSection(h.run));
        sheet.sections.push_back(VerdictSection(DesignBasis::Physical, AssessHeating(h.run, in.limits)));
        sheet.sections.push_back({"计算依据", {Line(kHeatingBasisNoteZh, "")}, Column::Full});
        sheet.sections.push_back(Notes(h.run.result.findings));
    } else {
        sheet.title = "表冷器校核计算书";
        const Judged j = JudgeSheet(in);
        sheet.sections.push_back(Header(in));
        sheet.sections.push_back(Conditions(in));
        sheet.sections.push_back(Construction("表冷器结构", in.run.vars, in.limits, j.performance.pipe));
        sheet.sections.push_back(PerformanceSection(in, j.performance));
        sheet.sections.push_back(VerdictSection(in.basis, j.assessment));
        sheet.sections.push_back(CrossCheck(j.assessment, in.basis));
        sheet.sections.push_back(Notes(ReviewRun(in.run)));
    }
    sheet.extraFrom = sheet.sections.size();
    for (const SheetSection& s : in.extra) {
        SheetSection copy = s;
        copy.column = Column::Full;
        sheet.sections.push_back(std::move(copy));
    }
    return sheet;
}

size_t DisplayWidth(const std::string& utf8) {
    size_t width = 0;
    for (size_t i = 0; i < utf8.size();)
        width += Wide(NextChar(utf8, i)) ? 2 : 1;
    return width;
}

namespace {

// A table row: the caption column, then each cell in a column of kCellColumns (at least one blank
// between cells), the last as it is.
std::string TableRowText(const std::string& label, const std::vector<std::string>& cells) {
    std::string out = "  " + label;
    size_t w = DisplayWidth(label);
    out += std::string(w < kLabelColumns ? kLabelColumns - w : 1, ' ');
    for (size_t k = 0; k < cells.size(); ++k) {
        out += cells[k];
        if (k + 1 == cells.size()) break;
        w = DisplayWidth(cells[k]);
        out += std::string(w < kCellColumns ? kCellColumns - w : 1, ' ');
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

std::string SheetLineText(const SheetLine& line) {
    if (!line.cells.empty()) return TableRowText(line.label, line.cells);
    std::string out = "  ";
    if (line.value.empty() && line.unit.empty() && line.note.empty()) {
        const std::vector<std::string> pieces = WrapColumns(line.label, kTextColumns - 2, kTextColumns - 4);
        for (size_t k = 0; k < pieces.size(); ++k)
            out += (k ? "\n    " : "") + pieces[k];
        return out;
    }
    out += line.label;
    const size_t w = DisplayWidth(line.label);
    out += std::string(w < kLabelColumns ? kLabelColumns - w : 1, ' ');
    std::string value = line.value;
    if (!line.unit.empty()) value += " " + line.unit;
    if (!line.note.empty()) value += "  (" + line.note + ")";
    const size_t valueColumn = 2 + std::max(kLabelColumns, w + 1);
    const size_t firstWidth = valueColumn < kTextColumns ? kTextColumns - valueColumn : 0;
    const std::vector<std::string> pieces = WrapColumns(value, firstWidth, kTextColumns - 2 - kLabelColumns);
    for (size_t k = 0; k < pieces.size(); ++k)
        out += (k ? "\n" + std::string(2 + kLabelColumns, ' ') : "") + pieces[k];
    return out;
}

std::string RatingSheetText(const RatingSheet& sheet) {
    std::string out = sheet.title + "\n" + std::string(DisplayWidth(sheet.title), '=') + "\n";
    for (const SheetSection& s : sheet.sections) {
        out += "\n" + s.title + "\n";
        if (!s.columns.empty())
            out +=
                TableRowText(s.columns[0], std::vector<std::string>(s.columns.begin() + 1, s.columns.end())) +
                "\n";
        for (const SheetLine& line : s.lines)
            out += SheetLineText(line) + "\n";
    }
    return out;
}

} // namespace quelvane
