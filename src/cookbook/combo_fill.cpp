#include "combo_fill.h"

#include <QComboBox>
#include <QList>
#include <QStandardItemModel>

void FillCombo(QComboBox *combo, const QVector<EntreeEntry> &entries)
{
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    if (!model) {
        model = new QStandardItemModel(combo);
        combo->setModel(model);
    }
    model->clear();
    QList<QStandardItem *> items;
    items.reserve(entries.size());
    for (const EntreeEntry &e : entries) {
        auto *item = new QStandardItem(e.name);
        item->setData(e.pos, Qt::UserRole);
        item->setEditable(false);
        items.append(item);
    }
    model->invisibleRootItem()->appendRows(items);
    combo->setCurrentIndex(-1);
}

void SetComboText(QComboBox *combo, const QString &text)
{
    const int i = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchExactly);
    combo->setPlaceholderText(i < 0 ? text : QString());
    combo->setCurrentIndex(i);
}

QString ComboText(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? combo->placeholderText() : combo->currentText();
}
