#include "Frame.h"

#include <QPainter>

namespace quelvane::ui {

Frame::Frame(QWidget* parent, const Twips& where, const QString& caption)
    : ControlWidget(parent, where,
                    {QPalette::Window, QPalette::WindowText, true, vbButtonFace, vbButtonText}) {
    setTitle(caption);
    setFlat(false);
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const QString caption = title();
    const int top = caption.isEmpty() ? 0 : fm.height() / 2;
    const QRect box = rect().adjusted(0, top, -2, -2);
    p.setPen(ToQColor(0x80000010)); // button shadow
    p.drawRect(box);
    p.setPen(ToQColor(0x80000014)); // button highlight
    p.drawRect(box.translated(1, 1));
    if (caption.isEmpty()) return;
    const QRect text(8, 0, fm.horizontalAdvance(caption) + 2, fm.height());
    p.fillRect(text, palette().color(backgroundRole()));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

} // namespace quelvane::ui
