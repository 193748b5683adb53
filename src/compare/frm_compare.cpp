/*
 * Compares two listings of foods side by side. Each row is a tick box whose caption names a food,
 * with hidden servings, pop-up and recipe controls, and each side has read-only total boxes. The
 * food picker above fills the ticked row, and every tick or servings change re-sums that side
 * through SumEmUp. Enable moves the window between an idle state, a row-chosen state and an
 * amount-panel state, changing the title prompt and locking rows and combos. An example meal fills
 * listing 1, and each side's meal combo copies its ticked rows into the daily planner through the
 * shared hand-over buffer.
 */
#include "frm_compare.h"
#include "app/list_choice.h"
#include "app/window_host.h"
#include "catalogue/example_meals.h"
#include "catalogue/state.h"
#include "planner/frm_meal_planner.h"
#include "planner/picker_logic.h"
#include "platform/numbers.h"
#include "app/window_layout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

const char *const frmCompare::kCaption = "Individual meal comparison tool";
// The title doubles as the prompt: Enable sets it to one of these three texts, depending on
// whether nothing, a ticked row or the amount panel has the user's attention.
const char *const frmCompare::kPromptIdle = "COMPARISON TOOL: Click a checkbox, button, or menu option";
const char *const frmCompare::kPromptRow =
    "COMPARISON TOOL: Uncheck the box to cancel or proceed with the directions (follow the green)";
const char *const frmCompare::kPromptPanel = "COMPARISON TOOL: Proceed with the directions";
// These are the list texts the example chooser and each meal combo show while nothing is chosen;
// Clear and cboMPClick put them back after a choice.
const char *const frmCompare::kExamplePrompt = "Select an Example Kestrin Tavosh' Meal Plan";
const char *const frmCompare::kMealPrompt = "Import these choices for Meal Planner (Select a Meal)";

namespace {

// The total boxes of a side: name, label, and the grid row and column of
// the label (the box sits in the next column).
struct TotalBoxDef {
    const char *box;
    const char *label;
    int row, column;
};
// Each label sits in its column and its box in the next one, so the left group fills columns 0 and
// 1 and the right group 3 and 4. The share boxes fill column 2 and the units go in column 5.
const TotalBoxDef kTotals[] = {
    {"txtCalories", "Total Daily Calories", 0, 0}, {"txtTotalFat", "Fat", 2, 0},
    {"txtCarbs", "Carbs", 3, 0},                   {"txtProtein", "Protein", 4, 0},
    {"txtSugar", "Sugar", 0, 3},                   {"txtFiber", "Fiber", 1, 3},
    {"txtSodium", "Sodium", 2, 3},                 {"txtCholesterol", "Cholesterol", 3, 3},
    {"txtPotassium", "Potassium", 4, 3},
};
// The shares sit in the column beside the grams of their nutrient.
const TotalBoxDef kShares[] = {
    {"txtFatPct", "", 2, 1}, {"txtCarbPct", "", 3, 1}, {"txtProteinPct", "", 4, 1}};

} // namespace

// load runs last because it fills the lists of the picker that buildWindow makes and offers the
// videos of the help menu that buildMenus makes.
frmCompare::frmCompare(AppState &state) : Form(state, FormId::Compare)
{
    buildWindow();
    buildMenus();
    load();
}

