#include "selection/Selection.h"

// The selection's driver: the duty, the faces that fit, their coils rated and judged on up to two
// threads, the offered coils ranked and described, or the reasons why none fits.
#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <thread>

#include "selection/SelectionParts.h"

namespace quelvane {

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
    using namespace selection;
    SelectionResult out;
    const SelectionLimits L = LimitsOnBasis(in);
    const std::optional<Duty> duty = PrepareDuty(in, L, out);
    if (!duty) return out;
    const FaceList faces = FacesThatFit(*duty, L, out);
    const size_t perFace = CoilsPerFace(L);
    const size_t total = faces.faces.size() * perFace;

    // The faces shared out between up to two threads (the calling one and one more), each taking
    // the next face not yet taken; each face's work is kept apart and merged in the faces' order,
    // so the result is that of one thread. Progress and cancelling go through the calling thread.
    std::vector<FaceWork> works(faces.faces.size());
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
            if (k >= faces.faces.size()) return;
            RateFace(*duty, L, in, faces.faces[k], works[k]);
            finished.fetch_add(1);
        }
    };
    const unsigned threads = std::min(2u, std::max(1u, std::thread::hardware_concurrency()));
    std::optional<std::thread> helper;
    if (threads > 1 && faces.faces.size() > 1) helper.emplace(worker, false);
    worker(true);
    if (helper) helper->join();
    if (stop.load()) {
        out.cancelled = true;
        out.offered.clear();
        return out;
    }
    std::array<Closest, kCriterionCount> closest{};
    // The offers of all faces in the faces' order, each left in its face's work.
    std::vector<Offer*> offers;
    for (FaceWork& w : works) {
        for (int c = 0; c < kCriterionCount; ++c) {
            out.rejected[c] += w.rejected[c];
            // The first face's coil wins a tie, as in one pass over the faces.
            if (w.closest[c].has && (!closest[c].has || w.closest[c].rel < closest[c].rel))
                closest[c] = std::move(w.closest[c]);
        }
        out.rated += w.rated;
        out.skipped += w.skipped;
        for (Offer& o : w.offers)
            offers.push_back(&o);
    }
    if (progress) progress(total, total);
    RankOffers(offers, in.rank);
    out.offered.reserve(offers.size());
    for (Offer* o : offers)
        out.offered.push_back(std::move(o->coil));
    if (out.offered.empty())
        ExplainEmpty(*duty, L, duty->heating ? DesignBasis::Physical : in.basis, faces, closest, out);
    return out;
}

} // namespace quelvane
