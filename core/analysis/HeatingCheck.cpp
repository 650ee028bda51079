#include "analysis/HeatingCheck.h"

#include <cmath>

#include "analysis/FrostReview.h"
#include "numbers/NumText.h"
#include "physics/Correlations.h"

namespace quelvane {

double HeatingRequired(double airflow, double t1, double d1, double patm, double t2) {
    const double d = d1 / 1000;
    const double dryMass = airflow / 3600 * physics::MoistDensity(t1, d, patm) / (1 + d);
    return dryMass * physics::MoistHeatCapacity(d) * (t2 - t1) / 1000;
}

HeatingCheckResult CheckHeating(const physics::HeatingInputs& in, double t2Wanted) {
    HeatingCheckResult out;
    const double t1 = in.coil.t1;
    if (!std::isfinite(t2Wanted) || !(t2Wanted > t1)) {
        out.input = "t2";
        out.problem =
            "the wanted leaving temperature (" + (std::isfinite(t2Wanted) ? RoundStr(t2Wanted, 1) : "?") +
            " °C) must lie above the entering air's (" + RoundStr(t1, 1) + " °C): a heating coil only warms";
        out.problemZh = "换热器后干球温度" + (std::isfinite(t2Wanted) ? RoundStr(t2Wanted, 1) : "?") +
                        "℃须高于进风温度" + RoundStr(t1, 1) + "℃（加热只能升温）";
        return out;
    }
    out.rating = physics::RateHeatingCoil(in);
    if (!out.rating.ok) {
        out.input = out.rating.input;
        out.problem = out.rating.problem;
        out.problemZh = out.rating.problemZh;
        return out;
    }
    out.required = HeatingRequired(in.coil.airflow, t1, in.coil.d1, in.coil.patm, t2Wanted);
    out.delivered = out.rating.q;
    out.safety = out.delivered / out.required;
    const int qty = in.coil.Qty;
    if (in.source == physics::HeatSource::Steam) {
        out.flowTph = out.rating.condensate / 1000;
    } else {
        const double m = out.rating.fluidMass; // one coil, kg/s
        out.flowTph = m * 3.6 * qty;
        out.flowM3h = m / out.rating.fluidDensity * 3600 * qty;
        // The velocity table is for water by volume: one coil's flow as water of 1000 kg/m³ of the
        // same volume.
        out.pipe = RecommendedPipe(m / out.rating.fluidDensity * 1000);
    }
    out.findings = ReviewFrost(in, out.rating);
    out.ok = true;
    return out;
}

} // namespace quelvane
