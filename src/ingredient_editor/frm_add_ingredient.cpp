/*
 * Runs the window for browsing, editing and adding ingredient records. buildWindow creates every
 * widget and wires its signals, then formLoad fills the lists from st.cat and shows the ingredient
 * at the first alphabetical position. Values flow out through collectForm into ed.exitRecord when
 * a record is left, or into ed.enterNew when one is added, and the marks in ed.lastCheck are
 * painted back by applyMarks. Every move to another record goes through moveTo and leaveRecord,
 * which stop when ed.saveFailed is set, so a refused record stays on screen. The handlers share
 * ed.recordChanged and ed.nutritionChanged, which formLoad and showingredient reset last, after
 * their own text changes have passed through the handlers.
 */
#include "frm_add_ingredient.h"
#include "lookup_lists.h"
#include "app/entry_list_model.h"
#include "app/list_colour.h"
#include "app/window_host.h"
#include "catalogue/state.h"
#include "catalogue/textproc.h"
#include "entree_editor/name_search.h"
#include "entree_editor/recipe_math.h"
#include "platform/numbers.h"
#include "app/window_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using namespace ingr;

namespace {

// Prompts shown as the text of the editable lists while nothing is picked; the lost-focus checks
// treat text equal to its prompt as no entry at all, so a prompt is never offered as a new list
// item.
const QString kGroceryPrompt = QStringLiteral("Make a Selection");
const QString kCategoryPrompt = QStringLiteral("Select a Category (If Applicable)");
const QString kDescriptionPrompt = QStringLiteral("Select if applicable");
// Placeholder of the used-in list, put back after each refill in showingredient.
const QString kUsedInPrompt = QStringLiteral("This ingredient is used in these dishes (Click to view)");
// Shown after a new entry is added: the list is refilled and its prompt put back, so the new name
// must be picked again.
const QString kAdded = QStringLiteral("Category added -- please select it again from the drop-down menu");

// Index -1 comes first, so the text stands in the edit field without any item being current, and a
// later pick of any item, the first included, still changes the index.
void setEditableText(QComboBox *c, const QString &text)
{
    c->setCurrentIndex(-1);
    c->setEditText(text);
}

} // namespace

// buildWindow must run before formLoad, which fills and reads the widgets it creates.
frmAddIngredient::frmAddIngredient(AppState &state) : Form(state, FormId::AddIngredient), ed(state)
{
    setWindowTitle(QStringLiteral("Add an ingredient"));
    buildWindow();
    formLoad();
}

// ---- The window -------------------------------------------------------------

