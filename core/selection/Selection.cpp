#include "selection/Selection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "analysis/Review.h"
#include "coil/Coil.h"
#include "coil/CoilSettings.h"
#include "documents/CaseFile.h"
#include "numbers/NumText.h"

namespace quelvane {

namespace {

// The water-circuit factor text of an option ("1.0倍水通路" gives "1.0") and the row count of a
// rows option ("8排" gives "8"), as the coil settings window puts them into its panel.
std::string CircuitText(int index) {
    return std::string(WaterCircuitCaptions().at(index)).substr(0, 3);
}
std::string RowText(int index) {
    return std::string(RowCaptions().at(index)).substr(0, 1);
}

// The tube and fin data of the family: the coil settings window's panel.
const CoilSettingsTexts& FamilyPanel() {
    static const CoilSettingsTexts t;
    return t;
}

// A coil's record fields as the check reads them from its panel texts (NumVal into singles).
struct CoilFields {
    float B1, H1, FP, FT, Fl, OD, PT, PD, RD;
    int16_t Qty, Row;
};

float Sng(const std::string& text) {
    return static_cast<float>(NumVal(text)); // family texts: short decimals, well inside the range
}

CoilFields FieldsOf(const CoilChoice& c) {
    const auto panel = CoilPanelOf(c);
    CoilFields f;
    f.B1 = Sng(panel[0]);
    f.H1 = Sng(panel[1]);
    f.Qty = static_cast<int16_t>(c.qty);
    f.Row = static_cast<int16_t>(NumVal(panel[3]));
    f.FP = Sng(panel[4]);
    f.FT = Sng(panel[5]);
    f.Fl = Sng(panel[9]);
    f.OD = Sng(panel[11]);
    f.PT = Sng(panel[12]);
    f.PD = Sng(panel[13]);
    f.RD = Sng(panel[14]);
    return f;
}

void Apply(DesignVars& dv, const CoilFields& f) {
    dv.B1 = f.B1;
    dv.H1 = f.H1;
    dv.Qty = f.Qty;
    dv.Row = f.Row;
    dv.FP = f.FP;
    dv.FT = f.FT;
    dv.Fl = f.Fl;
    dv.OD = f.OD;
    dv.PT = f.PT;
    dv.PD = f.PD;
    dv.RD = f.RD;
}

// A check of the coil whose geometry dv holds at the velocity step k (k / 100 m/s, the number the
// velocity text DblStr(k / 100) reads back as).
struct Trial {
    DesignVars dv;
    CheckResult r;
    bool ok = false;
    double vw = 0; // the velocity as its text reads back, m/s
};

Trial CheckAt(const DesignVars& geometry, double vw) {
    Trial t{geometry, {}, false, vw};
    if (!StoreSng(t.dv.Vw, vw)) return t;
    t.r = BLQ_Check(t.dv);
    t.ok = t.r.outcome == CheckOutcome::Completed;
    return t;
}

// Largest velocity step tried, 0.01 m/s: 100 m/s, far beyond any tube.
constexpr double kStepLimit = 10000;

// The velocity steps (0.01 m/s) around the exact velocity for the asked water side, and how near
// a trial comes to it; empty when no positive velocity gives it.
std::optional<double> ExactVelocity(const DesignVars& dv, const WaterSpec& w) {
    double W = 0; // kg/s of all coils
    switch (w.kind) {
    case WaterSide::Velocity:
        return w.value > 0 ? std::optional<double>(w.value) : std::nullopt;
    case WaterSide::Flow:
        W = w.value / 3.6;
        break;
    case WaterSide::LeavingTemperature:
    case WaterSide::TemperatureRise: {
        const double rise = w.kind == WaterSide::TemperatureRise ? w.value : w.value - double(dv.Tw1);
        // No rise (or a fall) is met by no flow; the divisor is tested, not its quotient.
        if (!(rise > 0)) return std::nullopt;
        W = double(dv.Q) / (4.186 * rise);
        break;
    }
    }
    // W = Vw · Fw · Qty / 10⁶ m² · 1000 kg/m³.
    const double area = double(dv.Fw) * dv.Qty;
    if (!(area > 0)) return std::nullopt;
    const double v = W * 1000 / area;
    if (!std::isfinite(v) || !(v > 0)) return std::nullopt;
    return v;
}

double Miss(const Trial& t, const WaterSpec& w) {
    switch (w.kind) {
    case WaterSide::Flow:
        return std::fabs(double(t.dv.W) * 3.6 - w.value);
    case WaterSide::TemperatureRise:
        return std::fabs(double(t.dv.Tw2) - (double(t.dv.Tw1) + w.value));
    default:
        return std::fabs(double(t.dv.Tw2) - w.value);
    }
}

// Solves and checks: the trial at the chosen velocity step. Empty when no velocity serves.
std::optional<Trial> SolveAndCheck(const DesignVars& geometry, const WaterSpec& w) {
    auto v = ExactVelocity(geometry, w);
    if (!v) return std::nullopt;
    if (w.kind == WaterSide::Velocity) return CheckAt(geometry, *v);
    if (*v * 100 > kStepLimit) return std::nullopt;
    const double lo = std::floor(*v * 100);
    std::optional<Trial> best;
    double bestMiss = 0;
    for (double k : {lo, lo + 1}) {
        if (k < 1) continue;
        Trial t = CheckAt(geometry, k / 100);
        if (!t.ok) continue;
        const double m = Miss(t, w);
        if (!best || m < bestMiss) {
            best = std::move(t);
            bestMiss = m;
        }
    }
    return best;
}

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
    default:
        return "surface";
    }
}

