#include "AirState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Guarded.h"

namespace quelvane {

namespace {

// Hyland-Wexler coefficients, over ice (-100 < t < 0 °C) and over liquid water.
constexpr double C1 = -5674.5359, C2 = 6.3925247, C3 = -0.009677843, C4 = 6.2215701e-7, C5 = 2.0747825e-9,
                 C6 = -9.484024e-13, C7 = 4.1635019;
constexpr double C8 = -5800.2206, C9 = 1.3914993, C10 = -0.048640239, C11 = 4.1764768e-5, C12 = -1.4452093e-8,
                 C13 = 6.5459673;

const char* const kOutOfRange = "超出范围，重新调整参数。";
const char* const kTitle = "提示";

// The formulas shared by the cases, each a guarded step of its own.
struct Solver {
    DesignVars& dv;

    // dbw = 621.98 · Pqbw / (Patm − Pqbw): moisture content of saturated air at the wet bulb.
    void SatMoistureAtWetBulb() {
        SngStep(dv.dbw, [&](StepGuard& g) {
            return g.Div(621.98 * double(dv.Pqbw), double(dv.Patm) - double(dv.Pqbw));
        });
    }
    void Enthalpy(float t, float d, float& i) {
        SngStep(i,
                [&](StepGuard&) { return 1.01 * double(t) + 0.001 * double(d) * (2501 + 1.84 * double(t)); });
    }
    void Density(float t, float pq, float& rou) {
        SngStep(rou, [&](StepGuard& g) {
            return g.Div(0.003484 * double(dv.Patm), 273.15 + double(t)) -
                   g.Div(0.00134 * double(pq), 273.15 + double(t));
        });
    }
    void DewPoint(float pq, float& tl) {
        SngStep(tl, [&](StepGuard& g) {
            double L = g.Ln(g.Div(double(pq), 611.12));
            return g.Div(243.12 * L, 17.62 - L);
        });
    }
    void SatPressureStep(float& target, float x, float T) {
        if (auto p = SatPressure(x, T)) StoreSng(target, *p);
    }
};

// ---------------------------------------------------------------------------------------------
// The wet-bulb search.
//
// The descent examines the candidates c0 = t, c(k+1) = single(c(k) - s) and ends at the first one
// with |c - ts*(c)| <= 0.15, where ts*(c) = (1000 i - 2500 dbw(c)) / (1010 + 4.186 d - 2.346 dbw(c))
// is the wet bulb implied by the saturation moisture content dbw at the candidate.
//
// Why a candidate index can be located: with A = 1000 i, B = 1010 + 4.186 d and the denominator
// N = B - 2.346 dbw, dts*/d(dbw) = (2.346 A - 2500 B) / N^2. Where 2.346 A - 2500 B < 0 and N > 0
// at the dry bulb (dbw, and with it N, only falls with the candidate), ts* falls as the candidate
// rises, so the difference c - ts*(c) rises by at least the candidate step from one candidate to
// the next: it falls strictly along the descent, and the first candidate within the band is the
// first whose difference is at most +0.15. That index is found from Newton estimates of the
// crossing (the difference is convex in c: dbw grows exponentially) and confirmed by evaluating
// it and its upper neighbour. Every evaluation is the very round the descent would run for that
// candidate, so the stored figures are the same bits.
//
// Candidates are located without walking them one by one: inside one binade [L, 2L) of the
// candidate's magnitude the single-precision spacing u = L / 2^23 is fixed, and while the result of
// a step stays in the same binade every step subtracts the same number of units, round(s / u).
// Only the steps that leave a binade (and the few around zero) are taken one at a time.

constexpr double kBand = 0.15;
// Lowest candidate of the located search: at -100 °C the saturation pressure switches from the ice
// formula back to the water formula, and below it the difference no longer falls steadily.
constexpr double kLowestLocated = -99.0;
// Largest dry bulb of the located search (the spacing of singles stays far below the step).
constexpr double kHighestLocated = 1000.0;

class CandidateLadder {
  public:
    CandidateLadder(float top, double step) : top_(top), step_(step) {}

    // The candidate after c: c - s rounded to single precision (c itself when that fails).
    float Next(float c) const {
        float n = c;
        StoreSng(n, double(c) - step_);
        return n;
    }

