// The located wet-bulb search against the plain descent (AirStateReference.h): the same bits in
// every field and the same report wherever the descent meets its tolerance, and where the descent
// steps across the band, the wet bulb between its last two candidates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "air/AirState.h"
#include "AirStateReference.h"
#include "../TestWorkload.h"
#include "numbers/NumText.h"

using namespace quelvane;
namespace ref = quelvane::reference;

namespace {

struct Fields {
    float t, ts, i, fi, d, pq, rou, tl;
};

struct Input {
    int16_t flag;
    Fields f;
    DesignVars dv; // Patm and prior scratch values
};

std::string Describe(const Input& in) {
    std::ostringstream o;
    o.precision(9);
    o << "flag " << in.flag << " t " << in.f.t << " ts " << in.f.ts << " i " << in.f.i << " fi " << in.f.fi
      << " d " << in.f.d << " Patm " << in.dv.Patm;
    return o.str();
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Tallies of a comparison run.
struct Tally {
    long states = 0, steppedAcross = 0, beyond = 0, evaluations = 0, rounds = 0;
    int maxEvaluations = 0;
    std::vector<std::string> faults;
};

// Solves one input both ways and records every difference. Where the descent steps across the
// band the solver's wet bulb must be the lowest single between the two candidates that is not below
// its implied wet bulb, with the scratch values of that single.
void Compare(const Input& in, Tally& tally) {
    ++tally.states;
    Input a = in, b = in;
    const AirStateReport rep = AirState(a.dv, a.flag, a.f.t, a.f.ts, a.f.i, a.f.fi, a.f.d, a.f.pq, a.f.rou,
                                        a.f.tl, [](const std::string&, const std::string&) {});
    const ref::Report want =
        ref::AirState(b.dv, b.flag, b.f.t, b.f.ts, b.f.i, b.f.fi, b.f.d, b.f.pq, b.f.rou, b.f.tl);
    std::vector<std::string> diffs;
    auto field = [&](const char* name, float got, float expected) {
        if (!SameBits(got, expected)) {
            std::ostringstream o;
            o.precision(9);
            o << name << " " << got << " want " << expected;
            diffs.push_back(o.str());
        }
    };
    auto flag = [&](const char* name, long got, long expected) {
        if (got != expected)
            diffs.push_back(std::string(name) + " " + std::to_string(got) + " want " +
                            std::to_string(expected));
    };
    const bool across = want.end == ref::DescentEnd::SteppedOver;
    field("t", a.f.t, b.f.t);
    field("i", a.f.i, b.f.i);
    field("fi", a.f.fi, b.f.fi);
    field("d", a.f.d, b.f.d);
    field("pq", a.f.pq, b.f.pq);
    field("rou", a.f.rou, b.f.rou);
    field("tl", a.f.tl, b.f.tl);
    field("Pqb", a.dv.Pqb, b.dv.Pqb);
    field("Patm", a.dv.Patm, b.dv.Patm);
    flag("solved", rep.solved, want.solved);
    flag("outOfRange", rep.outOfRange, want.outOfRange);
    flag("searched", rep.searched, want.searched);
    flag("rounds", rep.rounds, want.rounds);
    flag("beyondSaturation", rep.beyondSaturation, want.end == ref::DescentEnd::BelowFirst && want.lastClean);
    // Outside ordinary air (dry bulb −30 … 60 °C, 60 … 110 kPa, φ 0 … 100 %, no negative moisture)
    // the difference can jump across the whole band between neighbouring singles: no single meets
    // the tolerance and the descent's end stands, unconverged.
    const bool possible = b.f.fi >= 0 && b.f.fi <= 100 && b.f.d >= 0 && b.f.t >= -30 && b.f.t <= 60 &&
                          in.dv.Patm >= 60000 && in.dv.Patm <= 110000;
    const bool unresolved = across && !rep.steppedAcross && !possible;
    flag("steppedAcross", rep.steppedAcross, across && !unresolved);
    if (!across || unresolved) {
        field("ts", a.f.ts, b.f.ts);
        field("TsK", a.dv.TsK, b.dv.TsK);
        field("Pqbw", a.dv.Pqbw, b.dv.Pqbw);
        field("dbw", a.dv.dbw, b.dv.dbw);
        flag("converged", rep.converged, want.converged);
    } else {
        ++tally.steppedAcross;
        flag("converged", rep.converged, true);
        // Between the candidate below the band (b.f.ts) and the one above it.
        if (!(a.f.ts > b.f.ts && a.f.ts < want.previous)) diffs.push_back("wet bulb outside the last step");
        // The round at the wet bulb and at the single below it, from the reference's own steps.
        const ref::Round at = ref::EvaluateRound(a.f.ts, in.dv.Patm, b.f.i, b.f.d, 0, 0, 0);
        const float below = std::nextafter(a.f.ts, -INFINITY);
        const ref::Round under = ref::EvaluateRound(below, in.dv.Patm, b.f.i, b.f.d, 0, 0, 0);
        if (!(at.testOk && at.diff >= 0)) diffs.push_back("wet bulb below its implied wet bulb");
        if (!(at.diff <= 0.15)) diffs.push_back("wet bulb outside the tolerance");
        if (!(under.testOk && under.diff < 0))
            diffs.push_back("the single below also meets its implied wet bulb");
        field("TsK", a.dv.TsK, at.TsK);
        field("Pqbw", a.dv.Pqbw, at.Pqbw);
        field("dbw", a.dv.dbw, at.dbw);
    }
    if (want.end == ref::DescentEnd::BelowFirst) ++tally.beyond;
    if (rep.evaluations < 0 || rep.evaluations > want.rounds + 64)
        flag("evaluations", rep.evaluations, want.rounds);
    tally.evaluations += rep.evaluations;
    tally.rounds += rep.rounds;
    tally.maxEvaluations = std::max(tally.maxEvaluations, rep.evaluations);
    if (!diffs.empty() && tally.faults.size() < 20) {
        std::string s = Describe(in) + ":";
        for (const auto& d : diffs)
            s += " [" + d + "]";
        tally.faults.push_back(s);
    }
}

// Saturation moisture content at the dry bulb, g/kg (double, for generating inputs).
double SaturatedMoisture(float t, float patm) {
    float T = 0;
    StoreSng(T, double(t) + 273.15);
    const double p = SatPressure(t, T).value_or(0);
    return 621.98 * p / (double(patm) - p);
}

// Dry bulbs where the candidates change their spacing or cross zero, and their neighbours.
std::vector<float> SpecialDryBulbs() {
    std::vector<float> v;
    for (float b : {0.0f, 0.0625f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 0.05f, 0.1f,
                    0.02f, 0.04f, 0.15f, 64.0f}) {
        for (float s : {1.0f, -1.0f}) {
            float x = s * b;
            for (int k = 0; k < 4; ++k) {
                v.push_back(x);
                v.push_back(std::nextafter(x, INFINITY));
                x = std::nextafter(x, -INFINITY);
            }
        }
    }
    return v;
}

// A random state: the dry bulb, the pressure and a fraction of saturation, given as relative
// humidity, moisture content or enthalpy.
Input RandomInput(std::mt19937_64& rng) {
    static const std::vector<float> special = SpecialDryBulbs();
    std::uniform_real_distribution<double> unit(0, 1);
    Input in{};
    static const int16_t flags[] = {5, 9, 17};
    in.flag = flags[rng() % 3];
    const double pick = unit(rng);
    if (pick < 0.15) {
        in.f.t = special[rng() % special.size()];
    } else {
        StoreSng(in.f.t, -30 + 90 * unit(rng));
    }
    StoreSng(in.dv.Patm, unit(rng) < 0.1 ? 101325 : 60000 + 50000 * unit(rng));
    // Fraction of saturation: ordinary air, near saturation, slightly beyond, near dry air.
    double r;
    const double kind = unit(rng);
    if (kind < 0.6) {
        r = unit(rng);
    } else if (kind < 0.75) {
        r = 1 - std::pow(10.0, -7 + 5 * unit(rng));
    } else if (kind < 0.8) {
        r = 1;
    } else if (kind < 0.85) {
        r = 1 + 0.03 * unit(rng);
    } else if (kind < 0.97) {
        r = std::pow(10.0, -6 + 4 * unit(rng));
    } else {
        r = 0;
    }
    const double dsat = SaturatedMoisture(in.f.t, in.dv.Patm);
    const double d = r * dsat;
    const double i = 1.01 * double(in.f.t) + 0.001 * d * (2501 + 1.84 * double(in.f.t));
    StoreSng(in.f.fi, 100 * r);
    StoreSng(in.f.d, d);
    StoreSng(in.f.i, i);
    // Prior values: the solver starts from whatever the record held.
    std::uniform_real_distribution<float> any(-50, 50);
    in.f.ts = any(rng);
    in.f.pq = any(rng);
    in.f.rou = any(rng);
    in.f.tl = any(rng);
    in.dv.Pqb = any(rng);
    in.dv.TsK = any(rng);
    in.dv.Pqbw = any(rng);
    in.dv.dbw = any(rng);
    return in;
}

// A state from far outside ordinary air: dry bulbs from -95 to 250 °C, pressures from 1 kPa to
// 10 MPa, humidities below zero and far beyond saturation. Most of these leave the located search
// for the round-by-round descent somewhere; the results must not differ either way.
Input WideInput(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    Input in{};
    static const int16_t flags[] = {5, 9, 17};
    in.flag = flags[rng() % 3];
    StoreSng(in.f.t, -95 + 345 * unit(rng));
    StoreSng(in.dv.Patm, std::pow(10.0, 3 + 4 * unit(rng)));
    const double r = -0.2 + 1.7 * unit(rng);
    const double dsat = SaturatedMoisture(in.f.t, in.dv.Patm);
    const double d = std::isfinite(dsat) && dsat > 0 && dsat < 1e4 ? r * dsat : 1000 * r;
    StoreSng(in.f.fi, 100 * r);
    StoreSng(in.f.d, d);
    StoreSng(in.f.i, 1.01 * double(in.f.t) + 0.001 * d * (2501 + 1.84 * double(in.f.t)));
    std::uniform_real_distribution<float> any(-50, 50);
    in.f.ts = any(rng);
    in.f.pq = any(rng);
    in.f.rou = any(rng);
    in.f.tl = any(rng);
    in.dv.Pqb = any(rng);
    in.dv.TsK = any(rng);
    in.dv.Pqbw = any(rng);
    in.dv.dbw = any(rng);
    return in;
}

std::string Summary(const Tally& t) {
    std::ostringstream o;
    o << t.states << " states, " << t.steppedAcross << " stepped across, " << t.beyond
      << " beyond saturation, evaluations per solve " << double(t.evaluations) / double(t.states) << " (max "
      << t.maxEvaluations << "), descent rounds per solve " << double(t.rounds) / double(t.states);
    return o.str();
}

} // namespace

// Compares the search with the descent on `states` inputs drawn from one seed.
template <class Draw> void ComparePart(uint64_t seed, int states, Draw draw) {
    std::mt19937_64 rng(seed);
    Tally tally;
    for (int n = 0; n < states; ++n)
        Compare(draw(rng), tally);
    std::cout << Summary(tally) << "\n";
    EXPECT_EQ(tally.states, states);
    for (const auto& f : tally.faults)
        ADD_FAILURE() << f;
}

// One million random states in eight parts, each part its own seed (the first tenth of each part
// under the sanitizers' light workload).
class WetBulbSearchProperty : public ::testing::TestWithParam<int> {};

TEST_P(WetBulbSearchProperty, SameBitsAsTheDescent) {
    ComparePart(0x5eed0000u + static_cast<unsigned>(GetParam()), quelvane::testing::Workload(125000, 12500),
                [](std::mt19937_64& rng) { return RandomInput(rng); });
}

INSTANTIATE_TEST_SUITE_P(Parts, WetBulbSearchProperty, ::testing::Range(0, 8));

// Far outside ordinary air, in two parts.
class WetBulbSearchWide : public ::testing::TestWithParam<int> {};

TEST_P(WetBulbSearchWide, SameBitsAsTheDescent) {
    ComparePart(0x31de0000u + static_cast<unsigned>(GetParam()), quelvane::testing::Workload(25000, 2500),
                [](std::mt19937_64& rng) { return WideInput(rng); });
}

INSTANTIATE_TEST_SUITE_P(Parts, WetBulbSearchWide, ::testing::Range(0, 2));

// States the located search takes: the same bits as the descent, reached with a handful of
// saturation-pressure evaluations (at most 10) however many rounds the descent needs. The rounds
// follow from the wet bulb, (t − ts)/0.02 steps below the dry bulb plus the dry bulb's own round:
// 34 °C at 65 % has its wet bulb at 28.28 °C (the solver's published 28.2799), 286 steps, 287
// rounds; the others, whose rounds the descent itself confirms in Compare, at 23.84 (50 °C),
// 16.50 (45 °C), 21.02 (60 °C), −2.68 (0 °C) and −20.16 °C (−20 °C).
TEST(WetBulbSearch, LocatedStatesTakeAHandfulOfEvaluations) {
    struct Case {
        const char* name;
        float t, fi, patm;
        int rounds;
    } cases[] = {
        {"design air 34 °C, 65 %", 34, 65, 101325, 287},
        {"warm dry air 50 °C, 10 %", 50, 10, 101325, 1309},
        {"nearly dry air 45 °C, 0.001 %", 45, 0.001f, 101325, 1426},
        {"hot dry air on a high site 60 °C, 5 %, 60 kPa", 60, 5, 60000, 1950},
        {"air at the freezing point 0 °C, 50 %", 0, 50, 101325, 135},
        {"cold air over ice −20 °C, 80 %", -20, 80, 101325, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in{};
        in.flag = kDryBulb | kRelHumidity;
        in.f.t = c.t;
        in.f.fi = c.fi;
        in.dv.Patm = c.patm;
        Tally tally;
        Compare(in, tally);
        for (const auto& f : tally.faults)
            ADD_FAILURE() << f;
        Input a = in;
        const AirStateReport rep = AirState(a.dv, a.flag, a.f.t, a.f.ts, a.f.i, a.f.fi, a.f.d, a.f.pq,
                                            a.f.rou, a.f.tl, [](const std::string&, const std::string&) {});
        EXPECT_TRUE(rep.converged);
        EXPECT_EQ(rep.rounds, c.rounds);
        EXPECT_GE(rep.evaluations, 1);
        EXPECT_LE(rep.evaluations, 10);
    }
}
