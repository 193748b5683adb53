#pragma once
// Filling the long drop-down lists of this folder's windows in one go.
#include "entree_lists.h"

#include <QString>
#include <QVector>

class QComboBox;

// Replaces the items; each carries its list position (or record ID) as
// item data (Qt::UserRole). No item is selected afterwards.
void FillCombo(QComboBox *combo, const QVector<EntreeEntry> &entries);

// The text a drop-down shows: the item of that text when there is one,
// otherwise the text stands in the empty box.
void SetComboText(QComboBox *combo, const QString &text);

// The text the drop-down shows (selected item, or the stand-in text).
QString ComboText(const QComboBox *combo);
