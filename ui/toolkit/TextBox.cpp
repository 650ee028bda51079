#include "TextBox.h"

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

MultiTextBox::MultiTextBox(QWidget* parent, const Twips& where, const QString& text)
    : ControlWidget(parent, where, kEditLook), last_(text) {
    setPlainText(text);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
