/*
 * Builds the requirements a coil is judged against and the performance it is judged on, then
 * judges a cooling check or a heating run. Requirements come from the panel's duty or from the
 * heating target. Performance comes from the physical, heating or method figures, each completed
 * by Size with the face velocity and dimensions. AssessCheck judges on the chosen basis and keeps
 * the other basis for a cross-check, while AssessHeating always judges on the physical basis. When
 * nothing can be judged, English and Chinese problem texts are set and judged stays false.
 */
#include "verdict/CheckVerdict.h"

#include "analysis/Process.h"
#include "coil/Coil.h"
#include "numbers/NumText.h"

namespace quelvane {

Requirements DutyRequirements(const DesignVars& dv, const MainPanelTexts& p,
                              const RequirementLimits& limits) {
    Requirements req;
    // The duty as the panel shows it: 9.0 g/kg is 9.0, not the single nearest to it.
    const auto t2 = StrictDbl(p.state2[0]);
    const auto d2 = StrictDbl(p.state2[4]);
    req.t2 = t2 ? *t2 : double(dv.t2);
    req.d2 = d2 ? *d2 : double(dv.d2);
    req.capacity = dv.Q;
    req.limits = limits;
    return req;
}

namespace {

// Face velocity, width, height and quantity, shared by all three kinds of performance.
void Size(Performance& perf, const DesignVars& dv) {
    perf.vy = dv.Vy;
    perf.width = dv.B1;
    perf.height = dv.H1;
    perf.qty = dv.Qty;
}

} // namespace

Performance PhysicalPerformance(const physics::PhysicalRating& r, const DesignVars& dv) {
    Performance perf;
    perf.t2 = r.t2;
    perf.d2 = r.d2;
    perf.capacity = r.qTotal;
    perf.airDrop = r.dpAir;
    perf.waterDrop = r.dpWater;
    Size(perf, dv);
    return perf;
}

Requirements HeatingRequirements(double t2Wanted, double required, const RequirementLimits& limits,
                                 bool steam) {
    Requirements req;
    req.heating = true;
    req.t2 = t2Wanted;
    req.capacity = required;
    req.limits = limits;
    // With steam, the water-drop limit is cleared, so the water drop is not judged.
    if (steam) req.limits.waterDropMax.reset();
    return req;
}

Performance HeatingPerformance(const physics::HeatingRating& r, const DesignVars& dv) {
    Performance perf;
    perf.t2 = r.t2;
    perf.d2 = r.d2;
    perf.capacity = r.q;
    perf.airDrop = r.dpAir;
    perf.waterDrop = r.dpWater;
    Size(perf, dv);
    return perf;
}

std::optional<Performance> MethodPerformance(const DesignVars& dv, const CheckResult& r) {
    // There are no method figures unless the check completed and the process analysis gives both
    // an achievable leaving state and a delivered capacity.
    if (r.outcome != CheckOutcome::Completed) return std::nullopt;
    const ProcessAnalysis a = AnalyseProcess(dv, r);
    if (!a.achievable || !a.deliveredKw) return std::nullopt;
    Performance perf;
    perf.t2 = r.TAch;
    perf.d2 = a.achievable->d;
    perf.capacity = *a.deliveredKw;
    perf.airDrop = r.DHa;
    perf.waterDrop = dv.DHw;
    Size(perf, dv);
    return perf;
}

CheckAssessment AssessCheck(const CheckRun& run, const MainPanelTexts& p,
                            const physics::PhysicalRating& physical, const RequirementLimits& limits,
                            DesignBasis basis) {
    CheckAssessment out;
    if (run.outcome != CheckOutcome::Completed) {
        // A row count the method has no correlation for (10, 12 rows) is judged on the physical
        // rating alone when that is the basis: every input was read and the rating has figures.
        // The duty's capacity is the check's Q = (i1 − i2) · G · ρ1 / 3600, stored as it stores it
        // (the method stopped before that step).
        const bool physicalOnly =
            basis == DesignBasis::Physical && run.inputsRead && physical.ok && !RowCountServed(run.vars.Row);
        DesignVars dv = run.vars;
        // If StoreSng rejects the computed Q, the physical-only path is dropped and the problem
        // text below is set. For example, i1 = 60, i2 = 40, G = 10000 and ρ1 = 1.2 give 20 · 10000
        // · 1.2 / 3600 ≈ 66.67.
        if (physicalOnly &&
            StoreSng(dv.Q, (double(dv.i1) - double(dv.i2)) * double(dv.G) * double(dv.rou1) / 3600)) {
            out.judged = true;
            out.design = PhysicalPerformance(physical, dv);
            out.verdict = Judge(DutyRequirements(dv, p, limits), basis, out.design);
            return out;
        }
        out.problem = "the check did not complete: " + run.error;
        out.problemZh = "校核计算未完成，无法判定";
        return out;
    }
    const DesignVars& dv = run.vars;
    std::optional<Performance> physicalPerf;
    if (physical.ok) physicalPerf = PhysicalPerformance(physical, dv);
    const std::optional<Performance> methodPerf = MethodPerformance(dv, run.result);
    out.methodSafety = run.result.SafetyFactor;
    const bool onPhysics = basis == DesignBasis::Physical;
    // The basis picks the figures that are judged; the other basis, when present, is kept only for
    // the cross-check line.
    const std::optional<Performance>& design = onPhysics ? physicalPerf : methodPerf;
    out.other = onPhysics ? methodPerf : physicalPerf;
    if (!design) {
        out.problem =
            onPhysics ? "no physical rating: " + physical.problem : "the method gives no leaving state";
        out.problemZh = onPhysics ? "物理模型无结果，无法判定" : "经验公式无可达出风状态，无法判定";
        return out;
    }
    out.judged = true;
    out.design = *design;
    out.verdict = Judge(DutyRequirements(dv, p, limits), basis, *design);
    // The cross-check line is made only when both bases have figures.
    if (out.other) out.crossCheckZh = CrossCheckLineZh(basis, *design, *out.other, out.methodSafety);
    return out;
}

CheckAssessment AssessHeating(const HeatingRun& run, const RequirementLimits& limits) {
    CheckAssessment a;
    if (!run.ok || !run.result.ok) {
        // Falls back to generic texts when the run left its error empty.
        a.problem = run.error.empty() ? "the heating check did not complete" : run.error;
        a.problemZh = run.errorZh.empty() ? "加热计算未完成" : run.errorZh;
        return a;
    }
    const bool steam = run.result.rating.source == physics::HeatSource::Steam;
    const Requirements req = HeatingRequirements(run.t2Wanted, run.result.required, limits, steam);
    a.design = HeatingPerformance(run.result.rating, run.vars);
    a.verdict = Judge(req, DesignBasis::Physical, a.design);
    a.judged = true;
    return a;
}

} // namespace quelvane
