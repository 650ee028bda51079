// quelvane-cli mix: fresh air and return air mixed by the fresh-air ratio, as the mixing window
// mixes the two states of the main window.
#include <cstdio>
#include <iostream>
#include <optional>
#include <vector>

#include "air/AirState.h"
#include "CliSupport.h"
#include "air/Mixing.h"
#include "numbers/NumText.h"

namespace quelvane::cli {

namespace {

// One air state given as the dry bulb plus exactly one further property.
struct StateArgs {
    std::string t;
    std::optional<std::string> ts, i, rh, d;
};

struct MixOptions {
    PressureOptions pressure;
    StateArgs s1, s2;
    std::optional<std::string> ratio, fresh, total;
    bool json = false;
};

struct SolvedState {
    float t = 0, ts = 0, i = 0, fi = 0, d = 0, pq = 0, rou = 0, tl = 0;
};

// Solves a state as the state command does; problems of the solve go to `problems`.
SolvedState Solve(DesignVars& dv, const StateArgs& a, const std::string& n,
                  std::vector<std::string>& problems) {
    SolvedState s;
    s.t = OptSng("--t" + n, a.t);
    int given = 0;
    int16_t mask = kDryBulb;
    if (a.ts) s.ts = OptSng("--ts" + n, *a.ts), mask |= kWetBulb, ++given;
    if (a.i) s.i = OptSng("--i" + n, *a.i), mask |= kEnthalpy, ++given;
    if (a.rh) s.fi = OptSng("--rh" + n, *a.rh), mask |= kRelHumidity, ++given;
    if (a.d) s.d = OptSng("--d" + n, *a.d), mask |= kMoisture, ++given;
    if (given != 1)
        throw UsageError("give exactly one of --ts" + n + ", --i" + n + ", --rh" + n + ", --d" + n +
                         " besides --t" + n);
    std::optional<std::string> message;
    AirStateReport rep = AirState(dv, mask, s.t, s.ts, s.i, s.fi, s.d, s.pq, s.rou, s.tl,
                                  [&](const std::string& prompt, const std::string&) { message = prompt; });
    if (message)
        problems.push_back("state " + n + " out of range: " + *message +
                           " (negative moisture content; the wet bulb was replaced)");
    if (rep.beyondSaturation)
        problems.push_back("state " + n +
                           ": wet bulb not found, the air is beyond saturation (no wet bulb exists)");
    else if (!rep.converged)
        problems.push_back(
            "state " + n +
            ": wet bulb not found, the search ended without meeting its tolerance (ts is the last "
            "candidate)");
    return s;
}

void RunMix(const MixOptions& o, CommandResult& result) {
    DesignVars dv;
    dv.Patm = o.pressure.Pressure();

    // The air-flow panel: the ratio text that the mix reads, and the flows where a total is given.
    if (o.ratio && o.fresh) throw UsageError("give either --ratio or --fresh with --total, not both");
    if (o.fresh && !o.total) throw UsageError("--fresh needs --total");
    std::optional<double> total, fresh, ret;
    if (o.total) {
        total = OptDbl("--total", *o.total);
        if (*total == 0.0)
            throw UsageError("--total: the total air flow is zero, so the fresh-air ratio has no value");
    }
    std::string ratioText = "15"; // the ratio box's design text
    if (o.fresh) {
        fresh = OptDbl("--fresh", *o.fresh);
        auto percent = FreshAirRatioPercent(*fresh, *total);
        if (!percent)
            throw UsageError("--fresh: the fresh-air ratio " + *o.fresh + " / " + *o.total + " has no value");
        ratioText = DblStr(*percent);
    } else if (o.ratio) {
        OptDbl("--ratio", *o.ratio);
        ratioText = *o.ratio;
    }
    if (total && !fresh) fresh = FreshAirFromRatio(*total, ratioText);
    if (total) ret = ReturnAirFlow(*total, *fresh);
    auto a = FreshAirFraction(ratioText);
    if (!a) throw UsageError("--ratio: '" + ratioText + "' % is beyond the single-precision range");

    std::vector<std::string> problems;
    SolvedState s1 = Solve(dv, o.s1, "1", problems);
    SolvedState s2 = Solve(dv, o.s2, "2", problems);
    auto m = MixStates(s1.t, s1.i, s1.d, s2.t, s2.i, s2.d, *a);
    if (!m) throw UsageError("the mixed state lies beyond the single-precision range");
    MixedTexts shown = MixedStateTexts(*m);

    if (o.json) {
        auto state = [](const SolvedState& s) {
            return nlohmann::json{{"t", JsonSng(s.t)},   {"ts", JsonSng(s.ts)}, {"i", JsonSng(s.i)},
                                  {"fi", JsonSng(s.fi)}, {"d", JsonSng(s.d)},   {"rou", JsonSng(s.rou)}};
        };
        nlohmann::json j;
        j["ratio"] = JsonDbl(NumVal(ratioText));
        j["fraction"] = JsonSng(*a);
        j["total"] = total ? JsonDbl(*total) : nlohmann::json(nullptr);
        j["fresh"] = fresh ? JsonDbl(*fresh) : nlohmann::json(nullptr);
        j["return"] = ret ? JsonDbl(*ret) : nlohmann::json(nullptr);
        j["state1"] = state(s1);
        j["state2"] = state(s2);
        j["t3"] = JsonSng(m->t3);
        j["i3"] = JsonSng(m->i3);
        j["d3"] = JsonSng(m->d3);
        j["shown"] = {{"t3", shown.t3}, {"i3", shown.i3}, {"d3", shown.d3}};
        j["problems"] = problems;
        std::cout << j.dump() << "\n";
    } else {
        std::printf("%-24s %12s %%\n", "fresh-air ratio", ratioText.c_str());
        if (total) {
            std::printf("%-24s %12s m3/h\n", "total air flow", DblStr(*total).c_str());
            std::printf("%-24s %12s m3/h\n", "fresh air", DblStr(*fresh).c_str());
            std::printf("%-24s %12s m3/h\n", "return air", DblStr(*ret).c_str());
        }
        auto state = [](const char* title, const SolvedState& s) {
            std::printf("%s\n", title);
            std::printf("  %-22s %12s °C\n", "dry bulb", SngStr(s.t).c_str());
            std::printf("  %-22s %12s kJ/kg dry air\n", "enthalpy", SngStr(s.i).c_str());
            std::printf("  %-22s %12s g/kg dry air\n", "moisture content", SngStr(s.d).c_str());
        };
        state("State 1 (fresh air)", s1);
        state("State 2 (return air)", s2);
        std::printf("Mixed state 3\n");
        std::printf("  %-22s %12s °C\n", "dry bulb t3", shown.t3.c_str());
        std::printf("  %-22s %12s kJ/kg dry air\n", "enthalpy i3", shown.i3.c_str());
        std::printf("  %-22s %12s g/kg dry air\n", "moisture content d3", shown.d3.c_str());
    }
    for (const auto& p : problems)
        std::cerr << p << "\n";
    if (!problems.empty()) result.exitCode = kExitProblem;
}

void AddState(CLI::App* cmd, StateArgs& s, const std::string& n, const char* which) {
    std::string w = which;
    cmd->add_option("--t" + n, s.t, w + " dry-bulb temperature, °C")->required();
    cmd->add_option("--ts" + n, s.ts, w + " wet-bulb temperature, °C");
    cmd->add_option("--i" + n, s.i, w + " specific enthalpy, kJ/kg dry air");
    cmd->add_option("--rh" + n, s.rh, w + " relative humidity, %");
    cmd->add_option("--d" + n, s.d, w + " moisture content, g/kg dry air");
}

} // namespace

void RegisterMix(CLI::App& app, CommandResult& result) {
    auto opts = std::make_shared<MixOptions>();
    CLI::App* cmd =
        app.add_subcommand("mix", "Mixed state of fresh air and return air by the fresh-air ratio");
    cmd->footer(
        "The ratio defaults to 15 %. From the fresh and total air flows the ratio is F / T rounded to\n"
        "whole percent, as the mixing window writes it. Example:\n"
        "  quelvane-cli mix --t1 34 --rh1 65 --t2 13 --rh2 95 --fresh 1000 --total 6000 --json");
    opts->pressure.AddTo(*cmd);
    AddState(cmd, opts->s1, "1", "fresh-air");
    AddState(cmd, opts->s2, "2", "return-air");
    cmd->add_option("--ratio", opts->ratio, "fresh-air ratio, % of the total air flow");
    cmd->add_option("--fresh", opts->fresh, "fresh-air flow, m3/h (with --total)");
    cmd->add_option("--total", opts->total, "total air flow, m3/h");
    cmd->add_flag("--json", opts->json, "print one JSON object");
    cmd->callback([opts, &result] { RunMix(*opts, result); });
}

} // namespace quelvane::cli
