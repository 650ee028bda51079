// The physical rating at its edges, and the review of it: the "physical-short" margins, the water
// at 0 °C, the wet share of the surface, the free flow area where the row pitch is small, the wet
// fins' friction in the air pressure drop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Duties.h"
#include "air/Saturation.h"
#include "analysis/PhysicalReview.h"
#include "physics/Correlations.h"
#include "physics/Fluid.h"
#include "physics/PhysicalRating.h"

using namespace quelvane;
using namespace quelvane::physics;
using quelvane::fixtures::DesignCoil;

namespace {

std::vector<Finding> Short(float safety, double t2, double d2) {
    DesignVars dv;
    dv.t2 = 13;
    dv.d2 = 8.5f;
    dv.Q = 100;
    CheckResult r;
    r.SafetyFactor = safety;
    PhysicalRating rating;
    rating.ok = true;
    rating.t2 = t2;
    rating.d2 = d2;
    rating.qTotal = 100;
    std::vector<Finding> out;
    AddPhysicalFindings(dv, r, rating, out);
    return out;
}

} // namespace

// The physical leaving state misses the duty when it is more than 0.5 K warmer or more than
// 0.3 g/kg wetter than asked, and only while the method's safety factor says the coil suffices.
// Against 13 °C / 8.5 g/kg: 13.5 °C is exactly 0.5 K warmer (all three figures are exact in binary)
// and no miss; 8.79 and 8.81 g/kg lie 0.29 and 0.31 g/kg above.
TEST(PhysicalReview, ShortOnlyBeyondItsMargins) {
    struct Case {
        const char* name;
        float safety;
        double t2, d2;
        const char* en; // the part of the text that names the miss; nullptr: no finding
    } cases[] = {
        {"at the duty", 1.0f, 13, 8.5, nullptr},
        {"0.5 K warmer", 1.0f, 13.5, 8.5, nullptr},
        {"0.51 K warmer", 1.0f, 13.51, 8.5, "0.5 K warmer than"},
        {"0.29 g/kg wetter", 1.0f, 13, 8.79, nullptr},
        {"0.31 g/kg wetter", 1.0f, 13, 8.81, "0.31 g/kg wetter than"},
        {"both", 1.2f, 14.2, 9.25, "1.2 K warmer and 0.75 g/kg wetter than"},
        {"safety below 1 says it already", 0.99f, 14.2, 9.25, nullptr},
    };
    for (const auto& c : cases) {
        const std::vector<Finding> f = Short(c.safety, c.t2, c.d2);
        const Finding* found = nullptr;
        for (const auto& x : f)
            if (x.code == "physical-short") found = &x;
        if (!c.en) {
            EXPECT_EQ(found, nullptr) << c.name << ": " << found->en;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->level, FindingLevel::Warning) << c.name;
        EXPECT_NE(found->en.find(c.en), std::string::npos) << c.name << ": " << found->en;
        // Only what misses is named.
        EXPECT_EQ(found->en.find("wetter") != std::string::npos, c.d2 - 8.5 > 0.3) << c.name;
        EXPECT_EQ(found->en.find("warmer") != std::string::npos, c.t2 - 13 > 0.5) << c.name;
    }
}

// Water at 0 °C or below would freeze in the tubes: refused, with the reason; a hundredth of a
// kelvin above rates.
TEST(PhysicalRating, WaterAtFreezingIsRefused) {
    for (double tw1 : {0.0, -0.0, -2.0}) {
        RatingInputs in = DesignCoil();
        in.tw1 = tw1;
        const PhysicalRating r = RateCoil(in);
        EXPECT_FALSE(r.ok) << tw1;
        EXPECT_NE(r.problem.find("above 0 °C"), std::string::npos) << r.problem;
    }
    RatingInputs in = DesignCoil();
    in.tw1 = 0.01;
    const PhysicalRating r = RateCoil(in);
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_GT(r.t2, 0.01);
    EXPECT_LT(r.t2, 34);
}

