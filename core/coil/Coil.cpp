#include "coil/Coil.h"

#include <cmath>
#include <optional>

#include "numbers/Guarded.h"
#include "numbers/NumText.h"

namespace quelvane {

namespace {

double D(float x) {
    return static_cast<double>(x);
}

// Fins on a length L of tube at fin pitch FP: FloorInt of the quotient taken in single precision,
// so that a pitch typed as 1.6 mm gives the 625 fins per metre the engineer means rather than the
// 624 that the binary value 1.60000002 would give in double precision.
double FinCount(StepGuard& g, double length, float FP) {
    double q = g.Div(length, D(FP));
    if (!g.Ok()) return 0.0;
    auto s = ToSng(q);
    if (!s) {
        g.Fail();
        return 0.0;
    }
    return FloorInt(D(*s));
}

// Single-precision constants of one row-count correlation, widened to double where used; the
// resistance coefficients and exponents are double constants as written.
struct Correlation {
    float Ca, nV, nX, Cw;
    double gCoef, gExp; // dry-coil air resistance
    double sCoef, sExp; // wet-coil air resistance
    double wCoef;       // water resistance
    bool scaleByRows;   // 1 to 3 rows: air resistances times Row / 2
};

std::optional<Correlation> CorrelationFor(int16_t rows) {
    switch (rows) {
    case 1:
    case 2:
    case 3:
        return Correlation{42.1f, 0.52f, 1.03f, 332.6f, 5.688, 1.89, 25.28, 0.895, 8.15, true};
    case 4:
        return Correlation{39.7f, 0.52f, 1.03f, 332.6f, 11.96, 1.72, 42.8, 0.992, 12.54, false};
    case 6:
        return Correlation{41.5f, 0.52f, 1.02f, 325.6f, 16.66, 1.75, 62.23, 1.1, 14.5, false};
    case 8:
        return Correlation{35.5f, 0.58f, 1.0f, 353.6f, 23.8, 1.74, 70.56, 1.21, 20.19, false};
    default:
        return std::nullopt;
    }
}

// Exponent of the water velocity in the water-side film coefficient (single precision).
constexpr float kWaterExp = 0.8f;
// Exponent of the water velocity in the water resistance.
constexpr double kWaterResExp = 1.93;

struct Failure {
    std::string en, zh;
};

Failure BeyondRange(const std::string& en, const std::string& zh) {
    return {en + " is beyond the single-precision range", zh + "超出单精度范围"};
}

// Names the cause of a failing BLQ_KValue step from its inputs, in the order the formula meets
// them: Vy^nV, Xi^nX, the reciprocal of the air-side term, Vw^0.8, the reciprocal of the
// water-side term.
Failure NegativeWetCoefficient() {
    return {
        "wet coefficient is negative (the air gains enthalpy while it cools): the heat-transfer coefficient "
        "has no value",
        "析湿系数为负，传热系数无法计算"};
}

Failure KValueFailure(const DesignVars& dv, int step) {
    const char* noK = ": the heat-transfer coefficient has no value";
    const char* noKZh = "，传热系数无法计算";
    switch (step) {
    case 2: {
        bool fractionalXiExp = dv.Row != 8;
        if (dv.Vy < 0)
            return {std::string("face velocity is negative") + noK, std::string("迎面风速为负") + noKZh};
        if (dv.Xi < 0 && fractionalXiExp) return NegativeWetCoefficient();
        if (dv.Vy == 0)
            return {std::string("face velocity is zero") + noK, std::string("迎面风速为零") + noKZh};
        if (dv.Xi == 0)
            return {std::string("wet coefficient is zero (entering and leaving enthalpies are equal)") + noK,
                    std::string("析湿系数为零（进出风焓值相等）") + noKZh};
        if (dv.Vw < 0)
            return {std::string("water velocity is negative") + noK, std::string("水流速为负") + noKZh};
        if (dv.Vw == 0)
            return {std::string("water velocity is zero") + noK, std::string("水流速为零") + noKZh};
        return {std::string("air-side and water-side conductances cancel or overflow") + noK,
                std::string("空气侧与水侧换热项相抵或溢出") + noKZh};
    }
    case 3:
        return BeyondRange("air-side resistance of the dry coil", "干工况空气阻力");
    case 4:
        return BeyondRange("air-side resistance of the wet coil", "湿工况空气阻力");
    default:
        return BeyondRange("water-side resistance", "水阻力");
    }
}

} // namespace

bool RowCountServed(int16_t rows) {
    return CorrelationFor(rows).has_value();
}

void BLQ_Geometry(DesignVars& dv, std::string_view airflowText) {
    // 1. Tubes in one row, rounded half to even to a 16-bit integer.
    {
        StepGuard g;
        double n = g.Div(D(dv.H1), D(dv.PD));
        if (g.Ok()) StoreInt16(dv.TubesPerRow, n);
    }
    // 2. Inner cross-section of one tube, mm².
    SngStep(dv.TubeInArea, [&](StepGuard& g) { return 3.14 * g.Pow((D(dv.OD) - D(dv.PT) * 2) / 2, 2); });
    // 3. Outer cross-section of one tube, m².
    SngStep(dv.TubeOutArea, [&](StepGuard& g) { return 3.14 * g.Pow(D(dv.OD) / 2 / 1000, 2); });
    // 4. Face area of all coils, m².
    SngStep(dv.Fy, [&](StepGuard&) { return D(dv.B1) / 1000 * D(dv.H1) / 1000 * dv.Qty; });
    // 5. Water flow area of all circuits of one coil, mm², to one decimal.
    {
        auto product = ToSng(D(dv.Fl) * dv.TubesPerRow * D(dv.TubeInArea));
        if (product) dv.Fw = RoundSng(*product, 1);
    }
    // 6. Bare tube surface per metre of tube between the fins.
    SngStep(dv.TubeSurfPerM, [&](StepGuard& g) {
        double fins = FinCount(g, 1000, dv.FP);
        return 3.14 * (D(dv.OD) / 1000) * (1000 - fins * D(dv.FT)) / 1000;
    });
    // 7. Fin surface per metre of tube: one face of RD × PD less the tube hole, per fin.
    SngStep(dv.FinSurfPerM, [&](StepGuard& g) {
        double fins = FinCount(g, 1000, dv.FP);
        return (D(dv.RD) / 1000 * D(dv.PD) / 1000 * 1 - D(dv.TubeOutArea)) * (fins + 1);
    });
    // 8. External surface per metre of tube.
    SngStep(dv.SurfPerM, [&](StepGuard&) { return D(dv.TubeSurfPerM) + D(dv.FinSurfPerM); });
    // 9. External heat-exchange area of one coil, m², to one decimal; the tube count is the
    //    unrounded H1 / PD.
    {
        StepGuard g;
        double area = g.Div(D(dv.B1) / 1000 * D(dv.SurfPerM) * D(dv.H1), D(dv.PD)) * dv.Row;
        auto product = g.Ok() ? ToSng(area) : std::nullopt;
        if (product) dv.Fs = RoundSng(*product, 1);
    }
    // 10. Face velocity from the main window's air-flow text, m/s, to two decimals.
    SngStep(dv.Vy, [&](StepGuard& g) { return RoundDbl(g.Div(NumVal(airflowText) / 3600, D(dv.Fy)), 2); });
    // 11. External surface per metre of tube over the tube's inner cross-section in m².
    SngStep(dv.FinFactor,
            [&](StepGuard& g) { return g.Div(D(dv.SurfPerM), D(dv.TubeInArea) / 1000000 * 1); });
    // 12. Heat-exchange area of one row per square metre of face; the divisor is a single.
    SngStep(dv.FinPassCoef, [&](StepGuard& g) {
        auto divisor = ToSng(dv.Row * D(dv.Fy));
        if (!divisor) {
            g.Fail();
            return 0.0;
        }
        return g.Div(dv.Fs.Value(), D(*divisor));
    });
    // 13. Free share of the face once the fins and the tubes are taken off.
    {
        float ratio = 0;
        bool ok = SngStep(ratio, [&](StepGuard& g) {
            double fins = FinCount(g, D(dv.B1), dv.FP);
            double blocked =
                (fins + 1) * ((D(dv.H1) - dv.TubesPerRow * D(dv.OD)) / 1000) * (D(dv.FT) / 1000) +
                D(dv.B1) / 1000 * D(dv.OD) / 1000 * dv.TubesPerRow;
            return 1 - g.Div(blocked, D(dv.Fy));
        });
        if (ok) dv.NetFaceRatio = ratio;
    }
}

bool BLQ_KValue(DesignVars& dv, const int16_t& Row, int* failedStep) {
    auto c = CorrelationFor(Row);
    if (!c) return true; // no coefficient set: every output keeps its value
    auto fail = [&](int step) {
        if (failedStep) *failedStep = step;
        return false;
    };
    // 2. K = (1 / (Ca·Vy^nV·Xi^nX) + 1 / (Cw·Vw^0.8))^−1
    if (!SngStep(dv.K, [&](StepGuard& g) {
            double air = D(c->Ca) * g.Pow(D(dv.Vy), D(c->nV));
            air = air * g.Pow(D(dv.Xi), D(c->nX));
            double rAir = g.Div(1, air);
            double water = D(c->Cw) * g.Pow(D(dv.Vw), D(kWaterExp));
            double rWater = g.Div(1, water);
            return g.Pow(rAir + rWater, -1);
        }))
        return fail(2);
    double rowScale = c->scaleByRows ? Row / 2.0 : 1.0;
    // 3. Air-side resistance of the dry coil, Pa.
    if (!SngStep(dv.DHg, [&](StepGuard& g) {
            double r = c->gCoef * g.Pow(D(dv.Vy), c->gExp);
            return c->scaleByRows ? r * rowScale : r;
        }))
        return fail(3);
    // 4. Air-side resistance of the wet coil, Pa.
    if (!SngStep(dv.DHs, [&](StepGuard& g) {
            double r = c->sCoef * g.Pow(D(dv.Vy), c->sExp);
            return c->scaleByRows ? r * rowScale : r;
        }))
        return fail(4);
    // 5. Water-side resistance, kPa.
    if (!SngStep(dv.DHw, [&](StepGuard& g) { return c->wCoef * g.Pow(D(dv.Vw), kWaterResExp); }))
        return fail(5);
    return true;
}

CheckResult BLQ_Check(DesignVars& dv, const std::function<void(DesignVars&)>& beforeKValue) {
    CheckResult r;
    auto failed = [&](int step, Failure f) {
        r.outcome = CheckOutcome::Failed;
        r.failedStep = step;
        r.error = std::move(f.en);
        r.errorZh = std::move(f.zh);
        return r;
    };

    // 1. Equal dry bulbs: nothing to cool, nothing changes.
    auto drop = ToSng(D(dv.t1) - D(dv.t2));
    if (!drop) return failed(1, BeyondRange("the dry-bulb drop t1 − t2", "进出风干球温差"));
    if (*drop == 0) {
        r.outcome = CheckOutcome::Stopped;
        return r;
    }
    // A cooling coil only cools: a leaving dry bulb above the entering one is a heating duty,
    // for which the wet-coil relations below give meaningless figures.
    if (*drop < 0)
        return failed(1, {"the leaving dry bulb lies above the entering one: this is a cooling-coil check, "
                          "the air cannot be heated",
                          "出风干球温度高于进风干球温度：表冷器只能冷却空气，不进行校核计算"});

    // 2. Wet coefficient ξ = (i1 − i2) / (cp·(t1 − t2)).
    if (!SngStep(dv.Xi,
                 [&](StepGuard& g) { return g.Div(D(dv.i1) - D(dv.i2), 1.01 * (D(dv.t1) - D(dv.t2))); }))
        return failed(2, BeyondRange("wet coefficient", "析湿系数"));

    if (beforeKValue) beforeKValue(dv);

    // 3. Heat-transfer coefficient and resistances. A row count without a coefficient set would
    //    leave the values of an earlier check (or zeros) in force: refuse it.
    if (!RowCountServed(dv.Row))
        return failed(
            3, {"row count " + IntStr(dv.Row) +
                    " has no correlation: the heat-transfer correlations serve 1, 2, 3, 4, 6 and 8 rows",
                "排数必须是1、2、3、4、6或8（当前为" + IntStr(dv.Row) + "），传热系数无法计算"});
    //    Air that gains enthalpy (ξ < 0) has no heat-transfer coefficient in any correlation; the
    //    8-row formula would take the negative ξ to a whole power and report a negative K.
    if (dv.Xi < 0) return failed(3, NegativeWetCoefficient());
    {
        int kStep = 0;
        if (!BLQ_KValue(dv, dv.Row, &kStep)) return failed(3, KValueFailure(dv, kStep));
    }

    // 4. Chilled-water mass flow of all coils, kg/s. The Qty coils stand side by side and share
    //    the air flow G, so their water-flow area is Qty × Fw.
    if (dv.Qty <= 0)
        return failed(4, {"coil quantity is " + IntStr(dv.Qty) + ": there must be at least one coil",
                          "表冷器台数为" + IntStr(dv.Qty) + "，至少应为1台"});
    if (!SngStep(dv.W, [&](StepGuard&) { return D(dv.Vw) * (D(dv.Fw) * dv.Qty / 1000000) * 1000; }))
        return failed(4, BeyondRange("water flow", "冷水流量"));

    // 5. Number of transfer units β = K·F / (ξ·G·cp) with F = Qty × Fs, the area of all coils.
    //    Fs × K takes the precision Fs holds.
    {
        StepGuard g;
        double fsK = dv.Fs.Value() * D(dv.K);
        std::optional<double> product = fsK;
        if (!dv.Fs.IsDouble()) {
            auto s = ToSng(fsK);
            product = s ? std::optional<double>(D(*s)) : std::nullopt;
        }
        if (product) *product = *product * dv.Qty;
        if (!product || !std::isfinite(*product))
            return failed(5, BeyondRange("the product of heat-exchange area and heat-transfer coefficient",
                                         "换热面积与传热系数之积"));
        double divisor = D(dv.Xi) * D(dv.G) * D(dv.rou1) / 3600 * 1.01 * 1000;
        if (divisor == 0)
            return failed(5, {"the air's heat-capacity flow is zero (wet coefficient, air flow or density is "
                              "zero): the number of transfer units has no value",
                              "空气热容量为零（析湿系数、风量或密度为零），传热单元数无法计算"});
        double beta = g.Div(*product, divisor);
        if (!g.Ok() || !StoreSng(dv.Beta, beta))
            return failed(5, BeyondRange("number of transfer units", "传热单元数"));
    }

    // 6. Water-equivalent ratio γ = ξ·G·cp / (W·c).
    {
        double divisor = D(dv.W) * 4.186 * 1000;
        if (divisor == 0)
            return failed(6, {"water flow is zero: the water-equivalent ratio has no value",
                              "冷水流量为零，水当量比无法计算"});
        if (!SngStep(dv.Gamma, [&](StepGuard& g) {
                return g.Div(D(dv.Xi) * D(dv.G) * D(dv.rou1) / 3600 * 1.01 * 1000, divisor);
            }))
            return failed(6, BeyondRange("water-equivalent ratio", "水当量比"));
    }

    // 7. Achievable dry-bulb efficiency Eg = (1 − E) / (1 − γ·E), E = exp(−β·(1 − γ)).
    {
        StepGuard g;
        double E = g.Exp(-1 * D(dv.Beta) * (1 - D(dv.Gamma)));
        if (!g.Ok())
            return failed(7,
                          {"the exponential of the transfer units overflows: the achievable efficiency has "
                           "no value",
                           "传热单元数指数溢出，可达效率无法计算"});
        double divisor = 1 - D(dv.Gamma) * E;
        if (divisor == 0)
            return failed(7,
                          {"water-equivalent ratio is 1 (zero over zero): the achievable efficiency has no "
                           "value",
                           "水当量比等于1，可达效率无法计算"});
        if (!StoreSng(dv.Eg, g.Div(1 - E, divisor)))
            return failed(7, BeyondRange("achievable efficiency", "可达效率"));
    }

    // 8. Required dry-bulb efficiency (t1 − t2) / (t1 − Tw1).
    {
        double divisor = D(dv.t1) - D(dv.Tw1);
        if (divisor == 0)
            return failed(8, {"chilled-water inlet temperature equals the entering dry bulb: the required "
                              "efficiency has no value",
                              "冷水初温等于进风干球温度，需要效率无法计算"});
        if (!SngStep(dv.EgNeed, [&](StepGuard& g) { return g.Div(D(dv.t1) - D(dv.t2), divisor); }))
            return failed(8, BeyondRange("required efficiency", "需要效率"));
    }

    // 9. Cooling capacity, kW.
    if (!SngStep(dv.Q, [&](StepGuard&) { return (D(dv.i1) - D(dv.i2)) * D(dv.G) * D(dv.rou1) / 3600; }))
        return failed(9, BeyondRange("cooling capacity", "冷量"));

    // 10. Chilled-water leaving temperature, °C.
    if (!SngStep(dv.Tw2, [&](StepGuard& g) { return g.Div(g.Div(D(dv.Q), D(dv.W)), 4.186) + D(dv.Tw1); }))
        return failed(10, BeyondRange("chilled-water leaving temperature", "冷水终温"));

    // 11. Pipe inner diameter at 2 m/s for the flow of one coil (W / Qty), whole millimetres.
    {
        if (dv.Qty == 0)
            return failed(11, {"coil quantity is zero: no pipe size", "表冷器台数为零，无法确定水管管径"});
        double perCoil = D(dv.W) / dv.Qty;
        if (perCoil < 0)
            return failed(
                11, {"water flow per coil is negative: no pipe size", "每台冷水流量为负，无法确定水管管径"});
        if (!SngStep(dv.PipeDia,
                     [&](StepGuard& g) { return FloorInt(g.Sqrt(perCoil / (250 * 3.1415926 * 2)) * 1000); }))
            return failed(11, BeyondRange("pipe diameter", "水管管径"));
    }

    // 12. Pipe size class.
    {
        const float d = dv.PipeDia;
        r.PipeClass = d <= 34    ? "DN25"
                      : d <= 42  ? "DN32"
                      : d <= 48  ? "DN40"
                      : d <= 60  ? "DN50"
                      : d <= 76  ? "DN65"
                      : d <= 89  ? "DN80"
                      : d <= 114 ? "DN100"
                                 : "Oversize";
    }

    // 13. Achievable leaving-air dry bulb.
    {
        auto t = ToSng(D(dv.t1) - D(dv.Eg) * (D(dv.t1) - D(dv.Tw1)));
        if (!t) return failed(13, BeyondRange("achievable leaving-air temperature", "可达出风干球温度"));
        r.TAch = *t;
    }

    // 14. Share of the required drop achieved, from TAch as shown to one decimal.
    {
        double T = NumVal(RoundStr(r.TAch, 1));
        r.SafetyFactor = 1 - (T - D(dv.t2)) / (D(dv.t1) - D(dv.t2));
    }

    // 15. The air-side resistance that applies: wet coil when the air is dehumidified.
    r.DHa = dv.d1 > dv.d2 ? dv.DHs : dv.DHg;

    r.outcome = CheckOutcome::Completed;
    return r;
}

} // namespace quelvane
