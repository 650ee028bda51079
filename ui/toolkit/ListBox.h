// List box over QListWidget. AddItem appends a line and Clear empties the list; neither raises
// Click. Choosing a line, by mouse, keyboard or SetListIndex, raises Click. Qt makes the first line
// current when the list gets the focus: that is not a choice, so Click and ListIndex follow the
// selection, not Qt's current row.
#pragma once

#include <QListWidget>

#include "Control.h"

namespace quelvane::ui {

class ListBox : public ControlWidget<QListWidget> {
  public:
    ListBox(QWidget* parent, const Twips& where);

    void AddItem(const QString& line);
    void Clear();
    int ListCount() const { return count(); }
    // The height of one line in pixels: the font's character cell, as a classic list box draws it.
    int LineHeight() const;
    QString List(int i) const;
    QStringList Lines() const;
    // The chosen line, -1 when none.
    int ListIndex() const;
    void SetListIndex(int i) { setCurrentRow(i); }
    // Long lines wrap at the list's width, each as high as its wrapped text, instead of being cut
    // (off by default: a classic list box gives every line one height).
    void SetWrapping(bool on);

    Event Click;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void FitLine(QListWidgetItem* it) const;
    bool wrapping_ = false;
};

} // namespace quelvane::ui
