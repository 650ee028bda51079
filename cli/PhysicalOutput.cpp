#include "PhysicalOutput.h"

#include <cstdio>
#include <cstdlib>

#include "numbers/NumText.h"

namespace quelvane::cli {

namespace {

// x rounded to n decimals (half to even, as every shown figure).
double Rounded(double x, int decimals) {
    return std::strtod(RoundStr(x, decimals).c_str(), nullptr);
}

struct Figure {
    const char* key;
    double physics::PhysicalRating::*member;
    int decimals;
    const char* label;
    const char* unit;
};

const Figure kFigures[] = {
    {"t2_c", &physics::PhysicalRating::t2, 2, "leaving dry bulb", "°C"},
    {"d2_g_kg", &physics::PhysicalRating::d2, 3, "leaving moisture content", "g/kg"},
    {"rh2_pct", &physics::PhysicalRating::rh2, 1, "leaving relative humidity", "%"},
    {"ts2_c", &physics::PhysicalRating::ts2, 2, "leaving wet bulb", "°C"},
    {"q_total_kw", &physics::PhysicalRating::qTotal, 2, "total capacity", "kW"},
    {"q_sensible_kw", &physics::PhysicalRating::qSensible, 2, "sensible capacity", "kW"},
    {"shr", &physics::PhysicalRating::shr, 3, "sensible heat ratio", ""},
    {"condensate_kg_h", &physics::PhysicalRating::condensate, 2, "condensate", "kg/h"},
    {"tw2_c", &physics::PhysicalRating::tw2, 2, "leaving water", "°C"},
    {"wet_fraction", &physics::PhysicalRating::wetFraction, 3, "wet share of the surface", ""},
    {"dp_air_pa", &physics::PhysicalRating::dpAir, 1, "air pressure drop", "Pa"},
    {"dp_water_kpa", &physics::PhysicalRating::dpWater, 2, "water pressure drop", "kPa"},
    {"ua_w_k", &physics::PhysicalRating::ua, 1, "overall UA (dry)", "W/K"},
    {"air_h_w_m2k", &physics::PhysicalRating::airH, 2, "air-side coefficient", "W/(m2 K)"},
    {"water_h_w_m2k", &physics::PhysicalRating::waterH, 1, "water-side coefficient", "W/(m2 K)"},
    {"fin_efficiency", &physics::PhysicalRating::finEfficiency, 4, "fin efficiency (dry)", ""},
};

} // namespace

std::vector<PhysicalField> PhysicalFields(const physics::PhysicalRating& r) {
    std::vector<PhysicalField> out;
    for (const auto& f : kFigures)
        out.push_back({f.key, r.ok ? std::optional<double>(Rounded(r.*f.member, f.decimals)) : std::nullopt});
    return out;
}

const std::vector<std::string>& PhysicalKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& f : kFigures)
            k.push_back(f.key);
        k.push_back("notes");
        return k;
    }();
    return keys;
}

std::vector<std::string> PhysicalNotes(const physics::PhysicalRating& r) {
    if (!r.ok) return {"no physical rating: " + r.problem};
    std::vector<std::string> out;
    for (const auto& n : r.notes)
        out.push_back(n.en);
    return out;
}

nlohmann::ordered_json PhysicalJson(const physics::PhysicalRating* r) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& f : kFigures)
        j[f.key] = nullptr;
    j["notes"] = nlohmann::ordered_json::array();
    if (!r) return j;
    for (const auto& f : PhysicalFields(*r))
        if (f.value) j[f.key] = *f.value;
    j["notes"] = PhysicalNotes(*r);
    return j;
}

void PrintPhysical(const physics::PhysicalRating& r) {
    std::printf("Physical rating (published heat- and mass-transfer correlations)\n");
    if (!r.ok) {
        std::printf("  (none: %s)\n", r.problem.c_str());
        return;
    }
    for (const auto& f : kFigures)
        std::printf("  %-26s%10s %s\n", f.label, RoundStr(r.*f.member, f.decimals).c_str(), f.unit);
    if (r.fluid.kind != physics::FluidKind::Water)
        std::printf("  %-26s%s at %s °C: %s kg/m3, %s J/(kg K), %s W/(m K), %s mPa s\n", "fluid",
                    physics::FluidLabelEn(r.fluid).c_str(), RoundStr(r.fluidMean, 1).c_str(),
                    RoundStr(r.fluidProps.density, 1).c_str(), RoundStr(r.fluidProps.cp, 0).c_str(),
                    RoundStr(r.fluidProps.conductivity, 3).c_str(),
                    RoundStr(r.fluidProps.viscosity * 1000, 2).c_str());
    for (const auto& n : PhysicalNotes(r))
        std::printf("  note: %s\n", n.c_str());
}

} // namespace quelvane::cli