    // The candidate with index k (k >= 0); empty when the descent stops moving before it.
    std::optional<float> At(int k) const {
        float c = top_;
        int j = 0;
        while (j < k) {
            double dec = 0;
            const int run = RegularRun(c, dec);
            if (run == 0) {
                const float n = Next(c);
                if (n == c) return std::nullopt;
                c = n;
                ++j;
                continue;
            }
            const int m = std::min(run, k - j);
            c = static_cast<float>(double(c) - m * dec); // exact: a multiple of u inside the binade
            j += m;
        }
        return c;
    }

    // The first candidate at or below x, with its index; empty when the descent stops moving first
    // or the index would exceed kmax.
    struct Located {
        int k;
        float c;
    };
    std::optional<Located> FirstAtOrBelow(double x, int kmax) const {
        float c = top_;
        int j = 0;
        while (double(c) > x) {
            if (j >= kmax) return std::nullopt;
            double dec = 0;
            const int run = RegularRun(c, dec);
            if (run == 0) {
                const float n = Next(c);
                if (n == c) return std::nullopt;
                c = n;
                ++j;
                continue;
            }
            // Smallest m with c - m·dec <= x, if the run reaches that far.
            double need = std::ceil((double(c) - x) / dec);
            int m = need < 1 ? 1 : need > run ? run : static_cast<int>(need);
            while (m > 1 && double(c) - (m - 1) * dec <= x)
                --m;
            while (m<run&& double(c) - m * dec> x)
                ++m;
            m = std::min(m, kmax - j);
            c = static_cast<float>(double(c) - m * dec);
            j += m;
        }
        return Located{j, c};
    }

  private:
    // How many consecutive steps from c subtract the same decrement (returned in dec), all inside
    // c's binade; 0 where the next step must be taken on its own.
    int RegularRun(float c, double& dec) const {
        if (!(c != 0) || !std::isfinite(c)) return 0;
        const double a = std::fabs(double(c));
        int e = 0;
        std::frexp(a, &e); // a = m · 2^e, 0.5 <= m < 1
        const double L = std::ldexp(1.0, e - 1), u = std::ldexp(1.0, e - 24);
        if (L < 2 * step_) return 0;
        // Descending positive values stay in the binade while c - s >= L + u; ascending magnitudes
        // of negative values while |c| + s <= 2L - u (one unit of margin on either side).
        const double room = c > 0 ? (a - step_) - (L + u) : (2 * L - u) - (a + step_);
        if (room < 0) return 0;
        dec = std::fabs(double(c) - double(Next(c)));
        if (!(dec > 0)) return 0;
        const double steps = std::floor(room / dec - 1e-9);
        if (steps < 0) return 0;
        return steps >= 1e6 ? 1000000 : static_cast<int>(steps) + 1;
    }

    float top_;
    double step_;
};

// Order-preserving integer of a single (-0 and +0 both 0), and back.
int64_t Ordinal(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return (b & 0x80000000u) ? -static_cast<int64_t>(b & 0x7fffffffu) : static_cast<int64_t>(b);
}
float FromOrdinal(int64_t o) {
    const uint32_t b = o >= 0 ? static_cast<uint32_t>(o) : (static_cast<uint32_t>(-o) | 0x80000000u);
    float f = 0;
    std::memcpy(&f, &b, sizeof f);
    return f;
}
// The smallest single not below x, if x lies in the single range.
std::optional<float> CeilSng(double x) {
    auto f = ToSng(x);
    if (!f) return std::nullopt;
    if (double(*f) < x) *f = std::nextafter(*f, std::numeric_limits<float>::infinity());
    return f;
}

// Whether SatPressure takes the ice formula for x.
bool OverIce(float x) {
    return x > -100.0f && x < 0.0f;
}

// The figures of one round of the search for one candidate.
struct Probe {
    float ts = 0;                     // the candidate
    float TsK = 0, Pqbw = 0, dbw = 0; // scratch values after the round
    bool clean = false;               // every step stored its own value: the figures depend on ts alone
    bool testOk = false;              // the implied wet bulb and the difference have values
    double implied = 0, diff = 0;     // implied wet bulb ts*, and ts - ts*
};

class WetBulbSearch {
  public:
    WetBulbSearch(DesignVars& dv, float t, double step, const float& i, const float& d,
                  const std::optional<std::optional<double>>& satAtDryBulb, AirStateReport& rep)
        : dv_(dv), t_(t), step_(step), i_(i), d_(d), satAtDryBulb_(satAtDryBulb), rep_(rep),
          ladder_(t, step) {}

