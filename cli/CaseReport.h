// check --case and --report: a saved design case as the check's starting texts, and the rating
// sheet of the completed check written as PDF or UTF-8 text.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>

#include "documents/CaseFile.h"
#include "CliSupport.h"
#include "documents/RatingSheet.h"

namespace quelvane::cli {

struct CaseReportOptions {
    std::string casePath;
    std::string reportPath;
    // --customer, --project, --remark, --tag: each given text replaces the case's.
    SheetCustomer customer;
    // --report-chart: the 焓湿图 on a second page of a PDF sheet.
    bool chart = false;
    // The duty's limits and the design basis the sheet judges by. Unset: the case's (its
    // requirements, the basis of its selection), the defaults without --case (no limits beyond
    // the leaving state and the capacity, the physical basis).
    std::optional<RequirementLimits> limits;
    std::optional<DesignBasis> basis;
};

void AddCaseReportOptions(CLI::App* cmd, CaseReportOptions& o);
// --case alone (for commands that write no rating sheet).
void AddCaseOption(CLI::App* cmd, std::string& casePath);

// True when --case or --report was given (neither goes with --batch).
bool CaseOrReportGiven(const CaseReportOptions& o);

// Checks the --report name (and that --report-chart goes with a PDF sheet) before anything runs;
// throws UsageError.
void CheckReportName(const CaseReportOptions& o);

// The case of --case (the design case when none is given); throws UsageError naming the file and
// the problem.
DesignCase LoadCase(const CaseReportOptions& o);
DesignCase LoadCase(const std::string& casePath);

// The panel texts a command starts from: the case's (loaded from casePath; the design texts when it
// is empty) with the given options over them. A state none of whose known properties is given
// keeps the case's ticks. Throws UsageError naming a bad option.
MainPanelTexts PanelsWithInputs(const std::string& casePath, const DesignCase& c,
                                const std::map<std::string, std::string>& given);

// The customer block, limits and basis of the sheet: the options' where given, else the case's.
// Throws UsageError when the case's requirement texts give no limits.
SheetCustomer SheetCustomerOf(const CaseReportOptions& o, const DesignCase& inputs);
RequirementLimits SheetLimitsOf(const CaseReportOptions& o, const DesignCase& inputs);
DesignBasis SheetBasisOf(const CaseReportOptions& o, const DesignCase& inputs);

// Today as the rating sheet writes it ("2026-12-13").
std::string SheetDate();

// Writes the rating sheet of a completed check to --report (the chart on a second page with
// --report-chart). Returns kExitOk, or kExitUsage after a message on err when the sheet could not
// be written.
// A case in the heating mode is reported by its heating check (WriteHeatingReport) whatever run
// holds: the sheet follows the case's mode, as the window's sheet follows the window's.
int WriteReport(const CaseReportOptions& o, const DesignCase& inputs, const MainPanelTexts& shown,
                const CheckRun& run, const std::string& date, std::ostream& err);

// Writes the heating sheet ("加热盘管校核计算书") of a completed heating check, shown the panels as
// the check left them and settings what it ran with, to --report (the heating process on the chart
// of a second page with --report-chart). Returns as WriteReport.
int WriteHeatingReport(const CaseReportOptions& o, const DesignCase& inputs, const MainPanelTexts& shown,
                       const HeatingRun& run, const HeatingSettings& settings, const std::string& date,
                       std::ostream& err);

} // namespace quelvane::cli
