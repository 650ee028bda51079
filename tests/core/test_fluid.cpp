// Properties of the tube-side fluid: aqueous glycols by Melinder (2010), plain water by the
// water relations.
#include <gtest/gtest.h>

#include <cmath>

#include "Duties.h"
#include "physics/Correlations.h"
#include "physics/Fluid.h"
#include "physics/PhysicalRating.h"

using namespace quelvane::physics;

namespace {

struct PropertyCase {
    const char* name;
    Fluid fluid;
    double t;
    double density, cp, conductivity, viscosityMPas, freezing;
    double relTol; // on each property
    double freezingTol;
};

// 1. 30 % propylene glycol at 7 °C: Melinder's tabulated values (1,029.2 kg/m³, 3,822 J/(kg·K),
//    0.434 W/(m·K), 5.08 mPa·s, freezing −12.8 °C); the polynomials reproduce them within the
//    rounding of the figures (5.08 ± 0.005 mPa·s is 0.1 %).
// 2. Ethylene glycol at the table's centre, x = x_m = 30.8462 %, t = t_m = 31.728 °C: every term
//    with i + j > 0 vanishes and each property is c_00: 1034 kg/m³, 3737 J/(kg·K), 0.472 W/(m·K),
//    μ = e^0.4705 = 1.600794 mPa·s. The freezing point sits on the freezing curve, t = tf ≈ −15.25:
//    tf = −15.25 + c01·(tf − t_m) + c02·(tf − t_m)² + c03·(tf − t_m)³ with tf − t_m = −46.979:
//    −15.25 + 7.357e-5 − 5.0275e-4 − 2.2489e-4 = −15.250654 °C.
// 3. Propylene glycol at x = x_m = 30.7031 %, 10 K above t_m (42.7083 °C): only the j terms of
//    i = 0 remain, f = c00 + 10·c01 + 100·c02 + 1000·c03:
//    density 1018 − 5.406 − 0.2666 + 0.01347 = 1012.34087 kg/m³;
//    cp 3882 + 26.99 − 0.1659 − 0.01032 = 3908.81378 J/(kg·K);
//    k 0.4513 + 0.007955 + 3.482e-6 − 5.966e-6 = 0.459252516 W/(m·K);
//    ln μ 0.6837 − 0.3045 + 0.02525 − 0.001399 = 0.403051, μ = 1.496383 mPa·s.
//    Its freezing point (x only): −13.25 + c01..c03 on the curve tf − t_m ≈ −45.958:
//    −13.25 + 1.7556e-3 + 1.6612e-3 + 1.6822e-4 = −13.246415 °C.
const PropertyCase kCases[] = {
    {"pg30_7C", {FluidKind::PropyleneGlycol, 30}, 7, 1029.2, 3822, 0.434, 5.08, -12.8, 0.001, 0.05},
    {"eg_centre",
     {FluidKind::EthyleneGlycol, 30.8462},
     31.728,
     1034,
     3737,
     0.472,
     1.600794,
     -15.250654,
     1e-6,
     1e-5},
    {"pg_centre_plus10K",
     {FluidKind::PropyleneGlycol, 30.7031},
     42.7083,
     1012.34087,
     3908.81378,
     0.459252516,
     1.496383,
     -13.246415,
     1e-6,
     1e-5},
};

TEST(Fluid, GlycolPropertiesAgreeWithMelinderTables) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const FluidProperties p = PropertiesAt(c.fluid, c.t);
        EXPECT_NEAR(p.density, c.density, c.relTol * c.density);
        EXPECT_NEAR(p.cp, c.cp, c.relTol * c.cp);
        EXPECT_NEAR(p.conductivity, c.conductivity, c.relTol * c.conductivity);
        EXPECT_NEAR(p.viscosity * 1000, c.viscosityMPas, c.relTol * c.viscosityMPas);
        EXPECT_NEAR(FreezingPoint(c.fluid), c.freezing, c.freezingTol);
    }
}

