/*
 * Formats a calendar date as text, either in the short date form of the current locale or as a
 * fixed year-month-day form that is the same in every locale.
 */
#include "numbers/DateText.h"

#include <cstdio>
#include <ctime>

namespace quelvane {

std::string ShortDateText(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    char buf[128] = {};
    // strftime returns 0 when the text does not fit the buffer, and that gives an empty string.
    const size_t n = std::strftime(buf, sizeof buf, "%x", &tm);
    return std::string(buf, n);
}

std::string IsoDateText(int year, int month, int day) {
    char buf[32] = {};
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

} // namespace quelvane
