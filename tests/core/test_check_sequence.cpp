/*
 * Tests two commands driven by the main panel's texts: solving one air-state panel, and the whole
 * coil check that reads both state panels, the coil panel, the air flow and the water settings.
 * Each test builds a fresh Fixture whose hooks collect every message and supply the list's date
 * line. It then changes some texts and inspects what was rewritten: the panels' rounded figures,
 * the list lines, the result boxes and the water results. Refused input must leave every input
 * text as it was. A stop or failure must empty earlier figures.
 */
#include <gtest/gtest.h>

#include "coil/CheckSequence.h"

using namespace quelvane;

namespace {

// Per-test state. The panel texts start at their defaults, which solve to the figures the tests
// compare against, and each message shown is appended to messages in order.
struct Fixture {
    DesignVars dv;
    MainPanelTexts p;
    std::vector<std::string> messages;
    SequenceHooks hooks;
    Fixture() {
        // The hook captures this, so a Fixture must stay where it was built; a copy's hook would
        // still append to the original's messages.
        hooks.message = [this](const std::string& prompt, const std::string& title) {
            EXPECT_EQ(title, "提示");
            messages.push_back(prompt);
        };
        // A fixed date, so the list's last line can be compared exactly.
        hooks.date = [] { return std::string("2026/12/12"); };
    }
    // Every run reuses the same dv, so values read by one check stay visible in dv afterwards, and
    // a second run starts from them.
    CheckRun Check() { return RunCoilCheck(dv, p, hooks); }
};

using Texts6 = std::array<std::string, 6>;

} // namespace

// Solving rewrites the panel rounded: dry bulb and humidity to whole numbers, wet bulb and
// enthalpy to one decimal, moisture to three and density to two. The list is replaced by the
// solved panel's three lines rather than appended to, so after panel 2 only its lines remain.
TEST(StatePanel, ComputesAndRewritesRounded) {
    Fixture f;
    ASSERT_TRUE(ComputeStatePanel(f.dv, 1, f.p, f.hooks));
    EXPECT_EQ(f.p.state1, (Texts6{"34", "28.3", "90.7", "65", "21.994", "1.13"}));
    EXPECT_EQ(f.p.list,
              (std::vector<std::string>{"露点温度: 26.5℃", "空气密度: 1.13kg/m3", "蒸汽分压: 3461Pa"}));
    ASSERT_TRUE(ComputeStatePanel(f.dv, 2, f.p, f.hooks));
    EXPECT_EQ(f.p.state2, (Texts6{"13", "12.6", "35.5", "95", "8.859", "1.23"}));
    EXPECT_EQ(f.p.list,
              (std::vector<std::string>{"露点温度: 12.2℃", "空气密度: 1.23kg/m3", "蒸汽分压: 1423Pa"}));
    EXPECT_TRUE(f.messages.empty());
}

