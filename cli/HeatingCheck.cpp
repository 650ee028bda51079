#include "HeatingCheck.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "CheckInputs.h"
#include "RequirementOptions.h"
#include "air/Steam.h"
#include "analysis/HeatingRun.h"
#include "numbers/NumText.h"

namespace quelvane::cli {

namespace {

bool Given(const CLI::Option* o) {
    return o && o->count() > 0;
}

// The option that gave an input the heating check names.
std::string OptionOf(const std::string& input, HeatingWaterBy waterBy) {
    if (input == "coil") return "the coil options (--width, --height, --rows, --fin-pitch, ...)";
    if (input == "air") return "--t1/--rh1";
    if (input == "fluid") return "--glycol";
    if (input == "fouling") return "--fouling-water/--fouling-air";
    if (input == "water-flow" && waterBy == HeatingWaterBy::Velocity) return "--vw";
    return "--" + input;
}

double Rounded(double x, int decimals) {
    return std::strtod(RoundStr(x, decimals).c_str(), nullptr);
}

nlohmann::ordered_json Num(double x, int decimals) {
    return std::isfinite(x) ? nlohmann::ordered_json(Rounded(x, decimals)) : nlohmann::ordered_json(nullptr);
}

// The steam pressure option as a number (not yet checked against 0 .. 1.4 MPa: the rating names
// that).
double SteamGauge(const HeatingOptionTexts& t) {
    if (!Given(t.steamOption)) return 0;
    return OptDbl("--steam-pressure", t.steamPressure);
}

// casePath: the case whose panels are the starting texts (c), or none for the design texts.
MainPanelTexts PanelsOf(const std::map<std::string, std::string>& given, const FluidOptionTexts& fluid,
                        const std::string* casePath = nullptr, const DesignCase& c = {}) {
    for (const auto& [name, value] : given)
        if (value.empty()) throw UsageError("--" + name + ": a value is required");
    // The leaving state of a heating coil is its dry bulb alone: the moisture follows the air.
    for (const char* leaving : {"ts2", "i2", "rh2", "d2"})
        if (given.count(leaving))
            throw UsageError(
                std::string("--") + leaving +
                ": in heating mode the leaving moisture follows the entering air; give --t2 alone");
    MainPanelTexts p;
    if (casePath)
        p = PanelsWithInputs(*casePath, c, given);
    else if (auto problem = ApplyCheckInputs(given, p))
        throw UsageError("--" + *problem);
    ApplyFluidOptions(fluid, p);
    return p;
}

std::string SourceText(const physics::HeatingRating& r, double gauge) {
    if (r.source == physics::HeatSource::HotWater) return "hot water";
    return "steam " + DblStr(gauge) + " MPa gauge (" + RoundStr(r.steamTemperature, 1) + " °C, latent heat " +
           RoundStr(r.latentHeat, 0) + " kJ/kg)";
}

void PrintLine(const char* label, const std::string& value, const char* unit) {
    std::printf("  %-28s%12s %s\n", label, value.c_str(), unit);
}

void PrintRating(const physics::HeatingRating& r, double gauge) {
    PrintLine("heat source", SourceText(r, gauge), "");
    PrintLine("leaving dry bulb", RoundStr(r.t2, 2), "°C");
    PrintLine("leaving moisture content", RoundStr(r.d2, 3), "g/kg");
    PrintLine("leaving relative humidity", RoundStr(r.rh2, 1), "%");
    PrintLine("heating capacity", RoundStr(r.q, 2), "kW");
    if (r.source == physics::HeatSource::HotWater) {
        PrintLine("leaving water", RoundStr(r.tw2, 2), "°C");
        PrintLine("water velocity in the tubes", RoundStr(r.waterVelocity, 3), "m/s");
        PrintLine("water pressure drop", RoundStr(r.dpWater, 2), "kPa");
    } else {
        PrintLine("condensate", RoundStr(r.condensate, 2), "kg/h");
    }
    PrintLine("air pressure drop", RoundStr(r.dpAir, 1), "Pa");
    PrintLine("overall UA", RoundStr(r.ua, 1), "W/K");
    PrintLine("air-side coefficient", RoundStr(r.airH, 2), "W/(m2 K)");
    PrintLine("tube-side coefficient", RoundStr(r.tubeH, 1), "W/(m2 K)");
    PrintLine("fin efficiency", RoundStr(r.finEfficiency, 4), "");
    for (const auto& n : r.notes)
        std::printf("  note: %s\n", n.en.c_str());
}

nlohmann::ordered_json RatingJson(const physics::HeatingRating& r, double gauge) {
    const bool water = r.source == physics::HeatSource::HotWater;
    nlohmann::ordered_json j;
    j["source"] = water ? "hot-water" : "steam";
    j["steam_pressure_mpa"] = water ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(gauge);
    j["steam_temperature_c"] = water ? nlohmann::ordered_json(nullptr) : Num(r.steamTemperature, 2);
    j["latent_heat_kj_kg"] = water ? nlohmann::ordered_json(nullptr) : Num(r.latentHeat, 1);
    j["t2_c"] = Num(r.t2, 2);
    j["d2_g_kg"] = Num(r.d2, 3);
    j["rh2_pct"] = Num(r.rh2, 1);
    j["q_kw"] = Num(r.q, 2);
    j["tw2_c"] = water ? Num(r.tw2, 2) : nlohmann::ordered_json(nullptr);
    j["condensate_kg_h"] = water ? nlohmann::ordered_json(nullptr) : Num(r.condensate, 2);
    j["dp_air_pa"] = Num(r.dpAir, 1);
    j["dp_water_kpa"] = water ? Num(r.dpWater, 2) : nlohmann::ordered_json(nullptr);
    j["water_velocity_m_s"] = water ? Num(r.waterVelocity, 3) : nlohmann::ordered_json(nullptr);
    j["ua_w_k"] = Num(r.ua, 1);
    j["air_h_w_m2k"] = Num(r.airH, 2);
    j["tube_h_w_m2k"] = Num(r.tubeH, 1);
    j["fin_efficiency"] = Num(r.finEfficiency, 4);
    j["coldest_wall_c"] = Num(r.coldestWall, 2);
    nlohmann::ordered_json notes = nlohmann::ordered_json::array();
    for (const auto& n : r.notes)
        notes.push_back(n.en);
    j["notes"] = notes;
    return j;
}

nlohmann::ordered_json StateJson(const std::array<std::string, 6>& s) {
    return {{"t", s[0]}, {"ts", s[1]}, {"i", s[2]}, {"rh", s[3]}, {"d", s[4]}, {"rou", s[5]}};
}

// tw2, waterFlow: the texts of --tw2 and --water-flow, nullptr when not given.
HeatingSettings SettingsOf(const HeatingOptionTexts& t, const std::map<std::string, std::string>& given,
                           const std::string* tw2, const std::string* waterFlow) {
    HeatingSettings s;
    const bool steam = Given(t.steamOption);
    s.source = steam ? physics::HeatSource::Steam : physics::HeatSource::HotWater;
    s.steamGauge = SteamGauge(t);
    struct Way {
        const char* option;
        bool given;
        HeatingWaterBy by;
        const std::string* text;
    } ways[] = {
        {"--vw", given.count("vw") > 0, HeatingWaterBy::Velocity, nullptr},
        {"--tw2", tw2 != nullptr, HeatingWaterBy::LeavingTemperature, tw2},
        {"--water-drop", Given(t.dropOption), HeatingWaterBy::Drop, &t.waterDrop},
        {"--water-flow", waterFlow != nullptr, HeatingWaterBy::Flow, waterFlow},
    };
    const Way* chosen = nullptr;
    for (const Way& w : ways) {
        if (!w.given) continue;
        if (steam)
            throw UsageError(std::string(w.option) +
                             ": a steam coil has no water side (--steam-pressure given)");
        if (chosen)
            throw UsageError(std::string(w.option) + ": give only one of " + chosen->option + " and " +
                             w.option);
        chosen = &w;
    }
    if (steam && given.count("tw1"))
        throw UsageError("--tw1: a steam coil takes --steam-pressure, not a water temperature");
    if (chosen && chosen->text) {
        s.waterBy = chosen->by;
        s.waterValue = OptDbl(chosen->option, *chosen->text);
    }
    return s;
}

} // namespace

void AddHeatingOptions(CLI::App& cmd, HeatingOptionTexts& t, bool waterSide) {
    t.modeOption = cmd.add_option("--mode", t.mode,
                                  "cooling (chilled water) or heating (hot water, or steam with "
                                  "--steam-pressure); a design case's own mode by default")
                       ->check(CLI::IsMember({"cooling", "heating"}))
                       ->capture_default_str();
    t.steamOption =
        cmd.add_option("--steam-pressure", t.steamPressure,
                       "heating with steam at this gauge pressure, MPa (0 .. 1.4), instead of hot water");
    if (!waterSide) return;
    t.dropOption = cmd.add_option(
        "--water-drop", t.waterDrop,
        "heating: hot-water temperature drop, K (instead of --tw2); the flow carries the required heat");
}

bool HeatingChosen(const HeatingOptionTexts& t, bool batch, bool caseHeating) {
    const bool heating = t.Heating() || (caseHeating && !Given(t.modeOption));
    if (!heating) {
        for (auto [o, name] :
             {std::pair{t.steamOption, "--steam-pressure"}, std::pair{t.dropOption, "--water-drop"}})
            if (Given(o)) throw UsageError(std::string(name) + ": only with --mode heating");
        return false;
    }
    if (batch) throw UsageError("--mode heating: checks one coil (no --batch)");
    return true;
}

void RunHeatingCheckCommand(const HeatingOptionTexts& t, const std::map<std::string, std::string>& given,
                            const std::map<std::string, std::string>& requirements,
                            const FluidOptionTexts& fluid, bool json, bool strict, CommandResult& result,
                            const CaseReportOptions& caseReport) {
    const std::string *tw2 = nullptr, *waterFlow = nullptr;
    for (const auto& [name, value] : requirements) {
        if (value.empty()) throw UsageError("--" + name + ": a value is required");
        if (name == "tw2")
            tw2 = &value;
        else if (name == "water-flow")
            waterFlow = &value;
        else if (name == "water-rise")
            throw UsageError("--water-rise: in heating mode the water cools: give --water-drop");
        else if (name == "basis" && value != "physical")
            throw UsageError("--basis: a heating coil is judged on the physical basis only (the method's "
                             "correlations are for cooling coils)");
    }
    // The verdict's limits (the water side is the heating check's own).
    std::map<std::string, std::string> limitTexts = requirements;
    limitTexts.erase("tw2");
    limitTexts.erase("water-flow");
    CheckReportName(caseReport);
    const bool fromCase = !caseReport.casePath.empty();
    const DesignCase inputs = LoadCase(caseReport);
    CheckRequirements req;
    if (auto problem = ReadRequirements(limitTexts, inputs, true, req)) throw UsageError(*problem);
    MainPanelTexts p = PanelsOf(given, fluid, fromCase ? &caseReport.casePath : nullptr, inputs);
    HeatingSettings settings = SettingsOf(t, given, tw2, waterFlow);
    // A case's heat source and steam pressure unless the options name one.
    if (fromCase && inputs.heating.Heating() && !Given(t.steamOption) && !tw2 && !waterFlow &&
        !Given(t.dropOption) && !given.count("vw") && !given.count("tw1")) {
        settings.source = inputs.heating.source;
        settings.steamGauge = inputs.heating.steamGauge;
    }
    std::vector<std::string> messages;
    SequenceHooks hooks;
    hooks.message = [&](const std::string& prompt, const std::string&) { messages.push_back(prompt); };
    DesignVars dv;
    const HeatingRun run = RunHeatingCheck(dv, p, settings, hooks);
    if (run.inputRefused)
        throw UsageError(run.input.empty() ? run.error
                                           : OptionOf(run.input, settings.waterBy) + ": " + run.error);
    if (!run.ok && !run.input.empty())
        throw UsageError(OptionOf(run.input, settings.waterBy) + ": " + run.error);
    const HeatingResultTexts shown = ShowHeatingResults(run);
    const HeatingCheckResult& c = run.result;
    // The verdict: the air at least as warm as wanted, the heat at least the required times the
    // margin, and the limits given, on the heating rating's figures.
    const CheckAssessment assessment = AssessHeating(run, req.limits);
    if (json) {
        nlohmann::ordered_json j;
        j["mode"] = "heating";
        j["outcome"] = run.ok ? "completed" : "failed";
        j["error"] = run.ok ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(run.error);
        j["messages"] = messages;
        j["list"] = p.list;
        j["state1"] = StateJson(p.state1);
        j["state2"] = StateJson(p.state2);
        j["coil"] = {{"face_area", p.coil[6]},
                     {"face_velocity", p.coil[7]},
                     {"exchange_area", p.coil[8]},
                     {"water_flow_area", p.coil[10]}};
        nlohmann::ordered_json h;
        if (run.ok) {
            h["required_kw"] = Num(c.required, 2);
            h["delivered_kw"] = Num(c.delivered, 2);
            h["leaving_air_c"] = Num(c.rating.t2, 2);
            h["safety_factor"] = Num(c.safety, 3);
            h["flow_t_h"] = Num(c.flowTph, 3);
            h["flow_m3_h"] = settings.source == physics::HeatSource::HotWater
                                 ? Num(c.flowM3h, 3)
                                 : nlohmann::ordered_json(nullptr);
            h["pipe_by_velocity"] =
                c.pipe.dn.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(c.pipe.dn);
            h["pipe_by_velocity_m_s"] =
                c.pipe.dn.empty() ? nlohmann::ordered_json(nullptr) : Num(c.pipe.velocity, 3);
            h["rating"] = RatingJson(c.rating, settings.steamGauge);
        }
        j["heating"] = run.ok ? h : nlohmann::ordered_json(nullptr);
        j["findings"] = FindingsJson(c.findings);
        j["fluid"] = FluidJson(run.inputs.coil.fluid);
        j["verdict"] = VerdictJson(assessment);
        if (!assessment.judged) j["verdict_problem"] = assessment.problem;
        std::cout << j.dump() << "\n";
    } else {
        PrintStatesAndCoil(p, "Air after the coil (wanted, moisture unchanged)");
        if (run.ok) {
            const bool water = settings.source == physics::HeatSource::HotWater;
            std::printf("Heating condition\n");
            PrintLine("required heating capacity", shown.required, "kW");
            PrintLine("delivered heating capacity", shown.delivered, "kW");
            PrintLine("leaving air", shown.t2, "°C");
            PrintLine("safety factor", shown.safety, "");
            std::printf(water ? "Hot water\n" : "Steam\n");
            if (water) {
                PrintLine("leaving temperature Tw2", shown.tw2, "°C");
                PrintLine("water flow", shown.flowTph, "t/h");
                PrintLine("water flow", shown.flowM3h, "m3/h");
                PrintLine("water pressure drop", shown.dpWater, "kPa");
                PrintLine("connection by velocity", PipeBySpeedText(c.pipe), "");
            } else {
                PrintLine("saturation temperature", RoundStr(c.rating.steamTemperature, 1), "°C");
                PrintLine("condensate", shown.condensate, "kg/h");
            }
            PrintLine("air pressure drop", shown.dpAir, "Pa");
            std::printf("Physical rating\n");
            PrintRating(c.rating, settings.steamGauge);
        }
        std::printf("Result list\n");
        for (const auto& line : p.list)
            std::printf("  %s\n", line.c_str());
        for (const auto& m : messages)
            std::printf("Message: %s\n", m.c_str());
        if (run.ok) PrintFindings(c.findings);
        PrintVerdict(assessment);
    }
    if (!run.ok) {
        std::cerr << "failed: " << run.error << "\n";
        result.exitCode = kExitProblem;
    }
    if (!caseReport.reportPath.empty()) {
        DesignCase judged = inputs;
        judged.requirements = req.texts;
        judged.heating.mode = CaseMode::Heating;
        judged.heating.source = settings.source;
        judged.heating.steamGauge = settings.steamGauge;
        if (int rc = WriteHeatingReport(caseReport, judged, p, run, settings, SheetDate(), std::cerr);
            rc != kExitOk)
            result.exitCode = rc;
    }
    ApplyStrict(strict, c.findings, result);
}

void RunHeatingRateCommand(const HeatingOptionTexts& t, const std::map<std::string, std::string>& given,
                           const FluidOptionTexts& fluid, const std::string* waterFlow, bool json,
                           CommandResult& result) {
    MainPanelTexts p = PanelsOf(given, fluid);
    const HeatingSettings settings = SettingsOf(t, given, nullptr, waterFlow);
    std::vector<std::string> messages;
    SequenceHooks hooks;
    hooks.message = [&](const std::string& prompt, const std::string&) { messages.push_back(prompt); };
    DesignVars dv;
    const CheckRun read = ReadRatingInputs(dv, p, hooks);
    if (read.inputRefused || !read.inputsRead) throw UsageError(read.error);
    physics::HeatingInputs in;
    in.coil = physics::InputsFromCheck(read.vars, read.fluid, read.foulingWater, read.foulingAir);
    in.source = settings.source;
    in.steamGauge = settings.steamGauge;
    if (settings.source == physics::HeatSource::HotWater) {
        const double rho = physics::HeatingFluidAt(in.coil.fluid, in.coil.tw1).density;
        in.coil.waterMass = settings.waterBy == HeatingWaterBy::Flow
                                ? settings.waterValue / 3.6 / std::max(1, in.coil.Qty)
                                : double(read.vars.Vw) * double(read.vars.Fw) / 1e6 * rho;
        if (settings.waterBy == HeatingWaterBy::Flow && !(settings.waterValue > 0))
            throw UsageError("--water-flow: the water flow must be positive");
    }
    const physics::HeatingRating r = physics::RateHeatingCoil(in);
    if (!r.ok && !r.input.empty()) throw UsageError(OptionOf(r.input, settings.waterBy) + ": " + r.problem);
    if (json) {
        nlohmann::ordered_json j;
        j["mode"] = "heating";
        j["outcome"] = r.ok ? "rated" : "failed";
        j["error"] = r.ok ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.problem);
        j["messages"] = messages;
        j["fluid"] = FluidJson(in.coil.fluid);
        j["t1_c"] = Num(in.coil.t1, 2);
        j["d1_g_kg"] = Num(in.coil.d1, 3);
        j["airflow_m3_h"] = Num(in.coil.airflow, 0);
        j["tw1_c"] = settings.source == physics::HeatSource::HotWater ? Num(in.coil.tw1, 2)
                                                                      : nlohmann::ordered_json(nullptr);
        j["water_flow_t_h"] = settings.source == physics::HeatSource::HotWater
                                  ? Num(in.coil.waterMass * in.coil.Qty * 3.6, 3)
                                  : nlohmann::ordered_json(nullptr);
        j["rating"] = r.ok ? RatingJson(r, settings.steamGauge) : nlohmann::ordered_json(nullptr);
        std::cout << j.dump() << "\n";
    } else {
        std::printf("Coil and duty\n");
        PrintLine("entering dry bulb", RoundStr(in.coil.t1, 2), "°C");
        PrintLine("entering moisture content", RoundStr(in.coil.d1, 3), "g/kg");
        PrintLine("air flow of all coils", RoundStr(in.coil.airflow, 0), "m3/h");
        if (settings.source == physics::HeatSource::HotWater) {
            PrintLine("entering water", RoundStr(in.coil.tw1, 2), "°C");
            PrintLine("water flow of all coils", RoundStr(in.coil.waterMass * in.coil.Qty * 3.6, 3), "t/h");
        }
        std::printf("Heating rating\n");
        if (r.ok)
            PrintRating(r, settings.steamGauge);
        else
            std::printf("  no rating: %s\n", r.problem.c_str());
        for (const auto& m : messages)
            std::printf("Message: %s\n", m.c_str());
    }
    if (!r.ok) {
        std::cerr << "failed: " << r.problem << "\n";
        result.exitCode = kExitProblem;
    }
}

} // namespace quelvane::cli