void frmAddIngredient::buildWindow()
{
    // The whole window lives in a scroll area; the central widget is handed to it only once all
    // panels are laid out.
    auto *scroll = new WindowScrollArea(this);
    auto *central = new QWidget(scroll);
    auto *outer = new QVBoxLayout(central);
    // Tight spacing: every panel fits a 1366x768 screen without scrolling.
    outer->setContentsMargins(4, 2, 4, 2);
    outer->setSpacing(2);
    scroll->setFrameShape(QFrame::NoFrame);
    // Each helper names its widget in the control-array style, such as 'Text1(5)', with the index
    // it is stored and dispatched under.
    auto button = [&](const QString &name, const QString &caption, QWidget *parent) {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(name);
        return b;
    };
    // The index picks the HelpText entry that formLoad fills; each '?' button passes its own index
    // to cmdtxtHelp_Click.
    auto helpButton = [&](int index, QWidget *parent) {
        auto *b = button(QStringLiteral("cmdtxtHelp(%1)").arg(index), QStringLiteral("?"), parent);
        b->setMaximumWidth(28);
        connect(b, &QPushButton::clicked, this, [this, index] { cmdtxtHelp_Click(index); });
        return b;
    };
    // Editable lists accept typed text: NoInsert keeps what is typed out of the list, and the
    // event filter lets a focus loss run the grocery or lookup check on it.
    auto combo = [&](const QString &name, QWidget *parent, bool editable = false) {
        auto *c = new QComboBox(parent);
        c->setObjectName(name);
        c->setEditable(editable);
        // Long names do not widen the window: the list pops up wider.
        SizeToContentsLength(c, 14);
        if (editable) {
            c->setInsertPolicy(QComboBox::NoInsert);
            c->installEventFilter(this);
        }
        return c;
    };

    // Header: picker, navigation, search, used-in list.
    fraHeader = new QGroupBox(central);
    fraHeader->setObjectName(QStringLiteral("fraHeader"));
    auto *header = new QGridLayout(fraHeader);
    cboEntree = combo(QStringLiteral("cboEntree"), fraHeader);
    // The model keeps name and record ID pairs; cboEntree_Click reads the ID back from
    // Qt::UserRole.
    cboEntree->setModel(new EntryListModel(cboEntree));
    cboEntree->setPlaceholderText(QStringLiteral("Select Ingredient from list"));
    cboSearch = combo(QStringLiteral("cboSearch"), fraHeader);
    txtCounter = new QLineEdit(fraHeader);
    txtCounter->setObjectName(QStringLiteral("txtCounter"));
    txtCounter->setReadOnly(true);
    // Sized for the widest text the counter is expected to show.
    fitTextBox(txtCounter, QStringLiteral("Ingredient 10000 out of 10000"));
    cmdFirst = button(QStringLiteral("cmdFirst"), QStringLiteral("<<"), fraHeader);
    cmdPrevious = button(QStringLiteral("cmdPrevious"), QStringLiteral("<"), fraHeader);
    cmdNext = button(QStringLiteral("cmdNext"), QStringLiteral(">"), fraHeader);
    cmdLast = button(QStringLiteral("cmdLast"), QStringLiteral(">>"), fraHeader);
    cmdSearch = button(QStringLiteral("cmdSearch"), QStringLiteral("Search"), fraHeader);
    header->addWidget(cboEntree, 0, 0, 1, 5);
    header->addWidget(cboSearch, 0, 0, 1, 5); // in the picker's place while a search is up
    header->addWidget(helpButton(14, fraHeader), 0, 5);
    header->addWidget(cmdFirst, 1, 0);
    header->addWidget(cmdPrevious, 1, 1);
    header->addWidget(cmdNext, 1, 2);
    header->addWidget(cmdLast, 1, 3);
    header->addWidget(txtCounter, 1, 4);
    header->addWidget(cmdSearch, 1, 5);
    fraSearch = new QGroupBox(central);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    auto *searchLay = new QHBoxLayout(fraSearch);
    txtSearch = new QLineEdit(fraSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdSearchOn[0] = button(QStringLiteral("cmdSearchOn(0)"), QStringLiteral("Cancel"), fraSearch);
    cmdSearchOn[1] = button(QStringLiteral("cmdSearchOn(1)"), QStringLiteral("Search"), fraSearch);
    searchLay->addWidget(txtSearch, 1);
    searchLay->addWidget(cmdSearchOn[1]);
    searchLay->addWidget(cmdSearchOn[0]);
    cboUsedIn = combo(QStringLiteral("cboUsedIn"), central);
    cboUsedIn->setModel(new EntryListModel(cboUsedIn));
    cboUsedIn->setPlaceholderText(kUsedInPrompt);
    fitListPrompt(cboUsedIn);
    // The search frame and the used-in list keep their room while hidden, so
    // that the header's buttons stay where they are.
    keepRoomWhenHidden(fraSearch);
    keepRoomWhenHidden(cboUsedIn);
    keepRoomWhenHidden(fraHeader); // hidden while an item is added
    // The search frame and the used-in list stand one above the other in
    // the upper right-hand corner, beside the header.
    auto *corner = new QVBoxLayout;
    corner->setSpacing(2);
    searchLay->setContentsMargins(6, 2, 6, 2);
    corner->addWidget(fraSearch);
    corner->addWidget(cboUsedIn);
    corner->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(fraHeader, 2);
    top->addLayout(corner, 1);
    outer->addLayout(top);

    // Every Text1 box is stored at its number, watched for focus, and forwards each text change to
    // Text1_Change with that number; the numbers, not the order on screen, are what collectForm
    // and the rules use.
    auto box = [&](int i, QWidget *parent) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        e->installEventFilter(this);
        Text1[size_t(i)] = e;
        connect(e, &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
        return e;
    };
    auto label = [&](const QString &caption, QWidget *parent) { return new QLabel(caption, parent); };

    // Names, brand, container, lists that suggest the search name.
    auto *names = new QGroupBox(central);
    auto *namesLay = new QGridLayout(names);
    namesLay->addWidget(label(QStringLiteral("Name"), names), 0, 0);
    namesLay->addWidget(box(1, names), 0, 1);
    namesLay->addWidget(helpButton(0, names), 0, 2);
    cboListCategory = combo(QStringLiteral("cboListCategory"), names, true);
    namesLay->addWidget(cboListCategory, 0, 3);
    namesLay->addWidget(helpButton(1, names), 0, 4);
    namesLay->addWidget(label(QStringLiteral("Search Name"), names), 1, 0);
    namesLay->addWidget(box(2, names), 1, 1);
    namesLay->addWidget(helpButton(2, names), 1, 2);
    cboSpecialDescription = combo(QStringLiteral("cboSpecialDescription"), names, true);
    namesLay->addWidget(cboSpecialDescription, 1, 3);
    namesLay->addWidget(label(QStringLiteral("Brand"), names), 2, 0);
    namesLay->addWidget(box(3, names), 2, 1);
    namesLay->addWidget(helpButton(3, names), 2, 2);
    namesLay->addWidget(label(QStringLiteral("Container Type"), names), 3, 0);
    namesLay->addWidget(box(4, names), 3, 1);
    namesLay->addWidget(helpButton(4, names), 3, 2);
    namesLay->setColumnStretch(1, 3);
    namesLay->setColumnStretch(3, 2);
    auto *namesRow = new QHBoxLayout;
    namesRow->addWidget(names, 3);
    outer->addLayout(namesRow);

    // Serving, grams, store section, food types, on hand, eaten by itself.
    auto *middle = new QHBoxLayout;
    auto *serving = new QGroupBox(QStringLiteral("Serving"), central);
    auto *servLay = new QGridLayout(serving);
    servLay->addWidget(label(QStringLiteral("Serving Size"), serving), 0, 0);
    servLay->addWidget(box(5, serving), 0, 1);
    // The amount list offers every choice from recipe::amountChoices except 'Dash'; picking one
    // writes its number into box 5 through cboValue_Click.
    cboValue = combo(QStringLiteral("cboValue"), serving);
    for (const QString &c : recipe::amountChoices())
        if (c != u"Dash")
            cboValue->addItem(c);
    cboValue->setCurrentIndex(-1);
    servLay->addWidget(cboValue, 0, 2);
    servLay->addWidget(helpButton(5, serving), 0, 3);
    servLay->addWidget(label(QStringLiteral("Unit"), serving), 1, 0);
    servLay->addWidget(box(7, serving), 1, 1);
    cboMeasure = combo(QStringLiteral("cboMeasure"), serving);
    // The last entry starts with 'unit', which makes cboMeasure_Click ask for the unit's name
    // instead of copying the entry.
    cboMeasure->addItems({QStringLiteral("cup"), QStringLiteral("Tbs"), QStringLiteral("tsp"), QStringLiteral("oz"),
                          QStringLiteral("lb"), QStringLiteral("unit (user defined)")});
    cboMeasure->setCurrentIndex(-1);
    servLay->addWidget(cboMeasure, 1, 2);
    servLay->addWidget(label(QStringLiteral("Total Servings"), serving), 2, 0);
    // Box 5 holds the serving size, box 6 the total servings and box 7 the unit text;
    // txtG2C_Change and Text2_Change read them by these numbers.
    servLay->addWidget(box(6, serving), 2, 1);
    // Grams per serving: txtG2C_Change turns its text into GramsPerCup, and chkType_Click and
    // showingredient hide the frame while type box 5 is checked.
    fraG2C = new QGroupBox(QStringLiteral("Grams per serving"), serving);
    fraG2C->setObjectName(QStringLiteral("fraG2C"));
    auto *g2cLay = new QHBoxLayout(fraG2C);
    txtG2C = new QLineEdit(fraG2C);
    txtG2C->setObjectName(QStringLiteral("txtG2C"));
    txtG2C->installEventFilter(this);
    g2cLay->addWidget(txtG2C);
    servLay->addWidget(fraG2C, 3, 0, 1, 3);
    keepRoomWhenHidden(fraG2C); // a liquid has no grams per serving; the boxes above stay
    middle->addWidget(serving);

    fraType = new QGroupBox(QStringLiteral("Category - Check all that apply"), central);
    fraType->setObjectName(QStringLiteral("fraType"));
    auto *typeLay = new QGridLayout(fraType);
    // Six type boxes captioned from kFoodCategoryName; chkType_Click keeps box 0 apart from boxes
    // 1 to 5.
    for (int k = 0; k < 6; ++k) {
        chkType[size_t(k)] = new QCheckBox(QString::fromLatin1(kFoodCategoryName[size_t(k)]), fraType);
        chkType[size_t(k)]->setObjectName(QStringLiteral("chkType(%1)").arg(k));
        connect(chkType[size_t(k)], &QCheckBox::clicked, this, [this, k] { chkType_Click(k); });
        typeLay->addWidget(chkType[size_t(k)], k, 0);
    }
    typeLay->addWidget(helpButton(7, fraType), 0, 1);
    middle->addWidget(fraType);

    auto *side = new QGridLayout;
    auto *store = new QGroupBox(QStringLiteral("Store Location"), central);
    auto *storeLay = new QHBoxLayout(store);
    cboGrocery = combo(QStringLiteral("cboGrocery"), store, true);
    storeLay->addWidget(cboGrocery, 1);
    storeLay->addWidget(helpButton(11, store));
    side->addWidget(store, 0, 0);
    auto *kanbanQ = new QGroupBox(QStringLiteral("Do you keep containers of this item on hand at all times?"), central);
    kanbanQ->setObjectName(QStringLiteral("fraKanBanQuestion"));
    auto *kanLay = new QHBoxLayout(kanbanQ);
    // These pairs are indexed 1 for Yes and 2 for No; element 0 of optKanBan, txtKanBan and
    // optMayBeEaten is not created here.
    for (int i : {1, 2}) {
        optKanBan[size_t(i)] = new QRadioButton(i == 1 ? QStringLiteral("Yes") : QStringLiteral("No"), kanbanQ);
        optKanBan[size_t(i)]->setObjectName(QStringLiteral("optKanBan(%1)").arg(i));
        connect(optKanBan[size_t(i)], &QRadioButton::clicked, this, [this, i] { optKanBan_Click(i); });
        kanLay->addWidget(optKanBan[size_t(i)]);
    }
    kanLay->addWidget(helpButton(6, kanbanQ));
    side->addWidget(kanbanQ, 1, 0, 1, 2);
    // Minimum and maximum levels, shown only while Yes is picked for keeping the item on hand.
    fraKanBanQTY = new QGroupBox(central);
    fraKanBanQTY->setObjectName(QStringLiteral("fraKanBanQTY"));
    auto *qtyLay = new QGridLayout(fraKanBanQTY);
    for (int i : {1, 2}) {
        qtyLay->addWidget(label(i == 1 ? QStringLiteral("Minimum") : QStringLiteral("Maximum"), fraKanBanQTY), i, 0);
        txtKanBan[size_t(i)] = new QLineEdit(fraKanBanQTY);
        txtKanBan[size_t(i)]->setObjectName(QStringLiteral("txtKanBan(%1)").arg(i));
        txtKanBan[size_t(i)]->installEventFilter(this);
        // Every edit of a level runs txtKanBan_Change; its rules are skipped while holdKanbanRules
        // is set around a fill.
        connect(txtKanBan[size_t(i)], &QLineEdit::textChanged, this, [this, i] { txtKanBan_Change(i); });
        qtyLay->addWidget(txtKanBan[size_t(i)], i, 1);
    }
    side->addWidget(fraKanBanQTY, 2, 0, 1, 2);
    // The levels keep their room for an item not kept on hand, so that
    // browsing moves neither the questions nor the panels below.
    keepRoomWhenHidden(fraKanBanQTY);
    auto *frame1 = new QGroupBox(QStringLiteral("Is this eaten by itself?"), central);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *eatLay = new QHBoxLayout(frame1);
    for (int i : {1, 2}) {
        optMayBeEaten[size_t(i)] = new QRadioButton(i == 1 ? QStringLiteral("Yes") : QStringLiteral("No"), frame1);
        optMayBeEaten[size_t(i)]->setObjectName(QStringLiteral("optMayBeEaten(%1)").arg(i));
        // Only a user click reaches this lambda: setChecked does not emit clicked, so the calls in
        // Clear and showingredient change MayBeEaten without marking the record changed.
        connect(optMayBeEaten[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            optMayBeEaten_Click(i);
            ed.recordChanged = true; // the answer is saved like any other edit
        });
        eatLay->addWidget(optMayBeEaten[size_t(i)]);
    }
    eatLay->addWidget(helpButton(16, frame1));
    side->addWidget(frame1, 0, 1);
    middle->addLayout(side);
    outer->addLayout(middle);

    // Nutrition: calories and amounts, then percentages.
    auto *nutrition = new QGroupBox(QStringLiteral("Nutrition Facts (per serving)"), central);
    auto *nutLay = new QGridLayout(nutrition);
    // The 26 nutrition boxes, 8 to 33, stand four to a row as label and box pairs, each pair
    // taking two columns; box 13, for example, is cell 5, row 1, with its label in column 2 and
    // its box in column 3.
    const int perRow = 4;
    int cell = 0;
    for (int i = 8; i <= 33; ++i, ++cell) {
        const int r = cell / perRow, c = (cell % perRow) * 2;
        nutLay->addWidget(label(boxCaption(i), nutrition), r, c);
        nutLay->addWidget(box(i, nutrition), r, c + 1);
    }
    // Both help buttons go in the column after the last pair, one on the first row and one on row
    // 3, beside boxes 20 to 23.
    nutLay->addWidget(helpButton(9, nutrition), 0, perRow * 2);
    nutLay->addWidget(helpButton(10, nutrition), 3, perRow * 2);
    auto *lower = new QHBoxLayout;
    lower->addWidget(nutrition, 3);

    // UPC code, special options, developer converter, buttons.
    auto *bottom = new QVBoxLayout;
    auto *extra = new QGroupBox(central);
    auto *extraLay = new QGridLayout(extra);
    extraLay->addWidget(label(QStringLiteral("UPC Code"), extra), 0, 0);
    extraLay->addWidget(box(34, extra), 0, 1);
    extraLay->addWidget(helpButton(12, extra), 0, 2);
    // Boxes 36 to 38 each get a list of special options; cboSI_Click copies the pick into the box
    // beside it, numbered 35 plus the list's number.
    for (int k = 1; k <= 3; ++k) {
        extraLay->addWidget(label(boxCaption(35 + k), extra), k, 0);
        extraLay->addWidget(box(35 + k, extra), k, 1);
        cboSI[size_t(k)] = combo(QStringLiteral("cboSI(%1)").arg(k), extra);
        // The activated index is dropped: cboSI_Click reads the list's current text itself.
        connect(cboSI[size_t(k)], &QComboBox::activated, this, [this, k](int) { cboSI_Click(k); });
        extraLay->addWidget(cboSI[size_t(k)], k, 2);
    }
    extraLay->addWidget(helpButton(13, extra), 1, 3);
    // This panel sits in the names row, to the right of the names, not in the bottom column it is
    // built beside.
    namesRow->addWidget(extra, 2);

    // The converter takes ounces in Text2, shows grams per serving in lblg2c, and its 'Use' button
    // copies that figure into txtG2C.
    fraVorn = new QGroupBox(QStringLiteral("Ounces to grams"), central);
    fraVorn->setObjectName(QStringLiteral("fraVorn"));
    keepRoomWhenHidden(fraVorn); // the buttons stand where they do for every user
    auto *vornLay = new QHBoxLayout(fraVorn);
    Text2 = new QLineEdit(fraVorn);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->installEventFilter(this);
    lblg2c = new QLabel(fraVorn);
    lblg2c->setObjectName(QStringLiteral("lblg2c"));
    cmdChangeG2C = button(QStringLiteral("cmdChangeG2C"), QStringLiteral("Use"), fraVorn);
    vornLay->addWidget(Text2);
    vornLay->addWidget(lblg2c);
    vornLay->addWidget(cmdChangeG2C);
    bottom->addWidget(fraVorn, 1);

    fraButtons = new QGroupBox(central);
    fraButtons->setObjectName(QStringLiteral("fraButtons"));
    auto *btnLay = new QVBoxLayout(fraButtons);
    cmdAddNew = button(QStringLiteral("cmdAddNew"), QStringLiteral("Create a new ingredient"), fraButtons);
    cmdMainMenu = button(QStringLiteral("cmdMainMenu"), QStringLiteral("Return to Main Menu"), fraButtons);
    btnLay->addWidget(cmdAddNew);
    btnLay->addWidget(cmdMainMenu);
    bottom->addWidget(fraButtons, 1);
    lower->addLayout(bottom, 2);
    outer->addLayout(lower);
    outer->addStretch(1);

    scroll->setWidget(central);
    setCentralWidget(scroll);

    // Menus.
    QMenu *program = addNamedMenu("&Program", "mnu0");
    addProgramEntries(program, "mnu0", "&Close Window / Main Menu", [this] { mnu0_Click(1); });
    QMenu *options = addNamedMenu("Options", "mnu1");
    // The create entry hides itself before AddNewIngredient runs; showingredient shows it again.
    mnuCreate = addMenuEntries(options, QStringLiteral("mnu1"), {"Create New Ingredient"}, [this](int) {
                    mnuCreate->setVisible(false);
                    AddNewIngredient();
                })[1];
    QMenu *help = addNamedMenu("Help", "mnu2");
    // offerVideos is called on this menu at the end of formLoad.
    mnu2 = HelpMenu(st, help, QStringLiteral("mnu2"),
                    {HelpEntry::document("Help: How to add or edit an ingredient", "help9.pdf"),
                     HelpEntry::separator(), HelpEntry::video("Video: How to add a new ingredient", 4),
                     HelpEntry::separator(), HelpEntry::drive()},
                    HelpMenu::Hidden);

    // Events.
    connect(cboEntree, &QComboBox::activated, this, &frmAddIngredient::cboEntree_Click);
    connect(cboSearch, &QComboBox::activated, this, &frmAddIngredient::cboSearch_Click);
    // Navigation maps between record IDs and alphabetical positions: gAlphaID[position] gives the
    // ID and gAlphaPos[id] the position. Each button does nothing when already at its end;
    // Previous from position 5, for example, moves to gAlphaID[4].
    connect(cmdFirst, &QPushButton::clicked, this, [this] {
        if (ed.currentID != st.cat.gAlphaID[1])
            moveTo(st.cat.gAlphaID[1]);
    });
    connect(cmdPrevious, &QPushButton::clicked, this, [this] {
        if (ed.currentID != st.cat.gAlphaID[1])
            moveTo(st.cat.gAlphaID[size_t(st.cat.gAlphaPos[size_t(ed.currentID)] - 1)]);
    });
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        // Next is guarded by the last position, gLastIngrPos, so it stops at the last ingredient
        // instead of reading past it.
        if (ed.currentID != st.cat.gAlphaID[size_t(st.cat.gLastIngrPos)])
            moveTo(st.cat.gAlphaID[size_t(st.cat.gAlphaPos[size_t(ed.currentID)] + 1)]);
    });
    connect(cmdLast, &QPushButton::clicked, this, [this] {
        if (ed.currentID != st.cat.gAlphaID[size_t(st.cat.gLastIngrPos)])
            moveTo(st.cat.gAlphaID[size_t(st.cat.gLastIngrPos)]);
    });
    connect(cmdMainMenu, &QPushButton::clicked, this, &frmAddIngredient::cmdMainMenu_Click);
    connect(cmdAddNew, &QPushButton::clicked, this, &frmAddIngredient::AddNewIngredient);
    connect(txtG2C, &QLineEdit::textChanged, this, &frmAddIngredient::txtG2C_Change);
    connect(Text2, &QLineEdit::textChanged, this, &frmAddIngredient::Text2_Change);
    // When the copied figure differs from the text already there, txtG2C fires txtG2C_Change,
    // which recomputes GramsPerCup.
    connect(cmdChangeG2C, &QPushButton::clicked, this, [this] { txtG2C->setText(lblg2c->text()); });
    connect(cboGrocery, &QComboBox::activated, this, &frmAddIngredient::cboGrocery_Click);
    connect(cboListCategory, &QComboBox::activated, this, &frmAddIngredient::cboListCategory_Click);
    connect(cboSpecialDescription, &QComboBox::activated, this, &frmAddIngredient::cboSpecialDescription_Click);
    connect(cboMeasure, &QComboBox::activated, this, &frmAddIngredient::cboMeasure_Click);
    connect(cboValue, &QComboBox::activated, this, &frmAddIngredient::cboValue_Click);

    // The search swaps the picker for the results list that shares its header cell; source.last is
    // a pointer, so records added later fall within the searched range, and results carry record
    // IDs as cboSearch_Click expects.
    NameSearchControls controls;
    controls.toggle = cmdSearch;
    controls.frame = fraSearch;
    controls.text = txtSearch;
    controls.cancel = cmdSearchOn[0];
    controls.search = cmdSearchOn[1];
    controls.mainList = cboEntree;
    controls.results = cboSearch;
    NameSearchSource source;
    source.cat = &st.cat;
    source.names = &st.cat.gName;
    source.first = kFirstIngrPos;
    source.last = &st.cat.gLastIngrPos;
    source.itemData = SearchItemData::RecordID;
    search = new NameSearch(controls, source, st.dialogs, this);
}

