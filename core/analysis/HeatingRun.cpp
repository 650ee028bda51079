#include "analysis/HeatingRun.h"

#include <algorithm>
#include <cmath>

#include "numbers/NumText.h"
#include "physics/Heating.h"

namespace quelvane {

namespace {

void Tell(const SequenceHooks& hooks, const std::string& prompt) {
    if (hooks.message) hooks.message(prompt, "提示");
}

HeatingRun Fail(HeatingRun run, const SequenceHooks& hooks, const char* input, std::string en, std::string zh,
                bool refused = false) {
    Tell(hooks, zh);
    run.ok = false;
    run.inputRefused = refused;
    run.input = input;
    run.error = std::move(en);
    run.errorZh = std::move(zh);
    return run;
}

} // namespace

HeatingRun RunHeatingCheck(DesignVars& dv, MainPanelTexts& p, const HeatingSettings& settings,
                           const SequenceHooks& hooks) {
    HeatingRun run;
    // The wanted leaving dry bulb must be a number before anything is computed.
    const auto t2 = StrictDbl(p.state2[0]);
    if (!t2 || !std::isfinite(*t2))
        return Fail(run, hooks, "t2", "the wanted leaving dry bulb t2 '" + p.state2[0] + "' is not a number",
                    "换热器后干球温度t2不是有效数值", true);
    run.t2Wanted = *t2;
    // State 1, the coil panel, the water settings, the fluid and the fouling, as the coil check reads
    // them (state panel 1 computed and shown; every message told there).
    const CheckRun read = ReadRatingInputs(dv, p, hooks);
    if (!read.inputsRead) {
        run.inputRefused = read.inputRefused;
        run.error = read.error;
        return run;
    }
    run.vars = read.vars;
    physics::HeatingInputs& in = run.inputs;
    in.coil = physics::InputsFromCheck(read.vars, read.fluid, read.foulingWater, read.foulingAir);
    // The entering air as panel 1 shows it, as the coil check works with the displayed states.
    in.coil.t1 = NumVal(p.state1[0]);
    in.coil.d1 = NumVal(p.state1[4]);
    in.source = settings.source;
    in.steamGauge = settings.steamGauge;
    const int qty = std::max(1, int(read.vars.Qty));
    if (settings.source == physics::HeatSource::HotWater) {
        const double rho = physics::HeatingFluidAt(in.coil.fluid, in.coil.tw1).density;
        switch (settings.waterBy) {
        case HeatingWaterBy::Velocity:
            // One coil's water: its velocity through its flow area Fw (mm²) at its density.
            in.coil.waterMass = double(read.vars.Vw) * double(read.vars.Fw) / 1e6 * rho;
            break;
        case HeatingWaterBy::Flow:
            if (!(settings.waterValue > 0) || !std::isfinite(settings.waterValue))
                return Fail(run, hooks, "water-flow", "the water flow must be positive", "水流量须大于0");
            in.coil.waterMass = settings.waterValue / 3.6 / qty;
            break;
        case HeatingWaterBy::LeavingTemperature:
        case HeatingWaterBy::Drop: {
            const bool byTw2 = settings.waterBy == HeatingWaterBy::LeavingTemperature;
            const double drop = byTw2 ? in.coil.tw1 - settings.waterValue : settings.waterValue;
            if (!(drop > 0) || !std::isfinite(drop))
                return Fail(run, hooks, byTw2 ? "tw2" : "water-drop",
                            byTw2 ? "the leaving water must be colder than the entering water"
                                  : "the water's temperature drop must be positive",
                            byTw2 ? "热水终温须低于热水初温" : "热水温降须大于0");
            if (byTw2 && !(settings.waterValue > in.coil.t1))
                return Fail(run, hooks, "tw2", "the leaving water must stay warmer than the entering air",
                            "热水终温须高于进风温度");
            // The flow that carries the duty's heat with that drop, cp at the mean water temperature.
            const double need = HeatingRequired(in.coil.airflow, in.coil.t1, in.coil.d1, in.coil.patm, *t2);
            const double cp = physics::HeatingFluidAt(in.coil.fluid, in.coil.tw1 - drop / 2).cp;
            if (!(need > 0))
                return Fail(run, hooks, "t2",
                            "the wanted leaving temperature must lie above the entering air's",
                            "换热器后干球温度须高于进风温度（加热只能升温）");
            in.coil.waterMass = need * 1000 / (cp * drop) / qty;
            break;
        }
        }
    }
    run.result = CheckHeating(in, *t2);
    if (!run.result.ok)
        return Fail(run, hooks, run.result.input.c_str(), run.result.problem, run.result.problemZh);

    // Panel 2 shows the heated air: the wanted dry bulb and the entering moisture, ticked.
    p.state2[4] = p.state1[4];
    p.known2 = {true, false, false, false, true, false};
    if (!ComputeStatePanel(dv, 2, p, hooks)) {
        run.error = "state 2 could not be computed";
        return run;
    }
    const HeatingResultTexts shown = ShowHeatingResults(run);
    p.list.push_back("空气阻力: " + shown.dpAir + "Pa");
    if (settings.source == physics::HeatSource::HotWater)
        p.list.push_back("水 阻 力: " + shown.dpWater + "KPa");
    else
        p.list.push_back("凝 结 水: " + shown.condensate + "kg/h");
    run.ok = true;
    return run;
}

HeatingResultTexts ShowHeatingResults(const HeatingRun& run) {
    HeatingResultTexts t;
    const HeatingCheckResult& c = run.result;
    if (!c.ok) return t;
    const physics::HeatingRating& r = c.rating;
    t.required = RoundStr(c.required, 1);
    t.delivered = RoundStr(c.delivered, 1);
    t.t2 = RoundStr(r.t2, 1);
    t.safety = RoundStr(c.safety, 2);
    t.tw2 = RoundStr(r.tw2, 1);
    t.flowTph = RoundStr(c.flowTph, 2);
    if (r.source == physics::HeatSource::HotWater) t.flowM3h = RoundStr(c.flowM3h, 2);
    t.condensate = RoundStr(r.condensate, 1);
    t.pipe = c.pipe.dn;
    t.dpAir = RoundStr(r.dpAir, 0);
    t.dpWater = RoundStr(r.dpWater, 1);
    return t;
}

} // namespace quelvane
