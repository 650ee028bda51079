// The design record: every input and result of the calculations, exchanged between the windows,
// the command line and the calculation procedures.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace quelvane {

// A general numeric field: holds whatever numeric value was last assigned, single or double, and
// formats from that value. Starts empty, reading as zero.
class GeneralNum {
  public:
    GeneralNum() = default;
    GeneralNum& operator=(float v) {
        value_ = v;
        return *this;
    }
    GeneralNum& operator=(double v) {
        value_ = v;
        return *this;
    }
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsSingle() const { return std::holds_alternative<float>(value_); }
    bool IsDouble() const { return std::holds_alternative<double>(value_); }
    // The value widened to double (0 when empty).
    double Value() const {
        if (auto f = std::get_if<float>(&value_)) return static_cast<double>(*f);
        if (auto d = std::get_if<double>(&value_)) return *d;
        return 0.0;
    }
    // SngStr for a single, DblStr for a double, "" when empty.
    std::string Text() const;

  private:
    std::variant<std::monostate, float, double> value_;
};

struct DesignVars {
    // Coil geometry inputs, mm.
    float B1 = 0, H1 = 0;
    int16_t Qty = 0, Row = 0;
    float FP = 0, FT = 0, OD = 0, PT = 0, PD = 0, RD = 0, Fl = 0;

    // Coil geometry results.
    int16_t TubesPerRow = 0;
    float TubeInArea = 0, TubeOutArea = 0, TubeSurfPerM = 0, FinSurfPerM = 0, SurfPerM = 0;
    float Fy = 0, Vy = 0, Fw = 0;
    GeneralNum Fs;
    float FinFactor = 0, FinPassCoef = 0;
    GeneralNum NetFaceRatio;

    // Air and water settings.
    float G = 0, Patm = 0, Vw = 0, Tw1 = 0;

    // Air state 1 (before the coil) and state 2 (after it).
    float t1 = 0, ts1 = 0, i1 = 0, fi1 = 0, d1 = 0, pq1 = 0, rou1 = 0, tl1 = 0;
    float t2 = 0, ts2 = 0, i2 = 0, fi2 = 0, d2 = 0, pq2 = 0, rou2 = 0, tl2 = 0;

    // Coil check results.
    float Xi = 0, K = 0, DHg = 0, DHs = 0, DHw = 0, W = 0, Beta = 0, Gamma = 0, Eg = 0, EgNeed = 0;
    float Q = 0, Tw2 = 0, PipeDia = 0;

    // Scratch values of the moist-air solver.
    float Pqb = 0, Pqbw = 0, TsK = 0, dbw = 0;
};

// The desktop program's one record, shared by its windows. The command line and the tests build
// records of their own.
DesignVars& AppDesignVars();

} // namespace quelvane