TEST(Fluid, PlainWaterIsTheWaterRelationsExactly) {
    const Fluid water;
    for (double t : {0.0, 7.0, 12.5, 40.0}) {
        const FluidProperties p = PropertiesAt(water, t);
        EXPECT_EQ(p.density, WaterDensity(t));
        EXPECT_EQ(p.cp, WaterHeatCapacity(t));
        EXPECT_EQ(p.conductivity, WaterConductivity(t));
        EXPECT_EQ(p.viscosity, WaterViscosity(t));
    }
    EXPECT_EQ(FreezingPoint(water), 0);
    // The glycol content means nothing for water.
    EXPECT_EQ(FreezingPoint(Fluid{FluidKind::Water, 40}), 0);
}

// Melinder's tables at 0 % meet the water relations within the accuracy of the tables' fit at the
// edge of their range: density 0.1 %, specific heat 0.2 %, conductivity 1 %, viscosity 1.5 %
// (the propylene-glycol table's viscosity runs 1.1 % above IAPWS at 0 %); freezing point 0 within
// 0.05 K.
TEST(Fluid, NoGlycolMeetsPlainWater) {
    for (FluidKind kind : {FluidKind::EthyleneGlycol, FluidKind::PropyleneGlycol}) {
        const Fluid none{kind, 0};
        SCOPED_TRACE(FluidKey(kind));
        for (double t : {2.0, 7.0, 12.0, 20.0, 30.0}) {
            SCOPED_TRACE(t);
            const FluidProperties g = PropertiesAt(none, t), w = PropertiesAt(Fluid{}, t);
            EXPECT_NEAR(g.density / w.density, 1, 0.001);
            EXPECT_NEAR(g.cp / w.cp, 1, 0.002);
            EXPECT_NEAR(g.conductivity / w.conductivity, 1, 0.01);
            EXPECT_NEAR(g.viscosity / w.viscosity, 1, 0.015);
        }
        EXPECT_NEAR(FreezingPoint(none), 0, 0.05);
    }
}

TEST(Fluid, NamesAndLimits) {
    EXPECT_EQ(ParseFluidKind("water"), FluidKind::Water);
    EXPECT_EQ(ParseFluidKind("eg"), FluidKind::EthyleneGlycol);
    EXPECT_EQ(ParseFluidKind("pg"), FluidKind::PropyleneGlycol);
    EXPECT_FALSE(ParseFluidKind("PG").has_value());
    EXPECT_FALSE(ParseFluidKind("").has_value());
    EXPECT_STREQ(FluidCaptionZh(FluidKind::EthyleneGlycol), "乙二醇");
    EXPECT_EQ(FluidLabelZh({FluidKind::PropyleneGlycol, 30}), "丙二醇 30%");
    EXPECT_EQ(FluidLabelEn({FluidKind::EthyleneGlycol, 25.5}), "ethylene glycol 25.5 %");

    EXPECT_FALSE(FluidProblem({FluidKind::Water, 99}));
    EXPECT_FALSE(FluidProblem({FluidKind::PropyleneGlycol, 0}));
    EXPECT_FALSE(FluidProblem({FluidKind::PropyleneGlycol, 60}));
    EXPECT_TRUE(FluidProblem({FluidKind::PropyleneGlycol, 60.01}));
    EXPECT_TRUE(FluidProblem({FluidKind::EthyleneGlycol, -1}));
    EXPECT_TRUE(FluidProblem({FluidKind::EthyleneGlycol, std::nan("")}));

    // Range of the relations: water 0 .. 40 °C; 30 % PG from its freezing point (−12.8) to 100 °C.
    EXPECT_TRUE(PropertiesCover(Fluid{}, 0));
    EXPECT_FALSE(PropertiesCover(Fluid{}, -0.1));
    EXPECT_FALSE(PropertiesCover(Fluid{}, 40.1));
    EXPECT_TRUE(PropertiesCover({FluidKind::PropyleneGlycol, 30}, -12));
    EXPECT_FALSE(PropertiesCover({FluidKind::PropyleneGlycol, 30}, -13));
    EXPECT_FALSE(PropertiesCover({FluidKind::PropyleneGlycol, 30}, 100.5));
}

