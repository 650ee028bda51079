#include "ListBox.h"

#include <QFontMetrics>
#include <algorithm>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace quelvane::ui {

ListBox::ListBox(QWidget* parent, const Twips& where)
    : ControlWidget(parent, where,
                    {QPalette::Base, QPalette::Text, false, vbWindowBackground, vbWindowText}) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (ListIndex() >= 0) Raise(Click);
    });
}

// A classic list box gives each line the height of its font's character cell (12 px for 宋体 9 pt,
// one pixel more for the focus rectangle), so its 136 px hold ten lines. A CJK face's line spacing is
// half as much again, which would leave room for seven: each line is given the classic height instead.
int ListBox::LineHeight() const {
    const int px = font().pixelSize() > 0 ? font().pixelSize() : QFontMetrics(font()).height();
    return px + 1;
}

void ListBox::AddItem(const QString& line) {
    QSignalBlocker block(this);
    auto* it = new QListWidgetItem(line);
    FitLine(it);
    addItem(it);
}

void ListBox::SetWrapping(bool on) {
    wrapping_ = on;
    setWordWrap(on);
    setTextElideMode(on ? Qt::ElideNone : Qt::ElideRight);
    for (int i = 0; i < count(); ++i)
        FitLine(item(i));
}

// One line high, or with wrapping as high as the line's text broken at the list's inner width
// (less the item's text margins and a vertical scroll bar's room, so that the text never needs
// more lines than it is given).
void ListBox::FitLine(QListWidgetItem* it) const {
    const QFontMetrics fm(font());
    const QString line = it->text();
    if (!wrapping_) {
        it->setSizeHint(QSize(fm.horizontalAdvance(line) + 4, LineHeight()));
        return;
    }
    const int width = std::max(40, viewport()->width() - verticalScrollBar()->sizeHint().width() - 8);
    const int height = fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, line).height();
    it->setSizeHint(QSize(width, std::max(LineHeight(), height + 2)));
}

void ListBox::resizeEvent(QResizeEvent* e) {
    QListWidget::resizeEvent(e);
    if (!wrapping_) return;
    for (int i = 0; i < count(); ++i)
        FitLine(item(i));
}

void ListBox::Clear() {
    QSignalBlocker block(this);
    clear();
}

int ListBox::ListIndex() const {
    const QList<QListWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? -1 : row(chosen.first());
}

QString ListBox::List(int i) const {
    const QListWidgetItem* it = item(i);
    return it ? it->text() : QString();
}

QStringList ListBox::Lines() const {
    QStringList lines;
    for (int i = 0; i < count(); ++i)
        lines << item(i)->text();
    return lines;
}

} // namespace quelvane::ui
