// Picture (image control) over QLabel: shows a picture stretched to its size and raises Click on a
// left-button press and release inside it. It takes no focus.
#pragma once

#include <QLabel>
#include <QPixmap>

#include "Control.h"

namespace quelvane::ui {

class Picture : public ControlWidget<QLabel> {
  public:
    Picture(QWidget* parent, const Twips& where, const QPixmap& picture = QPixmap());

    void SetPicture(const QPixmap& picture) { setPixmap(picture); }

    Event Click;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    bool pressed_ = false;
};

} // namespace quelvane::ui
