// Process analysis of a completed coil check: apparatus dew point, bypass and contact factors,
// sensible/latent split, condensate and the capacity delivered at the achievable temperature.
#include <gtest/gtest.h>

#include "coil/CheckSequence.h"
#include "analysis/ChartGeometry.h"
#include "analysis/Process.h"

using namespace quelvane;

namespace {

// A record with the two states and the flow, as a completed check leaves it.
DesignVars Record(double t1, double d1, double t2, double d2) {
    DesignVars dv;
    dv.Patm = 101325;
    dv.t1 = float(t1);
    dv.d1 = float(d1);
    dv.i1 = float(EnthalpyOf(t1, d1));
    dv.t2 = float(t2);
    dv.d2 = float(d2);
    dv.i2 = float(EnthalpyOf(t2, d2));
    dv.G = 3600;
    dv.rou1 = 1.2f; // air mass flow 3600 · 1.2 / 3600 = 1.2 kg/s
    dv.Tw1 = 7;
    return dv;
}

CheckResult Reaching(double tach) {
    CheckResult r;
    r.TAch = float(tach);
    return r;
}

} // namespace

// The check with the main window's design texts. After the two compute commands the states read
// back as t1 34, ts1 28.3, i1 90.7, d1 21.994, ρ1 1.13 and t2 13, ts2 12.6, i2 35.5, d2 8.859; the
// check's Eg is 0.7682652 and Tw1 7, so TAch = 34 − 0.7682652 · 27 = 13.25684 °C.
//
//   m        = 6000 · 1.13 / 3600                          = 1.883333 kg/s
//   sensible = m · (1.01 + 0.00184 · 21.994) · (34 − 13)    = 1.883333 · 1.050469 · 21 = 41.5460 kW
//   latent   = m · 0.001 · (21.994 − 8.859) · (2501 + 1.84 · 13)
//            = 1.883333 · 0.013135 · 2524.92              = 62.4604 kW
//   SHR      = 41.5460 / (41.5460 + 62.4604)               = 0.399456
//   required = m · (90.7 − 35.5)                            = 103.960 kW
//   condensate = m · 13.135 / 1000 · 3600                   = 89.0553 kg/h
//   E′       = 1 − (13 − 12.6) / (34 − 28.3) = 1 − 0.4 / 5.7 = 0.929825
//   at TAch: s = (34 − 13.25684) / 21 = 0.987770; d = 21.994 − s · 13.135 = 9.01965 g/kg;
//            i = 90.7 − s · 55.2 = 36.1751 kJ/kg; delivered = s · 103.960 = 102.689 kW
//   water inlet on saturation: ps(7 °C) = 1001.9 Pa, d = 621.98 · 1001.9 / (101325 − 1001.9)
//            = 6.2119 g/kg, i = 7.07 + 0.0062119 · 2513.88 = 22.686 kJ/kg
//
// Apparatus dew point: the line falls 13.135 / 21 = 0.6255 g/kg per K while saturation falls
// more slowly below 13 °C; the gap d_sat − d_line is 0.47 at 13 °C, 0.65 at 10 °C (7.630 against
// 6.983), 3.05 at 0 °C (3.775 against 0.728), and the line reaches d = 0 near −1.2 °C without
// meeting saturation: the default leaving state is drier than a straight coil process reaches.
TEST(ProcessAnalysis, DefaultCheckByHand) {
    DesignVars dv;
    MainPanelTexts p;
    SequenceHooks hooks;
    hooks.message = [](const std::string& prompt, const std::string&) { ADD_FAILURE() << prompt; };
    CheckRun run = RunCoilCheck(dv, p, hooks);
    ASSERT_EQ(run.outcome, CheckOutcome::Completed);
    ProcessAnalysis a = AnalyseProcess(run.vars, run.result);

    EXPECT_FALSE(a.adp);
    EXPECT_EQ(a.adpMiss, AdpMiss::MissesSaturation);
    EXPECT_FALSE(a.bypassFactor);
    EXPECT_FALSE(a.contactFactor);
    EXPECT_NEAR(a.airMassKgS, 1.883333, 1e-6);
    ASSERT_TRUE(a.sensibleKw && a.latentKw && a.shr && a.requiredKw && a.condensateKgH);
    EXPECT_NEAR(*a.sensibleKw, 41.5460, 1e-3);
    EXPECT_NEAR(*a.latentKw, 62.4604, 1e-3);
    EXPECT_NEAR(*a.shr, 0.399456, 1e-5);
    EXPECT_NEAR(*a.requiredKw, 103.960, 1e-3);
    EXPECT_NEAR(*a.condensateKgH, 89.0553, 1e-3);
    ASSERT_TRUE(a.contactFactorE);
    EXPECT_NEAR(*a.contactFactorE, 0.929825, 1e-5);
    ASSERT_TRUE(a.achievable && a.deliveredKw);
    EXPECT_NEAR(a.achievable->t, 13.25684, 1e-4);
    EXPECT_NEAR(a.achievable->d, 9.01965, 1e-4);
    EXPECT_NEAR(a.achievable->i, 36.1751, 1e-3);
    EXPECT_NEAR(*a.deliveredKw, 102.689, 2e-3);
    ASSERT_TRUE(a.waterInlet);
    EXPECT_NEAR(a.waterInlet->d, 6.2119, 1e-3);
    EXPECT_NEAR(a.waterInlet->i, 22.686, 1e-3);
}

