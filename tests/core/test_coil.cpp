/*
 * Checks the coil geometry, the heat-transfer coefficient and the cooling-coil check against fixed
 * printed digits. Each test builds a DesignVars record, either from DefaultCoil for geometry
 * inputs or from WorkedCheck, which adds the geometry results and the air and water states. It
 * then runs BLQ_Geometry, BLQ_KValue or BLQ_Check and compares fields as text through SngStr,
 * IntStr or Text(). BLQ_Geometry takes the air flow from its text argument, not from G, and a
 * failing geometry step leaves its target as it was. BLQ_Check runs numbered steps and stops at
 * the first failure, naming the step and giving English and Chinese messages, while later results
 * keep their old values. Several tests pin where single rather than double precision is used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "coil/Coil.h"
#include "numbers/NumText.h"

using namespace quelvane;

namespace {

// The main window's default coil data.
DesignVars DefaultCoil() {
    // H1 760 on PD 38 is exactly 20 tubes per row, the count DefaultCoilToThePrintedDigit expects.
    DesignVars dv;
    dv.B1 = 1000;
    dv.H1 = 760;
    dv.Qty = 1;
    dv.Row = 8;
    dv.FP = 2.6f;
    dv.FT = 0.15f;
    dv.Fl = 1.0f;
    dv.OD = 15.88f;
    dv.PT = 0.45f;
    dv.PD = 38;
    dv.RD = 32.91f;
    return dv;
}

// The worked check example: the default coil's geometry results and the design air states.
DesignVars WorkedCheck() {
    // Fs 72.4, Fw 3523.1 and Vy 2.19 are the printed geometry results of the default coil, so
    // BLQ_Check can run without BLQ_Geometry. GeometryThenCheckOfTheDefaultCoil confirms that both
    // paths give the same Eg and TAch.
    DesignVars dv = DefaultCoil();
    dv.Fs = 72.4f;
    dv.Fw = 3523.1f;
    dv.Vy = 2.19f;
    dv.t1 = 34;
    dv.i1 = 90.7f;
    dv.d1 = 21.994f;
    dv.rou1 = 1.15f;
    dv.t2 = 13;
    dv.i2 = 35.5f;
    dv.d2 = 8.859f;
    // G 6000 matches the "6000" air-flow text passed to BLQ_Geometry, so geometry and check
    // describe the same air flow.
    dv.G = 6000;
    dv.Tw1 = 7;
    dv.Vw = 1.5f;
    return dv;
}

// Every geometry result as text, 7 significant digits.
struct GeometryTexts {
    // The fields are strings so that each comparison is of the printed digits, and a mismatch
    // shows both texts.
    std::string TubesPerRow, TubeInArea, TubeOutArea, Fy, Fw, TubeSurfPerM, FinSurfPerM, SurfPerM, Fs, Vy,
        FinFactor, FinPassCoef, NetFaceRatio;
};

// Fs and NetFaceRatio are formatted by their own Text() because they can hold either a single or a
// double (see IsSingle). TubesPerRow goes through IntStr and the rest through SngStr.
GeometryTexts Texts(const DesignVars& dv) {
    return {IntStr(dv.TubesPerRow), SngStr(dv.TubeInArea),   SngStr(dv.TubeOutArea), SngStr(dv.Fy),
            SngStr(dv.Fw),          SngStr(dv.TubeSurfPerM), SngStr(dv.FinSurfPerM), SngStr(dv.SurfPerM),
            dv.Fs.Text(),           SngStr(dv.Vy),           SngStr(dv.FinFactor),   SngStr(dv.FinPassCoef),
            dv.NetFaceRatio.Text()};
}

// Each field is a separate expectation, with the case name streamed, so one run reports every
// wrong field of the failing case.
void ExpectGeometry(const GeometryTexts& got, const GeometryTexts& want, const std::string& name) {
    EXPECT_EQ(got.TubesPerRow, want.TubesPerRow) << name;
    EXPECT_EQ(got.TubeInArea, want.TubeInArea) << name;
    EXPECT_EQ(got.TubeOutArea, want.TubeOutArea) << name;
    EXPECT_EQ(got.Fy, want.Fy) << name;
    EXPECT_EQ(got.Fw, want.Fw) << name;
    EXPECT_EQ(got.TubeSurfPerM, want.TubeSurfPerM) << name;
    EXPECT_EQ(got.FinSurfPerM, want.FinSurfPerM) << name;
    EXPECT_EQ(got.SurfPerM, want.SurfPerM) << name;
    EXPECT_EQ(got.Fs, want.Fs) << name;
    EXPECT_EQ(got.Vy, want.Vy) << name;
    EXPECT_EQ(got.FinFactor, want.FinFactor) << name;
    EXPECT_EQ(got.FinPassCoef, want.FinPassCoef) << name;
    EXPECT_EQ(got.NetFaceRatio, want.NetFaceRatio) << name;
}

} // namespace

TEST(CoilGeometry, DefaultCoilToThePrintedDigit) {
    DesignVars dv = DefaultCoil();
    BLQ_Geometry(dv, "6000");
    ExpectGeometry(Texts(dv),
                   {"20", "176.1543", "0.0001979569", "0.76", "3523.1", "0.04699108", "0.4052599", "0.452251",
                    "72.4", "2.19", "2567.357", "11.9079", "0.5484887"},
                   "defaults");
    // The exact float comparison shows that the text "0.0001979569" is the stored single itself,
    // not a rounding of a nearby value.
    EXPECT_EQ(dv.TubeOutArea, 1.979569e-4f);
    EXPECT_TRUE(dv.Fs.IsSingle());
    EXPECT_TRUE(dv.NetFaceRatio.IsSingle());
}

// Each failing step keeps its target (preset here to values no step would compute) and the
// following steps go on with whatever that target holds.
TEST(CoilGeometry, FailingStepsKeepTheirTargets) {
    // prepare makes one geometry step fail by zeroing or enlarging an input, and presets that
    // step's target to a value no step would produce.
    struct Case {
        const char* name;
        void (*prepare)(DesignVars&);
        GeometryTexts want;
    } cases[] = {
        {"PD = 0: tubes per row and Fs kept; Fw, FinPassCoef, NetFaceRatio use them",
         [](DesignVars& dv) {
             // With PD 0 the tubes-per-row step fails and 10 stays. Fw then halves (1761.5 =
             // 3523.1 / 2, 10 tubes instead of 20), and the preset Fs 36.2 halves FinPassCoef to
             // 5.953948 = 11.9079 / 2.
             dv.PD = 0;
             dv.TubesPerRow = 10;
             dv.Fs = 36.2f;
         },
         {"10", "176.1543", "0.0001979569", "0.76", "1761.5", "0.04699108", "-0.07621341", "-0.02922233",
          "36.2", "2.19", "-165.8905", "5.953948", "0.7453693"}},
        {"FP = 0: both surfaces and NetFaceRatio kept, SurfPerM their sum",
         [](DesignVars& dv) {
             // FP 0 stops the fin step, so both per-metre surfaces keep 0.25 and 0.5 and SurfPerM
             // is 0.75. Fs follows SurfPerM: 0.75 / 0.452251 ≈ 120 / 72.4.
             dv.FP = 0;
             dv.TubeSurfPerM = 0.25f;
             dv.FinSurfPerM = 0.5f;
             dv.NetFaceRatio = 0.3f;
         },
         {"20", "176.1543", "0.0001979569", "0.76", "3523.1", "0.25", "0.5", "0.75", "120", "2.19",
          "4257.631", "19.73684", "0.3"}},
        {"Fy = 0 (Qty 0): Vy, FinPassCoef, NetFaceRatio kept",
         [](DesignVars& dv) {
             // Qty 0 makes Fy 0, so every step dividing by Fy fails and Vy, FinPassCoef and
             // NetFaceRatio keep their preset 9.
             dv.Qty = 0;
             dv.Vy = 9;
             dv.FinPassCoef = 9;
             dv.NetFaceRatio = 9.0f;
         },
         {"20", "176.1543", "0.0001979569", "0", "3523.1", "0.04699108", "0.4052599", "0.452251", "72.4", "9",
          "2567.357", "9", "9"}},
        {"Row = 0: FinPassCoef kept",
         [](DesignVars& dv) {
             // Row 0 gives Fs 0 and a zero divisor Row × Fy, so FinPassCoef keeps 9.
             dv.Row = 0;
             dv.FinPassCoef = 9;
         },
         {"20", "176.1543", "0.0001979569", "0.76", "3523.1", "0.04699108", "0.4052599", "0.452251", "0",
          "2.19", "2567.357", "9", "0.5484887"}},
        {"OD = 2 PT: FinFactor kept",
         [](DesignVars& dv) {
             // OD 0.9 equals 2 × PT 0.45, leaving no bore: TubeInArea and Fw become 0 and the
             // FinFactor step fails.
             dv.OD = 0.9f;
             dv.FinFactor = 9;
         },
         {"20", "0", "6.3585E-07", "0.76", "0", "0.002663222", "0.4812285", "0.4838917", "77.4", "2.19", "9",
          "12.73026", "0.9199336"}},
        {"H1 / PD beyond 16 bits: tubes per row kept",
         [](DesignVars& dv) {
             // 1e6 / 1 does not fit the 16-bit tube count, so 9 is kept. Vy prints 0 because 6000
             // / 3600 / 1000 ≈ 0.0017, which rounds to 0 at the two decimals that give 2.19 for
             // the default.
             dv.H1 = 1e6f;
             dv.PD = 1;
             dv.TubesPerRow = 9;
         },
         {"9", "176.1543", "0.0001979569", "1000", "1585.4", "0.04699108", "-0.06354306", "-0.01655198",
          "-132415.8", "0", "-93.96295", "-16.55198", "0.9421153"}},
    };
    // Each case starts from a fresh default record, so one case's presets never reach the next.
    for (const auto& c : cases) {
        DesignVars dv = DefaultCoil();
        c.prepare(dv);
        BLQ_Geometry(dv, "6000");
        ExpectGeometry(Texts(dv), c.want, c.name);
    }
}

// The divisor Row × Fy is a single: 3 × 0.9804 taken in double would give 11.8999.
TEST(CoilGeometry, FinPassCoefficientDividesBySingleFaceArea) {
    // With B1 1290 and Row 3, the face area multiplied by the row count must be rounded to a
    // single before dividing.
    DesignVars dv = DefaultCoil();
    dv.B1 = 1290;
    dv.Row = 3;
    BLQ_Geometry(dv, "6000");
    EXPECT_EQ(dv.Fs.Text(), "35");
    EXPECT_EQ(SngStr(dv.FinPassCoef), "11.89991");
}

// Tubes per row rounds half to even: 779 / 38 = 20.5 gives 20, and 817 / 38 = 21.5 gives 22.
TEST(CoilGeometry, TubesPerRowRoundsHalfToEven) {
    struct Case {
        float H1;
        int16_t tubes;
    } cases[] = {{779, 20}, {817, 22}, {760, 20}};
    for (const auto& c : cases) {
        DesignVars dv = DefaultCoil();
        dv.H1 = c.H1; // H1 / 38 = 20.5, 21.5, 20
        BLQ_Geometry(dv, "6000");
        EXPECT_EQ(dv.TubesPerRow, c.tubes) << c.H1;
    }
}

// Vy is read from the leading number of the text, so "  6000 m3/h" counts as 6000. A text with no
// number gives 0 and overwrites the preset 7. For "3000": 3000 / 3600 / 0.76 = 1.0965, which
// prints "1.1".
TEST(CoilGeometry, FaceVelocityFollowsTheAirFlowText) {
    struct Case {
        const char* text;
        const char* Vy;
    } cases[] = {{"6000", "2.19"}, {"3000", "1.1"}, {"  6000 m3/h", "2.19"}, {"abc", "0"}, {"", "0"}};
    for (const auto& c : cases) {
        DesignVars dv = DefaultCoil();
        // G 12345 would change Vy if the geometry read it, so the expected "2.19" shows that it
        // does not.
        dv.G = 12345; // the field G plays no part
        dv.Vy = 7;
        BLQ_Geometry(dv, c.text);
        EXPECT_EQ(SngStr(dv.Vy), c.Vy) << '"' << c.text << '"';
    }
}

// Qty 2 doubles Fy to 1.52, which halves Vy (1.0965 → "1.1") and FinPassCoef. Fs and Fw are per
// coil and stay the same.
TEST(CoilGeometry, QuantityEntersTheFaceAreaOnly) {
    DesignVars dv = DefaultCoil();
    dv.Qty = 2;
    BLQ_Geometry(dv, "6000");
    EXPECT_EQ(SngStr(dv.Fy), "1.52");
    EXPECT_EQ(dv.Fs.Text(), "72.4");
    EXPECT_EQ(SngStr(dv.Fw), "3523.1");
    EXPECT_EQ(SngStr(dv.Vy), "1.1");
    EXPECT_EQ(SngStr(dv.FinPassCoef), "5.953948"); // half of 11.9079
    EXPECT_EQ(dv.NetFaceRatio.Text(), "0.7742443");
}

// A pitch typed as 1.6 mm means 625 fins per metre; the double quotient 1000 / 1.60000002 would
// give 624.
TEST(CoilGeometry, FinCountOfATypedPitchIsWhole) {
    // FP 1.6 is held as 1.60000002 in a single, yet the fin count must come out as 625.
    DesignVars dv = DefaultCoil();
    dv.FP = 1.6f;
    BLQ_Geometry(dv, "6000");
    EXPECT_EQ(SngStr(dv.TubeSurfPerM), "0.04518852"); // 624 fins would give 0.045196
    EXPECT_EQ(SngStr(dv.FinSurfPerM), "0.658942");
}

TEST(CoilKValue, SixRowCountsToThePrintedDigit) {
    struct Case {
        int16_t rows;
        const char *K, *DHg, *DHs, *DHw;
    } cases[] = {
        {1, "81.21536", "16.07075", "28.70142", "11.58717"},
        {2, "81.21536", "32.14151", "57.40284", "11.58717"},
        {3, "81.21536", "48.21226", "86.10426", "11.58717"},
        {4, "77.51814", "57.83463", "106.2185", "17.82861"},
        {6, "79.68575", "82.80756", "170.5037", "20.61521"},
        {8, "74.17381", "117.2175", "213.8287", "28.70491"},
    };
    for (const auto& c : cases) {
        // A default record holds only Vy, Xi and Vw here; BLQ_KValue reads no geometry.
        DesignVars dv;
        dv.Vy = 2.5f;
        dv.Xi = 1.5f;
        dv.Vw = 1.2f;
        EXPECT_TRUE(BLQ_KValue(dv, c.rows)) << c.rows;
        EXPECT_EQ(SngStr(dv.K), c.K) << c.rows;
        EXPECT_EQ(SngStr(dv.DHg), c.DHg) << c.rows;
        EXPECT_EQ(SngStr(dv.DHs), c.DHs) << c.rows;
        EXPECT_EQ(SngStr(dv.DHw), c.DHw) << c.rows;
    }
}

// Ca, nV, nX, Cw and 0.8 are single-precision constants: written as doubles they would give 62.36552.
TEST(CoilKValue, SinglePrecisionConstants) {
    DesignVars dv;
    dv.Vy = 1.5f;
    dv.Xi = 1.5f;
    dv.Vw = 1.2f;
    ASSERT_TRUE(BLQ_KValue(dv, 4));
    EXPECT_EQ(SngStr(dv.K), "62.36553");
}

TEST(CoilKValue, UnservedRowCountsChangeNothing) {
    // For a row count outside 1, 2, 3, 4, 6 and 8, BLQ_KValue still returns true but stores
    // nothing. A caller must therefore ask RowCountServed to tell this case apart from a computed
    // result.
    for (int16_t rows : {0, 5, 7, 9, -1}) {
        DesignVars dv;
        dv.Vy = 2.5f;
        dv.Xi = 1.5f;
        dv.Vw = 1.2f;
        dv.K = 1, dv.DHg = 2, dv.DHs = 3, dv.DHw = 4;
        EXPECT_TRUE(BLQ_KValue(dv, rows)) << rows;
        EXPECT_FALSE(RowCountServed(rows)) << rows;
        EXPECT_EQ(dv.K, 1) << rows;
        EXPECT_EQ(dv.DHg, 2) << rows;
        EXPECT_EQ(dv.DHs, 3) << rows;
        EXPECT_EQ(dv.DHw, 4) << rows;
    }
    for (int16_t rows : {1, 2, 3, 4, 6, 8})
        EXPECT_TRUE(RowCountServed(rows)) << rows;
}

// Each case makes the coefficient step fail through a zero or negative Vy, Xi or Vw. BLQ_KValue
// then returns false, writes 2 through the optional step pointer, and leaves all four outputs at
// their markers.
TEST(CoilKValue, FailingCoefficientStepStoresNothing) {
    struct Case {
        const char* name;
        int16_t rows;
        float Vy, Xi, Vw;
    } cases[] = {
        {"Vw 0, 4 rows", 4, 2.5f, 1.5f, 0}, {"Vy 0", 8, 0, 1.5f, 1.2f},
        {"Xi 0", 6, 2.5f, 0, 1.2f},         {"Xi < 0, 4 rows", 4, 2.5f, -1, 1.2f},
        {"Vy < 0", 8, -2.5f, 1.5f, 1.2f},   {"Vw < 0", 2, 2.5f, 1.5f, -1},
    };
    for (const auto& c : cases) {
        DesignVars dv;
        dv.Vy = c.Vy, dv.Xi = c.Xi, dv.Vw = c.Vw;
        dv.K = 1, dv.DHg = 2, dv.DHs = 3, dv.DHw = 4;
        int step = 0;
        EXPECT_FALSE(BLQ_KValue(dv, c.rows, &step)) << c.name;
        EXPECT_EQ(step, 2) << c.name;
        EXPECT_EQ(dv.K, 1) << c.name;
        EXPECT_EQ(dv.DHg, 2) << c.name;
        EXPECT_EQ(dv.DHs, 3) << c.name;
        EXPECT_EQ(dv.DHw, 4) << c.name;
    }
    // With 8 rows the wet coefficient's exponent is 1: a negative Xi has a value.
    DesignVars dv;
    // For 8 rows the exponent on Xi is 1, so Xi -1.5 still gives a nonzero K without failing.
    dv.Vy = 2.5f, dv.Xi = -1.5f, dv.Vw = 1.2f;
    EXPECT_TRUE(BLQ_KValue(dv, 8));
    EXPECT_NE(dv.K, 0);
}

TEST(CoilCheck, WorkedExampleToThePrintedDigit) {
    DesignVars dv = WorkedCheck();
    // Called with no callback, BLQ_Check runs every step on the worked example.
    CheckResult r = BLQ_Check(dv);
    ASSERT_EQ(r.outcome, CheckOutcome::Completed) << r.error;
    EXPECT_EQ(r.failedStep, 0);
    EXPECT_EQ(r.error, "");
    const struct {
        const char* name;
        float value;
        const char* text;
    } fields[] = {
        {"Xi", dv.Xi, "2.602546"},     {"K", dv.K, "112.1833"},
        {"DHg", dv.DHg, "93.10001"},   {"DHs", dv.DHs, "182.178"},
        {"DHw", dv.DHw, "44.15628"},   {"W", dv.W, "5.28465"},
        {"Beta", dv.Beta, "1.612132"}, {"Gamma", dv.Gamma, "0.227746"},
        {"Eg", dv.Eg, "0.7620248"},    {"EgNeed", dv.EgNeed, "0.7777778"},
        {"Q", dv.Q, "105.8"},          {"Tw2", dv.Tw2, "11.78267"},
        {"PipeDia", dv.PipeDia, "58"}, {"TAch", r.TAch, "13.42533"},
        {"DHa", r.DHa, "182.178"},
    };
    for (const auto& f : fields)
        EXPECT_EQ(SngStr(f.value), f.text) << f.name;
    // PipeDia 58 lies in the 49 to 60 band that PipeClassBoundaries assigns to DN50.
    EXPECT_EQ(r.PipeClass, "DN50");
    EXPECT_EQ(RoundStr(r.TAch, 1), "13.4");
    // SafetyFactor uses TAch rounded to one decimal: 1 − (13.4 − 13.0) / 21.0 = 0.980952…,
    // compared exactly as a double.
    EXPECT_EQ(r.SafetyFactor, 1 - (13.4 - 13.0) / 21.0);
    EXPECT_EQ(DblStr(r.SafetyFactor), "0.980952380952381");
    EXPECT_EQ(PatternStr(r.SafetyFactor, 2), "0.98");
}

TEST(CoilCheck, GeometryThenCheckOfTheDefaultCoil) {
    DesignVars dv = WorkedCheck();
    // Clearing Fs, Fw and Vy makes the check depend on the values BLQ_Geometry writes.
    dv.Fs = GeneralNum(), dv.Fw = 0, dv.Vy = 0;
    BLQ_Geometry(dv, "6000");
    CheckResult r = BLQ_Check(dv);
    ASSERT_EQ(r.outcome, CheckOutcome::Completed) << r.error;
    EXPECT_EQ(SngStr(dv.Eg), "0.7620248");
    EXPECT_EQ(SngStr(r.TAch), "13.42533");
}

TEST(CoilCheck, EqualDryBulbsStopWithNoEffect) {
    DesignVars dv = WorkedCheck();
    dv.t2 = 34;
    dv.Xi = 7, dv.K = 7, dv.W = 7, dv.Q = 7, dv.PipeDia = 7;
    // The callback runs after Xi is computed (see WaterVelocityReadBeforeTheCoefficient). If it is
    // never reached, the check ended at its first step: equal dry bulbs give Stopped with no error
    // and no result changed.
    CheckResult r = BLQ_Check(dv, [](DesignVars&) { ADD_FAILURE() << "the check went past its first step"; });
    EXPECT_EQ(r.outcome, CheckOutcome::Stopped);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(dv.Xi, 7);
    EXPECT_EQ(dv.K, 7);
    EXPECT_EQ(dv.W, 7);
    EXPECT_EQ(dv.Q, 7);
    EXPECT_EQ(dv.PipeDia, 7);
}

// Each failing step ends the check there: results before it are new, results from it on keep the
// marker 7 they held before the check.
TEST(CoilCheck, EachFailingStepIsNamed) {
    // step is the failing step BLQ_Check must report; error and errorZh are substrings of its two
    // messages.
    struct Case {
        const char* name;
        void (*prepare)(DesignVars&);
        int step;
        const char* error;   // part of the English message
        const char* errorZh; // part of the Chinese message
    } cases[] = {
        {"row count 5", [](DesignVars& dv) { dv.Row = 5; }, 3,
         "the heat-transfer correlations serve 1, 2, 3, 4, 6 and 8 rows", "排数必须是1、2、3、4、6或8"},
        {"row count 0", [](DesignVars& dv) { dv.Row = 0; }, 3, "serve 1, 2, 3, 4, 6 and 8 rows", "排数"},
        {"i1 = i2", [](DesignVars& dv) { dv.i2 = dv.i1; }, 3, "wet coefficient is zero", "析湿系数为零"},
        {"Xi < 0 with 6 rows",
         [](DesignVars& dv) {
             dv.Row = 6;
             dv.i2 = 95;
         },
         3, "wet coefficient is negative", "析湿系数为负"},
        {"Vy = 0", [](DesignVars& dv) { dv.Vy = 0; }, 3, "face velocity is zero", "迎面风速为零"},
        {"Vy < 0", [](DesignVars& dv) { dv.Vy = -1; }, 3, "face velocity is negative", "迎面风速为负"},
        {"Vw = 0", [](DesignVars& dv) { dv.Vw = 0; }, 3, "water velocity is zero", "水流速为零"},
        {"Vw < 0", [](DesignVars& dv) { dv.Vw = -1.5f; }, 3, "water velocity is negative", "水流速为负"},
        {"G = 0", [](DesignVars& dv) { dv.G = 0; }, 5, "number of transfer units has no value", "传热单元数"},
        {"rou1 = 0", [](DesignVars& dv) { dv.rou1 = 0; }, 5, "heat-capacity flow is zero", "空气热容量为零"},
        {"Fw = 0", [](DesignVars& dv) { dv.Fw = 0; }, 6, "water flow is zero", "冷水流量为零"},
        {"Gamma = 1", [](DesignVars& dv) { dv.Fw = 802.372131f; }, 7, "water-equivalent ratio is 1",
         "水当量比等于1"},
        {"Tw1 = t1", [](DesignVars& dv) { dv.Tw1 = 34; }, 8,
         "chilled-water inlet temperature equals the entering dry bulb: the required efficiency has no value",
         "冷水初温等于进风干球温度，需要效率无法计算"},
        {"Xi < 0 with 8 rows", [](DesignVars& dv) { dv.i2 = 95; }, 3, "wet coefficient is negative",
         "析湿系数为负"},
        {"Qty = 0", [](DesignVars& dv) { dv.Qty = 0; }, 4,
         "coil quantity is 0: there must be at least one coil", "台数为0"},
        {"Qty < 0", [](DesignVars& dv) { dv.Qty = -1; }, 4, "coil quantity is -1", "台数为-1"},
    };
    for (const auto& c : cases) {
        DesignVars dv = WorkedCheck();
        c.prepare(dv);
        // results and storedAt are parallel arrays: storedAt[k] is the step that writes
        // results[k]. Every result is marked 7 first, so an unwritten one can be recognised.
        float* results[] = {&dv.Xi,    &dv.K,  &dv.DHg,    &dv.DHs, &dv.DHw, &dv.W,      &dv.Beta,
                            &dv.Gamma, &dv.Eg, &dv.EgNeed, &dv.Q,   &dv.Tw2, &dv.PipeDia};
        // The step that stores each result (K and the resistances in step 3).
        const int storedAt[] = {2, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        for (float* f : results)
            *f = 7;
        CheckResult r = BLQ_Check(dv);
        EXPECT_EQ(r.outcome, CheckOutcome::Failed) << c.name;
        EXPECT_EQ(r.failedStep, c.step) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
        EXPECT_NE(r.errorZh.find(c.errorZh), std::string::npos) << c.name << ": " << r.errorZh;
        EXPECT_EQ(r.PipeClass, "") << c.name;
        for (size_t k = 0; k < std::size(results); ++k) {
            // A result stored before the failing step must have been recomputed away from 7; one
            // stored at or after that step must still hold it.
            if (storedAt[k] < c.step)
                EXPECT_NE(*results[k], 7) << c.name << " result " << k;
            else
                EXPECT_EQ(*results[k], 7) << c.name << " result " << k;
        }
    }
}

// A row count no correlation serves must not use the coefficient of an earlier check, nor the
// zeros of a fresh record (which would give Beta 0 and Eg 0 as if the coil did nothing).
TEST(CoilCheck, UnservedRowCountFailsBeforeAndAfterAGoodCheck) {
    // A fresh record with 5 rows fails at step 3 and leaves Beta and Eg at the record's zeros, not
    // at values computed from them.
    DesignVars fresh = WorkedCheck();
    fresh.Row = 5;
    CheckResult first = BLQ_Check(fresh);
    EXPECT_EQ(first.outcome, CheckOutcome::Failed);
    EXPECT_EQ(first.failedStep, 3);
    EXPECT_EQ(fresh.Beta, 0);
    EXPECT_EQ(fresh.Eg, 0);
    EXPECT_EQ(first.error,
              "row count 5 has no correlation: the heat-transfer correlations serve 1, 2, 3, 4, 6 "
              "and 8 rows");

    DesignVars dv = WorkedCheck();
    ASSERT_EQ(BLQ_Check(dv).outcome, CheckOutcome::Completed);
    // After a completed check K holds 112.1833. Row 7 must still fail at step 3 rather than reuse
    // that K.
    dv.Row = 7;
    CheckResult again = BLQ_Check(dv);
    EXPECT_EQ(again.outcome, CheckOutcome::Failed);
    EXPECT_EQ(again.failedStep, 3);
    EXPECT_EQ(SngStr(dv.K), "112.1833"); // untouched, and not used
}

// The 8-row correlation raises ξ to a whole power and would give a negative K for air that gains
// enthalpy; every row count refuses it.
TEST(CoilCheck, AirGainingEnthalpyFailsForEveryRowCount) {
    for (int16_t rows : {1, 2, 3, 4, 6, 8}) {
        DesignVars dv = WorkedCheck();
        dv.Row = rows;
        // i2 95 above i1 90.7 makes the wet coefficient negative, and step 3 refuses it for every
        // served row count.
        dv.i2 = 95; // the air gains enthalpy
        CheckResult r = BLQ_Check(dv);
        EXPECT_EQ(r.outcome, CheckOutcome::Failed) << rows;
        EXPECT_EQ(r.failedStep, 3) << rows;
        EXPECT_EQ(r.errorZh, "析湿系数为负，传热系数无法计算") << rows;
    }
}

TEST(CoilCheck, LeavingAirWarmerThanEnteringFails) {
    DesignVars dv = WorkedCheck();
    // t2 40 above t1 34 fails at step 1, before Xi is computed, so Xi keeps its value.
    dv.t2 = 40;
    dv.i2 = 95;
    const float before = dv.Xi;
    CheckResult r = BLQ_Check(dv);
    EXPECT_EQ(r.outcome, CheckOutcome::Failed);
    EXPECT_EQ(r.failedStep, 1);
    EXPECT_NE(r.error.find("cooling-coil check"), std::string::npos) << r.error;
    EXPECT_EQ(dv.Xi, before); // nothing computed
}

TEST(CoilCheck, ZeroHeatExchangeAreaIsNoFailure) {
    DesignVars dv = WorkedCheck();
    // Fs 0 is not a failure: Beta and Eg become 0, the leaving temperature TAch equals t1 34, and
    // SafetyFactor is 0.
    dv.Fs = 0.0f;
    CheckResult r = BLQ_Check(dv);
    ASSERT_EQ(r.outcome, CheckOutcome::Completed) << r.error;
    EXPECT_EQ(dv.Beta, 0);
    EXPECT_EQ(dv.Eg, 0);
    EXPECT_EQ(r.TAch, 34);
    EXPECT_EQ(r.SafetyFactor, 0);
}

TEST(CoilCheck, PipeClassBoundaries) {
    struct Case {
        int dia;
        const char* cls;
    } cases[] = {{34, "DN25"}, {35, "DN32"},  {42, "DN32"},   {43, "DN40"},     {48, "DN40"},
                 {49, "DN50"}, {60, "DN50"},  {61, "DN65"},   {76, "DN65"},     {77, "DN80"},
                 {89, "DN80"}, {90, "DN100"}, {114, "DN100"}, {115, "Oversize"}};
    for (const auto& c : cases) {
        DesignVars dv = WorkedCheck();
        // W = Vw · Fw / 1000 chosen so that the diameter at 2 m/s is c.dia + 0.5 mm.
        dv.Vw = 1;
        dv.Fw = static_cast<float>((c.dia + 0.5) * (c.dia + 0.5) * 1.5707963);
        CheckResult r = BLQ_Check(dv);
        ASSERT_EQ(r.outcome, CheckOutcome::Completed) << c.dia << r.error;
        EXPECT_EQ(dv.PipeDia, c.dia);
        EXPECT_EQ(r.PipeClass, c.cls) << c.dia;
    }
}

// Qty coils side by side share the air flow: their heat-exchange and water-flow areas add up. Two
// coils with twice the air flow give every result of one coil (each total doubles exactly, so the
// quotients are bit for bit the same) except the water flow of all coils, which doubles; the pipe
// serves one coil's flow W / Qty.
TEST(CoilCheck, CoilsSideBySideShareTheAirFlow) {
    DesignVars one = WorkedCheck(), two = WorkedCheck();
    two.Qty = 2;
    two.G = 12000;
    CheckResult r1 = BLQ_Check(one);
    CheckResult r2 = BLQ_Check(two);
    ASSERT_EQ(r1.outcome, CheckOutcome::Completed);
    ASSERT_EQ(r2.outcome, CheckOutcome::Completed);
    // Two coils with twice the air flow give exactly twice the total water flow and heat load. The
    // pipe still serves one coil's W / Qty, so it keeps DN50.
    EXPECT_EQ(two.W, 2 * one.W);
    EXPECT_EQ(two.Q, 2 * one.Q);
    for (float DesignVars::*f : {&DesignVars::Xi, &DesignVars::K, &DesignVars::DHg, &DesignVars::DHs,
                                 &DesignVars::DHw, &DesignVars::Beta, &DesignVars::Gamma, &DesignVars::Eg,
                                 &DesignVars::EgNeed, &DesignVars::Tw2, &DesignVars::PipeDia})
        EXPECT_EQ(two.*f, one.*f);
    EXPECT_EQ(r2.TAch, r1.TAch);
    EXPECT_EQ(r2.SafetyFactor, r1.SafetyFactor);
    EXPECT_EQ(r2.PipeClass, "DN50");
    EXPECT_EQ(r2.DHa, r1.DHa);
}

TEST(CoilCheck, AppliedAirResistance) {
    struct Case {
        float d2;
        bool wet;
    } cases[] = {{8.859f, true}, {21.994f, false}, {25, false}};
    for (const auto& c : cases) {
        DesignVars dv = WorkedCheck();
        dv.d2 = c.d2;
        CheckResult r = BLQ_Check(dv);
        ASSERT_EQ(r.outcome, CheckOutcome::Completed);
        EXPECT_EQ(r.DHa, c.wet ? dv.DHs : dv.DHg) << c.d2;
        EXPECT_EQ(SngStr(r.DHa), c.wet ? "182.178" : "93.10001") << c.d2;
    }
}

// Fs × K is rounded to single precision when Fs holds a single, and stays double when it holds a
// double; with G = 1010 the two give different Beta.
TEST(CoilCheck, AreaTimesCoefficientTakesThePrecisionOfFs) {
    DesignVars single = WorkedCheck(), dbl = WorkedCheck();
    single.G = dbl.G = 1010;
    // dbl.Fs holds the same value as a double, so Fs × K stays double and Beta differs in its last
    // printed digit at G 1010.
    dbl.Fs = static_cast<double>(72.4f);
    BLQ_Check(single);
    BLQ_Check(dbl);
    EXPECT_EQ(single.K, dbl.K);
    EXPECT_EQ(SngStr(single.Beta), "9.577022");
    EXPECT_EQ(SngStr(dbl.Beta), "9.577021");
}

TEST(CoilCheck, WaterVelocityReadBeforeTheCoefficient) {
    DesignVars dv = WorkedCheck();
    // The callback runs after step 2 stores Xi and before step 3 reads Vw. Setting Vw there lets
    // the check complete, and the K it gives is the worked example's 112.1833.
    dv.Vw = 0; // would fail at step 3; the caller supplies the velocity in time
    float xiSeen = 0;
    CheckResult r = BLQ_Check(dv, [&](DesignVars& d) {
        xiSeen = d.Xi;
        d.Vw = 1.5f;
    });
    ASSERT_EQ(r.outcome, CheckOutcome::Completed) << r.error;
    EXPECT_EQ(SngStr(xiSeen), "2.602546");
    EXPECT_EQ(SngStr(dv.K), "112.1833");
}
