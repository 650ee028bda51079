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

    QString Caption() const { return fitToLines_ ? whole_ : text(); }
    void SetCaption(const QString& caption);
    // A caption longer than the label's lines is shown cut short with "…", keeping a closing part
    // in full-width parentheses ("（另有2条，单击查看）") whole at its end; Caption() still gives
    // the whole text. Off by default.
    void SetFitToLines(bool on);
    // No background of its own: the container shows through.
    void SetTransparent(bool on) { setAutoFillBackground(!on); }

    Event Click;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    void resizeEvent(QResizeEvent* e) override;

  private:
    void ShowFitted();
    bool pressed_ = false;
    bool fitToLines_ = false;
    QString whole_;
};

} // namespace quelvane::ui
