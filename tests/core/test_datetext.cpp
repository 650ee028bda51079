// The result list's date: one formatting for the window and the command line.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "numbers/DateText.h"

using quelvane::ShortDateText;

namespace {

// Restores the LC_TIME locale a test changed.
class TimeLocale : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = std::setlocale(LC_TIME, nullptr); }
    void TearDown() override { std::setlocale(LC_TIME, saved_.c_str()); }
    std::string saved_;
};

} // namespace

// The C locale's short date is month/day/two-digit year ("%m/%d/%y" in the C library's locale
// definition), each field two digits wide.
TEST_F(TimeLocale, CLocaleShortDate) {
    ASSERT_NE(std::setlocale(LC_TIME, "C"), nullptr);
    struct Case {
        int y, m, d;
        const char* text;
    } cases[] = {
        {2026, 12, 13, "12/13/26"}, // day and month both two-digit
        {2027, 1, 5, "01/05/27"},   // leading zeros kept
        {2000, 2, 29, "02/29/00"},  // leap day, century year
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortDateText(c.y, c.m, c.d), c.text) << c.y << "-" << c.m << "-" << c.d;
}

// The function follows the locale the caller set rather than one of its own.
TEST_F(TimeLocale, FollowsTheCurrentLocale) {
    if (!std::setlocale(LC_TIME, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    EXPECT_EQ(ShortDateText(2026, 12, 13), "12/13/26");
    // A locale with another short date, where the machine has one.
    for (const char* name : {"zh_CN.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8"}) {
        if (!std::setlocale(LC_TIME, name)) continue;
        EXPECT_NE(ShortDateText(2026, 12, 13), "12/13/26") << name;
    }
}

// The rating sheet's date: year-month-day, each field padded, whatever the locale says.
TEST_F(TimeLocale, IsoDateIgnoresTheLocale) {
    struct Case {
        int y, m, d;
        const char* text;
    } cases[] = {
        {2026, 12, 13, "2026-12-13"}, // two-digit month and day
        {2027, 1, 5, "2027-01-05"},   // single-digit month and day padded to two
        {999, 2, 28, "0999-02-28"},   // a year below 1000 keeps four digits
    };
    ASSERT_NE(std::setlocale(LC_TIME, "C"), nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(quelvane::IsoDateText(c.y, c.m, c.d), c.text);
    if (std::setlocale(LC_TIME, "zh_CN.UTF-8")) {
        EXPECT_EQ(quelvane::IsoDateText(2026, 12, 13), "2026-12-13");
    }
}
