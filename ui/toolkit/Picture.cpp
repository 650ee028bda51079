#include "Picture.h"

#include <QMouseEvent>

namespace quelvane::ui {

Picture::Picture(QWidget* parent, const Twips& where, const QPixmap& picture)
    : ControlWidget(parent, where,
                    {QPalette::Window, QPalette::WindowText, false, vbButtonFace, vbButtonText}) {
    setScaledContents(true);
    setPixmap(picture);
}

void Picture::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
}

void Picture::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(e);
    if (click) Raise(Click);
}

} // namespace quelvane::ui
