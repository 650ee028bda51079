// The selection on the physical rating: every offered coil, re-rated through the main window's own
// check and the physical rating of that check, meets the duty's capacity, dry bulb and moisture; the
// rows skipped by monotony are exactly those a full rating would reject; the drop limits bind on the
// physical drops; the casing; the limits' inclusive ends; the reason when every coil misses more
// than one limit; the pipe chosen by velocity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "analysis/PipeSize.h"
#include "coil/CheckSequence.h"
#include "numbers/NumText.h"
#include "physics/Fluid.h"
#include "physics/PhysicalRating.h"
#include "selection/Selection.h"
#include "selection/SelectionParts.h"
#include "verdict/CheckVerdict.h"
#include "../TestWorkload.h"
#include "Duties.h"

using namespace quelvane;

namespace {

using fixtures::OfficeDuty;

// The hot and humid fresh-air duty: 35 / 28 °C to 13 °C at 95 %, 8000 m³/h, water 7 → 12 °C.
SelectionInput HotHumidDuty() {
    SelectionInput in = OfficeDuty({WaterSide::LeavingTemperature, 12}, "8000");
    MainPanelTexts& p = in.duty;
    p.state1[0] = "35", p.state1[1] = "28";
    p.state2 = {"13", "", "", "95", "", ""};
    p.known2 = {true, false, false, true, false, false};
    return in;
}

// The coil's texts checked by the window's sequence, then physically rated as `check` rates it.
struct Rerated {
    CheckRun run;
    physics::PhysicalRating rating;
};
Rerated Rerate(const SelectionInput& in, const RatedCoil& c) {
    MainPanelTexts p = in.duty;
    p.coil = CoilPanelOf(c.coil);
    p.vw = c.vw;
    DesignVars dv;
    Rerated r{RunCoilCheck(dv, p, {}), {}};
    r.rating = physics::RateRun(r.run);
    return r;
}

TEST(PhysicalSelection, EveryOfferedCoilMeetsTheDutyWhenReRated) {
    struct Case {
        const char* name;
        SelectionInput in;
    } cases[] = {
        {"office, Tw2 12", OfficeDuty()},
        {"office, 9 t/h", OfficeDuty({WaterSide::Flow, 9})},
        {"office, margin 1.1, 6000 m3/h",
         [] {
             SelectionInput in = OfficeDuty({WaterSide::TemperatureRise, 5}, "6000");
             in.limits.margin = 1.1;
             return in;
         }()},
        {"hot and humid", HotHumidDuty()},
    };
    for (auto& c : cases) {
        // Part of the family (every coil of it is re-rated here): three fin pitches, two circuits
        // (the light workload: one of each).
        c.in.limits.finPitches = quelvane::testing::Workload<std::vector<int>>({0, 3, 7}, {3});
        c.in.limits.circuits = quelvane::testing::Workload<std::vector<int>>({1, 3}, {1});
        const SelectionResult r = RunSelection(c.in);
        ASSERT_FALSE(r.dutyFailed) << c.name << ": " << r.dutyProblem;
        for (const RatedCoil& o : r.offered) {
            const std::string label = std::string(c.name) + ": " + CoilLabel(o.coil);
            const Rerated k = Rerate(c.in, o);
            // 10 and 12 rows: the method has no correlation, the check stops at its coefficients
            // and the physical rating alone rates the coil.
            const bool method = o.coil.rows < 6;
            ASSERT_EQ(k.run.outcome == CheckOutcome::Completed, method) << label;
            ASSERT_TRUE(k.rating.ok) << label;
            const DesignVars& dv = k.run.vars;
            EXPECT_GE(k.rating.qTotal, o.required * c.in.limits.margin) << label;
            EXPECT_LE(k.rating.t2, double(dv.t2) + 0.1) << label;
            EXPECT_LE(k.rating.d2, double(dv.d2) + 0.05) << label;
            // The offered figures are the re-rated ones, and the method's answer travels with them.
            EXPECT_EQ(o.pCapacity, k.rating.qTotal) << label;
            EXPECT_EQ(o.pD2, k.rating.d2) << label;
            EXPECT_EQ(o.pWaterDrop, k.rating.dpWater) << label;
            if (!method) continue;
            EXPECT_EQ(o.required, dv.Q) << label;
            EXPECT_EQ(o.safetyFactor, k.run.result.SafetyFactor) << label;
            // The water flow the water side gives, within one 0.01 m/s step of the tube velocity.
            if (c.in.water.kind == WaterSide::Flow) {
                EXPECT_NEAR(double(dv.W) * 3.6, c.in.water.value, 0.01 * dv.Fw * dv.Qty * 3.6 / 1000)
                    << label;
            }
        }
        if (std::string(c.name) != "hot and humid") {
            EXPECT_FALSE(r.offered.empty()) << c.name;
        }
    }
}

// The fault this basis mends: on the hot and humid duty the method offers coils whose physical
// rating leaves the air wetter than asked; the physical basis offers none of them.
TEST(PhysicalSelection, HotHumidDutyOffersNoCoilThatLeavesTheAirWetter) {
    SelectionInput in = HotHumidDuty();
    in.limits.finPitches = {0, 3, 7};
    in.basis = SelectionBasis::Method;
    const SelectionResult method = RunSelection(in);
    ASSERT_FALSE(method.offered.empty());
    const double d2 = NumVal(method.duty.state2[4]);
    EXPECT_TRUE(std::any_of(method.offered.begin(), method.offered.end(),
                            [&](const RatedCoil& c) { return c.physicalOk && c.pD2 > d2 + 0.05; }));
    in.basis = SelectionBasis::Physical;
    const SelectionResult physical = RunSelection(in);
    for (const RatedCoil& c : physical.offered)
        EXPECT_LE(c.pD2, d2 + 0.05 + 0.0005) << CoilLabel(c.coil); // d2 as the panel shows it, 3 decimals
}

// Where the method says the coil falls short (safety factor below 1) and the physical rating meets
// the duty, the coil carries one finding that states both, not the method's warning alone.
TEST(PhysicalSelection, DisagreementIsOneFindingWithBothFigures) {
    SelectionInput in = OfficeDuty();
    in.limits.finPitches = quelvane::testing::Workload<std::vector<int>>({0, 3, 7}, {3});
    if (quelvane::testing::LightWorkload())
        in.limits.circuits = {0}; // 2.6 mm, 0.5: coils the method finds short
    const SelectionResult r = RunSelection(in);
    size_t shortByMethod = 0;
    for (const RatedCoil& c : r.offered) {
        const auto has = [&](const char* code) {
            return std::find(c.findings.begin(), c.findings.end(), code) != c.findings.end();
        };
        EXPECT_FALSE(has("safety-below-1")) << CoilLabel(c.coil);
        EXPECT_FALSE(has("physical-short")) << CoilLabel(c.coil);
        // Judged as shown, two decimals, as the review judges it; 10 and 12 rows have no method.
        if (!c.safety.empty() && NumVal(c.safety) < 1) {
            ++shortByMethod;
            EXPECT_TRUE(has("basis-disagree")) << CoilLabel(c.coil);
        }
    }
    EXPECT_GT(shortByMethod, 0u);
}

// Rows not rated because a coil of more rows (same face, fins, circuits and water) misses the duty:
// a selection of one row count alone, which skips nothing, offers exactly the coils of that row
// count the full selection offers.
TEST(PhysicalSelection, RowsSkippedByMonotonyAreThoseARatingRejects) {
    SelectionInput all = OfficeDuty();
    all.limits.qtyMax = 1;
    all.limits.finPitches = {0, 3, 7};
    all.limits.circuits = {1};
    const SelectionResult full = RunSelection(all);
    ASSERT_FALSE(full.offered.empty());
    EXPECT_GT(full.skipped, 0u);
    auto key = [](const RatedCoil& c) {
        return std::make_tuple(c.coil.rows, c.coil.finPitch, c.coil.circuits, c.coil.width, c.coil.height);
    };
    for (int rows = 0; rows < 6; ++rows) {
        SelectionInput one = all;
        one.limits.rows = {rows};
        const SelectionResult single = RunSelection(one);
        EXPECT_EQ(single.skipped, 0u);
        std::set<std::tuple<int, int, int, int, double>> a, b;
        for (const auto& c : single.offered)
            a.insert(key(c));
        for (const auto& c : full.offered)
            if (c.coil.rows == rows) b.insert(key(c));
        EXPECT_EQ(a, b) << "rows index " << rows;
    }
}

// The drop limits bind on the physical drops (not the method's).
TEST(PhysicalSelection, DropLimitsOnThePhysicalDrops) {
    SelectionInput in = OfficeDuty();
    in.limits.waterDropMax = 35;
    in.limits.airDropMax = 120;
    if (quelvane::testing::LightWorkload()) in.limits.finPitches = {3}, in.limits.circuits = {1};
    const SelectionResult r = RunSelection(in);
    ASSERT_FALSE(r.offered.empty());
    EXPECT_GT(r.rejected[static_cast<int>(Criterion::WaterDrop)], 0u);
    EXPECT_GT(r.rejected[static_cast<int>(Criterion::AirDrop)], 0u);
    for (const RatedCoil& c : r.offered) {
        EXPECT_LE(c.pWaterDrop, 35) << CoilLabel(c.coil);
        EXPECT_LE(c.pAirDrop, 120) << CoilLabel(c.coil);
    }
}

TEST(PhysicalSelection, CasingFit) {
    // Hand cases of the fit: Qty coils side by side (Qty × width by height) or stacked.
    struct Fit {
        int width;
        double height;
        int qty;
        double casingWidth, casingHeight;
        bool fits;
    } fits[] = {
        {1000, 760, 2, 2000, 760, true},  // side by side, exactly
        {1000, 760, 2, 1000, 1520, true}, // stacked, exactly
        {1000, 760, 2, 1999, 1519, false},
        {1000, 760, 1, 999, 5000, false},
    };
    for (const auto& f : fits) {
        SelectionLimits L;
        L.casingWidth = f.casingWidth, L.casingHeight = f.casingHeight;
        EXPECT_EQ(selection::FitsCasing({f.width, f.height, f.qty, 0}, L), f.fits)
            << f.width << "x" << f.height << "x" << f.qty << " in " << f.casingWidth << "x" << f.casingHeight;
    }
    // No casing given: no limit.
    EXPECT_TRUE(selection::FitsCasing({3200, 1672, 6, 0}, SelectionLimits{}));
    // The office duty in a casing 2100 × 1100 mm inside: each offered set fits.
    SelectionInput in = OfficeDuty();
    if (quelvane::testing::LightWorkload()) in.limits.finPitches = {3}, in.limits.circuits = {1};
    in.limits.casingWidth = 2100, in.limits.casingHeight = 1100;
    const SelectionResult r = RunSelection(in);
    ASSERT_FALSE(r.offered.empty());
    for (const RatedCoil& c : r.offered) {
        const bool side = c.coil.qty * c.coil.width <= 2100 && c.coil.height <= 1100;
        const bool stacked = c.coil.width <= 2100 && c.coil.qty * c.coil.height <= 1100;
        EXPECT_TRUE(side || stacked) << CoilLabel(c.coil);
    }
    // Nothing fits a 200 mm casing: the casing is named.
    in.limits.casingWidth = 200;
    const SelectionResult none = RunSelection(in);
    EXPECT_TRUE(none.offered.empty());
    ASSERT_FALSE(none.whyNone.empty());
    EXPECT_EQ(none.whyNone[0].rfind("casing: no coil of the family fits", 0), 0u) << none.whyNone[0];
}

// The coils a casing leaves out are counted under the casing, face by face: the family narrowed to
// its smallest face (width w, height h), one row count, fin pitch and circuit factor (one coil a
// face) and up to qtyMax coils. A casing w × h holds one coil; two need 2w side by side or 2h
// stacked; three need 3w or 3h.
TEST(PhysicalSelection, CasingMissesCountedPerFace) {
    struct Case {
        const char* name;
        double wide, high; // the casing in widths and heights of the face (0: not given)
        int qtyMax;
        size_t misses; // faces (one coil each) the casing leaves out
    } cases[] = {
        {"one coil's casing, up to 2", 1, 1, 2, 1}, {"two side by side, up to 2", 2, 1, 2, 0},
        {"two stacked, up to 2", 1, 2, 2, 0},       {"two side by side, up to 3", 2, 1, 3, 1},
        {"one coil's casing, up to 3", 1, 1, 3, 2}, {"no casing, up to 3", 0, 0, 3, 0},
    };
    for (const auto& c : cases) {
        SelectionInput in = OfficeDuty();
        in.basis = SelectionBasis::Method;
        const double w = NumVal(selection::FamilyWidths().front());
        const double h = NumVal(selection::FamilyHeights(0).front());
        in.limits.tubes = {0};
        in.limits.widthMax = w, in.limits.heightMax = h;
        in.limits.qtyMin = 1, in.limits.qtyMax = c.qtyMax;
        in.limits.rows = {5}, in.limits.finPitches = {3}, in.limits.circuits = {1};
        if (c.wide > 0) in.limits.casingWidth = c.wide * w, in.limits.casingHeight = c.high * h;
        const SelectionLimits L = selection::LimitsOnBasis(in);
        SelectionResult out;
        const auto duty = selection::PrepareDuty(in, L, out);
        ASSERT_TRUE(duty) << c.name << ": " << out.dutyProblem;
        const selection::FaceList faces = selection::FacesThatFit(*duty, L, out);
        EXPECT_EQ(out.enumerated, size_t(c.qtyMax)) << c.name;
        EXPECT_EQ(faces.casingMisses, c.misses) << c.name;
        EXPECT_EQ(out.rejected[static_cast<int>(Criterion::Casing)], c.misses) << c.name;
    }
}

// The limits' ends belong to the range: the 1000 × 760 mm face passes 4104 m³/h at exactly
// 4104 / 3600 / 0.76 m² = 1.5 m/s; with the range 1.5 .. 1.5 it alone is rated. A safety factor
// equal to the margin is enough.
TEST(Selection, LimitsIncludeTheirEnds) {
    SelectionInput in = OfficeDuty({WaterSide::LeavingTemperature, 12}, "4104");
    in.basis = SelectionBasis::Method;
    in.limits.faceVelocityMin = 1.5, in.limits.faceVelocityMax = 1.5;
    in.limits.widthMax = 1000, in.limits.heightMax = 760, in.limits.qtyMax = 1;
    in.limits.rows = {5}, in.limits.finPitches = {3}, in.limits.circuits = {1};
    in.limits.margin = 0.01;
    in.limits.waterVelocityMin = 0.1; // 43 kW at 5 K is 0.58 m/s in this coil
    const SelectionResult r = RunSelection(in);
    ASSERT_EQ(r.offered.size(), 1u) << (r.whyNone.empty() ? "" : r.whyNone[0]);
    EXPECT_EQ(r.offered[0].coil.width, 1000);
    EXPECT_EQ(r.offered[0].coil.height, 760);
    EXPECT_EQ(r.offered[0].vy, "1.5");
    // A capacity equal to the required one is enough: the largest margin m with Q·m ≤ the coil's
    // capacity passes, the next double above it does not.
    const double cap = r.offered[0].design.capacity, q = r.offered[0].required;
    double m = cap / q;
    while (q * m > cap)
        m = std::nextafter(m, 0.0);
    while (q * std::nextafter(m, 10.0) <= cap)
        m = std::nextafter(m, 10.0);
    in.limits.margin = m;
    EXPECT_EQ(RunSelection(in).offered.size(), 1u) << "capacity equal to the required";
    in.limits.margin = std::nextafter(m, 10.0);
    const SelectionResult above = RunSelection(in);
    EXPECT_TRUE(above.offered.empty());
    ASSERT_FALSE(above.whyNone.empty());
    EXPECT_EQ(above.whyNone[0].rfind("method capacity below", 0), 0u) << above.whyNone[0];
}

// Every coil misses both drop limits (1 Pa of air, 0.1 kPa of water): no coil is the closest for one
// limit alone, and the reason gives the counts.
TEST(Selection, EveryCoilMissesMoreThanOneLimit) {
    for (SelectionBasis basis : {SelectionBasis::Method, SelectionBasis::Physical}) {
        SelectionInput in = OfficeDuty();
        in.basis = basis;
        in.limits.qtyMax = 1, in.limits.rows = {5}, in.limits.circuits = {1};
        in.limits.airDropMax = 1, in.limits.waterDropMax = 0.1;
        in.limits.waterVelocityMin = 0.01, in.limits.waterVelocityMax = 10; // velocity never binds
        const SelectionResult r = RunSelection(in);
        EXPECT_TRUE(r.offered.empty());
        // The counts, then the shape limit that left out most (one coil a casing leaves out the
        // faces of 2 .. 6 coils).
        ASSERT_EQ(r.whyNone.size(), 2u) << BasisName(basis);
        EXPECT_EQ(r.whyNone[1].rfind("shape: the most coils in one casing, 1,", 0), 0u) << r.whyNone[1];
        EXPECT_EQ(r.whyNone[0].rfind("every coil misses more than one limit (coils missing each: ", 0), 0u)
            << r.whyNone[0];
        EXPECT_NE(r.whyNone[0].find("air-drop"), std::string::npos);
        EXPECT_NE(r.whyNone[0].find("water-drop"), std::string::npos);
    }
}

// A tube velocity given above the limit misses it by the same share in every coil (2.5 m/s over
// 2 m/s: 0.25), and with pruning no coil is rated: every coil ties as the closest of that limit alone.
// The reason names the first coil judged, as one pass over the family would: the first face that
// fits, its first circuit factor and fin pitch, and its most rows (rated from the most down) — on
// either thread, a tie staying with the earlier face.
TEST(Selection, TiedMissesNameTheFirstCoilJudged) {
    struct Case {
        const char* name;
        SelectionInput in;
    } cases[] = {
        {"cooling, physical", OfficeDuty({WaterSide::Velocity, 2.5})},
        {"heating", fixtures::PreheatDuty()},
    };
    cases[1].in.water = {WaterSide::Velocity, 2.5};
    for (auto& c : cases) {
        SelectionInput& in = c.in;
        in.basis = SelectionBasis::Physical;
        in.limits.rows = {3, 5}, in.limits.finPitches = {2, 3}, in.limits.circuits = {0, 1};
        const SelectionLimits L = selection::LimitsOnBasis(in);
        SelectionResult probe;
        const auto duty = selection::PrepareDuty(in, L, probe);
        ASSERT_TRUE(duty) << c.name << ": " << probe.dutyProblem;
        const selection::FaceList faces = selection::FacesThatFit(*duty, L, probe);
        ASSERT_GE(faces.faces.size(), 2u) << c.name;
        const selection::Face& f = faces.faces.front();
        const CoilChoice first{5, 2, 0, f.width, f.height, f.qty, f.tubes};

        const SelectionResult r = RunSelection(in);
        EXPECT_TRUE(r.offered.empty()) << c.name;
        EXPECT_EQ(r.rated, 0u) << c.name;
        ASSERT_FALSE(r.whyNone.empty()) << c.name;
        const std::string lead =
            "water velocity above 2 m/s: the closest coil, " + CoilLabel(first) + " at 2.5 m/s";
        EXPECT_TRUE(std::any_of(r.whyNone.begin(), r.whyNone.end(),
                                [&](const std::string& line) { return line.rfind(lead, 0) == 0; }))
            << c.name << ": " << r.whyNone[0] << "\n expected: " << lead;
    }
}

// On the physical basis the rankings take the physical rating's figures: its air drop, its water
// drop, its capacity over the required (the largest margin first).
TEST(PhysicalSelection, RankedByThePhysicalFigures) {
    for (RankBy rank : {RankBy::AirDrop, RankBy::WaterDrop, RankBy::Safety}) {
        SelectionInput in = OfficeDuty();
        in.basis = SelectionBasis::Physical;
        in.rank = rank;
        in.limits.finPitches = {3}, in.limits.circuits = {1}, in.limits.rows = {3, 4, 5};
        const SelectionResult r = RunSelection(in);
        ASSERT_GT(r.offered.size(), 2u) << RankName(rank);
        for (size_t k = 1; k < r.offered.size(); ++k) {
            const RatedCoil &p = r.offered[k - 1], &o = r.offered[k];
            SCOPED_TRACE(std::string(RankName(rank)) + ": " + CoilLabel(p.coil) + " before " +
                         CoilLabel(o.coil));
            switch (rank) {
            case RankBy::AirDrop:
                EXPECT_LE(p.pAirDrop, o.pAirDrop);
                break;
            case RankBy::WaterDrop:
                EXPECT_LE(p.pWaterDrop, o.pWaterDrop);
                break;
            default:
                EXPECT_GE(p.pCapacity / p.required, o.pCapacity / o.required);
                break;
            }
        }
    }
}

// Ranked by Qty × Fs: several coils side by side count with their whole surface.
TEST(Selection, RankedByTheWholeSurface) {
    SelectionInput in = OfficeDuty();
    in.rank = RankBy::Surface;
    in.limits.rows = {3};
    const SelectionResult r = RunSelection(in);
    ASSERT_GT(r.offered.size(), 2u);
    bool several = false;
    for (size_t k = 0; k < r.offered.size(); ++k) {
        const RatedCoil& c = r.offered[k];
        several = several || c.coil.qty > 1;
        // Qty × Fs as the check holds Fs (a single, shown as the text).
        EXPECT_NEAR(c.surface, c.coil.qty * NumVal(c.fs), 1e-4 * c.surface) << CoilLabel(c.coil);
        if (k > 0) {
            EXPECT_LE(r.offered[k - 1].surface, c.surface) << k;
        }
    }
    EXPECT_TRUE(several);
}

// The pipe by velocity, by hand (welded steel pipe, inner = outer − 2 × wall, density 1000 kg/m³):
//  6.8 t/h = 1.888889e-3 m³/s: DN40 (41 mm, 1.320254e-3 m²) 1.4307 m/s > 1.0; DN50 (53 mm,
//  2.206183e-3 m²) 0.856181 m/s ≤ 1.2: DN50. (DN25, 27 mm: 3.299 m/s, the check's 2 m/s class.)
//  1 t/h = 2.777778e-4 m³/s: DN15 (15.75 mm) 1.4257 > 0.5; DN20 (21.25 mm) 0.78322 > 0.6;
//  DN25 (27 mm, 5.725553e-4 m²) 0.485152 ≤ 0.7: DN25.
TEST(PipeBySpeed, SmallestSizeWithinItsVelocity) {
    struct Case {
        double tPerHour;
        const char* dn;
        double inner, velocity;
    } cases[] = {{6.8, "DN50", 53, 0.856181}, {1.0, "DN25", 27, 0.485152}};
    for (const auto& c : cases) {
        const PipeBySpeed p = RecommendedPipe(c.tPerHour / 3.6);
        EXPECT_TRUE(p.ok) << c.tPerHour;
        EXPECT_EQ(p.dn, c.dn) << c.tPerHour;
        EXPECT_DOUBLE_EQ(p.innerMm, c.inner) << c.tPerHour;
        EXPECT_NEAR(p.velocity, c.velocity, 5e-6) << c.tPerHour;
    }
    EXPECT_EQ(PipeBySpeedText(RecommendedPipe(6.8 / 3.6)), "DN50（0.86 m/s）");
    // Beyond DN200 at 2.5 m/s (207 mm: 0.08413 m³/s) no size of the table serves; no flow, no size.
    EXPECT_FALSE(RecommendedPipe(100).ok);
    EXPECT_EQ(RecommendedPipe(100).dn, "DN200+");
    EXPECT_EQ(RecommendedPipe(0).dn, "");
    EXPECT_EQ(RecommendedPipe(-1).dn, "");
}

} // namespace

