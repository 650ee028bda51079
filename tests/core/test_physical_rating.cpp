// The physical coil rating: the correlations against figures worked by hand, the row-by-row
// solution against the closed forms of its flow arrangement (dry ε-NTU, wet enthalpy effectiveness),
// the energy balance and bounds of the rating, and its physical trends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "analysis/PhysicalChart.h"
#include "analysis/Review.h"
#include "coil/CheckSequence.h"
#include "physics/CoilSolver.h"
#include "physics/Correlations.h"
#include "physics/PhysicalRating.h"
#include "Duties.h"

using namespace quelvane;
using namespace quelvane::physics;

namespace {

// --- Correlations ------------------------------------------------------------------------------

TEST(PhysicsCorrelations, WangPlainFinFactorsAsWorkedByHand) {
    // Dc 10.23, Pt 25.4, Pl 22, Fp 2.0, Dh 3.0 mm, Re 2000, ln Re = 7.600902.
    // Two rows: P3 = −0.361 − 0.042·2/7.600902 + 0.158·ln(2·(2/10.23)^0.41) = −0.368267,
    //   P4 = −1.224 − 0.076·(22/3)^1.42/7.600902 = −1.393308, P5 = −0.083 + 0.058·2/7.600902 =
    //   −0.067739, P6 = −5.735 + 1.21·ln(1000) = 2.623384;
    //   j = 0.086·2000^P3·2^P4·(2/10.23)^P5·(2/3)^P6·(2/25.4)^−0.93 = 0.0081660.
    // One row: P1 = 1.9 − 0.23·7.600902, P2 = −0.236 + 0.126·7.600902; j = 0.0156951.
    // f: F1 = −0.764 + 0.739·25.4/22 + 0.177·2/10.23 − 0.00758/2 = 0.120023, F2 = −15.689 +
    //   64.021/7.600902 = −7.266184, F3 = 1.696 − 15.695/7.600902 = −0.368886;
    //   f = 0.0267·2000^F1·(25.4/22)^F2·(2/10.23)^F3 = 0.0427272.
    PlainFinGeometry g{10.23, 25.4, 22.0, 2.0, 3.0, 2};
    EXPECT_NEAR(WangColburnJ(2000, g), 0.0081660, 5e-7);
    EXPECT_NEAR(WangFriction(2000, g), 0.0427272, 5e-7);
    g.rows = 1;
    EXPECT_NEAR(WangColburnJ(2000, g), 0.0156951, 5e-7);
}

TEST(PhysicsCorrelations, SchmidtEquivalentFinAsWorkedByHand) {
    // r = 5.115, XM = 12.7, XL = √(12.7² + 22²)/2 = 12.7012; Req/r = 1.27·(12.7/5.115)·√(XL/XM − 0.3)
    // = 2.638409; φ = 1.638409·(1 + 0.35·ln 2.638409) = 2.194749; r·φ = 11.22614 mm.
    EXPECT_NEAR(SchmidtFinLength(10.23, 25.4, 22.0), 11.22614, 5e-5);
    // tanh(1)/1 and the limit of a fin without resistance.
    EXPECT_NEAR(FinEfficiency(1.0), 0.7615942, 1e-7);
    EXPECT_EQ(FinEfficiency(0.0), 1.0);
}

TEST(PhysicsCorrelations, TubeFrictionAndNusseltInEveryRegime) {
    // Churchill at Re = 100: (8/Re)^12 = 0.08^12, and (A + B)^−1.5 < 1e-60 beside it, so
    // f = 8·0.08 = 0.64 = 64/Re, the laminar value.
    EXPECT_NEAR(ChurchillFriction(100, 0), 0.64, 1e-12);
    // Smooth tube at Re = 10⁵: Colebrook (and the Moody chart) give 0.0180; Churchill within 2 %.
    EXPECT_NEAR(ChurchillFriction(1e5, 0), 0.0180, 0.0180 * 0.02);
    // Rough tube grows the friction.
    EXPECT_GT(ChurchillFriction(1e5, 1e-3), ChurchillFriction(1e5, 0) * 1.1);

    // Laminar, fully developed (d/l → 0): the 0.7³ terms cancel, Nu = 3.66.
    EXPECT_NEAR(TubeNusselt(100, 7, 0.0, 1.0), 3.66, 1e-12);
    // Turbulent at Re = 10⁴, Pr = 7, long tube: f = (1.82·4 − 1.64)^−2 = 0.0314371;
    // Nu = (f/8)·9000·7 / (1 + 12.7·√(f/8)·(7^(2/3) − 1)) = 79.42134.
    EXPECT_NEAR(TubeNusselt(1e4, 7, 0.0, 1.0), 79.42134, 1e-4);
    // Transition: halfway between 2300 and 10⁴ lies halfway between the two end values.
    const double lam = TubeNusselt(2300, 7, 0.01, 1.0), turb = TubeNusselt(1e4, 7, 0.01, 1.0);
    EXPECT_NEAR(lam, 8.330056, 1e-5); // [3.66³ + 0.7³ + (1.615·(2300·7·0.01)^(1/3) − 0.7)³]^(1/3)
    EXPECT_NEAR(TubeNusselt(6150, 7, 0.01, 1.0), 0.5 * (lam + turb), 1e-9);
    // No regime gives a coefficient below the fully developed laminar one.
    for (double re : {10.0, 500.0, 2000.0, 2299.0, 2301.0, 3000.0, 5000.0, 9999.0})
        EXPECT_GE(TubeNusselt(re, 7, 0.01, 1.0), 3.66) << "Re " << re;
}

TEST(PhysicsCorrelations, SaturationSlopeIsTheDerivativeOfItsEnthalpy) {
    // The closed-form slope against a central difference, over water and ice.
    for (double t : {-10.0, 0.5, 10.0, 25.0, 40.0}) {
        const double step = 1e-4;
        const double numeric = (Saturated(t + step, 101325).h - Saturated(t - step, 101325).h) / (2 * step);
        EXPECT_NEAR(Saturated(t, 101325).slope, numeric, numeric * 1e-6) << "t " << t;
    }
    // 20 °C: the solver's 2338.80 Pa; d = 0.62198·2338.80/(101325 − 2338.80) = 1454.687/98986.2 = 0.0146959.
    EXPECT_NEAR(SaturationPressure(20), 2338.80, 0.01);
    EXPECT_NEAR(Saturated(20, 101325).d, 0.0146959, 1e-7);
    // Dew point and wet bulb of saturated air are its dry bulb.
    EXPECT_NEAR(DewPointOf(Saturated(15, 101325).d, 101325), 15, 1e-8);
    EXPECT_NEAR(WetBulbOf(15, Saturated(15, 101325).d, 101325), 15, 1e-6);
}

TEST(PhysicsCorrelations, WaterPropertiesMatchTheTabulatedValues) {
    // Kell at 20 °C: numerator 1335.19..., denominator 1.337597: 998.2041 kg/m³.
    EXPECT_NEAR(WaterDensity(20), 998.2041, 1e-3);
    // IAPWS values at 10 and 30 °C (not among the three points the viscosity passes through).
    EXPECT_NEAR(WaterViscosity(10), 1.3060e-3, 1.3060e-3 * 0.002);
    EXPECT_NEAR(WaterViscosity(30), 0.7972e-3, 0.7972e-3 * 0.002);
    EXPECT_NEAR(WaterHeatCapacity(15), 4188.8, 4188.8 * 2e-4);
    EXPECT_NEAR(WaterConductivity(25), 0.6072, 0.6072 * 0.003);
}

// --- The row-by-row solution with fixed conductances ------------------------------------------------

// Overall effectiveness of n identical cross-flow rows joined in counterflow (Kays & London 1984,
// Compact Heat Exchangers, 3rd ed., eq. 2-17): with the row effectiveness εp and Cr = Cmin/Cmax,
// ε = (X^n − 1)/(X^n − Cr), X = (1 − εp·Cr)/(1 − εp); ε = n·εp/(1 + (n − 1)·εp) for Cr = 1.
// Each row: air unmixed, water one stream (mixed), Q = Cw·(Ta − Twi)·(1 − exp(−(Ca/Cw)(1 − e^−NTUa))).
double MultiRowEffectiveness(double ua, double ca, double cw, int n) {
    const double ntuRow = ua / n / ca;
    const double cmin = std::min(ca, cw), cmax = std::max(ca, cw), cr = cmin / cmax;
    const double ep = cw / cmin * (1 - std::exp(-(ca / cw) * (1 - std::exp(-ntuRow))));
    if (cr == 1) return n * ep / (1 + (n - 1) * ep);
    const double x = std::pow((1 - ep * cr) / (1 - ep), n);
    return (x - 1) / (x - cr);
}

double CounterflowEffectiveness(double ntu, double cr) {
    if (cr == 1) return ntu / (1 + ntu);
    const double e = std::exp(-ntu * (1 - cr));
    return (1 - e) / (1 - cr * e);
}

struct DryCase {
    const char* name;
    int rows;
    double ua, airMass, waterMass;
};

class DryFixedUA : public ::testing::TestWithParam<DryCase> {};

TEST_P(DryFixedUA, RowByRowEqualsTheAnalyticalEffectivenessOfItsArrangement) {
    const DryCase& k = GetParam();
    Streams s;
    s.airMass = k.airMass;
    s.t1 = 30;
    s.d1 = 0; // dry air: cp = 1010 J/(kg·K), nothing condenses
    s.waterMass = k.waterMass;
    s.waterCp = 4186;
    s.tw1 = 8;
    Conductances c;
    c.airHA = 2 * k.ua; // equal resistances on both sides: overall UA = k.ua
    c.waterR = 1 / (2 * k.ua);
    const CoilSolution sol = SolveCoil(s, c, k.rows);
    ASSERT_TRUE(sol.converged);
    const double ca = k.airMass * 1010, cw = k.waterMass * 4186;
    const double q = MultiRowEffectiveness(k.ua, ca, cw, k.rows) * std::min(ca, cw) * (30 - 8);
    EXPECT_NEAR(sol.leaving.t, 30 - q / ca, 1e-6);
    EXPECT_NEAR(sol.tw2, 8 + q / cw, 1e-6);
    EXPECT_NEAR(sol.q, q, q * 1e-9);
    EXPECT_EQ(sol.wetFraction, 0);
    EXPECT_EQ(sol.leaving.d, 0);
    EXPECT_NEAR(sol.dryUA, k.ua, k.ua * 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Arrangements, DryFixedUA,
                         ::testing::Values(DryCase{"one_row", 1, 3000, 2.0, 5.0},
                                           DryCase{"four_rows", 4, 4000, 2.0, 5.0},
                                           DryCase{"eight_rows_water_smaller", 8, 6000, 2.0, 0.4},
                                           DryCase{"six_rows_balanced", 6, 5000, 2.0, 2.0 * 1010 / 4186}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsSolver, ManySlicesApproachPureCounterflow) {
    // NTU = 5000/2020 = 2.4752, Cr = 2020/(1·4186) = 0.48256.
    Streams s;
    s.airMass = 2;
    s.t1 = 30;
    s.waterMass = 1;
    s.tw1 = 8;
    Conductances c;
    c.airHA = 10000;
    c.waterR = 1 / 10000.0;
    const double ca = 2020, cw = 4186;
    const double q = CounterflowEffectiveness(5000 / ca, ca / cw) * ca * 22;
    const double coarse = SolveCoil(s, c, 4, 1).leaving.t, fine = SolveCoil(s, c, 4, 64).leaving.t;
    EXPECT_LT(std::fabs(fine - (30 - q / ca)), 0.01);
    EXPECT_LT(std::fabs(fine - (30 - q / ca)), std::fabs(coarse - (30 - q / ca)));
}

// Mitchell & Braun (2012), example SM-2-1: air 2.646 kg/s at 80 °F with a water mass fraction of
// 0.01765, water 3.78 kg/s at 42 °F, UA 4748 W/K; the example's one UA split evenly between the air
// and water side (each 9496 W/K). d1 = 0.01765/(1 − 0.01765) kg per kg dry air, dry air 2.646·(1 −
// 0.01765) kg/s.
Streams MitchellBraunStreams(double massFraction) {
    Streams s;
    s.airMass = 2.646 * (1 - massFraction);
    s.d1 = massFraction / (1 - massFraction);
    s.t1 = (80 - 32) / 1.8;
    s.waterMass = 3.78;
    s.waterCp = 4186;
    s.tw1 = (42 - 32) / 1.8;
    return s;
}

struct WetClosedForm {
    double q, tw2, t2;
};

// Braun, Klein & Mitchell (1989): counterflow ε-NTU in enthalpy. cs = slope of the saturation
// enthalpy over the water's range, m*w = mw·cpw/cs, UA* = 1/(cp/UAo + cs/UAi), Q = ε*·m*min·(ha −
// hs(Tw1)), iterated on cs; the air leaves along the line to the effective surface: NTUo = UAo/(ma·cp),
// hs,eff = ha − (ha − ha,out)/(1 − e^−NTUo), t2 = ts,eff + (t1 − ts,eff)·e^−NTUo.
WetClosedForm BraunKleinMitchell(const Streams& s, double uaAir, double uaWater) {
    const double cp = MoistHeatCapacity(s.d1), ha = MoistEnthalpy(s.t1, s.d1);
    const double hw1 = Saturated(s.tw1, s.patm).h;
    double tw2 = s.tw1 + 3, q = 0;
    for (int k = 0; k < 100; ++k) {
        const double cs = (Saturated(tw2, s.patm).h - hw1) / (tw2 - s.tw1);
        const double uaStar = 1 / (cp / uaAir + cs / uaWater);
        const double mw = s.waterMass * s.waterCp / cs;
        const double mmin = std::min(s.airMass, mw), mmax = std::max(s.airMass, mw);
        q = CounterflowEffectiveness(uaStar / mmin, mmin / mmax) * mmin * (ha - hw1);
        tw2 = s.tw1 + q / (s.waterMass * s.waterCp);
    }
    const double hOut = ha - q / s.airMass, ntuO = uaAir / (s.airMass * cp);
    const double hsEff = ha - (ha - hOut) / (1 - std::exp(-ntuO));
    const double tsEff = SaturationTemperatureOfEnthalpy(hsEff, s.patm, 10);
    return {q, tw2, tsEff + (s.t1 - tsEff) * std::exp(-ntuO)};
}

TEST(PhysicsSolver, FullyWetCoilApproachesTheBraunKleinMitchellClosedForm) {
    const Streams s = MitchellBraunStreams(0.01765);
    Conductances c;
    c.airHA = 9496;
    c.waterR = 1 / 9496.0;
    c.surfaceSlope = false; // the closed form's simplification: saturation slopes at the water
    const WetClosedForm bkm = BraunKleinMitchell(s, 9496, 9496);
    double lastChange = 1e9, lastQ = 0;
    CoilSolution sol;
    for (int slices : {1, 4, 16, 64}) {
        sol = SolveCoil(s, c, 4, slices);
        ASSERT_TRUE(sol.converged);
        EXPECT_EQ(sol.wetFraction, 1) << slices;
        // Refining converges: each refinement moves the result less than the one before.
        if (lastQ > 0) {
            EXPECT_LT(std::fabs(sol.q - lastQ), lastChange) << slices;
            lastChange = std::fabs(sol.q - lastQ);
        }
        lastQ = sol.q;
        // Energy: the air's enthalpy drop is the water's gain.
        const double qAir = s.airMass * (MoistEnthalpy(s.t1, s.d1) - sol.leaving.h);
        EXPECT_NEAR(qAir, sol.q, sol.q * 1e-9);
    }
    // Refined: within 0.1 K of the closed form in the leaving water, 0.15 K in the leaving air (the
    // closed form takes one saturation slope over the whole water range and one air heat capacity,
    // the slices the local ones).
    EXPECT_NEAR(sol.tw2, bkm.tw2, 0.1);
    EXPECT_NEAR(sol.leaving.t, bkm.t2, 0.15);
    EXPECT_NEAR(sol.q, bkm.q, bkm.q * 0.01);
    // Never beyond saturation.
    EXPECT_LE(sol.leaving.d, Saturated(sol.leaving.t, s.patm).d * (1 + 1e-12));
}

TEST(PhysicsSolver, TheSameCoilWithDryAirRunsDry) {
    // Water mass fraction 0.0035: dew point about 0.3 °C, below the 5.56 °C water: the coil runs dry
    // and is the dry multi-row arrangement with cp = 1010 + 1840·d1.
    const Streams s = MitchellBraunStreams(0.0035);
    Conductances c;
    c.airHA = 9496;
    c.waterR = 1 / 9496.0;
    const CoilSolution sol = SolveCoil(s, c, 4);
    ASSERT_TRUE(sol.converged);
    EXPECT_EQ(sol.wetFraction, 0);
    EXPECT_EQ(sol.leaving.d, s.d1);
    const double ca = s.airMass * MoistHeatCapacity(s.d1), cw = s.waterMass * s.waterCp;
    const double q = MultiRowEffectiveness(4748, ca, cw, 4) * std::min(ca, cw) * (s.t1 - s.tw1);
    EXPECT_NEAR(sol.leaving.t, s.t1 - q / ca, 1e-6);
}

// A wet surface whose conductance is too small to change the air at double precision (the wet
// element's NTUo = ηo·hA·f/(ṁa·cp) below 1e-16, so that 1 − e^−NTUo is 0: a sliver of wet surface
// where an element meets the dew point, or here a whole coil of 1e-12 W/K): the air passes
// unchanged, the water with it, and the surface below the air's dew point (26.6 °C, the water at
// 7 °C) still counts as wet. The enthalpy potential of the surface would otherwise divide by 0
// and leave the air's state undefined.
TEST(PhysicsSolver, AWetSurfaceTooSmallToChangeTheAirPassesItUnchanged) {
    Streams s;
    s.airMass = 1.9, s.t1 = 34, s.d1 = 0.021994, s.waterMass = 5.28, s.tw1 = 7;
    Conductances c;
    c.airHA = 1e-12;
    c.finAreaRatio = 0.9;
    c.finX = 0.5;
    c.waterR = 1e-5;
    for (int slices : {1, 20}) {
        const CoilSolution sol = SolveCoil(s, c, 8, slices);
        ASSERT_TRUE(sol.converged) << slices;
        EXPECT_EQ(sol.wetFraction, 1.0) << slices;
        EXPECT_EQ(sol.leaving.t, s.t1) << slices;
        EXPECT_EQ(sol.leaving.d, s.d1) << slices;
        EXPECT_NEAR(sol.tw2, s.tw1, 1e-9) << slices;
    }
}

TEST(PhysicsSolver, APartlyWetCoilIsDryWhereTheAirEntersAndWetWhereItLeaves) {
    // Dew points from about 7 °C to 15.5 °C with 26.7 °C air and 5.6 °C water, 8 rows: the coil is dry
    // at the air inlet (moisture unchanged after the first row) and wet at the outlet; the wet share
    // grows with the entering moisture.
    Conductances c;
    c.airHA = 9496;
    c.waterR = 1 / 9496.0;
    double lastWet = 0;
    for (double w : {0.0065, 0.008, 0.0095, 0.011}) {
        const Streams s = MitchellBraunStreams(w);
        const CoilSolution sol = SolveCoil(s, c, 8);
        ASSERT_TRUE(sol.converged) << w;
        EXPECT_GT(sol.wetFraction, lastWet) << w;
        EXPECT_LT(sol.wetFraction, 1) << w;
        EXPECT_EQ(sol.rows.front().d, s.d1) << w;
        EXPECT_LT(sol.leaving.d, s.d1) << w;
        const double qAir = s.airMass * (MoistEnthalpy(s.t1, s.d1) - sol.leaving.h);
        EXPECT_NEAR(qAir, sol.q, sol.q * 1e-9) << w;
        lastWet = sol.wetFraction;
    }
}

// --- The rating from the coil panel --------------------------------------------------------------

using fixtures::DesignCoil;

// A 3/8″ coil: 9.52 × 0.35 mm tubes on 25.4 × 22 mm, fins 2.0 / 0.115 mm, 4 rows of 30 tubes,
// 1000 × 762 mm, 5400 m³/h (2.0 m/s at the face), water at 1.6 m/s in 8.82 mm (30 circuits:
// 30·π·0.00882²/4 = 1.83296e-3 m², × 1.6 m/s × 1000 kg/m³ = 2.93274 kg/s).
RatingInputs ThreeEighthsCoil() {
    RatingInputs in = DesignCoil(4);
    in.H1 = 762, in.FP = 2.0, in.FT = 0.115, in.OD = 9.52, in.PT = 0.35, in.PD = 25.4, in.RD = 22;
    in.tubesPerRow = 30;
    in.airflow = 5400;
    in.waterMass = 2.93274;
    return in;
}

// A 1/2″ coil: 12.7 × 0.4 mm tubes on 31.75 × 27.5 mm, fins 2.5 / 0.13 mm, 6 rows of 24 tubes,
// 1000 × 762 mm, 6000 m³/h, water at 1.5 m/s in 11.9 mm (24·π·0.0119²/4 = 2.66928e-3 m² →
// 4.00392 kg/s).
RatingInputs HalfInchCoil() {
    RatingInputs in = DesignCoil(6);
    in.H1 = 762, in.FP = 2.5, in.FT = 0.13, in.OD = 12.7, in.PT = 0.4, in.PD = 31.75, in.RD = 27.5;
    in.tubesPerRow = 24;
    in.waterMass = 4.00392;
    return in;
}

SequenceHooks QuietHooks() {
    SequenceHooks hooks;
    hooks.message = [](const std::string&, const std::string&) {};
    hooks.date = [] { return std::string("2026-01-01"); };
    return hooks;
}

struct Variant {
    const char* name;
    std::function<void(RatingInputs&)> change;
};

class RatingBalance : public ::testing::TestWithParam<Variant> {};

TEST_P(RatingBalance, EnergyClosesAndTheLeavingStatesStayPhysical) {
    RatingInputs in = DesignCoil();
    GetParam().change(in);
    const PhysicalRating r = RateCoil(in);
    ASSERT_TRUE(r.ok) << r.problem;
    // Air: dry-air flow times the enthalpy drop; water: its flow times cp at the mean times its rise.
    const double d1 = in.d1 / 1000, d2 = r.d2 / 1000;
    const double ma = in.airflow / 3600 / in.Qty * MoistDensity(in.t1, d1, in.patm) / (1 + d1);
    const double qAir = ma * (MoistEnthalpy(in.t1, d1) - MoistEnthalpy(r.t2, d2)) * in.Qty / 1000;
    const double qWater =
        in.waterMass * WaterHeatCapacity(0.5 * (in.tw1 + r.tw2)) * (r.tw2 - in.tw1) * in.Qty / 1000;
    EXPECT_NEAR(qAir, r.qTotal, r.qTotal * 1e-3);
    EXPECT_NEAR(qWater, r.qTotal, r.qTotal * 1e-3);
    EXPECT_GT(r.t2, in.tw1);
    EXPECT_LT(r.tw2, in.t1);
    EXPECT_LE(r.rh2, 100 + 1e-9);
    EXPECT_LE(r.d2, in.d1 + 1e-12);
    EXPECT_LE(r.qSensible, r.qTotal * (1 + 1e-12));
    EXPECT_NEAR(r.condensate, ma * (d1 - d2) * 3600 * in.Qty, 1e-9);
    EXPECT_GT(r.dpAir, 0);
    EXPECT_GT(r.dpWater, 0);
    EXPECT_GT(r.finEfficiency, 0);
    EXPECT_LT(r.finEfficiency, 1);
    EXPECT_EQ(r.path.size(), static_cast<size_t>(in.Row));
}

INSTANTIATE_TEST_SUITE_P(
    Coils, RatingBalance,
    ::testing::Values(Variant{"design", [](RatingInputs&) {}},
                      Variant{"four_rows_warm_water", [](RatingInputs& in) { in.Row = 4, in.tw1 = 12; }},
                      Variant{"partly_dry", [](RatingInputs& in) { in.d1 = 9, in.tw1 = 9; }},
                      Variant{"all_dry", [](RatingInputs& in) { in.d1 = 4; }},
                      Variant{"laminar_water", [](RatingInputs& in) { in.waterMass = 0.4; }},
                      Variant{"two_coils_altitude", [](RatingInputs& in) { in.Qty = 2, in.patm = 81000; }},
                      Variant{"fine_fins_fast_air", [](RatingInputs& in) { in.FP = 1.8, in.airflow = 9000; }},
                      Variant{"three_eighths_tubes", [](RatingInputs& in) { in = ThreeEighthsCoil(); }},
                      Variant{"half_inch_tubes", [](RatingInputs& in) { in = HalfInchCoil(); }},
                      Variant{"twelve_rows_three_coils_fouled",
                              [](RatingInputs& in) {
                                  in.Row = 12, in.Qty = 3, in.airflow = 18000;
                                  in.foulingWater = 0.000176, in.foulingAir = 0.0001;
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

struct Trend {
    const char* name;
    std::function<void(RatingInputs&)> change;
    std::function<double(const PhysicalRating&)> figure;
    int sign; // +1: the change raises the figure, −1: lowers it
};

class RatingTrend : public ::testing::TestWithParam<Trend> {};

TEST_P(RatingTrend, FollowsPhysics) {
    const Trend& t = GetParam();
    RatingInputs changed = DesignCoil();
    t.change(changed);
    const PhysicalRating a = RateCoil(DesignCoil()), b = RateCoil(changed);
    ASSERT_TRUE(a.ok && b.ok);
    if (t.sign > 0)
        EXPECT_GT(t.figure(b), t.figure(a));
    else
        EXPECT_LT(t.figure(b), t.figure(a));
}

double Capacity(const PhysicalRating& r) {
    return r.qTotal;
}
double AirDrop(const PhysicalRating& r) {
    return r.dpAir;
}
double WaterDrop(const PhysicalRating& r) {
    return r.dpWater;
}

INSTANTIATE_TEST_SUITE_P(
    Trends, RatingTrend,
    ::testing::Values(
        Trend{"more_rows_more_capacity", [](RatingInputs& in) { in.Row = 10; }, Capacity, +1},
        Trend{"fewer_rows_less_capacity", [](RatingInputs& in) { in.Row = 4; }, Capacity, -1},
        Trend{"more_water_more_capacity", [](RatingInputs& in) { in.waterMass *= 1.5; }, Capacity, +1},
        Trend{"colder_water_more_capacity", [](RatingInputs& in) { in.tw1 = 5; }, Capacity, +1},
        // The same air through a taller face: lower face velocity.
        Trend{"lower_face_velocity_more_capacity", [](RatingInputs& in) { in.H1 = 988, in.tubesPerRow = 26; },
              Capacity, +1},
        Trend{"finer_fins_more_air_drop", [](RatingInputs& in) { in.FP = 2.1; }, AirDrop, +1},
        Trend{"faster_air_more_air_drop", [](RatingInputs& in) { in.airflow = 7500; }, AirDrop, +1},
        Trend{"wider_coil_more_water_drop", [](RatingInputs& in) { in.B1 = 1500; }, WaterDrop, +1},
        Trend{"fewer_circuits_more_water_drop", [](RatingInputs& in) { in.Fl = 0.5; }, WaterDrop, +1},
        Trend{"altitude_less_capacity", [](RatingInputs& in) { in.patm = 81000; }, Capacity, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicalRating, RefusesCoilsAndFlowsItCannotRate) {
    const std::function<void(RatingInputs&)> broken[] = {
        [](RatingInputs& in) { in.tw1 = 34; },        // water as warm as the air
        [](RatingInputs& in) { in.waterMass = 0; },   // no water
        [](RatingInputs& in) { in.airflow = 0; },     // no air
        [](RatingInputs& in) { in.FP = 0.15; },       // fins as thick as their pitch
        [](RatingInputs& in) { in.PD = 16; },         // tubes touching
        [](RatingInputs& in) { in.OD = 0.9; },        // wall thicker than the tube's radius
        [](RatingInputs& in) { in.tubesPerRow = 0; }, // no tubes
        [](RatingInputs& in) { in.Row = 0; },         // no rows
    };
    for (const auto& change : broken) {
        RatingInputs in = DesignCoil();
        change(in);
        const PhysicalRating r = RateCoil(in);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.problem.empty());
    }
}

TEST(PhysicalRating, NotesTheDesignCoilOutsideTheAirSideDataRange) {
    // 15.88 mm tubes with 0.15 mm fins give a 16.18 mm collar on 38 × 32.91 mm, 8 rows: beyond the
    // correlation's 13.6 mm, 31.75 mm, 27.5 mm and 6 rows.
    const PhysicalRating r = RateCoil(DesignCoil());
    ASSERT_TRUE(r.ok);
    ASSERT_FALSE(r.notes.empty());
    EXPECT_EQ(r.notes[0].code, "air-side-range");
    EXPECT_NE(r.notes[0].en.find("tube collar 16.18 mm"), std::string::npos) << r.notes[0].en;
    EXPECT_NE(r.notes[0].en.find("8 rows"), std::string::npos);
    // Turbulent water (Re about 1.7·10⁴ at 1.5 m/s in 14.98 mm) brings no water note.
    EXPECT_EQ(r.notes.size(), 1u);

    RatingInputs slow = DesignCoil();
    slow.waterMass = 0.4; // 0.11 m/s: Re about 1300
    const PhysicalRating l = RateCoil(slow);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.notes.back().code, "water-laminar");
}

TEST(PhysicalRating, IsDeterministicToTheBit) {
    const PhysicalRating a = RateCoil(DesignCoil()), b = RateCoil(DesignCoil());
    EXPECT_EQ(std::memcmp(&a.t2, &b.t2, sizeof a.t2), 0);
    EXPECT_EQ(std::memcmp(&a.qTotal, &b.qTotal, sizeof a.qTotal), 0);
    EXPECT_EQ(std::memcmp(&a.dpWater, &b.dpWater, sizeof a.dpWater), 0);
}

TEST(PhysicalRating, FollowsACompletedCheckOnly) {
    DesignVars dv;
    MainPanelTexts p;
    SequenceHooks hooks;
    hooks.message = [](const std::string&, const std::string&) {};
    hooks.date = [] { return std::string("2026-01-01"); };
    const CheckRun run = RunCoilCheck(dv, p, hooks);
    ASSERT_EQ(run.outcome, CheckOutcome::Completed);
    const PhysicalRating r = RateRun(run);
    ASSERT_TRUE(r.ok);
    // The check hands over one coil's water Vw·Fw = 1.5·3523.1e-6·1000 kg/s and its geometry.
    const RatingInputs in = InputsFromCheck(run.vars);
    EXPECT_FLOAT_EQ(static_cast<float>(in.waterMass), 5.28465f);
    EXPECT_EQ(in.tubesPerRow, 20);

    // t1 = t2: the method stops, but the coil and the entering air were read, and the physics
    // needs no leaving state.
    MainPanelTexts stopped;
    stopped.state2[0] = "34";
    DesignVars dv2;
    const CheckRun halted = RunCoilCheck(dv2, stopped, hooks);
    ASSERT_EQ(halted.outcome, CheckOutcome::Stopped);
    EXPECT_TRUE(RateRun(halted).ok);

    // A coil panel value beyond the single range: nothing was read, nothing is rated.
    MainPanelTexts unread;
    unread.coil[0] = "1e39";
    DesignVars dv3;
    const CheckRun none = RunCoilCheck(dv3, unread, hooks);
    ASSERT_EQ(none.outcome, CheckOutcome::Failed);
    EXPECT_FALSE(none.inputsRead);
    EXPECT_FALSE(RateRun(none).ok);
}

// Qty coils side by side share the air and the water: each is the coil of Qty = 1 with 1/Qty of
// both, so the leaving states, the leaving water, both pressure drops and UA are that coil's to the
// bit, and capacities and condensate Qty times its own.
TEST(PhysicalRating, CoilsSideBySideAreOneCoilScaled) {
    const SequenceHooks hooks = QuietHooks();
    DesignVars dv;
    MainPanelTexts p;
    const CheckRun oneRun = RunCoilCheck(dv, p, hooks);
    const PhysicalRating one = RateRun(oneRun);
    ASSERT_TRUE(one.ok) << one.problem;
    for (int qty : {2, 6}) {
        MainPanelTexts many;
        many.coil[2] = std::to_string(qty);
        many.airflow = std::to_string(6000 * qty);
        DesignVars dvN;
        const CheckRun run = RunCoilCheck(dvN, many, hooks);
        ASSERT_TRUE(run.inputsRead) << run.error;
        const PhysicalRating r = RateRun(run);
        ASSERT_TRUE(r.ok) << r.problem;
        EXPECT_DOUBLE_EQ(r.qTotal, qty * one.qTotal) << qty;
        EXPECT_DOUBLE_EQ(r.qSensible, qty * one.qSensible) << qty;
        EXPECT_DOUBLE_EQ(r.condensate, qty * one.condensate) << qty;
        for (auto figure : {&PhysicalRating::t2, &PhysicalRating::d2, &PhysicalRating::tw2,
                            &PhysicalRating::dpAir, &PhysicalRating::dpWater, &PhysicalRating::ua})
            EXPECT_DOUBLE_EQ(r.*figure, one.*figure) << qty;
        // The water of all coils carries the capacity of all: Qty × 5.28465 kg/s × 4.192 kJ/(kg·K)
        // (liquid water near 10 °C, IAPWS-95: 4.1921) × the rise, within 0.5 %.
        EXPECT_NEAR(qty * 5.28465 * 4.192 * (r.tw2 - 7), r.qTotal, 0.005 * r.qTotal) << qty;
    }
}

// 10 and 12 rows: the method has no coefficient set for them and fails, but the coil was read and
// the physics rates it; the rating's own findings come with the failed check.
TEST(PhysicalRating, RatesRowCountsTheMethodCannotCheck) {
    const SequenceHooks hooks = QuietHooks();
    double lastCapacity = RateCoil(DesignCoil(8)).qTotal;
    for (int rows : {10, 12}) {
        MainPanelTexts p;
        p.coil[3] = std::to_string(rows);
        DesignVars dv;
        const CheckRun run = RunCoilCheck(dv, p, hooks);
        ASSERT_EQ(run.outcome, CheckOutcome::Failed) << rows;
        EXPECT_NE(run.error.find("row count"), std::string::npos) << run.error;
        ASSERT_TRUE(run.inputsRead);
        const PhysicalRating r = RateRun(run);
        ASSERT_TRUE(r.ok) << r.problem;
        EXPECT_EQ(r.path.size(), static_cast<size_t>(rows));
        EXPECT_GT(r.qTotal, lastCapacity) << rows; // more rows, more capacity
        lastCapacity = r.qTotal;
        ASSERT_FALSE(r.notes.empty());
        EXPECT_NE(r.notes[0].en.find(std::to_string(rows) + " rows (1 .. 6)"), std::string::npos)
            << r.notes[0].en;
        bool rangeFinding = false;
        for (const auto& f : ReviewRun(run))
            rangeFinding = rangeFinding || f.code == "physical-range";
        EXPECT_TRUE(rangeFinding) << rows;
    }
}

// Fouling adds R_f,i/Ai + R_f,o/Ao in series. The design coil by hand: Dc = 15.88 + 2·0.15 =
// 16.18 mm, 1000/2.6 = 384.615 fins, depth 8·32.91 = 263.28 mm; fin area 2·384.615·(0.76·0.26328 −
// 160·π·0.01618²/4) = 2·384.615·(0.200093 − 0.032897) = 128.612 m²; tube between the fins
// 160·π·0.01618·(1 − 384.615·0.00015) = 7.6637 m²; Ao = 136.275 m²; Ai = 160·π·0.01498·1 =
// 7.52977 m². With 0.000176 inside and 0.0001 outside: 0.000176/7.52977 + 0.0001/136.275 =
// 2.33738e-5 + 0.07338e-5 = 2.41077e-5 K/W.
TEST(PhysicalRating, FoulingAddsItsResistanceInSeries) {
    RatingInputs fouled = DesignCoil();
    fouled.foulingWater = 0.000176;
    fouled.foulingAir = 0.0001;
    const PhysicalRating c = RateCoil(DesignCoil()), f = RateCoil(fouled);
    ASSERT_TRUE(c.ok && f.ok);
    EXPECT_EQ(c.foulingR, 0.0);
    EXPECT_NEAR(f.foulingR, 2.41077e-5, 1e-9);
    // The resistances make up 1/UA.
    for (const PhysicalRating* r : {&c, &f})
        EXPECT_NEAR(1 / r->ua, r->airR + r->wallR + r->waterR + r->foulingR, 1e-12 / r->ua);
    // 1/UA' = 1/UA + R_f,o/Ao + R_f,i/Ai, but for the film coefficients' small move with the
    // property temperatures of the fouled coil's warmer water (well under 1 % of the fouling).
    EXPECT_NEAR(1 / f.ua - 1 / c.ua, 2.41077e-5, 2.41077e-7);
    EXPECT_LT(f.qTotal, c.qTotal);
    EXPECT_GT(f.t2, c.t2);

    RatingInputs negative = DesignCoil();
    negative.foulingWater = -1e-4;
    EXPECT_FALSE(RateCoil(negative).ok);

    // The check reads the fouling texts and hands them over; the method's K does not take them.
    const SequenceHooks hooks = QuietHooks();
    MainPanelTexts p, q;
    q.foulingWater = "0.000176";
    q.foulingAir = "0.0001";
    DesignVars dvP, dvQ;
    const CheckRun clean = RunCoilCheck(dvP, p, hooks), dirty = RunCoilCheck(dvQ, q, hooks);
    ASSERT_EQ(dirty.outcome, CheckOutcome::Completed);
    EXPECT_EQ(dirty.vars.K, clean.vars.K);
    EXPECT_EQ(dirty.vars.Q, clean.vars.Q);
    EXPECT_NEAR(RateRun(dirty).foulingR, 2.41077e-5, 1e-9);
    // A fouling text that is no number, negative, or far beyond any water (typed in m²·K/kW) is
    // refused before anything is computed.
    for (const char* bad : {"abc", "-0.0001", "0.176", ""}) {
        MainPanelTexts b;
        b.foulingWater = bad;
        DesignVars dvB;
        const CheckRun refused = RunCoilCheck(dvB, b, hooks);
        EXPECT_TRUE(refused.inputRefused) << bad;
        EXPECT_NE(refused.error.find("water-side fouling"), std::string::npos) << refused.error;
    }
}

// The usual 3/8″ and 1/2″ plate-fin families lie inside the air-side correlation's data (collars
// 6.9–13.6 mm, pitches up to 31.75 × 27.5 mm, up to 6 rows): no range note. Their areas by hand:
//  3/8″: Dc = 9.52 + 2·0.115 = 9.75 mm, 500 fins, depth 4·22 = 88 mm, transverse gap 25.4 − 9.75 =
//   15.65 mm (the diagonal 2·(√(12.7² + 22²) − 9.75) = 31.31 mm is wider); Ac = 0.762·1 − 30·0.00975·1
//   − 500·0.000115·(0.762 − 30·0.00975) = 0.762 − 0.2925 − 0.0269963 = 0.442504 m²; Af = 2·500·
//   (0.762·0.088 − 120·π·0.00975²/4) = 1000·(0.067056 − 0.0089594) = 58.0966 m²; tube 120·π·0.00975·
//   (1 − 500·0.000115) = 3.46431 m²; Ao = 61.5609 m²; Ai = 120·π·0.00882 = 3.32506 m²; Dh =
//   4·0.442504·0.088/61.5609 = 2.53020 mm.
//  1/2″: Dc = 12.96 mm, 400 fins, depth 6·27.5 = 165 mm, gap 31.75 − 12.96 = 18.79 mm (diagonal
//   37.59 mm); Ac = 0.762 − 24·0.01296 − 400·0.00013·(0.762 − 0.31104) = 0.762 − 0.31104 − 0.0234499 =
//   0.427510 m²; Af = 800·(0.762·0.165 − 144·π·0.01296²/4) = 800·(0.12573 − 0.0189961) = 85.3872 m²;
//   tube 144·π·0.01296·(1 − 0.052) = 5.55809 m²; Ao = 90.9453 m²; Ai = 144·π·0.0119 = 5.38343 m²;
//   Dh = 4·0.427510·0.165/90.9453 = 3.10249 mm.
TEST(PhysicalRating, SmallTubeFamiliesAsWorkedByHandAndInsideTheDataRange) {
    const struct {
        const char* name;
        RatingInputs in;
        double ao, af, ai, ac, dh;
    } cases[] = {
        {"3/8", ThreeEighthsCoil(), 61.5609, 58.0966, 3.32506, 0.442504, 2.53020e-3},
        {"1/2", HalfInchCoil(), 90.9453, 85.3872, 5.38343, 0.427510, 3.10249e-3},
    };
    for (const auto& c : cases) {
        const PhysicalRating r = RateCoil(c.in);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.problem;
        EXPECT_NEAR(r.geometry.ao, c.ao, 1e-4) << c.name;
        EXPECT_NEAR(r.geometry.af, c.af, 1e-4) << c.name;
        EXPECT_NEAR(r.geometry.ai, c.ai, 1e-5) << c.name;
        EXPECT_NEAR(r.geometry.ac, c.ac, 1e-6) << c.name;
        EXPECT_NEAR(r.geometry.dh, c.dh, 1e-8) << c.name;
        for (const auto& n : r.notes)
            EXPECT_NE(n.code, "air-side-range") << c.name << ": " << n.en;
        EXPECT_GT(r.waterRe, 1e4) << c.name; // turbulent: no water note either
        EXPECT_TRUE(r.notes.empty()) << c.name;
    }
}

TEST(PhysicalRating, ChartPathRunsFromTheEnteringStateToTwoP) {
    DesignVars dv;
    dv.t1 = 34;
    dv.d1 = 21.994f;
    PhysicalRating r;
    r.ok = true;
    r.path = {{30, 0.020, 0}, {25, 0.015, 0}};
    ChartScene scene;
    scene.marks = {{"1", "1", {21.994, 34}}, {"M", "M", {15, 20}}};
    AddPhysicalRating(scene, dv, r);
    ASSERT_EQ(scene.physicalPath.size(), 3u);
    EXPECT_EQ(scene.physicalPath[0].t, 34);
    EXPECT_EQ(scene.physicalPath[0].d, double(21.994f));
    EXPECT_EQ(scene.physicalPath[2].t, 25);
    EXPECT_EQ(scene.physicalPath[2].d, 15); // kg/kg drawn in g/kg
    // "2p" at the leaving state, before the mixed state that stays last.
    ASSERT_EQ(scene.marks.size(), 3u);
    EXPECT_EQ(scene.marks[1].key, "2p");
    EXPECT_EQ(scene.marks[1].at.t, 25);
    EXPECT_EQ(scene.marks[2].key, "M");

    ChartScene none;
    AddPhysicalRating(none, dv, PhysicalRating{});
    EXPECT_TRUE(none.physicalPath.empty());
    EXPECT_TRUE(none.marks.empty());
}

} // namespace
