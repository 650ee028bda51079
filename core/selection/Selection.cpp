#include "selection/Selection.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>
#include <cmath>
#include <limits>
#include <tuple>

#include "analysis/PhysicalReview.h"
#include "analysis/Review.h"
#include "coil/Coil.h"
#include "coil/CoilSettings.h"
#include "numbers/NumText.h"
#include "selection/SelectionParts.h"
#include "verdict/CheckVerdict.h"

namespace quelvane {

namespace {

using namespace selection;

// The closest coil failing one criterion alone.
struct Closest {
    bool has = false;
    double rel = 0;   // how far it misses, as a share of the limit
    double value = 0; // its figure
    CoilChoice coil;
    std::string vw;
    std::string finding; // Finding: the first error finding, English
    std::string findingZh;
};

std::string Fixed(double x, int decimals) {
    return RoundStr(x, decimals);
}

} // namespace

const char* RankName(RankBy r) {
    switch (r) {
    case RankBy::AirDrop:
        return "air-drop";
    case RankBy::WaterDrop:
        return "water-drop";
    case RankBy::Safety:
        return "safety";
    case RankBy::Surface:
        return "surface";
    default:
        return "weight";
    }
}

std::optional<RankBy> RankFromName(const std::string& name) {
    for (RankBy r : {RankBy::Weight, RankBy::Surface, RankBy::AirDrop, RankBy::WaterDrop, RankBy::Safety})
        if (name == RankName(r)) return r;
    return std::nullopt;
}

RequirementLimits RequirementLimitsOf(const SelectionLimits& L) {
    RequirementLimits r;
    r.capacityFactor = L.margin;
    r.airDropMax = L.airDropMax;
    r.waterDropMax = L.waterDropMax;
    r.vyMax = L.faceVelocityMax;
    r.casingWidth = L.casingWidth;
    r.casingHeight = L.casingHeight;
    return r;
}

const char* CriterionName(Criterion c) {
    static const char* names[kCriterionCount] = {
        "face-velocity",    "water-velocity", "safety", "air-drop",   "water-drop",
        "finding",          "check-failed",   "casing", "capacity",   "leaving-dry-bulb",
        "leaving-moisture", "rating-failed",  "aspect", "height-min", "quantity"};
    return names[static_cast<int>(c)];
}

SelectionResult RunSelection(const SelectionInput& in,
                             const std::function<bool(size_t done, size_t total)>& progress) {
    SelectionResult out;
    const bool physical = in.basis == SelectionBasis::Physical;
    const bool prune = in.prune;
    // The method's correlations serve 1 .. 8 rows: on its basis 10 and 12 rows are not of the family.
    SelectionLimits limits = in.limits;
    if (!physical)
        limits.rows.erase(
            std::remove_if(limits.rows.begin(), limits.rows.end(),
                           [](int r) { return !RowCountServed(int16_t(SelectionRowCounts().at(r))); }),
            limits.rows.end());
    const SelectionLimits& L = limits;
    auto refuse = [&](std::string en, std::string zh, bool input) {
        out.dutyFailed = true;
        out.inputRefused = input;
        out.dutyProblem = std::move(en);
        out.dutyProblemZh = std::move(zh);
        return out;
    };

    // The duty through the window's own sequence, with the window's design coil: the states as
    // the panels show them, the capacity, and whether the duty can be checked at all.
    MainPanelTexts p = in.duty;
    p.coil = MainPanelTexts{}.coil;
    p.vw = in.water.kind == WaterSide::Velocity ? DblStr(in.water.value) : MainPanelTexts{}.vw;
    if (!(in.water.value > 0) && in.water.kind != WaterSide::LeavingTemperature)
        return refuse(std::string(in.water.kind == WaterSide::Flow              ? "the water flow"
                                  : in.water.kind == WaterSide::TemperatureRise ? "the water temperature rise"
                                                                                : "the water velocity") +
                          " must be positive",
                      "冷水参数必须大于零", true);
    DesignVars base;
    SequenceHooks hooks; // messages of the state computation are not shown here
    CheckRun run = RunCoilCheck(base, p, hooks);
    out.duty = p;
    if (run.outcome != CheckOutcome::Completed)
        return refuse("the duty cannot be checked: " + run.error, "该工况无法校核：" + run.error,
                      run.inputRefused);
    if (in.water.kind == WaterSide::LeavingTemperature && !(in.water.value > double(base.Tw1)))
        return refuse("the leaving water temperature " + DblStr(in.water.value) +
                          " °C must lie above the water inlet " + SngStr(base.Tw1) + " °C",
                      "冷水终温" + DblStr(in.water.value) + "℃必须高于冷水初温" + SngStr(base.Tw1) + "℃",
                      true);
    const std::string airflowText = p.airflow;
    // The physical rating takes the case's fluid and fouling, as the window's check does.
    const TubeSide side{run.fluid, run.foulingWater, run.foulingAir};
    // On the physical basis a leaving temperature (or rise) settles the flow on the rating's own
    // leaving fluid.
    const std::optional<double> asked = physical ? AskedLeaving(base, in.water) : std::nullopt;
    // The duty's requirements: the leaving state as the after-coil panel shows it, the capacity
    // times the margin, the limits. Every coil is judged by the one verdict on the basis.
    Requirements req = DutyRequirements(base, p, RequirementLimitsOf(L));
    // margin × Q exactly, as the limit the selection has always taken.
    const double required = base.Q, t1 = base.t1, t2 = req.t2, d2 = req.d2;
    // A coil that dries the air runs wet: its face velocity and height get the carry-over and
    // drain-pan notes.
    const bool wet = d2 < double(base.d1);

    // The faces of the family within the size, casing and quantity limits; those whose face
    // velocity (as the geometry rounds it) keeps its range are rated.
    const std::vector<std::string> widths = FamilyWidths();
    const size_t perFace = L.rows.size() * L.finPitches.size() * L.circuits.size();
    std::vector<Face> faces;
    std::optional<double> nearestVy; // closest face velocity outside the range
    Face nearestFace{0, 0, 0, 0};
    double nearestGap = 0;
    size_t casingMisses = 0;
    for (int tubes : L.tubes) {
        const std::vector<std::string> heights = FamilyHeights(tubes);
        for (int qty = std::max(1, L.qtyMin); qty <= 6; ++qty)
            for (const auto& h : heights)
                for (const auto& w : widths) {
                    const Face face{std::stoi(w), NumVal(h), qty, tubes};
                    if (L.widthMax && face.width > *L.widthMax) continue;
                    if (L.heightMax && face.height > *L.heightMax) continue;
                    const bool counted = qty <= L.qtyMax;
                    if (counted) out.enumerated += perFace;
                    if (!FitsCasing(face, L)) {
                        if (!counted) continue;
                        out.rejected[static_cast<int>(Criterion::Casing)] += perFace;
                        ++casingMisses;
                        continue;
                    }
                    DesignVars g = base;
                    ApplyCoil(g, {5, 3, 1, face.width, face.height, qty, tubes});
                    BLQ_Geometry(g, airflowText);
                    const double vy = g.Vy;
                    const std::optional<Criterion> shape = ShapeMiss(face, L);
                    if (vy >= L.faceVelocityMin && vy <= L.faceVelocityMax) {
                        // A face in the velocity range: rated when a shop builds it.
                        if (!counted) {
                            if (!shape) out.rejected[static_cast<int>(Criterion::Quantity)] += perFace;
                        } else if (shape) {
                            out.rejected[static_cast<int>(*shape)] += perFace;
                        } else {
                            faces.push_back(face);
                        }
                        continue;
                    }
                    if (!counted) continue;
                    out.rejected[static_cast<int>(Criterion::FaceVelocity)] += perFace;
                    if (shape) continue; // the closest face named is one a shop builds
                    const double gap =
                        vy < L.faceVelocityMin ? L.faceVelocityMin - vy : vy - L.faceVelocityMax;
                    if (!nearestVy || gap < nearestGap) {
                        nearestVy = vy;
                        nearestGap = gap;
                        nearestFace = face;
                    }
                }
    }

    // The work on one face, by itself: what a face's coils give is kept apart and merged in the
    // faces' order afterwards, so that the faces can be shared out between threads and the result is
    // the same as one thread's.
    struct Work {
        std::array<size_t, kCriterionCount> rejected{};
        std::array<Closest, kCriterionCount> closest{};
        std::vector<Candidate> candidates;
        size_t rated = 0, skipped = 0;
    };
    const size_t total = faces.size() * perFace;
    std::vector<int> rowsDown = L.rows;
    std::sort(rowsDown.rbegin(), rowsDown.rend());
    auto processFace = [&](Work& w, const Face& face) {
        auto note = [&](Criterion c, double rel, double value, const CoilChoice& coil, double vw) {
            Closest& k = w.closest[static_cast<int>(c)];
            if (k.has && rel >= k.rel) return;
            k.has = true;
            k.rel = rel;
            k.value = value;
            k.coil = coil;
            k.vw = DblStr(vw);
        };
        auto reject = [&](Criterion c) { w.rejected[static_cast<int>(c)]++; };
        // Each limit with how far a coil misses it, as a share of the limit.
        struct Judgement {
            std::array<double, kCriterionCount> miss{};
            std::array<double, kCriterionCount> value{};
            int failures = 0;
        };
        auto judge = [&](Judgement& j, Criterion c, double m, double value) {
            if (m > 0) {
                j.miss[static_cast<int>(c)] = m;
                j.value[static_cast<int>(c)] = value;
                reject(c);
                ++j.failures;
            }
        };
        auto velocityMiss = [&](double vw) {
            return vw < L.waterVelocityMin   ? (L.waterVelocityMin - vw) / L.waterVelocityMin
                   : vw > L.waterVelocityMax ? (vw - L.waterVelocityMax) / L.waterVelocityMax
                                             : 0;
        };
        // The verdict's missed requirements as the selection's criteria.
        auto judgeVerdict = [&](Judgement& j, const Verdict& v) {
            for (const auto& r : v.requirements) {
                if (r.pass) continue;
                const Criterion c = r.name == "leaving-dry-bulb"   ? Criterion::LeavingDryBulb
                                    : r.name == "leaving-moisture" ? Criterion::LeavingMoisture
                                    : r.name == "capacity"         ? Criterion::Capacity
                                    : r.name == "air-drop"         ? Criterion::AirDrop
                                    : r.name == "water-drop"       ? Criterion::WaterDrop
                                    : r.name == "face-velocity"    ? Criterion::FaceVelocity
                                                                   : Criterion::Casing;
                judge(j, c, MissShare(r, t1), r.value);
            }
        };
        // The closest coil of each criterion is one that misses that criterion alone.
        // A coil that keeps every limit but misses the duty itself (its capacity, leaving dry bulb
        // or moisture, which go together) is the closest for each of those it misses.
        auto noteAlone = [&](const Judgement& j, const CoilChoice& coil, double vw) {
            auto duty = [](int c) {
                return c == int(Criterion::Capacity) || c == int(Criterion::LeavingDryBulb) ||
                       c == int(Criterion::LeavingMoisture);
            };
            int limits = 0;
            for (int c = 0; c < kCriterionCount; ++c)
                if (j.miss[c] > 0 && !duty(c)) ++limits;
            if (j.failures != 1 && limits > 0) return;
            for (int c = 0; c < kCriterionCount; ++c)
                if (j.miss[c] > 0) note(Criterion(c), j.miss[c], j.value[c], coil, vw);
        };
        // A coil that keeps every limit: reviewed for its errors (with the physical rating's findings
        // where it was rated), offered unless one is found.
        auto review = [&](Candidate c) {
            if (c.r.outcome == CheckOutcome::Completed) {
                c.findings = ReviewCheck(c.dv, c.r, ReviewDepth::WithoutPhysicalRating, run.fluid);
                if (c.rating.ok) AddPhysicalFindings(c.dv, c.r, c.rating, c.findings);
            } else {
                // No method for the row count: the physical rating's findings, as the window shows.
                c.findings = ReviewWithRating(c.dv, c.r, false, c.rating, run.fluid);
            }
            if (!HasErrorFinding(c.findings)) {
                AddShapeNotes(c.dv, wet, L, c.findings);
                c.weight = WeighCoil(c.dv);
                return std::optional<Candidate>(std::move(c));
            }
            reject(Criterion::Finding);
            Closest& k = w.closest[static_cast<int>(Criterion::Finding)];
            if (!k.has) {
                note(Criterion::Finding, 0, 0, c.coil, c.vw);
                for (const auto& f : c.findings)
                    if (f.level == FindingLevel::Error) {
                        k.finding = f.en;
                        k.findingZh = f.zh;
                        break;
                    }
            }
            return std::optional<Candidate>();
        };

        // The method's basis: every coil checked at the velocity that gives the asked water side.
        auto rateByMethod = [&](const CoilChoice& coil) {
            DesignVars g = base;
            ApplyCoil(g, coil);
            BLQ_Geometry(g, airflowText);
            auto trial = SolveAndCheck(g, in.water);
            if (!trial) {
                reject(Criterion::WaterVelocity);
                return;
            }
            ++w.rated;
            if (!trial->ok) {
                reject(Criterion::CheckFailed);
                note(Criterion::CheckFailed, std::numeric_limits<double>::infinity(), 0, coil, trial->vw);
                return;
            }
            const DesignVars& dv = trial->dv;
            const CheckResult& r = trial->r;
            const double vw = trial->vw;
            Judgement j;
            judge(j, Criterion::WaterVelocity, velocityMiss(vw), vw);
            const std::optional<Performance> perf = MethodPerformance(dv, r);
            if (!perf) {
                reject(Criterion::CheckFailed);
                note(Criterion::CheckFailed, std::numeric_limits<double>::infinity(), 0, coil, vw);
                return;
            }
            const Verdict v = Judge(req, DesignBasis::Method, *perf);
            judgeVerdict(j, v);
            noteAlone(j, coil, vw);
            if (j.failures > 0) return;
            Candidate c{coil,           dv, r,     {}, {}, dv.Qty * dv.Fs.Value(), vw, r.DHa, dv.DHw,
                        r.SafetyFactor, v,  *perf, {}};
            if (auto kept = review(std::move(c))) w.candidates.push_back(std::move(*kept));
        };

        // The physical basis, for one face, fin pitch and circuit factor over its rows. A coil of
        // more rows delivers more and leaves the air colder and drier (the same face, fins and
        // water; with the flow settled on the leaving temperature, fewer rows settle on less flow,
        // which delivers less again): the rows are rated from the most down, and once a coil misses
        // the duty, the fewer rows below it are known to miss it too and are not rated (pruning).
        auto rateByPhysics = [&](const Face& face, int fp, int circuits) {
            std::vector<Candidate> kept;
            std::optional<DutyMiss> missedAbove;
            for (int rows : rowsDown) {
                const CoilChoice coil{rows, fp, circuits, face.width, face.height, face.qty, face.tubes};
                DesignVars g = base;
                ApplyCoil(g, coil);
                BLQ_Geometry(g, airflowText);
                const auto v0 = PhysicalVelocity(g, in.water, run.fluid);
                if (!v0) {
                    reject(Criterion::WaterVelocity);
                    continue;
                }
                if (prune && missedAbove) {
                    ++w.skipped;
                    if (missedAbove->capacity > 0) reject(Criterion::Capacity);
                    if (missedAbove->dryBulb > 0) reject(Criterion::LeavingDryBulb);
                    if (missedAbove->moisture > 0) reject(Criterion::LeavingMoisture);
                    continue;
                }
                // The velocity of the duty's own capacity. Where the flow settles on the leaving
                // temperature, a coil that delivers more than the duty settles faster and one that
                // delivers less settles slower (and misses a capacity of at least the duty's): above
                // the largest velocity such a coil cannot be offered and is not rated (pruning).
                const bool settles = asked.has_value();
                const bool aboveMax = *v0 > L.waterVelocityMax;
                if (prune && (!settles || (aboveMax && L.margin >= 1)) && velocityMiss(*v0) > 0) {
                    Judgement j;
                    judge(j, Criterion::WaterVelocity, velocityMiss(*v0), *v0);
                    noteAlone(j, coil, *v0);
                    continue;
                }
                PhysicalTrial t = RateAt(g, *v0, side);
                bool settle = settles && t.rating.ok;
                if (settle && prune && L.margin >= 1 && t.rating.tw2 <= *asked) {
                    // At the duty's flow the coil delivers no more than the duty: its flow settles
                    // lower (each step v · (tw2 − tw1) / (asked − tw1) ≤ v), where it delivers less
                    // and leaves the air warmer and wetter. Missing the duty here, it misses it
                    // settled too (pruning).
                    const Performance at = PhysicalPerformance(t.rating, t.check.dv);
                    if (MissesDuty(Judge(req, DesignBasis::Physical, at), t1).Any()) settle = false;
                }
                if (settle) t = SettleFlow(g, *asked, side, std::move(t));
                const double vw = t.check.vw;
                ++w.rated;
                const bool methodServed = RowCountServed(g.Row);
                if (!t.check.ok && methodServed) {
                    reject(Criterion::CheckFailed);
                    note(Criterion::CheckFailed, std::numeric_limits<double>::infinity(), 0, coil, vw);
                    continue;
                }
                if (!t.rating.ok) {
                    reject(Criterion::RatingFailed);
                    note(Criterion::RatingFailed, std::numeric_limits<double>::infinity(), 0, coil, vw);
                    w.closest[static_cast<int>(Criterion::RatingFailed)].finding = t.rating.problem;
                    continue;
                }
                const physics::PhysicalRating& pr = t.rating;
                const Performance perf = PhysicalPerformance(pr, t.check.dv);
                const Verdict v = Judge(req, DesignBasis::Physical, perf);
                const DutyMiss m = MissesDuty(v, t1);
                Judgement j;
                judge(j, Criterion::WaterVelocity, velocityMiss(vw), vw);
                judgeVerdict(j, v);
                noteAlone(j, coil, vw);
                if (m.Any()) missedAbove = m;
                if (j.failures > 0) continue;
                const DesignVars& dv = t.check.dv;
                Candidate c{coil,       dv,
                            t.check.r,  pr,
                            {},         dv.Qty * dv.Fs.Value(),
                            vw,         pr.dpAir,
                            pr.dpWater, required > 0 ? pr.qTotal / required : 0,
                            v,          perf,
                            {}};
                if (auto ok = review(std::move(c))) kept.push_back(std::move(*ok));
            }
            // In the family's order (rows up), as the method's basis lists them.
            w.candidates.insert(w.candidates.end(), kept.rbegin(), kept.rend());
        };

        for (int circuits : L.circuits)
            for (int fp : L.finPitches) {
                if (physical) {
                    rateByPhysics(face, fp, circuits);
                    continue;
                }
                for (int rows : L.rows)
                    rateByMethod({rows, fp, circuits, face.width, face.height, face.qty, face.tubes});
            }
    };

    // The faces shared out between up to two threads (the calling one and one more), each taking
    // the next face not yet taken. Progress and cancelling go through the calling thread.
    std::vector<Work> works(faces.size());
    std::atomic<size_t> next{0}, finished{0};
    std::atomic<bool> stop{false};
    auto worker = [&](bool reports) {
        for (;;) {
            if (stop.load()) return;
            if (reports && progress && !progress(finished.load() * perFace, total)) {
                stop.store(true);
                return;
            }
            const size_t k = next.fetch_add(1);
            if (k >= faces.size()) return;
            processFace(works[k], faces[k]);
            finished.fetch_add(1);
        }
    };
    const unsigned threads = std::min(2u, std::max(1u, std::thread::hardware_concurrency()));
    std::optional<std::thread> helper;
    if (threads > 1 && faces.size() > 1) helper.emplace(worker, false);
    worker(true);
    if (helper) helper->join();
    if (stop.load()) {
        out.cancelled = true;
        out.offered.clear();
        return out;
    }
    std::array<Closest, kCriterionCount> closest{};
    std::vector<Candidate> candidates;
    for (Work& w : works) {
        for (int c = 0; c < kCriterionCount; ++c) {
            out.rejected[c] += w.rejected[c];
            // The first face's coil wins a tie, as in one pass over the faces.
            if (w.closest[c].has && (!closest[c].has || w.closest[c].rel < closest[c].rel))
                closest[c] = std::move(w.closest[c]);
        }
        out.rated += w.rated;
        out.skipped += w.skipped;
        std::move(w.candidates.begin(), w.candidates.end(), std::back_inserter(candidates));
    }
    if (progress) progress(total, total);

    // On the method's basis the offered coils are rated physically too, so that each carries both
    // answers.
    if (!physical)
        for (Candidate& c : candidates) {
            c.rating = physics::RateCoil(
                physics::InputsFromCheck(c.dv, side.fluid, side.foulingWater, side.foulingAir));
            if (c.rating.ok) AddPhysicalFindings(c.dv, c.r, c.rating, c.findings);
        }
    RankCandidates(candidates, in.rank);
    out.offered.reserve(candidates.size());
    for (const auto& c : candidates)
        out.offered.push_back(Describe(c));
    if (!out.offered.empty()) return out;

    // Nothing fits: say why, the limit that binds first.
    auto& en = out.whyNone;
    auto& zh = out.whyNoneZh;
    if (out.enumerated == 0) {
        en.push_back("no coil of the family keeps the width, height and quantity limits");
        zh.push_back("系列中没有符合宽度、高度和数量限制的表冷器");
        return out;
    }
    // The shape limits that left out faces in the velocity range, the one that left out most first:
    // the first reason when no face was rated, else the last.
    std::string shapeLine, shapeLineZh;
    {
        struct Shape {
            Criterion c;
            std::string en, zh;
        } shapes[] = {
            {Criterion::Quantity, "the most coils in one casing, " + std::to_string(L.qtyMax),
             "最多台数" + std::to_string(L.qtyMax)},
            {Criterion::Aspect, "the largest width-to-height ratio of one coil, " + DblStr(L.aspectMax),
             "最大宽高比" + DblStr(L.aspectMax)},
            {Criterion::HeightMin, "the least coil height, " + DblStr(L.heightMin) + " mm",
             "最小高度" + DblStr(L.heightMin) + "mm"},
        };
        std::stable_sort(std::begin(shapes), std::end(shapes), [&](const Shape& a, const Shape& b) {
            return out.rejected[int(a.c)] > out.rejected[int(b.c)];
        });
        if (out.rejected[int(shapes[0].c)] > 0) {
            std::string line = "shape: " + shapes[0].en +
                               ", left out the most coils of a face velocity in range (" +
                               std::to_string(out.rejected[int(shapes[0].c)]) + ")";
            std::string lineZh = "形状：" + shapes[0].zh + "排除的迎面风速合适的表冷器最多（" +
                                 std::to_string(out.rejected[int(shapes[0].c)]) + "台）";
            for (int k = 1; k < 3; ++k)
                if (out.rejected[int(shapes[k].c)] > 0) {
                    line += "; " + shapes[k].en + ", " + std::to_string(out.rejected[int(shapes[k].c)]);
                    lineZh +=
                        "；" + shapes[k].zh + "排除" + std::to_string(out.rejected[int(shapes[k].c)]) + "台";
                }
            shapeLine = line, shapeLineZh = lineZh;
        }
    }
    if (faces.empty() && !shapeLine.empty()) {
        en.push_back(shapeLine);
        zh.push_back(shapeLineZh);
    }
    if (faces.empty() && !nearestVy) {
        if (!shapeLine.empty()) return out; // every face a shop builds was left out by its shape
        const std::string casing = (L.casingWidth ? DblStr(*L.casingWidth) : "—") + "×" +
                                   (L.casingHeight ? DblStr(*L.casingHeight) : "—");
        en.push_back("casing: no coil of the family fits the casing's inner " + casing + " mm");
        zh.push_back("箱体：系列中没有表冷器能装入内净尺寸" + casing + "mm的箱体");
        return out;
    }
    if (faces.empty()) {
        const std::string face = std::to_string(nearestFace.width) + "×" + DblStr(nearestFace.height) + "×" +
                                 std::to_string(nearestFace.qty);
        const std::string within = casingMisses > 0 ? " within the casing" : "";
        const std::string withinZh = casingMisses > 0 ? "箱体内" : "";
        en.push_back("face velocity: no coil face" + within + " within the limits gives " +
                     DblStr(L.faceVelocityMin) + " .. " + DblStr(L.faceVelocityMax) + " m/s at " +
                     airflowText + " m3/h; the closest, " + face + ", gives " + Fixed(*nearestVy, 2) +
                     " m/s");
        zh.push_back("迎面风速：在" + airflowText + "m³/h风量下" + withinZh + "没有表冷器的迎面风速在" +
                     DblStr(L.faceVelocityMin) + "至" + DblStr(L.faceVelocityMax) + "m/s之间；最接近的" +
                     face + "为" + Fixed(*nearestVy, 2) + "m/s");
        return out;
    }
    // Criteria missed by a coil that keeps every other limit, nearest miss first.
    std::vector<int> order;
    for (int c = 0; c < kCriterionCount; ++c)
        if (closest[c].has) order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return closest[a].rel < closest[b].rel; });
    const double need = required * L.margin;
    // A physical leaving-air figure above its limit: what, the limit, the closest coil's figure.
    auto leavingAbove = [&](const char* what, const char* whatZh, double limit, int decimals,
                            const char* unit, const char* unitZh, const char* more, const char* moreZh,
                            const Closest& k, const std::string& coil, const std::string& coilZh) {
        const std::string over = Fixed(k.value - limit, decimals);
        en.push_back(std::string(physical ? "physical " : "method ") + what + " above " +
                     Fixed(limit, decimals) + " " + unit + ": the closest coil, " + coil + ", leaves " +
                     Fixed(k.value, decimals) + " " + unit + " (" + over + " " + more + ")");
        zh.push_back(std::string(DesignBasisZh(in.basis)) + whatZh + "高于" + Fixed(limit, decimals) +
                     unitZh + "：最接近的" + coilZh + "为" + Fixed(k.value, decimals) + unitZh + "（高" +
                     over + moreZh + "）");
    };
    for (int c : order) {
        const Closest& k = closest[c];
        const std::string coil = CoilLabel(k.coil) + " at " + k.vw + " m/s";
        const std::string coilZh = CoilLabel(k.coil) + "（水流速" + k.vw + "m/s）";
        const std::string basisZh = DesignBasisZh(in.basis);
        switch (Criterion(c)) {
        case Criterion::Safety:
            en.push_back("safety factor below " + DblStr(L.margin) + ": the closest coil, " + coil +
                         ", reaches " + Fixed(k.value, 3) + " (short by " + Fixed(L.margin - k.value, 3) +
                         ")");
            zh.push_back("安全系数低于" + DblStr(L.margin) + "：最接近的" + coilZh + "为" +
                         Fixed(k.value, 3) + "（差" + Fixed(L.margin - k.value, 3) + "）");
            break;
        case Criterion::Capacity:
            en.push_back(std::string(physical ? "physical" : "method") + " capacity below " + Fixed(need, 2) +
                         " kW (" + DblStr(L.margin) + " × the duty's " + Fixed(required, 2) +
                         " kW): the closest coil, " + coil + ", gives " + Fixed(k.value, 2) +
                         " kW (short by " + Fixed(need - k.value, 2) + " kW)");
            zh.push_back(std::string(DesignBasisZh(in.basis)) + "冷量低于" + Fixed(need, 2) + "kW（" +
                         DblStr(L.margin) + "×所需冷量" + Fixed(required, 2) + "kW）：最接近的" + coilZh +
                         "为" + Fixed(k.value, 2) + "kW（差" + Fixed(need - k.value, 2) + "kW）");
            break;
        case Criterion::LeavingDryBulb:
            leavingAbove("leaving dry bulb", "出风干球温度", t2, 2, "°C", "℃", "K warmer", "K", k, coil,
                         coilZh);
            break;
        case Criterion::LeavingMoisture:
            leavingAbove("leaving moisture", "出风含湿量", d2, 3, "g/kg", "g/kg", "g/kg wetter", "g/kg", k,
                         coil, coilZh);
            break;
        case Criterion::WaterVelocity: {
            const bool low = k.value < L.waterVelocityMin;
            const double limit = low ? L.waterVelocityMin : L.waterVelocityMax;
            en.push_back(std::string("water velocity ") + (low ? "below " : "above ") + DblStr(limit) +
                         " m/s: the closest coil, " + coil + ", needs " + k.vw + " m/s (by " +
                         Fixed(std::fabs(k.value - limit), 2) + " m/s)");
            zh.push_back(std::string("管内水流速") + (low ? "低于" : "高于") + DblStr(limit) +
                         "m/s：最接近的" + CoilLabel(k.coil) + "需要" + k.vw + "m/s（差" +
                         Fixed(std::fabs(k.value - limit), 2) + "m/s）");
            break;
        }
        case Criterion::AirDrop:
            en.push_back(std::string(physical ? "physical " : "method ") + "air pressure drop above " +
                         DblStr(*L.airDropMax) + " Pa: the closest coil, " + coil + ", has " +
                         Fixed(k.value, 0) + " Pa (over by " + Fixed(k.value - *L.airDropMax, 0) + " Pa)");
            zh.push_back(basisZh + "空气阻力超过" + DblStr(*L.airDropMax) + "Pa：最接近的" + coilZh + "为" +
                         Fixed(k.value, 0) + "Pa（超出" + Fixed(k.value - *L.airDropMax, 0) + "Pa）");
            break;
        case Criterion::WaterDrop:
            en.push_back(std::string(physical ? "physical " : "method ") + "water pressure drop above " +
                         DblStr(*L.waterDropMax) + " kPa: the closest coil, " + coil + ", has " +
                         Fixed(k.value, 1) + " kPa (over by " + Fixed(k.value - *L.waterDropMax, 1) +
                         " kPa)");
            zh.push_back(basisZh + "水阻力超过" + DblStr(*L.waterDropMax) + "kPa：最接近的" + coilZh + "为" +
                         Fixed(k.value, 1) + "kPa（超出" + Fixed(k.value - *L.waterDropMax, 1) + "kPa）");
            break;
        case Criterion::Finding:
            en.push_back("error finding on every coil that keeps the limits, e.g. " + coil + ": " +
                         k.finding);
            zh.push_back("满足限制的表冷器均有错误提示，如" + coilZh + "：" + k.findingZh);
            break;
        case Criterion::RatingFailed:
            en.push_back("no physical rating for " + coil + ": " + k.finding);
            zh.push_back(coilZh + "无物理模型结果：" + k.finding);
            break;
        default:
            en.push_back("the check fails for " + coil);
            zh.push_back(coilZh + "校核计算失败");
            break;
        }
    }
    if (order.empty()) {
        // Every rated coil misses more than one limit: give the counts.
        std::string counts, countsZh;
        for (int c = 0; c < kCriterionCount; ++c)
            if (out.rejected[c] > 0) {
                counts += std::string(counts.empty() ? "" : ", ") + CriterionName(Criterion(c)) + " " +
                          std::to_string(out.rejected[c]);
                countsZh += std::string(countsZh.empty() ? "" : "，") + CriterionName(Criterion(c)) + " " +
                            std::to_string(out.rejected[c]);
            }
        en.push_back("every coil misses more than one limit (coils missing each: " + counts + ")");
        zh.push_back("每台表冷器都不满足多项限制（各项不满足台数：" + countsZh + "）");
    }
    if (!shapeLine.empty()) {
        en.push_back(shapeLine);
        zh.push_back(shapeLineZh);
    }
    return out;
}

} // namespace quelvane
