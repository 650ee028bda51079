// The coil family of the selection: the coil settings window's option groups (rows, fin pitches,
// water circuits), its width and height lists and its tube data, and how one coil of it becomes
// the main window's coil panel.
#include <algorithm>

#include "coil/CoilSettings.h"
#include "documents/CaseFile.h"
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
    return std::string(RowCaptions().at(index)).substr(0, 1);
}

// The tube and fin data of a tube family: OD, wall, tube pitch, row pitch, fin thickness (mm texts).
struct TubeTexts {
    std::string od, pt, pd, rd, ft;
};
TubeTexts TubeData(int tubes) {
    static const CoilSettingsTexts window;
    (void)tubes;
    const auto& f = window.panel;
    return {f[0], f[1], f[2], f[3], f[4]};
}

float Sng(const std::string& text) {
    return static_cast<float>(NumVal(text)); // family texts: short decimals, well inside the range
}

} // namespace

std::array<std::string, 16> CoilPanelOf(const CoilChoice& c) {
    const TubeTexts t = TubeData(c.tubes);
    return {std::to_string(c.width),
            std::to_string(c.height),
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
    return {TubeData(0).od};
}

std::vector<std::string> SelectionTubeCaptions() {
    std::vector<std::string> out;
    for (const std::string& od : SelectionTubeSizes())
        out.push_back("Φ" + od);
    return out;
}

std::string CoilLabel(const CoilChoice& c) {
    return std::string(RowCaptions().at(c.rows)) + " FP" + FinPitchCaptions().at(c.finPitch) + " " +
           WaterCircuitCaptions().at(c.circuits) + " " + std::to_string(c.width) + "×" +
           std::to_string(c.height) + "×" + std::to_string(c.qty) +
           (c.tubes != 0 ? " Φ" + TubeData(c.tubes).od : std::string());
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

} // namespace selection
} // namespace quelvane