std::optional<RankBy> RankFromName(const std::string& name) {
    for (RankBy r : {RankBy::Surface, RankBy::AirDrop, RankBy::WaterDrop, RankBy::Safety})
        if (name == RankName(r)) return r;
    return std::nullopt;
}

const char* CriterionName(Criterion c) {
    static const char* names[kCriterionCount] = {"face-velocity", "water-velocity", "safety",      "air-drop",
                                                 "water-drop",    "finding",        "check-failed"};
    return names[static_cast<int>(c)];
}

std::array<std::string, 16> CoilPanelOf(const CoilChoice& c) {
    const auto& f = FamilyPanel().panel;
    return {std::to_string(c.width),
            std::to_string(c.height),
            std::to_string(c.qty),
            RowText(c.rows),
            FinPitchCaptions().at(c.finPitch),
            f[4],
            "",
            "",
            "",
            CircuitText(c.circuits),
            "",
            f[0],
            f[1],
            f[2],
            f[3],
            "备"};
}

std::string CoilLabel(const CoilChoice& c) {
    return std::string(RowCaptions().at(c.rows)) + " FP" + FinPitchCaptions().at(c.finPitch) + " " +
           WaterCircuitCaptions().at(c.circuits) + " " + std::to_string(c.width) + "×" +
           std::to_string(c.height) + "×" + std::to_string(c.qty);
}

std::optional<double> SolveWaterVelocity(const DesignVars& dv, const WaterSpec& water) {
    auto t = SolveAndCheck(dv, water);
    if (!t) return std::nullopt;
    return t->vw;
}

