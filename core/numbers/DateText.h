// The date as the result list shows it, one formatting for the window and the command line.
#pragma once

#include <string>

namespace quelvane {

// The date in the short date format of the C library's current LC_TIME locale (strftime "%x":
// "12/13/26" in the C locale, "2026年12月13日" in zh_CN). The caller sets the locale; this
// function reads no clock and no environment, so a test can format any date.
std::string ShortDateText(int year, int month, int day);

} // namespace quelvane
