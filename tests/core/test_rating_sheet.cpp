// The rating sheet's content and its text form.
#include <gtest/gtest.h>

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
    in.customer = {"Acme 设计院", "北楼空调改造", "第二版"};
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

TEST(RatingSheet, TextSheetHoldsCustomerInputsAndResults) {
    RatingSheetInput in = DefaultSheetInput();
    ASSERT_EQ(in.run.outcome, CheckOutcome::Completed) << in.run.error;
    in.casing.width = "1300";
    in.coilSettings.brand = 2; // "HL": the brand is the window's choice, the check does not read it
    const std::string text = RatingSheetText(BuildRatingSheet(in));
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "表冷器校核计算书");
    EXPECT_EQ(lines[1], std::string(16, '=')); // eight ideographs
    auto at = [](const std::string& label, const std::string& rest) {
        return "  " + label + std::string(22 - DisplayWidth(label), ' ') + rest;
    };
    const std::vector<std::string> expected = {
        // Customer form, date and program.
        at("客户单位", "Acme 设计院"), at("项目名称", "北楼空调改造"), at("备注", "第二版"),
        at("日期", "2026/12/13"), at("程序", "Quelvane 1.0.0"),
        // Inputs: pressure, both states as shown after the check with their ticks.
        at("大气压力", "101325 Pa"), at("干球温度 t1", "34 ℃  (已知)"), at("湿球温度 ts1", "28.3 ℃"),
        at("相对湿度 Φ1", "65 %  (已知)"), at("空气密度 ρ1", "1.13 kg/m³"), at("干球温度 t2", "13 ℃  (已知)"),
        at("湿球温度 ts2", "12.6 ℃"), at("含湿量 d2", "8.859 g/kg"),
        // The coil panel with the geometry the check wrote.
        at("宽度B1", "1000 mm"), at("排数Row", "8"), at("迎风面积Fy", "0.76 m²"),
        at("迎面风速Vy", "2.19 m/s"), at("换热面积Fs", "72.4 m²"), at("水流面积Fw", "3523.1 mm²"),
        at("排距RD", "32.91 mm"),
        // Air flow with the casing, water settings, the checked coil in the coil settings' terms.
        at("处理风量", "6000 m³/h"), at("箱体总宽", "1300 mm"), at("箱体板厚", "40 mm"),
        at("水流速Vw", "1.5 m/s"), at("水初温Tw1", "7 ℃"), at("品牌", "HL"), at("片距", "2.6 mm"),
        at("水回路", "1.0倍水通路"), at("排数", "8排"), at("换热器高", "760 mm"), at("风速", "3.0 m/s"),
        // Results.
        at("吸湿系数ζ", "2.602546"), at("能够达到Eg", "0.7682652"), at("可达温度", "13.3 ℃"),
        at("工况所需冷量", "104 kW"), at("安全系数", "0.99"), at("水终温Tw2", "11.7 ℃"),
        at("水流量", "19 t/h"), at("推荐管径", "DN50"), at("空气阻力", "182 Pa"), at("水阻力", "44.2 kPa")};
    for (const std::string& line : expected)
        EXPECT_TRUE(Has(lines, line)) << "missing line: " << line;
    // The spare coil box is not a coil datum.
    EXPECT_EQ(text.find("备用"), std::string::npos);
    for (const char* title :
         {"项目", "计算条件", "换热器前空气参数", "换热器后空气参数", "表冷器参数", "处理风量", "冷水设定",
          "表冷器详细参数", "设计值（物理模型）", "校核（经验公式）"})
        EXPECT_TRUE(Has(lines, title)) << title;
}

// One labelled answer per quantity: the results lead with the physical rating's design figures, the
// method's check follows as its own section, and the three capacities are named apart.
TEST(RatingSheet, DesignFiguresLeadAndTheMethodIsTheCheck) {
    const RatingSheetInput in = DefaultSheetInput();
    const RatingSheet sheet = BuildRatingSheet(in);
    auto find = [&](const std::string& title) {
        for (size_t k = 0; k < sheet.sections.size(); ++k)
            if (sheet.sections[k].title == title) return static_cast<int>(k);
        return -1;
    };
    const int design = find("设计值（物理模型）"), method = find("校核（经验公式）");
    ASSERT_GE(design, 0);
    ASSERT_EQ(method, design + 1);
    EXPECT_EQ(sheet.sections[design].column, SheetSection::Column::Right);
    auto labels = [&](int k) {
        std::vector<std::string> v;
        for (const auto& line : sheet.sections[k].lines)
            v.push_back(line.label);
        return v;
    };
    EXPECT_EQ(labels(design),
              (std::vector<std::string>{"物理模型冷量", "出风干球温度", "出风含湿量", "出风相对湿度",
                                        "空气阻力", "水阻力", "水终温Tw2", "按流速管径"}));
    const auto m = labels(method);
    for (const char* label : {"工况所需冷量", "经验公式冷量", "安全系数", "推荐管径", "空气阻力", "水阻力"})
        EXPECT_NE(std::find(m.begin(), m.end(), label), m.end()) << label;
    // The design coil's water: 1.5 m/s through 3523.1 mm² is 5.28465 kg/s = 5.28465e-3 m³/s; DN65
    // (68 mm, 3.631681e-3 m²) gives 1.4552 m/s > 1.4, DN80 (80.5 mm, 5.089588e-3 m²) 1.0383 m/s ≤ 1.6.
    const SheetLine& pipe = sheet.sections[design].lines.back();
    EXPECT_EQ(pipe.value, "DN80");
    EXPECT_EQ(pipe.note, "1.04 m/s");
}

