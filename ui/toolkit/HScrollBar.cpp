#include "HScrollBar.h"

#include <QSignalBlocker>

namespace quelvane::ui {

HScrollBar::HScrollBar(QWidget* parent, const Twips& where, int min, int max, int value)
    : ControlWidget(parent, where,
                    {QPalette::Button, QPalette::ButtonText, false, vbScrollBars, vbButtonText}) {
    setOrientation(Qt::Horizontal);
    setRange(min, max);
    setSingleStep(1);
    setPageStep(1);
    setInvertedControls(false); // QScrollBar inverts its keys: the right arrow key would decrease
    setValue(value);
    setFocusPolicy(Qt::StrongFocus);
    QObject::connect(this, &QScrollBar::valueChanged, this,
                     [this] { Raise(isSliderDown() ? Scroll : Change); });
    QObject::connect(this, &QScrollBar::sliderPressed, this, [this] { pressedValue_ = this->value(); });
    QObject::connect(this, &QScrollBar::sliderReleased, this, [this] {
        if (this->value() != pressedValue_) Raise(Change);
    });
}

void HScrollBar::SetValueQuietly(int v) {
    const QSignalBlocker quiet(this);
    setValue(v);
}

} // namespace quelvane::ui