SelectionResult RunSelection(const SelectionInput& in,
                             const std::function<bool(size_t done, size_t total)>& progress) {
    SelectionResult out;
    const SelectionLimits& L = in.limits;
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

    // The faces of the family within the size and quantity limits; those whose face velocity (as
    // the geometry rounds it) keeps its range are rated.
    const std::vector<std::string> widths = ListEntries(0, "");
    const std::vector<std::string> heights = ListEntries(1, FamilyPanel().panel[2]);
    const size_t perFace = L.rows.size() * L.finPitches.size() * L.circuits.size();
    struct Face {
        int width, height, qty;
    };
    std::vector<Face> faces;
    std::optional<double> nearestVy; // closest face velocity outside the range
    Face nearestFace{0, 0, 0};
    double nearestGap = 0;
    for (int qty = std::max(1, L.qtyMin); qty <= std::min(6, L.qtyMax); ++qty)
        for (const auto& h : heights)
            for (const auto& w : widths) {
                const int width = std::stoi(w), height = std::stoi(h);
                if (L.widthMax && width > *L.widthMax) continue;
                if (L.heightMax && height > *L.heightMax) continue;
                out.enumerated += perFace;
                DesignVars g = base;
                Apply(g, FieldsOf({5, 3, 1, width, height, qty}));
                BLQ_Geometry(g, airflowText);
                const double vy = g.Vy;
                if (vy >= L.faceVelocityMin && vy <= L.faceVelocityMax) {
                    faces.push_back({width, height, qty});
                    continue;
                }
                out.rejected[static_cast<int>(Criterion::FaceVelocity)] += perFace;
                const double gap = vy < L.faceVelocityMin ? L.faceVelocityMin - vy : vy - L.faceVelocityMax;
                if (!nearestVy || gap < nearestGap) {
                    nearestVy = vy;
                    nearestGap = gap;
                    nearestFace = {width, height, qty};
                }
            }

    // Fields of each option, worked out once.
    std::array<Closest, kCriterionCount> closest{};
    struct Candidate {
        CoilChoice coil;
        DesignVars dv;
        CheckResult r;
        double surface;
        double vw;
    };
    std::vector<Candidate> candidates;
    const size_t total = faces.size() * perFace;
    size_t done = 0;
    auto note = [&](Criterion c, double rel, double value, const CoilChoice& coil, const double* vw) {
        Closest& k = closest[static_cast<int>(c)];
        if (k.has && rel >= k.rel) return;
        k.has = true;
        k.rel = rel;
        k.value = value;
        k.coil = coil;
        k.vw = vw ? DblStr(*vw) : "";
    };
    for (const Face& face : faces) {
        if (progress && !progress(done, total)) {
            out.cancelled = true;
            out.offered.clear();
            return out;
        }
        for (int circuits : L.circuits)
            for (int fp : L.finPitches)
                for (int rows : L.rows) {
                    ++done;
                    const CoilChoice coil{rows, fp, circuits, face.width, face.height, face.qty};
                    DesignVars g = base;
                    Apply(g, FieldsOf(coil));
                    BLQ_Geometry(g, airflowText);
                    auto trial = SolveAndCheck(g, in.water);
                    if (!trial) {
                        out.rejected[static_cast<int>(Criterion::WaterVelocity)]++;
                        continue;
                    }
                    ++out.rated;
                    if (!trial->ok) {
                        out.rejected[static_cast<int>(Criterion::CheckFailed)]++;
                        note(Criterion::CheckFailed, std::numeric_limits<double>::infinity(), 0, coil,
                             &trial->vw);
                        continue;
                    }
                    const DesignVars& dv = trial->dv;
                    const CheckResult& r = trial->r;
                    // Each limit with how far the coil misses it, as a share of the limit.
                    std::array<double, kCriterionCount> miss{};
                    int failures = 0;
                    auto judge = [&](Criterion c, double m) {
                        if (m > 0) {
                            miss[static_cast<int>(c)] = m;
                            out.rejected[static_cast<int>(c)]++;
                            ++failures;
                        }
                    };
                    const double vw = trial->vw;
                    judge(Criterion::WaterVelocity,
                          vw < L.waterVelocityMin   ? (L.waterVelocityMin - vw) / L.waterVelocityMin
                          : vw > L.waterVelocityMax ? (vw - L.waterVelocityMax) / L.waterVelocityMax
                                                    : 0);
                    judge(Criterion::Safety,
                          r.SafetyFactor < L.margin ? (L.margin - r.SafetyFactor) / L.margin : 0);
                    if (L.airDropMax)
                        judge(Criterion::AirDrop,
                              r.DHa > *L.airDropMax ? (r.DHa - *L.airDropMax) / *L.airDropMax : 0);
                    if (L.waterDropMax)
                        judge(Criterion::WaterDrop,
                              dv.DHw > *L.waterDropMax ? (dv.DHw - *L.waterDropMax) / *L.waterDropMax : 0);
                    if (failures == 1) {
                        for (int c = 0; c < kCriterionCount; ++c)
                            if (miss[c] > 0) {
                                const double value = c == int(Criterion::WaterVelocity) ? vw
                                                     : c == int(Criterion::Safety)      ? r.SafetyFactor
                                                     : c == int(Criterion::AirDrop)     ? double(r.DHa)
                                                                                        : double(dv.DHw);
                                note(Criterion(c), miss[c], value, coil, &trial->vw);
                            }
                    }
                    if (failures > 0) continue;
                    // Findings last: only a coil that keeps every limit is reviewed, for its errors
                    // (the physical rating gives none, so it is left out here).
                    const auto findings = ReviewCheck(dv, r, ReviewDepth::WithoutPhysicalRating, run.fluid);
                    if (HasErrorFinding(findings)) {
                        out.rejected[static_cast<int>(Criterion::Finding)]++;
                        Closest& k = closest[static_cast<int>(Criterion::Finding)];
                        if (!k.has) {
                            note(Criterion::Finding, 0, 0, coil, &trial->vw);
                            for (const auto& f : findings)
                                if (f.level == FindingLevel::Error) {
                                    k.finding = f.en;
                                    k.findingZh = f.zh;
                                    break;
                                }
                        }
                        continue;
                    }
                    candidates.push_back({coil, dv, r, dv.Qty * dv.Fs.Value(), trial->vw});
                }
    }
    if (progress) progress(total, total);

    // Ranking: the chosen key, then the tie-breaks; the family's order last, so that the order
    // is the same on every run.
    auto key = [&](const Candidate& c) {
        const double air = c.r.DHa, water = c.dv.DHw;
        switch (in.rank) {
        case RankBy::AirDrop:
            return std::make_tuple(air, c.surface, water);
        case RankBy::WaterDrop:
            return std::make_tuple(water, c.surface, air);
        case RankBy::Safety:
            return std::make_tuple(-c.r.SafetyFactor, c.surface, air);
        default:
            return std::make_tuple(c.surface, air, water);
        }
    };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Candidate& a, const Candidate& b) { return key(a) < key(b); });
    out.offered.reserve(candidates.size());
    for (const auto& c : candidates) {
        const CheckResultTexts shown = ShowCheckResults(c.dv, c.r);
        RatedCoil o;
        o.coil = c.coil;
        o.vw = DblStr(c.vw);
        o.vy = SngStr(c.dv.Vy);
        o.fs = c.dv.Fs.Text();
        o.surface = c.surface;
        o.safety = shown.results[5];
        o.safetyFactor = c.r.SafetyFactor;
        o.capacity = shown.results[4];
        o.tw2 = shown.tw2;
        o.flow = shown.waterFlow;
        o.airDrop = shown.airDrop;
        o.waterDrop = shown.waterDrop;
        o.pipe = shown.pipeClass;
        o.DHa = c.r.DHa;
        o.DHw = c.dv.DHw;
        out.offered.push_back(std::move(o));
    }
    if (!out.offered.empty()) return out;

    // Nothing fits: say why, the limit that binds first.
    auto& en = out.whyNone;
    auto& zh = out.whyNoneZh;
    if (out.enumerated == 0) {
        en.push_back("no coil of the family keeps the width, height and quantity limits");
        zh.push_back("系列中没有符合宽度、高度和数量限制的表冷器");
        return out;
    }
    if (faces.empty()) {
        const std::string face = std::to_string(nearestFace.width) + "×" +
                                 std::to_string(nearestFace.height) + "×" + std::to_string(nearestFace.qty);
        en.push_back("face velocity: no coil face within the limits gives " + DblStr(L.faceVelocityMin) +
                     " .. " + DblStr(L.faceVelocityMax) + " m/s at " + airflowText + " m3/h; the closest, " +
                     face + ", gives " + Fixed(*nearestVy, 2) + " m/s");
        zh.push_back("迎面风速：在" + airflowText + "m³/h风量下没有表冷器的迎面风速在" +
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
    for (int c : order) {
        const Closest& k = closest[c];
        const std::string coil = CoilLabel(k.coil) + " at " + k.vw + " m/s";
        const std::string coilZh = CoilLabel(k.coil) + "（水流速" + k.vw + "m/s）";
        switch (Criterion(c)) {
        case Criterion::Safety:
            en.push_back("safety factor below " + DblStr(L.margin) + ": the closest coil, " + coil +
                         ", reaches " + Fixed(k.value, 3) + " (short by " + Fixed(L.margin - k.value, 3) +
                         ")");
            zh.push_back("安全系数低于" + DblStr(L.margin) + "：最接近的" + coilZh + "为" +
                         Fixed(k.value, 3) + "（差" + Fixed(L.margin - k.value, 3) + "）");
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
            en.push_back("air pressure drop above " + DblStr(*L.airDropMax) + " Pa: the closest coil, " +
                         coil + ", has " + Fixed(k.value, 0) + " Pa (over by " +
                         Fixed(k.value - *L.airDropMax, 0) + " Pa)");
            zh.push_back("空气阻力超过" + DblStr(*L.airDropMax) + "Pa：最接近的" + coilZh + "为" +
                         Fixed(k.value, 0) + "Pa（超出" + Fixed(k.value - *L.airDropMax, 0) + "Pa）");
            break;
        case Criterion::WaterDrop:
            en.push_back("water pressure drop above " + DblStr(*L.waterDropMax) + " kPa: the closest coil, " +
                         coil + ", has " + Fixed(k.value, 1) + " kPa (over by " +
                         Fixed(k.value - *L.waterDropMax, 1) + " kPa)");
            zh.push_back("水阻力超过" + DblStr(*L.waterDropMax) + "kPa：最接近的" + coilZh + "为" +
                         Fixed(k.value, 1) + "kPa（超出" + Fixed(k.value - *L.waterDropMax, 1) + "kPa）");
            break;
        case Criterion::Finding:
            en.push_back("error finding on every coil that keeps the limits, e.g. " + coil + ": " +
                         k.finding);
            zh.push_back("满足限制的表冷器均有错误提示，如" + coilZh + "：" + k.findingZh);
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
    return out;
}

} // namespace quelvane