// A process built around a known apparatus dew point: ADP at 10 °C on saturation,
// ps(10 °C) = 1228.0 Pa (Hyland–Wexler at 283.15 K), d_ADP = 621.98 · 1228.0 / (101325 − 1228.0)
// = 7.6305 g/kg. State 1 at 26 °C, 12 g/kg; state 2 a quarter of the way back from the ADP:
// t2 = 10 + 0.25 · 16 = 14 °C, d2 = 7.6305 + 0.25 · (12 − 7.6305) = 8.7229 g/kg. Bypass factor
// (14 − 10)/(26 − 10) = 0.25, contact factor 0.75.
TEST(ProcessAnalysis, ApparatusDewPointOfAKnownLine) {
    DesignVars dv = Record(26, 12, 14, 8.722860);
    ProcessAnalysis a = AnalyseProcess(dv, Reaching(14));
    ASSERT_TRUE(a.adp) << AdpMissText(a.adpMiss);
    EXPECT_EQ(a.adpMiss, AdpMiss::None);
    EXPECT_NEAR(a.adp->t, 10.0, 1e-4);
    EXPECT_NEAR(a.adp->d, 7.6305, 1e-4);
    // i = 1.01 · 10 + 0.0076305 · (2501 + 18.4) = 29.3246 kJ/kg
    EXPECT_NEAR(a.adp->i, 29.3246, 1e-3);
    ASSERT_TRUE(a.bypassFactor && a.contactFactor);
    EXPECT_NEAR(*a.bypassFactor, 0.25, 1e-5);
    EXPECT_NEAR(*a.contactFactor, 0.75, 1e-5);
    // The coil reaches t2 exactly: the delivered capacity is the required one.
    ASSERT_TRUE(a.deliveredKw && a.requiredKw);
    EXPECT_EQ(*a.deliveredKw, *a.requiredKw);
    EXPECT_EQ(a.achievable->d, a.leaving.d);
}

// Dry cooling: d1 = d2 = 10 g/kg, 30 → 20 °C. No latent part, SHR exactly 1, no condensate. The
// line is horizontal on the chart and meets saturation at the dew point of 10 g/kg:
// pv = 101325 · 10 / (621.98 + 10) = 1603.3 Pa, saturated at 14.0445 °C. Bypass
// factor (20 − 14.0445)/(30 − 14.0445) = 5.9555/15.9555 = 0.37326.
TEST(ProcessAnalysis, DryCooling) {
    DesignVars dv = Record(30, 10, 20, 10);
    ProcessAnalysis a = AnalyseProcess(dv, Reaching(21));
    ASSERT_TRUE(a.shr && a.latentKw && a.sensibleKw && a.condensateKgH);
    EXPECT_EQ(*a.latentKw, 0.0f);
    EXPECT_EQ(*a.shr, 1.0f);
    EXPECT_EQ(*a.condensateKgH, 0.0f);
    // sensible = 1.2 · (1.01 + 0.0184) · 10 = 12.3408 kW
    EXPECT_NEAR(*a.sensibleKw, 12.3408, 1e-4);
    ASSERT_TRUE(a.adp);
    EXPECT_NEAR(a.adp->t, 14.0445, 1e-3);
    EXPECT_NEAR(a.adp->d, 10.0, 1e-4);
    EXPECT_NEAR(*a.bypassFactor, 0.37326, 1e-5);
    // The coil reaches 21 °C only: s = 9/10 of the drop, delivered = 0.9 · required.
    EXPECT_NEAR(*a.deliveredKw, 0.9 * *a.requiredKw, 1e-4);
    EXPECT_EQ(a.achievable->d, 10.0f);
}

