#include "chart/ChartWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "chart/render/ChartPainter.h"

namespace quelvane {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(320, 240);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::SetScene(ChartScene scene) {
    scene_ = std::move(scene);
    update();
}

std::optional<ChartXY> ChartWidget::ChartPointAt(const QPointF& pos) const {
    const render::ChartFrame frame(scene_.range, QRectF(rect()));
    if (!frame.Plot().contains(pos)) return std::nullopt;
    return frame.ToChart(pos);
}

QPointF ChartWidget::PixelOf(const ChartXY& p) const {
    return render::ChartFrame(scene_.range, QRectF(rect())).ToPixel(p);
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    render::PaintChart(p, QRectF(rect()), scene_);
}

void ChartWidget::mouseMoveEvent(QMouseEvent* e) {
    if (PointHovered) PointHovered(ChartPointAt(e->position()));
    QWidget::mouseMoveEvent(e);
}

void ChartWidget::leaveEvent(QEvent* e) {
    if (PointHovered) PointHovered(std::nullopt);
    QWidget::leaveEvent(e);
}

} // namespace quelvane
