#include "numbers/DateText.h"

#include <ctime>

namespace quelvane {

std::string ShortDateText(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    char buf[128] = {};
    const size_t n = std::strftime(buf, sizeof buf, "%x", &tm);
    return std::string(buf, n);
}

} // namespace quelvane
