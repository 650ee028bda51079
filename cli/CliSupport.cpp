#include <cstdio>
#include <iostream>
#include "CliSupport.h"

#include <charconv>
#include <cmath>

#include "air/Altitude.h"
#include "numbers/NumText.h"

namespace quelvane::cli {

float OptSng(const std::string& option, const std::string& text) {
    auto v = StrictSng(text);
    if (!v) throw UsageError(option + ": '" + text + "' is not a number in the single-precision range");
    return *v;
}

double OptDbl(const std::string& option, const std::string& text) {
    auto v = StrictDbl(text);
    if (!v) throw UsageError(option + ": '" + text + "' is not a number");
    return *v;
}

float PressureOption(const std::string& patm, bool patmGiven, const std::optional<std::string>& altitude) {
    if (!altitude) return OptSng("--patm", patm);
    if (patmGiven) throw UsageError("--altitude: give either --patm or --altitude, not both");
    const double z = OptDbl("--altitude", *altitude);
    if (auto problem = AltitudeProblem(z)) throw UsageError("--altitude: " + *problem);
    return OptSng("--altitude", AltitudePressureText(z));
}

void PressureOptions::AddTo(CLI::App& cmd) {
    patmOption = cmd.add_option("--patm", patm, "atmospheric pressure, Pa")->capture_default_str();
    cmd.add_option("--altitude", altitude,
                   "site altitude, m (instead of --patm: the standard atmosphere's pressure)");
}

const char* OutcomeName(CheckOutcome o) {
    switch (o) {
    case CheckOutcome::Completed:
        return "completed";
    case CheckOutcome::Stopped:
        return "stopped";
    default:
        return "failed";
    }
}

nlohmann::json JsonSng(float x) {
    if (!std::isfinite(x)) return nullptr;
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 9);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

nlohmann::json JsonDbl(double x) {
    if (!std::isfinite(x)) return nullptr;
    return x;
}

nlohmann::json FindingsJson(const std::vector<Finding>& findings) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& f : findings)
        a.push_back({{"code", f.code}, {"level", LevelName(f.level)}, {"en", f.en}, {"zh", f.zh}});
    return a;
}

void PrintFindings(const std::vector<Finding>& findings) {
    std::printf("Findings\n");
    if (findings.empty()) std::printf("  none: the figures are plausible\n");
    for (const auto& f : findings)
        std::printf("  %-7s %s: %s\n", LevelName(f.level), f.code.c_str(), f.en.c_str());
}

void ApplyStrict(bool strict, const std::vector<Finding>& findings, CommandResult& result) {
    if (!strict || !HasErrorFinding(findings)) return;
    for (const auto& f : findings)
        if (f.level == FindingLevel::Error) std::cerr << "error finding " << f.code << ": " << f.en << "\n";
    if (result.exitCode == kExitOk) result.exitCode = kExitStrict;
}

} // namespace quelvane::cli
