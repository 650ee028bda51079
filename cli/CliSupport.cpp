#include "CliSupport.h"

#include <charconv>
#include <cmath>

#include "NumText.h"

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

} // namespace quelvane::cli
