// Arbitrary bytes read as a design case file, and the same bytes spliced into the design case's
// text (at a place chosen by the first two bytes, replacing as many bytes as the third says), so
// that the checks deep inside a case are reached too. Holds for every input: no sanitizer report;
// either a case, or a named problem with a message in both languages and the caller's case
// untouched; a case read is written back and read again to the same case,
// and its text is stable (writing the case read back gives the same text). An input that starts
// with "deep" nests the rest of it in as many lists as its next two bytes say, times four (up to
// 262140 levels), so that nesting far beyond the reading limit is reached from a small input; the
// target also takes inputs beyond the size limit (fuzz_case_file.options).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "documents/CaseFile.h"
#include "FuzzCheck.h"

using namespace quelvane;

namespace {

void Check(std::string_view bytes) {
    DesignCase c;
    c.panels.patm = "sentinel";
    CaseProblem problem;
    if (!ReadCase(bytes, &c, &problem)) {
        FUZZ_CHECK(c.panels.patm == "sentinel", "a refused file changed the case");
        FUZZ_CHECK(!problem.en.empty() && !problem.zh.empty(), "a problem without a message");
        FUZZ_CHECK(std::string(CaseErrorName(problem.error)).size() > 0, "an error without a name");
        return;
    }
    const std::string text = WriteCase(c);
    DesignCase again;
    CaseProblem second;
    FUZZ_CHECK(ReadCase(text, &again, &second), "a case written back does not read: %s", second.en.c_str());
    FUZZ_CHECK(SameCase(c, again), "the case read back differs: %s", Quoted(text).c_str());
    FUZZ_CHECK(WriteCase(again) == text, "the text of a case is not stable");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size >= 6 && std::string_view(reinterpret_cast<const char*>(data), 4) == "deep") {
        const size_t levels = (size_t(data[4]) << 8 | data[5]) * 4;
        const std::string inner(reinterpret_cast<const char*>(data + 6), size - 6);
        Check("{\"format\": \"quelvane-case\", \"version\": 1, \"a\": " + std::string(levels, '[') + inner +
              std::string(levels, ']') + "}");
    }
    if (size >= 3) {
        static const std::string design = WriteCase(DesignCase{});
        const size_t at = (size_t(data[0]) << 8 | data[1]) % (design.size() + 1);
        const size_t cut = std::min<size_t>(data[2] % 16, design.size() - at);
        std::string spliced = design;
        spliced.replace(at, cut, reinterpret_cast<const char*>(data + 3), size - 3);
        Check(spliced);
    }
    return 0;
}
