// Rating the coils of one face of the family (every fin pitch, circuit factor and row count of the
// limits) on the selection's basis, each judged by the verdict.
#include <algorithm>
#include <cmath>
#include <limits>

#include "coil/Coil.h"
#include "selection/SelectionParts.h"
#include "verdict/CheckVerdict.h"

namespace quelvane::selection {

namespace {

// How far the 0.01 m/s step a settled flow takes may lie from its exact velocity, m/s.
constexpr double kStepReach = 0.01;

// The settled velocities of the coils of more rows of one face, fins and circuits (rated from the
// most rows down), to start the search of the next: its velocity is smooth in the rows, the
// logarithm extrapolated straight from the last two, or from one as the square root of the rows'
// ratio (fewer rows settle slower). Only the search's start: the velocity found is the same.
struct SettledAbove {
    int n = 0;
    double rows[2] = {0, 0}, lnv[2] = {0, 0};
    double slope = 0;
    void Add(double r, double v, double s) {
        rows[1] = rows[0], lnv[1] = lnv[0];
        rows[0] = r, lnv[0] = std::log(v);
        slope = s;
        n = std::min(n + 1, 2);
    }
    double Estimate(double r) const {
        if (n == 0) return 0;
        if (n == 1) return std::exp(lnv[0] + 0.5 * std::log(r / rows[0]));
        const double x = lnv[0] + (lnv[0] - lnv[1]) * (r - rows[0]) / (rows[0] - rows[1]);
        return std::exp(std::min(x, lnv[0]));
    }
};

// A coil of fewer rows below one that missed the duty: not rated, counted as missing what that coil
// missed (pruning).
void SkipBelowMiss(const DutyMiss& above, FaceWork& w, CoilJudge& judge) {
    ++w.skipped;
    if (above.capacity > 0) judge.Reject(Criterion::Capacity);
    if (above.dryBulb > 0) judge.Reject(Criterion::LeavingDryBulb);
    if (above.moisture > 0) judge.Reject(Criterion::LeavingMoisture);
}

// Judges a rated coil of the physical basis (cooling or heating) by its verdict and, where a tube
// velocity applies, that velocity; notes the closest misses. A coil that misses the duty itself is
// remembered in missedAbove for the rows below it. True when it keeps every limit.
bool KeepsEveryLimit(const Duty& duty, const Verdict& v, const CoilChoice& coil, std::optional<double> vw,
                     CoilJudge& judge, std::optional<DutyMiss>& missedAbove) {
    const DutyMiss m = MissesDuty(v, duty.t1);
    CoilJudge::Judgement j;
    if (vw) judge.Judge(j, Criterion::WaterVelocity, judge.VelocityMiss(*vw), *vw);
    judge.JudgeVerdict(j, v);
    judge.NoteAlone(j, coil, vw.value_or(0));
    if (m.Any()) missedAbove = m;
    return j.failures == 0;
}

// The method's basis: every coil checked at the velocity that gives the asked water side.
void RateByMethod(const Duty& duty, const WaterSpec& water, const CoilChoice& coil, FaceWork& w,
                  CoilJudge& judge) {
    DesignVars g = GeometryOf(duty, coil);
    auto trial = SolveAndCheck(g, water);
    if (!trial) {
        judge.Reject(Criterion::WaterVelocity);
        return;
    }
    ++w.rated;
    if (!trial->ok) return judge.Failed(Criterion::CheckFailed, coil, trial->vw);
    const DesignVars& dv = trial->dv;
    const CheckResult& r = trial->r;
    const double vw = trial->vw;
    const std::optional<Performance> perf = MethodPerformance(dv, r);
    if (!perf) return judge.Failed(Criterion::CheckFailed, coil, vw);
    CoilJudge::Judgement j;
    judge.Judge(j, Criterion::WaterVelocity, judge.VelocityMiss(vw), vw);
    const Verdict v = Judge(duty.req, DesignBasis::Method, *perf);
    judge.JudgeVerdict(j, v);
    judge.NoteAlone(j, coil, vw);
    if (j.failures > 0) return;
    Candidate c;
    c.coil = coil;
    c.dv = dv;
    c.r = r;
    c.surface = dv.Qty * dv.Fs.Value();
    c.vw = vw;
    c.airDrop = r.DHa;
    c.waterDrop = dv.DHw;
    c.margin = r.SafetyFactor;
    c.verdict = v;
    c.design = *perf;
    judge.Review(std::move(c));
}

// The physical basis, for one face, fin pitch and circuit factor over its rows. A coil of more rows
// delivers more and leaves the air colder and drier (the same face, fins and water; with the flow
// settled on the leaving temperature, fewer rows settle on less flow, which delivers less again):
// the rows are rated from the most down, and once a coil misses the duty, the fewer rows below it
// are known to miss it too and are not rated (pruning).
void RateByPhysics(const Duty& duty, const SelectionLimits& L, const SelectionInput& in, const Face& face,
                   int fp, int circuits, const std::vector<int>& rowsDown, FaceWork& w, CoilJudge& judge) {
    std::optional<DutyMiss> missedAbove;
    bool slowAbove = false; // a coil of more rows settled slower than the velocity range
    SettledAbove found;
    const size_t first = w.offers.size();
    for (int rows : rowsDown) {
        // A coil below a miss is skipped before its geometry is worked out: the water's flow area,
        // and so whether any velocity serves, does not depend on the rows, and a miss above was
        // rated with one.
        if (in.prune && missedAbove) {
            SkipBelowMiss(*missedAbove, w, judge);
            continue;
        }
        // Below a coil whose settled flow runs slower than the range: fewer rows warm the fluid less
        // at any flow and settle slower still (pruning).
        if (in.prune && slowAbove) {
            ++w.skipped;
            judge.Reject(Criterion::WaterVelocity);
            continue;
        }
        const CoilChoice coil{rows, fp, circuits, face.width, face.height, face.qty, face.tubes};
        DesignVars g = GeometryOf(duty, coil);
        const auto v0 = PhysicalVelocity(g, in.water, duty.side.fluid);
        if (!v0) {
            judge.Reject(Criterion::WaterVelocity);
            continue;
        }
        // The velocity of the duty's own capacity. Where the flow settles on the leaving
        // temperature, a coil that delivers more than the duty settles faster and one that delivers
        // less settles slower (and misses a capacity of at least the duty's): above the largest
        // velocity such a coil cannot be offered and is not rated (pruning).
        const bool settles = duty.asked.has_value();
        const bool aboveMax = *v0 > L.waterVelocityMax;
        if (in.prune && (!settles || (aboveMax && L.margin >= 1)) && judge.VelocityMiss(*v0) > 0) {
            CoilJudge::Judgement j;
            judge.Judge(j, Criterion::WaterVelocity, judge.VelocityMiss(*v0), *v0);
            judge.NoteAlone(j, coil, *v0);
            continue;
        }
        // The flow settled on the asked leaving temperature: its exact velocity, then the 0.01 m/s
        // step nearest it. A coil no flow brings to the asked temperature is judged at the duty's.
        // Pruning searches the velocity within a step of its range only: the step taken lies within
        // a step of the exact velocity, so beyond that the coil misses the range whatever the step
        // (noted with the velocity estimated from the search).
        using Found = physics::LeavingFlow::Found;
        Settled settled;
        if (settles) {
            const double rowCount = SelectionRowCounts()[static_cast<size_t>(rows)];
            const double first = found.Estimate(rowCount);
            settled = SettledVelocity(
                g, *duty.asked, duty.side, *v0, in.prune ? L.waterVelocityMin - kStepReach : 0,
                in.prune ? L.waterVelocityMax + kStepReach : HUGE_VAL, first, found.slope);
            if (settled.found == Found::Flow) found.Add(rowCount, settled.velocity, settled.slope);
        }
        if (settled.found == Found::Below || settled.found == Found::Above) {
            slowAbove = settled.found == Found::Below;
            CoilJudge::Judgement j;
            judge.Judge(j, Criterion::WaterVelocity, judge.VelocityMiss(settled.velocity), settled.velocity);
            judge.NoteAlone(j, coil, settled.velocity);
            continue;
        }
        const PhysicalTrial t = settled.found == Found::Flow
                                    ? RateSettled(g, *duty.asked, duty.side, settled.velocity)
                                    : RateAt(g, *v0, duty.side);
        const double vw = t.check.vw;
        ++w.rated;
        if (!t.check.ok && RowCountServed(g.Row)) {
            judge.Failed(Criterion::CheckFailed, coil, vw);
            continue;
        }
        if (!t.rating.ok) {
            judge.Failed(Criterion::RatingFailed, coil, vw, t.rating.problem);
            continue;
        }
        const physics::PhysicalRating& pr = t.rating;
        const Performance perf = PhysicalPerformance(pr, t.check.dv);
        const Verdict v = Judge(duty.req, DesignBasis::Physical, perf);
        if (!KeepsEveryLimit(duty, v, coil, vw, judge, missedAbove)) continue;
        Candidate c;
        c.coil = coil;
        c.dv = t.check.dv;
        c.r = t.check.r;
        c.rating = pr;
        c.surface = c.dv.Qty * c.dv.Fs.Value();
        c.vw = vw;
        c.airDrop = pr.dpAir;
        c.waterDrop = pr.dpWater;
        c.margin = duty.required > 0 ? pr.qTotal / duty.required : 0;
        c.verdict = v;
        c.design = perf;
        judge.Review(std::move(c));
    }
    // In the family's order (rows up), as the method's basis lists them.
    std::reverse(w.offers.begin() + static_cast<std::ptrdiff_t>(first), w.offers.end());
}

// A heating coil, for one face, fin pitch and circuit factor over its rows: with the same face, fins
// and water (the flow follows from the duty's heat, not from the coil), more rows give more heat
// and warmer air, so the rows are rated from the most down and once a coil misses the duty the
// fewer rows below it are not rated (pruning).
void RateForHeating(const Duty& duty, const SelectionInput& in, const Face& face, int fp, int circuits,
                    const std::vector<int>& rowsDown, FaceWork& w, CoilJudge& judge) {
    const bool steam = duty.heat.source == physics::HeatSource::Steam;
    std::optional<DutyMiss> missedAbove;
    const size_t first = w.offers.size();
    for (int rows : rowsDown) {
        // Below a miss: skipped before the geometry (the velocity does not depend on the rows).
        if (in.prune && missedAbove) {
            SkipBelowMiss(*missedAbove, w, judge);
            continue;
        }
        const CoilChoice coil{rows, fp, circuits, face.width, face.height, face.qty, face.tubes};
        DesignVars g = GeometryOf(duty, coil);
        // Hot water: the velocity of the duty's flow; it does not depend on the rows.
        const std::optional<double> v = HeatingVelocity(duty, g);
        if (!steam && !v) {
            judge.Reject(Criterion::WaterVelocity);
            continue;
        }
        const double vw = v ? *v : 0;
        if (in.prune && !steam && judge.VelocityMiss(vw) > 0) {
            CoilJudge::Judgement j;
            judge.Judge(j, Criterion::WaterVelocity, judge.VelocityMiss(vw), vw);
            judge.NoteAlone(j, coil, vw);
            continue;
        }
        HeatingRun run = CheckHeatingCoil(duty, coil, v);
        ++w.rated;
        if (!run.ok) {
            judge.Failed(Criterion::RatingFailed, coil, vw, run.error);
            continue;
        }
        const Performance perf = HeatingPerformance(run.result.rating, g);
        const Verdict verdict = Judge(duty.req, DesignBasis::Physical, perf);
        if (!KeepsEveryLimit(duty, verdict, coil, steam ? std::nullopt : std::optional<double>(vw), judge,
                             missedAbove))
            continue;
        Candidate c;
        c.coil = coil;
        c.dv = g;
        c.r.outcome = CheckOutcome::Stopped;
        c.surface = g.Qty * g.Fs.Value();
        c.vw = vw;
        c.airDrop = run.result.rating.dpAir;
        c.waterDrop = run.result.rating.dpWater;
        c.margin = run.result.safety;
        c.verdict = verdict;
        c.design = perf;
        c.heat = std::make_shared<const HeatingRun>(std::move(run));
        judge.Review(std::move(c));
    }
    std::reverse(w.offers.begin() + static_cast<std::ptrdiff_t>(first), w.offers.end());
}

} // namespace

void RateFace(const Duty& duty, const SelectionLimits& L, const SelectionInput& in, const Face& face,
              FaceWork& w) {
    CoilJudge judge(w, duty, L, !duty.heating && in.basis == SelectionBasis::Method);
    std::vector<int> rowsDown = L.rows;
    std::sort(rowsDown.rbegin(), rowsDown.rend());
    for (int circuits : L.circuits)
        for (int fp : L.finPitches) {
            if (duty.heating) {
                RateForHeating(duty, in, face, fp, circuits, rowsDown, w, judge);
            } else if (in.basis == SelectionBasis::Physical) {
                RateByPhysics(duty, L, in, face, fp, circuits, rowsDown, w, judge);
            } else {
                for (int rows : L.rows)
                    RateByMethod(duty, in.water,
                                 {rows, fp, circuits, face.width, face.height, face.qty, face.tubes}, w,
                                 judge);
            }
        }
}

} // namespace quelvane::selection
