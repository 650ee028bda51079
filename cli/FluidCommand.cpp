// quelvane-cli fluid: density, specific heat, conductivity, viscosity and freezing point of the
// tube-side fluid (water or aqueous ethylene or propylene glycol) at a temperature.
#include <cstdio>
#include <iostream>

#include "CliSupport.h"
#include "numbers/NumText.h"
#include "physics/Fluid.h"

namespace quelvane::cli {

namespace {

struct FluidOptions {
    FluidOptionTexts fluid;
    std::string t;
    bool json = false;
};

void RunFluid(const FluidOptions& o) {
    const physics::Fluid f = OptFluid(o.fluid);
    const double t = OptDbl("--t", o.t);
    const double tf = physics::FreezingPoint(f);
    if (t < tf || t > physics::kGlycolTableMaxT)
        throw UsageError("--t: " + o.t + " °C lies outside the liquid range of " + physics::FluidLabelEn(f) +
                         ", " + RoundStr(tf, 1) + " .. 100 °C");
    const physics::FluidProperties p = physics::PropertiesAt(f, t);
    const bool covered = physics::PropertiesCover(f, t);
    const std::string source = f.kind == physics::FluidKind::Water
                                   ? "water: Kell 1975 density, IAPWS fits 0 .. 40 °C"
                                   : "Melinder 2010, IIR: 0 .. 60 % by mass, freezing point .. 100 °C";
    if (o.json) {
        nlohmann::json j;
        j["fluid"] = physics::FluidKey(f.kind);
        j["glycol_pct"] = JsonDbl(f.kind == physics::FluidKind::Water ? 0.0 : f.glycolPct);
        j["t"] = JsonDbl(t);
        j["density"] = JsonDbl(p.density);
        j["cp"] = JsonDbl(p.cp);
        j["conductivity"] = JsonDbl(p.conductivity);
        j["viscosity"] = JsonDbl(p.viscosity * 1000);
        j["freezing_point"] = JsonDbl(tf);
        j["units"] = {{"t", "°C"},
                      {"density", "kg/m3"},
                      {"cp", "J/(kg K)"},
                      {"conductivity", "W/(m K)"},
                      {"viscosity", "mPa s"},
                      {"freezing_point", "°C"}};
        j["source"] = source;
        j["note"] = covered ? nlohmann::json(nullptr)
                            : nlohmann::json("outside the 0 .. 40 °C of the water property fits");
        std::cout << j.dump() << "\n";
    } else {
        std::printf("%-22s %s\n", "fluid", physics::FluidLabelEn(f).c_str());
        std::printf("%-22s %10s °C\n", "temperature", DblStr(t).c_str());
        std::printf("%-22s %10s kg/m3\n", "density", RoundStr(p.density, 1).c_str());
        std::printf("%-22s %10s J/(kg K)\n", "specific heat", RoundStr(p.cp, 0).c_str());
        std::printf("%-22s %10s W/(m K)\n", "conductivity", RoundStr(p.conductivity, 4).c_str());
        std::printf("%-22s %10s mPa s\n", "viscosity", RoundStr(p.viscosity * 1000, 3).c_str());
        std::printf("%-22s %10s °C\n", "freezing point", RoundStr(tf, 1).c_str());
        std::printf("%-22s %s\n", "source", source.c_str());
        if (!covered) std::printf("note: outside the 0 .. 40 °C of the water property fits\n");
    }
}

} // namespace

void RegisterFluid(CLI::App& app, CommandResult&) {
    auto opts = std::make_shared<FluidOptions>();
    CLI::App* cmd = app.add_subcommand(
        "fluid", "Tube-side fluid: density, specific heat, conductivity, viscosity, freezing point");
    cmd->footer("Water by the water relations of the physical rating; ethylene (eg) and propylene (pg)\n"
                "glycol 0 .. 60 % by mass by Melinder (2010). Example:\n"
                "  quelvane-cli fluid --fluid pg --glycol 30 --t 7");
    AddFluidOptions(*cmd, opts->fluid);
    cmd->add_option("--t", opts->t, "temperature, °C")->required();
    cmd->add_flag("--json", opts->json, "print one JSON object");
    cmd->callback([opts] { RunFluid(*opts); });
}

} // namespace quelvane::cli