// Entering air wetter than saturation at its dry bulb cannot enter a coil: refused with the
// reason instead of a row-by-row solution that condenses the excess at once (it left the inlets'
// bounds on coils the fuzzer built: 31 g/kg at 15.2 °C, where saturation at 110 kPa holds about
// 9.8 g/kg). Saturated air at 34 °C (Ws = 621.98·5324/(101325 − 5324) ≈ 34.5 g/kg) rates, and
// leaves saturated or drier.
TEST(PhysicalRating, AirBeyondSaturationIsRefused) {
    RatingInputs in = DesignCoil();
    in.t1 = 15.1552, in.d1 = 31.0937, in.patm = 110000, in.tw1 = 7;
    PhysicalRating r = RateCoil(in);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.problem.find("more moisture than saturated air"), std::string::npos) << r.problem;

    in = DesignCoil();
    const auto saturated = MoistureAt(in.t1, 1.0, in.patm);
    ASSERT_TRUE(saturated);
    EXPECT_NEAR(*saturated, 34.5, 0.2);
    in.d1 = *saturated;
    r = RateCoil(in);
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_LT(r.d2, in.d1);
    EXPECT_LT(r.t2, in.t1);
}

// Water flows no coil runs at are refused with a reason instead of dividing by zero in the
// cross-flow element or reporting an infinite pressure drop: a water capacity rate below 1/30 of
// the air's on a wet surface (design coil: 1.88 kg/s of dry air × the saturation enthalpy's slope
// at 34 °C, about 5,800 J/(kg·K), ≈ 10,900 W/K, so below about 10,900 / 30 / 4,200 = 0.087 kg/s of
// water), and a flow of 1e290 kg/s. Well above the bound (0.2 kg/s, Ca/Cw ≈ 13) the coil rates.
TEST(PhysicalRating, WaterFlowsBeyondAnyCoilAreRefused) {
    for (double mass : {2.17e-18, 1e-3, 0.05, 1e290}) {
        RatingInputs in = DesignCoil();
        in.waterMass = mass;
        const PhysicalRating r = RateCoil(in);
        EXPECT_FALSE(r.ok) << mass;
        EXPECT_FALSE(r.problem.empty()) << mass;
    }
    RatingInputs in = DesignCoil();
    in.waterMass = 0.2;
    const PhysicalRating r = RateCoil(in);
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_GT(r.tw2, in.tw1);
    EXPECT_LE(r.tw2, in.t1);
}

// The share of the surface that runs wet stays within 0 .. 1 while the dew point of the entering
// air sweeps across the surface temperatures, on coils of 1, 2, 4 and 8 rows: dry air leaves the
// whole surface dry (share 0, no moisture taken), air above the tube surface's dew point
// everywhere wets it all (share 1), and between lie coils dry where the air enters and wet
// where it leaves.
TEST(PhysicalRating, WetShareStaysWithinZeroAndOne) {
    for (int rows : {1, 2, 4, 8}) {
        bool partly = false;
        for (double d1 = 4; d1 <= 26; d1 += 0.5) {
            const PhysicalRating r = RateCoil(DesignCoil(rows, d1));
            ASSERT_TRUE(r.ok) << rows << " rows, " << d1 << " g/kg: " << r.problem;
            EXPECT_GE(r.wetFraction, 0.0) << rows << " rows, " << d1 << " g/kg";
            EXPECT_LE(r.wetFraction, 1.0) << rows << " rows, " << d1 << " g/kg";
            if (r.wetFraction == 0) {
                EXPECT_DOUBLE_EQ(r.d2, d1) << rows << " rows, " << d1 << " g/kg";
            }
            partly = partly || (r.wetFraction > 0 && r.wetFraction < 1);
        }
        // 4 g/kg (dew point about 0 °C, below the 7 °C water): dry; 26 g/kg at 34 °C (dew point
        // about 29 °C): all wet.
        EXPECT_EQ(RateCoil(DesignCoil(rows, 4)).wetFraction, 0.0) << rows;
        EXPECT_EQ(RateCoil(DesignCoil(rows, 26)).wetFraction, 1.0) << rows;
        EXPECT_TRUE(partly) << rows << " rows: no partly wet coil in the sweep";
    }
}

