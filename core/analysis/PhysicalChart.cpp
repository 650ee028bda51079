#include "analysis/PhysicalChart.h"

#include <algorithm>

namespace quelvane {

void AddPhysicalRating(ChartScene& scene, const DesignVars& dv, const physics::PhysicalRating& rating) {
    if (!rating.ok || rating.path.empty()) return;
    scene.physicalPath.clear();
    scene.physicalPath.push_back({double(dv.d1), double(dv.t1)});
    for (const auto& row : rating.path)
        scene.physicalPath.push_back({row.d * 1000, row.t});
    // Before the mixed state "M", which stays the last mark.
    auto at = scene.marks.begin();
    while (at != scene.marks.end() && at->key != "M")
        ++at;
    scene.marks.insert(at, {"2p", "2p", scene.physicalPath.back()});
}

} // namespace quelvane
