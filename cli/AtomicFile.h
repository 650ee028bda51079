// Files of the command line: a whole file read into memory, and a file written so that it is
// either complete or not there at all (a temporary file in the same folder, renamed into place).
#pragma once

#include <string>
#include <string_view>

namespace quelvane::cli {

// False with *error (naming the file and the system's reason) when the file cannot be read.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error);

// Writes bytes to a temporary file beside path, flushes it to the disk and renames it over path.
// On any failure the temporary file is removed, path is left as it was, and *error names the
// reason.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

} // namespace quelvane::cli