// The air pressure drop of plain plate fins (Kays & London 1984, eq. 2-26a, core friction and flow
// acceleration) with the friction factor of Wang, Chi & Chang (2000) at the rating's Reynolds
// number, raised by a fifth on the wet share of the surface (Wang, Hsieh & Lin 1997), worked from
// the coil's geometry by hand. The design coil (1000 × 760 mm, 20 tubes of 15.88 mm with 0.15 mm
// fins, collar dc = 16.18 mm, fin pitch 2.6 mm: 1/0.0026 = 384.615 fins, 8 rows):
//   transverse gap 38 − 16.18 = 21.82 mm; diagonal gap 2·(√(19² + pl²) − 16.18) mm
//   row pitch 32.91 mm: diagonal 2·(38.0009 − 16.18) = 43.64 mm, wider: Ac from the transverse gap
//     Ac = (0.76 − 20·0.01618 − 384.615·0.00015·(0.76 − 0.3236)) = 0.4364 − 0.025177 = 0.411223 m²
//     Af = 2·384.615·(0.76·0.26328 − 160·π·0.01618²/4) = 769.231·0.167195 = 128.612 m²
//     Ao = Af + 160·π·0.01618·(1 − 384.615·0.00015) = 128.612 + 7.66375 = 136.275 m²
//     Dh = 4·Ac·depth/Ao = 4·0.411223·0.26328/136.275 = 3.17789 mm, σ = Ac/0.76 = 0.541083
//   row pitch 18 mm: diagonal 2·(26.1725 − 16.18) = 19.985 mm, narrower than 21.82 mm: the free
//     area shrinks by 19.985/21.82 = 0.915903 to Ac = 0.376641 m²; depth 0.144 m,
//     Af = 769.231·(0.10944 − 0.0328977) = 58.8786 m², Ao = 66.5424 m², Dh = 3.26025 mm,
//     σ = 0.495580
//   Δp = G²/(2ρ1)·((1 + σ²)(ρ1/ρ2 − 1) + f·(1 + 0.2·wet)·(Ao/Ac)·(ρ1/ρm)), G = ṁ/Ac,
//   ṁ = 6000/3600·ρ1, ρm = 2/(1/ρ1 + 1/ρ2).
TEST(PhysicalRating, AirDropFromTheFreeAreaAndTheWetFins) {
    struct Case {
        const char* name;
        double rowPitch, d1;
        double ac, ao, dh, sigma;
    } cases[] = {
        {"wet, wide row pitch", 32.91, 21.994, 0.411223, 136.2753, 3.177886e-3, 0.541083},
        {"dry, wide row pitch", 32.91, 5, 0.411223, 136.2753, 3.177886e-3, 0.541083},
        {"wet, small row pitch (diagonal gap)", 18, 21.994, 0.376641, 66.54236, 3.260254e-3, 0.495580},
        {"dry, small row pitch (diagonal gap)", 18, 5, 0.376641, 66.54236, 3.260254e-3, 0.495580},
        {"partly wet", 32.91, 12, 0.411223, 136.2753, 3.177886e-3, 0.541083},
    };
    for (const auto& c : cases) {
        RatingInputs in = DesignCoil(8, c.d1);
        in.RD = c.rowPitch;
        const PhysicalRating r = RateCoil(in);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.problem;
        const double rho1 = MoistDensity(in.t1, in.d1 / 1000, in.patm);
        const double rho2 = MoistDensity(r.t2, r.d2 / 1000, in.patm);
        const double rhoM = 2 / (1 / rho1 + 1 / rho2);
        const double g = 6000.0 / 3600 * rho1 / c.ac;
        const PlainFinGeometry fins{0.01618, 0.038, c.rowPitch / 1000, 0.0026, c.dh, 8};
        const double f = WangFriction(r.airRe, fins) * (1 + 0.2 * r.wetFraction);
        const double dp = g * g / (2 * rho1) *
                          ((1 + c.sigma * c.sigma) * (rho1 / rho2 - 1) + f * (c.ao / c.ac) * (rho1 / rhoM));
        EXPECT_NEAR(r.dpAir, dp, 2e-5 * dp) << c.name << ", wet share " << r.wetFraction;
        // The Reynolds number over the collar at the narrowest section, with the air's viscosity
        // between 1.7e-5 and 1.95e-5 Pa·s over 0 .. 34 °C.
        EXPECT_GT(r.airRe, g * 0.01618 / 1.95e-5) << c.name;
        EXPECT_LT(r.airRe, g * 0.01618 / 1.7e-5) << c.name;
    }
}

