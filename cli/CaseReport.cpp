#include "analysis/PhysicalChart.h"
#include "physics/PhysicalRating.h"
#include "CaseReport.h"
#include "numbers/DateText.h"

#include <ctime>

#include <cctype>
#include <functional>
#include <ostream>

#include "CheckInputs.h"
#include "files/SafeFile.h"

#include "analysis/ChartGeometry.h"
#include "analysis/Process.h"

#ifdef QUELVANE_HAVE_RENDER
#include "chart/render/ChartPainter.h"
#include "render/HeadlessGui.h"
#include "report/RatingSheetPdf.h"
#endif

namespace quelvane::cli {

namespace {

bool EndsWith(const std::string& s, const char* suffix) {
    const std::string x(suffix);
    if (s.size() < x.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - x.size() + i])) != x[i]) return false;
    return true;
}

} // namespace

namespace {
// An empty name is a mistake (an unset shell variable, say), never "no file".
const CLI::Validator& Named() {
    static const CLI::Validator named(
        [](std::string& s) { return s.empty() ? std::string("a file name is required") : std::string(); },
        "FILE");
    return named;
}
} // namespace

void AddCaseOption(CLI::App* cmd, std::string& casePath) {
    cmd->add_option("--case", casePath,
                    "start from a saved design case (JSON); the other options override its texts")
        ->check(Named());
}

MainPanelTexts PanelsWithInputs(const std::string& casePath, const DesignCase& c,
                                const std::map<std::string, std::string>& given) {
    MainPanelTexts p = c.panels;
    if (auto problem = ApplyCheckInputs(given, p)) throw UsageError("--" + *problem);
    if (casePath.empty()) return p;
    for (int s = 1; s <= 2; ++s) {
        const std::string d = std::to_string(s);
        if (!given.count("ts" + d) && !given.count("i" + d) && !given.count("rh" + d) &&
            !given.count("d" + d))
            (s == 1 ? p.known1 : p.known2) = (s == 1 ? c.panels.known1 : c.panels.known2);
    }
    return p;
}

void AddCaseReportOptions(CLI::App* cmd, CaseReportOptions& o) {
    AddCaseOption(cmd, o.casePath);
    const CLI::Validator& named = Named();
    cmd->add_option("--report", o.reportPath, "write the rating sheet of the check: FILE.pdf or FILE.txt")
        ->check(named);
    cmd->add_option("--customer", o.customer.customer, "customer's organisation on the rating sheet");
    cmd->add_option("--project", o.customer.project, "project name on the rating sheet");
    cmd->add_option("--remark", o.customer.remark, "remark on the rating sheet");
    cmd->add_option("--tag", o.customer.tag, "equipment tag (设备编号) on the rating sheet");
    cmd->add_flag("--report-chart", o.chart, "add the psychrometric chart on a second page of a PDF sheet");
}

bool CaseOrReportGiven(const CaseReportOptions& o) {
    return !o.casePath.empty() || !o.reportPath.empty();
}

void CheckReportName(const CaseReportOptions& o) {
    if (o.chart && (o.reportPath.empty() || EndsWith(o.reportPath, ".txt")))
        throw UsageError("--report-chart: the chart goes on a PDF sheet (--report FILE.pdf)");
    if (o.reportPath.empty()) return;
    if (EndsWith(o.reportPath, ".txt")) return;
    if (!EndsWith(o.reportPath, ".pdf")) throw UsageError("--report: the name must end in .pdf or .txt");
#ifndef QUELVANE_HAVE_RENDER
    throw UsageError("--report: this build writes no PDF (it was built without Qt); name a .txt file");
#endif
}

DesignCase LoadCase(const CaseReportOptions& o) {
    return LoadCase(o.casePath);
}

DesignCase LoadCase(const std::string& casePath) {
    DesignCase c;
    if (casePath.empty()) return c;
    std::string bytes, error;
    if (!files::ReadRegularFile(casePath, kCaseMaxBytes, &bytes, &error))
        throw UsageError("--case: " + error);
    CaseProblem problem;
    if (!ReadCase(bytes, &c, &problem))
        throw UsageError("--case: " + casePath + ": " + problem.en + " [" + CaseErrorName(problem.error) +
                         "]");
    return c;
}

SheetCustomer SheetCustomerOf(const CaseReportOptions& o, const DesignCase& inputs) {
    SheetCustomer c = inputs.customer;
    auto over = [](std::string& field, const std::string& given) {
        if (!given.empty()) field = given;
    };
    over(c.customer, o.customer.customer);
    over(c.project, o.customer.project);
    over(c.remark, o.customer.remark);
    over(c.tag, o.customer.tag);
    return c;
}

