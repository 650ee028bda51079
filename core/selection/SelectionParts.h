// The stages of the selection that RunSelection drives, in its order: the duty (SelectionDuty.cpp),
// the family and the faces that fit (SelectionFamily.cpp, SelectionFaces.cpp), rating a face's coils
// (RateFace.cpp, with one candidate rated by RateByMethod.cpp, RateByPhysics.cpp or, for heating,
// RateHeating.cpp), judging a coil (SelectionJudge.cpp), the ranking (SelectionRanking.cpp) and the
// reasons for an empty list (SelectionWhyNone.cpp). Internal to core/selection.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/HeatingRun.h"
#include "analysis/Review.h"
#include "physics/PhysicalRating.h"
#include "selection/Selection.h"

namespace quelvane::selection {

// What the physical rating takes of the case besides the coil: the fluid in the tubes and the
// fouling resistances (m²·K/W), as the main window's check reads them.
struct TubeSide {
    physics::Fluid fluid;
    double foulingWater = 0, foulingAir = 0;
};

// ---- The duty (SelectionDuty.cpp) ----

// The duty every candidate is rated and judged against.
struct Duty {
    MainPanelTexts panels;       // as the duty's check leaves them (states rounded as shown)
    DesignVars base;             // the check's record of the duty: states, capacity Q, water inlet
    std::string airflow;         // the air-flow text every candidate's geometry reads
    TubeSide side;               // the case's fluid and fouling
    std::optional<double> asked; // cooling, physical basis: the asked leaving fluid temperature
    Requirements req;            // what the verdict asks, margin and limits included
    double required = 0;         // the duty's own capacity (cooling) or heat (heating), kW
    double t1 = 0;               // entering dry bulb, °C
    bool wet = false;            // a cooling coil that dries the air (its shape notes)
    bool heating = false;
    HeatingSettings heat; // heating: the heat source and how its water is given
    double tw1 = 0;       // heating: the hot water's inlet temperature, °C
};

// The duty of the input, on the family limits L (the margin and the verdict's limits). Empty when
// the duty cannot be checked: the refusal is then written into out (dutyFailed and its reason).
std::optional<Duty> PrepareDuty(const SelectionInput& in, const SelectionLimits& L, SelectionResult& out);

// The limits of the input on its basis: on the method's basis (cooling) the rows its correlations
// serve (1 .. 8).
SelectionLimits LimitsOnBasis(const SelectionInput& in);

// ---- The family (SelectionFamily.cpp) ----

// Writes the coil's geometry fields into dv (as the check reads them from its panel texts).
void ApplyCoil(DesignVars& dv, const CoilChoice& c);

// The duty's record with the coil's geometry worked out as the check works it (face velocity,
// areas, flow area) for the duty's air flow.
DesignVars GeometryOf(const Duty& duty, const CoilChoice& coil);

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

// ---- The faces that fit (SelectionFaces.cpp) ----

struct FaceList {
    std::vector<Face> faces; // in the velocity range, a shape a shop builds: rated, in the family's order
    // The face nearest the velocity range among those outside it (a shape a shop builds), for the
    // reason when no face is rated.
    std::optional<double> nearestVy;
    Face nearestFace{0, 0, 0, 0};
    size_t casingMisses = 0; // faces the casing left out
};

// The faces of the family within the size, casing, quantity and shape limits whose face velocity
// (as the geometry rounds it) keeps its range. Counts the family's coils (out.enumerated) and
// those each limit leaves out (out.rejected).
FaceList FacesThatFit(const Duty& duty, const SelectionLimits& L, SelectionResult& out);

// The coils of one face of the family: rows, fin pitches and circuits.
inline size_t CoilsPerFace(const SelectionLimits& L) {
    return L.rows.size() * L.finPitches.size() * L.circuits.size();
}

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
// Settling the flow on an asked leaving temperature, physical basis. The exact tube velocity (m/s)
// at which the physical rating leaves the fluid at `asked`, found from the trial velocity v0 by
// holding the leaving fluid and varying its flow (physics::WaterMassForLeaving), searched between
// least and most (m/s): beyond them only the side is told, with an estimate of the velocity.
// None where no flow the rating accepts leaves the fluid that warm (or no rating at all).
// first (m/s) and slope (K per unit of ln velocity), when positive: the search's first estimate
// and first slope (a coil of the same face with more rows found its velocity nearby).
struct Settled {
    physics::LeavingFlow::Found found = physics::LeavingFlow::Found::None;
    double velocity = 0; // m/s
    double slope = 0;    // found: the search's last slope
};
Settled SettledVelocity(const DesignVars& geometry, double asked, const TubeSide& side, double v0,
                        double least = 0, double most = HUGE_VAL, double first = 0, double slope = 0);
// The trial at the 0.01 m/s step whose rated leaving fluid lies nearest the asked, from the exact
// settled velocity: the nearest step, or both neighbours where it lies near their midpoint (the
// lower on a tie).
PhysicalTrial RateSettled(const DesignVars& geometry, double asked, const TubeSide& side, double exact);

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
    // Heating: the heating check of the coil (the figures below are its rating's); cooling: none.
    // (Held apart: a cooling candidate, the many, carries no heating record.)
    std::shared_ptr<const HeatingRun> heat;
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

// An offered coil: its figures as shown, and what it is ranked by.
struct Offer {
    RatedCoil coil;
    double weight = 0;                 // dry metal, kg
    double surface = 0;                // Qty × Fs, m²
    double airDrop = 0, waterDrop = 0; // the basis's drops, Pa and kPa
    double margin = 0;                 // the basis's margin
};

// The offer of a candidate: Describe's figures and the candidate's ranking keys.
Offer OfferOf(Candidate&& c);

// Sorts the offers (given in the family's order) by the ranking: the chosen key, its tie-breaks,
// then the family's order.
void RankOffers(std::vector<Offer*>& offers, RankBy rank);

// ---- Judging a coil (SelectionJudge.cpp) ----

// The closest coil failing one criterion alone.
struct Closest {
    bool has = false;
    double rel = 0;   // how far it misses, as a share of the limit
    double value = 0; // its figure
    CoilChoice coil;
    std::string vw;
    std::string finding; // Finding, RatingFailed: the first error finding or the problem, English
    std::string findingZh;
};

// What the coils of one face give: kept apart per face and merged in the faces' order afterwards,
// so that faces can be shared out between threads with the result of one thread.
struct FaceWork {
    std::array<size_t, kCriterionCount> rejected{};
    std::array<Closest, kCriterionCount> closest{};
    std::vector<Offer> offers; // described as they are found, in the thread that rates the face
    size_t rated = 0, skipped = 0;
};

// Judges the coils of one face into its FaceWork: counts each missed limit, keeps the closest coil
// of each, and reviews a coil that keeps every limit. physicalToo: a coil kept on the method's
// basis is rated physically too, so that each offer carries both answers.
class CoilJudge {
  public:
    CoilJudge(FaceWork& work, const Duty& duty, const SelectionLimits& limits, bool physicalToo = false)
        : w_(work), duty_(duty), L_(limits), physicalToo_(physicalToo) {}