// The design coil (Qty 1: 1000 × 760 mm, 8 rows, 6000 m³/h at 34 °C / 21.994 g/kg, 5.28465 kg/s of
// 7 °C water) against an independent working: the film coefficients from the published
// correlations at the rating's own mean temperatures, then the fully wet coil as one counterflow
// exchanger in enthalpy terms, the closed form of Braun, Klein & Mitchell (1989), "Effectiveness
// models for cooling towers and cooling coils", ASHRAE Trans. 95(2), 164–174, eqs. (25)–(31):
//   1/UA* = cp/(ηo,wet·ho·Ao) + cs·(1/(hi·Ai) + Rwall),  NTU* = UA*/ṁa,  m* = ṁa·cs/(ṁw·cpw)
//   ε* = (1 − e^(−NTU*(1 − m*)))/(1 − m*·e^(−NTU*(1 − m*))),  Q = ε*·ṁa·(ha,1 − hs(Tw1))
// with cs the secant slope of saturated air's enthalpy between the water temperatures and the wet
// fin's parameter X·√(b/cp) at the surface's mean temperature; the leaving dry bulb from the
// effective surface, ts,eff = Tsat(ha,1 − (ha,1 − ha,2)/(1 − e^(−NTUo))), t2 = ts,eff + (t1 −
// ts,eff)·e^(−NTUo), NTUo = ηo·ho·Ao/(ṁa·cp). Hand geometry (see AirDropFromTheFreeAreaAndTheWetFins):
// Ao = 136.2753 m², Af = 128.6115 m², Ai = 160·π·0.01498·1 = 7.529 m², Rwall = ln(15.88/14.98)/
// (2π·390·160) = 1.4881e-7 K/W. The rating marches row by row in counter-cross flow, which gives
// a little differently from pure counterflow: the closed form gives 12.95 °C / 9.43 g/kg and
// 99.59 kW against the rating's 13.03 °C / 9.35 g/kg and 99.78 kW; within 0.2 K of dry bulb,
// 0.12 g/kg and 1 % of capacity.
TEST(PhysicalRating, DesignCoilAgainstTheWetCounterflowClosedForm) {
    const RatingInputs in = DesignCoil();
    const PhysicalRating r = RateCoil(in);
    ASSERT_TRUE(r.ok) << r.problem;
    ASSERT_EQ(r.wetFraction, 1.0); // dew point 26.6 °C, every surface below it

    const double patm = 101325, t1 = 34, d1 = 0.021994, tw1 = 7, mw = 5.28465;
    const double pi = 3.14159265358979323846;
    const double ao = 136.2753, af = 128.6115, ac = 0.411223, ai = 160 * pi * 0.01498;
    const double rWall = std::log(15.88 / 14.98) / (2 * pi * 390 * 160);
    const double rho1 = MoistDensity(t1, d1, patm);
    const double moist = 6000.0 / 3600 * rho1, ma = moist / (1 + d1);

    // Air film: Wang, Chi & Chang's j at the Reynolds number of the mean air temperature.
    const double airMean = 0.5 * (t1 + r.t2);
    const double mu = AirViscosity(airMean), cpMoist = MoistHeatCapacity(d1) / (1 + d1);
    const double g = moist / ac, re = g * 0.01618 / mu;
    EXPECT_NEAR(r.airRe, re, 1e-4 * re);
    const PlainFinGeometry fins{0.01618, 0.038, 0.03291, 0.0026, 3.177886e-3, 8};
    const double pr = cpMoist * mu / AirConductivity(airMean);
    const double ho = WangColburnJ(re, fins) * g * cpMoist / std::pow(pr, 2.0 / 3.0);
    EXPECT_NEAR(r.airH, ho, 1e-3 * ho);
    // Water film: Gnielinski in 20 circuits of 14.98 mm at the mean water temperature.
    const double waterMean = 0.5 * (tw1 + r.tw2);
    const double di = 0.01498, rhoW = WaterDensity(waterMean), muW = WaterViscosity(waterMean);
    const double vw = mw / (rhoW * 20 * pi * di * di / 4), reW = rhoW * vw * di / muW;
    const double prW = WaterHeatCapacity(waterMean) * muW / WaterConductivity(waterMean);
    const double hi = TubeNusselt(reW, prW, di, 1.0) * WaterConductivity(waterMean) / di;
    EXPECT_NEAR(r.waterH, hi, 1e-3 * hi);

    const double cp = MoistHeatCapacity(d1), cpw = WaterHeatCapacity(waterMean);
    const double h1 = MoistEnthalpy(t1, d1), hw1 = Saturated(tw1, patm).h;
    const double rw = 1 / (hi * ai) + rWall;
    const double finX = std::sqrt(2 * ho / (222 * 0.00015)) * SchmidtFinLength(0.01618, 0.038, 0.03291);
    double tw2 = 12, ts = 15, q = 0, etaO = 0;
    for (int k = 0; k < 50; ++k) {
        const double cs = (Saturated(tw2, patm).h - hw1) / (tw2 - tw1);
        const double b = Saturated(ts, patm).slope;
        etaO = 1 - af / ao * (1 - FinEfficiency(finX * std::sqrt(b / cp)));
        const double ro = cp / (etaO * ho * ao);
        const double ntu = 1 / (ro + cs * rw) / ma, mStar = ma * cs / (mw * cpw);
        const double e = std::exp(-ntu * (1 - mStar));
        q = (1 - e) / (1 - mStar * e) * ma * (h1 - hw1);
        tw2 = tw1 + q / (mw * cpw);
        // Mean surface: the potential between the mean air and the mean water split by the two
        // resistances.
        const double hAir = h1 - q / ma / 2, hWater = 0.5 * (hw1 + Saturated(tw2, patm).h);
        const double hs = hWater + (hAir - hWater) * cs * rw / (ro + cs * rw);
        ts = SaturationTemperatureOfEnthalpy(hs, patm, ts);
    }
    const double h2 = h1 - q / ma;
    const double decay = std::exp(-etaO * ho * ao / (ma * cp));
    const double tsEff = SaturationTemperatureOfEnthalpy(h1 - (h1 - h2) / (1 - decay), patm, ts);
    const double t2 = tsEff + (t1 - tsEff) * decay;
    const double d2 = (h2 - 1010 * t2) / (2501000 + 1840 * t2);
    EXPECT_NEAR(r.t2, t2, 0.2);
    EXPECT_NEAR(r.d2, d2 * 1000, 0.12);
    EXPECT_NEAR(r.qTotal, q / 1000, 0.01 * q / 1000);
    EXPECT_NEAR(r.tw2, tw2, 0.01 * (tw2 - tw1));
    // And the figures themselves, for the record of this comparison.
    RecordProperty("closed_form_t2", std::to_string(t2));
    RecordProperty("closed_form_d2", std::to_string(d2 * 1000));
    RecordProperty("closed_form_q_kw", std::to_string(q / 1000));
}

