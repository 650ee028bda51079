#include <gtest/gtest.h>

#include <cmath>

#include "coil/CoilSettings.h"
#include "numbers/NumText.h"

using namespace quelvane;

namespace {

// The main window's design air flow, m³/h.
constexpr const char* kAirflow = "6000";

} // namespace

TEST(CoilSettings, DesignTextsGiveTheDesignAirFlowsAndGeometry) {
    DesignVars dv;
    CoilSettingsTexts t;
    ASSERT_TRUE(CoilSettingsUpdate(dv, t, kAirflow));
    EXPECT_EQ(t.airflow[0], "4104");
    EXPECT_EQ(t.airflow[1], "8208");
    // Results of the geometry in the panel: Fw, Fs, Fy, fin factor, fin-pass coefficient, net face.
    EXPECT_EQ(t.panel[6], "3523.1");
    EXPECT_EQ(t.panel[9], "72.4");
    EXPECT_EQ(t.panel[10], "0.76");
    EXPECT_EQ(t.panel[11], "2567.357");
    EXPECT_EQ(t.panel[12], "11.9079");
    EXPECT_EQ(t.panel[13], "0.5484887");
    // The face velocity follows the main window's air flow: 6000 / 3600 / 0.76.
    EXPECT_EQ(SngStr(dv.Vy), "2.19");
    EXPECT_EQ(dv.Row, 8);
    EXPECT_EQ(dv.Qty, 1);
    EXPECT_EQ(SngStr(dv.Fl), "1");
    // Boxes that are not read stay as they are.
    EXPECT_EQ(t.panel[14], "RK");
}

TEST(CoilSettings, AirFlowsAreCutToTheirWholePart) {
    struct Case {
        const char *width, *height, *qty, *v0, *v1, *flow0, *flow1;
    } cases[] = {
        {"1200", "760", "1", "1.5", "3.0", "4924", "9849"}, // 4924.8 and 9849.6
        {"1000", "760", "2", "1.5", "3.0", "8208", "16416"},
        {"1000", "760", "1", "", "abc", "", ""},            // no number: no air flow
        {"1000", "760", "1", "1,5", "2.5x", "", ""},        // not wholly a number (NumVal: 1, 2.5)
        {"1000", "760", "1", "2.5", "-1", "6840", "-2736"}, // floor, not truncation, below zero
        {"1000", "760", "1", "1e999", "3", "", "8208"},     // no finite air flow: box emptied
    };
    for (const auto& c : cases) {
        DesignVars dv;
        CoilSettingsTexts t;
        t.lists = {c.width, c.height, c.qty};
        t.velocity = {c.v0, c.v1};
        ASSERT_TRUE(CoilSettingsUpdate(dv, t, kAirflow)) << c.width;
        EXPECT_EQ(t.airflow[0], c.flow0) << c.width << " " << c.v0;
        EXPECT_EQ(t.airflow[1], c.flow1) << c.width << " " << c.v1;
    }
}

