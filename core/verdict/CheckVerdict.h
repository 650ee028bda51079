// The verdict of one coil check: the requirements of its duty (the leaving state as the after-coil
// panel shows it, the check's capacity, the typed limits), the figures of each basis for the checked
// coil, and the judgement on the design basis with the other basis as a cross-check.
#pragma once

#include <optional>
#include <string>

#include "analysis/HeatingRun.h"
#include "coil/CheckSequence.h"
#include "physics/Heating.h"
#include "physics/PhysicalRating.h"
#include "verdict/Verdict.h"

namespace quelvane {

// The duty's requirements of a check: t2 and d2 the numbers the after-coil panel shows (its texts,
// falling back to the record's values when a text is no number), the capacity the check's Q.
Requirements DutyRequirements(const DesignVars& dv, const MainPanelTexts& p, const RequirementLimits& limits);

// The physical rating's figures of the coil: leaving air of one coil (all coils leave alike), the
// capacity of all coils, one coil's drops, the face velocity and size of the check's record.
Performance PhysicalPerformance(const physics::PhysicalRating& r, const DesignVars& dv);

// The method's figures of a completed check: the achievable leaving dry bulb, the moisture on the
// process line there, the capacity delivered to that state (ProcessAnalysis::deliveredKw), the
// check's air and water resistances. Empty when the check did not complete or has no achievable
// state.
std::optional<Performance> MethodPerformance(const DesignVars& dv, const CheckResult& r);

// A heating duty's requirements: the air at least as warm as the wanted leaving dry bulb, the heat
// `required` (kW, all coils) times the limits' factor, the limits. A steam coil has no water side:
// a water-drop limit does not apply to it.
Requirements HeatingRequirements(double t2Wanted, double required, const RequirementLimits& limits,
                                 bool steam = false);

// The heating rating's figures of the coil: the leaving air, the heat of all coils, one coil's
// drops, the face velocity and size of the check's record dv.
Performance HeatingPerformance(const physics::HeatingRating& r, const DesignVars& dv);

struct CheckAssessment {
    bool judged = false; // both the requirements and the basis' figures were at hand
    std::string problem; // why not (English)
    std::string problemZh;
    Verdict verdict;
    Performance design;               // the basis' figures
    std::optional<Performance> other; // the other basis' figures, when it has them
    double methodSafety = 0;          // the method's safety factor (for the cross-check line)
    std::string crossCheckZh;         // empty when the other basis has no figures
};

// Judges a check run on the basis: run the completed check (its record and result), physical the
// physical rating of the same coil (RateRun(run)).
CheckAssessment AssessCheck(const CheckRun& run, const MainPanelTexts& p,
                            const physics::PhysicalRating& physical, const RequirementLimits& limits,
                            DesignBasis basis);

// The verdict of a completed heating check on the physical basis (the heating check has no other):
// the air at least as warm as the wanted leaving dry bulb and the heat at least the duty's times the
// limits' factor, with the limits' maxima (a steam coil has no water drop to judge), on the rating's
// figures. Not judged when the check did not complete. The window's findings strip, the heating
// sheet, `check --mode heating` and the batch judge through it.
CheckAssessment AssessHeating(const HeatingRun& run, const RequirementLimits& limits);

} // namespace quelvane
