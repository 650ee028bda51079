// Editable drop-down combo box over QComboBox.
//
// Qt behaviours mended here (Qt 6.4):
// - addItem on an empty list selects the new entry and replaces the edit text, even with signals
//   blocked: AddItem keeps the text.
// - clear() emits editTextChanged("") when there are entries and leaves the typed text when there
//   are none: Clear always empties the text and never raises Change.
// - Choosing an entry (from the drop-down list or with the arrow keys) rewrites the edit text and
//   emits editTextChanged: it raises Click and not Change. Change comes only from typing (the line
//   edit's textEdited) and from SetText with a differing text.
// - Leaving the box or pressing Enter with a text that matches an entry makes Qt select that entry
//   and emit activated: no Click there, since nothing was chosen.
// - Qt's inline completion would rewrite typed text, and Enter would append the text to the list:
//   both are switched off.
#pragma once

#include <QComboBox>

#include "Control.h"

namespace quelvane::ui {

class ComboBox : public ControlWidget<QComboBox> {
  public:
    ComboBox(QWidget* parent, const Twips& where, const QString& text = QString());

    QString Text() const;
    void SetText(const QString& text);
    void AddItem(const QString& item);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int i) const { return itemText(i); }
    int ListIndex() const { return currentIndex(); }

    Event Change;
    Event Click;

  protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    bool qtSelecting_ = false; // Qt matches the typed text to an entry on its own
};

} // namespace quelvane::ui
