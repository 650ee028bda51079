// Text boxes.
//
// TextBox (single line, over QLineEdit): Change is QLineEdit::textChanged, which Qt raises at once
// on a write from code that differs from the current text and on every edit, and not on a write of
// the same text. It is never built on editingFinished, which Qt also raises on leaving a box whose
// text was set from code.
//
// MultiTextBox (multi-line, word-wrapped, over QPlainTextEdit): QPlainTextEdit raises textChanged
// on every setPlainText, even of the same text, and on changes that are not changes of the text.
// Change here is raised only when the text differs from what it was.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

#include "Control.h"

namespace quelvane::ui {

class TextBox : public ControlWidget<QLineEdit> {
  public:
    TextBox(QWidget* parent, const Twips& where, const QString& text = QString());

    QString Text() const { return text(); }
    void SetText(const QString& text);
    // Horizontal alignment of the text: Qt::AlignLeft (default), Qt::AlignHCenter, Qt::AlignRight.
    void SetAlignment(Qt::Alignment a);
    // A single-pixel border and no inner margin, so that the text may use all but two pixels of
    // the box's width: for boxes that show results as wide as the box. Set the back colour first.
    void SetThinBorder();
    // The width in pixels that the text has in the box (its width less border and margins).
    int TextRoom() const;

    Event Change;
};

class MultiTextBox : public ControlWidget<QPlainTextEdit> {
  public:
    MultiTextBox(QWidget* parent, const Twips& where, const QString& text = QString());

    QString Text() const { return toPlainText(); }
    void SetText(const QString& text);

    Event Change;

  private:
    QString last_;
};

} // namespace quelvane::ui
