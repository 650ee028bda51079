#include "air/AirState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "numbers/Guarded.h"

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
// Largest dry bulb of the located search. The water formula's ln p rises with T only up to about
// 1150 K (877 °C); 600 °C keeps well below, and the spacing of singles far below the step.
constexpr double kHighestLocated = 600.0;

// The candidates of the descent from `top`, laid down lazily as runs: in a run the candidates are
// c0, c0 - dec, c0 - 2 dec, ..., each exact in single precision. A run is either a stretch inside
// one binade or a single step taken as the descent takes it.
class CandidateLadder {
  public:
    CandidateLadder(float top, double step) : step_(step), endC_(top) {}

    // The candidate after c: c - s rounded to single precision (c itself when that fails).
    float Next(float c) const {
        const double v = double(c) - step_;
        if (std::fabs(v) <= double(std::numeric_limits<float>::max())) return static_cast<float>(v);
        float n = c;
        StoreSng(n, v);
        return n;
    }

    // The candidate with index k (k >= 0); empty when the descent stops moving before it or the
    // ladder is full.
    std::optional<float> At(int k) {
        while (endK_ < k)
            if (!Extend()) return std::nullopt;
        if (k == endK_) return endC_;
        int r = runs_ - 1;
        while (run_[r].k0 > k)
            --r;
        return static_cast<float>(run_[r].c0 - (k - run_[r].k0) * run_[r].dec);
    }

    // The first candidate at or below x, with its index; empty when the descent stops moving first,
    // the ladder is full or the index would exceed kmax.
    struct Located {
        int k;
        float c;
    };
    std::optional<Located> FirstAtOrBelow(double x, int kmax) {
        while (double(endC_) > x) {
            if (endK_ >= kmax || !Extend()) return std::nullopt;
        }
        if (runs_ == 0) return Located{0, endC_};
        if (run_[0].c0 <= x) return Located{0, static_cast<float>(run_[0].c0)};
        int r = 0;
        while (run_[r].c0 - run_[r].n * run_[r].dec > x)
            ++r;
        const Run& run = run_[r];
        // Smallest m with c0 - m·dec <= x; the run reaches that far.
        const double need = std::ceil((run.c0 - x) / run.dec);
        int m = need < 1 ? 1 : need > run.n ? run.n : static_cast<int>(need);
        while (m > 1 && run.c0 - (m - 1) * run.dec <= x)
            --m;
        while (m < run.n && run.c0 - m * run.dec > x)
            ++m;
        if (run.k0 + m > kmax) return std::nullopt;
        return Located{run.k0 + m, static_cast<float>(run.c0 - m * run.dec)};
    }

  private:
    struct Run {
        int k0;     // index of the first candidate
        double c0;  // the first candidate
        double dec; // decrement per step
        int n;      // steps in the run
    };

    // Lays down the next run from the last candidate so far.
    bool Extend() {
        if (runs_ == kRuns) return false;
        const float c = endC_;
        double dec = 0;
        int n = RegularRun(c, dec);
        if (n == 0) {
            const float next = Next(c);
            if (next == c) return false;
            dec = double(c) - double(next); // exact: two nearby singles
            n = 1;
        }
        run_[runs_++] = Run{endK_, double(c), dec, n};
        endK_ += n;
        endC_ = static_cast<float>(double(c) - n * dec);
        return true;
    }

