#include "RequirementOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CliSupport.h"
#include "numbers/NumText.h"

namespace quelvane::cli {

namespace {

struct RequirementInput {
    const char* name;
    const char* help;
};

const std::vector<RequirementInput>& Inputs() {
    static const std::vector<RequirementInput> inputs = {
        {"basis",
         "design basis of the verdict: physical (the physical rating) or method (the row-count method)"},
        {"capacity-margin", "capacity margin over the duty's, %"},
        {"air-drop-max", "largest air pressure drop, Pa"},
        {"water-drop-max", "largest water pressure drop, kPa"},
        {"vy-max", "largest face velocity, m/s"},
        {"casing-width", "inner width of the casing, mm"},
        {"casing-height", "inner height of the casing, mm"},
        {"tw2", "leaving water temperature, °C (solves the tube velocity)"},
        {"water-rise", "water temperature rise Tw2 - Tw1, K (solves the tube velocity)"},
        {"water-flow", "water flow of all coils, t/h (solves the tube velocity)"},
    };
    return inputs;
}

} // namespace

const std::vector<const char*>& RequirementInputNames() {
    static const std::vector<const char*> names = [] {
        std::vector<const char*> n;
        for (const auto& in : Inputs())
            n.push_back(in.name);
        return n;
    }();
    return names;
}

bool IsRequirementInput(const std::string& name) {
    for (const char* n : RequirementInputNames())
        if (name == n) return true;
    return false;
}

std::optional<std::string> ReadRequirements(const std::map<std::string, std::string>& given,
                                            const DesignCase& base, bool optionStyle,
                                            CheckRequirements& out) {
    auto lead = [&](const std::string& name) { return (optionStyle ? "--" : "") + name + ": "; };
    auto text = [&](const char* name) -> const std::string* {
        auto it = given.find(name);
        return it == given.end() || it->second.empty() ? nullptr : &it->second;
    };
    out = CheckRequirements{};
    out.basis = base.selection.basis == 1 ? DesignBasis::Method : DesignBasis::Physical;
    if (const std::string* b = text("basis")) {
        const auto basis = DesignBasisFromName(*b);
        if (!basis) return lead("basis") + "'" + *b + "' is not a basis (physical or method)";
        out.basis = *basis;
    }
    // The case's texts, each option given over its own.
    RequirementTexts t = base.requirements;
    const std::pair<const char*, std::string RequirementTexts::*> fields[] = {
        {"capacity-margin", &RequirementTexts::capacityMargin},
        {"air-drop-max", &RequirementTexts::airDropMax},
        {"water-drop-max", &RequirementTexts::waterDropMax},
        {"vy-max", &RequirementTexts::vyMax},
        {"casing-width", &RequirementTexts::casingWidth},
        {"casing-height", &RequirementTexts::casingHeight},
    };
    for (const auto& [name, field] : fields) {
        if (const std::string* v = text(name)) {
            t.*field = *v;
            // Each given text judged alone, so that the problem names the option.
            RequirementTexts one;
            one.*field = *v;
            std::string en;
            if (!RequirementLimitsFromTexts(one, &en, nullptr)) return lead(name) + en;
        }
    }
    std::string en;
    const auto limits = RequirementLimitsFromTexts(t, &en, nullptr);
    if (!limits) return "the case's requirements: " + en;
    out.limits = *limits;
    out.texts = t;
    int sides = 0;
    const std::pair<const char*, WaterSide> sidesOf[] = {{"tw2", WaterSide::LeavingTemperature},
                                                         {"water-rise", WaterSide::TemperatureRise},
                                                         {"water-flow", WaterSide::Flow}};
    for (const auto& [name, kind] : sidesOf) {
        const std::string* v = text(name);
        if (!v) continue;
        const auto x = StrictDbl(*v);
        if (!x || !std::isfinite(*x)) return lead(name) + "'" + *v + "' is not a number";
        if (kind != WaterSide::LeavingTemperature && !(*x > 0)) return lead(name) + "must be positive";
        out.water = WaterSpec{kind, *x};
        ++sides;
    }
    if (sides > 1)
        return optionStyle ? "give only one of --tw2, --water-rise and --water-flow"
                           : "give only one of tw2, water-rise and water-flow";
    return std::nullopt;
}

void RequirementOptions::AddTo(CLI::App& cmd) {
    for (const auto& in : Inputs()) {
        auto* o = cmd.add_option(std::string("--") + in.name, values[in.name], in.help);
        options[in.name] = o;
        if (std::string(in.name) == "basis") o->check(CLI::IsMember({"physical", "method"}));
    }
}

std::map<std::string, std::string> RequirementOptions::Given() const {
    std::map<std::string, std::string> given;
    for (const auto& [name, option] : options)
        if (option->count() > 0) given[name] = values.at(name);
    return given;
}

std::optional<std::string> ApplyWaterSide(const CheckRequirements& req, bool vwGiven, MainPanelTexts& p,
                                          bool optionStyle) {
    if (!req.water) return std::nullopt;
    const std::string dash = optionStyle ? "--" : "";
    const std::string side = dash + (req.water->kind == WaterSide::LeavingTemperature ? "tw2"
                                     : req.water->kind == WaterSide::TemperatureRise  ? "water-rise"
                                                                                      : "water-flow");
    if (vwGiven)
        return "give only one of " + dash + "tw2, " + dash + "water-rise, " + dash + "water-flow and " +
               dash + "vw";
    // The coil's geometry and the duty's capacity from a check of the panels as they stand.
    MainPanelTexts q = p;
    DesignVars dv;
    SequenceHooks quiet;
    const CheckRun run = RunCoilCheck(dv, q, quiet);
    if (run.inputRefused) return run.error;
    if (!run.inputsRead || !(run.vars.Q > 0)) return std::nullopt; // the check itself says why
    if (req.water->kind == WaterSide::LeavingTemperature && !(req.water->value > double(run.vars.Tw1)))
        return side + ": the leaving water temperature " + DblStr(req.water->value) +
               " °C must lie above the water inlet " + SngStr(run.vars.Tw1) + " °C";
    const auto v = WaterVelocityOnBasis(run.vars, *req.water, run.fluid, req.basis);
    if (!v) return side + ": no tube velocity gives that water side";
    p.vw = DblStr(*v);
    return std::nullopt;
}

nlohmann::json VerdictJson(const CheckAssessment& a) {
    if (!a.judged) return nullptr;
    nlohmann::json items = nlohmann::json::array();
    for (const auto& r : a.verdict.requirements) {
        const std::string unit(r.unit);
        items.push_back(
            {{"name", std::string(r.name)},
             {"required", r.required},
             {"value", std::isfinite(r.value) ? nlohmann::json(r.value) : nlohmann::json(nullptr)},
             {"unit", unit},
             {"at_least", r.atLeast},
             {"pass", r.pass}});
    }
    return {
        {"basis", DesignBasisName(a.verdict.basis)},
        {"pass", a.verdict.pass},
        {"line", VerdictLineZh(a.verdict)},
        {"requirements", items},
        {"cross_check", a.crossCheckZh.empty() ? nlohmann::json(nullptr) : nlohmann::json(a.crossCheckZh)}};
}

void PrintVerdict(const CheckAssessment& a) {
    if (!a.judged) {
        std::printf("Verdict\n  none: %s\n", a.problem.c_str());
        return;
    }
    const Verdict& v = a.verdict;
    std::printf("Verdict (%s basis): %s\n", DesignBasisName(v.basis), VerdictLineEn(v).c_str());
    for (const auto& r : v.requirements) {
        std::string what(r.name);
        std::replace(what.begin(), what.end(), '-', ' ');
        const std::string required = std::string(r.atLeast ? ">= " : "<= ") +
                                     RoundStr(r.required, r.decimals) + " " + std::string(r.unit);
        std::printf("  %-18s %16s %16s  %s\n", what.c_str(), required.c_str(), ValueText(r).c_str(),
                    r.pass ? "pass" : "FAIL");
    }
    if (!a.crossCheckZh.empty()) std::printf("  %s\n", a.crossCheckZh.c_str());
}

} // namespace quelvane::cli