TEST(CoilSettings, FailedConversionStopsWhereItFailsAndNamesTheBox) {
    struct Case {
        const char* name;
        void (*edit)(CoilSettingsTexts&);
        const char* message;
        bool pdStored, b1Stored, h1Stored;
    } cases[] = {
        {"empty width", [](CoilSettingsTexts& t) { t.lists[0] = ""; }, "换热器宽必须是数值", true, false,
         false},
        {"lone minus height", [](CoilSettingsTexts& t) { t.lists[1] = "-"; }, "换热器高必须是数值", true,
         true, false},
        {"lone point quantity", [](CoilSettingsTexts& t) { t.lists[2] = "."; }, "数量必须是数值", true, true,
         true},
        {"quantity beyond 16 bits", [](CoilSettingsTexts& t) { t.lists[2] = "40000"; },
         "数量必须在-32768至32767之间", true, true, true},
        {"width beyond single range", [](CoilSettingsTexts& t) { t.lists[0] = "1e39"; },
         "换热器宽超出数值范围", true, false, false},
        {"row text", [](CoilSettingsTexts& t) { t.panel[7] = "8排"; }, "排数必须是数值", true, false, false},
        {"tube pitch", [](CoilSettingsTexts& t) { t.panel[2] = "x"; }, "管距必须是数值", false, false, false},
    };
    for (const auto& c : cases) {
        // The record holds the values of an earlier recompute with other texts.
        DesignVars dv;
        CoilSettingsTexts before;
        before.lists = {"800", "608", "2"};
        before.panel[2] = "40";
        ASSERT_TRUE(CoilSettingsUpdate(dv, before, kAirflow));
        const DesignVars old = dv;

        CoilSettingsTexts t;
        c.edit(t);
        const CoilSettingsTexts shown = t;
        CoilSettingsFailure f;
        EXPECT_FALSE(CoilSettingsUpdate(dv, t, kAirflow, &f)) << c.name;
        EXPECT_EQ(f.message, c.message) << c.name;
        // No text of the window changes.
        EXPECT_EQ(t.panel, shown.panel) << c.name;
        EXPECT_EQ(t.airflow, shown.airflow) << c.name;
        // Fields before the failing conversion are stored anew, later ones keep their values.
        EXPECT_EQ(dv.OD, 15.88f) << c.name;
        EXPECT_EQ(dv.PD, c.pdStored ? 38.0f : old.PD) << c.name;
        EXPECT_EQ(dv.B1, c.b1Stored ? 1000.0f : old.B1) << c.name;
        EXPECT_EQ(dv.H1, c.h1Stored ? 760.0f : old.H1) << c.name;
        EXPECT_EQ(dv.Qty, old.Qty) << c.name;
        // The geometry did not run.
        EXPECT_EQ(dv.Fy, old.Fy) << c.name;
        EXPECT_EQ(dv.Fs.Text(), old.Fs.Text()) << c.name;
    }
}

TEST(CoilSettings, HeightSnapsToTheNearestEvenMultipleOfThePitch) {
    struct Case {
        const char *height, *snapped;
    } cases[] = {
        {"1000", "988"},  // 13.16 pairs of 38
        {"1178", "1216"}, // 15.5 pairs: ties go to the even 16
        {"1102", "1064"}, // 14.5 pairs: to the even 14
        {"760", "760"},   {"10", "0"}, {" 800 ", "836"}, {"-10", "0"}, {"1e3", "988"},
    };
    DesignVars dv;
    CoilSettingsTexts t;
    ASSERT_TRUE(CoilSettingsUpdate(dv, t, kAirflow)); // PD 38 stored
    for (const auto& c : cases) {
        std::string h = c.height;
        ASSERT_TRUE(SnapHeight(dv, h)) << c.height;
        EXPECT_EQ(h, c.snapped) << c.height;
    }
    // A pitch a single does not hold exactly snaps on the pitch as shown: 32.91 is stored as
    // 32.9099998..., shown "32.91", so 3 pairs make 197.46 (not 197.459999084473); 25.4 mm tubes
    // on a 760 mm height: 760 / 50.8 = 14.96, 15 pairs make 762.
    dv.PD = 32.91f;
    std::string h = "200";
    ASSERT_TRUE(SnapHeight(dv, h));
    EXPECT_EQ(h, "197.46");
    dv.PD = 25.4f;
    h = "760";
    ASSERT_TRUE(SnapHeight(dv, h));
    EXPECT_EQ(h, "762");
}

TEST(CoilSettings, HeightSnapFailures) {
    struct Case {
        const char* height;
        float pd;
        const char* message;
    } cases[] = {
        {"", 38, "换热器高必须是数值"},
        {"76O", 38, "换热器高必须是数值"},
        {"760", 0, "管距必须是非零数值"},
        {"1e308", 1e-30f, "换热器高超出数值范围"},
    };
    for (const auto& c : cases) {
        DesignVars dv;
        dv.PD = c.pd;
        std::string h = c.height;
        CoilSettingsFailure f;
        EXPECT_FALSE(SnapHeight(dv, h, &f)) << c.height;
        EXPECT_EQ(f.message, c.message) << c.height;
        EXPECT_EQ(h, c.height);
    }
}