// Builds one side (1 or 2): its rows, its total boxes and its meal combo. The lbl1 and cboMP
// arrays are indexed by side - 1, while totalBox is indexed by side itself.
QWidget *frmCompare::buildListing(int side, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(idx("fraListing", side));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(4, 0, 4, 0);
    v->setSpacing(2);

    auto *head = new QHBoxLayout;
    lbl1[size_t(side - 1)] = new QLabel(side == 1 ? QStringLiteral("Listing #1") : QStringLiteral("Listing #2"), w);
    lbl1[size_t(side - 1)]->setObjectName(idx("lbl1", side - 1));
    QFont bold = lbl1[size_t(side - 1)]->font();
    bold.setBold(true);
    lbl1[size_t(side - 1)]->setFont(bold);
    head->addWidget(lbl1[size_t(side - 1)]);
    head->addStretch();
    auto *change = new QLabel(QStringLiteral("Change Serving Size"), w);
    change->setObjectName(idx("lblChangeServing", side));
    head->addWidget(change);
    v->addLayout(head);

    auto *rows = new QGridLayout;
    rows->setVerticalSpacing(2);
    rows->setColumnStretch(0, 1);
    // Rows are numbered across both listings starting from compare::firstRowOf(side), so chkItem,
    // txtServings, the buttons and row all share one index for a row of either side.
    const int first = compare::firstRowOf(side);
    for (int i = first; i < first + compare::kRowsPerListing; ++i) {
        const int r = i - first;
        chkItem[i] = new CaptionCheckBox(w);
        chkItem[i]->setObjectName(idx("chkItem", i));
        chkItem[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The servings box starts at 1 and stays hidden; SumEmUp still reads its text for the row.
        txtServings[i] = new QLineEdit(QStringLiteral("1"), w);
        txtServings[i]->setObjectName(idx("txtServings", i));
        txtServings[i]->hide();
        cmdPopUp[i] = new QPushButton(QStringLiteral("*"), w);
        cmdPopUp[i]->setObjectName(idx("cmdPopUp", i));
        cmdPopUp[i]->setMaximumWidth(cmdPopUp[i]->fontMetrics().horizontalAdvance(QStringLiteral("**")) + 16);
        cmdPopUp[i]->hide();
        cmdRecipe[i] = new QPushButton(QStringLiteral("Recipe"), w);
        cmdRecipe[i]->setObjectName(idx("cmdRecipe", i));
        cmdRecipe[i]->hide();
        rows->addWidget(chkItem[i], r, 0);
        rows->addWidget(cmdPopUp[i], r, 1);
        rows->addWidget(cmdRecipe[i], r, 2);
        // Each column keeps its width while its buttons are hidden.
        keepRoomWhenHidden(cmdPopUp[i]);
        keepRoomWhenHidden(cmdRecipe[i]);
        // toggled also fires when code calls setChecked, so Clear and cboKestrinClick run
        // chkItemClick for each row they untick.
        connect(chkItem[i], &QCheckBox::toggled, this, [this, i] { chkItemClick(i); });
        // Each servings edit rebuilds the row's caption and re-sums its side.
        connect(txtServings[i], &QLineEdit::textChanged, this, [this, i] { txtServingsChange(i); });
        connect(cmdPopUp[i], &QPushButton::clicked, this, [this, i] { cmdPopUpClick(i); });
        connect(cmdRecipe[i], &QPushButton::clicked, this, [this, i] { picker->recipeClicked(i); });
    }
    v->addLayout(rows);

    auto *totals = new QGridLayout;
    totals->setVerticalSpacing(2);
    auto addBox = [&](const TotalBoxDef &def) {
        auto *edit = new QLineEdit(w);
        edit->setObjectName(idx(def.box, side));
        edit->setReadOnly(true);
        fitTotalBox(edit);
        if (*def.label)
            totals->addWidget(new QLabel(QString::fromLatin1(def.label), w), def.row, def.column);
        totals->addWidget(edit, def.row, def.column + 1);
        // Each box is kept under its name for the side, and Clear empties every box kept here.
        totalBox[size_t(side)].insert(QString::fromLatin1(def.box), edit);
    };
    for (const TotalBoxDef &def : kTotals)
        addBox(def);
    for (const TotalBoxDef &def : kShares)
        addBox(def);
    totals->addWidget(new QLabel(QStringLiteral("grams"), w), 1, 1);
    totals->addWidget(new QLabel(QStringLiteral("% of calories"), w), 1, 2);
    // Units for the right group: grams for sugar and fiber (rows 0 and 1), mg for sodium,
    // cholesterol and potassium (rows 2 to 4).
    for (int r = 0; r <= 4; ++r)
        totals->addWidget(new QLabel(r < 2 ? QStringLiteral("grams") : QStringLiteral("mg"), w), r, 5);
    totals->setColumnStretch(6, 1);
    v->addLayout(totals);

    cboMP[size_t(side - 1)] = new QComboBox(w);
    QComboBox *mp = cboMP[size_t(side - 1)];
    mp->setObjectName(idx("cboMP", side - 1));
    for (const compare::MealTarget &m : compare::kMeals)
        mp->addItem(QString::fromLatin1(m.text));
    FoodPicker::setListText(mp, QString::fromLatin1(kMealPrompt));
    mp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // cboMPClick receives the 0-based listing, which also indexes cboMP when its text is reset.
    const int listing = side - 1;
    connect(mp, &QComboBox::activated, this, [this, listing](int index) { cboMPClick(listing, index); });
    ActOnlyOnListChoice(mp);
    v->addWidget(mp, 0, Qt::AlignLeft);
    return w;
}

void frmCompare::buildWindow()
{
    setWindowTitle(QString::fromLatin1(kCaption));
    auto *scroll = new WindowScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *central = new QWidget(scroll);
    central->setObjectName(QStringLiteral("compareArea"));
    auto *outer = new QVBoxLayout(central);
    // Tight margins: the listings with the room of the picker's panels fit a
    // 1366x768 screen.
    outer->setContentsMargins(6, 2, 6, 2);
    outer->setSpacing(2);

    // The food picker with its panels, above the listings.
    PickerConfig cfg;
    cfg.searchFilterByKind = true;
    cfg.clearEntryResetsKind = true;
    cfg.singlePromptOfThis = false;
    cfg.nameFromEntryText = {PickList::EntreeSub, PickList::Search2, PickList::Search1};
    cfg.amountDouble = true;
    cfg.amountSetsCaption = true;
    cfg.captionKeepsName = true;
    cfg.amountUnitDef = true;
    cfg.megaTimeSelectAll = true;
    cfg.oneSearchAtATime = true;
    // The picker keeps the room of its panels above the listings: the Mega
    // Filter or the name search open below its panel. The amount dialog
    // opens beside the example chooser.
    picker = new FoodPicker(st, *this, cfg, central);
    outer->addWidget(picker);

    lblIntro = new QLabel(QStringLiteral("To begin, check one of the boxes"), central);
    lblIntro->setObjectName(QStringLiteral("lblIntro"));
    QFont introFont = lblIntro->font();
    introFont.setBold(true);
    lblIntro->setFont(introFont);
    outer->addWidget(lblIntro);

    auto *listings = new QHBoxLayout;
    listings->addWidget(buildListing(1, central), 1);
    listings->addWidget(buildListing(2, central), 1);
    outer->addLayout(listings);

    auto *bottom = new QHBoxLayout;
    fraButtons = new QGroupBox(central);
    fraButtons->setObjectName(QStringLiteral("fraButtons"));
    fraButtons->setFlat(true);
    auto *buttons = new QHBoxLayout(fraButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (int k = 1; k <= 2; ++k) {
        cmdClear[k] = new QPushButton(k == 1 ? QStringLiteral("Clear Left Side") : QStringLiteral("Clear Right Side"),
                                      fraButtons);
        cmdClear[k]->setObjectName(idx("cmdClear", k));
        buttons->addWidget(cmdClear[k]);
        connect(cmdClear[k], &QPushButton::clicked, this, [this, k] { Clear(k); });
    }
    keepRoomWhenHidden(fraButtons); // the example chooser stays where it is
    bottom->addWidget(fraButtons, 0, Qt::AlignTop);
    cboKestrin = new QComboBox(central);
    cboKestrin->setObjectName(QStringLiteral("cboKestrin"));
    cboKestrin->addItems(examples::mealTexts());
    cboKestrin->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboKestrin->setMaxVisibleItems(24);
    FoodPicker::setListText(cboKestrin, QString::fromLatin1(kExamplePrompt));
    connect(cboKestrin, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            cboKestrinClick();
    });
    ActOnlyOnListChoice(cboKestrin);
    bottom->addWidget(cboKestrin, 0, Qt::AlignTop);
    // Adding the picker's select panel to this layout moves it into the window's bottom row,
    // beside the example chooser.
    picker->fraSelect->layout()->setContentsMargins(6, 2, 6, 2); // as low as the row it shares
    picker->fraSelect->layout()->setSpacing(2);
    bottom->addWidget(picker->fraSelect, 3);
    bottom->addStretch(1);
    outer->addLayout(bottom);
    outer->addStretch();

    scroll->setWidget(central);
    setCentralWidget(scroll);
}

void frmCompare::buildMenus()
{
    MenuProgram = addNamedMenu("&Program", "MenuProgram");
    mnu0 = addProgramEntries(MenuProgram, "mnu0", "Main Menu / Close Window", [this] { CloseMe(); });

    MenuOptions = addNamedMenu("&Options", "MenuOptions");
    mnu1 = addMenuEntries(MenuOptions, QStringLiteral("mnu1"), {"Change number of days shown on filter"},
                          [this](int) { picker->changeDaysFilter(); });

    MenuHelp = addNamedMenu("Help", "MenuHelp");
    mnu2 = plannerHelpMenu(st, MenuHelp, HelpEntry::document("Help: How to use the Comparison Tool", "help5.pdf"),
                           {HelpEntry::video("Video: How to select meals", 3),
                            HelpEntry::video("Video: How to create a weekly menu / grocery list", 6)});
}

void frmCompare::load()
{
    // The last ingredient position is taken once here, and cboKestrinClick places the example
    // foods in list order with it.
    lastIngrPos = st.cat.gLastIngrPos;
    picker->fillLists(); // the lists, the time filter, the categories, the recency captions
    loadingPlan = false;
    mnu2.offerVideos(st);
}

void frmCompare::hidePlanPanel() { fraButtons->hide(); }

// --- rows ---

void frmCompare::chkItemClick(int i)
{
    // The side is re-summed first, so the totals follow the tick either way. A tick opens the
    // picker's choice, telling it whether the row already names a food, and shows the * button
    // only for a named row, plus Recipe for an entree (kind 2). An untick hides the picker's
    // guidance and returns the window to the idle state. For example, ticking a row whose caption
    // names an entree shows its Recipe and * buttons and then runs Enable step 1 for it.
    activeSide = compare::sideOf(i);
    SumEmUp(activeSide);
    if (chkItem[i]->isChecked()) {
        // While an example meal is loading, no choice is opened, and Enable step 1 below is
        // skipped too.
        if (!loadingPlan)
            picker->openChoice(!chkItem[i]->text().isEmpty());
        txtServings[i]->hide();
        if (!chkItem[i]->text().isEmpty()) {
            if (row[size_t(i)].kind == 2)
                cmdRecipe[i]->show();
            cmdPopUp[i]->show();
        }
        currentRow = i;
    } else {
        for (QLabel *g : picker->lblGreen)
            g->hide();
        picker->lblChoice->hide();
        txtServings[i]->hide();
        cmdPopUp[i]->hide();
        cmdRecipe[i]->hide();
        picker->fraTop->hide();
        Enable(kRows, i, 0);
    }
    if (!loadingPlan)
        Enable(kRows, i, 1);
    for (int k = 1; k <= 3; ++k)
        picker->chkGrade[k]->hide();
    picker->chkSingle->hide();
    picker->cmdSearch[0]->hide();
    picker->cmdSearch[1]->hide();
}

void frmCompare::txtServingsChange(int i)
{
    activeSide = compare::sideOf(i);
    // The caption is rebuilt from the row's food and the typed servings before the side is
    // re-summed.
    chkItem[i]->setText(picker::servingsCaption(st.cat, row[size_t(i)], txtServings[i]->text()));
    SumEmUp(activeSide);
}

void frmCompare::cmdPopUpClick(int i)
{
    popupRow = i;
    activeSide = compare::sideOf(i);
    picker->popUpClicked(i);
}

void frmCompare::Enable(int count, int r, int step)
{
    // count is capped at kRows. Step 0 enables the rows and combos and shows the clear buttons.
    // Step 1, only for a ticked row r in 1..kRows, passes r to lockSlotsBut, hides the clear
    // buttons, shows the picker's top panel and disables the combos. Step 2 disables all rows and
    // combos. Any other step changes nothing.
    count = std::min(count, int(kRows));
    auto combos = [this](bool on) {
        cboMP[0]->setEnabled(on);
        cboMP[1]->setEnabled(on);
        cboKestrin->setEnabled(on);
    };
    if (step == 0) {
        setSlotsEnabled(count, true);
        combos(true);
        picker->fraTop->hide();
        fraButtons->show();
        setWindowTitle(QString::fromLatin1(kPromptIdle));
    } else if (step == 1) {
        // An unticked or out-of-range row gets only the idle prompt, so the step 1 that
        // chkItemClick runs after an untick keeps what step 0 set.
        if (r >= 1 && r <= kRows && chkItem[r]->isChecked()) {
            lockSlotsBut(count, r);
            fraButtons->hide();
            picker->fraTop->show();
            combos(false);
            setWindowTitle(QString::fromLatin1(kPromptRow));
        } else {
            setWindowTitle(QString::fromLatin1(kPromptIdle));
        }
    } else if (step == 2) {
        // The amount question is open: no food is chosen meanwhile.
        setSlotsEnabled(count, false);
        fraButtons->hide();
        picker->fraTop->hide();
        combos(false);
        setWindowTitle(QString::fromLatin1(kPromptPanel));
    }
}

void frmCompare::FillInTheBlanks(int r, float amount, int position)
{
    // The row keeps the caption it was filled with, whatever its servings,
    // and a new amount keeps its list name.
    fillWithFood(st.cat, r, amount, position, true);
}

void frmCompare::Clear(int side)
{
    // Resets every row of the side to an unticked row with 1 serving, no caption and no food, then
    // empties and zeroes its totals.
    const int first = compare::firstRowOf(side);
    for (int r = first; r < first + compare::kRowsPerListing; ++r) {
        // The servings are reset before the caption is emptied: a change to them rebuilds the
        // caption through textChanged, and the setText that follows leaves the caption empty.
        txtServings[r]->setText(QStringLiteral("1"));
        chkItem[r]->setText(QString());
        chkItem[r]->setChecked(false);
        row[size_t(r)].pos = 0;
        cmdRecipe[r]->hide();
        cmdPopUp[r]->hide();
    }
    for (QLineEdit *b : std::as_const(totalBox[size_t(side)]))
        b->clear();
    // The totals are zeroed last, after the handlers run by the resets above have re-summed the
    // rows.
    ZeroThemOut(side);
    FoodPicker::setListText(cboKestrin, QString::fromLatin1(kExamplePrompt));
}

void frmCompare::ZeroThemOut(int side) { sideTotals[size_t(side)] = DayTotals(); }

void frmCompare::SumEmUp(int side)
{
    // Every row of the side is passed, ticked or not, with its tick, its servings text and a
    // pointer to its data. SumSlots works out the totals, and ShowTotals formats them for the
    // side's boxes.
    ZeroThemOut(side);
    std::vector<SumSlot> rows;
    const int first = compare::firstRowOf(side);
    for (int r = first; r < first + compare::kRowsPerListing; ++r)
        rows.push_back({chkItem[r]->isChecked(), txtServings[r]->text(), &row[size_t(r)]});
    sideTotals[size_t(side)] = SumSlots(st.cat, rows);
    const DayDisplay d = ShowTotals(sideTotals[size_t(side)]);
    box(side, "txtCalories")->setText(d.calories);
    box(side, "txtTotalFat")->setText(d.fat);
    box(side, "txtCarbs")->setText(d.carbs);
    box(side, "txtProtein")->setText(d.protein);
    box(side, "txtCholesterol")->setText(d.cholesterol);
    box(side, "txtPotassium")->setText(d.potassium);
    box(side, "txtSodium")->setText(d.sodium);
    box(side, "txtSugar")->setText(d.sugars);
    box(side, "txtFiber")->setText(d.fiber);
    box(side, "txtFatPct")->setText(d.fatPct);
    box(side, "txtProteinPct")->setText(d.proteinPct);
    box(side, "txtCarbPct")->setText(d.carbPct);
}

void frmCompare::CloseMe()
{
    // 1 is the comparison window's entry in gWindowOpen. Both sides are emptied before the window
    // closes.
    leavePlanner(1);
    Clear(1);
    Clear(2);
    closeByCode();
}

// --- example meals ---

void frmCompare::cboKestrinClick()
{
    // loadingPlan stays set while the rows are unticked and refilled, so chkItemClick opens no
    // choice for them. Only rows 1..kRowsPerListing are emptied and re-summed, and they stay empty
    // when the chooser's text names no meal. Otherwise the meal's foods fill the rows from 1 in
    // list order; for example, a four-food meal fills rows 1 to 4.
    loadingPlan = true;
    for (int r = 1; r <= compare::kRowsPerListing; ++r) {
        chkItem[r]->setChecked(false);
        txtServings[r]->setText(QStringLiteral("1"));
        chkItem[r]->setText(QString());
        // As a cleared row: an emptied row that is ticked again counts no
        // food while it waits for one.
        row[size_t(r)].pos = 0;
    }
    SumEmUp(1);
    if (const examples::MealRef *meal = examples::findMeal(FoodPicker::listText(cboKestrin))) {
        int k = 0;
        for (const examples::Placed &p : examples::inListOrder(meal->foods(), st.cat, lastIngrPos)) {
            if (k >= compare::kRowsPerListing)
                break; // a meal never reaches Listing #2
            FillInTheBlanks(++k, p.food.amount, p.position);
        }
    }
    loadingPlan = false;
}

// --- export and recipe ---

void frmCompare::cboMPClick(int listing, int index)
{
    // Exports listing 0 or 1 into the daily planner's meal index + 1, so the first combo entry is
    // meal 1. Nothing happens without a window host, or when the window shown is not a daily
    // planner.
    if (index < 0 || index >= int(compare::kMeals.size()) || !st.host)
        return;
    const int meal = index + 1;
    auto *daily = qobject_cast<frmMealPlanner *>(st.host->show(FormId::MealPlanner));
    if (!daily)
        return;
    // The meal's box on the daily planner is unticked before its slots are filled.
    daily->ckMeal[meal]->setChecked(false);
    // After the show: the daily planner's load clears the flag.
    HandOverBuffer &h = st.hand;
    h.gImporting = true;
    // This is a snapshot of every row's tick across both listings; compare::exportPlan pairs each
    // row r to copy with the daily slot k it fills.
    std::array<bool, kRows + 1> ticked{};
    for (int r = 1; r <= kRows; ++r)
        ticked[size_t(r)] = chkItem[r]->isChecked();
    // For each pair, the row's caption goes to the slot's box, and its position, kind, perm
    // serving, servings and name go to hand-over row k before importSlot(k) is called for it.
    for (const auto &[r, k] : compare::exportPlan(listing, meal, ticked)) {
        const FoodSlotData &d = row[size_t(r)];
        daily->chkItem[k]->setText(chkItem[r]->text());
        h.gHandItem[k][1] = d.pos;
        h.gHandItem[k][2] = d.kind;
        h.gHandServing[k][1] = d.permServing;
        h.gHandServing[k][2] = float(num::val(txtServings[r]->text()));
        h.gHandName[k][1] = d.name;
        daily->importSlot(k);
    }
    h.gImporting = false;
    FoodPicker::setListText(cboMP[size_t(listing)], QString::fromLatin1(kMealPrompt));
    st.gWindowOpen[2] = true;
    daily->move(daily->x(), 0);
    daily->move(0, 0);
}
