#include "analysis/PipeSize.h"

#include <cmath>

#include "numbers/NumText.h"

namespace quelvane {

namespace {

// Welded steel water pipe of ordinary wall (GB/T 3091, low-pressure fluid service): nominal size,
// outer diameter and wall, mm; the inner diameter is the outer less twice the wall.
//
// Recommended upper velocity for chilled water in a closed system, m/s, by nominal size: 陆耀庆
// (主编), 实用供热空调设计手册, 第2版, 中国建筑工业出版社, 2008, chapter on air-conditioning water
// systems, table of recommended water velocities in pipes (closed system: DN15 0.4–0.5, DN20 0.5–0.6,
// DN25 0.6–0.7, DN32 0.7–0.9, DN40 0.8–1.0, DN50 0.9–1.2, DN65 1.1–1.4, DN80 1.2–1.6, DN100 1.3–1.8,
// DN125 1.5–2.0, DN150 1.6–2.2, DN200 1.8–2.5 m/s); the upper end of each range is the limit here.
// The same order as ASHRAE Handbook—Fundamentals (2017), ch. 22 "Pipe Sizing", which keeps water in
// pipes of 2 in. and smaller to about 1.2 m/s.
struct Size {
    const char* dn;
    double outer, wall, vMax;
};
constexpr Size kSizes[] = {
    {"DN15", 21.25, 2.75, 0.5}, {"DN20", 26.75, 2.75, 0.6}, {"DN25", 33.5, 3.25, 0.7},
    {"DN32", 42.25, 3.25, 0.9}, {"DN40", 48.0, 3.5, 1.0},   {"DN50", 60.0, 3.5, 1.2},
    {"DN65", 75.5, 3.75, 1.4},  {"DN80", 88.5, 4.0, 1.6},   {"DN100", 114.0, 4.0, 1.8},
    {"DN125", 140.0, 4.0, 2.0}, {"DN150", 165.0, 4.5, 2.2}, {"DN200", 219.0, 6.0, 2.5},
};

constexpr double kPi = 3.14159265358979323846;

} // namespace

PipeBySpeed RecommendedPipe(double waterMass) {
    return RecommendedPipeForVolume(waterMass / 1000);
}

PipeBySpeed RecommendedPipeForVolume(double volume) {
    PipeBySpeed p;
    if (!(volume > 0) || !std::isfinite(volume)) return p;
    for (const Size& s : kSizes) {
        const double d = (s.outer - 2 * s.wall) / 1000;
        const double v = volume / (kPi * d * d / 4);
        p.dn = s.dn;
        p.innerMm = s.outer - 2 * s.wall;
        p.velocity = v;
        p.limit = s.vMax;
        if (v <= s.vMax) {
            p.ok = true;
            return p;
        }
    }
    p.dn = "DN200+";
    return p;
}

std::string PipeBySpeedText(const PipeBySpeed& p) {
    if (p.dn.empty()) return "";
    if (!p.ok) return p.dn;
    return p.dn + "（" + RoundStr(p.velocity, 2) + " m/s）";
}

} // namespace quelvane