namespace {

// The tube velocity of the physical basis for a water side given as a temperature rise: the
// capacity over cp·ΔT of the fluid at its mean temperature, at the fluid's density, through the
// coil's water flow area (one coil, Fw 3523.1 mm² = 3.5231e-3 m²), to the nearest 0.01 m/s.
// Plain water is the check's own: cp 4.186 kJ/(kg·K) and 1000 kg/m³.
//  - water, 200 kW, 7 → 15 °C: 200 / (4.186 · 8) = 5.972289 kg/s, 5.972289e-3 m³/s, 1.695180 m/s:
//    1.70 (water's own 4193.8 J/(kg·K) and 999.61 kg/m³ at 11 °C would give 1.6927: 1.69);
//  - 30 % propylene glycol, 105.8 kW, 7 → 12 °C, mean 9.5 °C (Melinder: 3828.5 J/(kg·K),
//    1028.23 kg/m³): 105800 / (3828.5 · 5) = 5.52697 kg/s, 5.37523e-3 m³/s, 1.52571 m/s: 1.53
//    (at the 12 °C outlet, 3835.3 and 1027.24: 1.52447, 1.52; as water: 1.4348, 1.43);
//  - 40 % ethylene glycol, 200 kW, 7 → 15 °C, mean 11 °C (3481.5 J/(kg·K), 1055.96 kg/m³):
//    200000 / (3481.5 · 8) = 7.18081 kg/s, 6.80027e-3 m³/s, 1.93019 m/s: 1.93 (at the 15 °C
//    outlet, 3498.3 and 1054.19: 1.92414, 1.92).
// The properties come from the fluid's tables, tested against Melinder's in test_fluid.cpp.
TEST(PhysicalSelection, VelocityFromARiseTakesTheFluidAtItsMeanTemperature) {
    using physics::Fluid;
    using physics::FluidKind;
    struct Case {
        const char* name;
        Fluid fluid;
        float q;
        double rise, vw;
    } cases[] = {
        {"water", {}, 200, 8, 1.70},
        {"30 % PG", {FluidKind::PropyleneGlycol, 30}, 105.8f, 5, 1.53},
        {"40 % EG", {FluidKind::EthyleneGlycol, 40}, 200, 8, 1.93},
    };
    for (const auto& c : cases) {
        DesignVars dv;
        dv.Tw1 = 7;
        dv.Fw = 3523.1f;
        dv.Qty = 1;
        dv.Q = c.q;
        const auto v = selection::PhysicalVelocity(dv, {WaterSide::TemperatureRise, c.rise}, c.fluid);
        ASSERT_TRUE(v) << c.name;
        EXPECT_DOUBLE_EQ(*v, c.vw) << c.name;
        // The same with the leaving temperature given.
        const auto byLeaving =
            selection::PhysicalVelocity(dv, {WaterSide::LeavingTemperature, 7 + c.rise}, c.fluid);
        ASSERT_TRUE(byLeaving) << c.name;
        EXPECT_DOUBLE_EQ(*byLeaving, c.vw) << c.name;
        if (c.fluid.kind == FluidKind::Water) continue;
        // The working above, from the tables: at the mean the figure of the case, at the outlet
        // another step (so that the case tells the two apart).
        auto at = [&](double t) {
            const physics::FluidProperties p = physics::PropertiesAt(c.fluid, t);
            const double m3s = double(c.q) * 1000 / (p.cp * c.rise) / p.density;
            return std::round(m3s / (double(dv.Fw) * 1e-6) * 100) / 100;
        };
        EXPECT_DOUBLE_EQ(at(7 + c.rise / 2), c.vw) << c.name;
        EXPECT_NE(at(7 + c.rise), c.vw) << c.name;
    }
}

// The flow settled on the asked leaving water is the 0.01 m/s step whose rated leaving water lies
// nearest it: for offered coils of the office duty (Tw2 12 °C), the coil re-rated as the window
// rates it at the steps either side of its velocity leaves the water no nearer 12 °C.
TEST(PhysicalSelection, SettledStepLeavesTheWaterNearestTheAsked) {
    SelectionInput in = OfficeDuty();
    in.limits.finPitches = {3};
    in.limits.circuits = {1};
    in.limits.widthMax = 1600;
    const SelectionResult r = RunSelection(in);
    ASSERT_GE(r.offered.size(), 10u);
    const size_t every = r.offered.size() / 10;
    for (size_t k = 0; k < r.offered.size(); k += every) {
        const RatedCoil& o = r.offered[k];
        const Rerated at = Rerate(in, o);
        ASSERT_TRUE(at.rating.ok) << CoilLabel(o.coil);
        EXPECT_EQ(at.rating.tw2, o.pTw2) << CoilLabel(o.coil);
        for (double delta : {-0.01, 0.01}) {
            RatedCoil step = o;
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", std::stod(o.vw) + delta);
            step.vw = text;
            const Rerated beside = Rerate(in, step);
            ASSERT_TRUE(beside.rating.ok) << CoilLabel(o.coil) << " at " << text;
            EXPECT_GE(std::fabs(beside.rating.tw2 - 12), std::fabs(at.rating.tw2 - 12))
                << CoilLabel(o.coil) << " at " << o.vw << " against " << text;
        }
    }
}

// Shapes a shop builds: with the default limits (one coil at most 4 : 1, at least 300 mm high, at
// most two coils in a casing) every offered coil keeps them, the list is ranked by the dry metal,
// and each offered coil carries its weight.
TEST(ShapeLimits, OffersKeepTheShapesAndRankByWeight) {
    struct Case {
        const char* name;
        SelectionInput in;
    } cases[] = {
        {"office 10000", OfficeDuty()},
        {"mall 24000 at 97320 Pa", fixtures::MallDuty()},
        {"fresh air 6000 at 1890 m", fixtures::FreshAirDuty()},
    };
    for (auto& c : cases) {
        c.in.limits.finPitches = quelvane::testing::Workload<std::vector<int>>({0, 3, 7}, {3});
        if (quelvane::testing::LightWorkload()) c.in.limits.circuits = {1};
        const SelectionResult r = RunSelection(c.in);
        ASSERT_FALSE(r.dutyFailed) << c.name << ": " << r.dutyProblem;
        ASSERT_FALSE(r.offered.empty()) << c.name << ": " << (r.whyNone.empty() ? "" : r.whyNone[0]);
        for (size_t k = 0; k < r.offered.size(); ++k) {
            const RatedCoil& o = r.offered[k];
            const std::string label = std::string(c.name) + ": " + CoilLabel(o.coil);
            EXPECT_LE(o.coil.width, 4 * o.coil.height) << label;
            EXPECT_GE(o.coil.height, 300) << label;
            EXPECT_LE(o.coil.qty, 2) << label;
            ASSERT_TRUE(o.weight.ok) << label;
            if (k > 0) {
                EXPECT_LE(r.offered[k - 1].weight.TotalKg(), o.weight.TotalKg()) << label;
            }
        }
        // The limits bound: faces of a velocity in range were left out for their shape.
        EXPECT_GT(r.rejected[static_cast<int>(Criterion::Aspect)] +
                      r.rejected[static_cast<int>(Criterion::HeightMin)] +
                      r.rejected[static_cast<int>(Criterion::Quantity)],
                  0u)
            << c.name;
    }
}

// A wet coil above 2.5 m/s gets the carry-over warning, one taller than 1.2 m the drain-pan note;
// neither refuses the coil.
TEST(ShapeLimits, CarryOverAndDrainPanAreNotes) {
    SelectionInput in = fixtures::MallDuty();
    in.limits.finPitches = {3};
    in.limits.circuits = {1};
    in.limits.faceVelocityMax = 2.8;
    in.limits.qtyMax = 1;
    const SelectionResult r = RunSelection(in);
    ASSERT_FALSE(r.offered.empty());
    bool carry = false, pan = false;
    for (const RatedCoil& o : r.offered) {
        const auto has = [&](const char* code) {
            return std::find(o.findings.begin(), o.findings.end(), code) != o.findings.end();
        };
        EXPECT_EQ(has("carry-over"), NumVal(o.vy) > 2.5) << CoilLabel(o.coil) << " " << o.vy;
        EXPECT_EQ(has("drain-pan"), o.coil.height > 1200) << CoilLabel(o.coil);
        carry = carry || has("carry-over");
        pan = pan || has("drain-pan");
    }
    EXPECT_TRUE(carry);
    EXPECT_TRUE(pan);
}

// Each shape limit at its end, and the notes of an offered coil: a coil exactly 4 times as wide as
// high, or exactly 300 mm high, is built; a wet coil at exactly 2.5 m/s or exactly 1200 mm high gets
// no note. The carry-over warning goes before the review's notes, after its warnings; a dry coil
// gets neither note.
TEST(ShapeLimits, EachLimitIncludesItsEnd) {
    const SelectionLimits L; // 4 : 1, 300 mm, 2.5 m/s, 1200 mm
    struct Shape {
        int width;
        double height;
        std::optional<Criterion> miss;
    } shapes[] = {
        {1200, 300, std::nullopt},        {1201, 300, Criterion::Aspect}, {1000, 299.9, Criterion::HeightMin},
        {1300, 299.9, Criterion::Aspect}, // the ratio is asked first
        {600, 300, std::nullopt},
    };
    for (const Shape& c : shapes)
        EXPECT_EQ(selection::ShapeMiss({c.width, c.height, 1, 0}, L), c.miss) << c.width << " x " << c.height;

    struct Notes {
        float vy, height;
        bool wet;
        const char* codes;
    } notes[] = {
        {2.5f, 1200, true, "warn note "},
        {2.51f, 1200, true, "warn carry-over note "},
        {2.5f, 1200.5f, true, "warn note drain-pan "},
        {3.0f, 1500, false, "warn note "},
    };
    for (const Notes& c : notes) {
        DesignVars dv;
        dv.Vy = c.vy;
        dv.H1 = c.height;
        std::vector<Finding> findings = {{"warn", FindingLevel::Warning, "", "", FindingSubject::None},
                                         {"note", FindingLevel::Note, "", "", FindingSubject::None}};
        selection::AddShapeNotes(dv, c.wet, L, findings);
        std::string codes;
        for (const Finding& f : findings)
            codes += f.code + " ";
        EXPECT_EQ(codes, c.codes) << c.vy << " m/s, " << c.height << " mm";
    }
}

// The pipe by velocity is one coil's: two coils a casing, each with the water at its velocity
// through its own flow area (kg/s = vw · Fw[mm²] · 1e-6 · 1000), and that flow's velocity in the
// chosen bore.
TEST(ShapeLimits, PipeOfOneCoilOfTwo) {
    SelectionInput in = OfficeDuty();
    in.limits.finPitches = {3};
    in.limits.circuits = {1};
    in.limits.qtyMin = 2;
    const SelectionResult r = RunSelection(in);
    ASSERT_FALSE(r.offered.empty()) << (r.whyNone.empty() ? "" : r.whyNone[0]);
    for (size_t k = 0; k < r.offered.size() && k < 4; ++k) {
        const RatedCoil& o = r.offered[k];
        ASSERT_EQ(o.coil.qty, 2) << CoilLabel(o.coil);
        const Rerated x = Rerate(in, o);
        const double perCoil = NumVal(o.vw) * double(x.run.vars.Fw) * 1e-6 * 1000;
        ASSERT_TRUE(o.pipeBySpeed.ok) << CoilLabel(o.coil);
        const double bore = o.pipeBySpeed.innerMm / 1000;
        EXPECT_NEAR(o.pipeBySpeed.velocity, perCoil / 1000 / (3.14159265358979323846 / 4 * bore * bore),
                    1e-5 * o.pipeBySpeed.velocity)
            << CoilLabel(o.coil);
        EXPECT_LE(o.pipeBySpeed.velocity, o.pipeBySpeed.limit) << CoilLabel(o.coil);
    }
}

// Where the shape limits leave nothing, the reason names the one that left out most: 100,000 m³/h
// needs 100000 / 3600 / 2.5 = 11.1 m² of face; two of the largest coils give 2 × 3.2 × 1.672 =
// 10.7 m² (2.6 m/s), three would do.
TEST(ShapeLimits, ReasonNamesTheLimitThatLeftOutMost) {
    SelectionInput in = OfficeDuty({WaterSide::LeavingTemperature, 12}, "100000");
    const SelectionResult r = RunSelection(in);
    EXPECT_TRUE(r.offered.empty());
    ASSERT_FALSE(r.whyNone.empty());
    EXPECT_EQ(r.whyNone[0].rfind("shape: the most coils in one casing, 2, left out the most coils", 0), 0u)
        << r.whyNone[0];
    EXPECT_EQ(r.whyNoneZh[0].rfind("形状：最多台数2", 0), 0u) << r.whyNoneZh[0];
}

} // namespace

