// The moist-air state solver over any known-property mask, dry bulb, second property, pressure
// and prior field values.
//
// Each value is either any 32-bit pattern (infinities and NaN included) or a value of the range
// engineers type, chosen by the input. Holds for every input: no sanitizer report; the wet-bulb
// search ends within kWetBulbMaxRounds and never above the dry bulb; the dry bulb is never written;
// an unsolved mask changes nothing; a field that held a finite value still does; only case 3 shows
// its one message; the same input solves to the same bits twice; the solver agrees with the plain
// descent of the tests' reference bit for bit (every field, the record and the report), except
// where the descent steps across the band: there the wet bulb lies between its last two
// candidates, not below its implied wet bulb, with the single below it below its own.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/core/AirStateReference.h"
#include "air/AirState.h"
#include "FuzzCheck.h"

using namespace quelvane;

namespace {

struct Fields {
    float t, ts, i, fi, d, pq, rou, tl;
};

float Value(FuzzedDataProvider& in, bool raw, float lo, float hi) {
    if (raw) {
        const uint32_t bits = in.ConsumeIntegral<uint32_t>();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    return in.ConsumeFloatingPointInRange<float>(lo, hi);
}

struct Outcome {
    DesignVars dv;
    Fields f;
    AirStateReport rep;
    std::vector<std::string> messages;
};

Outcome Solve(const DesignVars& dv, int16_t mask, const Fields& f) {
    Outcome o{dv, f, {}, {}};
    o.rep = AirState(o.dv, mask, o.f.t, o.f.ts, o.f.i, o.f.fi, o.f.d, o.f.pq, o.f.rou, o.f.tl,
                     [&](const std::string& prompt, const std::string& title) {
                         FUZZ_CHECK(title == "提示", "message title %s", title.c_str());
                         o.messages.push_back(prompt);
                     });
    return o;
}

bool SameBits(const void* a, const void* b, size_t n) {
    return std::memcmp(a, b, n) == 0;
}

// The float fields of DesignVars, for the finiteness check.
std::vector<float> FloatsOf(const DesignVars& dv) {
    return {dv.Patm, dv.Pqb, dv.Pqbw, dv.TsK, dv.dbw};
}

// The solver against the plain descent on the same input.
void CompareWithDescent(const DesignVars& dv, int16_t mask, const Fields& f, const Outcome& a,
                        const std::string& shown) {
    DesignVars rdv = dv;
    Fields r = f;
    int messages = 0;
    const reference::Report want =
        reference::AirState(rdv, mask, r.t, r.ts, r.i, r.fi, r.d, r.pq, r.rou, r.tl, &messages);
    FUZZ_CHECK(a.rep.solved == want.solved && a.rep.outOfRange == want.outOfRange &&
                   a.rep.searched == want.searched && a.rep.rounds == want.rounds,
               "%s: report differs from the descent (rounds %d, descent %d)", shown.c_str(), a.rep.rounds,
               want.rounds);
    FUZZ_CHECK(int(a.messages.size()) == messages, "%s: messages differ from the descent", shown.c_str());
    FUZZ_CHECK(a.rep.beyondSaturation == (want.end == reference::DescentEnd::BelowFirst && want.lastClean),
               "%s: beyond saturation differs from the descent", shown.c_str());
    // Every field but the wet bulb and the record's scratch values of the final candidate.
    const float got[] = {a.f.t, a.f.i, a.f.fi, a.f.d, a.f.pq, a.f.rou, a.f.tl, a.dv.Patm, a.dv.Pqb};
    const float exp[] = {r.t, r.i, r.fi, r.d, r.pq, r.rou, r.tl, rdv.Patm, rdv.Pqb};
    FUZZ_CHECK(SameBits(got, exp, sizeof got), "%s: a property differs from the descent", shown.c_str());
    const float gotW[] = {a.f.ts, a.dv.TsK, a.dv.Pqbw, a.dv.dbw};
    const float expW[] = {r.ts, rdv.TsK, rdv.Pqbw, rdv.dbw};
    if (!a.rep.steppedAcross) {
        // Where the descent stepped across in ordinary air (dry bulb −30 … 60 °C, 60 … 110 kPa,
        // φ 0 … 100 %, no negative moisture) the wet bulb is found between the candidates; beyond
        // it the difference may jump across the whole band between neighbouring singles.
        const bool ordinary = r.fi >= 0 && r.fi <= 100 && r.d >= 0 && r.t >= -30 && r.t <= 60 &&
                              dv.Patm >= 60000 && dv.Patm <= 110000;
        FUZZ_CHECK(want.end != reference::DescentEnd::SteppedOver || !ordinary,
                   "%s: the descent stepped across and no wet bulb was found between", shown.c_str());
        FUZZ_CHECK(SameBits(gotW, expW, sizeof gotW) && a.rep.converged == want.converged,
                   "%s: wet bulb %g differs from the descent's %g", shown.c_str(), double(a.f.ts),
                   double(r.ts));
        return;
    }
    FUZZ_CHECK(want.end == reference::DescentEnd::SteppedOver && a.rep.converged,
               "%s: stepped across where the descent did not", shown.c_str());
    FUZZ_CHECK(a.f.ts > r.ts && a.f.ts < want.previous, "%s: wet bulb %g outside the step %g .. %g",
               shown.c_str(), double(a.f.ts), double(r.ts), double(want.previous));
    const reference::Round at = reference::EvaluateRound(a.f.ts, dv.Patm, r.i, r.d, 0, 0, 0);
    const reference::Round below =
        reference::EvaluateRound(std::nextafter(a.f.ts, -INFINITY), dv.Patm, r.i, r.d, 0, 0, 0);
    FUZZ_CHECK(at.clean && at.testOk && at.diff >= 0 && at.diff <= 0.15 && below.testOk && below.diff < 0,
               "%s: wet bulb %g does not meet its implied wet bulb", shown.c_str(), double(a.f.ts));
    const float atW[] = {a.f.ts, at.TsK, at.Pqbw, at.dbw};
    FUZZ_CHECK(SameBits(gotW, atW, sizeof gotW), "%s: scratch values not those of the wet bulb",
               shown.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const uint8_t choice = in.ConsumeIntegral<uint8_t>();
    // Bit 0: any mask, else one of the solved ones; bits 1-4: raw patterns for dry bulb, second
    // property, pressure, prior values.
    int16_t mask;
    if (choice & 1) {
        mask = in.ConsumeIntegral<int16_t>();
    } else {
        static const int16_t solved[] = {3, 5, 9, 17};
        mask = solved[in.ConsumeIntegralInRange<int>(0, 3)];
    }
    DesignVars dv;
    Fields f{};
    f.t = Value(in, choice & 2, -120, 200);
    const float second = Value(in, choice & 4, -200, 1000);
    dv.Patm = Value(in, choice & 8, 0, 200000);
    const bool rawPrior = choice & 16;
    f.ts = Value(in, rawPrior, -100, 100);
    f.i = Value(in, rawPrior, -100, 500);
    f.fi = Value(in, rawPrior, 0, 100);
    f.d = Value(in, rawPrior, 0, 100);
    f.pq = Value(in, rawPrior, 0, 10000);
    f.rou = Value(in, rawPrior, 0, 2);
    f.tl = Value(in, rawPrior, -100, 100);
    dv.Pqb = Value(in, rawPrior, 0, 10000);
    dv.Pqbw = Value(in, rawPrior, 0, 10000);
    dv.TsK = Value(in, rawPrior, 0, 400);
    dv.dbw = Value(in, rawPrior, 0, 100);
    switch (mask) {
    case 3:
        f.ts = second;
        break;
    case 5:
        f.i = second;
        break;
    case 9:
        f.fi = second;
        break;
    case 17:
        f.d = second;
        break;
    }

    const Outcome a = Solve(dv, mask, f);
    const bool solvedMask = mask == 3 || mask == 5 || mask == 9 || mask == 17;
    const std::string shown = "mask " + std::to_string(mask) + " t " + std::to_string(f.t) + " second " +
                              std::to_string(second) + " Patm " + std::to_string(dv.Patm);
    CompareWithDescent(dv, mask, f, a, shown);

    FUZZ_CHECK(a.rep.solved == solvedMask, "%s: solved flag wrong", shown.c_str());
    FUZZ_CHECK(a.rep.rounds >= 0 && a.rep.rounds <= kWetBulbMaxRounds, "%s: %d rounds", shown.c_str(),
               a.rep.rounds);
    FUZZ_CHECK(SameBits(&a.f.t, &f.t, sizeof f.t), "%s: dry bulb written", shown.c_str());
    if (!solvedMask) {
        FUZZ_CHECK(SameBits(&a.f, &f, sizeof f) && a.messages.empty() && !a.rep.searched,
                   "%s: an unsolved mask changed something", shown.c_str());
        const auto before = FloatsOf(dv), after = FloatsOf(a.dv);
        FUZZ_CHECK(SameBits(before.data(), after.data(), before.size() * sizeof(float)),
                   "%s: an unsolved mask changed the record", shown.c_str());
        return 0;
    }
    if (std::isfinite(f.t)) {
        const float* before = &f.t;
        const float* after = &a.f.t;
        for (int k = 0; k < 8; ++k)
            FUZZ_CHECK(!std::isfinite(before[k]) || std::isfinite(after[k]), "%s: field %d became %g",
                       shown.c_str(), k, double(after[k]));
        const auto dvBefore = FloatsOf(dv), dvAfter = FloatsOf(a.dv);
        for (size_t k = 0; k < dvBefore.size(); ++k)
            FUZZ_CHECK(!std::isfinite(dvBefore[k]) || std::isfinite(dvAfter[k]),
                       "%s: record field %zu became %g", shown.c_str(), k, double(dvAfter[k]));
        if (a.rep.searched)
            FUZZ_CHECK(a.f.ts <= f.t, "%s: the search ended above the dry bulb at %g", shown.c_str(),
                       double(a.f.ts));
    }
    FUZZ_CHECK(a.rep.outOfRange == !a.messages.empty(), "%s: message without the range failure",
               shown.c_str());
    if (a.rep.outOfRange)
        FUZZ_CHECK(mask == 3 && a.messages.size() == 1 && a.messages[0] == "超出范围，重新调整参数。",
                   "%s: wrong range message", shown.c_str());
    if (mask == 3) FUZZ_CHECK(!a.rep.searched, "%s: case 3 searched", shown.c_str());

    const Outcome b = Solve(dv, mask, f);
    FUZZ_CHECK(SameBits(&a.f, &b.f, sizeof f) && a.rep.rounds == b.rep.rounds &&
                   a.rep.converged == b.rep.converged,
               "%s: two solves of the same input differ", shown.c_str());

    // The saturation pressure on its own: a positive finite value or none.
    const float x = Value(in, true, 0, 0), T = Value(in, in.ConsumeBool(), -100, 500);
    if (auto p = SatPressure(x, T))
        FUZZ_CHECK(std::isfinite(*p) && *p >= 0, "SatPressure(%g, %g) = %g", double(x), double(T), *p);
    return 0;
}
