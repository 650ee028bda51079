// Horizontal scroll bar over QScrollBar: integer Value from Min to Max. QScrollBar reports every
// value change alike; here a change while the thumb is dragged raises Scroll, and Change follows
// every other move (arrows, track clicks, keys, a write from code) and the release of a drag that
// moved the value. The page step is 1, so the thumb keeps its small classic size. It takes the
// focus, and the right arrow key increases the value (QScrollBar inverts its keys).
#pragma once

#include <QScrollBar>

#include "Control.h"

namespace quelvane::ui {

class HScrollBar : public ControlWidget<QScrollBar> {
  public:
    HScrollBar(QWidget* parent, const Twips& where, int min, int max, int value);

    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    // Moves the thumb without raising Change (clamped to Min .. Max).
    void SetValueQuietly(int v);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }

    Event Change;
    Event Scroll;

  private:
    int pressedValue_ = 0;
};

} // namespace quelvane::ui
