// Number/text helpers on arbitrary bytes.
//
// The whole input is a text for NumVal and the strict conversions; its first bytes also give a
// decimal count (byte 0), a single (bytes 1-4) and a double (bytes 5-12) for the formatters.
// Holds for every input: no sanitizer report; the strict conversions agree with NumVal and with
// each other; a formatter writes the documented shape and its text reads back to the same value
// (7 significant digits for a single, 15 for a double); rounding stays within half a unit of the
// last decimal and is idempotent.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "numbers/NumText.h"

using namespace quelvane;

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the text of SngStr / DblStr: "-" only before a non-zero value, no leading or trailing
// zeros beyond the one before the point, at most maxDigits significant digits, exponent form
// "d.dddE+nn" only from 10^plainLimit up or below 1e-5.
bool FormatterShape(const std::string& s, int maxDigits) {
    if (s == "0") return true;
    size_t p = 0;
    if (p < s.size() && s[p] == '-') ++p;
    size_t e = s.find('E');
    std::string mant = s.substr(p, e == std::string::npos ? std::string::npos : e - p);
    if (mant.empty() || !IsDigit(mant[0])) return false;
    size_t dot = mant.find('.');
    std::string intPart = mant.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : mant.substr(dot + 1);
    for (char c : intPart)
        if (!IsDigit(c)) return false;
    for (char c : frac)
        if (!IsDigit(c)) return false;
    if (dot != std::string::npos && (frac.empty() || frac.back() == '0')) return false;
    if (intPart.size() > 1 && intPart[0] == '0') return false;
    std::string digits = (intPart == "0" ? "" : intPart) + frac;
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return false; // a zero is written "0"
    if (static_cast<int>(digits.size() - first) > maxDigits) return false;
    if (e == std::string::npos) {
        if (intPart == "0") return first <= 4; // 0.0000d.. at the smallest (1e-5)
        return static_cast<int>(intPart.size()) <= maxDigits;
    }
    // Exponent form: one digit before the point, sign and at least two exponent digits.
    if (intPart.size() != 1 || intPart == "0") return false;
    std::string ex = s.substr(e + 1);
    if (ex.size() < 3 || (ex[0] != '+' && ex[0] != '-')) return false;
    for (size_t k = 1; k < ex.size(); ++k)
        if (!IsDigit(ex[k])) return false;
    int value = std::stoi(ex.substr(1));
    return ex[0] == '+' ? value >= maxDigits : value > 5;
}

// PatternStr's shape: optional "-", digits (at least one before the point), exactly `decimals`
// digits after it.
bool PatternShape(const std::string& s, int decimals) {
    size_t p = s[0] == '-' ? 1 : 0;
    size_t dot = s.find('.');
    size_t intEnd = dot == std::string::npos ? s.size() : dot;
    if (intEnd <= p) return false;
    for (size_t k = p; k < intEnd; ++k)
        if (!IsDigit(s[k])) return false;
    if (decimals == 0) return dot == std::string::npos;
    if (dot == std::string::npos || s.size() - dot - 1 != static_cast<size_t>(decimals)) return false;
    for (size_t k = dot + 1; k < s.size(); ++k)
        if (!IsDigit(s[k])) return false;
    return true;
}

void CheckText(std::string_view text) {
    const std::string shown = Quoted(std::string(text));
    const double v = NumVal(text);
    FUZZ_CHECK(!std::isnan(v), "NumVal(%s) is NaN", shown.c_str());

    const auto sd = StrictDbl(text);
    if (sd) {
        FUZZ_CHECK(std::isfinite(*sd), "StrictDbl(%s) not finite", shown.c_str());
        FUZZ_CHECK(v == *sd, "NumVal(%s) = %.17g but StrictDbl gives %.17g", shown.c_str(), v, *sd);
    }
    const auto ss = StrictSng(text);
    const auto expectSng = sd ? ToSng(*sd) : std::nullopt;
    FUZZ_CHECK(ss.has_value() == expectSng.has_value() && (!ss || *ss == *expectSng),
               "StrictSng(%s) disagrees with StrictDbl", shown.c_str());
    const auto si = StrictInt(text);
    if (si) {
        FUZZ_CHECK(sd && std::nearbyint(*sd) == *si, "StrictInt(%s) = %d disagrees with StrictDbl",
                   shown.c_str(), int(*si));
    } else if (sd) {
        const double r = std::nearbyint(*sd);
        FUZZ_CHECK(r < -32768.0 || r > 32767.0, "StrictInt(%s) refused %.17g", shown.c_str(), *sd);
    }
}