// The moisture margin itself is no miss: a leaving state exactly 0.3 g/kg wetter than asked meets
// the duty, the next double above it misses. Against 0.125 g/kg (exact in float and double):
// 0.3 + 0.125 = 0.425 and 0.425 − 0.125 = 0.3 are exact in binary (both lie in [0.25, 0.5), where
// the double 0.3's last bit, 2^−54, is still held), so the rating lies at the margin to the bit.
TEST(PhysicalReview, ExactlyAtTheMoistureMarginIsNoMiss) {
    DesignVars dv;
    dv.t1 = 27;
    dv.t2 = 13;
    dv.d2 = 0.125f;
    dv.Q = 100;
    CheckResult r;
    r.SafetyFactor = 1;
    PhysicalRating rating;
    rating.ok = true;
    rating.t2 = 13;
    rating.qTotal = 100;
    rating.d2 = 0.3 + 0.125;
    ASSERT_EQ(rating.d2 - double(dv.d2), 0.3);
    auto shortFinding = [&] {
        std::vector<Finding> out;
        AddPhysicalFindings(dv, r, rating, out);
        for (const auto& f : out)
            if (f.code == "physical-short") return true;
        return false;
    };
    EXPECT_FALSE(shortFinding());
    rating.d2 = std::nextafter(rating.d2, 1.0);
    EXPECT_TRUE(shortFinding());
}

