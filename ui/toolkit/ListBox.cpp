#include "ListBox.h"

#include <QFontMetrics>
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
    it->setSizeHint(QSize(QFontMetrics(font()).horizontalAdvance(line) + 4, LineHeight()));
    addItem(it);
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