TEST(StatePanel, MasksAndMessages) {
    {
        // With only the dry bulb checked the call still succeeds and rewrites the displayed texts
        // rounded ("65.00" becomes "65"). The design wet bulb 28.2 and density 1.15 stay unsolved,
        // and the dew point shows as 0.
        Fixture f; // no known property besides the dry bulb: message, nothing solved, texts rewritten
        f.p.known1 = {true, false, false, false, false, false};
        f.p.state1[3] = "65.00";
        ASSERT_TRUE(ComputeStatePanel(f.dv, 1, f.p, f.hooks));
        EXPECT_EQ(f.messages, std::vector<std::string>{"请选择已知空气参数"});
        EXPECT_EQ(f.p.state1, (Texts6{"34", "28.2", "90.7", "65", "21.994", "1.15"}));
        EXPECT_EQ(f.p.list[0], "露点温度: 0℃");
        EXPECT_EQ(f.p.list[1], "空气密度: 1.15kg/m3");
    }
    {
        // The mask adds 2^k for each checked box k: boxes 0 and 4 give 1 + 16 = 17, the dry bulb
        // and moisture case.
        Fixture f; // moisture known: mask 17
        f.p.known1 = {true, false, false, false, true, false};
        ASSERT_TRUE(ComputeStatePanel(f.dv, 1, f.p, f.hooks));
        EXPECT_EQ(f.p.state1, (Texts6{"34", "28.3", "90.7", "65", "21.994", "1.13"}));
    }
    {
        // Boxes 0, 2 and 3 give 1 + 4 + 8 = 13, a combination nothing is solved for. No message is
        // shown and the texts keep their design values.
        Fixture f; // humidity and enthalpy both checked: mask 13, nothing solved, no message
        f.p.known1 = {true, false, true, true, false, false};
        ASSERT_TRUE(ComputeStatePanel(f.dv, 1, f.p, f.hooks));
        EXPECT_TRUE(f.messages.empty());
        EXPECT_EQ(f.p.state1[1], "28.2");
    }
    {
        // A wet bulb far below what 34 °C air allows is told, yet the call returns true and writes
        // the solver's figures, including a negative moisture.
        Fixture f; // out of range wet bulb
        f.p.known1 = {true, true, false, false, false, false};
        f.p.state1[1] = "10";
        ASSERT_TRUE(ComputeStatePanel(f.dv, 1, f.p, f.hooks));
        EXPECT_EQ(f.messages, std::vector<std::string>{"超出范围，重新调整参数。"});
        EXPECT_EQ(f.p.state1[4], "-2.116");
        EXPECT_EQ(f.p.state1[1], "-17.9");
    }
    {
        // Unlike the out-of-range wet bulb, supersaturated input returns false and leaves the
        // panel exactly as it was.
        Fixture f; // air beyond saturation does not exist: told, and nothing is written
        f.p.known1 = {true, false, false, false, true, false};
        f.p.state1[0] = "30";
        f.p.state1[4] = "40"; // saturated air at 30 °C holds about 27.3 g/kg
        const auto before = f.p.state1;
        EXPECT_FALSE(ComputeStatePanel(f.dv, 1, f.p, f.hooks));
        EXPECT_EQ(f.messages, std::vector<std::string>{"d1超出饱和：该状态空气已过饱和，不存在"});
        EXPECT_EQ(f.p.state1, before);
    }
    {
        // The solved wet bulb 43.222 shows as 43.2 with no message.
        Fixture f; // hot humid air whose descent steps across the band: the wet bulb is found
        f.p.known1 = {true, false, false, false, true, false};
        f.p.state1[0] = "45";
        f.p.state1[4] = "57.9356";
        ASSERT_TRUE(ComputeStatePanel(f.dv, 1, f.p, f.hooks));
        EXPECT_TRUE(f.messages.empty());
        EXPECT_EQ(f.p.state1[1], "43.2"); // 43.222, between the candidates 43.25 and 43.20
    }
}

TEST(StatePanel, PressureThatIsNotANumberStopsTheCommand) {
    // Letters, nothing, a value beyond float range and a decimal comma are all refused by the same
    // message. Nothing is rewritten and the list stays empty.
    for (const char* bad : {"abc", "", "1e39", "101,325"}) {
        Fixture f;
        f.p.patm = bad;
        EXPECT_FALSE(ComputeStatePanel(f.dv, 1, f.p, f.hooks)) << bad;
        EXPECT_EQ(f.messages, std::vector<std::string>{"大气压力不是有效数值"});
        EXPECT_EQ(f.p.state1[1], "28.2"); // nothing rewritten
        EXPECT_TRUE(f.p.list.empty());
    }
}

// The default texts complete with no message. The geometry boxes 6, 7, 8 and 10 are filled, and
// the list holds the state-2 lines, the two resistance lines, three blank lines and the two footer
// lines, the last from the date hook.
TEST(CoilCheckSequence, DefaultTextsGiveTheWindowFigures) {
    Fixture f;
    CheckRun r = f.Check();
    ASSERT_EQ(r.outcome, CheckOutcome::Completed) << r.error;
    EXPECT_TRUE(f.messages.empty());
    EXPECT_EQ(f.p.state1, (Texts6{"34", "28.3", "90.7", "65", "21.994", "1.13"}));
    EXPECT_EQ(f.p.state2, (Texts6{"13", "12.6", "35.5", "95", "8.859", "1.23"}));
    EXPECT_EQ(f.p.coil[6], "0.76");
    EXPECT_EQ(f.p.coil[7], "2.19");
    EXPECT_EQ(f.p.coil[8], "72.4");
    EXPECT_EQ(f.p.coil[10], "3523.1");
    EXPECT_EQ(f.p.results, (Texts6{"2.602546", "0.7777778", "0.7682652", "13.3", "104", "0.99"}));
    EXPECT_EQ(f.p.tw2, "11.7");
    EXPECT_EQ(f.p.waterFlow, "19");
    EXPECT_EQ(f.p.pipeClass, "DN50");
    EXPECT_EQ(f.p.list,
              (std::vector<std::string>{"露点温度: 12.2℃", "空气密度: 1.23kg/m3", "蒸汽分压: 1423Pa",
                                        "空气阻力: 182Pa", "水 阻 力: 44.2KPa", "", "", "",
                                        "          Harvenmoor", "          2026/12/12"}));
}