void frmAddIngredient::formLoad()
{
    ed.addingMode = false;
    ed.saveFailed = false;
    cmdMainMenu->setText(QStringLiteral("Return to Main Menu"));
    const Catalogue &c = st.cat;

    // The picker lists ingredients in alphabetical order, from kFirstIngrPos to gLastIngrPos, each
    // name paired with its record ID.
    EntryList ingredients;
    for (int p = kFirstIngrPos; p <= c.gLastIngrPos; ++p)
        ingredients.push_back({c.gName[size_t(c.gAlphaID[size_t(p)])], c.gAlphaID[size_t(p)]});
    static_cast<EntryListModel *>(cboEntree->model())->setEntries(std::move(ingredients));
    fillLookup(true);
    fillGrocery();
    // Each special option list starts with 'None', which cboSI_Click stores as '0', then the
    // gNumSI entries from gSI, with nothing shown as picked.
    for (int k = 1; k <= 3; ++k) {
        cboSI[size_t(k)]->addItem(QStringLiteral("None"));
        for (int i = 1; i <= c.gNumSI; ++i)
            cboSI[size_t(k)]->addItem(c.gSI[size_t(i)]);
        cboSI[size_t(k)]->setCurrentIndex(-1);
    }
    fillLookup(false);

    // With no ingredients at all the form is only cleared and nothing is shown.
    if (c.gLastIngrPos >= kFirstIngrPos) {
        ed.currentID = c.gAlphaID[kFirstIngrPos];
        showingredient(ed.currentID);
    } else {
        Clear();
    }

    // texts[i] becomes HelpText[i] for help buttons 0 to 7; the later entries are set one by one.
    const char *const texts[] = {
        "This is the name of the ingredient as it appears on the ingredient card (without special instructions)",
        "This is completely optional.  It is a suggestion tool for coming up with a good Search Name",
        "When you create entrees, this is how the ingredient will be listed.  For insance, 'Cream of Chicken Soup' "
        "may be difficult to find, whereas 'Soup - Cream of Chicken' is not, because this will group all like items "
        "(in this case, soup) together.  This is user-dependent.  If you do not like the default names, feel free "
        "to change them, as this is a means to help YOU locate items easier.",
        "This is the company that makes your item.  If it is freshly grown, there is none.  You may not leave this "
        "blank.  '0' and 'None' are acceptable alternatives.  I usually use 'None' for fresh produce and '0' if I "
        "do not know or do not rememeber.",
        "This defines your container, such as a '15-oz can' or a '10-oz package'.  Again, fresh fruits are more "
        "difficult.  It it is a tomato, the container is 'tomato' or 'whole tomato'  If you type '1 tomato', your "
        "recipes may look funny, as it will say '2 1 tomato' rather than '2 tomato' or '2 whole tomato'.",
        "This information can be found at the top or the nutrition label.  A Candy bar, for example is '1', Candy "
        "Bar (you will have to select 'unit (define)' and then type 'Candy Bar') with one serving per item (the "
        "entire candy bar -- this is different if you bought a 10-pack.  In that case, there are 10 servings.  A "
        "regular can of tomatoes, has a serving size = to 1/2 cup with 3.5 servings per container, so the numbers "
        "are '1/2', 'cup', and '3.5'.  The grams (g) information is also listed in this area, unless it is a "
        "liquid.",
        "Click 'Yes' only if you keep this on hand at all times, then type in the minimum and maximum values you "
        "keep on hand.  The grocery planner will use this information when generating lists.  Do not click Yes, "
        "unless you are diligent enough to keep the minimum amount on hand.",
        "Select one or more categories.  If you select 'Other', you cannot select any other categories, since "
        "'Other' means 'None of the above'.",
    };
    for (int i = 0; i <= 7; ++i)
        HelpText[size_t(i)] = QString::fromLatin1(texts[i]);
    HelpText[9] = QStringLiteral(
        "This information can be found on the nutrition label.  If the item does not have one, then you can find "
        "it on the web (see help menu for recommended web sites).");
    HelpText[10] = QStringLiteral(
        "This information can be found on the nutrition label.  Note, most items show the first 4, but on most "
        "items, many of these are not shown.  Also, note these are in percents (of a 2000 calorie diet) and not in "
        "IUs or mcgs.");
    HelpText[11] = QStringLiteral(
        "This is used when you create the grocery list.  It sorts your items by area of the store.  The locations "
        "are from your primary grocery store.  If your store does not carry an item, you can list other stores.  "
        "To add new categories or stores, type the new category or store and follow the directions.");
    HelpText[12] = QStringLiteral(
        "This is not mandatory.  It can be helpful, though.  Some stores can order an item if you have the UPC "
        "code, so that is why this is included.  It cannot be left blank, but it can be '0'.");
    HelpText[13] = QStringLiteral(
        "When you select an ingredient in a recipe, often it has special requirements, such as celery is often "
        "'chopped' or 'finely chopped'.  You may select 3 special options for each ingredient.  This makes it "
        "easier to add them to recipes without having to type this everytime.");
    HelpText[14] = QStringLiteral(
        "This is your navigator.  Move forward or backwards through recipes, or jump to the beginning or end, or "
        "use the drop-down to go straight to a recipe.  These are alphabetized according to 'Search Name'.");
    HelpText[16] = QStringLiteral(
        "This is used to help you locate items easier.  When creating menus, if you select an ingredient (as "
        "opposed to an entree), there is a filter for sorting out foods that can be eaten by themselves and/or be "
        "used as an ingredient (ex: milk and potatoes), whereas foods marked 'No' (such as marinades and flour) "
        "will not show up when the filter is checked.  This is user specific, so feel free to change these to fit "
        "your tastes.");

    // The developer's converter, for the developer's name in any case.
    fraVorn->setVisible(st.gUserName.toUpper() == AppState::developerName().toUpper());
    // The flags are reset after every fill above, since the text changes those fills made ran
    // through Text1_Change and the other handlers.
    ed.recordChanged = false;
    ed.nutritionChanged = false;
    ed.skipErrorCheck = false;
    ed.chosenCategory.clear();
    ed.descriptionCode.clear();
    mnu2.offerVideos(st);
}

