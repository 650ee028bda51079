// The 焓湿图 (i–d chart) as Chinese HVAC engineers read it, as plain point lists: moisture content
// d (g/kg dry air) along the horizontal axis, dry bulb t (°C) up the vertical axis, lines of
// constant enthalpy sloping across, relative-humidity curves 10 … 100 %, all at one atmospheric
// pressure and from the state solver's own saturation pressure. Drawing is left to the caller.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "air/Mixing.h"
#include "analysis/HeatingRun.h"
#include "analysis/Process.h"

namespace quelvane {

// A point in chart coordinates.
struct ChartXY {
    double d = 0; // moisture content, g/kg dry air (horizontal)
    double t = 0; // dry bulb, °C (vertical)
};

// The part of the plane the chart shows.
struct ChartRange {
    double tMin = -10, tMax = 50; // °C
    double dMin = 0, dMax = 30;   // g/kg
    bool Contains(const ChartXY& p) const { return p.t >= tMin && p.t <= tMax && p.d >= dMin && p.d <= dMax; }
};

// A curve of the chart with the value it stands for (relative humidity in %, enthalpy in kJ/kg).
struct ChartCurve {
    double value = 0;
    std::vector<ChartXY> points;
};

// A labelled point of the process.
struct ChartMark {
    std::string key;   // "1", "2", "ADP", "2'", "Tw1", "M"
    std::string label; // as drawn beside the point
    ChartXY at;
};

struct ChartScene {
    double patm = 101325;                  // Pa
    ChartRange range;                      // shown part of the plane
    std::vector<double> tTicks, dTicks;    // gridlines and axis labels, °C and g/kg
    std::vector<ChartCurve> humidity;      // 10, 20, … 100 % (the last one is saturation)
    std::vector<ChartCurve> enthalpy;      // every 10 kJ/kg, left of saturation only
    std::vector<ChartXY> process;          // entering → leaving
    std::vector<ChartXY> extension;        // leaving → apparatus dew point (or the chart's edge)
    bool extensionMeetsSaturation = false; // the extension ends at the apparatus dew point
    std::vector<ChartMark> marks;
    // The physical rating's air path: the entering state, then the air after each row (its last
    // point is the mark "2p"); empty without a rating.
    std::vector<ChartXY> physicalPath;
    std::vector<std::string> legend; // the analysis figures, drawn in a box on the chart
    std::string notice;              // shown over the chart instead of a process (results out of date, …)
};

// The default range (−10 … 50 °C, 0 … 30 g/kg), widened in 5 °C and 5 g/kg steps with a margin so
// that every point lies inside. Points beyond −100 … 200 °C or 0 … 500 g/kg do not widen it further.
ChartRange RangeFor(const std::vector<ChartXY>& points);

// The chart at pressure patm (Pa). With an analysis it holds the process, its marks and the range
// that shows them; a mixed state adds the mark "M"; without an analysis it is the bare chart.
ChartScene BuildChart(double patm, const ProcessAnalysis* analysis,
                      const std::optional<MixedState>& mix = {});

// The chart of a heating check (the window's 加热 mode): the air warmed at constant moisture, one
// process segment from the entering state "1" to the rating's leaving dry bulb "2" at the entering
// moisture content, and the heating figures in the legend. Without a completed check, the bare
// chart (with the mixed state's mark when given).
ChartScene BuildHeatingChart(double patm, const HeatingRun& run, const std::optional<MixedState>& mix = {});

// The state at a chart point, as the state solver gives it from dry bulb and moisture content.
struct ChartReadout {
    float t = 0, ts = 0, i = 0, fi = 0, d = 0; // °C, °C, kJ/kg, %, g/kg
};
// Empty when the point has no state (beyond saturation, or the solver cannot solve it).
std::optional<ChartReadout> ReadChartPoint(double d, double t, double patm);

} // namespace quelvane
