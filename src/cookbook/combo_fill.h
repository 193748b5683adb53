#pragma once
// Filling the drop-down lists of this folder's windows.
#include "catalogue/entree_lists.h"

#include <QString>

class QComboBox;

// Replaces the items in one go; each carries its entry's number as item
// data (Qt::UserRole). No item is selected afterwards.
void FillCombo(QComboBox *combo, const EntryList &entries);

// The entree categories 1..last (15 includes the crock-pot entrees), each
// carrying its number; the box then asks for a choice.
void FillEntreeCategories(QComboBox *combo, int last);

// The entree choice shared by the cookbook and the multi-recipe tool:
// option 1 "Show All Entrees" lists every entree by name, option 2 shows the
// category list; a category chosen there lists its entrees.
void ChooseEntreeList(int option, QComboBox *cboCategory, QComboBox *cboEntree, const Catalogue &cat);
void ChooseEntreeCategory(int index, QComboBox *cboCategory, QComboBox *cboEntree, const Catalogue &cat);

// The text a drop-down shows: the item of that text when there is one,
// otherwise the text stands in the empty box.
void SetComboText(QComboBox *combo, const QString &text);

// The text the drop-down shows (selected item, or the stand-in text).
QString ComboText(const QComboBox *combo);
