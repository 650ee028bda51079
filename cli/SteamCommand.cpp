// quelvane-cli steam: saturation temperature and latent heat of steam from its gauge pressure.
#include <cstdio>
#include <iostream>

#include "CliSupport.h"
#include "air/EnthalpyConvert.h"
#include "numbers/NumText.h"
#include "air/Steam.h"

namespace quelvane::cli {

namespace {

struct SteamOptions {
    std::string pressure;
    bool json = false;
};

void RunSteam(const SteamOptions& o) {
    double p = OptDbl("--pressure", o.pressure);
    if (!SteamPressureInRange(p))
        throw UsageError("--pressure: " + o.pressure +
                         " MPa lies outside 0 to 1.4 MPa; above 1.4 MPa or below zero the steam "
                         "formulas give unpredictable results");
    const double t = SteamSatTemperature(p);
    const double r = SteamLatentHeat(p);
    // Within the range both are a few hundred; the product with 4.18 cannot overflow.
    const double rKj = KcalToKj(r).value_or(0);
    SteamTexts shown = SteamPropertyTexts(p);
    const std::string kjShown = RoundStr(rKj, 0);
    if (o.json) {
        nlohmann::json j;
        j["pressure"] = JsonDbl(p);
        j["temperature"] = shown.temperature;
        j["latent_heat_kcal"] = shown.latentHeat;
        j["latent_heat_kj"] = kjShown;
        j["exact"] = {
            {"temperature", JsonDbl(t)}, {"latent_heat_kcal", JsonDbl(r)}, {"latent_heat_kj", JsonDbl(rKj)}};
        std::cout << j.dump() << "\n";
    } else {
        std::printf("%-24s %8s MPa (gauge)\n", "steam pressure", DblStr(p).c_str());
        std::printf("%-24s %8s °C\n", "saturation temperature", shown.temperature.c_str());
        std::printf("%-24s %8s kcal/kg  %s kJ/kg\n", "latent heat", shown.latentHeat.c_str(),
                    kjShown.c_str());
    }
}

} // namespace

void RegisterSteam(CLI::App& app, CommandResult&) {
    auto opts = std::make_shared<SteamOptions>();
    CLI::App* cmd =
        app.add_subcommand("steam", "Saturated steam: temperature and latent heat from the gauge pressure");
    cmd->footer("The results are rounded to whole numbers as the heat-source window shows them; kJ/kg is\n"
                "4.18 times the unrounded kcal/kg. Valid from 0 to 1.4 MPa gauge. Example:\n"
                "  quelvane-cli steam --pressure 0.2");
    cmd->add_option("--pressure", opts->pressure, "gauge pressure, MPa (0 to 1.4)")->required();
    cmd->add_flag("--json", opts->json, "print one JSON object");
    cmd->callback([opts] { RunSteam(*opts); });
}

} // namespace quelvane::cli
