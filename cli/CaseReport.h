// check --case and --report: a saved design case as the check's starting texts, and the rating
// sheet of the completed check written as PDF or UTF-8 text.
#pragma once

#include <iosfwd>
#include <map>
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
// --case alone (for commands that write no rating sheet).
void AddCaseOption(CLI::App* cmd, std::string& casePath);

// True when --case or --report was given (neither goes with --batch).
bool CaseOrReportGiven(const CaseReportOptions& o);

// Checks the --report name before anything runs; throws UsageError.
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

// Writes the rating sheet of a completed check to --report. Returns kExitOk, or kExitUsage after
// a message on err when the sheet could not be written.
int WriteReport(const CaseReportOptions& o, const DesignCase& inputs, const MainPanelTexts& shown,
                const CheckRun& run, const std::string& date, std::ostream& err);

} // namespace quelvane::cli