TEST(CoilSettings, ListTextsComeBackNormalised) {
    struct Case {
        int k;
        const char *text, *normalised;
    } cases[] = {
        {0, "1000.0", "1000"}, {1, "0760", "760"}, {2, "1", "1"}, {0, " 1.20e3 ", "1200"}, {2, "2.50", "2.5"},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        ASSERT_TRUE(NormaliseListText(c.k, s)) << c.text;
        EXPECT_EQ(s, c.normalised);
    }
    std::string bad = "12a";
    CoilSettingsFailure f;
    EXPECT_FALSE(NormaliseListText(1, bad, &f));
    EXPECT_EQ(bad, "12a");
    EXPECT_EQ(f.message, "换热器高必须是数值");
}

TEST(CoilSettings, ListEntries) {
    auto w = ListEntries(0, "38");
    ASSERT_EQ(w.size(), 60u);
    EXPECT_EQ(w.front(), "250");
    EXPECT_EQ(w[1], "300");
    EXPECT_EQ(w.back(), "3200");
    auto h = ListEntries(1, "38");
    ASSERT_EQ(h.size(), 20u);
    EXPECT_EQ(h.front(), "228");
    EXPECT_EQ(h[1], "304");
    EXPECT_EQ(h.back(), "1672");
    EXPECT_EQ(ListEntries(1, "32.91").front(), "197.46"); // the pitch text read as a double
    auto q = ListEntries(2, "38");
    EXPECT_EQ(q, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST(CoilSettings, MainPanelTextsFromTheRecord) {
    DesignVars dv;
    CoilSettingsTexts t;
    ASSERT_TRUE(CoilSettingsUpdate(dv, t, kAirflow));
    auto p = MainCoilPanelTexts(dv);
    const std::array<std::string, 16> want{"1000", "760", "1",      "8",     "2.6",  "0.15", "0.76",  "2.19",
                                           "72.4", "1",   "3523.1", "15.88", "0.45", "38",   "32.91", ""};
    EXPECT_EQ(p, want);
    // Water circuits and rows as the option groups set them.
    t.panel[8] = "1.5";
    t.panel[7] = "6";
    ASSERT_TRUE(CoilSettingsUpdate(dv, t, kAirflow));
    p = MainCoilPanelTexts(dv);
    EXPECT_EQ(p[3], "6");
    EXPECT_EQ(p[9], "1.5");
}

// The families' texts, and the geometry each gives. The first is the window's own design data;
// every pitch pair is the staggered equilateral layout (row pitch = pitch × sin 60°, to the
// texts' rounding), and the tube wall leaves a water bore.
TEST(CoilSettings, TubeFamiliesCarryTheirPanelTexts) {
    struct Case {
        const char *caption, *od, *pt, *pd, *rd, *ft;
    } cases[] = {
        {"Φ15.88 (5/8″)", "15.88", "0.45", "38", "32.91", "0.15"},
        {"Φ9.52 (3/8″)", "9.52", "0.35", "25.4", "22", "0.115"},
        {"Φ12.7 (1/2″)", "12.7", "0.41", "31.75", "27.5", "0.13"},
    };
    const auto& f = TubeFamilies();
    ASSERT_EQ(f.size(), std::size(cases));
    const CoilSettingsTexts design;
    EXPECT_EQ(f[0].od, design.panel[0]);
    EXPECT_EQ(f[0].pt, design.panel[1]);
    EXPECT_EQ(f[0].pd, design.panel[2]);
    EXPECT_EQ(f[0].rd, design.panel[3]);
    EXPECT_EQ(f[0].ft, design.panel[4]);
    for (size_t i = 0; i < f.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(f[i].caption, c.caption);
        EXPECT_EQ(f[i].od, c.od) << c.caption;
        EXPECT_EQ(f[i].pt, c.pt) << c.caption;
        EXPECT_EQ(f[i].pd, c.pd) << c.caption;
        EXPECT_EQ(f[i].rd, c.rd) << c.caption;
        EXPECT_EQ(f[i].ft, c.ft) << c.caption;
        const double pd = NumVal(f[i].pd), rd = NumVal(f[i].rd);
        EXPECT_NEAR(rd, pd * std::sqrt(3.0) / 2, 0.01) << c.caption;
    }
}

// A 9.52 mm family in the panel: the recompute takes its tubes. Tubes per row on the 760 mm
// height: 760 / 25.4 = 29.92, rounded to 30; the water flow area of one circuit per row is
// 30 × 3.14 × ((9.52 − 2 × 0.35) / 2)² = 30 × 3.14 × 4.41² = 30 × 3.14 × 19.4481 = 1832.01 mm²,
// to one decimal 1832.
TEST(CoilSettings, ApplyingAFamilyWritesTheTubePanel) {
    DesignVars dv;
    CoilSettingsTexts t;
    ApplyTubeFamily(TubeFamilies()[1], t);
    EXPECT_EQ(t.panel[0], "9.52");
    EXPECT_EQ(t.panel[1], "0.35");
    EXPECT_EQ(t.panel[2], "25.4");
    EXPECT_EQ(t.panel[3], "22");
    EXPECT_EQ(t.panel[4], "0.115");
    EXPECT_EQ(t.panel[5], "2.6"); // fin pitch stays with its option group
    ASSERT_TRUE(CoilSettingsUpdate(dv, t, kAirflow));
    EXPECT_EQ(SngStr(dv.OD), "9.52");
    EXPECT_EQ(dv.TubesPerRow, 30);
    EXPECT_EQ(SngStr(dv.Fw), "1832");
    const auto heights = ListEntries(1, t.panel[2]);
    ASSERT_EQ(heights.size(), 20u);
    EXPECT_EQ(heights.front(), "152.4"); // 6 × 25.4
    EXPECT_EQ(heights.back(), "1117.6"); // 44 × 25.4
}

// Choosing a family in the window: the panel takes its texts and the height snaps to an even
// number of its tubes. 12.7 mm on 31.75 mm: 760 / 63.5 = 11.97, 12 pairs make 762 mm, 24 tubes a
// row; back to the 15.88 mm family: 762 / 76 = 10.03, 10 pairs make 760 mm again.
TEST(CoilSettings, ChoosingAFamilySnapsTheHeightToItsPitch) {
    DesignVars dv;
    CoilSettingsTexts t;
    EXPECT_EQ(TubeFamilyOf(t), 0);
    ASSERT_TRUE(ChooseTubeFamily(dv, t, 2, kAirflow));
    EXPECT_EQ(TubeFamilyOf(t), 2);
    EXPECT_EQ(t.panel[0], "12.7");
    EXPECT_EQ(t.lists[1], "762");
    EXPECT_EQ(dv.TubesPerRow, 24);
    EXPECT_EQ(SngStr(dv.H1), "762");
    ASSERT_TRUE(ChooseTubeFamily(dv, t, 0, kAirflow));
    EXPECT_EQ(t.lists[1], "760");
    EXPECT_EQ(t.airflow[0], "4104");
    EXPECT_EQ(t.panel[6], "3523.1"); // the design coil's water flow area again

    t.panel[1] = "0.5"; // a wall of no family
    EXPECT_EQ(TubeFamilyOf(t), -1);
    t.lists[0] = "abc";
    CoilSettingsFailure f;
    EXPECT_FALSE(ChooseTubeFamily(dv, t, 1, kAirflow, &f));
    EXPECT_EQ(t.panel[1], "0.35");
    EXPECT_EQ(f.message, "换热器宽必须是数值");
    EXPECT_FALSE(ChooseTubeFamily(dv, t, 3, kAirflow, &f));
}
