// The coil family of the selection: the coil settings window's option groups (rows, fin pitches,
// water circuits), its width and height lists and its tube data, and how one coil of it becomes
// the main window's coil panel.
#include <algorithm>

#include "coil/Coil.h"
#include "coil/CoilSettings.h"
#include "numbers/NumText.h"
#include "selection/SelectionParts.h"

namespace quelvane {

namespace {

// The water-circuit factor text of an option ("1.0倍水通路" gives "1.0") and the row count of a
// rows option ("8排" gives "8"), as the coil settings window puts them into its panel.
std::string CircuitText(int index) {
    return std::string(WaterCircuitCaptions().at(index)).substr(0, 3);
}
std::string RowText(int index) {
    return std::to_string(SelectionRowCounts().at(index));
}

// The tube and fin data of a tube family of the coil settings (0: the window's own 15.88 mm tubes).
const TubeFamily& TubeData(int tubes) {
    return TubeFamilies().at(tubes);
}

float Sng(const std::string& text) {
    return static_cast<float>(NumVal(text)); // family texts: short decimals, well inside the range
}

} // namespace

const std::array<int, 8>& SelectionRowCounts() {
    static const std::array<int, 8> rows = {1, 2, 3, 4, 6, 8, 10, 12};
    return rows;
}

const std::array<const char*, 8>& SelectionRowCaptions() {
    static const std::array<const char*, 8> c = {"1排", "2排", "3排", "4排", "6排", "8排", "10排", "12排"};
    return c;
}

std::array<std::string, 16> CoilPanelOf(const CoilChoice& c) {
    const TubeFamily& t = TubeData(c.tubes);
    return {std::to_string(c.width),
            DblStr(c.height),
            std::to_string(c.qty),
            RowText(c.rows),
            FinPitchCaptions().at(c.finPitch),
            t.ft,
            "",
            "",
            "",
            CircuitText(c.circuits),
            "",
            t.od,
            t.pt,
            t.pd,
            t.rd,
            "备"};
}

std::vector<std::string> SelectionTubeSizes() {
    std::vector<std::string> out;
    for (const TubeFamily& f : TubeFamilies())
        out.push_back(f.od);
    return out;
}

std::vector<std::string> SelectionTubeCaptions() {
    std::vector<std::string> out;
    for (const std::string& od : SelectionTubeSizes())
        out.push_back("Φ" + od);
    return out;
}

std::string CoilLabel(const CoilChoice& c) {
    return std::string(SelectionRowCaptions().at(c.rows)) + " FP" + FinPitchCaptions().at(c.finPitch) + " " +
           WaterCircuitCaptions().at(c.circuits) + " " + std::to_string(c.width) + "×" + DblStr(c.height) +
           "×" + std::to_string(c.qty) + (c.tubes != 0 ? " Φ" + TubeData(c.tubes).od : std::string());
}

namespace selection {

void ApplyCoil(DesignVars& dv, const CoilChoice& c) {
    const auto panel = CoilPanelOf(c);
    dv.B1 = Sng(panel[0]);
    dv.H1 = Sng(panel[1]);
    dv.Qty = static_cast<int16_t>(c.qty);
    dv.Row = static_cast<int16_t>(NumVal(panel[3]));
    dv.FP = Sng(panel[4]);
    dv.FT = Sng(panel[5]);
    dv.Fl = Sng(panel[9]);
    dv.OD = Sng(panel[11]);
    dv.PT = Sng(panel[12]);
    dv.PD = Sng(panel[13]);
    dv.RD = Sng(panel[14]);
}

DesignVars GeometryOf(const Duty& duty, const CoilChoice& coil) {
    DesignVars g = duty.base;
    ApplyCoil(g, coil);
    BLQ_Geometry(g, duty.airflow);
    return g;
}

std::vector<std::string> FamilyWidths() {
    return ListEntries(0, "");
}

std::vector<std::string> FamilyHeights(int tubes) {
    return ListEntries(1, TubeData(tubes).pd);
}

bool FitsCasing(const Face& f, const SelectionLimits& L) {
    const double w = f.width, h = f.height, n = f.qty;
    auto within = [](double size, const std::optional<double>& limit) { return !limit || size <= *limit; };
    return (within(n * w, L.casingWidth) && within(h, L.casingHeight)) ||
           (within(w, L.casingWidth) && within(n * h, L.casingHeight));
}

std::optional<Criterion> ShapeMiss(const Face& f, const SelectionLimits& L) {
    // width > aspect × height, multiplied out: no quotient, and a ratio exactly at the limit passes.
    if (f.width > L.aspectMax * f.height) return Criterion::Aspect;
    if (f.height < L.heightMin) return Criterion::HeightMin;
    return std::nullopt;
}

void AddShapeNotes(const DesignVars& dv, bool wet, const SelectionLimits& L, std::vector<Finding>& findings) {
    if (!wet) return;
    // Warnings go before the notes (the review's findings come most severe first).
    if (double(dv.Vy) > L.carryOverVy) {
        auto at = std::find_if(findings.begin(), findings.end(),
                               [](const Finding& f) { return f.level == FindingLevel::Note; });
        findings.insert(at, Finding{"carry-over", FindingLevel::Warning,
                                    "湿工况迎面风速" + SngStr(dv.Vy) + "m/s高于" + DblStr(L.carryOverVy) +
                                        "m/s：凝结水易被气流从翅片带出，需设挡水器",
                                    "face velocity " + SngStr(dv.Vy) + " m/s on a wet coil is above " +
                                        DblStr(L.carryOverVy) +
                                        " m/s: condensate is carried off the fins into the air stream; "
                                        "fit a moisture eliminator",
                                    FindingSubject::FaceVelocity});
    }
    if (double(dv.H1) > L.drainPanHeight)
        findings.push_back(Finding{"drain-pan", FindingLevel::Note,
                                   "表冷器高" + SngStr(dv.H1) + "mm超过约" + DblStr(L.drainPanHeight) +
                                       "mm：湿工况通常设中间接水盘，或分为上下两台",
                                   "coil height " + SngStr(dv.H1) + " mm is above about " +
                                       DblStr(L.drainPanHeight) +
                                       " mm: a wet coil this tall usually has an intermediate drain pan, or "
                                       "is split into two stacked coils",
                                   FindingSubject::None});
}

} // namespace selection
} // namespace quelvane
