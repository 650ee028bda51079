#include "Label.h"

#include <QMouseEvent>

namespace quelvane::ui {

Label::Label(QWidget* parent, const Twips& where, const QString& caption)
    : ControlWidget(parent, where,
                    {QPalette::Window, QPalette::WindowText, true, vbButtonFace, vbButtonText}) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setText(caption);
}

void Label::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(e);
    if (click) Raise(Click);
}

} // namespace quelvane::ui
