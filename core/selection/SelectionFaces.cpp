// The faces of the family that are rated: within the size, casing and quantity limits, a shape a
// shop builds, and a face velocity in range. Every coil left out is counted under its limit.
#include <algorithm>

#include "coil/Coil.h"
#include "numbers/NumText.h"
#include "selection/SelectionParts.h"

namespace quelvane::selection {

FaceList FacesThatFit(const Duty& duty, const SelectionLimits& L, SelectionResult& out) {
    FaceList list;
    double nearestGap = 0;
    const size_t perFace = CoilsPerFace(L);
    auto rejectFace = [&](Criterion c) { out.rejected[static_cast<int>(c)] += perFace; };
    const std::vector<std::string> widths = FamilyWidths();
    for (int tubes : L.tubes) {
        const std::vector<std::string> heights = FamilyHeights(tubes);
        for (int qty = std::max(1, L.qtyMin); qty <= 6; ++qty)
            for (const auto& h : heights)
                for (const auto& w : widths) {
                    const Face face{std::stoi(w), NumVal(h), qty, tubes};
                    if (L.widthMax && face.width > *L.widthMax) continue;
                    if (L.heightMax && face.height > *L.heightMax) continue;
                    // More coils than qtyMax are not of the family; they are counted only where they
                    // would have been rated (Quantity), so that a reason can name the limit.
                    const bool counted = qty <= L.qtyMax;
                    if (counted) out.enumerated += perFace;
                    if (!FitsCasing(face, L)) {
                        if (!counted) continue;
                        rejectFace(Criterion::Casing);
                        ++list.casingMisses;
                        continue;
                    }
                    // The face velocity as the check's geometry rounds it for this face.
                    const DesignVars g =
                        GeometryOf(duty, CoilChoice{5, 3, 1, face.width, face.height, qty, tubes});
                    const double vy = g.Vy;
                    const std::optional<Criterion> shape = ShapeMiss(face, L);
                    if (vy >= L.faceVelocityMin && vy <= L.faceVelocityMax) {
                        // A face in the velocity range: rated when a shop builds it.
                        if (!counted) {
                            if (!shape) rejectFace(Criterion::Quantity);
                        } else if (shape) {
                            rejectFace(*shape);
                        } else {
                            list.faces.push_back(face);
                        }
                        continue;
                    }
                    if (!counted) continue;
                    rejectFace(Criterion::FaceVelocity);
                    if (shape) continue; // the closest face named is one a shop builds
                    const double gap =
                        vy < L.faceVelocityMin ? L.faceVelocityMin - vy : vy - L.faceVelocityMax;
                    if (!list.nearestVy || gap < nearestGap) {
                        list.nearestVy = vy;
                        nearestGap = gap;
                        list.nearestFace = face;
                    }
                }
    }
    return list;
}

} // namespace quelvane::selection
