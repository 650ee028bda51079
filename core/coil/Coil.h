// Chilled-water cooling coil: geometry from the coil data, heat-transfer coefficient and
// resistances from the row-count correlations, and the check calculation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "DesignVars.h"

namespace quelvane {

// Derives the coil geometry (tubes per row, areas, face velocity, ratios) from B1, H1, Qty, Row,
// FP, FT, OD, PT, PD, RD and Fl. airflowText is the air-flow text of the main window (m³/h), read
// with NumVal at the face-velocity step whichever window asks. Every step is guarded by itself: a
// step that fails keeps its target and the procedure goes on. Never reports anything.
void BLQ_Geometry(DesignVars& dv, std::string_view airflowText);

// K, DHg, DHs and DHw from Vy, Xi and Vw for 1, 2, 3, 4, 6 or 8 rows. Any other row count returns
// at once and changes nothing. Returns false when a step fails (outputs stored before the failing
// step keep their new values, later ones their old values); *failedStep names that step (2..5).
bool BLQ_KValue(DesignVars& dv, const int16_t& Row, int* failedStep = nullptr);

// Row counts the correlations serve.
bool RowCountServed(int16_t rows);

enum class CheckOutcome { Completed, Stopped, Failed };

struct CheckResult {
    CheckOutcome outcome = CheckOutcome::Completed;
    int failedStep = 0;      // 1..15 when Failed (3 also for an unserved row count)
    std::string error;       // engineering description of the failure, English
    std::string errorZh;     // the same for the windows, Chinese
    std::string PipeClass;   // "DN25" .. "DN100", "Oversize"
    float TAch = 0;          // achievable leaving-air dry bulb, °C
    double SafetyFactor = 0; // from TAch rounded to one decimal as displayed
    float DHa = 0;           // air-side resistance that applies, Pa
};

// The coil check on the record's states, geometry, air flow and water settings. Stops at once
// (no field changes) when t1 − t2 is 0 in single precision. A failing step ends the check there:
// fields stored before it keep their new values. beforeKValue runs between the wet coefficient and
// the heat-transfer coefficient (the main window reads the water velocity again there).
CheckResult BLQ_Check(DesignVars& dv, const std::function<void(DesignVars&)>& beforeKValue = {});

} // namespace quelvane