    void Run(float& ts) {
        rep_.searched = true;
        rep_.converged = false;
        // Round 1: the dry bulb itself.
        rep_.rounds = 1;
        ts = t_;
        const Probe first = Round(t_, dv_.TsK, dv_.Pqbw, dv_.dbw);
        Keep(first);
        const float next = ladder_.Next(t_);
        if (!first.testOk) return;
        if (std::fabs(first.diff) <= kBand) {
            rep_.converged = true;
            return;
        }
        if (first.diff < -kBand) {
            // With every step of the round valid, the air holds more than saturated air can.
            rep_.beyondSaturation = first.clean;
            return;
        }
        if (next == t_ || rep_.rounds >= kWetBulbMaxRounds) return;
        if (Locatable(first) && Locate(first, ts)) return;
        Descend(first, next, ts);
    }

  private:
    // One round's steps for candidate ts, from the scratch values held before it.
    Probe Round(float ts, float TsK, float Pqbw, float dbw) {
        Probe p;
        p.ts = ts;
        p.TsK = TsK;
        p.Pqbw = Pqbw;
        p.dbw = dbw;
        const bool okT = SngStep(p.TsK, [&](StepGuard&) { return double(ts) + 273.15; });
        std::optional<double> sat;
        if (okT && satAtDryBulb_ && ts == t_) {
            sat = *satAtDryBulb_; // the dry-bulb step evaluated the same formula at the same kelvin value
        } else {
            sat = SatPressure(ts, p.TsK);
            ++rep_.evaluations;
        }
        const bool okP = sat && StoreSng(p.Pqbw, *sat);
        const bool okD = SngStep(p.dbw, [&](StepGuard& g) {
            return g.Div(621.98 * double(p.Pqbw), double(dv_.Patm) - double(p.Pqbw));
        });
        p.clean = okT && okP && okD;
        Test(p);
        return p;
    }
    void Test(Probe& p) const {
        StepGuard g;
        p.implied = g.Div(1000 * double(i_) - 2500 * double(p.dbw),
                          1010 + 4.186 * double(d_) - 2.346 * double(p.dbw));
        p.diff = double(p.ts) - p.implied;
        p.testOk = g.Ok() && std::isfinite(p.diff);
    }
    // The round for ts where it shares the kelvin value and the formula of a clean probe: the
    // saturation figures are the same bits, only the difference is new.
    Probe RoundNear(float ts, const Probe& near) {
        float TsK = near.TsK;
        if (near.clean && SngStep(TsK, [&](StepGuard&) { return double(ts) + 273.15; }) && TsK == near.TsK &&
            OverIce(ts) == OverIce(near.ts) && !(ts == t_ && satAtDryBulb_)) {
            Probe p = near;
            p.ts = ts;
            Test(p);
            return p;
        }
        return Round(ts, near.TsK, near.Pqbw, near.dbw);
    }
    void Keep(const Probe& p) {
        dv_.TsK = p.TsK;
        dv_.Pqbw = p.Pqbw;
        dv_.dbw = p.dbw;
    }

    // d(ts - ts*)/d(ts) at a probe, for the Newton estimates (it need not be exact).
    double Slope(const Probe& p) const {
        const double T = p.TsK, P = p.Pqbw, Pa = dv_.Patm;
        const double dlnP =
            OverIce(p.ts) ? -C1 / (T * T) + C3 + 2 * C4 * T + 3 * C5 * T * T + 4 * C6 * T * T * T + C7 / T
                          : -C8 / (T * T) + C10 + 2 * C11 * T + 3 * C12 * T * T + C13 / T;
        const double ddbw = 621.98 * Pa * P * dlnP / ((Pa - P) * (Pa - P));
        const double N = 1010 + 4.186 * double(d_) - 2.346 * double(p.dbw);
        const double K = 2.346 * 1000 * double(i_) - 2500 * (1010 + 4.186 * double(d_));
        return 1 - K / (N * N) * ddbw;
    }

