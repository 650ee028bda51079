// Plausibility review of a completed coil check: what a careful engineer checks by hand before
// trusting the figures. Each finding carries a stable code, a level and a short text in Chinese
// and English that gives the figures.
#pragma once

#include <string>
#include <vector>

#include "coil/CheckSequence.h"
#include "coil/Coil.h"
#include "DesignVars.h"
#include "physics/Fluid.h"

namespace quelvane {

enum class FindingLevel {
    Error,   // physically impossible: the figures cannot be used
    Warning, // outside good practice
    Note,    // worth knowing
};

// The result a finding concerns, so that a window can mark the box that shows it.
enum class FindingSubject {
    None,
    RequiredEfficiency,
    SafetyFactor,
    LeavingAir,
    WaterLeaving,
    FaceVelocity,
    WaterVelocity,
    Rows,
};

struct Finding {
    std::string code; // stable identifier, e.g. "required-efficiency"
    FindingLevel level = FindingLevel::Note;
    std::string zh, en;
    FindingSubject subject = FindingSubject::None;
};

// "error", "warning" or "note".
const char* LevelName(FindingLevel level);

// Reviews a completed check: dv as the check left it (both states, geometry, water settings and
// results, Patm included; a Patm of 0 counts as 101325 Pa) and the check's result. Findings come
// most severe first, in a fixed order within a level.
//
// The physical rating's findings are warnings and notes only; a caller that needs the errors alone
// (a selection rating thousands of coils) may leave that rating out.
//
// fluid is what flows in the tubes: the freezing judgement is the fluid's, and the physical
// rating rates the fluid (the check's own figures are always those of water).
enum class ReviewDepth { Full, WithoutPhysicalRating };
std::vector<Finding> ReviewCheck(const DesignVars& dv, const CheckResult& r,
                                 ReviewDepth depth = ReviewDepth::Full, const physics::Fluid& fluid = {});
// The findings of a main-window check run: none unless it completed.
std::vector<Finding> ReviewRun(const CheckRun& run);
// True when a finding says the figures are physically impossible.
bool HasErrorFinding(const std::vector<Finding>& findings);

} // namespace quelvane
