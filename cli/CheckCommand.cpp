// quelvane-cli check: the main window's coil check from the command line, through the same
// sequence over the panel texts that the window runs.
#include <clocale>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>

#include "BatchCheck.h"
#include "CaseReport.h"
#include "CheckInputs.h"
#include "CliSupport.h"

namespace quelvane::cli {

namespace {

struct CheckOptions {
    std::map<std::string, std::string> values;
    std::map<std::string, CLI::Option*> options;
    bool json = false;
    std::string batch;
    std::string format = "csv";
    CaseReportOptions caseReport;
};

std::string ShortDate() {
    std::setlocale(LC_TIME, "");
    std::time_t now = std::time(nullptr);
    char buf[64] = {};
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(buf, sizeof buf, "%x", &tm);
    return buf;
}

nlohmann::json StateJson(const std::array<std::string, 6>& s) {
    return {{"t", s[0]}, {"ts", s[1]}, {"i", s[2]}, {"rh", s[3]}, {"d", s[4]}, {"rou", s[5]}};
}

void PrintPlain(const MainPanelTexts& p, const std::vector<std::string>& messages) {
    auto state = [](const char* title, const std::array<std::string, 6>& s, int n) {
        std::printf("%s\n", title);
        std::printf("  dry bulb t%d            %10s °C\n", n, s[0].c_str());
        std::printf("  wet bulb ts%d           %10s °C\n", n, s[1].c_str());
        std::printf("  enthalpy i%d            %10s kJ/kg\n", n, s[2].c_str());
        std::printf("  relative humidity %d    %10s %%\n", n, s[3].c_str());
        std::printf("  moisture content d%d    %10s g/kg\n", n, s[4].c_str());
        std::printf("  density %d              %10s kg/m3\n", n, s[5].c_str());
    };
    state("Air before the coil", p.state1, 1);
    state("Air after the coil", p.state2, 2);
    std::printf("Coil\n");
    std::printf("  face area Fy            %10s m2\n", p.coil[6].c_str());
    std::printf("  face velocity Vy        %10s m/s\n", p.coil[7].c_str());
    std::printf("  heat-exchange area Fs   %10s m2\n", p.coil[8].c_str());
    std::printf("  water flow area Fw      %10s mm2\n", p.coil[10].c_str());
    std::printf("Working condition\n");
    std::printf("  wet coefficient         %10s\n", p.results[0].c_str());
    std::printf("  required efficiency Eg  %10s\n", p.results[1].c_str());
    std::printf("  achievable efficiency   %10s\n", p.results[2].c_str());
    std::printf("  achievable temperature  %10s °C\n", p.results[3].c_str());
    std::printf("  cooling capacity        %10s kW\n", p.results[4].c_str());
    std::printf("  safety factor           %10s\n", p.results[5].c_str());
    std::printf("Chilled water\n");
    std::printf("  leaving temperature Tw2 %10s °C\n", p.tw2.c_str());
    std::printf("  water flow              %10s t/h\n", p.waterFlow.c_str());
    std::printf("  recommended pipe        %10s\n", p.pipeClass.c_str());
    std::printf("Result list\n");
    for (const auto& line : p.list)
        std::printf("  %s\n", line.c_str());
    for (const auto& m : messages)
        std::printf("Message: %s\n", m.c_str());
}

void RunCheck(CheckOptions& o, CommandResult& result) {
    std::map<std::string, std::string> given;
    for (const auto& [name, opt] : o.options)
        if (opt->count() > 0) given[name] = o.values[name];
    if (!o.batch.empty()) {
        if (!given.empty())
            throw UsageError("--batch: the inputs come from the file; --" + given.begin()->first +
                             " cannot be given as well");
        if (o.json) throw UsageError("--batch: use --format jsonl instead of --json");
        if (CaseOrReportGiven(o.caseReport)) throw UsageError("--batch: --case and --report take one check");
        result.exitCode = RunBatchCheck(o.batch, o.format == "jsonl", std::cout, std::cerr);
        return;
    }
    for (const auto& [name, value] : given)
        if (value.empty()) throw UsageError("--" + name + ": a value is required");
    // A saved case gives the starting texts; the options given beside it override them. A state
    // whose known property is not given keeps the case's ticks.
    CheckReportName(o.caseReport);
    const DesignCase inputs = LoadCase(o.caseReport);
    MainPanelTexts p = inputs.panels;
    if (auto problem = ApplyCheckInputs(given, p)) throw UsageError("--" + *problem);
    if (!o.caseReport.casePath.empty())
        for (int s = 1; s <= 2; ++s) {
            const std::string d = std::to_string(s);
            if (!given.count("ts" + d) && !given.count("i" + d) && !given.count("rh" + d) &&
                !given.count("d" + d))
                (s == 1 ? p.known1 : p.known2) = (s == 1 ? inputs.panels.known1 : inputs.panels.known2);
        }

    std::vector<std::string> messages;
    SequenceHooks hooks;
    hooks.message = [&](const std::string& prompt, const std::string&) { messages.push_back(prompt); };
    hooks.date = ShortDate;
    DesignVars dv;
    CheckRun run = RunCoilCheck(dv, p, hooks);

    if (o.json) {
        nlohmann::json j;
        j["outcome"] = OutcomeName(run.outcome);
        j["error"] = run.error.empty() ? nlohmann::json(nullptr) : nlohmann::json(run.error);
        j["messages"] = messages;
        j["list"] = p.list;
        j["state1"] = StateJson(p.state1);
        j["state2"] = StateJson(p.state2);
        j["coil"] = {{"face_area", p.coil[6]},
                     {"face_velocity", p.coil[7]},
                     {"exchange_area", p.coil[8]},
                     {"water_flow_area", p.coil[10]}};
        j["working"] = {{"wet_coefficient", p.results[0]},
                        {"required_efficiency", p.results[1]},
                        {"achievable_efficiency", p.results[2]},
                        {"achievable_temperature", p.results[3]},
                        {"capacity", p.results[4]},
                        {"safety_factor", p.results[5]}};
        j["water"] = {{"leaving_temperature", p.tw2}, {"flow", p.waterFlow}, {"pipe", p.pipeClass}};
        std::cout << j.dump() << "\n";
    } else {
        PrintPlain(p, messages);
    }
    if (run.outcome != CheckOutcome::Completed) {
        std::cerr << OutcomeName(run.outcome) << ": " << run.error << "\n";
        result.exitCode = kExitProblem;
    }
    if (int rc = WriteReport(o.caseReport, inputs, p, run, hooks.date(), std::cerr); rc != kExitOk)
        result.exitCode = rc;
}

} // namespace

void RegisterCheck(CLI::App& app, CommandResult& result) {
    auto opts = std::make_shared<CheckOptions>();
    CLI::App* cmd =
        app.add_subcommand("check", "The main window's coil check: both air states, geometry, results");
    cmd->footer("Every option defaults to the main window's design text. Example:\n"
                "  quelvane-cli check --t1 35 --rh1 60 --rows 6 --json\n"
                "  quelvane-cli check --batch coils.csv --format jsonl");
    for (const auto& in : CheckInputs()) {
        opts->values[in.name] = "";
        opts->options[in.name] = cmd->add_option(std::string("--") + in.name, opts->values[in.name], in.help);
    }
    cmd->add_flag("--json", opts->json, "print one JSON object");
    cmd->add_option("--batch", opts->batch,
                    "check every row of a CSV file (- for standard input); columns named as the options");
    cmd->add_option("--format", opts->format, "batch output: csv or jsonl")
        ->check(CLI::IsMember({"csv", "jsonl"}))
        ->capture_default_str();
    AddCaseReportOptions(cmd, opts->caseReport);
    cmd->callback([opts, &result] { RunCheck(*opts, result); });
}

} // namespace quelvane::cli