    // Whether the difference provably falls along the whole descent (see above).
    bool Locatable(const Probe& first) const {
        if (!first.clean || !(double(t_) > kLowestLocated && double(t_) <= kHighestLocated)) return false;
        if (!std::isfinite(i_) || !std::isfinite(d_) || !std::isfinite(dv_.Patm)) return false;
        const double N = 1010 + 4.186 * double(d_) - 2.346 * double(first.dbw);
        const double K = 2.346 * 1000 * double(i_) - 2500 * (1010 + 4.186 * double(d_));
        return first.Pqbw > 0 && first.dbw >= 0 && N > 1 && K < -1000;
    }

    struct Point {
        int k;
        Probe p;
        double f; // difference minus the band: > 0 above the band
    };

    // Locates the first candidate within the band. False (nothing written) where an evaluation
    // leaves the located range; the descent then runs round by round.
    bool Locate(const Probe& first, float& ts) {
        const int kmax = kWetBulbMaxRounds - 1;
        Point lo{0, first, first.diff - kBand};
        std::optional<Point> hi;
        const Point* last = &lo;
        bool bisect = false;
        for (int n = 0; n < 100 && !(hi && hi->k == lo.k + 1); ++n) {
            const int width = hi ? hi->k - lo.k : 0;
            std::optional<CandidateLadder::Located> at;
            const double x = last->p.ts - last->f / Slope(last->p);
            if (hi && (bisect || !(x > double(hi->p.ts) && x < double(lo.p.ts)))) {
                const int k = lo.k + width / 2;
                if (auto c = ladder_.At(k)) at = CandidateLadder::Located{k, *c};
            } else if (std::isfinite(x)) {
                at = ladder_.FirstAtOrBelow(std::max(x, kLowestLocated), kmax);
                if (at && at->k <= lo.k) at = CandidateLadder::Located{lo.k + 1, ladder_.Next(lo.p.ts)};
                if (at && hi && at->k >= hi->k) {
                    const int k = hi->k - 1;
                    at.reset();
                    if (auto c = ladder_.At(k)) at = CandidateLadder::Located{k, *c};
                }
            }
            if (!at || at->k > kmax || !(double(at->c) > kLowestLocated)) return false;
            const Probe p = Round(at->c, lo.p.TsK, lo.p.Pqbw, lo.p.dbw);
            if (!p.clean || !p.testOk) return false;
            const Point pt{at->k, p, p.diff - kBand};
            if (pt.f <= 0) {
                hi = pt;
                last = &*hi;
            } else {
                lo = pt;
                last = &lo;
            }
            bisect = width > 0 && hi->k - lo.k > width / 2;
        }
        if (!hi || hi->k != lo.k + 1) return false;

        rep_.rounds = hi->k + 1;
        ts = hi->p.ts;
        Keep(hi->p);
        if (hi->p.diff >= -kBand) {
            rep_.converged = true;
        } else {
            SteppedAcross(hi->p, lo.p, ts);
        }
        return true;
    }

    // The descent round by round from the second candidate, as the rounds run without locating.
    void Descend(Probe previous, float candidate, float& ts) {
        for (;;) {
            ++rep_.rounds;
            ts = candidate;
            const Probe p = Round(candidate, dv_.TsK, dv_.Pqbw, dv_.dbw);
            Keep(p);
            const float next = ladder_.Next(candidate);
            if (!p.testOk) return;
            if (std::fabs(p.diff) <= kBand) {
                rep_.converged = true;
                return;
            }
            if (p.diff < -kBand) {
                SteppedAcross(p, previous, ts);
                return;
            }
            if (next == candidate || rep_.rounds >= kWetBulbMaxRounds) return;
            previous = p;
            candidate = next;
        }
    }

