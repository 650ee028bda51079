// quelvane-cli chart: the 焓湿图 of a coil check, written headless as SVG, PNG or PDF. The check
// takes the options of `check` and runs through the same sequence.
#ifdef QUELVANE_HAVE_RENDER

#include <iostream>
#include <map>
#include <memory>

#include "analysis/PhysicalChart.h"
#include "physics/PhysicalRating.h"
#include "CaseReport.h"
#include "CheckInputs.h"
#include "analysis/ChartGeometry.h"
#include "CliSupport.h"
#include "numbers/NumText.h"
#include "analysis/Process.h"
#include "chart/render/ChartPainter.h"
#include "render/HeadlessGui.h"

namespace quelvane::cli {

namespace {

struct ChartOptions {
    CheckInputOptions inputs;
    FluidOptionTexts fluid;
    std::string casePath;
    std::string out;
    std::string size = "1200x900";
};

// "WIDTHxHEIGHT" in pixels, each 100 to 10000.
QSize ParseSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    auto part = [&](const std::string& s) {
        auto v = StrictInt(s);
        if (!v || *v < 100 || *v > 10000)
            throw UsageError("--size: '" + text + "' must be WIDTHxHEIGHT, each 100 to 10000 pixels");
        return int(*v);
    };
    if (x == std::string::npos)
        throw UsageError("--size: '" + text + "' must be WIDTHxHEIGHT, each 100 to 10000 pixels");
    return QSize(part(text.substr(0, x)), part(text.substr(x + 1)));
}

void RunChart(ChartOptions& o, CommandResult& result) {
    const std::map<std::string, std::string> given = o.inputs.Given();
    for (const auto& [name, value] : given)
        if (value.empty()) throw UsageError("--" + name + ": a value is required");
    const QSize size = ParseSize(o.size);
    if (!render::ChartFormatOf(QString::fromStdString(o.out)))
        throw UsageError("--out: '" + o.out + "' must end in " + render::ChartEndings().toStdString());
    MainPanelTexts p = PanelsWithInputs(o.casePath, LoadCase(o.casePath), given);
    ApplyFluidOptions(o.fluid, p);

    SequenceHooks hooks;
    hooks.message = [](const std::string& prompt, const std::string&) {
        std::cerr << "message: " << prompt << "\n";
    };
    hooks.date = [] { return std::string(); };
    DesignVars dv;
    CheckRun run = RunCoilCheck(dv, p, hooks);
    if (run.inputRefused) throw UsageError(run.error);
    if (run.outcome != CheckOutcome::Completed) {
        std::cerr << OutcomeName(run.outcome) << ": " << run.error << "; no chart written\n";
        result.exitCode = kExitProblem;
        return;
    }
    const ProcessAnalysis analysis = AnalyseProcess(run.vars, run.result);
    ChartScene scene = BuildChart(run.vars.Patm, &analysis);
    AddPhysicalRating(scene, run.vars, physics::RateRun(run));
    render::EnsureGuiApplication();
    const QString problem = render::ExportChart(QString::fromStdString(o.out), scene, size);
    if (!problem.isEmpty()) {
        std::cerr << "error: " << problem.toStdString() << "\n";
        result.exitCode = kExitUsage;
    }
}

} // namespace

void RegisterChart(CLI::App& app, CommandResult& result) {
    auto opts = std::make_shared<ChartOptions>();
    CLI::App* cmd =
        app.add_subcommand("chart", "The 焓湿图 (i-d chart) of the coil check, as SVG, PNG or PDF");
    cmd->footer("Takes the options of check. Example:\n"
                "  quelvane-cli chart --out process.svg\n"
                "  quelvane-cli chart --t1 30 --rh1 55 --out process.png --size 1600x1200");
    opts->inputs.AddTo(*cmd);
    AddFluidOptions(*cmd, opts->fluid);
    AddCaseOption(cmd, opts->casePath);
    cmd->add_option("--out", opts->out, "file to write: " + render::ChartEndings().toStdString())->required();
    cmd->add_option("--size", opts->size, "WIDTHxHEIGHT in pixels (a PDF page of that size at 96 dpi)")
        ->capture_default_str();
    cmd->callback([opts, &result] { RunChart(*opts, result); });
}

} // namespace quelvane::cli

#endif // QUELVANE_HAVE_RENDER
