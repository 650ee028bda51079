// The rating sheet's content and its text form.
#include <gtest/gtest.h>

#include <cstdlib>

#include "analysis/Process.h"
#include <cmath>

#include "documents/RatingSheet.h"
#include "numbers/NumText.h"
#include "physics/PhysicalRating.h"

using namespace quelvane;

namespace {

// The default check, as the window's "计算" runs it (its figures are those of
// CoilCheckSequence.DefaultTextsGiveTheWindowFigures).
RatingSheetInput DefaultSheetInput() {
    RatingSheetInput in;
    SequenceHooks hooks;
    hooks.date = [] { return std::string("2026/12/12"); };
    DesignVars dv;
    in.run = RunCoilCheck(dv, in.texts, hooks);
    in.customer = {"Acme 设计院", "北楼空调改造", "第二版", ""};
    in.date = "2026/12/13";
    return in;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    EXPECT_EQ(start, text.size()) << "the text ends with a line break";
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const SheetLine* FindLine(const SheetSection& s, const std::string& label) {
    for (const SheetLine& l : s.lines)
        if (l.label == label) return &l;
    return nullptr;
}

// Every line of the sheet whose caption holds a word.
size_t CountLabels(const RatingSheet& sheet, const std::string& word) {
    size_t n = 0;
    for (const SheetSection& s : sheet.sections)
        for (const SheetLine& l : s.lines)
            n += l.label.find(word) != std::string::npos;
    return n;
}

} // namespace

TEST(RatingSheet, DisplayWidth) {
    EXPECT_EQ(DisplayWidth(""), 0u);
    EXPECT_EQ(DisplayWidth("t1"), 2u);
    EXPECT_EQ(DisplayWidth("制冷量"), 6u);       // three ideographs, two columns each
    EXPECT_EQ(DisplayWidth("宽度B1"), 6u);       // 2 + 2 + 1 + 1
    EXPECT_EQ(DisplayWidth("℃"), 1u);            // letterlike symbol: narrow
    EXPECT_EQ(DisplayWidth("（）"), 4u);         // full-width forms
    EXPECT_EQ(DisplayWidth("相对湿度 Φ1"), 11u); // 8 + blank + Φ + 1
}

TEST(RatingSheet, LineLayout) {
    // Caption column of 22: "制冷量" is 6 wide, 16 blanks follow.
    EXPECT_EQ(SheetLineText({"制冷量", "104", "kW", ""}), "  制冷量" + std::string(16, ' ') + "104 kW");
    // "干球温度 t1" is 8 + 3 = 11 wide.
    EXPECT_EQ(SheetLineText({"干球温度 t1", "34", "℃", "已知"}),
              "  干球温度 t1" + std::string(11, ' ') + "34 ℃  (已知)");
    // A caption of exactly the column's 22 (eleven ideographs, or 22 letters) keeps one blank.
    EXPECT_EQ(SheetLineText({"一二三四五六七八九十百", "1", "", ""}), "  一二三四五六七八九十百 1");
    EXPECT_EQ(SheetLineText({std::string(22, 'x'), "1", "", ""}), "  " + std::string(22, 'x') + " 1");
    // 21 wide: filled to 22 by one blank.
    EXPECT_EQ(SheetLineText({std::string(21, 'x'), "1", "", ""}), "  " + std::string(21, 'x') + " 1");
    // A caption wider than the column keeps one blank before its value.
    EXPECT_EQ(SheetLineText({std::string(30, 'x'), "1", "", ""}), "  " + std::string(30, 'x') + " 1");
    // A line with a caption only is written as it is.
    EXPECT_EQ(SheetLineText({"Finding: the safety factor is below 1", "", "", ""}),
              "  Finding: the safety factor is below 1");
}

// The sheet's blocks in order, in the sections and in the text sheet: header, design conditions,
// construction, performance and verdict on the basis, cross-check, notes.
TEST(RatingSheet, BlocksInOrder) {
    RatingSheetInput in = DefaultSheetInput();
    ASSERT_EQ(in.run.outcome, CheckOutcome::Completed) << in.run.error;
    const std::vector<std::string> titles = {
        "项目", "设计工况", "表冷器结构", "性能（物理模型）", "判定（物理模型）", "交叉校核", "说明"};
    const RatingSheet sheet = BuildRatingSheet(in);
    ASSERT_EQ(sheet.sections.size(), titles.size());
    EXPECT_EQ(sheet.extraFrom, titles.size());
    for (size_t k = 0; k < titles.size(); ++k)
        EXPECT_EQ(sheet.sections[k].title, titles[k]);
    using C = SheetSection::Column;
    EXPECT_EQ(sheet.sections[kSheetHeader].column, C::Full);
    EXPECT_EQ(sheet.sections[kSheetConditions].column, C::Left);
    EXPECT_EQ(sheet.sections[kSheetCoil].column, C::Left);
    EXPECT_EQ(sheet.sections[kSheetPerformance].column, C::Right);
    EXPECT_EQ(sheet.sections[kSheetVerdict].column, C::Right);
    EXPECT_EQ(sheet.sections[kSheetNotes].column, C::Full);
    const std::vector<std::string> lines = Lines(RatingSheetText(sheet));
    size_t at = 0;
    for (const std::string& title : titles) {
        const auto it = std::find(lines.begin() + long(at), lines.end(), title);
        ASSERT_NE(it, lines.end()) << title;
        at = size_t(it - lines.begin());
    }
    // On the method's basis the two blocks are the method's.
    in.basis = DesignBasis::Method;
    const RatingSheet method = BuildRatingSheet(in);
    EXPECT_EQ(method.sections[kSheetPerformance].title, "性能（经验公式）");
    EXPECT_EQ(method.sections[kSheetVerdict].title, "判定（经验公式）");
}

TEST(RatingSheet, TextSheetHoldsHeaderConditionsAndCoil) {
    RatingSheetInput in = DefaultSheetInput();
    in.customer.tag = "AHU-B1-01";
    const std::string text = RatingSheetText(BuildRatingSheet(in));
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "表冷器校核计算书");
    EXPECT_EQ(lines[1], std::string(16, '=')); // eight ideographs
    auto at = [](const std::string& label, const std::string& rest) {
        return "  " + label + std::string(22 - DisplayWidth(label), ' ') + rest;
    };
    const std::vector<std::string> expected = {
        // Header: the customer form with the equipment tag, date and program.
        at("项目名称", "北楼空调改造"), at("客户单位", "Acme 设计院"), at("设备编号", "AHU-B1-01"),
        at("备注", "第二版"), at("日期", "2026/12/13"), at("程序", "Quelvane 1.0.0"),
        // Design conditions: both states as shown after the check, air flow, pressure (the standard
        // atmosphere has 101325 Pa at sea level), the fluid and its inlet.
        at("进风干球温度", "34 ℃"), at("进风湿球温度", "28.3 ℃"), at("进风相对湿度", "65 %"),
        at("出风干球温度", "13 ℃"), at("出风含湿量", "8.859 g/kg"), at("风量", "6000 m³/h"),
        at("大气压力", "101325 Pa  (海拔约 0 m)"), at("介质", "水"), at("进水温度", "7 ℃"),
        at("管内流速", "1.5 m/s"),
        // The coil as the check's record holds it: 760 mm over a 38 mm pitch is 20 tubes a row, one
        // circuit each.
        at("铜管外径 × 壁厚", "15.88 × 0.45 mm"), at("翅片", "铝平片，叉排"),
        at("片距 × 片厚", "2.6 × 0.15 mm"), at("管距 × 排距", "38 × 32.91 mm"), at("排数", "8"),
        at("水路数", "20  (1倍水通路)"), at("宽 × 高 × 台数", "1000 × 760 mm × 1"), at("迎风面积", "0.76 m²"),
        at("迎面风速", "2.19 m/s")};
    for (const std::string& line : expected)
        EXPECT_TRUE(Has(lines, line)) << "missing line: " << line;
    // Neither the coil settings window's brand nor its velocity lines, no casing unless one is given.
    for (const char* gone : {"品牌", "RK", "\n  风速 ", "箱体"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone;
}

// One figure per quantity: a single capacity, pipe, air drop and water drop on the whole sheet,
// the performance block's the basis' own; the cross-check names the other basis once.
TEST(RatingSheet, OneFigurePerQuantity) {
    for (DesignBasis basis : {DesignBasis::Physical, DesignBasis::Method}) {
        RatingSheetInput in = DefaultSheetInput();
        in.basis = basis;
        const RatingSheet sheet = BuildRatingSheet(in);
        const std::string name = DesignBasisName(basis);
        // Capacities: the total and its sensible part, the verdict's row on the same total, and the
        // cross-check's line on the other basis.
        EXPECT_EQ(CountLabels(sheet, "冷量"), 4u) << name;
        EXPECT_EQ(CountLabels(sheet, "总冷量"), 1u) << name;
        EXPECT_EQ(CountLabels(sheet, "显热冷量"), 1u) << name;
        const SheetLine* judged = FindLine(sheet.sections[kSheetVerdict], "冷量");
        ASSERT_NE(judged, nullptr);
        EXPECT_EQ(judged->cells.at(1), FindLine(sheet.sections[kSheetPerformance], "总冷量")->value + " kW");
        EXPECT_EQ(CountLabels(sheet, "管径"), 1u) << name;
        EXPECT_EQ(CountLabels(sheet, "空气阻力"), 1u) << name;
        EXPECT_EQ(CountLabels(sheet, "水阻力"), 1u) << name;
        EXPECT_EQ(CountLabels(sheet, "出水温度"), 1u) << name;
        EXPECT_EQ(CountLabels(sheet, "水流量"), 1u) << name;
        const SheetSection& perf = sheet.sections[kSheetPerformance];
        const physics::PhysicalRating r = physics::RateRun(in.run);
        ASSERT_TRUE(r.ok) << r.problem;
        const ProcessAnalysis a = AnalyseProcess(in.run.vars, in.run.result);
        ASSERT_TRUE(a.deliveredKw);
        const bool physical = basis == DesignBasis::Physical;
        // The capacity and the drops of the basis: the physical rating's, or the method's
        // delivered capacity with the check's resistances (the air side 182 Pa, the water 44.2 kPa).
        EXPECT_EQ(FindLine(perf, "总冷量")->value, RoundStr(physical ? r.qTotal : double(*a.deliveredKw), 2));
        EXPECT_EQ(FindLine(perf, "空气阻力")->value, physical ? RoundStr(r.dpAir, 0) : "182");
        EXPECT_EQ(FindLine(perf, "水阻力")->value, physical ? RoundStr(r.dpWater, 1) : "44.2");
        EXPECT_NE(FindLine(perf, "水阻力")->value, FindLine(perf, "空气阻力")->value);
        const std::string cross = sheet.sections[kSheetCrossCheck].lines.at(0).label;
        EXPECT_EQ(cross.rfind(physical ? "经验公式校核" : "物理模型校核", 0), 0u) << cross;
    }
}

// The connection by velocity, of one coil's water: the default coil takes 1.5 m/s through
// 3523.1 mm², 5.28465e-3 m³/s (at the mean density of water near 9 °C, 999.7 kg/m³, 5.2862e-3).
// DN65 (68 mm, 3.631681e-3 m²) would run 1.456 m/s > 1.4; DN80 (80.5 mm, 5.089588e-3 m²) runs
// 1.0386 m/s ≤ 1.6. Two such coils side by side each take the same water: still DN80, where the
// water of both (10.57e-3 m³/s) would need DN100.
TEST(RatingSheet, PipeOfOneCoilByVelocity) {
    for (const char* qty : {"1", "2"}) {
        RatingSheetInput in = DefaultSheetInput();
        in.texts.coil[2] = qty;
        DesignVars dv;
        in.run = RunCoilCheck(dv, in.texts, {});
        ASSERT_EQ(in.run.outcome, CheckOutcome::Completed) << in.run.error;
        const RatingSheet sheet = BuildRatingSheet(in);
        const SheetLine* pipe = FindLine(sheet.sections[kSheetCoil], "接管管径");
        ASSERT_NE(pipe, nullptr);
        EXPECT_EQ(pipe->value, "DN80（1.04 m/s）") << qty;
        EXPECT_EQ(pipe->note, std::string(qty) == "2" ? "每台" : "") << qty;
    }
}

// The fluid's flow in m³/h and t/h at its own density. The default coil carries 1.5 m/s through
// 3523.1 mm²: 1.5 × 3523.1e-6 × 3600 = 19.02474 m³/h. Water (999.7 kg/m³ near 10 °C) gives 19.0
// m³/h and 19.0 t/h; 30 % propylene glycol is about 3 % denser than water near 10 °C (tables of
// aqueous propylene glycol give 1027–1031 kg/m³ for 30 % by mass at 0–15 °C): the same volume
// carries about 19.6 t/h.
TEST(RatingSheet, FluidFlowAtItsDensity) {
    struct Case {
        const char* name;
        physics::FluidKind kind;
        double ratioLow, ratioHigh; // t/h over m³/h
    } cases[] = {{"water", physics::FluidKind::Water, 0.995, 1.0},
                 {"30 % PG", physics::FluidKind::PropyleneGlycol, 1.025, 1.035}};
    for (const Case& c : cases) {
        RatingSheetInput in = DefaultSheetInput();
        in.texts.fluid = c.kind;
        in.texts.glycol = "30";
        DesignVars dv;
        in.run = RunCoilCheck(dv, in.texts, {});
        ASSERT_EQ(in.run.outcome, CheckOutcome::Completed) << in.run.error;
        const RatingSheet sheet = BuildRatingSheet(in);
        const SheetSection& perf = sheet.sections[kSheetPerformance];
        const SheetLine* flow = FindLine(perf, c.kind == physics::FluidKind::Water ? "水流量" : "介质流量");
        ASSERT_NE(flow, nullptr) << c.name;
        // "19.0 m³/h（19.6 t/h）"
        const double volume = std::atof(flow->value.c_str());
        const size_t open = flow->value.find("（");
        ASSERT_NE(open, std::string::npos) << flow->value;
        const double mass = std::atof(flow->value.c_str() + open + std::string("（").size());
        EXPECT_NEAR(volume, 19.02474, 0.06) << c.name << ": " << flow->value;
        EXPECT_GE(mass / volume, c.ratioLow) << c.name << ": " << flow->value;
        EXPECT_LE(mass / volume, c.ratioHigh) << c.name << ": " << flow->value;
        const SheetPerformance f = SheetPerformanceOf(in);
        EXPECT_NEAR(f.massFlow / f.VolumeFlow(), f.density, 1e-9);
        const SheetLine* density =
            FindLine(perf, c.kind == physics::FluidKind::Water ? "水的密度" : "介质密度");
        ASSERT_NE(density, nullptr);
        EXPECT_EQ(density->value, RoundStr(f.density, 1));
    }
}

// The verdict table: each requirement with what is required, the coil's value and 合格/不合格,
// then the overall 满足/不满足 on the basis. The default coil's physical figures against limits
// chosen on either side: a water drop of at most 1 kPa fails, a face velocity of at most 3 m/s
// (the coil runs 2.19 m/s) passes.
TEST(RatingSheet, VerdictTableMarksEachRequirement) {
    RatingSheetInput in = DefaultSheetInput();
    in.texts.state2[0] = "16"; // leaving air within the coil's reach: only the limits decide
    DesignVars dv;
    in.run = RunCoilCheck(dv, in.texts, {});
    ASSERT_EQ(in.run.outcome, CheckOutcome::Completed) << in.run.error;
    in.limits.waterDropMax = 1;
    in.limits.vyMax = 3;
    const RatingSheet sheet = BuildRatingSheet(in);
    const SheetSection& v = sheet.sections[kSheetVerdict];
    EXPECT_EQ(v.columns, (std::vector<std::string>{"项目", "要求", "计算值", "判定"}));
    const SheetLine* water = FindLine(v, "水阻力");
    const SheetLine* vy = FindLine(v, "迎面风速");
    ASSERT_NE(water, nullptr);
    ASSERT_NE(vy, nullptr);
    ASSERT_EQ(water->cells.size(), 3u);
    EXPECT_EQ(water->cells[0], "≤1 kPa");
    EXPECT_EQ(water->cells[2], "不合格");
    EXPECT_EQ(vy->cells[0], "≤3 m/s");
    EXPECT_EQ(vy->cells[1], "2.19 m/s");
    EXPECT_EQ(vy->cells[2], "合格");
    EXPECT_EQ(v.lines.back().label, "结论");
    EXPECT_EQ(v.lines.back().cells.back(), "不满足");
    // The text sheet lays the table out in columns of 16 after the caption column of 22.
    const std::string text = RatingSheetText(sheet);
    EXPECT_NE(text.find("\n  迎面风速" + std::string(14, ' ') + "≤3 m/s" + std::string(10, ' ') + "2.19 m/s" +
                        std::string(8, ' ') + "合格\n"),
              std::string::npos)
        << text;
    // Without the failing limit the coil meets the duty.
    in.limits.waterDropMax.reset();
    const RatingSheet passing = BuildRatingSheet(in);
    const SheetSection& ok = passing.sections[kSheetVerdict];
    EXPECT_EQ(ok.lines.back().cells.back(), "满足");
    EXPECT_EQ(FindLine(ok, "水阻力"), nullptr);
}

// The casing appears where one is given, on the construction block and in the verdict.
TEST(RatingSheet, CasingOnlyWhereGiven) {
    RatingSheetInput in = DefaultSheetInput();
    EXPECT_EQ(FindLine(BuildRatingSheet(in).sections[kSheetCoil], "箱体内宽 × 内高"), nullptr);
    in.limits.casingWidth = 1150;
    const RatingSheet sheet = BuildRatingSheet(in);
    const SheetLine* casing = FindLine(sheet.sections[kSheetCoil], "箱体内宽 × 内高");
    ASSERT_NE(casing, nullptr);
    EXPECT_EQ(casing->value, "1150 × —");
    EXPECT_NE(FindLine(sheet.sections[kSheetVerdict], "箱体内宽"), nullptr);
}

TEST(RatingSheet, FurtherSectionsFollowTheNotes) {
    RatingSheetInput in = DefaultSheetInput();
    in.extra.push_back({"合理性检查", {{"W201 安全系数低于 1", "", "", ""}}, SheetSection::Column::Left});
    in.extra.push_back({"过程分析", {{"机器露点", "10.9", "℃", ""}, {"显热比", "0.62", "", ""}}});
    const RatingSheet sheet = BuildRatingSheet(in);
    ASSERT_GE(sheet.sections.size(), 2u);
    EXPECT_EQ(sheet.extraFrom, sheet.sections.size() - 2);
    EXPECT_EQ(BuildRatingSheet(DefaultSheetInput()).extraFrom, sheet.sections.size() - 2);
    const SheetSection& findings = sheet.sections[sheet.sections.size() - 2];
    EXPECT_EQ(findings.title, "合理性检查");
    EXPECT_EQ(findings.column, SheetSection::Column::Full);
    EXPECT_EQ(sheet.sections.back().title, "过程分析");
    const std::string text = RatingSheetText(sheet);
    const size_t notes = text.find("\n说明\n");
    const size_t findingsAt = text.find("\n合理性检查\n  W201 安全系数低于 1\n");
    const size_t analysisAt = text.find("\n过程分析\n  机器露点");
    ASSERT_NE(notes, std::string::npos);
    ASSERT_NE(findingsAt, std::string::npos);
    ASSERT_NE(analysisAt, std::string::npos);
    EXPECT_LT(notes, findingsAt);
    EXPECT_LT(findingsAt, analysisAt);
}

// The construction block describes the coil that was checked, as the check read it: "1400.0" is
// 1400, "2.60" the single 2.6, 4.4 rows round to 4 and 1.5 coils to 2 (half to even).
TEST(RatingSheet, ConstructionIsTheCheckedCoil) {
    struct Case {
        const char* name;
        std::array<const char*, 6> panel; // B1, H1, Qty, Row, FP, Fl as typed
        const char* size;                 // 宽 × 高 × 台数
        const char* fins;                 // 片距 × 片厚
        const char* rows;
    } cases[] = {
        {"design coil", {"1000", "760", "1", "8", "2.6", "1.0"}, "1000 × 760 mm × 1", "2.6 × 0.15", "8"},
        {"other options", {"1400", "836", "1", "6", "2.1", "0.5"}, "1400 × 836 mm × 1", "2.1 × 0.15", "6"},
        {"texts normalised",
         {"1400.0", "0988", "1.5", "4.4", "2.60", "2.0"},
         "1400 × 988 mm × 2",
         "2.6 × 0.15",
         "4"},
    };
    for (const Case& c : cases) {
        RatingSheetInput in;
        for (int k : {0, 1, 2, 3, 4})
            in.texts.coil[k] = c.panel[k];
        in.texts.coil[9] = c.panel[5];
        DesignVars dv;
        in.run = RunCoilCheck(dv, in.texts, {});
        ASSERT_EQ(in.run.outcome, CheckOutcome::Completed) << c.name << ": " << in.run.error;
        const RatingSheet sheet = BuildRatingSheet(in);
        const SheetSection& coil = sheet.sections[kSheetCoil];
        EXPECT_EQ(FindLine(coil, "宽 × 高 × 台数")->value, c.size) << c.name;
        EXPECT_EQ(FindLine(coil, "片距 × 片厚")->value, c.fins) << c.name;
        EXPECT_EQ(FindLine(coil, "排数")->value, c.rows) << c.name;
    }
}

TEST(RatingSheet, EmptyCustomerFieldsStayAsCaptions) {
    RatingSheetInput in = DefaultSheetInput();
    in.customer = {};
    const std::vector<std::string> lines = Lines(RatingSheetText(BuildRatingSheet(in)));
    EXPECT_TRUE(Has(lines, "  客户单位"));
    EXPECT_TRUE(Has(lines, "  项目名称"));
}

// The notes hold the findings of the check and of the physical rating of its coil, most severe
// first; a check without findings says so.
TEST(RatingSheet, NotesHoldTheFindings) {
    RatingSheetInput in = DefaultSheetInput();
    const RatingSheet sheet = BuildRatingSheet(in);
    const SheetSection& notes = sheet.sections[kSheetNotes];
    EXPECT_EQ(notes.title, "说明");
    // The design duty asks for drier air than 7 °C water can give at 13 °C, the default coil misses
    // 13 °C by 0.3 K, and its 16.18 mm collars and 8 rows lie outside the data range of the physical
    // rating's air-side correlation.
    ASSERT_EQ(notes.lines.size(), 3u);
    EXPECT_EQ(notes.lines[0].label, "错误");
    EXPECT_EQ(notes.lines[0].value.rfind("出风含湿量8.859g/kg低于7℃冷水在13℃可达最低值", 0), 0u);
    EXPECT_EQ(notes.lines[1].label, "警告");
    EXPECT_EQ(notes.lines[1].value, "安全系数0.99<1：可达出风温度13.3℃，比要求的13℃高0.3K");
    EXPECT_EQ(notes.lines[2].label, "提示");
    EXPECT_EQ(notes.lines[2].value,
              "物理模型：空气侧关联式超出数据范围：管径16.18mm、管距38mm、排距32.91mm、8排");

    // A check without findings says so in one line: "结果合理" (8 wide) then 14 blanks. 34 °C / 50 %
    // to 16 °C / 95 % through a 6-row coil of 12.7 mm tubes on 31.75 × 27.5 mm: the coil meets its
    // duty (safety factor 1.01), the leaving air is within reach of 7 °C water, and the coil lies
    // inside the data range of the physical rating's air-side correlation.
    RatingSheetInput plain = DefaultSheetInput();
    plain.texts.state1[3] = "50";
    plain.texts.state2[0] = "16";
    plain.texts.coil[3] = "6";
    plain.texts.coil[11] = "12.7";
    plain.texts.coil[13] = "31.75";
    plain.texts.coil[14] = "27.5";
    DesignVars dv;
    plain.run = RunCoilCheck(dv, plain.texts, {});
    ASSERT_EQ(plain.run.outcome, CheckOutcome::Completed) << plain.run.error;
    const RatingSheet cleanSheet = BuildRatingSheet(plain);
    const SheetSection& clean = cleanSheet.sections[kSheetNotes];
    ASSERT_EQ(clean.lines.size(), 1u);
    EXPECT_EQ(SheetLineText(clean.lines[0]), "  结果合理" + std::string(14, ' ') + "未发现问题");
}

// Values that would pass column 80 go on in the value column (24) of further lines; every piece
// joined again gives the whole text. The captions below are 4 wide ("备注"), so the value column
// holds 80 − 24 = 56 columns: 28 ideographs.
TEST(RatingSheet, LongValuesWrapInTheValueColumn) {
    const std::string ten = "一二三四五六七八九十";
    const std::string indent(24, ' ');
    const std::string head = "  备注" + std::string(18, ' ');
    struct Case {
        const char* name;
        SheetLine line;
        std::string expected;
    } cases[] = {
        // 56 columns fit exactly; 57 do not.
        {"28 ideographs on one line",
         {"备注", ten + ten + "一二三四五六七八", "", ""},
         head + ten + ten + "一二三四五六七八"},
        {"30 ideographs: 28 + 2",
         {"备注", ten + ten + ten, "", ""},
         head + ten + ten + "一二三四五六七八\n" + indent + "九十"},
        // The 28th ideograph would be followed by "，" at the start of the next line: the break moves
        // one ideograph back so that the comma stays with the ideograph before it.
        {"no comma at the start of a line",
         {"备注", ten + ten + "一二三四五六七八，九十", "", ""},
         head + ten + ten + "一二三四五六七\n" + indent + "八，九十"},
        // Words of 9 letters and a blank, 10 columns each: five words and a blank fill 50, the sixth
        // word would end at 59 > 56 and goes on the next line, whole; the blank at the break goes.
        {"Latin text breaks at blanks",
         {"备注", "aaaaaaaa1 aaaaaaaa2 aaaaaaaa3 aaaaaaaa4 aaaaaaaa5 aaaaaaaa6 x", "", ""},
         head + "aaaaaaaa1 aaaaaaaa2 aaaaaaaa3 aaaaaaaa4 aaaaaaaa5\n" + indent + "aaaaaaaa6 x"},
        // A word longer than the line is cut where the line is full.
        {"an unbroken run is cut",
         {"备注", std::string(60, 'z'), "", ""},
         head + std::string(56, 'z') + "\n" + indent + std::string(4, 'z')},
        // Cut where it is full, the run would leave "。" (or "）") to begin the next line: the cut
        // moves one character back so that the mark keeps the letter before it company.
        {"a cut run keeps its full stop",
         {"备注", std::string(56, 'z') + "。后文", "", ""},
         head + std::string(55, 'z') + "\n" + indent + "z。后文"},
        {"a cut run keeps its closing bracket",
         {"备注", "（" + std::string(54, 'z') + "）", "", ""},
         head + "（" + std::string(53, 'z') + "\n" + indent + "z）"},
        // A caption-only line of 80 columns (40 ideographs) holds 78 after its two blanks; it goes
        // on four columns in.
        {"caption-only lines wrap at 80",
         {ten + ten + ten + ten, "", "", ""},
         "  " + ten + ten + ten + "一二三四五六七八九\n    十"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetLineText(c.line), c.expected) << c.name;
}

// The long remark of a real sheet: no line of the text sheet passes column 80, and the remark is
// all there once the continuation lines are joined.
TEST(RatingSheet, LongRemarkKeepsEveryCharacterWithin80Columns) {
    RatingSheetInput in = DefaultSheetInput();
    in.customer.remark =
        "这是一个很长的备注，用来检查计算书里面长文本是否会自动换行而不被截断：表冷器安装在新风机组内，"
        "冷水由屋顶冷水机组提供，供回水温度7/12℃，业主要求安全系数不低于1.05。";
    const std::vector<std::string> lines = Lines(RatingSheetText(BuildRatingSheet(in)));
    std::string joined;
    bool inRemark = false;
    for (const std::string& line : lines) {
        EXPECT_LE(DisplayWidth(line), 80u) << line;
        if (line.rfind("  备注", 0) == 0) {
            inRemark = true;
            joined = line.substr(std::string("  备注").size() + 18);
        } else if (inRemark && line.rfind(std::string(24, ' '), 0) == 0) {
            joined += line.substr(24);
        } else {
            inRemark = false;
        }
    }
    EXPECT_EQ(joined, in.customer.remark);
}

// The water drop the sheet shows as a design figure is the physical rating's water drop (kPa, to
// the shown digits), and no kPa figure on the sheet is the air drop (Pa) under the water's name.
// Held by figure and unit, not by caption or place, so that a new layout of the sheet keeps it.
TEST(RatingSheet, WaterDropFigureIsTheWaterDrop) {
    const RatingSheetInput in = DefaultSheetInput();
    ASSERT_EQ(in.run.outcome, CheckOutcome::Completed) << in.run.error;
    const physics::PhysicalRating r = physics::RateRun(in.run);
    ASSERT_TRUE(r.ok) << r.problem;
    // The two drops are far apart (about 100 Pa of air against tens of kPa of water), so that a
    // figure near one cannot be near the other.
    ASSERT_GT(std::fabs(r.dpAir - r.dpWater), 1.0);
    int water = 0;
    for (const SheetSection& s : BuildRatingSheet(in).sections)
        for (const SheetLine& line : s.lines) {
            if (line.unit != "kPa") continue;
            const double shown = NumVal(line.value);
            // Within half the last shown digit: one decimal of a kPa.
            if (std::fabs(shown - r.dpWater) <= 0.05 + 1e-9) ++water;
            EXPECT_GT(std::fabs(shown - r.dpAir), 0.5) << s.title << ": " << line.label << " " << line.value;
        }
    EXPECT_GE(water, 1) << "no kPa figure of the sheet is the physical water drop " << r.dpWater;
}

// Two coils side by side: the pipe chosen by velocity is one coil's, for that coil's water. The
// check's 1.5 m/s through 3523.1 mm² is 5.28465 kg/s per coil (10.5693 kg/s for both). One coil's
// 5.28465e-3 m³/s: DN65 (68 mm) 1.455 m/s > 1.4, DN80 (80.5 mm, 5.089588e-3 m²) 1.0383 m/s ≤ 1.6:
// DN80 at 1.04 m/s. Both coils' 1.05693e-2 m³/s would give DN80 2.077 m/s > 1.6, DN100 (106 mm,
// 8.824734e-3 m²) 1.1977 m/s: DN100 at 1.20 m/s.
TEST(RatingSheet, PipeByVelocityIsOneCoilsPipe) {
    RatingSheetInput in;
    in.texts.coil[2] = "2";
    DesignVars dv;
    in.run = RunCoilCheck(dv, in.texts, {});
    ASSERT_EQ(in.run.outcome, CheckOutcome::Completed) << in.run.error;
    ASSERT_EQ(in.run.vars.Qty, 2);
    bool oneCoil = false;
    for (const SheetSection& s : BuildRatingSheet(in).sections)
        for (const SheetLine& line : s.lines) {
            const std::string text = line.value + " " + line.unit + " " + line.note;
            if (text.find("DN80") != std::string::npos && text.find("1.04 m/s") != std::string::npos)
                oneCoil = true;
            EXPECT_FALSE(text.find("DN100") != std::string::npos &&
                         text.find("1.20 m/s") != std::string::npos)
                << s.title << ": " << line.label << " " << text;
        }
    EXPECT_TRUE(oneCoil);
}

// ---- The heating sheet ----------------------------------------------------------------------

namespace {

// A heating check of the design coil (1000 × 760 mm, 8 rows, 6000 m³/h, 1.5 m/s through its
// 3523.1 mm² of water flow area) as the window's 加热 runs it: entering air t1 at 65 %, the wanted
// leaving dry bulb t2, hot water entering at 60 °C, or steam at 0.2 MPa gauge.
RatingSheetInput HeatingSheetInputOf(physics::HeatSource source, const char* t1, const char* t2) {
    RatingSheetInput in;
    in.customer = {"Acme 设计院", "北楼新风预热", "", "AHU-1"};
    in.date = "2026-12-13";
    in.texts.state1[0] = t1;
    in.texts.state2[0] = t2;
    in.texts.tw1 = "60";
    HeatingSettings settings;
    settings.source = source;
    settings.steamGauge = 0.2;
    DesignVars dv;
    const HeatingRun run = RunHeatingCheck(dv, in.texts, settings, SequenceHooks{});
    EXPECT_TRUE(run.ok) << run.error;
    in.heating = HeatingSheetInput{run, settings};
    return in;
}

// The heat to warm 6000 m³/h (at the entering state) from t1 to t2 at moisture d (g/kg), kW, by
// hand: dry air 6000/3600·ρ/(1 + d) with the state solver's density relation
// ρ = 0.003484·P/T − 0.00134·pv/T, pv = P·d/(0.62198 + d), times (1010 + 1840·d)·(t2 − t1).
double HeatByHand(double t1, double dGkg, double t2) {
    const double p = 101325, d = dGkg / 1000, T = 273.15 + t1;
    const double pv = p * d / (0.62198 + d);
    const double rho = 0.003484 * p / T - 0.00134 * pv / T;
    return 6000.0 / 3600 * rho / (1 + d) * (1010 + 1840 * d) * (t2 - t1) / 1000;
}

double Number(const SheetLine* line) {
    EXPECT_NE(line, nullptr);
    return line ? std::strtod(line->value.c_str(), nullptr) : NAN;
}

} // namespace

// The heating sheet's blocks in order, in the sections and in the text: its own title, the same
// header, the heating duty, the coil, the heating performance and verdict on the physical basis,
// the basis line in the cross-check's place, the frost notes.
TEST(RatingSheet, HeatingBlocksInOrder) {
    for (physics::HeatSource source : {physics::HeatSource::HotWater, physics::HeatSource::Steam}) {
        SCOPED_TRACE(source == physics::HeatSource::Steam ? "steam" : "hot water");
        RatingSheetInput in = HeatingSheetInputOf(source, "-5", "20");
        in.basis = DesignBasis::Method; // the heating check has the physical basis only
        const RatingSheet sheet = BuildRatingSheet(in);
        EXPECT_EQ(sheet.title, "加热盘管校核计算书");
        const std::vector<std::string> titles = {
            "项目", "设计工况", "盘管结构", "性能（物理模型）", "判定（物理模型）", "计算依据", "说明"};
        ASSERT_EQ(sheet.sections.size(), titles.size());
        for (size_t k = 0; k < titles.size(); ++k)
            EXPECT_EQ(sheet.sections[k].title, titles[k]);
        EXPECT_EQ(sheet.sections[kSheetCrossCheck].lines.at(0).label,
                  "加热工况仅按物理模型计算（经验公式为表冷关联式）。");
        const std::vector<std::string> lines = Lines(RatingSheetText(sheet));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "加热盘管校核计算书");
        size_t at = 0;
        for (const std::string& title : titles) {
            const auto it = std::find(lines.begin() + long(at), lines.end(), title);
            ASSERT_NE(it, lines.end()) << title;
            at = size_t(it - lines.begin());
        }
        // The header and the construction are the cooling sheet's.
        RatingSheetInput cooling = DefaultSheetInput();
        cooling.customer = in.customer;
        cooling.date = in.date;
        const RatingSheet coolingSheet = BuildRatingSheet(cooling);
        EXPECT_EQ(RatingSheetText({"", {sheet.sections[kSheetHeader]}, 1}),
                  RatingSheetText({"", {coolingSheet.sections[kSheetHeader]}, 1}));
        for (const char* label : {"铜管外径 × 壁厚", "片距 × 片厚", "排数", "水路数", "迎风面积", "迎面风速"})
            EXPECT_EQ(FindLine(sheet.sections[kSheetCoil], label)->value,
                      FindLine(coolingSheet.sections[kSheetCoil], label)->value)
                << label;
        // −5 °C air: the frost review's finding is the note, for either source (a warning for
        // steam, whose condensate freezes at part load; a note for 60 °C water at full flow).
        const std::vector<Finding>& findings = in.heating->run.result.findings;
        const SheetSection& notes = sheet.sections[kSheetNotes];
        ASSERT_EQ(findings.size(), 1u);
        ASSERT_EQ(notes.lines.size(), 1u);
        EXPECT_EQ(notes.lines[0].label, source == physics::HeatSource::Steam ? "警告" : "提示");
        EXPECT_EQ(notes.lines[0].value, findings[0].zh);
        EXPECT_NE(notes.lines[0].value.find("冻"), std::string::npos) << notes.lines[0].value;
    }
}

// The hot-water sheet's figures: the duty by hand, the water by the coil's flow area, the heat
// balance of the water against the heat given to the air, the leaving air as dry as it entered,
// the connection by velocity, one figure per quantity.
TEST(RatingSheet, HeatingHotWaterFigures) {
    const RatingSheetInput in = HeatingSheetInputOf(physics::HeatSource::HotWater, "-5", "20");
    const RatingSheet sheet = BuildRatingSheet(in);
    const SheetSection& cond = sheet.sections[kSheetConditions];
    const SheetSection& perf = sheet.sections[kSheetPerformance];
    EXPECT_EQ(FindLine(cond, "进风干球温度")->value, "-5");
    EXPECT_EQ(FindLine(cond, "出风干球温度要求")->value, "≥20");
    EXPECT_EQ(FindLine(cond, "出风干球温度要求")->note, "加热不改变含湿量");
    EXPECT_EQ(FindLine(cond, "热源")->value, "热水");
    EXPECT_EQ(FindLine(cond, "进水温度")->value, "60");
    EXPECT_EQ(FindLine(cond, "管内流速")->value, "1.5");
    EXPECT_EQ(FindLine(cond, "蒸汽压力（表压）"), nullptr);
    const double d1 = NumVal(in.texts.state1[4]);
    ASSERT_GT(d1, 0);
    EXPECT_NEAR(Number(FindLine(perf, "需要热量")), HeatByHand(-5, d1, 20), 0.0051);
    // Heating adds no moisture.
    EXPECT_EQ(FindLine(perf, "出风含湿量")->value, RoundStr(d1, 3));
    // The water: 1.5 m/s × 3523.1 mm² = 19.0247 m³/h; at 983.20 kg/m³ (60 °C, Kell 1975) 18.7052 t/h.
    EXPECT_EQ(FindLine(perf, "水流量")->value, "19.02 m³/h（18.71 t/h）");
    // The heat the water gives, 5.1959 kg/s × cp × (60 − tw2), with cp of water between 40 and 60 °C
    // (4.1796 .. 4.1850 kJ/(kg·K), IAPWS-95), is the heat the air takes.
    const double tw2 = Number(FindLine(perf, "热水出水温度"));
    const double q = Number(FindLine(perf, "加热量"));
    EXPECT_GT(tw2, 20);
    EXPECT_LT(tw2, 60);
    EXPECT_NEAR(q, 18.7052 / 3.6 * 4.182 * (60 - tw2), q * 0.003);
    // The air leaves warmer than wanted (8 rows far exceed the duty) and below the water.
    const double t2 = Number(FindLine(perf, "出风干球温度"));
    EXPECT_GT(t2, 20);
    EXPECT_LT(t2, 60);
    // One coil's water as the cooling check's pipe is chosen: the same 5.2847e-3 m³/s is DN80.
    const SheetLine* pipe = FindLine(sheet.sections[kSheetCoil], "接管管径");
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->value.rfind("DN80", 0), 0u) << pipe->value;
    EXPECT_EQ(CountLabels(sheet, "加热量"), 2u); // the performance and the verdict's row
    EXPECT_EQ(CountLabels(sheet, "需要热量"), 1u);
    EXPECT_EQ(CountLabels(sheet, "水阻力"), 1u);
    EXPECT_EQ(CountLabels(sheet, "空气阻力"), 1u);
    EXPECT_EQ(CountLabels(sheet, "管径"), 1u);
    EXPECT_EQ(CountLabels(sheet, "凝水量"), 0u);
    EXPECT_EQ(CountLabels(sheet, "冷量"), 0u);
    // The sheet's figures are the heating check's as the window shows them.
    const HeatingResultTexts shown = ShowHeatingResults(in.heating->run);
    EXPECT_EQ(FindLine(perf, "空气阻力")->value, shown.dpAir);
    EXPECT_EQ(FindLine(perf, "水阻力")->value, shown.dpWater);
}

// The steam sheet's figures: the pressure with its saturation temperature (133.232 °C at 0.2 MPa by
// the heat-source window's polynomial), the condensate as the heat over the latent heat
// (517.101 kcal/kg × 4.1868 = 2165.0 kJ/kg), no water side.
TEST(RatingSheet, HeatingSteamFigures) {
    const RatingSheetInput in = HeatingSheetInputOf(physics::HeatSource::Steam, "10", "45");
    const RatingSheet sheet = BuildRatingSheet(in);
    const SheetSection& cond = sheet.sections[kSheetConditions];
    const SheetSection& perf = sheet.sections[kSheetPerformance];
    EXPECT_EQ(FindLine(cond, "热源")->value, "蒸汽");
    EXPECT_EQ(FindLine(cond, "蒸汽压力（表压）")->value, "0.2");
    EXPECT_EQ(FindLine(cond, "蒸汽压力（表压）")->unit, "MPa");
    EXPECT_EQ(FindLine(cond, "饱和温度")->value, "133.2");
    EXPECT_EQ(FindLine(cond, "进水温度"), nullptr);
    EXPECT_EQ(FindLine(cond, "管内流速"), nullptr);
    EXPECT_NEAR(Number(FindLine(perf, "需要热量")), HeatByHand(10, NumVal(in.texts.state1[4]), 45), 0.0051);
    EXPECT_EQ(FindLine(perf, "蒸汽温度")->value, "133.2");
    const double q = Number(FindLine(perf, "加热量"));
    EXPECT_NEAR(Number(FindLine(perf, "凝水量")), q / 2165.0 * 3600, 0.06);
    EXPECT_EQ(FindLine(perf, "出风含湿量")->value, RoundStr(NumVal(in.texts.state1[4]), 3));
    for (const char* gone : {"水流量", "水阻力", "热水出水温度", "管径"})
        EXPECT_EQ(CountLabels(sheet, gone), 0u) << gone;
    EXPECT_EQ(CountLabels(sheet, "空气阻力"), 1u);
    // 10 °C air: no frost, no finding.
    EXPECT_EQ(sheet.sections[kSheetNotes].lines.at(0).label, "结果合理");
}

// The heating verdict: the leaving dry bulb and the heat at least the duty's (no moisture row),
// then the limits; a duty beyond the coil (air wanted at 58 °C from 60 °C water) is missed on the
// leaving dry bulb.
TEST(RatingSheet, HeatingVerdictTable) {
    struct Case {
        const char* name;
        physics::HeatSource source;
        const char* t2;
        const char* overall;
        const char* dryBulbPass;
    };
    const Case cases[] = {
        {"hot water within reach", physics::HeatSource::HotWater, "20", "满足", "合格"},
        {"hot water beyond reach", physics::HeatSource::HotWater, "58", "不满足", "不合格"},
        {"steam within reach", physics::HeatSource::Steam, "30", "满足", "合格"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RatingSheetInput in = HeatingSheetInputOf(c.source, "5", c.t2);
        in.limits.airDropMax = 1000;
        const RatingSheet sheet = BuildRatingSheet(in);
        const SheetSection& v = sheet.sections[kSheetVerdict];
        std::vector<std::string> rows;
        for (const SheetLine& l : v.lines)
            rows.push_back(l.label);
        EXPECT_EQ(rows, (std::vector<std::string>{"出风干球温度", "加热量", "空气阻力", "结论"}));
        EXPECT_EQ(FindLine(v, "出风干球温度")->cells.at(0), std::string("≥") + c.t2 + " ℃");
        EXPECT_EQ(FindLine(v, "出风干球温度")->cells.at(2), c.dryBulbPass);
        // The heat row judges the performance block's figure against the figure it needs.
        EXPECT_EQ(FindLine(v, "加热量")->cells.at(1),
                  FindLine(sheet.sections[kSheetPerformance], "加热量")->value + " kW");
        EXPECT_EQ(v.lines.back().cells.back(), c.overall);
        // The window's strip judges alike.
        const CheckAssessment a = AssessHeating(in.heating->run, in.limits);
        ASSERT_TRUE(a.judged);
        EXPECT_EQ(std::string(OverallZh(a.verdict.pass)), c.overall);
    }
    // A check that did not complete is not judged.
    EXPECT_FALSE(AssessHeating(HeatingRun{}, RequirementLimits{}).judged);
}
