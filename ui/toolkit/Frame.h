// Frame over QGroupBox: a container with an optional caption. Controls inside are placed relative
// to the frame's top left corner. Disabling the frame blocks mouse, keyboard and focus input to
// every control inside it (Qt disables the children with it) while each child's own Enabled
// setting stays as it was; enabling the frame restores them. Option buttons inside one frame form
// one exclusive group.
#pragma once

#include <QGroupBox>

#include "Control.h"

namespace quelvane::ui {

class Frame : public ControlWidget<QGroupBox> {
  public:
    Frame(QWidget* parent, const Twips& where, const QString& caption = QString());

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
};

} // namespace quelvane::ui
