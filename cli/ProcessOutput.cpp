#include "ProcessOutput.h"

#include <cstdio>

#include "CliSupport.h"
#include "numbers/NumText.h"

namespace quelvane::cli {

namespace {

std::optional<float> PointT(const std::optional<ProcessPoint>& p) {
    return p ? std::optional<float>(p->t) : std::nullopt;
}
std::optional<float> PointD(const std::optional<ProcessPoint>& p) {
    return p ? std::optional<float>(p->d) : std::nullopt;
}
std::optional<float> PointI(const std::optional<ProcessPoint>& p) {
    return p ? std::optional<float>(p->i) : std::nullopt;
}

} // namespace

std::vector<AnalysisField> AnalysisFields(const ProcessAnalysis& a) {
    return {
        {"adp_c", PointT(a.adp)},
        {"adp_d_g_kg", PointD(a.adp)},
        {"adp_i_kj_kg", PointI(a.adp)},
        {"bypass_factor", a.bypassFactor},
        {"contact_factor", a.contactFactor},
        {"contact_factor_e", a.contactFactorE},
        {"shr", a.shr},
        {"sensible_kw", a.sensibleKw},
        {"latent_kw", a.latentKw},
        {"required_kw", a.requiredKw},
        {"condensate_kg_h", a.condensateKgH},
        {"achievable_t_c", PointT(a.achievable)},
        {"achievable_d_g_kg", PointD(a.achievable)},
        {"achievable_i_kj_kg", PointI(a.achievable)},
        {"delivered_kw", a.deliveredKw},
        {"air_mass_kg_s", a.airMassKgS},
    };
}

const std::vector<std::string>& AnalysisKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& f : AnalysisFields(ProcessAnalysis{}))
            k.push_back(f.key);
        k.push_back("adp_note");
        return k;
    }();
    return keys;
}

std::string AdpNote(const ProcessAnalysis& a) {
    return a.adp ? std::string() : std::string(AdpMissText(a.adpMiss));
}

void AddAnalysisJson(nlohmann::ordered_json& j, const ProcessAnalysis& a) {
    for (const auto& f : AnalysisFields(a))
        j[f.key] = f.value ? nlohmann::ordered_json(JsonSng(*f.value)) : nlohmann::ordered_json(nullptr);
    const std::string note = AdpNote(a);
    j["adp_note"] = note.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(note);
}

void PrintAnalysis(const ProcessAnalysis& a) {
    auto line = [](const char* what, const std::optional<float>& v, int decimals, const char* unit) {
        std::printf("  %-24s%10s %s\n", what, v ? RoundStr(*v, decimals).c_str() : "-", unit);
    };
    std::printf("Process analysis\n");
    line("apparatus dew point", PointT(a.adp), 2, "°C");
    line("  its moisture content", PointD(a.adp), 3, "g/kg");
    if (!a.adp) std::printf("  (none: %s)\n", AdpMissText(a.adpMiss));
    line("bypass factor", a.bypassFactor, 3, "");
    line("contact factor", a.contactFactor, 3, "");
    line("contact factor E'", a.contactFactorE, 3, "");
    line("sensible heat ratio", a.shr, 3, "");
    line("sensible capacity", a.sensibleKw, 1, "kW");
    line("latent capacity", a.latentKw, 1, "kW");
    line("required capacity", a.requiredKw, 1, "kW");
    line("condensate", a.condensateKgH, 1, "kg/h");
    line("achievable leaving t", PointT(a.achievable), 2, "°C");
    line("  its moisture content", PointD(a.achievable), 3, "g/kg");
    line("  its enthalpy", PointI(a.achievable), 2, "kJ/kg");
    line("delivered capacity", a.deliveredKw, 1, "kW");
    std::printf("  (per kg of dry air, air mass flow G*rho1/3600 = %s kg/s taken as dry air)\n",
                RoundStr(a.airMassKgS, 4).c_str());
}

} // namespace quelvane::cli
