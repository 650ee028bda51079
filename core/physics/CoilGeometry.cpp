/*
 * Turns the panel's coil figures into SI geometry and flags any figure that falls outside the data
 * range of the air-side correlation. MakeGeometry converts millimetres to metres, rejects figures
 * that describe no coil and derives the areas and the hydraulic diameter from them.
 * AirSideRangeNote runs each measured length through RangeNote, then checks the row count and the
 * Reynolds number. It gathers the Chinese and English parts side by side and joins each list into
 * one RatingNote. The range bounds are formatted once and kept in function statics.
 */
#include "physics/CoilGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numbers/NumText.h"

namespace quelvane::physics::detail {

namespace {

std::string Fmt(double x, int decimals) {
    return RoundStr(x, decimals);
}

// The data range of the air-side correlation (Wang, Chi & Chang 2000), mm and rows.
struct Range {
    const char* zh;
    const char* en;
    double lo, hi;
};
constexpr Range kCollar{"管径", "tube collar", 6.9, 13.6};
constexpr Range kTubePitch{"管距", "tube pitch", 17.7, 31.75};
constexpr Range kRowPitch{"排距", "row pitch", 12.4, 27.5};
constexpr Range kFinPitch{"片距", "fin pitch", 1.0, 8.7};

// The range's bounds as the note writes them, formatted once.
struct RangeText {
    std::string lo, hi;
};
// Picks the bounds by the Range's address rather than its value. Any Range other than the first
// three gets the fin-pitch bounds.
const RangeText& BoundsText(const Range& r) {
    static const RangeText collar{Fmt(kCollar.lo, 2), Fmt(kCollar.hi, 2)};
    static const RangeText tubePitch{Fmt(kTubePitch.lo, 2), Fmt(kTubePitch.hi, 2)};
    static const RangeText rowPitch{Fmt(kRowPitch.lo, 2), Fmt(kRowPitch.hi, 2)};
    static const RangeText finPitch{Fmt(kFinPitch.lo, 2), Fmt(kFinPitch.hi, 2)};
    return &r == &kCollar ? collar : &r == &kTubePitch ? tubePitch : &r == &kRowPitch ? rowPitch : finPitch;
}

void RangeNote(std::vector<std::string>& zh, std::vector<std::string>& en, const Range& r, double x,
               const char* unitZh, const char* unitEn, int decimals) {
    // Inclusive bounds: a 9.52 mm collar lies inside 6.9..13.6 and adds nothing. The Chinese part
    // carries only the name, value and unit, while the English part also gives the bounds.
    if (x >= r.lo && x <= r.hi) return;
    const std::string value = Fmt(x, decimals);
    const RangeText& bounds = BoundsText(r);
    zh.push_back(std::string(r.zh) + value + unitZh);
    en.push_back(std::string(r.en) + " " + value + unitEn + " (" + bounds.lo + " .. " + bounds.hi + ")");
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
    std::string out;
    for (size_t k = 0; k < parts.size(); ++k)
        out += (k ? sep : "") + parts[k];
    return out;
}

} // namespace

bool MakeGeometry(const RatingInputs& in, Geometry& g, std::string& problem) {
    // Panel figures are millimetres. The inner diameter is the outer one less two walls: OD 9.52
    // with PT 0.35 gives 8.82 mm, which is 0.00882 m.
    g.L = in.B1 / 1000;
    g.H = in.H1 / 1000;
    g.fp = in.FP / 1000;
    g.delta = in.FT / 1000;
    g.dOut = in.OD / 1000;
    g.dIn = (in.OD - 2 * in.PT) / 1000;
    g.pt = in.PD / 1000;
    g.pl = in.RD / 1000;
    g.rows = in.Row;
    g.tubes = in.tubesPerRow;
    g.dc = g.dOut + 2 * g.delta;
    // Written as a negation, so a NaN figure fails as well.
    if (!(g.L > 0 && g.H > 0 && g.rows >= 1 && g.tubes >= 1 && in.Qty >= 1 && in.Fl > 0)) {
        problem = "the coil has no size, rows, tubes or circuits";
        return false;
    }
    // Lengths below a micrometre (or beyond ten metres) describe no coil and underflow the areas.
    const auto length = [](double x) { return x >= 1e-6 && x <= 10; };
    if (!(length(g.L) && length(g.H) && length(g.delta) && length(g.fp) && length(g.dIn) && length(g.pt) &&
          length(g.pl))) {
        problem = "the fin, tube or pitch data describe no plate-fin coil";
        return false;
    }
    if (!(g.delta > 0 && g.fp > g.delta && g.dIn > 0 && g.pt > g.dc && g.pl > 0)) {
        problem = "the fin, tube or pitch data describe no plate-fin coil";
        return false;
    }
    const double nf = g.L / g.fp;
    const double transverse = g.pt - g.dc;
    // The gap on the diagonal between tubes of neighbouring rows. With pt 25.4, pl 22 and dc 10 mm
    // it is 2·(25.40 − 10) = 30.8 mm, wider than the 15.4 mm transverse gap, so the factor stays
    // 1.
    const double diagonal = 2 * (std::sqrt((g.pt / 2) * (g.pt / 2) + g.pl * g.pl) - g.dc);
    g.ac = (g.H * g.L - g.tubes * g.dc * g.L - nf * g.delta * (g.H - g.tubes * g.dc)) *
           std::min(1.0, diagonal / transverse);
    const double depth = g.rows * g.pl;
    g.af = 2 * nf * (g.H * depth - g.rows * g.tubes * kPi * g.dc * g.dc / 4);
    g.ao = g.af + g.rows * g.tubes * kPi * g.dc * (g.L - nf * g.delta);
    g.ai = g.rows * g.tubes * kPi * g.dIn * g.L;
    // A tube count or fin thickness large enough to fill the face makes these areas zero or
    // negative.
    if (!(g.ac > 0 && g.af > 0 && g.ao > 0)) {
        problem = "the tubes and fins leave no free flow area";
        return false;
    }
    g.dh = 4 * g.ac * depth / g.ao;
    g.sigma = g.ac / (g.H * g.L);
    g.circuits = in.Fl * g.tubes;
    g.passes = g.rows / in.Fl;
    return true;
}

std::optional<RatingNote> AirSideRangeNote(const Geometry& g, double re) {
    std::vector<std::string> zh, en;
    RangeNote(zh, en, kCollar, g.dc * 1000, "mm", " mm", 2);
    RangeNote(zh, en, kTubePitch, g.pt * 1000, "mm", " mm", 2);
    RangeNote(zh, en, kRowPitch, g.pl * 1000, "mm", " mm", 2);
    RangeNote(zh, en, kFinPitch, g.fp * 1000, "mm", " mm", 2);
    // The correlation's data cover 1 to 6 rows, so a 7-row coil is noted.
    if (g.rows > 6) {
        zh.push_back(IntStr(static_cast<int16_t>(g.rows)) + "排");
        en.push_back(IntStr(static_cast<int16_t>(g.rows)) + " rows (1 .. 6)");
    }
    if (re < 300 || re > 20000) {
        // The Reynolds number is written with no decimals.
        const std::string value = Fmt(re, 0);
        zh.push_back("Re " + value);
        en.push_back("Re " + value + " (300 .. 20000)");
    }
    if (zh.empty()) return std::nullopt;
    return RatingNote{"air-side-range", "空气侧关联式超出数据范围：" + Join(zh, "、"),
                      "air-side correlation outside its data range: " + Join(en, ", ")};
}

} // namespace quelvane::physics::detail