void CheckSingle(float x) {
    const std::string s = SngStr(x);
    if (!std::isfinite(x)) {
        FUZZ_CHECK(s == (std::isnan(x) ? "nan"
                         : x < 0       ? "-inf"
                                       : "inf"),
                   "SngStr(non-finite) = %s", s.c_str());
        return;
    }
    FUZZ_CHECK(FormatterShape(s, 7), "SngStr(%.9g) = %s has the wrong shape", double(x), s.c_str());
    const auto back = StrictSng(s);
    FUZZ_CHECK(back.has_value(), "StrictSng(SngStr(%.9g) = %s) fails", double(x), s.c_str());
    FUZZ_CHECK(SngStr(*back) == s, "SngStr(%.9g) = %s reads back as %.9g, written %s", double(x), s.c_str(),
               double(*back), SngStr(*back).c_str());
    const auto viaNumVal = ToSng(NumVal(s));
    FUZZ_CHECK(viaNumVal && *viaNumVal == *back, "NumVal(%s) differs from StrictSng", s.c_str());
}

void CheckDouble(double y) {
    const std::string s = DblStr(y);
    if (!std::isfinite(y)) {
        FUZZ_CHECK(s == (std::isnan(y) ? "nan"
                         : y < 0       ? "-inf"
                                       : "inf"),
                   "DblStr(non-finite) = %s", s.c_str());
        return;
    }
    FUZZ_CHECK(FormatterShape(s, 15), "DblStr(%.17g) = %s has the wrong shape", y, s.c_str());
    const auto back = StrictDbl(s);
    FUZZ_CHECK(back.has_value(), "StrictDbl(DblStr(%.17g) = %s) fails", y, s.c_str());
    FUZZ_CHECK(DblStr(*back) == s, "DblStr(%.17g) = %s reads back as %.17g, written %s", y, s.c_str(), *back,
               DblStr(*back).c_str());
    FUZZ_CHECK(NumVal(s) == *back, "NumVal(%s) differs from StrictDbl", s.c_str());
}

void CheckRounding(float x, double y, int n) {
    const double unit = std::pow(10.0, -n);
    if (std::isfinite(x)) {
        const float r = RoundSng(x, n);
        FUZZ_CHECK(std::isfinite(r), "RoundSng(%.9g, %d) not finite", double(x), n);
        const double off = std::fabs(double(r) - double(x));
        FUZZ_CHECK(off <= unit / 2 * (1 + 1e-12) + std::fabs(double(x)) * 0x1p-23,
                   "RoundSng(%.9g, %d) = %.9g is too far off", double(x), n, double(r));
        FUZZ_CHECK(RoundSng(r, n) == r, "RoundSng(%.9g, %d) = %.9g is not idempotent", double(x), n,
                   double(r));
        FUZZ_CHECK(RoundStr(x, n) == SngStr(r), "RoundStr(%.9g, %d) is not SngStr of the rounded value",
                   double(x), n);
    }
    if (std::isfinite(y)) {
        const double r = RoundDbl(y, n);
        FUZZ_CHECK(std::isfinite(r), "RoundDbl(%.17g, %d) not finite", y, n);
        const double off = std::fabs(r - y);
        FUZZ_CHECK(off <= unit / 2 * (1 + 1e-12) + std::fabs(y) * 0x1p-51,
                   "RoundDbl(%.17g, %d) = %.17g is too far off", y, n, r);
        FUZZ_CHECK(RoundDbl(r, n) == r, "RoundDbl(%.17g, %d) = %.17g is not idempotent", y, n, r);
        FUZZ_CHECK(RoundStr(y, n) == DblStr(r), "RoundStr(%.17g, %d) is not DblStr of the rounded value", y,
                   n);

        const std::string pattern = PatternStr(y, n);
        FUZZ_CHECK(!pattern.empty() && PatternShape(pattern, n),
                   "PatternStr(%.17g, %d) = %s has the wrong shape", y, n, pattern.c_str());
        FUZZ_CHECK(NumVal(pattern) == r, "PatternStr(%.17g, %d) = %s is not the rounded value %.17g", y, n,
                   pattern.c_str(), r);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size < 13) return 0;
    const int n = data[0] % 31;
    float x;
    double y;
    std::memcpy(&x, data + 1, sizeof x);
    std::memcpy(&y, data + 5, sizeof y);
    CheckSingle(x);
    CheckDouble(y);
    CheckRounding(x, y, n);
    return 0;
}
