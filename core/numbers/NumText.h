// Number <-> text helpers shared by the calculation core, the windows and the command line.
//
// Stored quantities are single precision; arithmetic is double precision. Every store into a
// single field goes through StoreSng, which refuses values that are not finite or lie beyond the
// single-precision range instead of relying on an out-of-range cast.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelvane {

// Longest leading decimal number of the text: leading blanks skipped, optional sign, digits,
// decimal point, exponent. No number gives 0. Never fails; a magnitude beyond the double range
// gives an infinity of that sign (which every single-precision store then refuses).
double NumVal(std::string_view text);
// True when the text starts (after blanks) with a decimal number that NumVal reads; false for an
// empty text or one such as "abc" that NumVal reads as 0 only for want of a number.
bool HasLeadingNumber(std::string_view text);
// True when the whole text (leading and trailing blanks aside) is one decimal number, whatever its
// magnitude: "2.6", " -1e30 ", "1e999"; false for "", "abc", "2,6" (a comma is no decimal point:
// NumVal would read 2) and "34abc". The input boxes are checked with it before NumVal reads them.
bool IsNumberText(std::string_view text);

// Whole-text conversions. Leading and trailing blanks are allowed; anything else that is not part
// of one decimal number makes the conversion fail, and so does a value beyond the target's range.
std::optional<float> StrictSng(std::string_view text);
std::optional<double> StrictDbl(std::string_view text);
std::optional<int16_t> StrictInt(std::string_view text); // rounds half to even

// Shortest plain decimal text with at most 7 (single) or 15 (double) significant digits.
// Exponent form ("1.5E+07", "1E-06") only for magnitudes of 1e7 (single) / 1e15 (double) and
// above, or below 1e-5. Non-finite values write "inf", "-inf" or "nan".
std::string SngStr(float x);
std::string DblStr(double x);
// Decimal digits of a 16-bit integer.
std::string IntStr(int16_t x);

// x rounded to n decimals, ties to the even digit, on the binary value as held (2.675 held as
// 2.67499999... rounds to 2.67).
float RoundSng(float x, int n);
double RoundDbl(double x, int n);
// The rounded value written with the precision of x.
std::string RoundStr(float x, int n);
std::string RoundStr(double x, int n);

// Fixed count of decimals with a leading zero: PatternStr(0.1, 1) is "0.1", PatternStr(0.1, 2) "0.10".
std::string PatternStr(double x, int decimals);

// Largest integer not above x.
double FloorInt(double x);

// Stores a double into a single field, rounding to nearest. Returns false and leaves the target
// unchanged when the value is not finite or rounds beyond the single-precision range.
bool StoreSng(float& target, double value);
// Rounds half to even into a 16-bit integer; false (target unchanged) outside -32768..32767 or NaN.
bool StoreInt16(int16_t& target, double value);

// The value a double rounds to in single precision, if it fits.
std::optional<float> ToSng(double value);

} // namespace quelvane
