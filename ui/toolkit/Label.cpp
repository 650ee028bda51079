#include "Label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QResizeEvent>

namespace quelvane::ui {

Label::Label(QWidget* parent, const Twips& where, const QString& caption)
    : ControlWidget(parent, where,
                    {QPalette::Window, QPalette::WindowText, true, vbButtonFace, vbButtonText}) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setText(caption);
}

void Label::SetCaption(const QString& caption) {
    whole_ = caption;
    if (fitToLines_)
        ShowFitted();
    else
        setText(caption);
}

void Label::SetFitToLines(bool on) {
    if (on && !fitToLines_) whole_ = text();
    fitToLines_ = on;
    if (on)
        ShowFitted();
    else
        setText(whole_);
}

void Label::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    if (fitToLines_) ShowFitted();
}

// The longest head of the text that, with "…" and the closing parenthesised part, wraps within the
// label's height.
void Label::ShowFitted() {
    const QRect box = contentsRect();
    const QFontMetrics metrics(font());
    auto fits = [&](const QString& t) {
        return metrics.boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, t).height() <=
               box.height();
    };
    if (fits(whole_)) {
        setText(whole_);
        return;
    }
    QString head = whole_, tail;
    const int open = whole_.lastIndexOf(QChar(0xFF08)); // （
    if (open > 0 && whole_.endsWith(QChar(0xFF09))) {   // ）
        head = whole_.left(open);
        tail = whole_.mid(open);
    }
    const QString more = QString(QChar(0x2026)) + tail; // …
    int lo = 0, hi = head.size(); // head.left(lo) + more fits, head.left(hi) + more does not
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (fits(head.left(mid) + more) ? lo : hi) = mid;
    }
    setText(head.left(lo) + more);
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
