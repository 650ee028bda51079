// The chilled-water pipe of one coil chosen by velocity: the smallest nominal size whose water
// velocity stays within the usual limit for that size. Beside the check's own pipe class (an inner
// diameter worked out at 2 m/s), which stays as it is.
#pragma once

#include <string>

namespace quelvane {

struct PipeBySpeed {
    bool ok = false;     // false when the flow needs more than the largest size of the table
    std::string dn;      // "DN50"; "DN200+" when beyond the table
    double innerMm = 0;  // inner diameter of that size, mm
    double velocity = 0; // water velocity in it, m/s
    double limit = 0;    // the recommended upper velocity for that size, m/s
};

// waterMass: the water of one coil, kg/s (density 1000 kg/m³ as the check takes it). A flow that is
// not positive gives no size (ok false, dn empty).
PipeBySpeed RecommendedPipe(double waterMass);
// The same for a volume flow, m³/s: a fluid of another density than water's 1000 kg/m³ (a glycol)
// is sized by what it fills of the pipe.
PipeBySpeed RecommendedPipeForVolume(double volume);

// "DN50（0.86 m/s）": the size and its velocity as the sheet and the windows show them.
std::string PipeBySpeedText(const PipeBySpeed& p);

} // namespace quelvane
