// Guarded double-precision arithmetic for calculation steps that may fail.
//
// IEEE arithmetic raises nothing: a division by zero yields an infinity that a later step can turn
// back into a finite number. A step therefore evaluates its formula through a StepGuard, which
// tests each divisor, logarithm argument and power base before use and records the failure; the
// step stores its result only when the guard is still clear and the value fits a single.
#pragma once

#include <cmath>

#include "numbers/NumText.h"

namespace quelvane {

class StepGuard {
  public:
    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }

    double Div(double a, double b) {
        if (b == 0.0 || !std::isfinite(a) || !std::isfinite(b)) return Bad();
        return Checked(a / b);
    }
    double Ln(double x) {
        if (!(x > 0.0) || !std::isfinite(x)) return Bad();
        return std::log(x);
    }
    double Exp(double x) {
        if (!std::isfinite(x)) return Bad();
        return Checked(std::exp(x));
    }
    double Sqrt(double x) {
        if (!(x >= 0.0) || !std::isfinite(x)) return Bad();
        return std::sqrt(x);
    }
    // b^e as the BASIC power operator: a negative base needs a whole exponent, and zero cannot be
    // raised to a negative power.
    double Pow(double b, double e) {
        if (!std::isfinite(b) || !std::isfinite(e)) return Bad();
        if (b < 0.0 && e != std::floor(e)) return Bad();
        if (b == 0.0 && e < 0.0) return Bad();
        return Checked(std::pow(b, e));
    }
    // Any intermediate value that must be finite to go on.
    double Finite(double x) { return Checked(x); }

  private:
    double Bad() {
        ok_ = false;
        return 0.0;
    }
    double Checked(double r) {
        if (!std::isfinite(r)) ok_ = false;
        return std::isfinite(r) ? r : 0.0;
    }
    bool ok_ = true;
};

// Runs one guarded step: evaluates f(guard) and stores the result into a single field. On failure
// the target keeps its previous value and false is returned.
template <class F> bool SngStep(float& target, F&& f) {
    StepGuard g;
    double v = f(g);
    if (!g.Ok()) return false;
    return StoreSng(target, v);
}

} // namespace quelvane