// Lengths up to ten metres are a coil: the design coil ten metres wide (10000 mm, exactly 10 m
// after the division by 1000) with ten times the air, the same water per circuit, rates; a
// millimetre more is refused as no plate-fin coil.
TEST(PhysicalRating, TenMetresIsTheLongestLength) {
    RatingInputs in = DesignCoil();
    in.B1 = 10000;
    in.airflow = 60000;
    const PhysicalRating r = RateCoil(in);
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_GT(r.qTotal, 0);
    in.B1 = 10001;
    const PhysicalRating beyond = RateCoil(in);
    EXPECT_FALSE(beyond.ok);
    EXPECT_EQ(beyond.problem, "the fin, tube or pitch data describe no plate-fin coil");
}

// A glycol at the check's tube velocity carries its own density: the check's 1.5 m/s through
// 3523.1 mm² is 5.28465 kg/s of water at 1000 kg/m³, and of 30 % propylene glycol at its 7 °C
// inlet (Melinder's table: 1,029.2 kg/m³) 1.0292 times as much. Plain water stays at 1000 kg/m³,
// as the check takes it.
TEST(PhysicalRating, GlycolMassFlowAtItsInletDensity) {
    DesignVars dv;
    dv.Vw = 1.5f;
    dv.Fw = 3523.1f;
    dv.Tw1 = 7;
    const double water = 1.5 * double(dv.Fw) / 1000;
    EXPECT_DOUBLE_EQ(InputsFromCheck(dv).waterMass, water);
    const Fluid pg{FluidKind::PropyleneGlycol, 30};
    const RatingInputs in = InputsFromCheck(dv, pg);
    EXPECT_DOUBLE_EQ(in.waterMass, water * PropertiesAt(pg, 7).density / 1000);
    // Melinder's tabulated density, within the 0.5 % his polynomial keeps to it.
    EXPECT_NEAR(in.waterMass / water, 1.0292, 0.005 * 1.0292);
}