    // How many consecutive steps from c subtract the same decrement (returned in dec), all inside
    // c's binade; 0 where the next step must be taken on its own.
    int RegularRun(float c, double& dec) const {
        uint32_t bits = 0;
        std::memcpy(&bits, &c, sizeof bits);
        const uint32_t exponent = bits & 0x7f800000u;
        if (exponent == 0 || exponent == 0x7f800000u) return 0; // zero, subnormal, infinite, NaN
        float lowest = 0;                                       // L: the binade of |c| is [L, 2L)
        std::memcpy(&lowest, &exponent, sizeof lowest);
        const double L = lowest, u = L * 0x1p-23, a = std::fabs(double(c));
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

    static constexpr int kRuns = 160;
    double step_;
    Run run_[kRuns];
    int runs_ = 0;
    int endK_ = 0; // index of the last candidate laid down
    float endC_;   // that candidate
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
        : dv_(dv), t_(t), i_(i), d_(d), satAtDryBulb_(satAtDryBulb), rep_(rep), ladder_(t, step) {}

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

    // First and second derivative of the difference ts - ts* with respect to ts at a probe, from
    // the derivatives of ln p of the saturation formula (for the estimates; need not be exact).
    struct Derivatives {
        double first, second;
    };
    Derivatives Slopes(const Probe& p) const {
        const double T = p.TsK, P = p.Pqbw, Pa = dv_.Patm;
        double L1, L2; // d ln p / dT, d² ln p / dT²
        if (OverIce(p.ts)) {
            L1 = -C1 / (T * T) + C3 + 2 * C4 * T + 3 * C5 * T * T + 4 * C6 * T * T * T + C7 / T;
            L2 = 2 * C1 / (T * T * T) + 2 * C4 + 6 * C5 * T + 12 * C6 * T * T - C7 / (T * T);
        } else {
            L1 = -C8 / (T * T) + C10 + 2 * C11 * T + 3 * C12 * T * T + C13 / T;
            L2 = 2 * C8 / (T * T * T) + 2 * C11 + 6 * C12 * T - C13 / (T * T);
        }
        const double P1 = P * L1, P2 = P * (L1 * L1 + L2), R = Pa - P;
        const double D1 = 621.98 * Pa * P1 / (R * R);                         // d dbw / dT
        const double D2 = 621.98 * Pa * (P2 * R + 2 * P1 * P1) / (R * R * R); // d² dbw / dT²
        const double N = 1010 + 4.186 * double(d_) - 2.346 * double(p.dbw);
        const double K = 2.346 * 1000 * double(i_) - 2500 * (1010 + 4.186 * double(d_));
        const double h1 = K / (N * N), h2 = 2 * 2.346 * K / (N * N * N); // d ts* / d dbw and its derivative
        return {1 - h1 * D1, -h2 * D1 * D1 - h1 * D2};
    }
    // Where the difference reaches `level`, estimated from a probe by Halley's step (Newton's where
    // the curvature would turn the step round).
    double Estimate(const Probe& p, double level) const {
        const Derivatives s = Slopes(p);
        const double f = p.diff - level, den = 2 * s.first * s.first - f * s.second;
        if (den > s.first * s.first) return double(p.ts) - 2 * f * s.first / den;
        return double(p.ts) - f / s.first;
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
        int slow = 0; // estimates in a row that did not halve the bracket: bisect from the third
        for (int n = 0; n < 100 && !(hi && hi->k == lo.k + 1); ++n) {
            const bool bisect = slow >= 3;
            const int width = hi ? hi->k - lo.k : 0;
            std::optional<CandidateLadder::Located> at;
            const double x = Estimate(last->p, kBand);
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
            slow = width > 0 && hi->k - lo.k > width / 2 ? slow + 1 : 0;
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
        int slow = 0;
        for (int n = 0; n < 100 && ob - oa > 1; ++n) {
            const bool bisect = slow >= 3;
            const int64_t width = ob - oa;
            int64_t o = oa + width / 2;
            if (!bisect) {
                if (auto x = CeilSng(Estimate(last, 0))) o = std::clamp(Ordinal(*x), oa + 1, ob - 1);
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
            slow = ob - oa > width / 2 ? slow + 1 : 0;
        }
        // The crossing must lie within the search's tolerance; where the difference jumps across
        // it between neighbouring singles (far outside ordinary air) the descent's end stands.
        if (ob - oa != 1 || !(b.diff <= 0.15)) return;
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
