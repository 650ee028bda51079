/*
 * Formats a numeric field through the formatter for the type it last held, and lazily creates the
 * one design record that every caller of AppDesignVars shares.
 */
#include "DesignVars.h"

#include "numbers/NumText.h"

namespace quelvane {

std::string GeneralNum::Text() const {
    if (auto f = std::get_if<float>(&value_)) return SngStr(*f);
    if (auto d = std::get_if<double>(&value_)) return DblStr(*d);
    return "";
}

DesignVars& AppDesignVars() {
    static DesignVars instance;
    return instance;
}

} // namespace quelvane
