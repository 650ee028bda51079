#include "CheckInputs.h"

#include <algorithm>

#include "air/Altitude.h"
#include "numbers/NumText.h"

namespace quelvane::cli {

namespace {

// Where a coil or water input lands among the panel texts.
std::string* CoilText(const std::string& name, MainPanelTexts& p) {
    static const std::pair<const char*, int> coil[] = {
        {"width", 0},     {"height", 1},        {"qty", 2},       {"rows", 3},
        {"fin-pitch", 4}, {"fin-thickness", 5}, {"circuits", 9},  {"od", 11},
        {"wall", 12},     {"tube-pitch", 13},   {"row-pitch", 14}};
    for (auto [n, box] : coil)
        if (name == n) return &p.coil[box];
    if (name == "patm") return &p.patm;
    if (name == "airflow") return &p.airflow;
    if (name == "tw1") return &p.tw1;
    if (name == "vw") return &p.vw;
    return nullptr;
}

} // namespace

const std::vector<CheckInput>& CheckInputs() {
    static const std::vector<CheckInput> inputs = {
        {"patm", "atmospheric pressure, Pa"},
        {"altitude", "site altitude, m (instead of --patm: the standard atmosphere's pressure)"},
        {"t1", "entering dry bulb, °C"},
        {"ts1", "entering wet bulb, °C (instead of --rh1)"},
        {"i1", "entering enthalpy, kJ/kg (instead of --rh1)"},
        {"rh1", "entering relative humidity, %"},
        {"d1", "entering moisture content, g/kg (instead of --rh1)"},
        {"t2", "leaving dry bulb, °C"},
        {"ts2", "leaving wet bulb, °C (instead of --rh2)"},
        {"i2", "leaving enthalpy, kJ/kg (instead of --rh2)"},
        {"rh2", "leaving relative humidity, %"},
        {"d2", "leaving moisture content, g/kg (instead of --rh2)"},
        {"width", "coil width B1, mm"},
        {"height", "coil height H1, mm"},
        {"qty", "number of coils"},
        {"rows", "tube rows (1, 2, 3, 4, 6 or 8)"},
        {"fin-pitch", "fin pitch FP, mm"},
        {"fin-thickness", "fin thickness FT, mm"},
        {"circuits", "water-circuit factor Fl (0.5, 1.0, 1.5, 2.0)"},
        {"od", "tube outer diameter OD, mm"},
        {"wall", "tube wall thickness PT, mm"},
        {"tube-pitch", "tube pitch PD, mm"},
        {"row-pitch", "row pitch RD, mm"},
        {"airflow", "air flow, m3/h"},
        {"tw1", "chilled-water inlet temperature, °C"},
        {"vw", "water velocity, m/s"},
    };
    return inputs;
}

std::string CheckInputDefault(const std::string& name) {
    // A state's wet bulb, enthalpy and moisture content have no default of their own: the state
    // is solved from its humidity unless one of them is given.
    for (const char* alone : {"ts1", "i1", "d1", "ts2", "i2", "d2"})
        if (name == alone) return {};
    const MainPanelTexts design;
    if (name == "t1") return design.state1[0];
    if (name == "rh1") return design.state1[3];
    if (name == "t2") return design.state2[0];
    if (name == "rh2") return design.state2[3];
    MainPanelTexts p;
    if (const std::string* text = CoilText(name, p)) return *text;
    return {};
}

bool IsCheckInput(const std::string& name) {
    const auto& in = CheckInputs();
    return std::any_of(in.begin(), in.end(), [&](const CheckInput& c) { return name == c.name; });
}

std::optional<std::string> ApplyCheckInputs(const std::map<std::string, std::string>& given,
                                            MainPanelTexts& p) {
    for (const auto& [name, value] : given) {
        if (!IsCheckInput(name)) return "unknown input '" + name + "'";
        if (value.empty()) continue;
        if (!StrictDbl(value)) return name + ": '" + value + "' is not a number";
    }
    auto value = [&](const std::string& name) -> const std::string* {
        auto it = given.find(name);
        return it == given.end() || it->second.empty() ? nullptr : &it->second;
    };
    for (const auto& in : CheckInputs())
        if (std::string* target = CoilText(in.name, p))
            if (const std::string* v = value(in.name)) *target = *v;
    // A site altitude gives the pressure by the standard atmosphere, in whole pascals.
    if (const std::string* z = value("altitude")) {
        if (value("patm")) return "altitude: give either a pressure (patm) or an altitude, not both";
        const double m = *StrictDbl(*z);
        if (auto problem = AltitudeProblem(m)) return "altitude: " + *problem;
        p.patm = AltitudePressureText(m);
    }

    for (int s = 1; s <= 2; ++s) {
        const std::string d = std::to_string(s);
        auto& texts = s == 1 ? p.state1 : p.state2;
        auto& known = s == 1 ? p.known1 : p.known2;
        if (const std::string* t = value("t" + d)) texts[0] = *t;
        // Rows of the panel: 1 wet bulb, 2 enthalpy, 3 humidity, 4 moisture.
        const std::string names[4] = {"ts" + d, "i" + d, "rh" + d, "d" + d};
        int chosen = -1;
        for (int k = 0; k < 4; ++k) {
            if (const std::string* v = value(names[k])) {
                if (chosen >= 0)
                    return "state " + d + ": give only one of " + names[chosen] + " and " + names[k];
                chosen = k;
                texts[k + 1] = *v;
            }
        }
        if (chosen < 0) chosen = 2;
        for (int k = 1; k <= 4; ++k)
            known[k] = (k == chosen + 1);
        known[0] = true;
        known[5] = false;
    }
    return std::nullopt;
}

bool IsDutyInput(const std::string& name) {
    static const char* const coil[] = {"width",     "height",        "qty",       "rows",
                                       "fin-pitch", "fin-thickness", "circuits",  "od",
                                       "wall",      "tube-pitch",    "row-pitch", "vw"};
    return IsCheckInput(name) &&
           std::none_of(std::begin(coil), std::end(coil), [&](const char* c) { return name == c; });
}

std::map<std::string, std::string> DutyInputsOf(const MainPanelTexts& p) {
    std::map<std::string, std::string> in{{"patm", p.patm}, {"airflow", p.airflow}, {"tw1", p.tw1}};
    for (int s = 1; s <= 2; ++s) {
        const std::string d = std::to_string(s);
        const auto& texts = s == 1 ? p.state1 : p.state2;
        const auto& known = s == 1 ? p.known1 : p.known2;
        in["t" + d] = texts[0];
        const std::string names[4] = {"ts" + d, "i" + d, "rh" + d, "d" + d};
        for (int k = 1; k <= 4; ++k)
            if (known[k]) {
                in[names[k - 1]] = texts[k];
                break;
            }
    }
    return in;
}

void CheckInputOptions::AddTo(CLI::App& cmd, bool dutyOnly) {
    for (const auto& in : CheckInputs()) {
        if (dutyOnly && !IsDutyInput(in.name)) continue;
        values[in.name] = "";
        options[in.name] = cmd.add_option(std::string("--") + in.name, values[in.name], in.help)
                               ->default_str(CheckInputDefault(in.name));
    }
}

std::map<std::string, std::string> CheckInputOptions::Given() const {
    std::map<std::string, std::string> given;
    for (const auto& [name, opt] : options)
        if (opt->count() > 0) given[name] = values.at(name);
    return given;
}

} // namespace quelvane::cli
