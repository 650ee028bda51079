// How much work the long property and search tests do. The sanitizer run (the "sanitize" test
// preset sets QUELVANE_TEST_WORKLOAD=light) takes a fraction of each sample, grid or re-check:
// every code path those tests reach is still reached, on fewer inputs, since the instrumented
// program runs several times slower. Any other value, or none, is the full workload.
#pragma once

#include <cstdlib>
#include <cstring>

namespace quelvane::testing {

inline bool LightWorkload() {
    const char* w = std::getenv("QUELVANE_TEST_WORKLOAD");
    return w && std::strcmp(w, "light") == 0;
}

// full in the full workload, light in the light one.
template <class T> T Workload(T full, T light) {
    return LightWorkload() ? light : full;
}

} // namespace quelvane::testing
