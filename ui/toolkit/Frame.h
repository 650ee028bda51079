// Frame over QGroupBox: a container with an optional caption. Controls inside are placed relative
// to the frame's top left corner. Disabling the frame blocks mouse, keyboard and focus input to
// every control inside it (Qt disables the children with it) while each child's own Enabled
// setting stays as it was; enabling the frame restores them. Option buttons inside one frame form
// one exclusive group.
//
// QGroupBox (Fusion) sets its caption above the box and starts the border below the caption, where
// controls placed near the top edge would cover it. The frame is painted as the layouts expect: an
// etched border whose top line runs through the middle of the caption, the caption at 8 px on its
// own background, no border gap for a frame without caption.
#pragma once

#include <QGroupBox>

#include "Control.h"

namespace quelvane::ui {

class Frame : public ControlWidget<QGroupBox> {
  public:
    Frame(QWidget* parent, const Twips& where, const QString& caption = QString());

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }

  protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace quelvane::ui
