// quelvane-cli rate: the physical rating of a coil from the coil and the duty alone. It answers what
// the coil gives (leaving air and water, capacities, pressure drops) where the check needs the
// leaving state it is asked for; any row count, whatever the check's row-count method serves.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>

#include "CheckInputs.h"
#include "CliSupport.h"
#include "HeatingCheck.h"
#include "PhysicalOutput.h"
#include "numbers/NumText.h"
#include "physics/PhysicalRating.h"

namespace quelvane::cli {

namespace {

struct RateOptions {
    CheckInputOptions inputs;
    FluidOptionTexts fluid;
    std::string waterFlow;
    CLI::Option* waterFlowOption = nullptr;
    bool json = false;
    HeatingOptionTexts heating;
};

// The rated coil's inputs and geometry as the JSON output and the plain text give them.
struct Echo {
    const char* key;
    const char* label;
    double value;
    int decimals;
    const char* unit;
    bool ofRating = false; // a figure of the rating: none when the coil could not be rated
};

std::vector<Echo> EchoOf(const physics::RatingInputs& in, const physics::PhysicalRating& r) {
    const physics::RatingGeometry& g = r.geometry;
    return {
        {"qty", "coils side by side", double(in.Qty), 0, ""},
        {"rows", "rows", double(in.Row), 0, ""},
        {"tubes_per_row", "tubes per row", double(in.tubesPerRow), 0, ""},
        {"t1_c", "entering dry bulb", in.t1, 2, "°C"},
        {"d1_g_kg", "entering moisture content", in.d1, 3, "g/kg"},
        {"patm_pa", "atmospheric pressure", in.patm, 0, "Pa"},
        {"airflow_m3_h", "air flow of all coils", in.airflow, 0, "m3/h"},
        {"tw1_c", "entering water", in.tw1, 2, "°C"},
        {"water_flow_t_h", "water flow of all coils", in.waterMass * in.Qty * 3.6, 3, "t/h"},
        {"water_velocity_m_s", "water velocity in the tubes", r.waterVelocity, 3, "m/s", true},
        {"water_re", "water Reynolds number", r.waterRe, 0, "", true},
        {"air_re", "air Reynolds number (collar)", r.airRe, 0, "", true},
        {"fouling_water_m2k_w", "water-side fouling", in.foulingWater, 6, "m2 K/W"},
        {"fouling_air_m2k_w", "air-side fouling", in.foulingAir, 6, "m2 K/W"},
        {"outer_area_m2", "outer area Ao, one coil", g.ao, 3, "m2", true},
        {"fin_area_m2", "fin area Af, one coil", g.af, 3, "m2", true},
        {"inner_area_m2", "inner area Ai, one coil", g.ai, 4, "m2", true},
        {"free_flow_area_m2", "minimum free-flow area Ac", g.ac, 4, "m2", true},
        {"hydraulic_diameter_mm", "air-side hydraulic diameter Dh", g.dh * 1000, 3, "mm", true},
    };
}

void RunRate(RateOptions& o, CommandResult& result) {
    std::map<std::string, std::string> given = o.inputs.Given();
    if (HeatingChosen(o.heating, false))
        return RunHeatingRateCommand(o.heating, given, o.fluid,
                                     o.waterFlowOption->count() > 0 ? &o.waterFlow : nullptr, o.json, result);
    for (const auto& [name, value] : given)
        if (value.empty()) throw UsageError("--" + name + ": a value is required");
    const bool byFlow = o.waterFlowOption->count() > 0;
    if (byFlow && given.count("vw"))
        throw UsageError("--water-flow: give either a water flow or --vw, not both");
    double flow = 0;
    if (byFlow) {
        flow = OptDbl("--water-flow", o.waterFlow);
        if (!(flow > 0)) throw UsageError("--water-flow: the water flow must be positive");
    }
    MainPanelTexts p;
    if (auto problem = ApplyCheckInputs(given, p)) throw UsageError("--" + *problem);
    ApplyFluidOptions(o.fluid, p);

    std::vector<std::string> messages;
    SequenceHooks hooks;
    hooks.message = [&](const std::string& prompt, const std::string&) { messages.push_back(prompt); };
    DesignVars dv;
    const CheckRun run = ReadRatingInputs(dv, p, hooks);
    if (run.inputRefused) throw UsageError(run.error);

    physics::RatingInputs in;
    physics::PhysicalRating r;
    if (run.inputsRead) {
        in = physics::InputsFromCheck(run.vars, run.fluid, run.foulingWater, run.foulingAir);
        // A water flow of all coils instead of the velocity: each coil takes its share.
        if (byFlow && in.Qty > 0) in.waterMass = flow / 3.6 / in.Qty;
        r = physics::RateCoil(in);
    } else {
        r.problem = run.error;
    }

    if (o.json) {
        nlohmann::ordered_json j;
        j["outcome"] = r.ok ? "rated" : "failed";
        j["error"] = r.ok ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.problem);
        j["messages"] = messages;
        j["fluid"] = FluidJson(run.fluid);
        nlohmann::ordered_json coil = nlohmann::ordered_json::object();
        if (run.inputsRead)
            for (const auto& e : EchoOf(in, r))
                coil[e.key] =
                    e.ofRating && !r.ok
                        ? nlohmann::ordered_json(nullptr)
                        : nlohmann::ordered_json(std::strtod(RoundStr(e.value, e.decimals).c_str(), nullptr));
        j["coil"] = coil;
        j["physical"] = PhysicalJson(&r);
        std::cout << j.dump() << "\n";
    } else {
        std::printf("Coil and duty\n");
        if (run.inputsRead)
            for (const auto& e : EchoOf(in, r))
                if (r.ok || !e.ofRating)
                    std::printf("  %-32s%12s %s\n", e.label, RoundStr(e.value, e.decimals).c_str(), e.unit);
        PrintPhysical(r);
        for (const auto& m : messages)
            std::printf("Message: %s\n", m.c_str());
    }
    if (!r.ok) {
        std::cerr << "failed: " << r.problem << "\n";
        result.exitCode = kExitProblem;
    }
}

} // namespace

void RegisterRate(CLI::App& app, CommandResult& result) {
    auto o = std::make_shared<RateOptions>();
    CLI::App* cmd = app.add_subcommand(
        "rate",
        "Physical rating of a coil from the coil and the entering air and water alone (1 to 12 rows)");
    cmd->footer(
        "Every option defaults to the main window's design text. Example:\n"
        "  quelvane-cli rate --rows 10 --qty 2 --airflow 12000 --json\n"
        "  quelvane-cli rate --od 9.52 --wall 0.35 --tube-pitch 25.4 --row-pitch 22 --fin-thickness 0.115 "
        "--water-flow 18");
    o->inputs.AddTo(*cmd, false, false);
    AddFluidOptions(*cmd, o->fluid);
    o->inputs.options.at("rows")->description("tube rows in the air direction, 1 to 12");
    o->waterFlowOption =
        cmd->add_option("--water-flow", o->waterFlow, "water flow of all coils, t/h (instead of --vw)");
    AddHeatingOptions(*cmd, o->heating, false);
    cmd->add_flag("--json", o->json, "print one JSON object");
    cmd->callback([o, &result] { RunRate(*o, result); });
}

} // namespace quelvane::cli
