// The parts of the selection that RunSelection drives: the family's enumeration, the rating of one
// candidate on each basis, and the ranking. Internal to core/selection.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Review.h"
#include "physics/PhysicalRating.h"
#include "selection/Selection.h"

namespace quelvane::selection {

// ---- The family (SelectionFamily.cpp) ----

// Writes the coil's geometry fields into dv (as the check reads them from its panel texts).
void ApplyCoil(DesignVars& dv, const CoilChoice& c);

// A coil face of the family: width × height × qty with one tube family.
struct Face {
    int width;
    double height;
    int qty, tubes;
};

// The heights the family offers for a tube family (even multiples of its tube pitch).
std::vector<std::string> FamilyHeights(int tubes);
// The widths the family offers.
std::vector<std::string> FamilyWidths();

// True when Qty coils of the face fit the casing side by side or stacked (an absent dimension
// does not limit).
bool FitsCasing(const Face& f, const SelectionLimits& L);

// The shape limit a face misses (a coil wider than aspectMax × its height, or lower than heightMin;
// the width-to-height ratio is asked first), none when a shop builds it.
std::optional<Criterion> ShapeMiss(const Face& f, const SelectionLimits& L);

// The notes on an offered coil whose geometry dv holds (face velocity Vy as the check rounds it,
// height H1): on a wet coil a face velocity above carryOverVy ("carry-over", a warning) and a
// height above drainPanHeight ("drain-pan", a note), appended after the review's findings.
void AddShapeNotes(const DesignVars& dv, bool wet, const SelectionLimits& L, std::vector<Finding>& findings);

// ---- Rating one candidate (RateByMethod.cpp, RateByPhysics.cpp) ----

// A check of the coil whose geometry dv holds at the velocity vw (m/s, as its text reads back).
struct Trial {
    DesignVars dv;
    CheckResult r;
    bool ok = false;
    double vw = 0;
};
Trial CheckAt(const DesignVars& geometry, double vw);

// The exact tube velocity (m/s) that passes the asked water of all coils through the coil whose
// geometry dv holds (dv.Q the duty's capacity); empty when no positive velocity gives it.
std::optional<double> ExactVelocity(const DesignVars& dv, const WaterSpec& w);

// Method basis: the check at the 0.01 m/s step whose checked leaving water (or flow) lies nearest
// the asked. Empty when no velocity serves.
std::optional<Trial> SolveAndCheck(const DesignVars& geometry, const WaterSpec& w);

// Physical basis: the check at the 0.01 m/s step nearest the exact velocity (the water flow the
// water side gives), and the physical rating of that check's coil and water (the very rating
// `check` gives for the same texts). Empty when no velocity serves.
struct PhysicalTrial {
    Trial check;
    physics::PhysicalRating rating;
};
// What the physical rating takes of the case besides the coil: the fluid in the tubes and the
// fouling resistances (m²·K/W), as the main window's check reads them.
struct TubeSide {
    physics::Fluid fluid;
    double foulingWater = 0, foulingAir = 0;
};
// fluid: what flows in the tubes; a flow from a temperature rise is the capacity over the fluid's
// cp·ΔT at the mean temperature, and the same mass flow passes at the fluid's density.
std::optional<double> PhysicalVelocity(const DesignVars& geometry, const WaterSpec& w,
                                       const physics::Fluid& fluid = {});
// The check at vw and the physical rating of its coil. A row count the method does not serve (10,
// 12 rows) fails the check at its coefficient step; the coil is then rated from its geometry and
// the water at vw alone, as the main window rates such a coil.
PhysicalTrial RateAt(const DesignVars& geometry, double vw, const TubeSide& side = {});
// The asked leaving temperature of the fluid (a leaving temperature, or the inlet plus a rise).
std::optional<double> AskedLeaving(const DesignVars& geometry, const WaterSpec& w);
// Settles the flow of a leaving temperature on the physical basis: from the trial t at the
// velocity of the duty's capacity, the next velocity is v · (tw2 − tw1) / (asked − tw1) (the
// rating's own capacity carried by the fluid's own heat capacity at the asked rise), rounded to
// 0.01 m/s, until a velocity repeats (at most four steps); the trial whose leaving fluid lies
// nearest the asked is returned (the earlier on a tie). The map is increasing in v (more flow,
// more capacity), so a trial whose leaving fluid is at or below the asked only settles lower.
PhysicalTrial SettleFlow(const DesignVars& geometry, double asked, const TubeSide& side, PhysicalTrial t);

// How a verdict misses the duty itself, each as a share (0: kept): capacity (of the required),
// leaving dry bulb (of the duty's cooling range t1 − t2, at least 1 K), leaving moisture (of d2, at
// least 1 g/kg). The shares only order the reasons why nothing fits; the verdict alone decides.
struct DutyMiss {
    double capacity = 0, dryBulb = 0, moisture = 0;
    bool Any() const { return capacity > 0 || dryBulb > 0 || moisture > 0; }
};
DutyMiss MissesDuty(const Verdict& v, double t1);
// How far one requirement is missed, as a share of its limit (0: kept; infinite: no figure).
double MissShare(const RequirementCheck& r, double t1);

// ---- A coil that keeps every limit, and the ranking (SelectionRanking.cpp) ----

struct Candidate {
    CoilChoice coil;
    DesignVars dv;                  // the check's record at the chosen velocity
    CheckResult r;                  // the check's result
    physics::PhysicalRating rating; // the physical rating (ok false when not rated)
    std::vector<Finding> findings;
    double surface = 0; // Qty × Fs, m²
    double vw = 0;
    double airDrop = 0, waterDrop = 0; // the drops of the basis, Pa and kPa
    double margin = 0;                 // the basis's margin: capacity ratio or safety factor
    Verdict verdict;                   // on the selection's basis
    Performance design;                // that basis' figures
    CoilWeight weight;                 // the dry metal (WeighCoil of dv)
};

void RankCandidates(std::vector<Candidate>& candidates, RankBy rank);

// The offered coil's figures as the main window and the reports show them.
RatedCoil Describe(const Candidate& c);

} // namespace quelvane::selection
