#include "analysis/Reach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "air/Saturation.h"

namespace quelvane {

// The bound, from the heat and mass transfer analogy.
//
// Air (dry-air flow m, dry bulb t, moisture content W) passes a wet surface element dA at
// temperature Ts; the air in contact with the water film is saturated, Ws = Ws(Ts). With the heat
// transfer coefficient h and the mass transfer coefficient hD:
//     m·cp·dt = −h·(t − Ts)·dA,        m·dW = −hD·(W − Ws)·dA
// so that, dividing,
//     dW/dt = (hD·cp/h)·(W − Ws)/(t − Ts) = n·(W − Ws)/(t − Ts),   n = Le^(−2/3),
// by the Chilton–Colburn analogy h/(hD·cp) = Le^(2/3) (Threlkeld, Thermal Environmental
// Engineering, 2nd ed. 1970, ch. 9; ASHRAE Handbook Fundamentals, ch. 6, the Lewis relation).
// Le = α/D is the Lewis number of moist air: at 20 °C α = k/(ρ·cp) = 0.0257/(1.204·1006)
// = 2.12e-5 m²/s and D (water vapour in air) ≈ 2.5e-5 m²/s give Le ≈ 0.85; over the 0 … 50 °C of
// a cooling coil it lies within 0.85 … 1.0.
//
// A surface held at one temperature Ts everywhere integrates in closed form:
//     (W − Ws)/(W1 − Ws) = ((t − Ts)/(t1 − Ts))^n
//     W(t2) = Ws(Ts) + (W1 − Ws(Ts))·((t2 − Ts)/(t1 − Ts))^n.                         (1)
// No surface of a chilled-water coil is colder than the water entering it, Ts ≥ Tw1; a surface
// above the air's dew point stays dry and leaves W unchanged. A coil may hold any mixture of
// surface temperatures along the air's path, so at each state (t, W) it can at most turn the air
// as steeply as the best surface temperature allows:
//     dW/dt ≤ n·max(0, max over Tw1 ≤ Ts < t of (W − Ws(Ts))/(t − Ts)).                  (2)
// Integrating (2) with equality from (t1, W1) down to t2 gives the driest reachable W(t2): by
// comparison every real path lies at or above it. The inner maximum is the chord from the state
// to the saturation curve; saturation is convex in Ts, so the chord's slope rises while the chord
// is steeper than the curve and falls beyond, and the maximum lies at Tw1 itself or where the
// chord touches the curve (W − Ws(Ts) = Ws'(Ts)·(t − Ts)). Where it lies at Tw1 all the way, (2)
// is (1) with Ts = Tw1. The touching surface is why the bound falls (never rises) as Tw1 falls:
// colder water only widens the choice of Ts.
//
// The Lewis number: every slope in (2) is positive and scales with n, so the larger n, the drier
// the bound. n = Le^(−2/3) is largest for the smallest Le, 0.85 (n = 1.1144) against Le = 1
// (n = 1). With 0.85 the bound is the lowest over the whole range 0.85 … 1.0: a duty it calls
// unreachable is unreachable whatever the true Lewis number of the air, which makes the bound the
// hardest to trip. Every other loss of a real coil (fin and tube wall resistance, water warming
// along the circuits, a finite surface) only keeps the air wetter still.

namespace {

const double kN = std::pow(kMoistAirLewis, -2.0 / 3.0);

// Steps of the integration of (2). It runs in x = ln(t − Tw1): near the water temperature the
// slope (W − Ws)/(t − Ts) grows without bound while W − Ws(Tw1) shrinks like (t − Tw1)^n, so equal
// steps in t lose their order there (steps of 2 K ending 0.1 K above Tw1 overshot the bound by
// 0.08 g/kg, beyond saturation at t2). In x the uniform surface's equation (1) becomes
// dW/dx = n·(W − Ws(Tw1)), an exponential that fourth-order steps of 0.1 follow within 1e-7 of
// its change. The steps are also kept within 2 K of dry bulb (the first, largest one), and the
// halvings place the best surface temperature within (t − Tw1)/2^12 (the chord's slope is flat
// at its maximum, so the error in W is far smaller still).
constexpr double kMaxLogStep = 0.1;
constexpr double kMaxStep = 2.0;
constexpr int kSurfaceHalvings = 12;
// Spacing of the saturation table, K, and the widest span it covers.
constexpr double kTableStep = 0.1;
constexpr double kWidestSpan = 200;

// Saturation moisture Ws(t) over lo … hi from the solver's saturation pressure, tabulated every
// 0.1 K and read by the cubic through the four nearest points (error about (0.1 K / 16 K)^4 of Ws,
// Ws doubling every 11 K or so), with its slope from the same cubic. The integration asks for Ws
// a few thousand times; the table asks the saturation formula a few hundred.
class SatTable {
  public:
    SatTable(double lo, double hi, double patm) : lo_(lo) {
        const int n = static_cast<int>(std::ceil((hi - lo) / kTableStep)) + 4;
        w_.reserve(n);
        for (int j = 0; j < n && ok_; ++j) {
            auto w = MoistureAt(lo + (j - 1) * kTableStep, 1.0, patm);
            ok_ = w.has_value();
            w_.push_back(w.value_or(0.0));
        }
    }
    bool Ok() const { return ok_; }
    double W(double t) const { return Eval(t, false); }
    double Slope(double t) const { return Eval(t, true); }

