// The date as the result list and the rating sheet show it, one formatting for the window and the
// command line.
#pragma once

#include <string>

namespace quelvane {

// The date in the short date format of the C library's current LC_TIME locale (strftime "%x":
// "12/13/26" in the C locale, "2026年12月13日" in zh_CN). The caller sets the locale; this
// function reads no clock and no environment, so a test can format any date.
std::string ShortDateText(int year, int month, int day);

// The date as ISO 8601 writes it, the same in every locale: "2026-12-13". The rating sheet uses it,
// so that a sheet printed in one country reads the same in another.
std::string IsoDateText(int year, int month, int day);

} // namespace quelvane
