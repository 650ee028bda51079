#include "documents/RatingSheet.h"

#include "physics/PhysicalRating.h"

#include "analysis/PipeSize.h"
#include "analysis/Process.h"
#include "analysis/Review.h"
#include "coil/CoilSettings.h"

#include "numbers/NumText.h"

#include <algorithm>
#include <string>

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

// Closing punctuation that never begins a line, opening punctuation that never ends one.
bool NoBreakBefore(char32_t cp) {
    static const std::u32string closing = U"，。、；：！？）》」』】〕,.;:!?)]}%℃";
    return closing.find(cp) != std::u32string::npos;
}
bool NoBreakAfter(char32_t cp) {
    static const std::u32string opening = U"（《「『【〔([{";
    return opening.find(cp) != std::u32string::npos;
}

// Breaks a UTF-8 text into pieces of at most `first` display columns for the first line and
// `rest` for the others: after a blank, or between ideographs (never before closing or after
// opening punctuation); a run without such a place is broken where the line is full. Blanks at a
// break are dropped; nothing else is left out.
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
                const Char& a = chars[end - 1];
                const Char& b = chars[end];
                const bool blank = a.cp == ' ' || b.cp == ' ';
                const bool ideographic = a.width == 2 || b.width == 2;
                if ((blank || ideographic) && !NoBreakBefore(b.cp) && !NoBreakAfter(a.cp)) breakAt = end;
            }
        }
        if (end < chars.size() && breakAt > start) end = breakAt;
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

SheetSection StateSection(const char* title, const std::array<std::string, 6>& texts,
                          const std::array<bool, 6>& known, int n) {
    const std::string d = std::to_string(n);
    const std::string names[6] = {"干球温度 t" + d, "湿球温度 ts" + d, "焓值 i" + d,
                                  "相对湿度 Φ" + d, "含湿量 d" + d,    "空气密度 ρ" + d};
    const char* units[6] = {"℃", "℃", "kJ/kg", "%", "g/kg", "kg/m³"};
    SheetSection s{title, {}, Column::Left};
    for (int k = 0; k < 6; ++k)
        s.lines.push_back(Line(names[k], texts[k], units[k], known[k] ? "已知" : ""));
    return s;
}

// The design figures of the physical rating of the checked coil, each coil with its share of the
// air and water: capacity, leaving air, both drops, leaving water, and the pipe of one coil chosen
// by velocity.
SheetSection DesignSection(const CheckRun& run) {
    SheetSection s{"设计值（物理模型）", {}, Column::Right};
    const physics::PhysicalRating r = physics::RateRun(run);
    if (!r.ok) {
        s.lines.push_back(Line("无物理模型结果", r.problem));
        return s;
    }
    s.lines = {
        Line("物理模型冷量", RoundStr(r.qTotal, 2), "kW"), Line("出风干球温度", RoundStr(r.t2, 2), "℃"),
        Line("出风含湿量", RoundStr(r.d2, 3), "g/kg"),     Line("出风相对湿度", RoundStr(r.rh2, 1), "%"),
        Line("空气阻力", RoundStr(r.dpAir, 0), "Pa"),      Line("水阻力", RoundStr(r.dpWater, 1), "kPa"),
        Line("水终温Tw2", RoundStr(r.tw2, 2), "℃")};
    if (run.vars.Qty > 0) {
        const PipeBySpeed pipe = RecommendedPipe(double(run.vars.W) / run.vars.Qty);
        if (!pipe.dn.empty())
            s.lines.push_back(Line("按流速管径", pipe.dn, "",
                                   pipe.ok ? RoundStr(pipe.velocity, 2) + " m/s" : "超出管径表"));
    }
    return s;
}

} // namespace

std::string ProgramVersionText() {
    return std::string("Quelvane ") + QUELVANE_VERSION;
}

