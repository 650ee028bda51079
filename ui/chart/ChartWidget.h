// The 焓湿图 on screen: paints a chart scene to the widget's size and tells where the mouse
// points (the state there, from the state solver).
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "analysis/ChartGeometry.h"

namespace quelvane {

class ChartWidget : public QWidget {
  public:
    explicit ChartWidget(QWidget* parent);

    void SetScene(ChartScene scene);
    const ChartScene& Scene() const { return scene_; }

    // The chart point under a widget position, empty outside the plot.
    std::optional<ChartXY> ChartPointAt(const QPointF& pos) const;
    // The widget position of a chart point.
    QPointF PixelOf(const ChartXY& p) const;

    // Called when the mouse moves over the widget: the chart point (empty outside the plot).
    std::function<void(std::optional<ChartXY>)> PointHovered;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    ChartScene scene_;
};

} // namespace quelvane
