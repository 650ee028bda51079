#include "documents/RatingSheet.h"

#include "physics/PhysicalRating.h"

#include "analysis/Process.h"
#include "analysis/Review.h"
#include "coil/CoilSettings.h"

#include "numbers/NumText.h"

#ifndef QUELVANE_VERSION
#define QUELVANE_VERSION "1.0.0"
#endif

namespace quelvane {

namespace {

using Column = SheetSection::Column;

// Width of the caption column of the text sheet, in display columns.
constexpr size_t kLabelColumns = 22;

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
    sheet.sections.push_back({"冷水设定",
                              {Line("水流速Vw", p.vw, "m/s"), Line("水初温Tw1", p.tw1, "℃"),
                               Line("介质", physics::FluidLabelZh(in.run.fluid))},
                              Column::Left});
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

    // Results, as the window shows them.
    sheet.sections.push_back({"制冷工况",
                              {Line("吸湿系数ζ", p.results[0]), Line("需要效率Eg", p.results[1]),
                               Line("能够达到Eg", p.results[2]), Line("可达温度", p.results[3], "℃"),
                               Line("制冷量", p.results[4], "kW"), Line("安全系数", p.results[5])},
                              Column::Right});
    sheet.sections.push_back(
        {"冷水结果",
         {Line("水终温Tw2", p.tw2, "℃"), Line("水流量", p.waterFlow, "t/h"), Line("推荐管径", p.pipeClass)},
         Column::Right});
    // The resistances as the result list writes them: the air side that applies to whole pascals,
    // the water side to a tenth of a kilopascal.
    sheet.sections.push_back({"阻力",
                              {Line("空气阻力", RoundStr(in.run.result.DHa, 0), "Pa"),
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
    std::string out = "  " + line.label;
    if (line.value.empty() && line.unit.empty() && line.note.empty()) return out;
    const size_t w = DisplayWidth(line.label);
    out += std::string(w < kLabelColumns ? kLabelColumns - w : 1, ' ');
    out += line.value;
    if (!line.unit.empty()) out += " " + line.unit;
    if (!line.note.empty()) out += "  (" + line.note + ")";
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
    physical.title = "物理模型";
    for (const auto& line : physics::PhysicalLinesZh(physics::RateRun(run)))
        physical.lines.push_back({line.label, line.value, line.unit, ""});
    return {review, process, physical};
}

} // namespace quelvane
