// quelvane-cli state: one moist-air state from the dry bulb and one further property.
#include <cstdio>
#include <iostream>
#include <optional>

#include "air/AirState.h"
#include "coil/CheckSequence.h"
#include "CliSupport.h"
#include "numbers/NumText.h"

namespace quelvane::cli {

namespace {

struct StateOptions {
    PressureOptions pressure;
    std::string t;
    std::optional<std::string> ts, i, rh, d;
    bool json = false;
};

void RunState(const StateOptions& o, CommandResult& result) {
    DesignVars dv;
    dv.Patm = o.pressure.Pressure();
    float t = OptSng("--t", o.t);
    float ts = 0, i = 0, fi = 0, d = 0, pq = 0, rou = 0, tl = 0;
    int given = 0;
    int16_t mask = kDryBulb;
    if (o.ts) ts = OptSng("--ts", *o.ts), mask |= kWetBulb, ++given;
    if (o.i) i = OptSng("--i", *o.i), mask |= kEnthalpy, ++given;
    if (o.rh) fi = OptSng("--rh", *o.rh), mask |= kRelHumidity, ++given;
    if (o.d) d = OptSng("--d", *o.d), mask |= kMoisture, ++given;
    if (given != 1) throw UsageError("give exactly one of --ts, --i, --rh, --d besides --t");
    // Air that cannot exist is refused before anything is solved.
    if (auto problem = PressureProblem(dv.Patm)) throw UsageError("--patm: " + problem->en);
    if (auto problem = StateValuesProblem(mask, t, ts, i, fi, d)) throw UsageError(problem->en);

    std::optional<std::string> message;
    AirStateReport rep = AirState(dv, mask, t, ts, i, fi, d, pq, rou, tl,
                                  [&](const std::string& prompt, const std::string&) { message = prompt; });

    if (o.json) {
        nlohmann::json j;
        j["t"] = JsonSng(t);
        j["ts"] = JsonSng(ts);
        j["i"] = JsonSng(i);
        j["fi"] = JsonSng(fi);
        j["d"] = JsonSng(d);
        j["pq"] = JsonSng(pq);
        j["rou"] = JsonSng(rou);
        j["tl"] = JsonSng(tl);
        j["converged"] = rep.converged;
        j["message"] = message ? nlohmann::json(*message) : nlohmann::json(nullptr);
        std::cout << j.dump() << "\n";
    } else {
        auto line = [](const char* name, const char* sym, float v, const char* unit) {
            std::printf("%-22s %-3s %12s %s\n", name, sym, SngStr(v).c_str(), unit);
        };
        line("dry bulb", "t", t, "°C");
        line("wet bulb", "ts", ts, "°C");
        line("enthalpy", "i", i, "kJ/kg dry air");
        line("relative humidity", "fi", fi, "%");
        line("moisture content", "d", d, "g/kg dry air");
        line("vapour partial press.", "pq", pq, "Pa");
        line("density", "rou", rou, "kg/m3");
        line("dew point", "tl", tl, "°C");
    }
    if (message) {
        std::cerr << "out of range: " << *message
                  << " (negative moisture content; the wet bulb was replaced)\n";
        result.exitCode = kExitProblem;
    }
    if (rep.beyondSaturation) {
        std::cerr << "wet bulb not found: the air is beyond saturation (it holds more than saturated air at "
                     "the dry bulb), so no wet bulb exists (ts shows the dry bulb)\n";
        result.exitCode = kExitProblem;
    } else if (!rep.converged) {
        std::cerr << "wet bulb not found: the search ended without meeting its tolerance (ts is the last "
                     "candidate)\n";
        result.exitCode = kExitProblem;
    }
}

} // namespace

void RegisterState(CLI::App& app, CommandResult& result) {
    auto opts = std::make_shared<StateOptions>();
    CLI::App* cmd = app.add_subcommand("state", "Moist-air state from the dry bulb and one further property");
    cmd->footer("Example:\n  quelvane-cli state --t 34 --rh 65 --json");
    opts->pressure.AddTo(*cmd);
    cmd->add_option("--t", opts->t, "dry-bulb temperature, °C")->required();
    cmd->add_option("--ts", opts->ts, "wet-bulb temperature, °C");
    cmd->add_option("--i", opts->i, "specific enthalpy, kJ/kg dry air");
    cmd->add_option("--rh", opts->rh, "relative humidity, %");
    cmd->add_option("--d", opts->d, "moisture content, g/kg dry air");
    cmd->add_flag("--json", opts->json, "print one JSON object");
    cmd->callback([opts, &result] { RunState(*opts, result); });
}

} // namespace quelvane::cli
