/*
 * Wraps QComboBox so that Change comes only from typing or from SetText, and Click only from a
 * user's choice. Signal blockers and the qtSelecting_ flag hold back what Qt emits on its own.
 */
#include "ComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace quelvane::ui {

namespace {
const Control::Look kComboLook{QPalette::Base, QPalette::Text, false, vbWindowBackground, vbWindowText};
}

ComboBox::ComboBox(QWidget* parent, const Twips& where, const QString& text)
    : ControlWidget(parent, where, kComboLook) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(8);
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(0);
    QObject::connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Raise(Change); });
    // activated also fires when Qt matches the typed text on leaving the box or on Enter.
    // qtSelecting_ is set around those handlers, so they raise no Click.
    QObject::connect(this, &QComboBox::activated, this, [this] {
        if (!qtSelecting_) Raise(Click);
    });
}

QString ComboBox::Text() const {
    return lineEdit()->text();
}

void ComboBox::SetText(const QString& text) {
    // The same text again raises no Change, so a repeated SetText is silent.
    if (text == Text()) return;
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(0);
    Raise(Change);
}

void ComboBox::AddItem(const QString& item) {
    const QString keep = Text();
    {
        QSignalBlocker block(this);
        QSignalBlocker blockEdit(lineEdit());
        addItem(item);
        // Qt selects the first entry added to an empty list. Deselecting it and putting the kept
        // text back leaves the edit text unchanged.
        if (count() == 1) setCurrentIndex(-1);
        lineEdit()->setText(keep);
    }
}

void ComboBox::Clear() {
    QSignalBlocker block(this);
    QSignalBlocker blockEdit(lineEdit());
    clear();
    lineEdit()->clear();
}

void ComboBox::focusOutEvent(QFocusEvent* e) {
    qtSelecting_ = true;
    ControlWidget::focusOutEvent(e);
    qtSelecting_ = false;
}

void ComboBox::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    qtSelecting_ = enter;
    ControlWidget::keyPressEvent(e);
    qtSelecting_ = false;
}

} // namespace quelvane::ui