// The reasons for a missing apparatus dew point.
TEST(ProcessAnalysis, LinesWithoutApparatusDewPoint) {
    struct Case {
        const char* name;
        double t1, d1, t2, d2;
        AdpMiss why;
    } cases[] = {
        // Heating: t2 above t1.
        {"heating", 20, 8, 30, 8, AdpMiss::NotCooled},
        {"no temperature change", 20, 8, 20, 6, AdpMiss::NotCooled},
        // 13 °C holds at most 9.332 g/kg; 9.5 lies beyond saturation.
        {"leaving state beyond saturation", 34, 22, 13, 9.5, AdpMiss::BeyondSaturation},
        // Steep drying: 34 °C/22 g/kg to 20 °C/4 g/kg reaches d = 0 at 16.9 °C where saturation
        // still holds 12 g/kg.
        {"line misses saturation", 34, 22, 20, 4, AdpMiss::MissesSaturation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessAnalysis a = AnalyseProcess(Record(c.t1, c.d1, c.t2, c.d2), Reaching(c.t2));
        EXPECT_FALSE(a.adp);
        EXPECT_EQ(a.adpMiss, c.why);
        EXPECT_FALSE(a.bypassFactor);
        EXPECT_NE(std::string(AdpMissText(c.why)), "");
        EXPECT_NE(std::string(AdpMissTextZh(c.why)), "");
    }
}

// A saturated leaving state is its own apparatus dew point: bypass factor 0. d_sat(13 °C) =
// 621.98 · 1497.81 / (101325 − 1497.81) = 9.33221 g/kg; the panel shows it to three decimals, so
// the text read back may lie up to half a unit on either side. Below saturation the line from
// 34 °C / 22 g/kg falls faster than saturation and never meets it, so without a tolerance on that
// side there would be no apparatus dew point at all.
TEST(ProcessAnalysis, SaturatedLeavingState) {
    for (double d2 : {9.3322, 9.3317, 9.3327}) {
        SCOPED_TRACE(d2);
        ProcessAnalysis a = AnalyseProcess(Record(34, 22, 13, d2), Reaching(13));
        ASSERT_TRUE(a.adp) << AdpMissText(a.adpMiss);
        EXPECT_EQ(a.adp->t, 13.0f);
        EXPECT_EQ(*a.bypassFactor, 0.0f);
    }
    // Two units beyond: no such air.
    EXPECT_EQ(AnalyseProcess(Record(34, 22, 13, 9.3342), Reaching(13)).adpMiss, AdpMiss::BeyondSaturation);
}

// The achievable state 2' stays on or below saturation and no colder than the water, and the
// delivered capacity stays within m · (i1 − i(Tw1, min(d1, d_sat(Tw1)))).
//  - 27 °C / 11.164 g/kg → 13 °C / 8.859 g/kg reaching 11.21 °C: the line there holds 11.164 −
//    (27 − 11.21)/14 · 2.305 = 8.5643 g/kg, beyond the 8.28015 g/kg of saturated air (ps 1331.17
//    Pa), so 2' is saturated air at 11.21 °C, i = 11.3221 + 0.00828015 · 2521.63 = 32.2015 kJ/kg.
//  - TAch 5 °C below the 7 °C water: 2' lies at 7 °C.
//  - 34 °C / 22 g/kg → 13 °C / 6 g/kg reaching 9 °C: the line gives s = 25/21, i = 90.7383 − s ·
//    62.4588 = 16.3826 kJ/kg and m · (i1 − i) = 1.2 · 74.3557 = 89.227 kW, more than the 1.2 ·
//    (90.7383 − 22.6860) = 81.663 kW that cooling the air to saturation at 7 °C takes (22 g/kg
//    lies above the 6.2119 g/kg of saturated air at 7 °C: the cap is the saturated state there).
//  - Dry air, 32 °C / 4 g/kg → 18 °C / 4 g/kg, reaching 5 °C: 2' lies at the 7 °C water with the
//    line's 4 g/kg, below the 6.2119 g/kg of saturation there, so the air keeps its moisture and
//    the cap is cooling it to 7 °C at 4 g/kg:
//      i1 = 1.01 · 32 + 0.004 · (2501 + 1.84 · 32) = 32.32 + 10.23952 = 42.55952 kJ/kg
//      i(7, 4) = 7.07 + 0.004 · (2501 + 12.88) = 7.07 + 10.05552 = 17.12552 kJ/kg
//      delivered = 1.2 · (42.55952 − 17.12552) = 30.5208 kW
//    (a cap at saturation, 1.2 · (42.55952 − 22.6860) = 23.848 kW, would hold moisture the air
//    does not have).
TEST(ProcessAnalysis, AchievableStateAndDeliveredCapacityStayPhysical) {
    ProcessAnalysis a = AnalyseProcess(Record(27, 11.164, 13, 8.859), Reaching(11.21));
    ASSERT_TRUE(a.achievable);
    EXPECT_EQ(a.achievable->t, 11.21f);
    EXPECT_NEAR(a.achievable->d, 8.28015, 2e-5);
    EXPECT_NEAR(a.achievable->i, 32.2015, 1e-4);

    a = AnalyseProcess(Record(27, 11.164, 13, 8.859), Reaching(5));
    ASSERT_TRUE(a.achievable);
    EXPECT_EQ(a.achievable->t, 7.0f);

    a = AnalyseProcess(Record(34, 22, 13, 6), Reaching(9));
    ASSERT_TRUE(a.deliveredKw);
    EXPECT_NEAR(*a.deliveredKw, 81.663, 1e-3);

    a = AnalyseProcess(Record(32, 4, 18, 4), Reaching(5));
    ASSERT_TRUE(a.achievable && a.deliveredKw);
    EXPECT_EQ(a.achievable->t, 7.0f);
    EXPECT_NEAR(a.achievable->d, 4.0, 1e-6);
    EXPECT_NEAR(*a.deliveredKw, 30.5208, 1e-3);
}

// Saturation moisture from the solver's own saturation pressure, against its published figures:
// at 34 °C and φ 65 % the state solver gives d = 21.9936 g/kg; at −5 °C (over ice) and φ 80 %
// d = 1.97925 g/kg.
TEST(ProcessAnalysis, MoistureAgreesWithTheSolver) {
    EXPECT_NEAR(*MoistureAt(34, 0.65, 101325), 21.9936, 1e-4);
    EXPECT_NEAR(*MoistureAt(-5, 0.80, 101325), 1.97925, 1e-5);
    EXPECT_FALSE(MoistureAt(20, 1.0, 1000)); // pressure below the vapour pressure
}

// States far beyond any air the coil sees: the search ends (at most 20000 steps) and the chart
// keeps to its limits; the line from 1e30 °C down to 13 °C is, near state 2, flat in d.
TEST(ProcessAnalysis, FarApartStatesEndQuickly) {
    DesignVars dv = Record(1e30, 20, 13, 8.859);
    ProcessAnalysis a = AnalyseProcess(dv, Reaching(13));
    ASSERT_TRUE(a.adp) << AdpMissText(a.adpMiss);
    // Flat line at 8.859 g/kg: the apparatus dew point is the dew point of 8.859 g/kg, 12.2 °C
    // (the state panel's "露点温度: 12.2℃" for 13 °C / 95 %).
    EXPECT_NEAR(a.adp->t, 12.2, 0.05);
    ChartScene s = BuildChart(101325, &a);
    EXPECT_EQ(s.range.tMax, 205);
    ASSERT_EQ(s.process.size(), 2u);
    EXPECT_EQ(s.process[0].t, 205); // clipped to the chart's top edge
    EXPECT_NEAR(s.process[0].d, 8.859, 1e-4);
}

// Air that gains moisture drains no water: the condensate is 0, not negative, while the latent
// part keeps its sign: 1.2 · 0.001 · (8 − 9) · (2501 + 1.84 · 20) = −3.04536 kW.
TEST(ProcessAnalysis, MoistureGainedDrainsNothing) {
    ProcessAnalysis a = AnalyseProcess(Record(30, 8, 20, 9), Reaching(20));
    ASSERT_TRUE(a.condensateKgH && a.latentKw);
    EXPECT_EQ(*a.condensateKgH, 0.0f);
    EXPECT_NEAR(*a.latentKw, -3.04536, 1e-5);
}
