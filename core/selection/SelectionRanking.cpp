// The ranking of the coils that meet the duty, and each offered coil's figures as shown.
#include <algorithm>
#include <tuple>

#include "analysis/PipeSize.h"
#include "numbers/NumText.h"
#include "selection/SelectionParts.h"

namespace quelvane::selection {

void RankOffers(std::vector<Offer*>& offers, RankBy rank) {
    // The chosen key, then the tie-breaks; the family's order last (a stable sort), so that the
    // order is the same on every run. The records stay where they are: only pointers move.
    auto key = [&](const Offer& c) {
        switch (rank) {
        case RankBy::AirDrop:
            return std::make_tuple(c.airDrop, c.surface, c.waterDrop);
        case RankBy::WaterDrop:
            return std::make_tuple(c.waterDrop, c.surface, c.airDrop);
        case RankBy::Safety:
            return std::make_tuple(-c.margin, c.surface, c.airDrop);
        case RankBy::Surface:
            return std::make_tuple(c.surface, c.airDrop, c.waterDrop);
        default: // the estimate of cost: copper and aluminium, kg
            return std::make_tuple(c.weight, c.airDrop, c.surface);
        }
    };
    std::stable_sort(offers.begin(), offers.end(),
                     [&](const Offer* a, const Offer* b) { return key(*a) < key(*b); });
}

namespace {

// The physical figures of an offered coil: the capacity of all coils and one coil's leaving air,
// leaving fluid, drops, tube velocity and fin efficiency, from the cooling or the heating rating.
template <class Rating> void SetRatingFigures(RatedCoil& o, double capacity, const Rating& p) {
    o.physicalOk = true;
    o.pCapacity = capacity;
    o.pT2 = p.t2;
    o.pD2 = p.d2;
    o.pTw2 = p.tw2;
    o.pAirDrop = p.dpAir;
    o.pWaterDrop = p.dpWater;
    o.pTubeVelocity = p.waterVelocity;
    o.pFinEfficiency = p.finEfficiency;
}

// The findings' codes and, in the same order, their texts as the main window shows them.
void SetFindings(RatedCoil& o, std::vector<Finding>& findings) {
    o.findings.reserve(findings.size());
    o.findingsZh.reserve(findings.size());
    for (Finding& f : findings) {
        o.findings.push_back(std::move(f.code));
        o.findingsZh.push_back(std::move(f.zh));
    }
}

// A heating coil's figures as the main window's heating frame shows them.
RatedCoil DescribeHeating(Candidate& c) {
    const HeatingRun& run = *c.heat;
    const HeatingResultTexts shown = ShowHeatingResults(run);
    const HeatingCheckResult& h = run.result;
    const physics::HeatingRating& p = h.rating;
    const bool steam = p.source == physics::HeatSource::Steam;
    RatedCoil o;
    o.heating = true;
    o.coil = c.coil;
    o.vw = steam ? std::string() : DblStr(c.vw);
    o.vy = SngStr(c.dv.Vy);
    o.fs = c.dv.Fs.Text();
    o.surface = c.surface;
    o.safety = shown.safety;
    o.safetyFactor = h.safety;
    o.capacity = shown.delivered;
    o.tw2 = shown.tw2;
    o.flow = RoundStr(h.flowTph, 2);
    o.condensate = shown.condensate;
    o.airDrop = shown.dpAir;
    o.waterDrop = steam ? std::string() : shown.dpWater;
    o.pipe = h.pipe.dn;
    o.pipeBySpeed = h.pipe;
    o.required = h.required;
    o.verdict = std::move(c.verdict);
    o.design = c.design;
    o.weight = c.weight;
    SetRatingFigures(o, h.delivered, p);
    SetFindings(o, c.findings);
    return o;
}

} // namespace

RatedCoil Describe(Candidate&& c) {
    if (c.heat) return DescribeHeating(c);
    const CheckResultTexts shown = ShowCheckResults(c.dv, c.r);
    RatedCoil o;
    o.coil = c.coil;
    o.vw = DblStr(c.vw);
    o.vy = SngStr(c.dv.Vy);
    o.fs = c.dv.Fs.Text();
    o.surface = c.surface;
    if (c.r.outcome == CheckOutcome::Completed) {
        o.safety = shown.results[5];
        o.safetyFactor = c.r.SafetyFactor;
        o.capacity = shown.results[4];
        o.tw2 = shown.tw2;
        o.flow = shown.waterFlow;
        o.airDrop = shown.airDrop;
        o.waterDrop = shown.waterDrop;
        o.pipe = shown.pipeClass;
        o.DHa = c.r.DHa;
        o.DHw = c.dv.DHw;
    } else {
        // No method for the row count (10, 12 rows): no method figures; the flow is the water's at
        // the velocity, W = Vw · Qty · Fw / 10⁶ m² · 1000 kg/m³, as the check would take it.
        o.flow = RoundStr(double(c.dv.Vw) * (double(c.dv.Fw) * c.dv.Qty / 1000000) * 1000 * 3.6, 1);
    }
    o.required = c.dv.Q;
    o.verdict = std::move(c.verdict);
    o.design = c.design;
    o.weight = c.weight;
    const double W = c.r.outcome == CheckOutcome::Completed
                         ? double(c.dv.W)
                         : double(c.dv.Vw) * (double(c.dv.Fw) * c.dv.Qty / 1000000) * 1000;
    if (c.dv.Qty > 0) o.pipeBySpeed = RecommendedPipe(W / c.dv.Qty);
    if (c.rating.ok) SetRatingFigures(o, c.rating.qTotal, c.rating);
    SetFindings(o, c.findings);
    return o;
}

Offer OfferOf(Candidate&& c) {
    Offer o;
    o.weight = c.weight.TotalKg();
    o.surface = c.surface;
    o.airDrop = c.airDrop;
    o.waterDrop = c.waterDrop;
    o.margin = c.margin;
    o.coil = Describe(std::move(c));
    return o;
}

} // namespace quelvane::selection