TEST(CoilCheckSequence, TheWorkedExampleWithTheDisplayedDesignStates) {
    // With no property checked besides the dry bulbs the panels keep their design texts, so the
    // check runs on rou1 1.15 as displayed.
    Fixture f;
    // Each unsolved panel tells its own message, hence two. The results differ from the default
    // run (0.7620248 against 0.7682652) because the check runs on the displayed density 1.15
    // instead of the solved 1.13.
    f.p.known1 = {true, false, false, false, false, false};
    f.p.known2 = {true, false, false, false, false, false};
    CheckRun r = f.Check();
    ASSERT_EQ(r.outcome, CheckOutcome::Completed) << r.error;
    EXPECT_EQ(f.messages, (std::vector<std::string>{"请选择已知空气参数", "请选择已知空气参数"}));
    EXPECT_EQ(f.p.results, (Texts6{"2.602546", "0.7777778", "0.7620248", "13.4", "105.8", "0.98"}));
    EXPECT_EQ(f.p.tw2, "11.8");
    EXPECT_EQ(f.p.waterFlow, "19");
    EXPECT_EQ(f.p.pipeClass, "DN50");
    EXPECT_EQ(f.p.list[3], "空气阻力: 182Pa");
    EXPECT_EQ(f.p.list[4], "水 阻 力: 44.2KPa");
}

// A check that stops or fails must not leave an earlier check's figures on show: the result boxes
// and water results are emptied and the list keeps only this run's state lines.
TEST(CoilCheckSequence, StopsAndFailuresAreToldAndEmptyTheResults) {
    // change alters the default texts to cause the stop. geometryRefreshed says whether coil box 6
    // was recomputed before the run ended: a water temperature that is not a number ends it before
    // the geometry.
    struct Case {
        const char* name;
        void (*change)(MainPanelTexts&);
        CheckOutcome outcome;
        const char* message; // part of the one message expected
        bool geometryRefreshed;
    } cases[] = {
        {"equal dry bulbs", [](MainPanelTexts& p) { p.state2[0] = "34"; }, CheckOutcome::Stopped,
         "干球温度相同", true},
        {"unserved rows", [](MainPanelTexts& p) { p.coil[3] = "5"; }, CheckOutcome::Failed, "排数", true},
        {"water temperature not a number", [](MainPanelTexts& p) { p.tw1 = "7x"; }, CheckOutcome::Failed,
         "水初温Tw1不是有效数值", false},
        {"zero water velocity", [](MainPanelTexts& p) { p.vw = "0"; }, CheckOutcome::Failed,
         "表冷器校核计算失败", true},
        {"water inlet equals entering dry bulb", [](MainPanelTexts& p) { p.tw1 = "34"; },
         CheckOutcome::Failed, "表冷器校核计算失败", true},
        {"leaving air warmer", [](MainPanelTexts& p) { p.state2[0] = "40"; }, CheckOutcome::Failed,
         "表冷器只能冷却空气", true},
    };
    // Results and water fields are pre-filled with stale texts so that emptying them is visible.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.p.results = {"a", "b", "c", "d", "e", "f"};
        f.p.tw2 = f.p.waterFlow = f.p.pipeClass = "old";
        c.change(f.p);
        CheckRun r = f.Check();
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_FALSE(r.error.empty());
        EXPECT_FALSE(r.inputRefused);
        ASSERT_EQ(f.messages.size(), 1u);
        EXPECT_NE(f.messages[0].find(c.message), std::string::npos) << f.messages[0];
        EXPECT_EQ(f.p.results, Texts6{});
        EXPECT_EQ(f.p.tw2, "");
        EXPECT_EQ(f.p.waterFlow, "");
        EXPECT_EQ(f.p.pipeClass, "");
        // Three lines means the state panels were solved before the stop, and nothing later
        // reached the list.
        EXPECT_EQ(f.p.list.size(), 3u); // the state-2 lines only
        EXPECT_EQ(f.p.coil[6], c.geometryRefreshed ? "0.76" : "");
    }
}