  private:
    double Eval(double t, bool slope) const {
        const int last = static_cast<int>(w_.size()) - 4;
        const int k = std::clamp(static_cast<int>(std::floor((t - lo_) / kTableStep)), 0, last);
        const double s = (t - lo_) / kTableStep - k; // nodes at s = −1, 0, 1, 2
        const double* f = &w_[k];
        if (!slope)
            return f[0] * (-s * (s - 1) * (s - 2) / 6) + f[1] * ((s + 1) * (s - 1) * (s - 2) / 2) +
                   f[2] * (-(s + 1) * s * (s - 2) / 2) + f[3] * ((s + 1) * s * (s - 1) / 6);
        return (f[0] * (-(3 * s * s - 6 * s + 2) / 6) + f[1] * ((3 * s * s - 4 * s - 1) / 2) +
                f[2] * (-(3 * s * s - 2 * s - 2) / 2) + f[3] * ((3 * s * s - 1) / 6)) /
               kTableStep;
    }
    double lo_;
    std::vector<double> w_;
    bool ok_ = true;
};

// The right-hand side of (2) at (t, W) for water at tw1.
double Slope(const SatTable& sat, double tw1, double t, double W) {
    const double w1 = sat.W(tw1);
    if (!(W > w1) || !(t > tw1)) return 0.0;
    W = std::min(W, sat.W(t));
    auto chord = [&](double ts) { return (W - sat.W(ts)) / (t - ts); };
    // Chord steeper than the curve at ts: the maximum lies above ts.
    auto rising = [&](double ts) { return chord(ts) > sat.Slope(ts); };
    double best = tw1;
    if (rising(tw1)) {
        double lo = tw1, hi = t;
        for (int k = 0; k < kSurfaceHalvings; ++k) {
            const double mid = 0.5 * (lo + hi);
            if (rising(mid))
                lo = mid;
            else
                hi = mid;
        }
        best = lo;
    }
    return kN * std::max(0.0, chord(best));
}

// The integration of (2) from t1 down to t2 in equal fourth-order Runge–Kutta steps of
// x = ln(t − tw1), dW/dx = (t − tw1)·dW/dt.
std::optional<double> Integrate(const SatTable& sat, double t1, double d1, double t2, double tw1) {
    const double x1 = std::log(t1 - tw1), x2 = std::log(t2 - tw1);
    const double dx = std::min(kMaxLogStep, -std::log1p(-std::min(0.5, kMaxStep / (t1 - tw1))));
    const int steps = std::max(8, static_cast<int>(std::ceil((x1 - x2) / dx)));
    const double h = (x2 - x1) / steps;
    auto f = [&](double x, double W) {
        const double above = std::exp(x);
        return above * Slope(sat, tw1, tw1 + above, W);
    };
    double W = d1;
    for (int k = 0; k < steps; ++k) {
        const double x = x1 + k * h;
        const double k1 = f(x, W);
        const double k2 = f(x + h / 2, W + h / 2 * k1);
        const double k3 = f(x + h / 2, W + h / 2 * k2);
        const double k4 = f(x + h, W + h * k3);
        W += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    }
    if (!std::isfinite(W)) return std::nullopt;
    return W;
}

bool Usable(double t1, double d1, double t2, double tw1, double patm) {
    return t1 > t2 && t2 > tw1 && t1 - tw1 <= kWidestSpan && std::isfinite(d1) && patm > 0;
}

// The last answer of a bound for the same inputs. A selection rates thousands of coils for one
// duty and the review asks for the bound of each: the duty's states, the water inlet and the
// pressure are the same every time, so the integration runs once per duty and thread. The inputs
// are compared bit for bit, so the answer is the same as a fresh integration.
template <size_t N> class LastAnswer {
  public:
    template <class F> std::optional<double> Get(const std::array<double, N>& key, F compute) {
        if (!valid_ || key != key_) {
            value_ = compute();
            key_ = key;
            valid_ = true;
        }
        return value_;
    }

  private:
    bool valid_ = false;
    std::array<double, N> key_{};
    std::optional<double> value_;
};

} // namespace

std::optional<double> DriestReachable(double t1, double d1, double t2, double tw1, double patm) {
    thread_local LastAnswer<5> last;
    return last.Get({t1, d1, t2, tw1, patm}, [&]() -> std::optional<double> {
        if (!Usable(t1, d1, t2, tw1, patm)) return std::nullopt;
        const SatTable sat(tw1, t1, patm);
        if (!sat.Ok()) return std::nullopt;
        return Integrate(sat, t1, d1, t2, tw1);
    });
}

double ShownReach(double d) {
    return std::ceil(d * 1000) / 1000;
}

namespace {

std::optional<double> SearchWaterInlet(double t1, double d1, double t2, double d2, double tw1, double patm) {
    // The bound falls as the water gets colder: bisection over 0.1 °C … tw1 for the warmest
    // water (in whole tenths) whose bound reaches d2, all on one saturation table.
    const double lowest = 0.1;
    if (!(tw1 > lowest) || !(tw1 < t2) || !Usable(t1, d1, t2, lowest, patm)) return std::nullopt;
    const SatTable sat(lowest, t1, patm);
    if (!sat.Ok()) return std::nullopt;
    auto reaches = [&](double tw) {
        auto b = Integrate(sat, t1, d1, t2, tw);
        return b && *b <= d2;
    };
    if (!reaches(lowest)) return std::nullopt;
    // Bisection over whole tenths: lo reaches d2, hi (at or above tw1, where the duty is out of
    // reach) does not.
    int lo = 1, hi = static_cast<int>(std::ceil(tw1 * 10));
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (reaches(mid / 10.0))
            lo = mid;
        else
            hi = mid;
    }
    return lo / 10.0;
}

} // namespace

std::optional<double> WaterInletToReach(double t1, double d1, double t2, double d2, double tw1, double patm) {
    thread_local LastAnswer<6> last;
    return last.Get({t1, d1, t2, d2, tw1, patm}, [&] { return SearchWaterInlet(t1, d1, t2, d2, tw1, patm); });
}

} // namespace quelvane