RatingSheet BuildRatingSheet(const RatingSheetInput& in) {
    const MainPanelTexts& p = in.texts;
    RatingSheet sheet;
    sheet.title = "表冷器校核计算书";

    sheet.sections.push_back(
        {"项目",
         {Line("客户单位", in.customer.customer), Line("项目名称", in.customer.project),
          Line("备注", in.customer.remark), Line("日期", in.date), Line("程序", ProgramVersionText())},
         Column::Left});

    // Inputs, as the check read them.
    sheet.sections.push_back({"计算条件", {Line("大气压力", p.patm, "Pa")}, Column::Left});
    sheet.sections.push_back(StateSection("换热器前空气参数", p.state1, p.known1, 1));
    sheet.sections.push_back(StateSection("换热器后空气参数", p.state2, p.known2, 2));
    {
        // The coil panel with its captions; the spare box carries no coil datum.
        const char* captions[15] = {"宽度B1",     "高度H1",     "数量Qty",    "排数Row",    "片距FP",
                                    "片厚FT",     "迎风面积Fy", "迎面风速Vy", "换热面积Fs", "水通路数Fl",
                                    "水流面积Fw", "铜管外径OD", "铜管壁厚PT", "管距PD",     "排距RD"};
        const char* units[15] = {"mm", "mm", "",    "",   "mm", "mm", "m²", "m/s",
                                 "m²", "",   "mm²", "mm", "mm", "mm", "mm"};
        SheetSection s{"表冷器参数", {}, Column::Left};
        for (int n = 0; n < 15; ++n)
            s.lines.push_back(Line(captions[n], p.coil[n], units[n]));
        sheet.sections.push_back(std::move(s));
    }
    sheet.sections.push_back(
        {"处理风量",
         {Line("处理风量", p.airflow, "m³/h"), Line("箱体总宽", in.casing.width, "mm"),
          Line("箱体总高", in.casing.height, "mm"), Line("箱体板厚", in.casing.panel, "mm")},
         Column::Left});
    sheet.sections.push_back(
        {"冷水设定", {Line("水流速Vw", p.vw, "m/s"), Line("水初温Tw1", p.tw1, "℃")}, Column::Left});
    {
        // The coil that was checked, in the coil settings window's terms: the option that matches
        // each of its values, or the value itself (noted) where the window offers none. Only the
        // brand, which the check does not read, and the two face velocities of the window's
        // air-flow lines are the window's choices.
        const CoilSettingsChoices& c = in.coilSettings;
        const CoilSettingsView v = CoilSettingsForCoil(in.run.vars);
        const char* const none = "无对应选项";
        sheet.sections.push_back(
            {"表冷器详细参数",
             {Line("品牌", BrandCaptions().at(c.brand)), Line("片距", v.fp, "mm", v.finPitch < 0 ? none : ""),
              Line("水回路",
                   v.waterCircuits < 0 ? v.fl + "倍水通路" : WaterCircuitOptions().at(v.waterCircuits), "",
                   v.waterCircuits < 0 ? none : ""),
              Line("排数", v.row + "排", "", v.rows < 0 ? none : ""), Line("换热器宽", v.lists[0], "mm"),
              Line("换热器高", v.lists[1], "mm"), Line("数量", v.lists[2]),
              Line("风速", c.velocity[0], "m/s"), Line("风速", c.velocity[1], "m/s")},
             Column::Right});
    }

    // Results: the design answer of the physical rating first, then the method's check as its own
    // section. The three capacities are named: the duty's (what the air must give up), the one the
    // method's coil delivers, and the physical rating's.
    sheet.sections.push_back(DesignSection(in.run));
    const ProcessAnalysis a = AnalyseProcess(in.run.vars, in.run.result);
    // The resistances as the result list writes them: the air side that applies to whole pascals,
    // the water side to a tenth of a kilopascal.
    sheet.sections.push_back(
        {"校核（经验公式）",
         {Line("吸湿系数ζ", p.results[0]), Line("需要效率Eg", p.results[1]), Line("能够达到Eg", p.results[2]),
          Line("可达温度", p.results[3], "℃"), Line("工况所需冷量", p.results[4], "kW"),
          Line("经验公式冷量", a.deliveredKw ? RoundStr(*a.deliveredKw, 1) : "—", "kW"),
          Line("安全系数", p.results[5]), Line("水终温Tw2", p.tw2, "℃"), Line("水流量", p.waterFlow, "t/h"),
          Line("推荐管径", p.pipeClass), Line("空气阻力", RoundStr(in.run.result.DHa, 0), "Pa"),
          Line("水阻力", RoundStr(in.run.vars.DHw, 1), "kPa")},
         Column::Right});

    sheet.extraFrom = sheet.sections.size();
    for (const SheetSection& s : in.extra) {
        SheetSection copy = s;
        copy.column = Column::Right;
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

std::string SheetLineText(const SheetLine& line) {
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
        for (const SheetLine& line : s.lines)
            out += SheetLineText(line) + "\n";
    }
    return out;
}

std::vector<SheetSection> ReviewSections(const CheckRun& run) {
    if (run.outcome != CheckOutcome::Completed) return {};
    SheetSection review;
    review.title = "校核审查";
    const std::vector<Finding> findings = ReviewRun(run);
    if (findings.empty()) review.lines.push_back({"结果合理", "未发现问题", "", ""});
    for (const Finding& f : findings) {
        const char* level = f.level == FindingLevel::Error     ? "错误"
                            : f.level == FindingLevel::Warning ? "警告"
                                                               : "提示";
        review.lines.push_back({level, f.zh, "", ""});
    }
    SheetSection process;
    process.title = "过程分析";
    for (const std::string& line : AnalysisLinesZh(AnalyseProcess(run.vars, run.result))) {
        // "显热比 SHR: 0.399": the caption before the first colon, the figures after it.
        const size_t colon = line.find(": ");
        if (colon == std::string::npos)
            process.lines.push_back({line, "", "", ""});
        else
            process.lines.push_back({line.substr(0, colon), line.substr(colon + 2), "", ""});
    }
    // The physical rating of the same coil, beside the check's own figures.
    SheetSection physical;
    physical.title = "设计值（物理模型）详细结果";
    for (const auto& line : physics::PhysicalLinesZh(physics::RateRun(run)))
        physical.lines.push_back({line.label, line.value, line.unit, ""});
    return {review, process, physical};
}

} // namespace quelvane