namespace {

// Pruning leaves out only coils that cannot pass: on a table of duties the pruned and the unpruned
// selections offer the same coils, at the same velocities, in the same order.
TEST(Pruning, PrunedOffersWhatUnprunedOffers) {
    struct Case {
        const char* name;
        SelectionInput in;
    } cases[] = {
        {"office, Tw2 12", OfficeDuty()},
        {"office, 9 t/h", OfficeDuty({WaterSide::Flow, 9})},
        {"office, rise 5 K, margin 1.1",
         [] {
             SelectionInput in = OfficeDuty({WaterSide::TemperatureRise, 5}, "6000");
             in.limits.margin = 1.1;
             return in;
         }()},
        {"hot and humid", HotHumidDuty()},
        {"mall at 97320 Pa", fixtures::MallDuty()},
        {"preheat, 60/50 °C water", fixtures::PreheatDuty()},
    };
    for (auto& c : cases) {
        c.in.limits.finPitches = {3};
        c.in.limits.circuits = quelvane::testing::Workload<std::vector<int>>({0, 1, 3}, {1});
        c.in.limits.widthMax = quelvane::testing::Workload(2400.0, 1600.0);
        SelectionInput unpruned = c.in;
        unpruned.prune = false;
        const SelectionResult a = RunSelection(c.in), b = RunSelection(unpruned);
        EXPECT_LT(a.rated, b.rated) << c.name;
        ASSERT_EQ(a.offered.size(), b.offered.size()) << c.name;
        for (size_t k = 0; k < a.offered.size(); ++k) {
            EXPECT_EQ(CoilLabel(a.offered[k].coil), CoilLabel(b.offered[k].coil)) << c.name << " " << k;
            EXPECT_EQ(a.offered[k].vw, b.offered[k].vw) << c.name << " " << k;
            EXPECT_EQ(a.offered[k].pCapacity, b.offered[k].pCapacity) << c.name << " " << k;
        }
    }
}

// 10 and 12 rows on the physical basis: offered where they meet the duty, with the physical
// figures alone (the method has no correlation for them); on the method's basis not rated.
TEST(Rows, TenAndTwelveOnThePhysicalBasisOnly) {
    SelectionInput in = HotHumidDuty();
    in.limits.finPitches = {3};
    in.limits.circuits = {1};
    in.limits.rows = {5, 6, 7};
    const SelectionResult r = RunSelection(in);
    ASSERT_FALSE(r.dutyFailed) << r.dutyProblem;
    bool more = false;
    for (const RatedCoil& o : r.offered) {
        if (o.coil.rows < 6) continue;
        more = true;
        EXPECT_TRUE(o.physicalOk) << CoilLabel(o.coil);
        EXPECT_EQ(o.safety, "") << CoilLabel(o.coil);
        EXPECT_TRUE(o.verdict.pass) << CoilLabel(o.coil);
        EXPECT_EQ(CoilPanelOf(o.coil)[3], o.coil.rows == 6 ? "10" : "12");
        // The main window's check of the coil's texts: the method stops at its coefficients, the
        // physical rating rates it, and the verdict on the physical basis is the row's.
        const Rerated k = Rerate(in, o);
        EXPECT_NE(k.run.outcome, CheckOutcome::Completed);
        ASSERT_TRUE(k.rating.ok);
        EXPECT_EQ(k.rating.qTotal, o.pCapacity);
        // No method flow: the water at the velocity through the check's flow area, 1000 kg/m³,
        // kg/s of one coil = vw · Fw[mm²] · 1e-6 · 1000; the row shows t/h of all coils (× 3600 s/h
        // / 1000 kg/t), the pipe is one coil's with that flow's velocity in its bore.
        const double perCoil = NumVal(o.vw) * double(k.run.vars.Fw) * 1e-6 * 1000;
        EXPECT_NEAR(NumVal(o.flow), perCoil * o.coil.qty * 3.6, 0.051) << o.flow;
        ASSERT_TRUE(o.pipeBySpeed.ok) << CoilLabel(o.coil);
        const double bore = o.pipeBySpeed.innerMm / 1000;
        EXPECT_NEAR(o.pipeBySpeed.velocity, perCoil / 1000 / (3.14159265358979323846 / 4 * bore * bore),
                    1e-5 * o.pipeBySpeed.velocity);
        MainPanelTexts p = in.duty;
        p.coil = CoilPanelOf(o.coil);
        p.vw = o.vw;
        const CheckAssessment a =
            AssessCheck(k.run, p, k.rating, RequirementLimitsOf(in.limits), DesignBasis::Physical);
        EXPECT_TRUE(a.judged) << a.problem;
        EXPECT_TRUE(a.verdict.pass) << VerdictLineEn(a.verdict);
    }
    EXPECT_TRUE(more);
    in.basis = SelectionBasis::Method;
    const SelectionResult m = RunSelection(in);
    for (const RatedCoil& o : m.offered)
        EXPECT_LT(o.coil.rows, 6) << CoilLabel(o.coil);
    EXPECT_EQ(m.enumerated * 3, r.enumerated); // one row count of three
}

// The selection takes the case's fouling and fluid, and on the physical basis settles the flow on
// the leaving temperature the rating gives: re-rated with the same fouling and fluid, the first
// coil gives the row's figures, and its leaving fluid lies within one velocity step of the asked.
TEST(CaseInputs, FoulingAndGlycolCheckAsTheRowSaid) {
    struct Case {
        const char* name;
        SelectionInput in;
    } cases[] = {
        {"office, fouling 0.000176",
         [] {
             SelectionInput in = OfficeDuty();
             in.duty.foulingWater = "0.000176";
             return in;
         }()},
        {"office, 30 % propylene glycol, 9.52 mm",
         [] {
             SelectionInput in = OfficeDuty();
             in.duty.fluid = physics::FluidKind::PropyleneGlycol;
             in.duty.glycol = "30";
             in.limits.tubes = {1};
             return in;
         }()},
    };
    for (auto& c : cases) {
        c.in.limits.finPitches = {3};
        c.in.limits.circuits = {1, 3};
        const SelectionResult r = RunSelection(c.in);
        ASSERT_FALSE(r.offered.empty()) << c.name;
        const RatedCoil& o = r.offered[0];
        MainPanelTexts p = c.in.duty;
        p.coil = CoilPanelOf(o.coil);
        p.vw = o.vw;
        DesignVars dv;
        const CheckRun run = RunCoilCheck(dv, p, {});
        const physics::PhysicalRating k = physics::RateRun(run);
        ASSERT_TRUE(k.ok) << c.name;
        EXPECT_EQ(k.qTotal, o.pCapacity) << c.name;
        EXPECT_EQ(k.tw2, o.pTw2) << c.name;
        // One 0.01 m/s step changes the flow by 0.01 / vw of itself, the rise by as much:
        // |tw2 − 12| ≤ 5 K × 0.01 / vw (with a margin of half a step for the settling's rounding).
        EXPECT_LE(std::fabs(o.pTw2 - 12), 1.5 * 5 * 0.01 / NumVal(o.vw)) << c.name << " " << o.vw;
    }
}

} // namespace
