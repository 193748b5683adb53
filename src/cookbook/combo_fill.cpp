/*
 * Loads drop-downs through an EntryListModel and shows text in them either as a selected item or
 * as placeholder text. The entree helpers build entry lists from the catalogue and pass them to
 * FillCombo; SetComboText and ComboText then write and read whichever text is showing.
 */
#include "combo_fill.h"
#include "app/entry_list_model.h"

#include <QComboBox>

void FillCombo(QComboBox *combo, const EntryList &entries)
{
    // An existing EntryListModel is reused; otherwise one is made with the combo as parent and
    // installed.
    auto *model = qobject_cast<EntryListModel *>(combo->model());
    if (!model) {
        model = new EntryListModel(combo);
        combo->setModel(model);
    }
    model->setEntries(entries);
    combo->setCurrentIndex(-1);
}

void FillEntreeCategories(QComboBox *combo, int last)
{
    EntryList categories;
    // Category c keeps c as its item data, and index 0 is skipped.
    for (int c = 1; c <= last; ++c)
        categories.push_back({QString::fromLatin1(kEntreeCategoryList[c]), int16_t(c)});
    FillCombo(combo, categories);
    SetComboText(combo, QStringLiteral("Select category from drop-down"));
}

void ChooseEntreeList(int option, QComboBox *cboCategory, QComboBox *cboEntree, const Catalogue &cat)
{
    if (option == 1) {
        cboCategory->setVisible(false);
        FillCombo(cboEntree, allEntrees(cat, EntreeText::Name));
    } else if (option == 2) {
        cboCategory->setVisible(true);
    }
}

void ChooseEntreeCategory(int index, QComboBox *cboCategory, QComboBox *cboEntree, const Catalogue &cat)
{
    if (index < 0)
        return;
    FillCombo(cboEntree, entreesOfCategory(cat, EntreeText::Name, cboCategory->itemData(index).toInt()));
    cboEntree->setVisible(true);
    SetComboText(cboEntree, QStringLiteral("Select an entree from the list"));
}

void SetComboText(QComboBox *combo, const QString &text)
{
    // Empty text, or text with no exact match, gives index -1, and then the text becomes the
    // placeholder; a match selects the item and clears the placeholder.
    const int i = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchExactly);
    combo->setPlaceholderText(i < 0 ? text : QString());
    combo->setCurrentIndex(i);
}

QString ComboText(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? combo->placeholderText() : combo->currentText();
}