    // Each limit with how far a coil misses it, as a share of the limit.
    struct Judgement {
        std::array<double, kCriterionCount> miss{};
        std::array<double, kCriterionCount> value{};
        int failures = 0;
    };

    void Reject(Criterion c) { w_.rejected[static_cast<int>(c)]++; }
    // The coil as the closest of criterion c when it misses by less than the one kept.
    void Note(Criterion c, double rel, double value, const CoilChoice& coil, double vw);
    // A coil that could not be rated or checked at all (criterion c), with the reason where known.
    void Failed(Criterion c, const CoilChoice& coil, double vw, const std::string& why = "");
    // Records a miss m (> 0) of criterion c with the coil's value.
    void Judge(Judgement& j, Criterion c, double m, double value);
    // How far a tube velocity lies outside its range, as a share of the limit it passes.
    double VelocityMiss(double vw) const;
    // The verdict's missed requirements as the selection's criteria.
    void JudgeVerdict(Judgement& j, const Verdict& v);
    // The closest coil of each criterion is one that misses that criterion alone; a coil that keeps
    // every limit but misses the duty itself (capacity, leaving dry bulb or moisture, which go
    // together) is the closest for each of those it misses.
    void NoteAlone(const Judgement& j, const CoilChoice& coil, double vw);
    // A coil that keeps every limit: reviewed for its errors (cooling: the check's review with the
    // physical rating's findings; heating: the heating check's), weighed, and offered unless one is
    // found.
    void Review(Candidate c);

  private:
    FaceWork& w_;
    const Duty& duty_;
    const SelectionLimits& L_;
    bool physicalToo_ = false;
};

// ---- Rating a face (RateFace.cpp) ----

// Rates the coils of one face (every fin pitch, circuit factor and row count of the limits) on the
// input's basis into w.
void RateFace(const Duty& duty, const SelectionLimits& L, const SelectionInput& in, const Face& face,
              FaceWork& w);

// Heating (RateHeating.cpp). The tube velocity, in 0.01 m/s steps, of the hot water the duty's
// water side gives through a coil whose geometry g holds: the duty's heat over the fluid's cp at the
// mean water temperature times the drop (or the flow given), at the inlet density, over the coil's
// flow area Qty × Fw, as the heating check turns a velocity back into a flow. Empty for steam and
// where no positive velocity gives it.
std::optional<double> HeatingVelocity(const Duty& duty, const DesignVars& g);
// The heating check of one coil of the family with the duty's heat source, hot water at vw (the
// very check the main window's 加热 mode and `check --mode heating --vw` run for the coil's texts).
HeatingRun CheckHeatingCoil(const Duty& duty, const CoilChoice& coil, std::optional<double> vw);

// ---- The reasons for an empty list (SelectionWhyNone.cpp) ----

// Why nothing is offered, the binding limit first, into out.whyNone and out.whyNoneZh.
void ExplainEmpty(const Duty& duty, const SelectionLimits& L, DesignBasis basis, const FaceList& faces,
                  const std::array<Closest, kCriterionCount>& closest, SelectionResult& out);

// The offered coil's figures as the main window and the reports show them (its verdict and
// findings moved out of the candidate).
RatedCoil Describe(Candidate&& c);

} // namespace quelvane::selection