void frmAddIngredient::fillGrocery()
{
    // Each item's data is the category ID parsed from gGroceryCatID, and its text is the
    // description stored under that ID, not under k; showingredient finds the stored food type by
    // this data.
    const Catalogue &c = st.cat;
    cboGrocery->clear();
    for (int k = 1; k <= c.gNumGroceryCats; ++k) {
        const int id = c.gGroceryCatID[size_t(k)].toInt();
        cboGrocery->addItem(c.gGroceryCatDesc[size_t(id)], id);
    }
    // Refilling always ends with the prompt shown and no item picked.
    setEditableText(cboGrocery, kGroceryPrompt);
}

// Both lookup lists hold 'None' with data 0, then each entry with its own position as data; the
// click handlers turn 0 into an empty choice and any other number back into the name.
void frmAddIngredient::fillLookup(bool foodCategory)
{
    const Catalogue &c = st.cat;
    QComboBox *list = foodCategory ? cboListCategory : cboSpecialDescription;
    list->clear();
    list->addItem(QStringLiteral("None"), 0);
    const int n = foodCategory ? c.gNumFoodCats : c.gNumSD;
    for (int k = 1; k <= n; ++k)
        list->addItem(foodCategory ? c.gFoodCatName[size_t(k)] : c.gSD[size_t(k)], k);
    setEditableText(list, foodCategory ? kCategoryPrompt : kDescriptionPrompt);
}

