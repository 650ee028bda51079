#include "Timer.h"

namespace quelvane::ui {

Timer::Timer(QWidget* owner, int intervalMs, bool enabled)
    : QObject(owner), owner_(owner), interval_(intervalMs), enabled_(enabled) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (Tick && EventsAllowed(owner_)) Tick(index_);
    });
    Apply(true);
}

void Timer::SetInterval(int ms) {
    interval_ = ms;
    Apply(true);
}

void Timer::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Apply(true);
}

void Timer::Apply(bool restart) {
    if (!enabled_ || interval_ <= 0) {
        timer_.stop();
        return;
    }
    if (restart || !timer_.isActive()) timer_.start(interval_);
}

} // namespace quelvane::ui
