// Judging the coils of one face: the limits each coil misses, the closest coil of each limit (for
// the reasons when nothing fits), and the review of a coil that keeps every limit.
#include <cmath>
#include <limits>

#include "analysis/PhysicalReview.h"
#include "numbers/NumText.h"
#include "selection/SelectionParts.h"

namespace quelvane::selection {

// Keeps one coil per criterion: the one with the smallest miss share. A later coil replaces it
// only when its share is strictly smaller, so on a tie the coil noted first stays.
void CoilJudge::Note(Criterion c, double rel, double value, const CoilChoice& coil, double vw) {
    Closest& k = w_.closest[static_cast<int>(c)];
    if (k.has && rel >= k.rel) return;
    k.has = true;
    k.rel = rel;
    k.value = value;
    k.coil = coil;
    k.vw = DblStr(vw);
}

// Counts the rejection, then notes the coil with an infinite share, so it stays only until a coil
// with a finite miss is noted. The reason text is set only by the first failure of the criterion;
// a later finite miss replaces the coil but leaves that text.
void CoilJudge::Failed(Criterion c, const CoilChoice& coil, double vw, const std::string& why) {
    Reject(c);
    Closest& k = w_.closest[static_cast<int>(c)];
    const bool first = !k.has;
    Note(c, std::numeric_limits<double>::infinity(), 0, coil, vw);
    if (first) k.finding = why;
}

// A share that is zero, negative or NaN counts as kept, and nothing is recorded or rejected.
void CoilJudge::Judge(Judgement& j, Criterion c, double m, double value) {
    if (!(m > 0)) return;
    j.miss[static_cast<int>(c)] = m;
    j.value[static_cast<int>(c)] = value;
    Reject(c);
    ++j.failures;
}

// With a range of 1.0 to 2.5 m/s, 0.8 m/s gives (1.0−0.8)/1.0 = 0.2 and 3.0 m/s gives
// (3.0−2.5)/2.5 = 0.2. Inside the range the miss is 0.
double CoilJudge::VelocityMiss(double vw) const {
    return vw < L_.waterVelocityMin   ? (L_.waterVelocityMin - vw) / L_.waterVelocityMin
           : vw > L_.waterVelocityMax ? (vw - L_.waterVelocityMax) / L_.waterVelocityMax
                                      : 0;
}

void CoilJudge::JudgeVerdict(Judgement& j, const Verdict& v) {
    for (const auto& r : v.requirements) {
        if (r.pass) continue;
        // Any requirement name not listed here is counted under Casing.
        const Criterion c = r.name == "leaving-dry-bulb"   ? Criterion::LeavingDryBulb
                            : r.name == "leaving-moisture" ? Criterion::LeavingMoisture
                            : r.name == "capacity"         ? Criterion::Capacity
                            : r.name == "air-drop"         ? Criterion::AirDrop
                            : r.name == "water-drop"       ? Criterion::WaterDrop
                            : r.name == "face-velocity"    ? Criterion::FaceVelocity
                                                           : Criterion::Casing;
        Judge(j, c, MissShare(r, duty_.t1), r.value);
    }
}

void CoilJudge::NoteAlone(const Judgement& j, const CoilChoice& coil, double vw) {
    // Capacity, leaving dry bulb and leaving moisture belong to the duty itself; every other
    // criterion is a limit.
    auto ofDuty = [](int c) {
        return c == int(Criterion::Capacity) || c == int(Criterion::LeavingDryBulb) ||
               c == int(Criterion::LeavingMoisture);
    };
    int limits = 0;
    for (int c = 0; c < kCriterionCount; ++c)
        if (j.miss[c] > 0 && !ofDuty(c)) ++limits;
    // Goes on only when the coil misses exactly one criterion, or misses nothing but duty
    // criteria. It is then noted for every criterion it misses.
    if (j.failures != 1 && limits > 0) return;
    for (int c = 0; c < kCriterionCount; ++c)
        if (j.miss[c] > 0) Note(Criterion(c), j.miss[c], j.value[c], coil, vw);
}

void CoilJudge::Review(Candidate c) {
    const physics::Fluid& fluid = duty_.side.fluid;
    // A heating candidate takes its heating check's findings. A completed cooling check gets the
    // review plus the physical findings when its rating succeeded.
    if (c.heat) {
        c.findings = c.heat->result.findings;
    } else if (c.r.outcome == CheckOutcome::Completed) {
        c.findings = ReviewCheck(c.dv, c.r, ReviewDepth::WithoutPhysicalRating, fluid);
        if (c.rating.ok) AddPhysicalFindings(c.dv, c.r, c.rating, c.findings);
    } else {
        // No method for the row count: the physical rating's findings, as the window shows.
        c.findings = ReviewWithRating(c.dv, c.r, false, c.rating, fluid);
    }
    // With no error finding, the coil gets its shape notes and weight. When physicalToo_ is set,
    // it is also rated physically and those findings are appended before it is offered.
    if (!HasErrorFinding(c.findings)) {
        AddShapeNotes(c.dv, duty_.wet, L_, c.findings);
        c.weight = WeighCoil(c.dv);
        if (physicalToo_) {
            const TubeSide& side = duty_.side;
            c.rating = physics::RateCoil(
                physics::InputsFromCheck(c.dv, side.fluid, side.foulingWater, side.foulingAir));
            if (c.rating.ok) AddPhysicalFindings(c.dv, c.r, c.rating, c.findings);
        }
        w_.offers.push_back(OfferOf(std::move(c)));
        return;
    }
    // A coil with an error finding is counted under Finding. Only the first such coil is noted,
    // with a zero share, and its first error's English and Chinese texts are kept as the reason.
    Reject(Criterion::Finding);
    Closest& k = w_.closest[static_cast<int>(Criterion::Finding)];
    if (k.has) return;
    Note(Criterion::Finding, 0, 0, c.coil, c.vw);
    for (const auto& f : c.findings)
        if (f.level == FindingLevel::Error) {
            k.finding = f.en;
            k.findingZh = f.zh;
            break;
        }
}

} // namespace quelvane::selection
