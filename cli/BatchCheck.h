// quelvane-cli check --batch: one coil check per row of a CSV file, on every core, with one output
// record per row in input order.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace quelvane::cli {

// The largest batch input read, file or standard input: some 300 000 rows of a full set of inputs.
inline constexpr size_t kBatchMaxBytes = 64 * 1024 * 1024;

// Checks every data row of the CSV file at `path` ("-" for standard input) and writes one record
// per row to `out`: CSV with a header row, or JSON lines when `jsonl` is set. The header names the
// columns by the check options without their dashes; a missing column or an empty cell takes the
// main window's design text. Problems of the file itself go to `err`.
//
// The file must be a regular file of at most kBatchMaxBytes (standard input the same size).
// Returns 0 when every row completed, 3 when some row did not (its `error` cell says why), 2 when
// no file is named, the file cannot be read, is not well-formed CSV or its header is wrong (nothing is
// written to `out` then). The rows run on one worker thread per core unless the environment variable
// QUELVANE_BATCH_THREADS gives another count.
// Each record carries the plausibility findings of its check (codes joined by ';'); with `strict`
// the return value is 4 when every row completed but some row has an error-level finding.
int RunBatchCheck(const std::string& path, bool jsonl, std::ostream& out, std::ostream& err,
                  bool strict = false);

// The same on `threads` worker threads (0: one per core).
int RunBatchCheckOn(const std::string& path, bool jsonl, std::ostream& out, std::ostream& err,
                    unsigned threads, bool strict = false);

} // namespace quelvane::cli