TEST(RatingSheet, FurtherSectionsFollowTheResults) {
    RatingSheetInput in = DefaultSheetInput();
    in.extra.push_back({"合理性检查", {{"W201 安全系数低于 1", "", "", ""}}, SheetSection::Column::Left});
    in.extra.push_back({"过程分析", {{"机器露点", "10.9", "℃", ""}, {"显热比", "0.62", "", ""}}});
    const RatingSheet sheet = BuildRatingSheet(in);
    ASSERT_GE(sheet.sections.size(), 2u);
    EXPECT_EQ(sheet.extraFrom, sheet.sections.size() - 2);
    EXPECT_EQ(BuildRatingSheet(DefaultSheetInput()).extraFrom, sheet.sections.size() - 2);
    const SheetSection& findings = sheet.sections[sheet.sections.size() - 2];
    EXPECT_EQ(findings.title, "合理性检查");
    EXPECT_EQ(findings.column, SheetSection::Column::Right);
    EXPECT_EQ(sheet.sections.back().title, "过程分析");
    const std::string text = RatingSheetText(sheet);
    const size_t resistances = text.find("\n校核（经验公式）\n");
    const size_t findingsAt = text.find("\n合理性检查\n  W201 安全系数低于 1\n");
    const size_t analysisAt = text.find("\n过程分析\n  机器露点");
    ASSERT_NE(resistances, std::string::npos);
    ASSERT_NE(findingsAt, std::string::npos);
    ASSERT_NE(analysisAt, std::string::npos);
    EXPECT_LT(resistances, findingsAt);
    EXPECT_LT(findingsAt, analysisAt);
}

// The coil settings block describes the coil that was checked, whatever the coil settings window
// last chose: each value as the option that matches it, or the value itself with a note where the
// window offers no such option. The check reads B1, H1 with NumVal into a single, Qty and Row
// rounded half to even, FP and Fl with NumVal into a single: "1400.0" is 1400 ("1400"), "2.60" is
// the single 2.6, the value of the option "2.6"; 2.5 mm and a factor of 0.75 are no option.
TEST(RatingSheet, CoilSettingsBlockIsTheCheckedCoil) {
    struct Case {
        const char* name;
        std::array<const char*, 6> panel; // B1, H1, Qty, Row, FP, Fl as typed
        std::array<const char*, 6> shown; // 片距, 水回路, 排数, 换热器宽, 换热器高, 数量
        std::array<bool, 3> noOption;     // fin pitch, water circuits, rows without an option
    } cases[] = {
        {"design coil",
         {"1000", "760", "1", "8", "2.6", "1.0"},
         {"2.6", "1.0倍水通路", "8排", "1000", "760", "1"},
         {false, false, false}},
        // The coil of the command line's --rows 6 --width 1400 --height 836 --fin-pitch 2.1
        // --circuits 0.5: every value has its option.
        {"other options",
         {"1400", "836", "1", "6", "2.1", "0.5"},
         {"2.1", "0.5倍水通路", "6排", "1400", "836", "1"},
         {false, false, false}},
        // Texts in another form read as the same values: 2.60 is the option "2.6", 2.0 the
        // option "2.0倍水通路", 4.4 rows round to 4, 1.5 coils to 2 (half to even).
        {"texts normalised",
         {"1400.0", "0988", "1.5", "4.4", "2.60", "2.0"},
         {"2.6", "2.0倍水通路", "4排", "1400", "988", "2"},
         {false, false, false}},
        {"values without an option",
         {"1200", "760", "1", "8", "2.5", "0.75"},
         {"2.5", "0.75倍水通路", "8排", "1200", "760", "1"},
         {true, true, false}},
    };
    for (const Case& c : cases) {
        RatingSheetInput in;
        for (int k : {0, 1, 2, 3, 4})
            in.texts.coil[k] = c.panel[k];
        in.texts.coil[9] = c.panel[5];
        DesignVars dv;
        in.run = RunCoilCheck(dv, in.texts, {});
        ASSERT_EQ(in.run.outcome, CheckOutcome::Completed) << c.name << ": " << in.run.error;
        // The window's choices say otherwise everywhere: 3.4 mm, 2.0倍水通路, 1排, 3200 × 1672 × 6.
        in.coilSettings.finPitch = 7;
        in.coilSettings.waterCircuits = 3;
        in.coilSettings.rows = 0;
        in.coilSettings.lists = {"3200", "1672", "6"};
        const RatingSheet sheet = BuildRatingSheet(in);
        const SheetSection* block = nullptr;
        for (const SheetSection& s : sheet.sections)
            if (s.title == "表冷器详细参数") block = &s;
        ASSERT_NE(block, nullptr);
        ASSERT_GE(block->lines.size(), 7u);
        const char* labels[6] = {"片距", "水回路", "排数", "换热器宽", "换热器高", "数量"};
        for (int k = 0; k < 6; ++k) {
            const SheetLine& line = block->lines[k + 1];
            EXPECT_EQ(line.label, labels[k]) << c.name;
            EXPECT_EQ(line.value, c.shown[k]) << c.name << ": " << labels[k];
            const bool noted = k < 3 && c.noOption[k];
            EXPECT_EQ(line.note, noted ? "无对应选项" : "") << c.name << ": " << labels[k];
        }
    }
}

