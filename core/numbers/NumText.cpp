#include "numbers/NumText.h"

#include <charconv>
#include <cmath>
#include <cfloat>
#include <system_error>

namespace quelvane {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the decimal number at the start of s (sign, digits, point, exponent), 0 when none.
// The exponent counts only when at least one digit follows the 'e' and its sign.
size_t ScanNumber(std::string_view s) {
    size_t p = 0;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    size_t digits = 0;
    while (p < s.size() && IsDigit(s[p]))
        ++p, ++digits;
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && IsDigit(s[p]))
            ++p, ++digits;
    }
    if (digits == 0) return 0;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        size_t q = p + 1;
        if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
        if (q < s.size() && IsDigit(s[q])) {
            while (q < s.size() && IsDigit(s[q]))
                ++q;
            p = q;
        }
    }
    return p;
}

// Converts a scanned number. Overflow gives an infinity of the number's sign, underflow a zero.
double ParseScanned(std::string_view num) {
    bool negative = !num.empty() && num[0] == '-';
    if (!num.empty() && (num[0] == '+' || num[0] == '-')) num.remove_prefix(1);
    double value = 0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the decimal exponent of the first
        // non-zero digit.
        long lead = 0; // position of the first significant digit relative to the point
        bool seenPoint = false, seenNonZero = false;
        long intDigits = 0, zerosAfterPoint = 0;
        size_t p = 0;
        for (; p < num.size() && (IsDigit(num[p]) || num[p] == '.'); ++p) {
            if (num[p] == '.') {
                seenPoint = true;
                continue;
            }
            if (!seenNonZero && num[p] != '0') seenNonZero = true;
            if (!seenPoint && seenNonZero) ++intDigits;
            if (seenPoint && !seenNonZero) ++zerosAfterPoint;
        }
        lead = intDigits > 0 ? intDigits : -zerosAfterPoint;
        long exponent = 0;
        if (p < num.size()) {
            std::string_view e = num.substr(p + 1);
            bool eneg = !e.empty() && e[0] == '-';
            if (!e.empty() && (e[0] == '+' || e[0] == '-')) e.remove_prefix(1);
            for (char c : e) {
                exponent = exponent * 10 + (c - '0');
                if (exponent > 100000000L) break;
            }
            if (eneg) exponent = -exponent;
        }
        value = (lead + exponent > 0) ? HUGE_VAL : 0.0;
    } else if (res.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::optional<double> WholeNumber(std::string_view text) {
    std::string_view s = Trim(text);
    size_t len = ScanNumber(s);
    if (len == 0 || len != s.size()) return std::nullopt;
    double v = ParseScanned(s);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Writes v with at most `digits` significant digits, plain where |v| < 10^plainLimit and
// |v| >= 1e-5, exponent form otherwise.
std::string FormatSig(double v, int digits, int plainLimit) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    bool negative = sci[0] == '-';
    if (negative) sci.remove_prefix(1);
    size_t epos = sci.find('e');
    std::string mant;
    for (char c : sci.substr(0, epos))
        if (IsDigit(c)) mant.push_back(c);
    int exp10 = 0;
    std::from_chars(sci.data() + epos + (sci[epos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp10);
    while (mant.size() > 1 && mant.back() == '0')
        mant.pop_back();

    std::string out = negative ? "-" : "";
    if (exp10 >= plainLimit || exp10 < -5) {
        out += mant[0];
        if (mant.size() > 1) {
            out += '.';
            out += mant.substr(1);
        }
        out += exp10 < 0 ? "E-" : "E+";
        int a = exp10 < 0 ? -exp10 : exp10;
        if (a < 10) out += '0';
        out += std::to_string(a);
        return out;
    }
    if (exp10 >= 0) {
        size_t intLen = static_cast<size_t>(exp10) + 1;
        if (mant.size() <= intLen) {
            out += mant;
            out.append(intLen - mant.size(), '0');
        } else {
            out += mant.substr(0, intLen);
            out += '.';
            out += mant.substr(intLen);
        }
    } else {
        out += "0.";
        out.append(static_cast<size_t>(-exp10 - 1), '0');
        out += mant;
    }
    return out;
}

// Exact decimal rounding of the binary value to n decimals (ties to even), as text.
std::string FixedText(double x, int n) {
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, n);
    if (res.ec != std::errc()) return {};
    return std::string(buf, res.ptr);
}

} // namespace

double NumVal(std::string_view text) {
    size_t p = 0;
    while (p < text.size() && IsBlank(text[p]))
        ++p;
    std::string_view rest = text.substr(p);
    size_t len = ScanNumber(rest);
    if (len == 0) return 0.0;
    return ParseScanned(rest.substr(0, len));
}

bool HasLeadingNumber(std::string_view text) {
    size_t p = 0;
    while (p < text.size() && IsBlank(text[p]))
        ++p;
    return ScanNumber(text.substr(p)) > 0;
}

bool IsNumberText(std::string_view text) {
    const std::string_view s = Trim(text);
    const size_t len = ScanNumber(s);
    return len > 0 && len == s.size();
}

std::optional<double> StrictDbl(std::string_view text) {
    return WholeNumber(text);
}

std::optional<float> StrictSng(std::string_view text) {
    auto v = WholeNumber(text);
    if (!v) return std::nullopt;
    return ToSng(*v);
}

std::optional<int16_t> StrictInt(std::string_view text) {
    auto v = WholeNumber(text);
    if (!v) return std::nullopt;
    int16_t out = 0;
    if (!StoreInt16(out, *v)) return std::nullopt;
    return out;
}

std::string SngStr(float x) {
    return FormatSig(static_cast<double>(x), 7, 7);
}
std::string DblStr(double x) {
    std::string s = FormatSig(x, 15, 15);
    // The largest doubles (1.7976931348623151E+308 up to the maximum) round to 1.79769313486232E+308,
    // beyond the double range: that text could not be read back. They are written one step towards
    // zero instead, the largest 15-digit value that is a double.
    if (std::isfinite(x) && std::fabs(x) > 1.797693134862e308 && !WholeNumber(s))
        return x < 0 ? "-1.79769313486231E+308" : "1.79769313486231E+308";
    return s;
}
std::string IntStr(int16_t x) {
    return std::to_string(x);
}

double RoundDbl(double x, int n) {
    if (!std::isfinite(x)) return x;
    std::string t = FixedText(x, n);
    double out = x;
    auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    if (res.ec != std::errc()) return x;
    return out;
}

float RoundSng(float x, int n) {
    if (!std::isfinite(x)) return x;
    std::string t = FixedText(static_cast<double>(x), n);
    float out = x;
    auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    if (res.ec != std::errc()) return x;
    return out;
}

std::string RoundStr(float x, int n) {
    return SngStr(RoundSng(x, n));
}
std::string RoundStr(double x, int n) {
    return DblStr(RoundDbl(x, n));
}

std::string PatternStr(double x, int decimals) {
    if (!std::isfinite(x)) return DblStr(x);
    return FixedText(x, decimals);
}

double FloorInt(double x) {
    return std::floor(x);
}

std::optional<float> ToSng(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // Values up to half a unit in the last place above FLT_MAX still round to FLT_MAX.
    constexpr double kLimit = 0x1.ffffffp127;
    if (std::fabs(value) >= kLimit) return std::nullopt;
    if (std::fabs(value) > static_cast<double>(FLT_MAX)) return value < 0 ? -FLT_MAX : FLT_MAX;
    return static_cast<float>(value);
}

bool StoreSng(float& target, double value) {
    auto f = ToSng(value);
    if (!f) return false;
    target = *f;
    return true;
}

bool StoreInt16(int16_t& target, double value) {
    if (std::isnan(value)) return false;
    double r = std::nearbyint(value); // default rounding mode: to nearest, ties to even
    if (r < -32768.0 || r > 32767.0) return false;
    target = static_cast<int16_t>(r);
    return true;
}

} // namespace quelvane