    // One step carried the candidate from above the band (upper) to below it (lower): the wet bulb
    // is the lowest single between them that is not below its implied wet bulb. Kept as the
    // descent left it when a round in between has no clean value.
    //
    // The singles that share one kelvin value TsK (and one formula) share Pqbw, dbw and the implied
    // wet bulb ts*, so each evaluation settles a whole run of singles: within it the difference is
    // ts - ts*, not negative from the first single not below ts*. The run holding the crossing is
    // found from Newton estimates of the smooth difference, with bisection where they stall.
    void SteppedAcross(const Probe& lower, const Probe& upper, float& ts) {
        if (!lower.clean || !upper.clean || !upper.testOk || !(upper.diff > 0) || !(lower.diff < 0)) return;
        Probe a = lower, b = upper; // a.diff < 0 <= b.diff
        int64_t oa = Ordinal(a.ts), ob = Ordinal(b.ts);
        if (oa >= ob) return;
        Probe last = std::fabs(a.diff) < std::fabs(b.diff) ? a : b;
        bool bisect = false;
        for (int n = 0; n < 100 && ob - oa > 1; ++n) {
            const int64_t width = ob - oa;
            int64_t o = oa + width / 2;
            if (!bisect) {
                if (auto x = CeilSng(double(last.ts) - last.diff / Slope(last)))
                    o = std::clamp(Ordinal(*x), oa + 1, ob - 1);
            }
            const Probe p = RoundNear(FromOrdinal(o), last);
            if (!p.clean || !p.testOk) return;
            last = p;
            const int64_t gl = RunEdge(p, o, oa + 1, -1), gh = RunEdge(p, o, ob - 1, +1);
            const auto meet = CeilSng(p.implied);
            if (!meet) return;
            const int64_t om = Ordinal(*meet);
            if (om <= gl) {
                b = Within(p, gl);
                ob = gl;
            } else if (om > gh) {
                a = Within(p, gh);
                oa = gh;
            } else {
                b = Within(p, om);
                a = Within(p, om - 1);
                ob = om;
                oa = om - 1;
            }
            if (!(a.diff < 0) || !(b.diff >= 0)) return;
            bisect = ob - oa > width / 2;
        }
        if (ob - oa != 1) return;
        ts = b.ts;
        Keep(b);
        rep_.converged = true;
        rep_.steppedAcross = true;
    }

    // Whether the single with ordinal o shares the kelvin value and the formula of probe p.
    bool SameRun(const Probe& p, int64_t o) const {
        const float z = FromOrdinal(o);
        float TsK = p.TsK;
        return SngStep(TsK, [&](StepGuard&) { return double(z) + 273.15; }) && TsK == p.TsK &&
               OverIce(z) == OverIce(p.ts);
    }
    // The last ordinal from o towards limit (dir -1 or +1) whose single shares p's run; the run is
    // contiguous because single rounding of ts + 273.15 never falls as ts rises.
    int64_t RunEdge(const Probe& p, int64_t o, int64_t limit, int dir) const {
        int64_t good = o, span = 1;
        // Gallop outwards, then halve back to the edge.
        for (;;) {
            const int64_t next = good + dir * span;
            if ((dir < 0 ? next < limit : next > limit) || !SameRun(p, next)) break;
            good = next;
            span *= 2;
        }
        for (; span >= 1; span /= 2) {
            const int64_t next = good + dir * span;
            if ((dir < 0 ? next >= limit : next <= limit) && SameRun(p, next)) good = next;
        }
        return good;
    }
    // The probe of the single with ordinal o inside p's run.
    Probe Within(const Probe& p, int64_t o) const {
        Probe q = p;
        q.ts = FromOrdinal(o);
        Test(q);
        return q;
    }