// An invalid colour restores the default palette. A valid one is set as both Base and Window, so
// line edits, lists and group boxes all take it, and auto-fill makes widgets that do not paint
// their own background show it too.
void frmAddIngredient::setMark(QWidget *w, const QColor &colour)
{
    if (!colour.isValid()) {
        w->setPalette(QPalette());
        w->setAutoFillBackground(false);
        return;
    }
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    // The palette passes through KeepHighlightReadable before it is applied.
    KeepHighlightReadable(w, p);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// ---- Showing and saving ------------------------------------------------------

void frmAddIngredient::Clear()
{
    // Puts the blank values of clearedForm into the boxes, resets the on-hand and eaten-by-itself
    // answers, the lists, marks and type boxes, and hides the used-in list and grams frame;
    // browsing and adding both start from here.
    const IngredientForm blank = clearedForm();
    for (int i = 1; i < kBoxCount; ++i)
        if (isBox(i))
            Text1[size_t(i)]->setText(blank.box[size_t(i)]);
    // The hold stops the level rules: setting the minimum to 1 while the maximum still reads 0
    // would otherwise fail the minimum check and pop a message.
    holdKanbanRules = true;
    txtKanBan[1]->setText(QStringLiteral("1"));
    txtKanBan[2]->setText(QStringLiteral("2"));
    holdKanbanRules = false;
    // setChecked emits no click, so the handler is called to hide the levels; it also sets
    // ed.recordChanged, which callers reset afterwards where needed.
    optKanBan[2]->setChecked(true);
    optKanBan_Click(2);
    // No is set, then Yes, so the form ends on Yes with MayBeEaten 1.
    optMayBeEaten[2]->setChecked(true);
    optMayBeEaten_Click(2);
    optMayBeEaten[1]->setChecked(true);
    optMayBeEaten_Click(1);
    setEditableText(cboListCategory, kCategoryPrompt);
    cmdAddNew->setText(QStringLiteral("Create a New Ingredient"));
    cmdMainMenu->setText(QStringLiteral("Return to Main Menu"));
    // Marks are cleared on boxes 1 to 34 only, the same range applyMarks paints.
    for (int i = 1; i <= 34; ++i)
        setMark(Text1[size_t(i)], {});
    for (int k = 1; k <= 2; ++k)
        setMark(txtKanBan[size_t(k)], {});
    setMark(txtG2C, {});
    // Unchecking here bypasses chkType_Click, so neither the exclusion rules nor the grams frame
    // change run.
    for (QCheckBox *c : chkType)
        c->setChecked(false);
    setMark(cboGrocery, {});
    setEditableText(cboGrocery, kGroceryPrompt);
    setEditableText(cboSpecialDescription, kDescriptionPrompt);
    static_cast<EntryListModel *>(cboUsedIn->model())->clear();
    cboUsedIn->setVisible(false);
    fraG2C->setVisible(false);
    ed.chosenCategory.clear();
    ed.descriptionCode.clear();
}

// Clears the form, fills it from ed.show(id) and the catalogue, and leaves the change flags unset;
// it neither saves nor checks the record shown before, which moveTo does first.
void frmAddIngredient::showingredient(int id)
{
    Clear();
    // The buttons stay while browsing: "Return to Main Menu" and "Create a
    // New Ingredient" are the window's way back and way to add.
    fraButtons->setVisible(true);
    mnuCreate->setVisible(true);
    // The Shown result carries the form values, the grocery and grams texts and the red-servings
    // flag; the used-in IDs are read from ed.used.listed after the call.
    const Shown s = ed.show(id);
    for (int i = 1; i < kBoxCount; ++i)
        if (isBox(i))
            Text1[size_t(i)]->setText(s.form.box[size_t(i)]);
    const int eat = s.form.mayBeEaten ? 1 : 2;
    optMayBeEaten[size_t(eat)]->setChecked(true);
    optMayBeEaten_Click(eat);
    // For record 150 the store list keeps the prompt that Clear set.
    if (id != 150) {
        // A stored food type missing from the list is shown as typed text from s.groceryText
        // instead.
        const int i = cboGrocery->findData(int(st.cat.gFoodType[size_t(id)]));
        if (i >= 0)
            cboGrocery->setCurrentIndex(i);
        else
            setEditableText(cboGrocery, s.groceryText);
    }
    CurrentFoodType = st.cat.gFoodType[size_t(id)];
    // Alphabetical position against gLastIngrPos, such as 'Ingredient 3 out of 120' for the
    // ingredient at position 3 when the last position is 120.
    txtCounter->setText(QStringLiteral("Ingredient %1 out of %2").arg(st.cat.gAlphaPos[size_t(id)]).arg(st.cat.gLastIngrPos));
    cboEntree->setCurrentIndex(cboEntree->findData(id));
    txtG2C->setText(s.gramsText);
    txtG2C_Change(); // also when the text stays the same: the unit and size may differ
    // The red mark goes on after Clear has removed all marks.
    if (s.redServings)
        setMark(Text1[6], Qt::red);

    EntryList used;
    for (int e : ed.used.listed)
        used.push_back({st.cat.gName[size_t(e)], int16_t(e)});
    static_cast<EntryListModel *>(cboUsedIn->model())->setEntries(std::move(used));
    // The used-in list shows only when some dish uses the ingredient.
    cboUsedIn->setVisible(!ed.used.listed.empty());
    cboUsedIn->setCurrentIndex(-1);
    cboUsedIn->setPlaceholderText(kUsedInPrompt);

    // Only checked boxes run chkType_Click, which may uncheck conflicting ones; because its calls
    // for boxes other than 5 show the grams frame, visibility is set once more from box 5
    // afterwards.
    for (int k = 0; k < 6; ++k)
        if (s.form.type[size_t(k)]) {
            chkType[size_t(k)]->setChecked(true);
            chkType_Click(k);
        }
    fraG2C->setVisible(!chkType[5]->isChecked());
    const int kan = s.form.kanbanYes ? 1 : 2;
    optKanBan[size_t(kan)]->setChecked(true);
    optKanBan_Click(kan);
    if (s.form.kanbanYes) {
        // Browsing shows the stored levels without running the on-hand rules.
        holdKanbanRules = true;
        txtKanBan[1]->setText(s.form.kanbanMin);
        txtKanBan[2]->setText(s.form.kanbanMax);
        holdKanbanRules = false;
    }
    // Reset last: the text changes and handler calls above set these flags.
    ed.recordChanged = false;
    ed.nutritionChanged = false;
    // The header goes back to the picker even if search results were showing.
    search->showMainList();
}

// Reads every value the checks need from the widgets and from the members the handlers keep:
// MayBeEaten, GramsPerCup, GramsBeyondRange and CurrentFoodType. The grocery text is taken as
// shown, the prompt included.
IngredientForm frmAddIngredient::collectForm() const
{
    IngredientForm f;
    for (int i = 1; i < kBoxCount; ++i)
        if (isBox(i))
            f.box[size_t(i)] = Text1[size_t(i)]->text();
    for (int k = 0; k < 6; ++k)
        f.type[size_t(k)] = chkType[size_t(k)]->isChecked();
    f.mayBeEaten = MayBeEaten;
    f.kanbanYes = optKanBan[1]->isChecked();
    f.kanbanMin = txtKanBan[1]->text();
    f.kanbanMax = txtKanBan[2]->text();
    f.gramsPerCup = GramsPerCup;
    f.gramsBeyondRange = GramsBeyondRange;
    f.foodType = CurrentFoodType;
    f.groceryText = cboGrocery->currentText();
    return f;
}

// Yellow goes on each box in check.yellow and each level in check.kanbanMark, and every other mark
// is cleared, so a passing check removes old marks.
void frmAddIngredient::applyMarks(const Check &check)
{
    setMark(fraType, {});
    for (int i = 1; i <= 34; ++i)
        setMark(Text1[size_t(i)], check.yellow.count(i) ? QColor(Qt::yellow) : QColor());
    setMark(cboGrocery, check.groceryMark ? QColor(Qt::yellow) : QColor());
    setMark(txtG2C, check.gramsMark ? QColor(Qt::yellow) : QColor());
    for (int k = 1; k <= 2; ++k)
        setMark(txtKanBan[size_t(k)], check.kanbanMark.count(k) ? QColor(Qt::yellow) : QColor());
    if (check.typeMark)
        setMark(fraType, Qt::yellow);
}

// checkRan is cleared first so that marks are repainted only when ed.exitRecord ran its check;
// otherwise the form stays as it was.
void frmAddIngredient::ExitRecord(int id)
{
    IngredientForm f = collectForm();
    ed.checkRan = false;
    ed.exitRecord(id, f);
    if (!ed.checkRan)
        return;
    const bool changed = ed.recordChanged, nutrition = ed.nutritionChanged;
    // Boxes 36 to 38 are written back from f after the call; those setText calls reach
    // Text1_Change, so the flags are saved before and restored after.
    for (int b = 36; b <= 38; ++b)
        Text1[size_t(b)]->setText(f.box[size_t(b)]);
    ed.recordChanged = changed;
    ed.nutritionChanged = nutrition;
    applyMarks(ed.lastCheck);
}

bool frmAddIngredient::leaveRecord()
{
    // The lists the user may have picked from point at the ingredient shown
    // while it is saved, so that they agree with the form when the save's
    // messages speak of it; a refused save keeps it shown with what was
    // typed, and showing the next one moves the picker on.
    cboEntree->setCurrentIndex(cboEntree->findData(ed.currentID));
    cboSearch->setCurrentIndex(-1);
    ExitRecord(ed.currentID);
    // True lets the caller move on; false keeps the record shown.
    return !ed.saveFailed;
}

// ed.currentID changes only after a successful leave, and the return value tells cboSearch_Click
// whether the move happened.
bool frmAddIngredient::moveTo(int id)
{
    if (!leaveRecord())
        return false;
    ed.currentID = id;
    showingredient(id);
    return true;
}

void frmAddIngredient::cboEntree_Click(int index)
{
    // A negative index is ignored.
    if (index >= 0)
        moveTo(cboEntree->itemData(index, Qt::UserRole).toInt());
}

void frmAddIngredient::cboSearch_Click(int index)
{
    if (index < 0)
        return;
    // The results stay up while the ingredient shown is refused, to pick
    // from again once it is saved.
    if (moveTo(cboSearch->itemData(index, Qt::UserRole).toInt()))
        search->showMainList();
}

// Leaves adding mode without saving: the typed entry is dropped and the first ingredient by
// alphabet is shown again, with the header that adding hid.
void frmAddIngredient::cancelAdding()
{
    cmdMainMenu->setText(QStringLiteral("Return to Main Menu"));
    ed.addingMode = false;
    Clear();
    ed.currentID = st.cat.gAlphaID[kFirstIngrPos];
    if (st.cat.gLastIngrPos >= kFirstIngrPos)
        showingredient(ed.currentID);
    fraHeader->setVisible(true);
}

void frmAddIngredient::cmdMainMenu_Click()
{
    // While adding, this button reads 'Cancel' and only leaves adding mode; the window stays open.
    if (ed.addingMode) {
        cancelAdding();
        return;
    }
    // Otherwise the window closes only when the record was left without a failed save.
    if (leaveRecord())
        returnToMainMenu();
}

void frmAddIngredient::mnu0_Click(int index)
{
    if (index != 1)
        return;
    // While adding, the entry is discarded first: nothing is saved over the
    // ingredient shown before. Otherwise a refused save keeps the window open.
    if (ed.addingMode)
        cancelAdding();
    else if (!leaveRecord())
        return;
    returnToMainMenu();
}

void frmAddIngredient::closeBox()
{
    // Closing the window goes the same way as the menu entry, under the same save rules.
    mnu0_Click(1);
}

// Works in two steps. The first call clears the form and enters adding mode, hiding the header and
// search; the second, from the same button now reading 'Enter into database', passes the form to
// ed.enterNew. An ID of 0 means the entry was refused: the marks stay and adding mode goes on.
void frmAddIngredient::AddNewIngredient()
{
    fraButtons->setVisible(true);
    if (!ed.addingMode) {
        Clear();
        fraHeader->setVisible(false);
        fraSearch->setVisible(false);
        ed.addingMode = true;
        ed.unitKind = QStringLiteral("Not Unit"); // a new record has no unit of its own yet
        cmdMainMenu->setText(QStringLiteral("Cancel"));
        cmdAddNew->setText(QStringLiteral("Enter into database"));
        fraG2C->setVisible(true);
        // txtG2C_Change is called even when the text was already '0', since an unchanged text
        // emits no textChanged.
        txtG2C->setText(QStringLiteral("0"));
        txtG2C_Change();
        Text1[1]->setFocus();
        return;
    }
    IngredientForm f = collectForm();
    ed.checkRan = false;
    const int id = ed.enterNew(f);
    // Boxes 36 to 38 get f's values back whether or not the entry was taken.
    for (int b = 36; b <= 38; ++b)
        Text1[size_t(b)]->setText(f.box[size_t(b)]);
    if (ed.checkRan)
        applyMarks(ed.lastCheck);
    if (id == 0)
        return;
    Clear();
    ed.addingMode = false;
    auto *model = static_cast<EntryListModel *>(cboEntree->model());
    EntryList entries = model->entries();
    // The new name goes at the end of the picker's entries; the form then shows the first
    // ingredient by alphabet, not the new one.
    entries.push_back({st.cat.gName[size_t(id)], int16_t(id)});
    model->setEntries(std::move(entries));
    ed.currentID = st.cat.gAlphaID[kFirstIngrPos];
    showingredient(ed.currentID);
    fraHeader->setVisible(true);
}

// ---- Box rules ---------------------------------------------------------------

bool frmAddIngredient::eventFilter(QObject *watched, QEvent *event)
{
    // Selecting all is deferred until the event is handled, so the mouse press that gave the focus
    // does not undo the selection.
    if (event->type() == QEvent::FocusIn) {
        if (auto *e = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to a popup, such as a list's own drop-down, is ignored, so the checks wait
        // until the user leaves the box.
        if (reason != Qt::PopupFocusReason) {
            if (watched == Text1[5])
                Text1_LostFocus(5);
            else if (watched == Text1[6])
                Text1_LostFocus(6);
            else if (watched == cboGrocery)
                cboGrocery_LostFocus();
            else if (watched == cboListCategory)
                lookupLostFocus(true);
            else if (watched == cboSpecialDescription)
                lookupLostFocus(false);
        }
    }
    // This filter eats no event itself; the base filter's result is returned.
    return Form::eventFilter(watched, event);
}

void frmAddIngredient::Text1_Change(int index)
{
    ed.boxChanged(index);
}

// Only boxes 5 and 6 reach here. A value of 0 or less is refused in both, and box 6 must also be
// at least 1, so '0.5' is refused for servings but accepted as a serving size.
void frmAddIngredient::Text1_LostFocus(int index)
{
    QLineEdit *box = Text1[size_t(index)];
    const double v = num::val(box->text());
    QString message;
    if (v <= 0)
        message = QStringLiteral("Value cannot be less than or equal to 0!");
    else if (index == 6 && v < 1)
        message = QStringLiteral("Value cannot be less than 1!");
    if (message.isEmpty())
        return;
    st.dialogs.message(message);
    // A refused value becomes '1', and focus returns to the box once the current focus change has
    // finished.
    box->setText(QStringLiteral("1"));
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

void frmAddIngredient::optKanBan_Click(int index)
{
    // The levels show only for Yes; every call, those from Clear and showingredient included,
    // marks the record changed.
    fraKanBanQTY->setVisible(index == 1);
    ed.recordChanged = true;
}

void frmAddIngredient::optMayBeEaten_Click(int index)
{
    // Yes stores 1 and No stores 0; collectForm passes it on.
    MayBeEaten = index == 1 ? 1 : 0;
}

// Each setText below re-enters this handler at once, and the lambdas re-read the boxes, so every
// test sees the texts as they stand. Minimum 0 with maximum 0, for example: the maximum becomes 2
// and that call passes, then the minimum becomes 1, which passes too, leaving 1 and 2.
void frmAddIngredient::txtKanBan_Change(int index)
{
    ed.recordChanged = true;
    if (holdKanbanRules)
        return;
    // Text that is no number reads as 0.
    auto lo = [this] { return num::val(txtKanBan[1]->text()); };
    auto hi = [this] { return num::val(txtKanBan[2]->text()); };
    // A minimum passes when it is above 0 and not above the maximum.
    if (index == 1) {
        if (!(lo() <= 0 || lo() > hi()))
            return;
        st.dialogs.message(
            QStringLiteral("The minimum must be greater than 0.  The minimum muste be less than the maximum."));
        if (lo() <= 0 && hi() > 1)
            txtKanBan[1]->setText(QStringLiteral("1"));
        if (lo() < hi())
            txtKanBan[2]->setText(num::strD(lo() + 1));
        if (lo() <= 0 && hi() <= 1) {
            txtKanBan[2]->setText(QStringLiteral("2"));
            txtKanBan[1]->setText(QStringLiteral("1"));
        }
    } else if (lo() > hi()) {
        // A maximum below the minimum becomes the minimum plus 1: minimum 3 and a typed 2 give 4.
        st.dialogs.message(QStringLiteral("The minimum muste be less than the maximum!"));
        txtKanBan[2]->setText(num::strD(lo() + 1));
    }
}

void frmAddIngredient::txtG2C_Change()
{
    // calculateG2C works from the unit in box 7, the grams typed, the serving size in box 5 and
    // the previous GramsPerCup.
    const double g = calculateG2C(Text1[7]->text(), txtG2C->text(), Text1[5]->text(), GramsPerCup);
    // Grams per cup below 0 or beyond a whole number's range keep the last
    // ones; the save is refused until the box is corrected.
    GramsBeyondRange = !num::takes(num::Field::Integer, g);
    if (!GramsBeyondRange)
        GramsPerCup = num::toInteger(g);
}

void frmAddIngredient::Text2_Change()
{
    const double servings = num::val(Text1[6]->text());
    // No servings: no weight per serving.
    const double grams = servings == 0 ? 0 : CutTo(num::val(Text2->text()) / servings * 28.34952, 0);
    lblg2c->setText(num::strD(grams));
}

void frmAddIngredient::cmdtxtHelp_Click(int index)
{
    // Without a window host nothing is shown; the text goes into the help window's 'txtText' box
    // when it has one.
    if (!st.host)
        return;
    Form *help = st.host->show(FormId::Help);
    if (auto *text = help ? help->findChild<QPlainTextEdit *>(QStringLiteral("txtText")) : nullptr)
        text->setPlainText(HelpText[size_t(index)]);
}

// ---- Descriptive fields ------------------------------------------------------

void frmAddIngredient::cboGrocery_Click(int index)
{
    // A negative index is ignored; otherwise the item's data, the category ID, becomes
    // CurrentFoodType, which collectForm passes on as foodType.
    if (index < 0)
        return;
    CurrentFoodType = cboGrocery->itemData(index).toInt();
    setMark(cboGrocery, {});
    ed.recordChanged = true;
}

// Text matching a listed description is left as typed and changes no food type; only picking an
// item sets CurrentFoodType.
void frmAddIngredient::cboGrocery_LostFocus()
{
    const QString text = cboGrocery->currentText();
    if (text.isEmpty() || text == kGroceryPrompt)
        return;
    for (int k = 1; k <= st.cat.gNumGroceryCats; ++k)
        if (st.cat.gGroceryCatDesc[size_t(st.cat.gGroceryCatID[size_t(k)].toInt())] == text)
            return;
    // Declining resets the list to its prompt. Accepting adds the text through lookup::addEntry,
    // whose empty result means success, and refills the list, so the new entry must then be
    // picked.
    if (!st.dialogs.askYesNo(QStringLiteral("What you have typed in does not match any of the listed descriptions.  "
                                            "Do you wish to create a new description?"))) {
        st.dialogs.message(QStringLiteral("You must add this or make a valid selection."));
        setEditableText(cboGrocery, kGroceryPrompt);
        return;
    }
    const QString failure = lookup::addEntry(st, lookup::List::StoreSection, text);
    st.dialogs.message(failure.isEmpty() ? kAdded : failure);
    fillGrocery();
}

void frmAddIngredient::cboListCategory_Click(int index)
{
    if (index < 0)
        return;
    const int k = cboListCategory->itemData(index).toInt();
    // Data 0, the 'None' item, leaves the category empty and still goes on to the suggestion; a
    // listed category named 'None' in any case stops here.
    ed.chosenCategory = k == 0 ? QString() : st.cat.gFoodCatName[size_t(k)];
    if (ed.chosenCategory.toUpper() == u"NONE")
        return;
    // Picking pasta puts 240 in the grams box, which runs txtG2C_Change when the text changes.
    if (cboListCategory->currentText().toUpper() == u"PASTA")
        txtG2C->setText(QStringLiteral("240"));
    suggestSearchName();
}

void frmAddIngredient::cboSpecialDescription_Click(int index)
{
    if (index < 0)
        return;
    const int k = cboSpecialDescription->itemData(index).toInt();
    ed.descriptionCode = lookup::descriptionCode(k == 0 ? QString() : st.cat.gSD[size_t(k)]);
    suggestSearchName();
}

// Rebuilds the search name from the name in box 1 and the category and description code last
// picked, then moves focus there for editing.
void frmAddIngredient::suggestSearchName()
{
    Text1[2]->setText(lookup::suggestSearchName(Text1[1]->text(), ed.chosenCategory, ed.descriptionCode));
    Text1[2]->setFocus();
}

void frmAddIngredient::lookupLostFocus(bool foodCategory)
{
    QComboBox *list = foodCategory ? cboListCategory : cboSpecialDescription;
    const QString prompt = foodCategory ? kCategoryPrompt : kDescriptionPrompt;
    const QString text = list->currentText();
    // Empty text, the prompt, 'None' in any case or an exact listed name counts as valid and just
    // puts the prompt back; the pick itself lives on in ed.chosenCategory or ed.descriptionCode.
    bool valid = text.isEmpty() || text == prompt || text.toUpper() == u"NONE";
    const int n = foodCategory ? st.cat.gNumFoodCats : st.cat.gNumSD;
    for (int k = 1; k <= n && !valid; ++k)
        valid = (foodCategory ? st.cat.gFoodCatName[size_t(k)] : st.cat.gSD[size_t(k)]) == text;
    if (valid) {
        setEditableText(list, prompt);
        return;
    }
    const QString question =
        foodCategory ? QStringLiteral("What you have typed in the category box does not match any of the listed "
                                      "categories.  Do you wish to create a new category?")
                     : QStringLiteral("What you have typed in does not match any of the listed descriptions.  Do "
                                      "you wish to create a new description?");
    // Whatever the answer, the list is refilled, which replaces the typed text with the prompt.
    if (st.dialogs.askYesNo(question)) {
        const QString failure = lookup::addEntry(
            st, foodCategory ? lookup::List::FoodCategory : lookup::List::SpecialDescription, text);
        st.dialogs.message(failure.isEmpty() ? kAdded : failure);
    }
    fillLookup(foodCategory);
}

void frmAddIngredient::cboMeasure_Click(int index)
{
    if (index < 0)
        return;
    const QString picked = cboMeasure->itemText(index);
    // The 'unit (user defined)' entry asks for the unit's name; a cancelled or empty answer leaves
    // box 7, the unit kind and the flags as they were.
    if (picked.left(4).toUpper() == u"UNIT") {
        const QString unit = st.dialogs.input(QStringLiteral("Specify (example: 'Apple', 'slice', 'piece'"));
        if (unit.isEmpty()) {
            st.dialogs.message(QStringLiteral("You cannot click Cancel.  Please select another unit of measurement"));
            return;
        }
        Text1[7]->setText(unit);
        // AddNewIngredient starts unitKind at 'Not Unit'; it becomes 'Unit' only through this
        // prompt.
        ed.unitKind = QStringLiteral("Unit");
    } else {
        Text1[7]->setText(picked);
        ed.unitKind = QStringLiteral("Not Unit");
    }
    setMark(Text1[7], {});
    // A new unit marks the nutrition as changed as well as the record.
    ed.nutritionChanged = true;
    ed.recordChanged = true;
}

void frmAddIngredient::cboValue_Click(int index)
{
    // recipe::fractionValue turns the chosen text into the number written into box 5.
    if (index >= 0)
        Text1[5]->setText(num::str(recipe::fractionValue(cboValue->itemText(index), false)));
}

void frmAddIngredient::chkType_Click(int index)
{
    // Box 0 and boxes 1 to 5 exclude each other: checking 0 unchecks the others, and checking any
    // other box unchecks 0. Each uncheck re-enters this handler with that box now off, which
    // unchecks nothing more, so the recursion stops after one level.
    const bool on = chkType[size_t(index)]->isChecked();
    if (index == 0 && on) {
        for (int k = 1; k <= 5; ++k)
            if (chkType[size_t(k)]->isChecked()) {
                chkType[size_t(k)]->setChecked(false);
                chkType_Click(k);
            }
    }
    if (index != 0 && on && chkType[0]->isChecked()) {
        chkType[0]->setChecked(false);
        chkType_Click(0);
    }
    // The grams frame hides only when this call is for box 5 and box 5 is checked; a call for any
    // other box shows it.
    fraG2C->setVisible(index == 5 ? !chkType[5]->isChecked() : true);
    ed.recordChanged = true;
}

void frmAddIngredient::cboSI_Click(int index)
{
    const QString picked = cboSI[size_t(index)]->currentText();
    // 'None' is stored as '0' in box 35 plus the list's number, so boxes 36 to 38 take the pick.
    Text1[size_t(35 + index)]->setText(picked == u"None" ? QStringLiteral("0") : picked);
}