RequirementLimits SheetLimitsOf(const CaseReportOptions& o, const DesignCase& inputs) {
    if (o.limits) return *o.limits;
    std::string en, zh;
    const std::optional<RequirementLimits> limits = RequirementLimitsFromTexts(inputs.requirements, &en, &zh);
    if (!limits) throw UsageError("--case: " + en);
    return *limits;
}

DesignBasis SheetBasisOf(const CaseReportOptions& o, const DesignCase& inputs) {
    if (o.basis) return *o.basis;
    return inputs.selection.basis == 1 ? DesignBasis::Method : DesignBasis::Physical;
}

namespace {

// Writes a sheet to --report: text for a .txt name, else a PDF with the chart the scene function
// gives on a second page when --report-chart asks for it.
int WriteSheet(const CaseReportOptions& o, const RatingSheet& sheet, const std::function<ChartScene()>& scene,
               std::ostream& err) {
    std::string bytes;
    if (EndsWith(o.reportPath, ".txt")) {
        bytes = RatingSheetText(sheet);
    } else {
#ifdef QUELVANE_HAVE_RENDER
        render::EnsureGuiApplication();
        report::ChartPainter chart;
        ChartScene shown;
        if (o.chart) {
            shown = scene();
            chart = [&shown](QPainter& painter, const QRectF& area) {
                render::PaintChart(painter, area, shown);
            };
        }
        bytes = report::RatingSheetPdfBytes(sheet, chart);
#else
        (void)scene;
#endif
        if (bytes.empty()) {
            err << "error: --report: the PDF could not be painted\n";
            return kExitUsage;
        }
    }
    std::string error;
    if (!files::WriteFileAtomically(o.reportPath, bytes, &error)) {
        err << "error: --report: " << error << "\n";
        return kExitUsage;
    }
    return kExitOk;
}

} // namespace

int WriteReport(const CaseReportOptions& o, const DesignCase& inputs, const MainPanelTexts& shown,
                const CheckRun& run, const std::string& date, std::ostream& err) {
    if (o.reportPath.empty()) return kExitOk;
    if (inputs.heating.Heating()) {
        // A case saved in the heating mode is reported as the window reports it: the heating
        // check of its panels (hot water at the panel's velocity, or steam at the case's
        // pressure) on the heating sheet.
        HeatingSettings settings;
        settings.source = inputs.heating.source;
        settings.steamGauge = inputs.heating.steamGauge;
        MainPanelTexts p = shown;
        DesignVars dv;
        std::string told;
        SequenceHooks hooks;
        hooks.message = [&told](const std::string& prompt, const std::string&) {
            if (told.empty()) told = prompt;
        };
        const HeatingRun heating = RunHeatingCheck(dv, p, settings, hooks);
        if (!heating.ok) {
            err << "--report: the heating check did not complete ("
                << (heating.error.empty() ? told : heating.error) << "); no rating sheet written\n";
            return kExitOk;
        }
        return WriteHeatingReport(o, inputs, p, heating, settings, date, err);
    }
    if (run.outcome != CheckOutcome::Completed) {
        err << "--report: the check did not complete; no rating sheet written\n";
        return kExitOk; // the check's own exit code tells the failure
    }
    RatingSheetInput in;
    in.customer = SheetCustomerOf(o, inputs);
    in.date = date;
    in.texts = shown;
    in.run = run;
    in.limits = SheetLimitsOf(o, inputs);
    in.basis = SheetBasisOf(o, inputs);
    return WriteSheet(
        o, BuildRatingSheet(in),
        [&run] {
            const ProcessAnalysis analysis = AnalyseProcess(run.vars, run.result);
            ChartScene scene = BuildChart(run.vars.Patm, &analysis);
            AddPhysicalRating(scene, run.vars, physics::RateRun(run));
            return scene;
        },
        err);
}

int WriteHeatingReport(const CaseReportOptions& o, const DesignCase& inputs, const MainPanelTexts& shown,
                       const HeatingRun& run, const HeatingSettings& settings, const std::string& date,
                       std::ostream& err) {
    if (o.reportPath.empty()) return kExitOk;
    if (!run.ok) {
        err << "--report: the heating check did not complete; no rating sheet written\n";
        return kExitOk;
    }
    RatingSheetInput in;
    in.customer = SheetCustomerOf(o, inputs);
    in.date = date;
    in.texts = shown;
    in.limits = SheetLimitsOf(o, inputs);
    in.heating = HeatingSheetInput{run, settings};
    return WriteSheet(
        o, BuildRatingSheet(in), [&run] { return BuildHeatingChart(run.inputs.coil.patm, run); }, err);
}

std::string SheetDate() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return IsoDateText(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

} // namespace quelvane::cli
