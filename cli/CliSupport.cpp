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

bool FluidOptionTexts::Given() const {
    return (fluidOption && fluidOption->count() > 0) || (glycolOption && glycolOption->count() > 0);
}

void AddFluidOptions(CLI::App& cmd, FluidOptionTexts& texts) {
    texts.fluidOption =
        cmd.add_option("--fluid", texts.fluid,
                       "fluid in the tubes: water, eg (ethylene glycol), pg (propylene glycol)")
            ->check(CLI::IsMember({"water", "eg", "pg"}))
            ->capture_default_str();
    texts.glycolOption = cmd.add_option("--glycol", texts.glycol,
                                        "glycol content, % by mass (0 .. 60), with --fluid eg or pg");
}

std::optional<std::string> ParseFluidTexts(const std::string* fluid, const std::string* glycol,
                                           const physics::Fluid& base, const std::string& fluidName,
                                           const std::string& glycolName, physics::Fluid& out) {
    physics::FluidKind kind = base.kind;
    if (fluid) {
        const auto parsed = physics::ParseFluidKind(*fluid);
        if (!parsed) return fluidName + ": '" + *fluid + "' is none of water, eg, pg";
        kind = *parsed;
    }
    std::optional<double> pct;
    if (glycol) {
        pct = StrictDbl(*glycol);
        if (!pct) return glycolName + ": '" + *glycol + "' is not a number";
    }
    if (kind == physics::FluidKind::Water) {
        if (pct && *pct != 0)
            return glycolName + ": plain water has no glycol; name the glycol (eg or pg) as well";
        out = {};
        return std::nullopt;
    }
    if (!pct && base.kind != kind)
        return glycolName + ": the glycol content (% by mass) is required with " + physics::FluidKey(kind);
    const physics::Fluid f{kind, pct.value_or(base.glycolPct)};
    if (auto problem = physics::FluidProblem(f)) return glycolName + ": " + problem->en;
    out = f;
    return std::nullopt;
}

physics::Fluid OptFluid(const FluidOptionTexts& texts, const physics::Fluid& base) {
    const bool fluidGiven = texts.fluidOption && texts.fluidOption->count() > 0;
    const bool glycolGiven = texts.glycolOption && texts.glycolOption->count() > 0;
    physics::Fluid f;
    if (auto problem = ParseFluidTexts(fluidGiven ? &texts.fluid : nullptr,
                                       glycolGiven ? &texts.glycol : nullptr, base, "--fluid", "--glycol", f))
        throw UsageError(*problem);
    return f;
}

physics::Fluid ApplyFluidOptions(const FluidOptionTexts& texts, MainPanelTexts& p) {
    const physics::Fluid base{p.fluid, StrictDbl(p.glycol).value_or(0)};
    if (!texts.Given()) return base;
    const physics::Fluid f = OptFluid(texts, base);
    p.fluid = f.kind;
    if (f.kind != physics::FluidKind::Water) p.glycol = DblStr(f.glycolPct);
    return f;
}

nlohmann::json FluidJson(const physics::Fluid& f) {
    const bool water = f.kind == physics::FluidKind::Water;
    return {{"fluid", physics::FluidKey(f.kind)}, {"glycol_pct", water ? 0.0 : f.glycolPct}};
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

void PrintStatesAndCoil(const MainPanelTexts& p, const char* afterTitle) {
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
    state(afterTitle, p.state2, 2);
    std::printf("Coil\n");
    std::printf("  face area Fy            %10s m2\n", p.coil[6].c_str());
    std::printf("  face velocity Vy        %10s m/s\n", p.coil[7].c_str());
    std::printf("  heat-exchange area Fs   %10s m2\n", p.coil[8].c_str());
    std::printf("  water flow area Fw      %10s mm2\n", p.coil[10].c_str());
}

} // namespace quelvane::cli
