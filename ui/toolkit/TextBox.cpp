#include "TextBox.h"

#include <QStyle>
#include <QStyleOptionFrame>

namespace quelvane::ui {

namespace {
const Control::Look kEditLook{QPalette::Base, QPalette::Text, false, vbWindowBackground, vbWindowText};
}

TextBox::TextBox(QWidget* parent, const Twips& where, const QString& text)
    : ControlWidget(parent, where, kEditLook) {
    setText(text);
    setCursorPosition(0);
    QObject::connect(this, &QLineEdit::textChanged, this, [this] { Raise(Change); });
}

void TextBox::SetText(const QString& text) {
    if (text == this->text()) return;
    setText(text);        // raises Change through textChanged
    setCursorPosition(0); // show the start of a text longer than the box
}

void TextBox::SetAlignment(Qt::Alignment a) {
    setAlignment(a | Qt::AlignVCenter);
}

namespace {
// QLineEdit keeps this many pixels between its contents rectangle and the text on either side.
constexpr int kLineEditMargin = 2;
} // namespace

void TextBox::SetThinBorder() {
    // The outer line of the classic 3D border (button shadow) around the box's own back colour; a
    // style sheet replaces the palette's background, so the colour is named in it.
    const QString back = palette().color(QPalette::Active, QPalette::Base).name();
    setStyleSheet(QString("QLineEdit { border: 1px solid rgb(128, 128, 128); padding: 0px; "
                          "background-color: %1; }")
                      .arg(back));
    setTextMargins(-kLineEditMargin, 0, -kLineEditMargin, 0);
}

int TextBox::TextRoom() const {
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const QMargins m = textMargins();
    return contents.width() - m.left() - m.right() - 2 * kLineEditMargin;
}

MultiTextBox::MultiTextBox(QWidget* parent, const Twips& where, const QString& text)
    : ControlWidget(parent, where, kEditLook), last_(text) {
    setPlainText(text);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in every other box, rather than typing a tab.
    setTabChangesFocus(true);
    document()->setDocumentMargin(1);
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
        QString now = toPlainText();
        if (now == last_) return;
        last_ = now;
        Raise(Change);
    });
}

void MultiTextBox::SetText(const QString& text) {
    setPlainText(text); // textChanged above filters a write of the same text
}

} // namespace quelvane::ui
