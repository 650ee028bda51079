// quelvane-cli coil: the coil geometry, heat-transfer coefficient and check from numbers.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "PhysicalOutput.h"
#include "physics/PhysicalRating.h"
#include "CliSupport.h"
#include "air/Saturation.h"
#include "coil/Coil.h"
#include "numbers/NumText.h"

namespace quelvane::cli {

namespace {

// Option texts, each defaulting to the main window's design text.
struct CoilOptions {
    std::string width = "1000", height = "760", qty = "1", rows = "8";
    std::string finPitch = "2.6", finThickness = "0.15", circuits = "1.0";
    std::string od = "15.88", wall = "0.45", tubePitch = "38", rowPitch = "32.91";
    std::string airflow = "6000", tw1 = "7", vw = "1.5";
    std::string t1 = "34", i1 = "90.7", d1 = "21.994", rou1 = "1.15";
    std::string t2 = "13", i2 = "35.5", d2 = "8.859";
    FluidOptionTexts fluid;
    bool json = false;
    bool strict = false;
};

// A count as the main window reads it: a number rounded half to even to a 16-bit integer.
int16_t OptInt16(const std::string& option, const std::string& text) {
    auto v = StrictInt(text);
    if (!v) throw UsageError(option + ": '" + text + "' is not a number in the 16-bit integer range");
    return *v;
}

nlohmann::json JsonGeneral(const GeneralNum& x) {
    if (x.IsEmpty()) return nullptr;
    if (x.IsSingle()) return JsonSng(static_cast<float>(x.Value()));
    return JsonDbl(x.Value());
}

nlohmann::json Json(const DesignVars& dv, const CheckResult& r) {
    const bool done = r.outcome == CheckOutcome::Completed;
    nlohmann::json j;
    j["TubesPerRow"] = dv.TubesPerRow;
    j["TubeInArea"] = JsonSng(dv.TubeInArea);
    j["TubeOutArea"] = JsonSng(dv.TubeOutArea);
    j["TubeSurfPerM"] = JsonSng(dv.TubeSurfPerM);
    j["FinSurfPerM"] = JsonSng(dv.FinSurfPerM);
    j["SurfPerM"] = JsonSng(dv.SurfPerM);
    j["Fy"] = JsonSng(dv.Fy);
    j["Vy"] = JsonSng(dv.Vy);
    j["Fw"] = JsonSng(dv.Fw);
    j["Fs"] = JsonGeneral(dv.Fs);
    j["FinFactor"] = JsonSng(dv.FinFactor);
    j["FinPassCoef"] = JsonSng(dv.FinPassCoef);
    j["NetFaceRatio"] = JsonGeneral(dv.NetFaceRatio);
    j["Xi"] = JsonSng(dv.Xi);
    j["K"] = JsonSng(dv.K);
    j["DHg"] = JsonSng(dv.DHg);
    j["DHs"] = JsonSng(dv.DHs);
    j["DHw"] = JsonSng(dv.DHw);
    j["W"] = JsonSng(dv.W);
    j["Beta"] = JsonSng(dv.Beta);
    j["Gamma"] = JsonSng(dv.Gamma);
    j["Eg"] = JsonSng(dv.Eg);
    j["EgNeed"] = JsonSng(dv.EgNeed);
    j["Q"] = JsonSng(dv.Q);
    j["Tw2"] = JsonSng(dv.Tw2);
    j["PipeDia"] = JsonSng(dv.PipeDia);
    // The four results handed back by the check exist only once it has completed.
    j["PipeClass"] = done ? nlohmann::json(r.PipeClass) : nlohmann::json(nullptr);
    j["TAch"] = done ? JsonSng(r.TAch) : nlohmann::json(nullptr);
    j["SafetyFactor"] = done ? JsonDbl(r.SafetyFactor) : nlohmann::json(nullptr);
    j["DHa"] = done ? JsonSng(r.DHa) : nlohmann::json(nullptr);
    j["outcome"] = OutcomeName(r.outcome);
    j["error"] = r.outcome == CheckOutcome::Failed ? nlohmann::json(r.error) : nlohmann::json(nullptr);
    return j;
}

void Line(const char* name, const std::string& value, const char* unit) {
    if (*unit)
        std::printf("  %-34s %14s %s\n", name, value.c_str(), unit);
    else
        std::printf("  %-34s %14s\n", name, value.c_str());
}

void PrintSheet(const DesignVars& dv, const CheckResult& r) {
    std::printf("Geometry\n");
    Line("tubes per row", IntStr(dv.TubesPerRow), "");
    Line("tube inner cross-section", SngStr(dv.TubeInArea), "mm2");
    Line("tube outer cross-section", SngStr(dv.TubeOutArea), "m2");
    Line("bare tube surface per metre", SngStr(dv.TubeSurfPerM), "m2/m");
    Line("fin surface per metre", SngStr(dv.FinSurfPerM), "m2/m");
    Line("external surface per metre", SngStr(dv.SurfPerM), "m2/m");
    Line("face area Fy", SngStr(dv.Fy), "m2");
    Line("face velocity Vy", SngStr(dv.Vy), "m/s");
    Line("water flow area Fw", SngStr(dv.Fw), "mm2");
    Line("heat-exchange area Fs", dv.Fs.Text(), "m2");
    Line("surface over inner cross-section", SngStr(dv.FinFactor), "1/m");
    Line("exchange area per row and face area", SngStr(dv.FinPassCoef), "");
    Line("net face ratio", dv.NetFaceRatio.Text(), "");
    if (r.outcome != CheckOutcome::Completed) {
        std::printf("Check %s%s\n", OutcomeName(r.outcome),
                    r.outcome == CheckOutcome::Failed ? (" at step " + std::to_string(r.failedStep)).c_str()
                                                      : "");
        return;
    }
    std::printf("Coil performance\n");
    Line("wet coefficient Xi", SngStr(dv.Xi), "");
    Line("heat-transfer coefficient K", SngStr(dv.K), "W/(m2 K)");
    Line("transfer units Beta", SngStr(dv.Beta), "");
    Line("water-equivalent ratio Gamma", SngStr(dv.Gamma), "");
    Line("required dry-bulb efficiency", SngStr(dv.EgNeed), "");
    Line("achievable dry-bulb efficiency Eg", SngStr(dv.Eg), "");
    Line("achievable leaving dry bulb", SngStr(r.TAch), "°C");
    Line("safety factor", DblStr(r.SafetyFactor), "");
    Line("cooling capacity Q", SngStr(dv.Q), "kW");
    std::printf("Water side\n");
    Line("chilled-water flow W", SngStr(dv.W), "kg/s");
    Line("leaving water temperature Tw2", SngStr(dv.Tw2), "°C");
    Line("pipe inner diameter at 2 m/s", SngStr(dv.PipeDia), "mm");
    Line("pipe size", r.PipeClass, "");
    std::printf("Resistances\n");
    Line("air side, dry coil DHg", SngStr(dv.DHg), "Pa");
    Line("air side, wet coil DHs", SngStr(dv.DHs), "Pa");
    Line("air side that applies", SngStr(r.DHa), dv.d1 > dv.d2 ? "Pa (wet coil)" : "Pa (dry coil)");
    Line("water side DHw", SngStr(dv.DHw), "kPa");
}

void RunCoil(const CoilOptions& o, CommandResult& result) {
    DesignVars dv;
    dv.B1 = OptSng("--width", o.width);
    dv.H1 = OptSng("--height", o.height);
    dv.Qty = OptInt16("--qty", o.qty);
    dv.Row = OptInt16("--rows", o.rows);
    dv.FP = OptSng("--fin-pitch", o.finPitch);
    dv.FT = OptSng("--fin-thickness", o.finThickness);
    dv.Fl = OptSng("--circuits", o.circuits);
    dv.OD = OptSng("--od", o.od);
    dv.PT = OptSng("--wall", o.wall);
    dv.PD = OptSng("--tube-pitch", o.tubePitch);
    dv.RD = OptSng("--row-pitch", o.rowPitch);
    dv.G = OptSng("--airflow", o.airflow);
    dv.Tw1 = OptSng("--tw1", o.tw1);
    dv.Vw = OptSng("--vw", o.vw);
    dv.t1 = OptSng("--t1", o.t1);
    dv.i1 = OptSng("--i1", o.i1);
    dv.d1 = OptSng("--d1", o.d1);
    dv.rou1 = OptSng("--rou1", o.rou1);
    dv.t2 = OptSng("--t2", o.t2);
    dv.i2 = OptSng("--i2", o.i2);
    dv.d2 = OptSng("--d2", o.d2);
    const physics::Fluid fluid = OptFluid(o.fluid);

    // Air that cannot exist is refused before anything is computed.
    for (auto [name, d] : {std::pair<const char*, float>{"--d1", dv.d1}, {"--d2", dv.d2}})
        if (d < 0)
            throw UsageError(std::string(name) + " " + SngStr(d) +
                             " is negative: the moisture content cannot be negative");
    // Nor air holding more moisture than saturated air at its dry bulb (standard atmosphere, as the
    // review reads this command's states).
    for (auto [name, tName, t, d] :
         {std::tuple<const char*, const char*, float, float>{"--d1", "--t1", dv.t1, dv.d1},
          {"--d2", "--t2", dv.t2, dv.d2}})
        if (auto beyond = BeyondSaturation(t, d, 101325.0); beyond && *beyond > kSaturationSlack)
            throw UsageError(std::string(name) + " " + SngStr(d) + " lies beyond saturation at " + tName +
                             " " + SngStr(t) + " (saturated air holds " + RoundStr(d - *beyond, 3) +
                             " g/kg): no such air exists");

    BLQ_Geometry(dv, o.airflow);
    CheckResult r = BLQ_Check(dv);
    // No pressure is given here: the review reads the dew points at the standard atmosphere.
    const std::vector<Finding> findings = r.outcome == CheckOutcome::Completed
                                              ? ReviewCheck(dv, r, ReviewDepth::Full, fluid)
                                              : std::vector<Finding>{};

    // The physical rating beside the check's own figures (standard atmosphere, as the review).
    const bool completed = r.outcome == CheckOutcome::Completed;
    const physics::PhysicalRating physical =
        completed ? physics::RateCoil(physics::InputsFromCheck(dv, fluid)) : physics::PhysicalRating{};

    if (o.json) {
        nlohmann::json j = Json(dv, r);
        j["findings"] = FindingsJson(findings);
        j["fluid"] = FluidJson(fluid);
        j["physical"] = nlohmann::json(PhysicalJson(completed ? &physical : nullptr));
        std::cout << j.dump() << "\n";
    } else {
        PrintSheet(dv, r);
        if (completed) PrintPhysical(physical);
        if (r.outcome == CheckOutcome::Completed) PrintFindings(findings);
    }
    ApplyStrict(o.strict, findings, result);
    if (r.outcome == CheckOutcome::Stopped) {
        std::cerr
            << "stopped: the entering and leaving dry bulbs are equal (t1 = t2), so there is no temperature "
               "drop to check\n";
        result.exitCode = kExitProblem;
    } else if (r.outcome == CheckOutcome::Failed) {
        std::cerr << "failed at step " << r.failedStep << ": " << r.error << "\n";
        result.exitCode = kExitProblem;
    }
}

} // namespace

void RegisterCoil(CLI::App& app, CommandResult& result) {
    auto o = std::make_shared<CoilOptions>();
    CLI::App* cmd =
        app.add_subcommand("coil", "Coil geometry, heat-transfer coefficient and check from numbers");
    cmd->footer("Every option defaults to the main window's design text. Example:\n"
                "  quelvane-cli coil --rows 6 --vw 1.2 --json");
    auto opt = [&](const char* name, std::string& value, const char* help) {
        cmd->add_option(name, value, help)->capture_default_str();
    };
    opt("--width", o->width, "coil width = tube length B1, mm");
    opt("--height", o->height, "coil height H1, mm");
    opt("--qty", o->qty, "number of coils (rounded half to even)");
    opt("--rows", o->rows, "tube rows in the air direction: 1, 2, 3, 4, 6 or 8 (rounded half to even)");
    opt("--fin-pitch", o->finPitch, "fin pitch FP, mm");
    opt("--fin-thickness", o->finThickness, "fin thickness FT, mm");
    opt("--circuits", o->circuits, "water-circuit factor Fl: 0.5, 1.0, 1.5 or 2.0");
    opt("--od", o->od, "tube outer diameter OD, mm");
    opt("--wall", o->wall, "tube wall thickness PT, mm");
    opt("--tube-pitch", o->tubePitch, "tube pitch across the face PD, mm");
    opt("--row-pitch", o->rowPitch, "row pitch in the air direction RD, mm");
    opt("--airflow", o->airflow, "air flow G, m3/h");
    opt("--tw1", o->tw1, "chilled-water inlet temperature, °C");
    opt("--vw", o->vw, "water velocity in the tubes, m/s");
    opt("--t1", o->t1, "dry bulb before the coil, °C");
    opt("--i1", o->i1, "enthalpy before the coil, kJ/kg dry air");
    opt("--d1", o->d1, "moisture content before the coil, g/kg dry air");
    opt("--rou1", o->rou1, "density before the coil, kg/m3");
    opt("--t2", o->t2, "dry bulb after the coil, °C");
    opt("--i2", o->i2, "enthalpy after the coil, kJ/kg dry air");
    opt("--d2", o->d2, "moisture content after the coil, g/kg dry air");
    AddFluidOptions(*cmd, o->fluid);
    cmd->add_flag("--json", o->json, "print one JSON object");
    cmd->add_flag("--strict", o->strict, "exit with code 4 when a finding says the figures are impossible");
    cmd->callback([o, &result] { RunCoil(*o, result); });
}

} // namespace quelvane::cli