TEST(RatingSheet, EmptyCustomerFieldsStayAsCaptions) {
    RatingSheetInput in = DefaultSheetInput();
    in.customer = {};
    const std::vector<std::string> lines = Lines(RatingSheetText(BuildRatingSheet(in)));
    EXPECT_TRUE(Has(lines, "  客户单位"));
    EXPECT_TRUE(Has(lines, "  项目名称"));
}

// A completed check brings its findings and its process analysis onto the sheet; a check that did
// not complete brings neither.
TEST(RatingSheet, ReviewSectionsOfACompletedCheck) {
    RatingSheetInput in = DefaultSheetInput();
    const std::vector<SheetSection> sections = ReviewSections(in.run);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].title, "校核审查");
    // The design duty asks for drier air than 7 °C water can give at 13 °C, the default coil misses
    // 13 °C by 0.3 K, and its 16.18 mm collars and 8 rows lie outside the data range of the physical
    // rating's air-side correlation.
    ASSERT_EQ(sections[0].lines.size(), 3u);
    EXPECT_EQ(sections[0].lines[0].label, "错误");
    EXPECT_EQ(sections[0].lines[0].value.rfind("出风含湿量8.859g/kg低于7℃冷水在13℃可达最低值", 0), 0u);
    EXPECT_EQ(sections[0].lines[1].label, "警告");
    EXPECT_EQ(sections[0].lines[1].value, "安全系数0.99<1：可达出风温度13.3℃，比要求的13℃高0.3K");
    EXPECT_EQ(sections[0].lines[2].label, "提示");
    EXPECT_EQ(sections[0].lines[2].value,
              "物理模型：空气侧关联式超出数据范围：管径16.18mm、管距38mm、排距32.91mm、8排");
    EXPECT_EQ(sections[1].title, "过程分析");
    EXPECT_EQ(sections[1].lines[0].label, "机器露点 ADP");
    EXPECT_EQ(sections[1].lines[3].label, "显热比 SHR");
    EXPECT_EQ(sections[1].lines[3].value, "0.399");

    // The physical rating: sixteen figures, the two fouling resistances it was rated with (none
    // given: 0) and the note on the correlation's range.
    EXPECT_EQ(sections[2].title, "设计值（物理模型）详细结果");
    ASSERT_EQ(sections[2].lines.size(), 19u);
    EXPECT_EQ(sections[2].lines[0].label, "出风干球温度 2p");
    EXPECT_EQ(sections[2].lines[0].unit, "℃");
    EXPECT_EQ(sections[2].lines[16].label, "水侧污垢热阻");
    EXPECT_EQ(sections[2].lines[16].value, "0");
    EXPECT_EQ(sections[2].lines[16].unit, "m²·K/W");
    EXPECT_EQ(sections[2].lines[17].label, "空气侧污垢热阻");
    EXPECT_EQ(sections[2].lines[18].label, "说明");

    in.extra = sections;
    const auto lines = Lines(RatingSheetText(BuildRatingSheet(in)));
    EXPECT_TRUE(Has(lines, "校核审查"));
    EXPECT_TRUE(Has(lines, "过程分析"));
    EXPECT_TRUE(Has(lines, "设计值（物理模型）详细结果"));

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
    SequenceHooks hooks;
    DesignVars dv;
    plain.run = RunCoilCheck(dv, plain.texts, hooks);
    ASSERT_EQ(plain.run.outcome, CheckOutcome::Completed) << plain.run.error;
    const std::vector<SheetSection> clean = ReviewSections(plain.run);
    ASSERT_GE(clean.size(), 2u);
    ASSERT_EQ(clean[0].lines.size(), 1u);
    EXPECT_EQ(SheetLineText(clean[0].lines[0]), "  结果合理" + std::string(14, ' ') + "未发现问题");

    in.run.outcome = CheckOutcome::Failed;
    EXPECT_TRUE(ReviewSections(in.run).empty());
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
    in.extra = ReviewSections(in.run);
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
