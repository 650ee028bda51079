// Timer over QTimer, owned by a control container of a window. It raises Tick (the Timer event)
// on the UI thread every Interval ms while Enabled and Interval > 0. Writing Interval restarts the
// count (QTimer::setInterval does so on a running timer); enabling a timer that already runs leaves
// its count alone; an Interval of 0 stops it until a positive one is written. Ticks stop when the
// window unloads.
#pragma once

#include <QObject>
#include <QTimer>

#include "Control.h"

namespace quelvane::ui {

class Timer : public QObject {
  public:
    Timer(QWidget* owner, int intervalMs, bool enabled = true);

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    // Milliseconds to the next tick, -1 when stopped.
    int RemainingMs() const { return timer_.isActive() ? timer_.remainingTime() : -1; }

    Event Tick;

  private:
    void Apply(bool restart);

    QWidget* owner_;
    QTimer timer_;
    int interval_;
    bool enabled_;
    int index_ = -1;
};

} // namespace quelvane::ui
