#include "ListBox.h"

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

void ListBox::AddItem(const QString& line) {
    QSignalBlocker block(this);
    addItem(line);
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