// A checked box without a number, or values that describe no air, are told and nothing is
// computed or rewritten; a text with a leading number and more after it is no number.
TEST(CoilCheckSequence, ImpossibleOrMissingStateInputsAreRefused) {
    // An empty message marks a case that must complete.
    struct Case {
        const char* name;
        void (*change)(MainPanelTexts&);
        const char* message; // the whole message, or "" when the check completes
    } cases[] = {
        {"t1 holds letters", [](MainPanelTexts& p) { p.state1[0] = "abc"; }, "t1不是有效数值"},
        {"t1 empty", [](MainPanelTexts& p) { p.state1[0] = ""; }, "t1不是有效数值"},
        {"known rh2 empty", [](MainPanelTexts& p) { p.state2[3] = " "; }, "Φ2不是有效数值"},
        {"unchecked box may hold anything", [](MainPanelTexts& p) { p.state1[1] = "abc"; }, ""},
        // NumVal would read the leading number (34, 65): the whole text must be the number.
        {"trailing letters", [](MainPanelTexts& p) { p.state1[0] = "34abc"; }, "t1不是有效数值"},
        {"decimal comma", [](MainPanelTexts& p) { p.state1[3] = "65,5"; }, "Φ1不是有效数值"},
        {"decimal comma in t2", [](MainPanelTexts& p) { p.state2[0] = "13,5"; }, "t2不是有效数值"},
        {"blanks around a number", [](MainPanelTexts& p) { p.state1[0] = " 34 "; }, ""},
        {"rh above 100", [](MainPanelTexts& p) { p.state1[3] = "100.5"; },
         "Φ1超出范围：相对湿度应在0至100%之间"},
        {"rh below 0", [](MainPanelTexts& p) { p.state2[3] = "-5"; }, "Φ2超出范围：相对湿度应在0至100%之间"},
        {"rh 100 exists", [](MainPanelTexts& p) { p.state2[3] = "100"; }, ""},
        {"wet bulb above dry bulb",
         [](MainPanelTexts& p) {
             p.known1 = {true, true, false, false, false, false};
             p.state1[1] = "36";
             p.state1[0] = "35";
         },
         "ts1高于t1：湿球温度不能高于干球温度"},
        {"negative moisture",
         [](MainPanelTexts& p) {
             p.known2 = {true, false, false, false, true, false};
             p.state2[4] = "-0.1";
         },
         "d2为负：含湿量不能为负"},
        {"pressure not positive", [](MainPanelTexts& p) { p.patm = "-100"; }, "大气压力必须大于零"},
        {"pressure above its range", [](MainPanelTexts& p) { p.patm = "1e20"; },
         "大气压力超出范围：应在20000至120000Pa之间"},
        {"pressure below its range", [](MainPanelTexts& p) { p.patm = "19999"; },
         "大气压力超出范围：应在20000至120000Pa之间"},
        {"dry bulb of 1e30", [](MainPanelTexts& p) { p.state1[0] = "1e30"; },
         "t1超出范围：应在-50至100℃之间"},
        {"dry bulb at its upper bound", [](MainPanelTexts& p) { p.state1[0] = "100.01"; },
         "t1超出范围：应在-50至100℃之间"},
        {"dry bulb below its range", [](MainPanelTexts& p) { p.state2[0] = "-50.5"; },
         "t2超出范围：应在-50至100℃之间"},
        {"wet bulb below its range",
         [](MainPanelTexts& p) {
             p.known2 = {true, true, false, false, false, false};
             p.state2[1] = "-60";
         },
         "ts2超出范围：应在-50至100℃之间"},
        {"enthalpy far below any air",
         [](MainPanelTexts& p) {
             p.known1 = {true, false, true, false, false, false};
             p.state1[2] = "-1e6";
         },
         "i1超出范围：应在-100至10000kJ/kg之间"},
        {"moisture without a dry bulb",
         [](MainPanelTexts& p) {
             // With no dry bulb checked the moisture is still range-checked on its own.
             p.known1 = {false, false, false, false, true, false};
             p.state1[4] = "1e7";
         },
         "d1超出范围：应在0至10000g/kg之间"},
        // The coil panel, air flow and water settings (checked once both states pass).
        {"width of 1e30", [](MainPanelTexts& p) { p.coil[0] = "1e30"; },
         "宽度B1超出范围：应大于0且不大于10000mm"},
        {"width zero", [](MainPanelTexts& p) { p.coil[0] = "0"; }, "宽度B1超出范围：应大于0且不大于10000mm"},
        {"width at its bound", [](MainPanelTexts& p) { p.coil[0] = "10000"; }, ""},
        {"height negative", [](MainPanelTexts& p) { p.coil[1] = "-760"; },
         "高度H1超出范围：应大于0且不大于10000mm"},
        {"quantity beyond 16 bits", [](MainPanelTexts& p) { p.coil[2] = "40000"; },
         "数量Qty超出范围：应在1至100之间"},
        {"quantity rounding to 0", [](MainPanelTexts& p) { p.coil[2] = "0.5"; },
         "数量Qty超出范围：应在1至100之间"},
        {"rows 21", [](MainPanelTexts& p) { p.coil[3] = "21"; }, "排数Row超出范围：应在1至20之间"},
        {"fin pitch zero", [](MainPanelTexts& p) { p.coil[4] = "0"; }, "片距FP超出范围：应大于0且不大于20mm"},
        {"tube diameter of 1e30", [](MainPanelTexts& p) { p.coil[11] = "1e30"; },
         "铜管外径OD超出范围：应大于0且不大于100mm"},
        {"row pitch 201", [](MainPanelTexts& p) { p.coil[14] = "201"; },
         "排距RD超出范围：应大于0且不大于200mm"},
        {"air flow zero", [](MainPanelTexts& p) { p.airflow = "0"; },
         "处理风量超出范围：应大于0且不大于1000000m3/h"},
        {"water temperature of 1e30", [](MainPanelTexts& p) { p.tw1 = "1e30"; },
         "水初温Tw1超出范围：应在-50至100℃之间"},
        {"water velocity 11", [](MainPanelTexts& p) { p.vw = "11"; }, "水流速Vw超出范围：应在0至10m/s之间"},
        {"water velocity letters", [](MainPanelTexts& p) { p.vw = "abc"; }, "水流速Vw不是有效数值"},
        {"air flow letters", [](MainPanelTexts& p) { p.airflow = "abc"; }, "处理风量不是有效数值"},
        {"air flow with a comma", [](MainPanelTexts& p) { p.airflow = "6,000"; }, "处理风量不是有效数值"},
        {"water velocity with a comma", [](MainPanelTexts& p) { p.vw = "1,5"; }, "水流速Vw不是有效数值"},
        // Saturated air at 13 °C holds 621.98 · 1497.81 / (101325 − 1497.81) = 9.33221 g/kg and has
        // i = 13.13 + 0.00933221 · 2524.92 = 36.693 kJ/kg. Within a unit of the shown third decimal
        // of d it is saturated air; beyond, no air.
        {"moisture beyond saturation",
         [](MainPanelTexts& p) {
             p.known2 = {true, false, false, false, true, false};
             p.state2[4] = "12";
         },
         "d2超出饱和：该状态空气已过饱和，不存在"},
        {"moisture a unit beyond the shown saturation",
         [](MainPanelTexts& p) {
             p.known2 = {true, false, false, false, true, false};
             // Within one unit of the shown third decimal still counts as saturated air: 9.333 −
             // 9.33221 = 0.0008 passes, while 9.334, 0.0018 beyond, is refused.
             p.state2[4] = "9.333"; // 0.0008 beyond
         },
         ""},
        {"moisture two units beyond the shown saturation",
         [](MainPanelTexts& p) {
             p.known2 = {true, false, false, false, true, false};
             p.state2[4] = "9.334"; // 0.0018 beyond
         },
         "d2超出饱和：该状态空气已过饱和，不存在"},
        // i 36.7 gives d = 1000 · (36.7 − 13.13) / 2524.92 = 9.3350 g/kg, 0.0028 beyond; i 36.6 gives
        // 9.2954.
        {"enthalpy beyond saturation",
         [](MainPanelTexts& p) {
             // The enthalpy is turned into moisture at the dry bulb before the saturation test, so
             // 36.7 fails and 36.6 passes.
             p.known2 = {true, false, true, false, false, false};
             p.state2[2] = "36.7";
         },
         "i2超出饱和：该状态空气已过饱和，不存在"},
        {"enthalpy below saturation",
         [](MainPanelTexts& p) {
             p.known2 = {true, false, true, false, false, false};
             p.state2[2] = "36.6";
         },
         ""},
        // 27 °C / 30 g/kg: saturated air at 27 °C holds 22.7 g/kg.
        {"entering moisture beyond saturation",
         [](MainPanelTexts& p) {
             p.known1 = {true, false, false, false, true, false};
             p.state1[0] = "27";
             p.state1[4] = "30";
         },
         "d1超出饱和：该状态空气已过饱和，不存在"},
    };
    // A refused case must show exactly one message equal to the whole expected text, mark
    // inputRefused and leave state and coil texts untouched. It must also empty the list
    // (pre-filled with "old") and the results.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.p.results = {"a", "b", "c", "d", "e", "f"};
        f.p.list = {"old"};
        c.change(f.p);
        // Snapshot taken after the change, so any difference afterwards is a rewrite by the check.
        const MainPanelTexts before = f.p;
        CheckRun r = f.Check();
        // Tests for the empty message without building a string.
        if (*c.message == 0) {
            EXPECT_EQ(r.outcome, CheckOutcome::Completed) << r.error;
            continue;
        }
        EXPECT_EQ(r.outcome, CheckOutcome::Failed);
        EXPECT_TRUE(r.inputRefused);
        ASSERT_EQ(f.messages.size(), 1u);
        EXPECT_EQ(f.messages[0], c.message);
        EXPECT_EQ(f.p.state1, before.state1);
        EXPECT_EQ(f.p.state2, before.state2);
        EXPECT_EQ(f.p.coil, before.coil);
        EXPECT_TRUE(f.p.list.empty());
        EXPECT_EQ(f.p.results, Texts6{});
    }
}

