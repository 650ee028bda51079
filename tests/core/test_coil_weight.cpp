// The dry metal of a coil against a count by hand.
#include <gtest/gtest.h>

#include "coil/Coil.h"
#include "coil/CoilWeight.h"

using namespace quelvane;

namespace {

DesignVars DesignCoilRecord(int16_t rows, float fl, int16_t qty) {
    DesignVars dv;
    dv.B1 = 1000, dv.H1 = 760, dv.Qty = qty, dv.Row = rows;
    dv.FP = 2.6f, dv.FT = 0.15f, dv.OD = 15.88f, dv.PT = 0.45f, dv.PD = 38, dv.RD = 32.91f, dv.Fl = fl;
    BLQ_Geometry(dv, "10000");
    return dv;
}

// The main window's design coil, 1000 × 760 mm, 8 rows of 15.88 × 0.45 mm tubes on 38 × 32.91 mm,
// fins 0.15 mm at 2.6 mm, one circuit per tube of a row. By hand:
//  tubes: 760 / 38 = 20 a row, 8 × 20 = 160; circuits 1.0 × 20 = 20; bends 160 − 20 = 140.
//  tube: 160 × 1.000 m + 140 × π · 38 / 2 mm (59.690 mm) = 160 + 8.35664 = 168.35664 m.
//  copper section: π / 4 · (15.88² − 14.98²) = π / 4 · 27.774 = 21.81365 mm².
//  copper: 8900 kg/m³ × 21.81365e-6 m² × 168.35664 m = 32.6850 kg.
//  fin plate: 760 × (8 × 32.91 = 263.28) = 200092.8 mm² less 160 × π / 4 · 15.88² (198.0574 mm²)
//  = 31689.17 mm², 168403.63 mm²; fins ⌊1000 / 2.6⌋ = 384.
//  aluminium: 2700 × 168403.63e-6 m² × 0.15e-3 m × 384 = 26.1901 kg.
// Two such coils: twice each. The record holds the sizes as singles (15.88f, 32.91f): agreement to
// 1e-5 of each figure.
TEST(CoilWeight, DesignCoilByHand) {
    const CoilWeight w = WeighCoil(DesignCoilRecord(8, 1, 1));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.tubes, 160);
    EXPECT_EQ(w.circuits, 20);
    EXPECT_EQ(w.bends, 140);
    EXPECT_EQ(w.fins, 384);
    EXPECT_NEAR(w.tubeLengthM, 168.35664, 168.35664 * 1e-5);
    EXPECT_NEAR(w.copperKg, 32.6850, 32.6850 * 1e-5);
    EXPECT_NEAR(w.aluminiumKg, 26.1901, 26.1901 * 1e-5);
    EXPECT_NEAR(w.TotalKg(), 58.8751, 58.8751 * 1e-5);

    // Two coils, half the circuits (10 a coil, 150 bends):
    //  tube 160 + 150 × 0.0596903 = 168.95354 m a coil; copper 0.1941413 kg/m of it.
    const CoilWeight two = WeighCoil(DesignCoilRecord(8, 0.5f, 2));
    ASSERT_TRUE(two.ok);
    EXPECT_EQ(two.bends, 150);
    EXPECT_NEAR(two.tubeLengthM, 2 * 168.95354, 2 * 168.95354 * 1e-5);
    EXPECT_NEAR(two.copperKg, 2 * 0.1941413 * 168.95354, 2 * 32.8009 * 1e-5);
    EXPECT_NEAR(two.aluminiumKg, 2 * 26.1901, 2 * 26.1901 * 1e-5);
}

// No coil, no weight: a wall as thick as half the tube, no fins.
TEST(CoilWeight, NoCoil) {
    DesignVars dv = DesignCoilRecord(8, 1, 1);
    dv.PT = 7.94f;
    EXPECT_FALSE(WeighCoil(dv).ok);
    dv = DesignCoilRecord(8, 1, 1);
    dv.FP = 0;
    EXPECT_FALSE(WeighCoil(dv).ok);
}

// The circuits a record can ask for, bounded by the tubes: each tube its own circuit at most (no
// bends, never fewer), one circuit at least; and fins with no plate left between the tube holes
// weigh nothing. By hand on the design coil (20 tubes a row, 1.000 m long, bends of π·38/2 mm):
//  - 1 row at Fl 2: 40 circuits asked of 20 tubes, 20 circuits, no bends: 20 m of tube;
//  - 8 rows at Fl 0.01: 0.2 circuits asked, 1 circuit, 159 bends: 160 + 159 × 0.0596903 =
//    169.49076 m;
//  - 8 rows on a 5 mm row pitch: 760 × 8 × 5 = 30400 mm² of plate less 160 holes of 198.0574 mm²
//    (31689.2 mm²): no plate.
TEST(CoilWeight, CircuitsAndPlateWithinTheCoil) {
    struct Case {
        const char* name;
        int16_t rows;
        float fl, rd;
        bool ok;
        int circuits, bends;
        double tubeM;
    } cases[] = {
        {"a circuit a tube at most", 1, 2.0f, 32.91f, true, 20, 0, 20.0},
        {"one circuit at least", 8, 0.01f, 32.91f, true, 1, 159, 169.49076},
        {"no plate between the holes", 8, 1.0f, 5.0f, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignVars dv = DesignCoilRecord(c.rows, c.fl, 1);
        dv.RD = c.rd;
        const CoilWeight w = WeighCoil(dv);
        EXPECT_EQ(w.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(w.TotalKg(), 0);
            continue;
        }
        EXPECT_EQ(w.circuits, c.circuits);
        EXPECT_EQ(w.bends, c.bends);
        EXPECT_NEAR(w.tubeLengthM, c.tubeM, c.tubeM * 1e-5);
    }
}

} // namespace