// The flow that leaves the water at an asked temperature: the rating at that flow leaves it there
// (to the thousandths of a kelvin by which the rating's own property temperatures differ from the
// search's), whatever the first estimate; a range around it tells only the side of a flow beyond
// it, with an estimate beyond the range's end; no flow for a temperature outside the inlets or one
// no flow the rating accepts reaches (the design coil cut to one row warms its water from 7 °C to
// 15.1 °C at a fiftieth of the design flow, and its laminar water film gives less at less flow).
TEST(LeavingFlow, TheRatingAtTheFlowLeavesTheWaterThere) {
    using Found = LeavingFlow::Found;
    const RatingInputs base = DesignCoil();
    for (double asked : {9.0, 12.0, 16.0}) {
        const LeavingFlow f = WaterMassForLeaving(base, asked);
        ASSERT_EQ(f.found, Found::Flow) << asked;
        RatingInputs at = base;
        at.waterMass = f.waterMass;
        const PhysicalRating r = RateCoil(at);
        ASSERT_TRUE(r.ok) << asked;
        EXPECT_NEAR(r.tw2, asked, 0.005) << asked;
        // Started near the flow found too (where a first march of air much colder or warmer than
        // the coil leaves would put the residual on the wrong side of the root).
        for (double start : {0.2, 3.0, 0.999, 1.001}) {
            RatingInputs from = base;
            from.waterMass = start * (start < 0.99 || start > 1.01 ? base.waterMass : f.waterMass);
            const LeavingFlow g = WaterMassForLeaving(from, asked);
            ASSERT_EQ(g.found, Found::Flow) << asked << " from " << start;
            EXPECT_NEAR(g.waterMass, f.waterMass, 1e-4 * f.waterMass) << asked << " from " << start;
        }
        const LeavingFlow above = WaterMassForLeaving(base, asked, 0.5 * f.waterMass, 0.95 * f.waterMass);
        EXPECT_EQ(above.found, Found::Above) << asked;
        EXPECT_GE(above.waterMass, 0.95 * f.waterMass * (1 - 1e-12)) << asked;
        const LeavingFlow below = WaterMassForLeaving(base, asked, 1.05 * f.waterMass, 2 * f.waterMass);
        EXPECT_EQ(below.found, Found::Below) << asked;
        EXPECT_LE(below.waterMass, 1.05 * f.waterMass * (1 + 1e-12)) << asked;
        // From a first estimate inside the range, the flow told beyond its end is the search's
        // extrapolation toward the root, not the end itself.
        RatingInputs high = base, low = base;
        high.waterMass = 2 * f.waterMass;
        low.waterMass = 0.5 * f.waterMass;
        const LeavingFlow belowFar = WaterMassForLeaving(high, asked, 1.05 * f.waterMass, 3 * f.waterMass);
        ASSERT_EQ(belowFar.found, Found::Below) << asked;
        EXPECT_LT(belowFar.waterMass, 1.05 * f.waterMass) << asked;
        EXPECT_NEAR(belowFar.waterMass, f.waterMass, 0.05 * f.waterMass) << asked;
        const LeavingFlow aboveFar = WaterMassForLeaving(low, asked, 0.3 * f.waterMass, 0.95 * f.waterMass);
        ASSERT_EQ(aboveFar.found, Found::Above) << asked;
        EXPECT_GT(aboveFar.waterMass, 0.95 * f.waterMass) << asked;
        EXPECT_NEAR(aboveFar.waterMass, f.waterMass, 0.05 * f.waterMass) << asked;
        const LeavingFlow inside = WaterMassForLeaving(base, asked, 0.95 * f.waterMass, 1.05 * f.waterMass);
        ASSERT_EQ(inside.found, Found::Flow) << asked;
        EXPECT_NEAR(inside.waterMass, f.waterMass, 1e-4 * f.waterMass) << asked;
    }
    EXPECT_EQ(WaterMassForLeaving(base, 7).found, Found::None);
    EXPECT_EQ(WaterMassForLeaving(base, 34).found, Found::None);
    EXPECT_EQ(WaterMassForLeaving(DesignCoil(1), 16).found, Found::None);
    EXPECT_EQ(WaterMassForLeaving(DesignCoil(1), 12).found, Found::Flow);
}
