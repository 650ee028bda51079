// The selection's duty: the states and the capacity as the main window's check works them out with
// its design coil, the case's fluid and fouling, and the requirements every candidate is judged by.
#include <algorithm>

#include "coil/Coil.h"
#include "numbers/NumText.h"
#include "selection/SelectionParts.h"
#include "verdict/CheckVerdict.h"

namespace quelvane::selection {

namespace {

std::optional<Duty> Refuse(SelectionResult& out, std::string en, std::string zh, bool input) {
    out.dutyFailed = true;
    out.inputRefused = input;
    out.dutyProblem = std::move(en);
    out.dutyProblemZh = std::move(zh);
    return std::nullopt;
}

// How the heating check takes the water side of the selection.
HeatingSettings HeatingSettingsOf(const SelectionInput& in) {
    HeatingSettings s;
    s.source = in.heatSource;
    s.steamGauge = in.steamGauge;
    s.waterValue = in.water.value;
    switch (in.water.kind) {
    case WaterSide::LeavingTemperature:
        s.waterBy = HeatingWaterBy::LeavingTemperature;
        break;
    case WaterSide::TemperatureRise:
        s.waterBy = HeatingWaterBy::Drop;
        break;
    case WaterSide::Flow:
        s.waterBy = HeatingWaterBy::Flow;
        break;
    case WaterSide::Velocity:
        s.waterBy = HeatingWaterBy::Velocity;
        break;
    }
    return s;
}

// The heating duty through the window's heating check with its design coil: the wanted leaving dry
// bulb, the entering air, the heat source and its water. An input that cannot heat is refused as
// the check refuses it; a design coil that cannot be rated does not stop the selection.
std::optional<Duty> HeatingDuty(const SelectionInput& in, const SelectionLimits& L, Duty d,
                                SelectionResult& out) {
    d.heating = true;
    d.heat = HeatingSettingsOf(in);
    SequenceHooks hooks; // messages of the state computation are not shown here
    const HeatingRun run = RunHeatingCheck(d.base, d.panels, d.heat, hooks);
    out.duty = d.panels;
    if (!run.ok && run.input != "coil")
        return Refuse(out, "the heating duty cannot be checked: " + run.error,
                      "该加热工况无法校核：" + (run.errorZh.empty() ? run.error : run.errorZh),
                      run.inputRefused || !run.input.empty());
    const physics::RatingInputs& c = run.inputs.coil;
    d.airflow = d.panels.airflow;
    d.side = {c.fluid, c.foulingWater, c.foulingAir};
    d.t1 = c.t1;
    d.tw1 = c.tw1;
    d.required = HeatingRequired(c.airflow, c.t1, c.d1, c.patm, run.t2Wanted);
    d.req = HeatingRequirements(run.t2Wanted, d.required, RequirementLimitsOf(L),
                                in.heatSource == physics::HeatSource::Steam);
    return d;
}

} // namespace

SelectionLimits LimitsOnBasis(const SelectionInput& in) {
    SelectionLimits limits = in.limits;
    // The method's correlations serve 1 .. 8 rows: on its basis 10 and 12 rows are not of the family.
    if (!in.heating && in.basis == SelectionBasis::Method)
        limits.rows.erase(
            std::remove_if(limits.rows.begin(), limits.rows.end(),
                           [](int r) { return !RowCountServed(int16_t(SelectionRowCounts().at(r))); }),
            limits.rows.end());
    return limits;
}

std::optional<Duty> PrepareDuty(const SelectionInput& in, const SelectionLimits& L, SelectionResult& out) {
    Duty d;
    // The duty's panels with the window's design coil; the water velocity as given, or the design
    // text where the flow follows from the water side.
    MainPanelTexts& p = d.panels;
    p = in.duty;
    p.coil = MainPanelTexts{}.coil;
    p.vw = in.water.kind == WaterSide::Velocity ? DblStr(in.water.value) : MainPanelTexts{}.vw;
    const bool steam = in.heating && in.heatSource == physics::HeatSource::Steam;
    if (!steam && !(in.water.value > 0) && in.water.kind != WaterSide::LeavingTemperature)
        return Refuse(
            out,
            std::string(in.water.kind == WaterSide::Flow ? "the water flow"
                        : in.water.kind == WaterSide::TemperatureRise
                            ? (in.heating ? "the water temperature drop" : "the water temperature rise")
                            : "the water velocity") +
                " must be positive",
            in.heating ? "热水参数必须大于零" : "冷水参数必须大于零", true);
    if (in.heating) return HeatingDuty(in, L, std::move(d), out);

    // The duty through the window's own sequence: the states as the panels show them, the
    // capacity, and whether the duty can be checked at all.
    SequenceHooks hooks; // messages of the state computation are not shown here
    const CheckRun run = RunCoilCheck(d.base, p, hooks);
    out.duty = p;
    if (run.outcome != CheckOutcome::Completed)
        return Refuse(out, "the duty cannot be checked: " + run.error, "该工况无法校核：" + run.error,
                      run.inputRefused);
    const DesignVars& base = d.base;
    if (in.water.kind == WaterSide::LeavingTemperature && !(in.water.value > double(base.Tw1)))
        return Refuse(out,
                      "the leaving water temperature " + DblStr(in.water.value) +
                          " °C must lie above the water inlet " + SngStr(base.Tw1) + " °C",
                      "冷水终温" + DblStr(in.water.value) + "℃必须高于冷水初温" + SngStr(base.Tw1) + "℃",
                      true);
    d.airflow = p.airflow;
    // The physical rating takes the case's fluid and fouling, as the window's check does.
    d.side = {run.fluid, run.foulingWater, run.foulingAir};
    // On the physical basis a leaving temperature (or rise) settles the flow on the rating's own
    // leaving fluid.
    if (in.basis == SelectionBasis::Physical) d.asked = AskedLeaving(base, in.water);
    // The leaving state as the after-coil panel shows it, the capacity times the margin, the limits.
    d.req = DutyRequirements(base, p, RequirementLimitsOf(L));
    d.required = base.Q;
    d.t1 = base.t1;
    // A coil that dries the air runs wet: its face velocity and height get the carry-over and
    // drain-pan notes.
    d.wet = d.req.d2 < double(base.d1);
    return d;
}

} // namespace quelvane::selection
