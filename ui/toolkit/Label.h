// Label over QLabel: a caption shown as plain text (no rich text, no mnemonics), wrapped at its
// width and placed top left, on its own background unless made transparent. QLabel has no click:
// Click is raised on a left-button press and release inside the label.
#pragma once

#include <QLabel>

#include "Control.h"

namespace quelvane::ui {

class Label : public ControlWidget<QLabel> {
  public:
    Label(QWidget* parent, const Twips& where, const QString& caption);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // No background of its own: the container shows through.
    void SetTransparent(bool on) { setAutoFillBackground(!on); }

    Event Click;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    bool pressed_ = false;
};

} // namespace quelvane::ui