// Each of the coil panel's eleven input boxes holding letters (NumVal would read 0) is refused with
// its caption; the four boxes the check computes and the spare are not read as inputs.
TEST(CoilCheckSequence, LettersInTheCoilPanelAreRefusedNamingTheBox) {
    // Maps each coil input box to the caption used in the message and to the option name that
    // r.error uses instead.
    const struct {
        int box;
        const char* caption;
        const char* option;
    } boxes[] = {
        {0, "宽度B1", "--width"},        {1, "高度H1", "--height"},     {2, "数量Qty", "--qty"},
        {3, "排数Row", "--rows"},        {4, "片距FP", "--fin-pitch"},  {5, "片厚FT", "--fin-thickness"},
        {9, "水通路数Fl", "--circuits"}, {11, "铜管外径OD", "--od"},    {12, "铜管壁厚PT", "--wall"},
        {13, "管距PD", "--tube-pitch"},  {14, "排距RD", "--row-pitch"},
    };
    // Letters, a decimal comma ("2,6" would read as 2: 片距FP 2 gives Fs 91.8 instead of 72.4),
    // a number with text after it, and nothing at all.
    for (const char* text : {"abc", "2,6", "2.6mm", ""})
        for (const auto& b : boxes) {
            SCOPED_TRACE(std::string(b.caption) + " '" + text + "'");
            Fixture f;
            f.p.coil[b.box] = text;
            f.p.results = {"a", "b", "c", "d", "e", "f"};
            CheckRun r = f.Check();
            EXPECT_EQ(r.outcome, CheckOutcome::Failed);
            EXPECT_TRUE(r.inputRefused);
            ASSERT_EQ(f.messages.size(), 1u);
            EXPECT_EQ(f.messages[0], std::string(b.caption) + "不是有效数值");
            // The error text names the option form of the box, not its caption.
            EXPECT_EQ(r.error, std::string(b.option) + " is not a number");
            EXPECT_EQ(f.p.results, Texts6{});
            // A refused coil input stops the run before the geometry box is filled.
            EXPECT_EQ(f.p.coil[6], ""); // no geometry
        }
    // Boxes 6, 7, 8 and 10 are the computed ones and 15 is the spare; letters in them are never
    // read, so the check completes.
    for (int box : {6, 7, 8, 10, 15}) {
        Fixture f;
        f.p.coil[box] = "abc";
        EXPECT_EQ(f.Check().outcome, CheckOutcome::Completed) << box;
    }
}

// The same Fixture runs twice, so dv.Row shows the second read. 8.5 rounds to 8 and 9.5 to 10, and
// 10 is stored in dv even though the check then fails.
TEST(CoilCheckSequence, RowCountsRoundHalfToEven) {
    Fixture f;
    f.p.coil[3] = "8.5"; // read as 8
    ASSERT_EQ(f.Check().outcome, CheckOutcome::Completed);
    EXPECT_EQ(f.dv.Row, 8);
    f.p.coil[3] = "9.5"; // read as 10, which no correlation serves
    EXPECT_EQ(f.Check().outcome, CheckOutcome::Failed);
    EXPECT_EQ(f.dv.Row, 10);
}
