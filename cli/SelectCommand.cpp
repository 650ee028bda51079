// quelvane-cli select: from a duty to the coils of the coil settings window's family that meet it,
// ranked; each offered coil with the check options that reproduce it.
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "CaseReport.h"
#include "CheckInputs.h"
#include "CliSupport.h"
#include "HeatingCheck.h"
#include "RequirementOptions.h"
#include "documents/CaseFile.h"
#include "numbers/NumText.h"
#include "selection/Selection.h"

namespace quelvane::cli {

namespace {

// Holds every select option as CLI11 binds it, mostly as raw text, and RunSelect parses it later.
// Keeping the values as text lets a design case's saved texts be dropped into the same fields and
// checked by the same rules. The whole struct is shared through a shared_ptr that the subcommand's
// callback captures, so it lives until parsing ends.
struct SelectOptions {
    CheckInputOptions inputs;
    FluidOptionTexts fluid;
    std::string tw2, rise, flow, vw;
    // These defaults are texts, not numbers, so a case's saved limit box can overwrite them one
    // for one. They are parsed with OptDbl only in RunSelect.
    std::string vyMin = "1.5", vyMax = "2.5", vwMin = "0.6", vwMax = "2.0";
    std::string airDropMax, waterDropMax, widthMax, heightMax, qtyMax = "2", margin = "1.0", capacityMargin;
    std::string aspectMax = "4", heightMin = "300";
    // --margin always holds a text, either its default or the case's, so only this option's count
    // shows whether the user typed it. RunSelect uses that count to refuse --margin next to
    // --capacity-margin.
    CLI::Option* marginOption = nullptr;
    std::string rows, finPitches, circuits, tubes;
    // The option pointers tell a list that was given, even given empty, apart from one that was
    // left out. A list that was left out keeps the selection's own default of all entries.
    CLI::Option *rowsOption = nullptr, *finPitchOption = nullptr, *circuitsOption = nullptr;
    // TakeCaseSelection sets these flags so that RunSelect parses the case's tick lists even
    // though the options' counts are zero. A case with nothing ticked then gives an empty list,
    // and Choices refuses it.
    bool rowsFromCase = false, finPitchesFromCase = false, circuitsFromCase = false;
    std::string casePath;
    std::string rank = "weight";
    std::string basis = "physical";
    std::string casingWidth, casingHeight;
    HeatingOptionTexts heating;
    // 0 lists every offered coil. A negative value is refused in RunSelect.
    int top = 20;
    bool json = false, csv = false;
    // RegisterSelect sets this pointer before any callback can run. TakeCaseSelection reads option
    // counts through it, so it must not be null when a case is loaded.
    CLI::App* cmd = nullptr;
};

// Ticked entries of an option group as a list option takes them ("2.1,2.6"), each caption's
// leading number.
template <size_t N, size_t M>
std::string TickedList(const std::array<bool, N>& ticks, const std::array<const char*, M>& captions,
                       size_t first = 0) {
    // Each ticked entry k adds the leading number of captions[first + k], written by DblStr, so
    // the caller must keep first + N within M. For example, ticks {true, false, true} over
    // captions whose leading numbers are 4, 6 and 8 give "4,8".
    std::string out;
    for (size_t k = 0; k < N; ++k)
        if (ticks[k]) out += (out.empty() ? "" : ",") + DblStr(NumVal(captions[first + k]));
    return out;
}

// A design case's selection settings where the command line does not give them, so that the case
// selects as the window that saved it: the water side, the limit boxes, the shapes, the row, fin
// pitch, circuit and tube ticks, the ranking, the basis and the casing (typed, or the air-flow
// panel's inner size). The duty, the fluid and the fouling come with the case's panels.
void TakeCaseSelection(const DesignCase& c, SelectOptions& o) {
    // An option counts as given when it appears on the command line. The name is looked up with
    // its dashes, as CLI11 registered it. Each setting below is taken from the case only where
    // this returns false, so the command line always wins.
    auto given = [&](const char* name) { return o.cmd->count(name) > 0; };
    const SelectionTexts& t = c.selection;
    // The case's water side replaces the options only when none of the four was typed. A typed
    // side would otherwise clash with the case's side and trip the one-side rule in RunSelect.
    // waterSide is clamped to 0..3, so an out-of-range index still picks a slot. For example,
    // waterSide 2 puts t.water[2] into o.flow.
    if (!given("--tw2") && !given("--water-rise") && !given("--water-flow") && !given("--vw")) {
        std::string* sides[4] = {&o.tw2, &o.rise, &o.flow, &o.vw};
        *sides[std::clamp(t.waterSide, 0, 3)] = t.water[std::clamp(t.waterSide, 0, 3)];
    }
    // The entries follow the order of t.limits; entry k takes t.limits[k]. A case's text replaces
    // the default text too, so a saved "" also replaces a default such as "1.5".
    const std::pair<const char*, std::string*> limits[10] = {{"--vy-min", &o.vyMin},
                                                             {"--vy-max", &o.vyMax},
                                                             {"--vw-min", &o.vwMin},
                                                             {"--vw-max", &o.vwMax},
                                                             {"--air-drop-max", &o.airDropMax},
                                                             {"--water-drop-max", &o.waterDropMax},
                                                             {"--margin", &o.margin},
                                                             {"--width-max", &o.widthMax},
                                                             {"--height-max", &o.heightMax},
                                                             {"--qty-max", &o.qtyMax}};
    for (int k = 0; k < 10; ++k)
        if (!given(limits[k].first)) *limits[k].second = t.limits[k];
    if (!given("--aspect-max")) o.aspectMax = t.shape[0];
    if (!given("--height-min")) o.heightMin = t.shape[1];
    // The eight row ticks are the case's six t.rows followed by its two moreRows. This is the
    // order TickedList pairs with SelectionRowCaptions.
    if (!given("--rows")) {
        std::array<bool, 8> rows{};
        for (int k = 0; k < 6; ++k)
            rows[k] = t.rows[k];
        rows[6] = t.moreRows[0], rows[7] = t.moreRows[1];
        o.rows = TickedList(rows, SelectionRowCaptions());
        // This flag makes RunSelect parse the list even when no tick was set. It does so because
        // the list was not typed and the option's count stays zero.
        o.rowsFromCase = true;
    }
    if (!given("--fin-pitch")) {
        o.finPitches = TickedList(t.finPitches, FinPitchCaptions());
        o.finPitchesFromCase = true;
    }
    if (!given("--circuits")) {
        o.circuits = TickedList(t.circuits, WaterCircuitCaptions());
        o.circuitsFromCase = true;
    }
    // Tubes are joined as the size texts themselves, not re-formatted, and only up to the shorter
    // of the tick and size lists. Nothing ticked leaves o.tubes empty, so RunSelect keeps the
    // selection's default tubes.
    if (!given("--tubes")) {
        const auto sizes = SelectionTubeSizes();
        o.tubes.clear();
        for (size_t k = 0; k < t.tubes.size() && k < sizes.size(); ++k)
            if (t.tubes[k]) o.tubes += (o.tubes.empty() ? "" : ",") + sizes[k];
    }
    // at() throws std::out_of_range when a saved index lies past the names, instead of reading
    // beyond them.
    if (!given("--rank")) o.rank = SelectionRankNames().at(t.rank);
    if (!given("--basis")) o.basis = SelectionBasisNames().at(t.basis);
    // Both casing options must be absent before the case's casing is used. A typed casing comes
    // first. Without one, the inner size is the air-flow panel's outer size less two panel
    // thicknesses. For example, 1000 x 800 with a 50 panel gives 900 x 700. If any of the three
    // texts fails to parse, or a side would not be positive, the casing stays unset and imposes no
    // limit.
    if (!given("--casing-width") && !given("--casing-height")) {
        if (t.casing) {
            o.casingWidth = (*t.casing)[0], o.casingHeight = (*t.casing)[1];
        } else {
            const auto w = StrictDbl(c.casing.width), h = StrictDbl(c.casing.height),
                       p = StrictDbl(c.casing.panel);
            if (w && h && p && *w - 2 * *p > 0 && *h - 2 * *p > 0)
                o.casingWidth = DblStr(*w - 2 * *p), o.casingHeight = DblStr(*h - 2 * *p);
        }
    }
}

// A list option such as "4,6,8" as indices into the window's captions; each entry is compared with
// the caption's leading number ("6" matches "6排", "1.0" and "1" match "1.0倍水通路").
template <size_t N>
std::vector<int> Choices(const std::string& option, const std::string& text,
                         const std::array<const char*, N>& captions) {
    // Each comma-separated item must parse as a number equal to some caption's leading number. The
    // result is the list of caption indices with duplicates dropped, sorted ascending. For
    // example, "8,4,4" gives the indices of 4 and 8, in that order, whatever order they were typed
    // in.
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const auto v = StrictDbl(item);
        if (!v) throw UsageError(option + ": '" + item + "' is not a number");
        int found = -1;
        for (size_t k = 0; k < N; ++k)
            if (NumVal(captions[k]) == *v) found = static_cast<int>(k);
        if (found < 0) {
            std::string offered;
            for (const char* c : captions)
                offered += (offered.empty() ? "" : ", ") + DblStr(NumVal(c));
            throw UsageError(option + ": " + item + " is not offered (" + offered + ")");
        }
        // A repeated item adds its index once, so the selection does not rate the same choice
        // twice.
        if (std::find(out.begin(), out.end(), found) == out.end()) out.push_back(found);
    }
    // An empty text yields no items from getline, so it ends here as "give at least one value".
    // This covers a typed empty list and a case that ticked nothing.
    if (out.empty()) throw UsageError(option + ": give at least one value");
    std::sort(out.begin(), out.end());
    return out;
}

// A value within lo .. hi (lo itself excluded when loOpen), as the selection window bounds the same
// box: temperatures and velocities as the check takes them, a least safety factor up to 10.
void Within(const std::string& option, double v, double lo, double hi, bool loOpen, const char* unit) {
    // The upper bound is always inclusive. With loOpen the lower bound is excluded. NaN fails both
    // comparisons and is refused. For example, --vw 0 with lo 0 and loOpen gives "--vw 0 is
    // outside 0 .. 10 m/s (0 itself excluded)".
    if ((loOpen ? v > lo : v >= lo) && v <= hi) return;
    throw UsageError(option + " " + DblStr(v) + " is outside " + DblStr(lo) + " .. " + DblStr(hi) + unit +
                     (loOpen ? " (" + DblStr(lo) + " itself excluded)" : std::string()));
}

// An empty text means no limit and comes back as nullopt. A given value must be greater than zero;
// !(v > 0) also refuses NaN.
std::optional<double> Limit(const std::string& option, const std::string& text) {
    if (text.empty()) return std::nullopt;
    const double v = OptDbl(option, text);
    if (!(v > 0)) throw UsageError(option + ": the limit must be positive");
    return v;
}

// The check options that reproduce a coil: the duty as given (with the check's defaults where an
// input was not given and the check would use its design text), the coil and the velocity.
std::map<std::string, std::string> CheckOptionsOf(const std::map<std::string, std::string>& given,
                                                  const RatedCoil& c) {
    // The map is keyed by check option names without dashes. OptionLine later turns it into a
    // command line, and CoilJson writes it out as is.
    std::map<std::string, std::string> o;
    // The fluid and the fouling the selection rated with (a case's), so that check rates the same.
    for (const char* fluid : {"fluid", "glycol", "fouling-water", "fouling-air"})
        if (given.count(fluid)) o[fluid] = given.at(fluid);
    // The duty inputs are walked in check's input order. A given text is copied. Where an input is
    // absent, check's design default is written, so that check cannot fall back on a different
    // design text. The cases that would contradict a given input are skipped.
    for (const auto& in : CheckInputs()) {
        const std::string name = in.name;
        if (!IsDutyInput(name)) continue;
        auto it = given.find(name);
        if (it != given.end()) {
            o[name] = it->second;
            continue;
        }
        // A given altitude stands in for the pressure, so adding the default patm would give check
        // both.
        if (name == "patm" && given.count("altitude")) continue;
        // A state's humidity counts only where none of its other properties is given.
        if (name == "rh1" || name == "rh2") {
            // The third character is the state digit, so "rh1" looks for ts1, i1 or d1. Any one of
            // these already fixes the state's moisture.
            const std::string d(1, name[2]);
            if (given.count("ts" + d) || given.count("i" + d) || given.count("d" + d)) continue;
        }
        const std::string design = CheckInputDefault(name);
        if (!design.empty()) o[name] = design;
    }
    // The panel's box indices here are the same ones CoilJson and the tables read: 3 rows, 4 fin
    // pitch, 9 circuits and 11 tube outer diameter. The coil's own geometry always overwrites any
    // duty text of the same name.
    const auto panel = CoilPanelOf(c.coil);
    static const std::pair<const char*, int> boxes[] = {
        {"width", 0},     {"height", 1},        {"qty", 2},       {"rows", 3},
        {"fin-pitch", 4}, {"fin-thickness", 5}, {"circuits", 9},  {"od", 11},
        {"wall", 12},     {"tube-pitch", 13},   {"row-pitch", 14}};
    for (auto [name, box] : boxes)
        o[name] = panel[box];
    // The defaults added above may have put state-2 humidity entries in, so they are erased here.
    // mode and steam-pressure pass through only when given. vw is written only when the coil has
    // one, so an empty velocity never reaches check as an option.
    if (c.heating) {
        // A heating coil: the leaving moisture follows the entering air (no state-2 humidity), and
        // the heat source and its water side as the selection took them.
        for (const char* humidity : {"ts2", "i2", "rh2", "d2"})
            o.erase(humidity);
        for (const char* name : {"mode", "steam-pressure"})
            if (auto it = given.find(name); it != given.end()) o[name] = it->second;
        if (!c.vw.empty()) o["vw"] = c.vw;
    } else {
        // A cooling coil always carries its velocity, because check is asked to rate at the
        // velocity the selection found, even when that text is empty.
        o["vw"] = c.vw;
    }
    // The verdict's basis and limits, so that check judges the coil as the selection did.
    for (const char* name : RequirementInputNames())
        if (auto it = given.find(name); it != given.end()) o[name] = it->second;
    return o;
}

// Turns a figure's text into a JSON number. Text that StrictDbl does not accept becomes null
// instead of a string.
nlohmann::json Number(const std::string& text) {
    const auto v = StrictDbl(text);
    return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

// Builds one offered coil's object. ordered_json keeps the fields in the order they are set. The
// method's figures are texts converted by Number. The physical figures are doubles grouped under
// "physical", which is null when the coil has no physical rating.
nlohmann::ordered_json CoilJson(size_t rank, const RatedCoil& c,
                                const std::map<std::string, std::string>& options) {
    const auto panel = CoilPanelOf(c.coil);
    nlohmann::ordered_json j;
    j["rank"] = rank;
    j["label"] = CoilLabel(c.coil);
    j["options"] = options;
    j["rows"] = NumVal(panel[3]);
    j["fin_pitch_mm"] = NumVal(panel[4]);
    j["circuits"] = NumVal(panel[9]);
    j["tube_od_mm"] = NumVal(panel[11]);
    j["width_mm"] = c.coil.width;
    j["height_mm"] = c.coil.height;
    j["qty"] = c.coil.qty;
    j["face_velocity_m_s"] = Number(c.vy);
    j["water_velocity_m_s"] = Number(c.vw);
    j["water_flow_t_h"] = Number(c.flow);
    j["water_leaving_temperature_c"] = Number(c.tw2);
    // Only a heating coil carries a condensate field. An empty condensate text is written as null.
    if (c.heating)
        j["condensate_kg_h"] = c.condensate.empty() ? nlohmann::json(nullptr) : Number(c.condensate);
    j["safety_factor"] = Number(c.safety);
    j["capacity_kw"] = Number(c.capacity);
    j["exchange_area_m2"] = Number(c.fs);
    j["total_exchange_area_m2"] = c.surface;
    j["air_resistance_pa"] = Number(c.airDrop);
    j["water_resistance_kpa"] = Number(c.waterDrop);
    j["pipe"] = c.pipe;
    j["pipe_by_velocity"] = c.pipeBySpeed.dn;
    j["pipe_by_velocity_m_s"] = c.pipeBySpeed.velocity;
    j["copper_kg"] = c.weight.copperKg;
    j["aluminium_kg"] = c.weight.aluminiumKg;
    j["metal_kg"] = c.weight.TotalKg();
    j["tube_length_m"] = c.weight.tubeLengthM;
    // The physical rating of the coil, beside the method's figures above.
    nlohmann::ordered_json p;
    p["basis"] = "设计值（物理模型）";
    // The physical figures are filled only for a coil the physical model rated; otherwise the
    // group is written as null below.
    if (c.physicalOk) {
        p["capacity_kw"] = c.pCapacity;
        p["leaving_dry_bulb_c"] = c.pT2;
        p["leaving_moisture_g_kg"] = c.pD2;
        p["water_leaving_temperature_c"] = c.pTw2;
        p["air_resistance_pa"] = c.pAirDrop;
        p["water_resistance_kpa"] = c.pWaterDrop;
        p["tube_velocity_m_s"] = c.pTubeVelocity;
        p["fin_efficiency"] = c.pFinEfficiency;
    }
    j["physical"] = c.physicalOk ? p : nlohmann::ordered_json(nullptr);
    j["method_basis"] = "校核（经验公式）";
    j["findings"] = c.findings;
    return j;
}

// A physical figure rounded for the table; empty where the coil has no physical rating.
std::string Fixed(bool ok, double x, int decimals) {
    // Rounds to the given number of decimals. A coil without a physical rating gets an empty cell,
    // so CSV rows and table columns keep their places.
    return ok ? RoundStr(x, decimals) : "";
}

// Builds the option text that follows "quelvane-cli check". Duty inputs come first in check's
// input order, then the fluid and heating extras, then the requirement options. Keys found in none
// of these lists are left out of the line.
std::string OptionLine(const std::map<std::string, std::string>& options) {
    std::string line;
    for (const auto& in : CheckInputs()) {
        auto it = options.find(in.name);
        if (it == options.end()) continue;
        // Only the first option has no leading space, so the line never starts with a blank.
        line += (line.empty() ? "--" : " --") + it->first + " " + it->second;
    }
    for (const char* extra : {"fluid", "glycol", "mode", "steam-pressure", "water-drop"})
        if (auto it = options.find(extra); it != options.end()) line += " --" + it->first + " " + it->second;
    for (const char* name : RequirementInputNames())
        if (auto it = options.find(name); it != options.end()) line += " --" + it->first + " " + it->second;
    return line;
}

// The order matters. TakeCaseSelection must fill the option texts before the water side and the
// limits are parsed from them. The fluid must be applied to the duty panels before their ranges
// are checked. Every refusal is thrown as a UsageError before RunSelection starts.
void RunSelect(SelectOptions& o, CommandResult& result) {
    std::map<std::string, std::string> given = o.inputs.Given();
    // A duty option typed with an empty value is refused, so it cannot quietly fall back to a
    // default.
    for (const auto& [name, value] : given)
        if (value.empty()) throw UsageError("--" + name + ": a value is required");
    SelectionInput in;
    const DesignCase designCase = LoadCase(o.casePath);
    if (!o.casePath.empty()) TakeCaseSelection(designCase, o);
    in.duty = PanelsWithInputs(o.casePath, designCase, given);
    const physics::Fluid fluid = ApplyFluidOptions(o.fluid, in.duty);
    // A non-water fluid is recorded in given so that each coil's check options, which copy fluid
    // and glycol from given, rate with the same fluid.
    if (fluid.kind != physics::FluidKind::Water) {
        given["fluid"] = physics::FluidKey(fluid.kind);
        given["glycol"] = in.duty.glycol;
    }
    // The air flow, the water inlet temperature (and the design coil) within their physical ranges.
    if (auto problem = CoilPanelProblem(in.duty)) throw UsageError(problem->en);

    // Steam means heating mode with --steam-pressure on the command line. Hot water is heating
    // without it.
    const bool heating = HeatingChosen(o.heating, false);
    const bool steam = heating && o.heating.steamOption->count() > 0;
    if (heating) {
        // The heating check's own rules: the leaving state is its dry bulb alone; the water cools.
        for (const char* leaving : {"ts2", "i2", "rh2", "d2"})
            if (given.count(leaving))
                throw UsageError(std::string("--") + leaving +
                                 ": in heating mode the leaving moisture follows the entering air; give --t2 "
                                 "alone");
        if (!o.rise.empty())
            throw UsageError("--water-rise: in heating mode the water cools: give --water-drop");
        // Only an explicitly typed method basis is refused. A case's saved basis is not counted as
        // given, so it is quietly replaced by physical.
        if (o.cmd->count("--basis") > 0 && o.basis != "physical")
            throw UsageError("--basis: a heating coil is selected on the physical basis only (the method's "
                             "correlations are for cooling coils)");
        o.basis = "physical";
        in.heating = true;
        // A steam coil has no water side. Every water option and --tw1 is refused, and the steam
        // gauge pressure is parsed in their place.
        if (steam) {
            for (const auto& [name, text] : {std::pair<const char*, const std::string&>{"--tw2", o.tw2},
                                             {"--water-flow", o.flow},
                                             {"--vw", o.vw},
                                             {"--water-drop", o.heating.waterDrop}})
                if (!text.empty())
                    throw UsageError(std::string(name) +
                                     ": a steam coil has no water side (--steam-pressure given)");
            if (given.count("tw1"))
                throw UsageError("--tw1: a steam coil takes --steam-pressure, not a water temperature");
            in.heatSource = physics::HeatSource::Steam;
            in.steamGauge = OptDbl("--steam-pressure", o.heating.steamPressure);
        }
    }
    // sides counts the water-side options given. With none, the default rise stays: 5 K for
    // cooling and 10 K for heating. A heating --water-drop is stored as a positive
    // TemperatureRise, so 60 °C water with a 10 K drop leaves at 50 °C.
    int sides = 0;
    // Cooling: a rise of 5 K; heating: a drop of 10 K (60/50 °C water, say).
    in.water = {WaterSide::TemperatureRise, heating ? 10.0 : 5.0};
    if (heating && !o.heating.waterDrop.empty())
        in.water = {WaterSide::TemperatureRise, OptDbl("--water-drop", o.heating.waterDrop)}, ++sides;
    if (!o.tw2.empty()) in.water = {WaterSide::LeavingTemperature, OptDbl("--tw2", o.tw2)}, ++sides;
    if (!o.rise.empty()) in.water = {WaterSide::TemperatureRise, OptDbl("--water-rise", o.rise)}, ++sides;
    if (!o.flow.empty()) in.water = {WaterSide::Flow, OptDbl("--water-flow", o.flow)}, ++sides;
    if (!o.vw.empty()) in.water = {WaterSide::Velocity, OptDbl("--vw", o.vw)}, ++sides;
    // Each option given overwrites in.water in turn, so the count, not the last value, decides
    // whether to refuse. --water-rise was already refused in heating, so there the drop is the
    // only rise.
    if (sides > 1)
        throw UsageError(heating ? "give only one of --tw2, --water-drop, --water-flow and --vw"
                                 : "give only one of --tw2, --water-rise, --water-flow and --vw");
    // The ranges follow the selection window's boxes. A leaving temperature may be exactly -50 °C,
    // but a zero rise, flow or velocity is refused because a value of 0 cannot be used.
    switch (in.water.kind) {
    case WaterSide::LeavingTemperature:
        Within("--tw2", in.water.value, -50, 100, false, " °C");
        break;
    case WaterSide::TemperatureRise:
        Within(heating ? "--water-drop" : "--water-rise", in.water.value, 0, 100, true, " K");
        break;
    case WaterSide::Flow:
        Within("--water-flow", in.water.value, 0, 1e6, true, " t/h");
        break;
    case WaterSide::Velocity:
        Within("--vw", in.water.value, 0, 10, true, " m/s");
        break;
    }
    // Exactly one output format is printed, so the two flags exclude each other. This is checked
    // before any limit is parsed.
    if (o.json && o.csv) throw UsageError("give only one of --json and --csv");

    SelectionLimits& L = in.limits;
    L.faceVelocityMin = OptDbl("--vy-min", o.vyMin);
    L.faceVelocityMax = OptDbl("--vy-max", o.vyMax);
    L.waterVelocityMin = OptDbl("--vw-min", o.vwMin);
    L.waterVelocityMax = OptDbl("--vw-max", o.vwMax);
    // The minimum velocities may be 0, but the maximum ones must be above 0. Each pair must then
    // be ordered, so 2.5 for --vy-min with 1.5 for --vy-max is refused.
    Within("--vy-min", L.faceVelocityMin, 0, 10, false, " m/s");
    Within("--vy-max", L.faceVelocityMax, 0, 10, true, " m/s");
    Within("--vw-min", L.waterVelocityMin, 0, 10, false, " m/s");
    Within("--vw-max", L.waterVelocityMax, 0, 10, true, " m/s");
    if (L.faceVelocityMin > L.faceVelocityMax) throw UsageError("--vy-min lies above --vy-max");
    if (L.waterVelocityMin > L.waterVelocityMax) throw UsageError("--vw-min lies above --vw-max");
    L.airDropMax = Limit("--air-drop-max", o.airDropMax);
    L.waterDropMax = Limit("--water-drop-max", o.waterDropMax);
    L.widthMax = Limit("--width-max", o.widthMax);
    L.heightMax = Limit("--height-max", o.heightMax);
    // Only a whole number of coils from 1 to 6 is accepted. StrictInt refuses text such as "2.5".
    const auto qty = StrictInt(o.qtyMax);
    if (!qty || *qty < 1 || *qty > 6) throw UsageError("--qty-max: a whole number 1 .. 6");
    L.qtyMax = *qty;
    L.aspectMax = OptDbl("--aspect-max", o.aspectMax);
    if (!(L.aspectMax > 0)) throw UsageError("--aspect-max: the width-to-height ratio must be positive");
    L.heightMin = OptDbl("--height-min", o.heightMin);
    if (!(L.heightMin >= 0)) throw UsageError("--height-min: the least height must not be negative");
    // The positive check gives its own message before Within caps the ratio at 10.
    L.margin = OptDbl("--margin", o.margin);
    if (!(L.margin > 0)) throw UsageError("--margin: the least capacity ratio must be positive");
    Within("--margin", L.margin, 0, 10, true, "");
    if (!o.capacityMargin.empty()) {
        // The check's --capacity-margin in %: the same limit as --margin 1 + m / 100.
        if (o.marginOption->count() > 0) throw UsageError("give only one of --margin and --capacity-margin");
        RequirementTexts t;
        t.capacityMargin = o.capacityMargin;
        std::string en;
        // The percentage is read the way check reads it, and the resulting factor replaces
        // L.margin. A bad text is reported with the English problem under the option's name.
        const auto limits = RequirementLimitsFromTexts(t, &en, nullptr);
        if (!limits) throw UsageError("--capacity-margin: " + en);
        L.margin = limits->capacityFactor;
    }
    // A list option given empty (an unset shell variable) is refused, not read as "all".
    if (o.rowsOption->count() > 0 || o.rowsFromCase)
        L.rows = Choices("--rows", o.rows, SelectionRowCaptions());
    if (o.finPitchOption->count() > 0 || o.finPitchesFromCase)
        L.finPitches = Choices("--fin-pitch", o.finPitches, FinPitchCaptions());
    if (o.circuitsOption->count() > 0 || o.circuitsFromCase)
        L.circuits = Choices("--circuits", o.circuits, WaterCircuitCaptions());
    // CLI11's IsMember only guards the command line. Names set from a case bypass it, so both
    // names are checked again here.
    const auto rank = RankFromName(o.rank);
    const auto basis = BasisFromName(o.basis);
    if (!rank) throw UsageError("--rank: '" + o.rank + "' is not a ranking");
    if (!basis) throw UsageError("--basis: '" + o.basis + "' is not a basis");
    in.rank = *rank;
    in.basis = *basis;
    // Tube sizes are matched as numbers against the size texts, the same way Choices matches
    // captions, with duplicates dropped and the indices sorted. An empty text keeps the
    // selection's default tubes.
    if (!o.tubes.empty()) {
        // Tube sizes by outer diameter, e.g. 9.52,12.7,15.88.
        const std::vector<std::string> sizes = SelectionTubeSizes();
        L.tubes.clear();
        std::stringstream list(o.tubes);
        for (std::string item; std::getline(list, item, ',');) {
            const auto v = StrictDbl(item);
            if (!v) throw UsageError("--tubes: '" + item + "' is not a number");
            int found = -1;
            for (size_t k = 0; k < sizes.size(); ++k)
                if (NumVal(sizes[k]) == *v) found = static_cast<int>(k);
            if (found < 0) {
                std::string offered;
                for (const auto& od : sizes)
                    offered += (offered.empty() ? "" : ", ") + od;
                throw UsageError("--tubes: " + item + " mm is not offered (" + offered + ")");
            }
            if (std::find(L.tubes.begin(), L.tubes.end(), found) == L.tubes.end()) L.tubes.push_back(found);
        }
        if (L.tubes.empty()) throw UsageError("--tubes: give at least one tube size");
        std::sort(L.tubes.begin(), L.tubes.end());
    }
    // An empty casing text imposes no limit. A given one must be positive.
    L.casingWidth = Limit("--casing-width", o.casingWidth);
    L.casingHeight = Limit("--casing-height", o.casingHeight);
    // 0 means all, and any negative count is refused. This is the last check made before rating
    // starts.
    if (o.top < 0) throw UsageError("--top: 0 (all) or more");

    // dutyFailed means no coil could be rated. A refused input becomes a usage error. Any other
    // failure prints "failed:" with the problem on stderr, sets kExitProblem and prints no table.
    const SelectionResult r = RunSelection(in);
    if (r.dutyFailed) {
        if (r.inputRefused) throw UsageError(r.dutyProblem);
        std::cerr << "failed: " << r.dutyProblem << "\n";
        result.exitCode = kExitProblem;
        return;
    }
    // The check options of each coil carry the duty as this selection took it: from a case, its texts.
    std::map<std::string, std::string> duty = o.casePath.empty() ? given : DutyInputsOf(in.duty);
    // and the verdict's basis and limits as check takes them.
    duty["basis"] = BasisName(in.basis);
    // vy-max goes along because check's --vy-max is a requirement. The minimum velocities are not
    // requirements of check and are not written.
    duty["vy-max"] = o.vyMax;
    // A ratio margin other than 1 is turned into check's percentage. For example, --margin 1.15
    // gives (1.15 - 1) x 100 rounded to six decimals, that is 15. A margin of exactly 1 writes
    // nothing.
    if (!o.capacityMargin.empty())
        duty["capacity-margin"] = o.capacityMargin;
    else if (L.margin != 1)
        duty["capacity-margin"] = RoundStr((L.margin - 1) * 100, 6);
    const std::pair<const char*, const std::string*> limits[] = {{"air-drop-max", &o.airDropMax},
                                                                 {"water-drop-max", &o.waterDropMax},
                                                                 {"casing-width", &o.casingWidth},
                                                                 {"casing-height", &o.casingHeight}};
    // Only the limits that were given are passed on, so an absent limit stays absent in check too.
    for (const auto& [name, text] : limits)
        if (!text->empty()) duty[name] = *text;
    // Zero fouling is left out, so the check line stays short.
    for (const auto& [name, text] :
         {std::pair<const char*, const std::string&>{"fouling-water", in.duty.foulingWater},
          {"fouling-air", in.duty.foulingAir}})
        if (NumVal(text) != 0) duty[name] = text;
    if (fluid.kind != physics::FluidKind::Water) {
        duty["fluid"] = physics::FluidKey(fluid.kind);
        duty["glycol"] = in.duty.glycol;
    }
    // The check options switch check to heating. The basis is dropped because a heating coil is
    // selected on the physical basis only.
    if (heating) {
        // check --mode heating with the coil's own velocity (below) and the heat source.
        duty["mode"] = "heating";
        duty.erase("basis");
        if (steam) duty["steam-pressure"] = o.heating.steamPressure;
    }
    // With --top 0 every offered coil is shown. Otherwise at most top coils are shown: --top 5
    // with three offered shows three.
    const size_t shown = o.top == 0 ? r.offered.size() : std::min<size_t>(o.top, r.offered.size());

    // The JSON object carries the mode, basis and ranking, the counts of coils enumerated, rated,
    // skipped and offered, and how many coils each criterion rejected. It also lists every shown
    // coil with its check options. reason is null unless nothing was offered.
    if (o.json) {
        nlohmann::ordered_json j;
        j["mode"] = heating ? "heating" : "cooling";
        j["basis"] = BasisName(in.basis);
        j["rank_by"] = RankName(in.rank);
        j["enumerated"] = r.enumerated;
        j["rated"] = r.rated;
        j["skipped"] = r.skipped;
        j["offered"] = r.offered.size();
        nlohmann::ordered_json rejected = nlohmann::ordered_json::object();
        // Every criterion appears in the object, even one that rejected nothing, because the loop
        // runs over all kCriterionCount of them.
        for (int c = 0; c < kCriterionCount; ++c)
            rejected[CriterionName(Criterion(c))] = r.rejected[c];
        j["rejected"] = rejected;
        j["coils"] = nlohmann::ordered_json::array();
        for (size_t k = 0; k < shown; ++k)
            j["coils"].push_back(CoilJson(k + 1, r.offered[k], CheckOptionsOf(duty, r.offered[k])));
        j["reason"] = r.offered.empty() ? nlohmann::ordered_json(r.whyNone) : nlohmann::ordered_json(nullptr);
        std::cout << j.dump() << "\n";
    } else if (o.csv) {
        // The CSV header has 29 columns, matched one for one by the format below. The width is
        // printed as an integer, while the height goes through DblStr. The last column is the
        // check option line.
        std::printf(
            "rank,rows,fin_pitch_mm,circuits,width_mm,height_mm,qty,face_velocity_m_s,water_velocity_m_s,"
            "water_flow_t_h,water_leaving_temperature_c,safety_factor,capacity_kw,exchange_area_m2,"
            "air_resistance_pa,water_resistance_kpa,pipe,pipe_by_velocity,physical_capacity_kw,"
            "physical_leaving_dry_bulb_c,physical_leaving_moisture_g_kg,physical_water_leaving_temperature_c,"
            "physical_air_resistance_pa,physical_water_resistance_kpa,copper_kg,aluminium_kg,metal_kg,"
            "tube_length_m,options\n");
        for (size_t k = 0; k < shown; ++k) {
            const RatedCoil& c = r.offered[k];
            const auto panel = CoilPanelOf(c.coil);
            std::printf(
                "%zu,%s,%s,%s,%d,%s,%d,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n",
                k + 1, panel[3].c_str(), panel[4].c_str(), panel[9].c_str(), c.coil.width,
                DblStr(c.coil.height).c_str(), c.coil.qty, c.vy.c_str(), c.vw.c_str(), c.flow.c_str(),
                c.tw2.c_str(), c.safety.c_str(), c.capacity.c_str(), c.fs.c_str(), c.airDrop.c_str(),
                c.waterDrop.c_str(), c.pipe.c_str(), c.pipeBySpeed.dn.c_str(),
                Fixed(c.physicalOk, c.pCapacity, 2).c_str(), Fixed(c.physicalOk, c.pT2, 2).c_str(),
                Fixed(c.physicalOk, c.pD2, 3).c_str(), Fixed(c.physicalOk, c.pTw2, 2).c_str(),
                Fixed(c.physicalOk, c.pAirDrop, 0).c_str(), Fixed(c.physicalOk, c.pWaterDrop, 1).c_str(),
                RoundStr(c.weight.copperKg, 1).c_str(), RoundStr(c.weight.aluminiumKg, 1).c_str(),
                RoundStr(c.weight.TotalKg(), 1).c_str(), RoundStr(c.weight.tubeLengthM, 1).c_str(),
                OptionLine(CheckOptionsOf(duty, c)).c_str());
        }
    } else {
        // The summary line is printed even when no coil is shown. The column header follows only
        // when there is at least one row.
        std::printf("%zu coils in the family, %zu rated, %zu offered; ranked by %s on the %s basis\n",
                    r.enumerated, r.rated, r.offered.size(), RankName(in.rank), BasisName(in.basis));
        // The physical rating's figures (设计值) first, then the method's safety factor (校核).
        if (shown > 0)
            std::printf(
                "%4s %4s %4s %4s %18s %5s %5s %6s %7s %6s %6s %6s %6s %7s %5s %7s %6s %6s %6s %-8s %s\n",
                "rank", "rows", "FP", "Fl", "width x height x n", "Vy", "Vw", "t/h", "Qp kW", "t2p", "d2p",
                "Tw2p", "air Pa", "wat kPa", "SF", "QtyxFs", "Cu kg", "Al kg", "tube m", "pipe",
                "by velocity");
        for (size_t k = 0; k < shown; ++k) {
            const RatedCoil& c = r.offered[k];
            const auto panel = CoilPanelOf(c.coil);
            // The face is written as width x height x qty in millimetres, with the count of coils
            // last.
            const std::string face = std::to_string(c.coil.width) + " x " + DblStr(c.coil.height) + " x " +
                                     std::to_string(c.coil.qty);
            std::printf(
                "%4zu %4s %4s %4s %18s %5s %5s %6s %7s %6s %6s %6s %6s %7s %5s %7s %6s %6s %6s %-8s %s\n",
                k + 1, panel[3].c_str(), panel[4].c_str(), panel[9].c_str(), face.c_str(), c.vy.c_str(),
                c.vw.c_str(), c.flow.c_str(), Fixed(c.physicalOk, c.pCapacity, 1).c_str(),
                Fixed(c.physicalOk, c.pT2, 2).c_str(), Fixed(c.physicalOk, c.pD2, 2).c_str(),
                Fixed(c.physicalOk, c.pTw2, 2).c_str(), Fixed(c.physicalOk, c.pAirDrop, 0).c_str(),
                Fixed(c.physicalOk, c.pWaterDrop, 1).c_str(), c.safety.c_str(),
                RoundStr(c.surface, 1).c_str(), RoundStr(c.weight.copperKg, 1).c_str(),
                RoundStr(c.weight.aluminiumKg, 1).c_str(), RoundStr(c.weight.tubeLengthM, 0).c_str(),
                c.pipe.c_str(), c.pipeBySpeed.dn.c_str());
        }
        // Only the top-ranked coil gets a ready-made check command, built from the same options as
        // its JSON or CSV entry.
        if (shown > 0)
            std::printf("check the first: quelvane-cli check %s\n",
                        OptionLine(CheckOptionsOf(duty, r.offered[0])).c_str());
    }
    // This runs after any of the three outputs, so even JSON output is followed by the reasons on
    // stderr and the kExitProblem exit code when nothing fits.
    if (r.offered.empty()) {
        std::cerr << "nothing fits:";
        for (const auto& line : r.whyNone)
            std::cerr << "\n  " << line;
        std::cerr << "\n";
        result.exitCode = kExitProblem;
    }
}

} // namespace

// The options live in a shared_ptr captured by the callback, so they outlive this function. result
// is captured by reference and must outlive parsing. The callback runs only when select is chosen,
// after CLI11 has filled every bound field.
void RegisterSelect(CLI::App& app, CommandResult& result) {
    auto opts = std::make_shared<SelectOptions>();
    CLI::App* cmd =
        app.add_subcommand("select", "Selection: the coils of the coil settings family that meet a duty");
    opts->cmd = cmd;
    cmd->footer(
        "The duty options are those of check; the water side is one of --tw2, --water-rise, --water-flow\n"
        "and --vw (default: a rise of 5 K). Example:\n"
        "  quelvane-cli select --t1 27 --ts1 19.5 --t2 14 --ts2 13.5 --airflow 10000 --tw1 7 --tw2 12 "
        "--json\n"
        "A heating coil (--mode heating): --t2 is the wanted leaving dry bulb, hot water from --tw1 with\n"
        "--tw2, --water-drop (default 10 K), --water-flow or --vw, or steam with --steam-pressure, e.g.\n"
        "  quelvane-cli select --mode heating --t1 -5 --rh1 60 --t2 20 --airflow 6000 --tw1 60 --tw2 50\n"
        "Exit code 3 when no coil fits, with the reason on stderr.");
    opts->inputs.AddTo(*cmd, true);
    AddFluidOptions(*cmd, opts->fluid);
    AddCaseOption(cmd, opts->casePath);
    AddHeatingOptions(*cmd, opts->heating, true);
    // The four water-side options are plain texts, and an empty text means not given. That is how
    // RunSelect counts them and how TakeCaseSelection fills one.
    cmd->add_option("--tw2", opts->tw2, "leaving water temperature, °C");
    cmd->add_option("--water-rise", opts->rise, "water temperature rise Tw2 - Tw1, K");
    cmd->add_option("--water-flow", opts->flow, "water flow of all coils, t/h");
    cmd->add_option("--vw", opts->vw, "water velocity in the tubes, m/s (as check takes it)");
    cmd->add_option("--vy-min", opts->vyMin, "least face velocity, m/s")->capture_default_str();
    cmd->add_option("--vy-max", opts->vyMax, "largest face velocity, m/s")->capture_default_str();
    cmd->add_option("--vw-min", opts->vwMin, "least water velocity, m/s")->capture_default_str();
    cmd->add_option("--vw-max", opts->vwMax, "largest water velocity, m/s")->capture_default_str();
    cmd->add_option("--air-drop-max", opts->airDropMax, "largest air pressure drop, Pa");
    cmd->add_option("--water-drop-max", opts->waterDropMax, "largest water pressure drop, kPa");
    cmd->add_option("--width-max", opts->widthMax, "largest coil width, mm (family: 250 .. 3200)");
    cmd->add_option("--height-max", opts->heightMax, "largest coil height, mm (family: 228 .. 1672)");
    cmd->add_option("--qty-max", opts->qtyMax, "most coils in one casing (stacked or side by side), 1 .. 6")
        ->capture_default_str();
    cmd->add_option("--aspect-max", opts->aspectMax, "largest width-to-height ratio of one coil")
        ->capture_default_str();
    cmd->add_option("--height-min", opts->heightMin, "least coil height, mm")->capture_default_str();
    // The list options' pointers are kept so that RunSelect can tell an empty typed list, which it
    // refuses, from a list left out.
    opts->rowsOption =
        cmd->add_option("--rows", opts->rows,
                        "rows to consider, e.g. 4,6,8 (default all: 1,2,3,4,6,8,10,12; 10 and 12 on the "
                        "physical basis only)");
    opts->finPitchOption = cmd->add_option("--fin-pitch", opts->finPitches,
                                           "fin pitches to consider, mm, e.g. 2.1,2.6 (default all)");
    opts->circuitsOption = cmd->add_option("--circuits", opts->circuits,
                                           "water-circuit factors to consider, e.g. 1.0,2.0 (default all)");
    // The pointer is kept so that --margin can be told apart from its default when
    // --capacity-margin is also given.
    opts->marginOption =
        cmd->add_option("--margin", opts->margin, "least capacity over the duty's, as a ratio")
            ->capture_default_str();
    cmd->add_option("--capacity-margin", opts->capacityMargin,
                    "capacity margin over the duty's, % (as check takes it)");
    // IsMember refuses unknown names at parse time. capture_default_str shows the default text in
    // the help.
    cmd->add_option("--rank", opts->rank,
                    "ranking: weight (copper and aluminium, kg: the estimate of cost; then air drop), "
                    "surface (Qty x Fs, then air drop), air-drop, water-drop, safety")
        ->check(CLI::IsMember({"weight", "surface", "air-drop", "water-drop", "safety"}))
        ->capture_default_str();
    cmd->add_option(
           "--basis", opts->basis,
           "what decides a coil meets the duty: physical (the physical rating's capacity, leaving dry "
           "bulb and moisture, and its pressure drops) or method (the check's safety factor and drops)")
        ->check(CLI::IsMember({"physical", "method"}))
        ->capture_default_str();
    cmd->add_option("--tubes", opts->tubes,
                    "tube outer diameters to consider, mm, e.g. 9.52,12.7,15.88 "
                    "(default: 15.88, the coil settings window's own tubes)");
    cmd->add_option("--casing-width", opts->casingWidth,
                    "inner width of the casing, mm: coils side by side or stacked must fit");
    cmd->add_option("--casing-height", opts->casingHeight, "inner height of the casing, mm");
    cmd->add_option("--top", opts->top, "list the first N offered coils (0: all)")->capture_default_str();
    cmd->add_flag("--json", opts->json, "print one JSON object");
    cmd->add_flag("--csv", opts->csv, "print CSV, one offered coil a row");
    // RunSelect throws UsageError for refused input, and the caller of the parse is left to handle
    // it. Its exit code is set through result.
    cmd->callback([opts, &result] { RunSelect(*opts, result); });
}

} // namespace quelvane::cli