// Flow for a duty: 100 kW over 5 K on 30 % PG at 9.5 °C. cp by the centred polynomial as in case 1
// of the table above differs from 7 °C by under 0.2 %; the flow is q / (cp·Δt) exactly as the
// function's own cp gives it, and about 9 % above that of water (cp 4,202 against ~3,825).
TEST(Fluid, MassFlowForADuty) {
    const Fluid pg{FluidKind::PropyleneGlycol, 30};
    const double m = FluidMassFlow(pg, 100e3, 5, 9.5);
    EXPECT_DOUBLE_EQ(m, 100e3 / (PropertiesAt(pg, 9.5).cp * 5));
    EXPECT_NEAR(m, 100e3 / (3825.0 * 5), 0.01);
    EXPECT_GT(m / FluidMassFlow(Fluid{}, 100e3, 5, 9.5), 1.08);
    EXPECT_EQ(FluidMassFlow(pg, 100e3, 0, 9.5), 0);
    EXPECT_EQ(FluidMassFlow(pg, -1, 5, 9.5), 0);
}

// The design coil (8 rows, 20 circuits of 14.98 mm tubes) at the same 1.5 m/s on water and on
// 30 % propylene glycol: the glycol carries 1.5 · 20 · π/4 · 0.01498² · 1029.2 = 5.44 kg/s. Its
// Reynolds number, by hand from Melinder's viscosity over the 7 .. 12 °C the fluid passes
// (5.08 .. 3.9 mPa·s, density ~1029): 1029 · 1.5 · 0.01498 / (5.08 .. 3.9)·10⁻³ = 4,550 .. 5,930,
// transitional; water's (1.43 .. 1.24 mPa·s) 15,700 .. 18,100, turbulent. The glycol's poorer
// inside film and lower specific heat cost capacity; its viscosity raises the pressure drop.
TEST(FluidRating, PropyleneGlycolAgainstWaterInTheSameCoil) {
    const RatingInputs water = quelvane::fixtures::DesignCoil();
    RatingInputs glycol = water;
    glycol.fluid = {FluidKind::PropyleneGlycol, 30};
    glycol.waterMass = water.waterMass * PropertiesAt(glycol.fluid, water.tw1).density / 1000;
    const PhysicalRating w = RateCoil(water), g = RateCoil(glycol);
    ASSERT_TRUE(w.ok);
    ASSERT_TRUE(g.ok) << g.problem;
    EXPECT_NEAR(g.waterVelocity, w.waterVelocity, 0.01 * w.waterVelocity);
    EXPECT_LT(g.qTotal, w.qTotal);
    EXPECT_GT(g.qTotal, 0.7 * w.qTotal); // a loss of some tenths, not a collapse
    EXPECT_GT(g.dpWater, w.dpWater);
    EXPECT_LT(g.waterH, 0.7 * w.waterH);
    EXPECT_GT(w.waterRe, 1e4);
    EXPECT_GT(g.waterRe, 4000);
    EXPECT_LT(g.waterRe, 6500);
    auto has = [](const PhysicalRating& r, const char* code) {
        for (const auto& n : r.notes)
            if (n.code == code) return true;
        return false;
    };
    EXPECT_FALSE(has(w, "water-transition"));
    EXPECT_TRUE(has(g, "water-transition"));
    // The leaving fluid from the balance q = ṁ·cp·(tw2 − tw1) with the fluid's own cp.
    EXPECT_NEAR(g.tw2 - glycol.tw1, g.qTotal * 1000 / (glycol.waterMass * g.fluidProps.cp), 0.02);
    EXPECT_EQ(g.fluid, glycol.fluid);
    EXPECT_NEAR(g.fluidMean, 0.5 * (glycol.tw1 + g.tw2), 0.1); // placed by the first solution
}

// Glycol may enter below 0 °C, but not at or below its own freezing point (−14.58 °C for 30 % EG);
// plain water is still refused at 0 °C.
TEST(FluidRating, EntersAboveTheFluidsFreezingPoint) {
    RatingInputs in = quelvane::fixtures::DesignCoil();
    in.fluid = {FluidKind::EthyleneGlycol, 30};
    in.tw1 = -5;
    EXPECT_TRUE(RateCoil(in).ok) << RateCoil(in).problem;
    in.tw1 = -14.6;
    EXPECT_FALSE(RateCoil(in).ok);
    in.fluid = {};
    in.tw1 = 0;
    EXPECT_FALSE(RateCoil(in).ok);
}

} // namespace