    DesignVars& dv_;
    const float t_;
    const double step_;
    const float& i_;
    const float& d_;
    const std::optional<std::optional<double>>& satAtDryBulb_;
    AirStateReport& rep_;
    CandidateLadder ladder_;
};

} // namespace

std::optional<double> SatPressure(float x, float T) {
    StepGuard g;
    const double Td = T;
    double lnp;
    if (x > -100.0f && x < 0.0f) {
        lnp = g.Div(C1, Td) + C2 + C3 * Td + C4 * g.Pow(Td, 2) + C5 * g.Pow(Td, 3) + C6 * g.Pow(Td, 4) +
              C7 * g.Ln(Td);
    } else {
        lnp = g.Div(C8, Td) + C9 + C10 * Td + C11 * g.Pow(Td, 2) + C12 * g.Pow(Td, 3) + C13 * g.Ln(Td);
    }
    double p = g.Exp(g.Finite(lnp));
    if (!g.Ok()) return std::nullopt;
    return p;
}

AirStateReport AirState(DesignVars& dv, int16_t flag, const float& t, float& ts, float& i, float& fi,
                        float& d, float& pq, float& rou, float& tl, const MessageSink& message) {
    AirStateReport rep;
    if (flag != 3 && flag != 5 && flag != 9 && flag != 17) return rep;
    rep.solved = true;

    Solver s{dv};
    float T = 0; // dry bulb in kelvin
    const bool haveT = SngStep(T, [&](StepGuard&) { return double(t) + 273.15; });
    // Pqb = SatPressure(t, T), kept as evaluated: the search's first round evaluates the same.
    std::optional<std::optional<double>> satAtDryBulb;
    auto dryBulbSaturation = [&] {
        auto p = SatPressure(t, T);
        if (p) StoreSng(dv.Pqb, *p);
        if (haveT) satAtDryBulb = p;
    };
    auto search = [&](double step) { WetBulbSearch(dv, t, step, i, d, satAtDryBulb, rep).Run(ts); };

    switch (flag) {
    case 3: {
        SngStep(dv.TsK, [&](StepGuard&) { return double(ts) + 273.15; });
        s.SatPressureStep(dv.Pqb, t, T);
        s.SatPressureStep(dv.Pqbw, ts, dv.TsK);
        s.SatMoistureAtWetBulb();
        SngStep(d, [&](StepGuard& g) {
            const double dbw = dv.dbw, tsd = ts, td = t;
            return g.Div(1010 * tsd + 2501 * dbw - 2.346 * dbw * tsd - 1010 * td,
                         2501 + 1.84 * td - 4.186 * tsd);
        });
        if (d < 0) {
            rep.outOfRange = true;
            if (message) message(kOutOfRange, kTitle);
            SngStep(ts, [&](StepGuard& g) { return g.Div(1010 - 2498.654 * double(dv.dbw), 1010); });
            return rep;
        }
        s.Enthalpy(t, d, i);
        SngStep(pq, [&](StepGuard& g) { return g.Div(double(dv.Patm) * double(d), 621.98 + double(d)); });
        SngStep(fi, [&](StepGuard& g) { return g.Div(100 * double(pq), double(dv.Pqb)); });
        s.Density(t, pq, rou);
        s.DewPoint(pq, tl);
        break;
    }
    case 5: {
        dryBulbSaturation();
        SngStep(d, [&](StepGuard& g) {
            return g.Div(1000 * (double(i) - 1.01 * double(t)), 2501 + 1.84 * double(t));
        });
        SngStep(pq, [&](StepGuard& g) {
            double D = g.Div(1000 * (double(i) - 1.01 * double(t)), 2501 + 1.84 * double(t));
            return g.Div(double(dv.Patm) * D, 621.98 + double(d));
        });
        SngStep(fi, [&](StepGuard& g) { return g.Div(100 * double(pq), double(dv.Pqb)); });
        s.Density(t, pq, rou);
        s.DewPoint(pq, tl);
        search(0.05);
        break;
    }
    case 9: {
        dryBulbSaturation();
        SngStep(pq, [&](StepGuard& g) { return g.Div(double(dv.Pqb) * double(fi), 100); });
        SngStep(d, [&](StepGuard& g) { return g.Div(621.98 * double(pq), double(dv.Patm) - double(pq)); });
        s.Enthalpy(t, d, i);
        s.Density(t, pq, rou);
        s.DewPoint(pq, tl);
        search(0.02);
        break;
    }
    case 17: {
        dryBulbSaturation();
        SngStep(pq, [&](StepGuard& g) { return g.Div(double(dv.Patm) * double(d), 621.98 + double(d)); });
        SngStep(fi, [&](StepGuard& g) { return RoundDbl(g.Div(100 * double(pq), double(dv.Pqb)), 1); });
        s.Enthalpy(t, d, i);
        s.Density(t, pq, rou);
        s.DewPoint(pq, tl);
        search(0.05);
        break;
    }
    }
    return rep;
}

} // namespace quelvane
