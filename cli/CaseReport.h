// check --case and --report: a saved design case as the check's starting texts, and the rating
// sheet of the completed check written as PDF or UTF-8 text.
#pragma once

#include <iosfwd>
#include <string>

#include "documents/CaseFile.h"
#include "CliSupport.h"
#include "documents/RatingSheet.h"

namespace quelvane::cli {

struct CaseReportOptions {
    std::string casePath;
    std::string reportPath;
    SheetCustomer customer;
};

void AddCaseReportOptions(CLI::App* cmd, CaseReportOptions& o);

// True when --case or --report was given (neither goes with --batch).
bool CaseOrReportGiven(const CaseReportOptions& o);

// Checks the --report name before anything runs; throws UsageError.
void CheckReportName(const CaseReportOptions& o);

// The case of --case (the design case when none is given); throws UsageError naming the file and
// the problem.
DesignCase LoadCase(const CaseReportOptions& o);

// Writes the rating sheet of a completed check to --report. Returns kExitOk, or kExitUsage after
// a message on err when the sheet could not be written.
int WriteReport(const CaseReportOptions& o, const DesignCase& inputs, const MainPanelTexts& shown,
                const CheckRun& run, const std::string& date, std::ostream& err);

} // namespace quelvane::cli
