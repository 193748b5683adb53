/*
 * Builds a window with one combo box of ingredients and a button. Picking an item stores its
 * record ID in chosenID. The button writes the finder records for that ID to a file in the program
 * folder and asks the shell to open it. The combo box is filled once, in the constructor. A failed
 * write shows its reason and stops before the open; a failed open reports where the list was
 * saved.
 */
#include "frm_ingredient_finder.h"

#include "combo_fill.h"
#include "ingredient_finder.h"

#include <QDir>
#include "app/help_menu.h"
#include "app/window_host.h"
#include "app/window_layout.h"
#include "catalogue/state.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

frmIngredientFinder::frmIngredientFinder(AppState &state) : Form(state, FormId::IngredientFinder)
{
    setWindowTitle(QStringLiteral("Ingredient Finder"));
    auto *central = new QWidget(this);
    auto *lay = new QVBoxLayout(central);
    auto *label1 = new QLabel(QStringLiteral("Select ingredient from the drop-down box"), central);
    label1->setObjectName(QStringLiteral("label1"));
    lay->addWidget(label1);
    cboSingle = new QComboBox(central);
    cboSingle->setObjectName(QStringLiteral("cboSingle"));
    cboSingle->setMaxVisibleItems(25);
    SizeToContentsLength(cboSingle, 30);
    connect(cboSingle, &QComboBox::activated, this, &frmIngredientFinder::cboSingle_Click);
    lay->addWidget(cboSingle);
    auto *enter = new QPushButton(QStringLiteral("Find Ingredient"), central);
    enter->setObjectName(QStringLiteral("cmdEnter"));
    connect(enter, &QPushButton::clicked, this, &frmIngredientFinder::cmdEnter_Click);
    lay->addWidget(enter);
    lay->addStretch();
    setCentralWidget(central);

    QMenu *program = addNamedMenu("Program", "mnu0");
    addProgramEntries(program, "mnu0", "Main Menu / Close Window", [this] { mnu0_Click(1); });
    QMenu *help = addNamedMenu("Help", "mnu1");
    HelpMenu(st, help, QStringLiteral("mnu1"),
             {HelpEntry::document("Help: How to use the ingredient finder", "help2.pdf")});

    // Every ingredient (no spices, no entrees) by name, carrying its record
    // ID rather than its position.
    EntryList ingredients;
    // The loop below adds gLastIngrPos - kFirstIngrPos + 1 entries, so this reservation covers
    // them whenever kFirstIngrPos is 1 or more.
    ingredients.reserve(st.cat.gLastIngrPos);
    for (int p = kFirstIngrPos; p <= st.cat.gLastIngrPos; ++p) {
        // p walks the ingredient positions, and gAlphaID turns each one into the record ID that
        // gName is indexed by and the item carries.
        const int id = st.cat.gAlphaID[p];
        ingredients.push_back({st.cat.gName[id], int16_t(id)});
    }
    FillCombo(cboSingle, ingredients);
    resize(420, 160);
}

void frmIngredientFinder::cboSingle_Click(int index)
{
    // A negative index carries no item data, so chosenID keeps its last value, or its initial 0 if
    // nothing was picked yet.
    if (index >= 0)
        chosenID = int16_t(cboSingle->itemData(index).toInt());
}

void frmIngredientFinder::cmdEnter_Click()
{
    const QString file = QString::fromLatin1(kFinderFile);
    // A non-empty result from WriteFinderFile is the reason the write failed; it is shown and
    // nothing is opened.
    if (const QString why = WriteFinderFile(st.gAppPath + file, FinderRecords(st.cat, chosenID)); !why.isEmpty()) {
        st.dialogs.message(why);
        return;
    }
    // The lambda captures the dialogs by reference and the full path by value, so it can still
    // build its message after this handler has returned.
    st.shell.open(file, st.gAppPath, [&dialogs = st.dialogs, path = st.gAppPath + file](const QString &why) {
        dialogs.message(QStringLiteral("The list was saved as %1 but could not be opened. %2")
                            .arg(QDir::toNativeSeparators(path), why));
    });
}

void frmIngredientFinder::mnu0_Click(int index)
{
    // The Program menu has only entry 1, and closeBox routes through here, so the close box and
    // the menu both go back to the main menu.
    if (index != 1)
        return;
    returnToMainMenu();
}

void frmIngredientFinder::closeBox() { mnu0_Click(1); }
