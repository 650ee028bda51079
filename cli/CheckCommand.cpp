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
#include "HeatingCheck.h"
#include "RequirementOptions.h"
#include "analysis/PipeSize.h"
#include "analysis/Review.h"
#include "numbers/DateText.h"
#include "numbers/NumText.h"
#include "analysis/Process.h"
#include "ProcessOutput.h"
#include "PhysicalOutput.h"
#include "physics/PhysicalRating.h"

namespace quelvane::cli {

namespace {

struct CheckOptions {
    CheckInputOptions inputs;
    RequirementOptions requirements;
    FluidOptionTexts fluid;
    bool json = false;
    bool strict = false;
    std::string batch;
    CLI::Option* batchOption = nullptr;
    std::string format = "csv";
    CaseReportOptions caseReport;
    HeatingOptionTexts heating;
};

// Today in the user's short date format, written as the main window writes it.
std::string ShortDate() {
    std::setlocale(LC_TIME, "");
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return ShortDateText(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

nlohmann::json StateJson(const std::array<std::string, 6>& s) {
    return {{"t", s[0]}, {"ts", s[1]}, {"i", s[2]}, {"rh", s[3]}, {"d", s[4]}, {"rou", s[5]}};
}

// The number a display text shows, null where the box or line is empty (a check that did not
// complete) or holds no number.
nlohmann::json ShownNumber(const std::string& text) {
    const auto x = text.empty() ? std::nullopt : StrictDbl(text);
    return x ? nlohmann::json(*x) : nlohmann::json(nullptr);
}

// The number of a result-list line with the given lead and unit ("空气阻力: 182Pa" gives 182).
nlohmann::json ListNumber(const MainPanelTexts& p, const std::string& lead, const std::string& unit) {
    for (const auto& line : p.list)
        if (line.size() > lead.size() + unit.size() && line.compare(0, lead.size(), lead) == 0 &&
            line.compare(line.size() - unit.size(), unit.size(), unit) == 0)
            return ShownNumber(line.substr(lead.size(), line.size() - lead.size() - unit.size()));
    return nullptr;
}

// `values` of check --json: every result as a JSON number, its unit in its key. Each is the
// number its display text shows (the window's rounding is the only rounding), so a value and its
// text never disagree.
nlohmann::json CheckValuesJson(const MainPanelTexts& p) {
    nlohmann::json v;
    const char* units[6] = {"_c", "_c", "_kj_kg", "_pct", "_g_kg", "_kg_m3"};
    const char* names[6] = {"t", "ts", "i", "rh", "d", "rou"};
    for (int k = 0; k < 6; ++k) {
        v[std::string(names[k]) + "1" + units[k]] = ShownNumber(p.state1[k]);
        v[std::string(names[k]) + "2" + units[k]] = ShownNumber(p.state2[k]);
    }
    v["dew_point2_c"] = ListNumber(p, "露点温度: ", "℃");
    v["vapour_pressure2_pa"] = ListNumber(p, "蒸汽分压: ", "Pa");
    v["face_area_m2"] = ShownNumber(p.coil[6]);
    v["face_velocity_m_s"] = ShownNumber(p.coil[7]);
    v["exchange_area_m2"] = ShownNumber(p.coil[8]);
    v["water_flow_area_mm2"] = ShownNumber(p.coil[10]);
    v["wet_coefficient"] = ShownNumber(p.results[0]);
    v["required_efficiency"] = ShownNumber(p.results[1]);
    v["achievable_efficiency"] = ShownNumber(p.results[2]);
    v["achievable_temperature_c"] = ShownNumber(p.results[3]);
    v["capacity_kw"] = ShownNumber(p.results[4]);
    v["safety_factor"] = ShownNumber(p.results[5]);
    v["water_leaving_temperature_c"] = ShownNumber(p.tw2);
    v["water_flow_t_h"] = ShownNumber(p.waterFlow);
    v["air_resistance_pa"] = ListNumber(p, "空气阻力: ", "Pa");
    v["water_resistance_kpa"] = ListNumber(p, "水 阻 力: ", "KPa");
    return v;
}

void PrintPlain(const MainPanelTexts& p, const std::vector<std::string>& messages) {
    PrintStatesAndCoil(p, "Air after the coil");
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

// The process analysis (apparatus dew point, bypass factor, SHR, condensate, delivered capacity)
// of a completed check; null when the check did not complete.
nlohmann::json AnalysisBlock(const CheckRun& run) {
    if (run.outcome != CheckOutcome::Completed) return nullptr;
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    AddAnalysisJson(block, AnalyseProcess(run.vars, run.result));
    return nlohmann::json(block);
}

// The pipe of one coil chosen by velocity, beside the check's own pipe class.
void AddPipeBySpeed(nlohmann::json& water, const CheckRun& run) {
    water["pipe_by_velocity"] = nullptr;
    water["pipe_by_velocity_m_s"] = nullptr;
    if (run.outcome != CheckOutcome::Completed || run.vars.Qty <= 0) return;
    const PipeBySpeed pipe = RecommendedPipe(double(run.vars.W) / run.vars.Qty);
    if (pipe.dn.empty()) return;
    water["pipe_by_velocity"] = pipe.dn;
    water["pipe_by_velocity_m_s"] = std::stod(RoundStr(pipe.velocity, 3));
}

void RunCheck(CheckOptions& o, CommandResult& result) {
    const std::map<std::string, std::string> given = o.inputs.Given();
    // A case saved in the heating mode is checked as a heating coil unless --mode says otherwise.
    bool caseHeating = false;
    if (!o.caseReport.casePath.empty() && o.batchOption->count() == 0)
        caseHeating = LoadCase(o.caseReport).heating.Heating();
    if (HeatingChosen(o.heating, o.batchOption->count() > 0, caseHeating))
        return RunHeatingCheckCommand(o.heating, given, o.requirements.Given(), o.fluid, o.json, o.strict,
                                      result, o.caseReport);
    if (o.batchOption->count() > 0) { // an empty name too: RunBatchCheck refuses it
        if (!given.empty())
            throw UsageError("--batch: the inputs come from the file; --" + given.begin()->first +
                             " cannot be given as well");
        if (o.fluid.Given())
            throw UsageError("--batch: the fluid comes from the file's fluid and glycol_pct columns");
        if (const auto req = o.requirements.Given(); !req.empty())
            throw UsageError("--batch: the requirements come from the file; --" + req.begin()->first +
                             " cannot be given as well");
        if (o.json) throw UsageError("--batch: use --format jsonl instead of --json");
        if (CaseOrReportGiven(o.caseReport)) throw UsageError("--batch: --case and --report take one check");
        result.exitCode = RunBatchCheck(o.batch, o.format == "jsonl", std::cout, std::cerr, o.strict);
        return;
    }
    for (const auto& [name, value] : given)
        if (value.empty()) throw UsageError("--" + name + ": a value is required");
    // A saved case gives the starting texts; the options given beside it override them. A state
    // whose known property is not given keeps the case's ticks.
    CheckReportName(o.caseReport);
    const DesignCase inputs = LoadCase(o.caseReport);
    MainPanelTexts p = PanelsWithInputs(o.caseReport.casePath, inputs, given);
    ApplyFluidOptions(o.fluid, p);
    // The duty's requirements and basis (the case's, the options over them), and the tube velocity
    // a water side gives on that basis.
    const std::map<std::string, std::string> asked = o.requirements.Given();
    for (const auto& [name, value] : asked)
        if (value.empty()) throw UsageError("--" + name + ": a value is required");
    CheckRequirements requirements;
    if (auto problem = ReadRequirements(asked, inputs, true, requirements)) throw UsageError(*problem);
    if (auto problem = ApplyWaterSide(requirements, given.count("vw") > 0, p, true))
        throw UsageError(*problem);

    std::vector<std::string> messages;
    SequenceHooks hooks;
    hooks.message = [&](const std::string& prompt, const std::string&) { messages.push_back(prompt); };
    hooks.date = ShortDate;
    DesignVars dv;
    CheckRun run = RunCoilCheck(dv, p, hooks);
    // An input that is no number or no possible air state is bad input, as an unreadable option is.
    if (run.inputRefused) throw UsageError(run.error);
    const std::vector<Finding> findings = ReviewRun(run);
    // The physical rating beside the check's own figures: it needs the inputs alone, so a check
    // whose method failed (a row count without a correlation) is rated all the same.
    const physics::PhysicalRating physical = physics::RateRun(run);
    const bool rated = run.inputsRead;
    const CheckAssessment assessment = AssessCheck(run, p, physical, requirements.limits, requirements.basis);
    const bool onPhysics = requirements.basis == DesignBasis::Physical;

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
        AddPipeBySpeed(j["water"], run);
        // Which figures are which: the basis' are the design answer, the other basis its check.
        j["basis"] = {{"physical", onPhysics ? "设计值（物理模型）" : "校核（物理模型）"},
                      {"working", onPhysics ? "校核（经验公式）" : "设计值（经验公式）"}};
        j["verdict"] = VerdictJson(assessment);
        if (!assessment.judged) j["verdict_problem"] = assessment.problem;
        j["findings"] = FindingsJson(findings);
        j["fluid"] = FluidJson(run.fluid);
        j["values"] = CheckValuesJson(p);
        j["analysis"] = AnalysisBlock(run);
        j["physical"] = nlohmann::json(PhysicalJson(rated ? &physical : nullptr));
        std::cout << j.dump() << "\n";
    } else {
        PrintPlain(p, messages);
        if (run.outcome == CheckOutcome::Completed) PrintAnalysis(AnalyseProcess(run.vars, run.result));
        if (rated) PrintPhysical(physical);
        if (run.outcome == CheckOutcome::Completed || !findings.empty()) PrintFindings(findings);
        PrintVerdict(assessment);
    }
    if (run.outcome != CheckOutcome::Completed) {
        std::cerr << OutcomeName(run.outcome) << ": " << run.error << "\n";
        result.exitCode = kExitProblem;
    }
    // The sheet judges with the requirements and basis of this check.
    DesignCase judged = inputs;
    judged.requirements = requirements.texts;
    judged.selection.basis = onPhysics ? 0 : 1;
    if (int rc = WriteReport(o.caseReport, judged, p, run, SheetDate(), std::cerr); rc != kExitOk)
        result.exitCode = rc;
    ApplyStrict(o.strict, findings, result);
}

} // namespace

void RegisterCheck(CLI::App& app, CommandResult& result) {
    auto opts = std::make_shared<CheckOptions>();
    CLI::App* cmd =
        app.add_subcommand("check", "The main window's coil check: both air states, geometry, results");
    cmd->footer("Every option defaults to the main window's design text. Example:\n"
                "  quelvane-cli check --t1 35 --rh1 60 --rows 6 --json\n"
                "  quelvane-cli check --batch coils.csv --format jsonl");
    opts->inputs.AddTo(*cmd);
    opts->requirements.AddTo(*cmd);
    AddFluidOptions(*cmd, opts->fluid);
    AddHeatingOptions(*cmd, opts->heating, true);
    cmd->add_flag("--json", opts->json, "print one JSON object");
    cmd->add_flag("--strict", opts->strict,
                  "exit with code 4 when a finding says the figures are impossible (a batch: any row)");
    opts->batchOption =
        cmd->add_option("--batch", opts->batch,
                        "check every row of a CSV file (- for standard input); columns named as the options");
    cmd->add_option("--format", opts->format, "batch output: csv or jsonl")
        ->check(CLI::IsMember({"csv", "jsonl"}))
        ->capture_default_str();
    AddCaseReportOptions(cmd, opts->caseReport);
    cmd->callback([opts, &result] { RunCheck(*opts, result); });
}

} // namespace quelvane::cli
