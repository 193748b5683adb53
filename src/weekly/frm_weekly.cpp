/*
 * Runs the weekly meal planner window. The left side holds food slots whose servings are summed
 * into nutrient totals. The right side lists the saved meals of one meal type (1 to 5) with their
 * days. A food picker below fills the slot being edited. Shared state lives in st.week: its
 * gWeekFilling flag is raised whenever the code itself sets checkboxes or day boxes, so that the
 * signal handlers skip their work. m_mealType, set from either meal list, is checked against 1..5
 * by each right-side handler before it touches the plan. Saving writes the checked slots into one
 * entry of that meal type. The Options menu writes the week as a sheet or hands its items to the
 * grocery window.
 */
#include "frm_weekly.h"
#include "week_menu.h"
#include "week_plan.h"
#include "app/window_host.h"
#include "catalogue/messages.h"
#include "catalogue/state.h"
#include "planner/day_export.h"
#include "planner/picker_logic.h"
#include "platform/numbers.h"
#include "app/window_layout.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

// Title at step 0 of Enable, at start, and when step 1 finds no checked slot to work on.
const char *const frmWeekly::kPromptIdle = "WEEKLY MEAL PLANNER: Click a checkbox, button, or menu option";
// Title at step 1, while one checked slot is being filled.
const char *const frmWeekly::kPromptSlot =
    "WEEKLY MEAL PLANNER: Uncheck the box to cancel or proceed with the directions (follow the green)";
// Title at step 2, when the slots and the right side are shut while a panel is worked through.
const char *const frmWeekly::kPromptPanel = "WEEKLY MEAL PLANNER: Proceed with the directions";

namespace {

// box is the object name of a read-only total and also its key in totalBox; label goes before the
// box and unit after it.
struct TotalBoxDef {
    const char *box;
    const char *label;
    const char *unit;
};
// Four columns under the slots: calories and grams, more grams, the
// shares of the calories, the milligrams.
const TotalBoxDef kTotals[] = {
    {"txtCalories", "Total Daily Calories", ""}, {"txtProtein", "Protein", "grams"},
    {"txtFatPct", "Fat", "% of calories"},       {"txtSodium", "Sodium", "mg"},
    {"txtTotalFat", "Fat", "grams"},             {"txtFiber", "Fiber", "grams"},
    {"txtCarbPct", "Carbs", "% of calories"},    {"txtPotassium", "Potassium", "mg"},
    {"txtCarbs", "Carbs", "grams"},              {"txtSugar", "Sugar", "grams"},
    {"txtProteinPct", "Protein", "% of calories"}, {"txtCholesterol", "Cholesterol", "mg"},
};

// Which meal types the lists offer, in order, with their meal type as data.
void fillMealTypes(QComboBox *c)
{
    // Item data is the meal type, so list index = type - 1; cmdSaveClick and cboSelectSaveClick
    // rely on this when they call setCurrentIndex(m_mealType - 1).
    for (int m = 1; m <= 5; ++m)
        c->addItem(week::mealName(m), m);
}

} // namespace

// buildWindow must run first: load uses the picker it creates, and offers videos through the help
// menu that buildMenus creates.
frmWeekly::frmWeekly(AppState &state) : Form(state, FormId::Weekly)
{
    buildWindow();
    buildMenus();
    load();
}

void frmWeekly::buildWindow()
{
    setWindowTitle(QString::fromLatin1(kPromptIdle));
    auto *scroll = new WindowScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *central = new QWidget(scroll);
    central->setObjectName(QStringLiteral("weeklyContent"));
    auto *outer = new QVBoxLayout(central);
    auto *sides = new QHBoxLayout;
    outer->addLayout(sides);

    // Left side: seven food slots and the meal's totals.
    auto *left = new QVBoxLayout;
    auto *hint = new QLabel(QStringLiteral("To begin, check one of the boxes"), central);
    hint->setObjectName(QStringLiteral("lblHint"));
    // The same bold font is reused later for the "Accepted Meals:" heading.
    QFont bold = hint->font();
    bold.setBold(true);
    hint->setFont(bold);
    left->addWidget(hint);
    auto *slotGrid = new QGridLayout;
    slotGrid->setHorizontalSpacing(4);
    auto *change = new QLabel(QStringLiteral("Change Serving Size"), central);
    change->setObjectName(QStringLiteral("Label14(0)"));
    slotGrid->addWidget(change, 0, 1, 1, 2);
    // Slots are numbered from 1, so element 0 of chkItem, txtServings, cmdPopUp, cmdRecipe and
    // m_slot is not used here.
    for (int i = 1; i <= kSlots; ++i) {
        // A long caption is cut with "…" at the column's edge rather than
        // widening the window.
        chkItem[i] = new CaptionCheckBox(central);
        chkItem[i]->setObjectName(idx("chkItem", i));
        chkItem[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // With the Ignored policy the layout may shrink the box below its text; 380 pixels is the
        // floor.
        chkItem[i]->setMinimumWidth(380);
        // The servings edit is never added to a layout. It only carries the slot's servings text
        // for SumEmUp and for saving, and each change re-sums every slot.
        txtServings[i] = new QLineEdit(QStringLiteral("1"), central);
        txtServings[i]->setObjectName(idx("txtServings", i));
        txtServings[i]->hide();
        cmdPopUp[i] = new QPushButton(QStringLiteral("*"), central);
        cmdPopUp[i]->setObjectName(idx("cmdPopUp", i));
        cmdPopUp[i]->setMaximumWidth(30);
        cmdPopUp[i]->hide();
        keepRoomWhenHidden(cmdPopUp[i]); // a slot is as tall with its buttons as without
        cmdRecipe[i] = new QPushButton(QStringLiteral("Recipe"), central);
        cmdRecipe[i]->setObjectName(idx("cmdRecipe", i));
        cmdRecipe[i]->hide();
        keepRoomWhenHidden(cmdRecipe[i]);
        slotGrid->addWidget(chkItem[i], i, 0);
        slotGrid->addWidget(cmdPopUp[i], i, 1);
        slotGrid->addWidget(cmdRecipe[i], i, 2);
        // toggled also fires when code calls setChecked (Clear, optItemClick), which is why
        // chkItemClick returns at once while gWeekFilling is set.
        connect(chkItem[i], &QCheckBox::toggled, this, [this, i] { chkItemClick(i); });
        connect(txtServings[i], &QLineEdit::textChanged, this, [this] { SumEmUp(); });
        connect(cmdPopUp[i], &QPushButton::clicked, this, [this, i] { picker->popUpClicked(i); });
        connect(cmdRecipe[i], &QPushButton::clicked, this, [this, i] { picker->recipeClicked(i); });
    }
    slotGrid->setColumnStretch(0, 1);
    left->addLayout(slotGrid);
    // The totals sit under the slots, so that a slot caption (an entree's
    // label and its amounts) has the width of the left side.
    auto *totals = new QGridLayout;
    // n runs 0..11. r = n / 4 gives rows 0..2, and c = (n % 4) * 3 gives column groups 0, 3, 6 and
    // 9 of label, box and unit. For example, n = 5 (txtFiber) lands at row 1, column 3, under
    // txtProtein.
    int n = 0;
    for (const TotalBoxDef &def : kTotals) {
        const int r = n / 4, c = (n % 4) * 3;
        ++n;
        auto *edit = new QLineEdit(central);
        edit->setObjectName(QString::fromLatin1(def.box));
        edit->setReadOnly(true);
        fitTotalBox(edit);
        totals->addWidget(new QLabel(QString::fromLatin1(def.label), central), r, c);
        totals->addWidget(edit, r, c + 1);
        totals->addWidget(new QLabel(QString::fromLatin1(def.unit), central), r, c + 2);
        totalBox.insert(QString::fromLatin1(def.box), edit);
    }
    // Column 12 is the first past the twelve used columns; stretching it packs the four groups to
    // the left.
    totals->setColumnStretch(12, 1);
    left->addLayout(totals);
    left->addStretch();
    // The left side gets 3 parts of the width and the right side 2.
    sides->addLayout(left, 3);

    // Right side: the saved meals of one meal type. The meal list, the
    // saved meals and the save panel keep their room while hidden, so that
    // nothing moves as they come and go.
    auto *right = new QVBoxLayout;
    cboSelectMeal = new QComboBox(central);
    keepRoomWhenHidden(cboSelectMeal);
    cboSelectMeal->setObjectName(QStringLiteral("cboSelectMeal"));
    fillMealTypes(cboSelectMeal);
    FoodPicker::setListText(cboSelectMeal, QStringLiteral("Select which meals to view"));
    // activated fires only on a user's choice, not on setCurrentIndex, so the index changes made
    // in cmdSaveClick and cboSelectSaveClick do not re-enter this handler.
    connect(cboSelectMeal, &QComboBox::activated, this, [this](int index) { cboSelectMealClick(index); });
    right->addWidget(cboSelectMeal);
    auto *lblMeal = new QLabel(QStringLiteral("Accepted Meals:"), central);
    lblMeal->setObjectName(QStringLiteral("lblMeal"));
    lblMeal->setFont(bold);
    right->addWidget(lblMeal);
    auto *meals = new QGridLayout;
    auto *lbl1 = new QLabel(QStringLiteral("Meal"), central);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    auto *label9 = new QLabel(QStringLiteral("# of Days"), central);
    label9->setObjectName(QStringLiteral("Label9"));
    meals->addWidget(lbl1, 0, 0);
    meals->addWidget(label9, 0, 1);
    // The group is exclusive, so no button can simply be unchecked; the hidden optItem[0] stands
    // for "no saved meal chosen", and selectNoMeal checks it to clear the choice.
    m_itemGroup = new QButtonGroup(this);
    for (int e = 0; e <= 7; ++e) {
        optItem[e] = new CaptionRadioButton(central);
        optItem[e]->setObjectName(idx("optItem", e));
        m_itemGroup->addButton(optItem[e], e);
        connect(optItem[e], &QRadioButton::clicked, this, [this, e] { optItemClick(e); });
        // Entry 0 gets no day box, so txtDays[0] is never created; every loop over txtDays starts
        // at 1.
        if (e == 0) {
            optItem[0]->setChecked(true);
            optItem[0]->hide();
            continue;
        }
        optItem[e]->hide();
        // A long name is cut with "…" at the column's edge.
        optItem[e]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        optItem[e]->setMinimumWidth(220);
        keepRoomWhenHidden(optItem[e]);
        txtDays[e] = new QLineEdit(QStringLiteral("0"), central);
        txtDays[e]->setObjectName(idx("txtDays", e));
        txtDays[e]->setMaximumWidth(50);
        txtDays[e]->hide();
        keepRoomWhenHidden(txtDays[e]);
        // textChanged fires on each keystroke and on every setText, which is why code that sets a
        // day box either raises gWeekFilling or goes through setDaysBox.
        connect(txtDays[e], &QLineEdit::textChanged, this, [this, e] { txtDaysChange(e); });
        // editingFinished fires on Enter or when the box loses focus.
        connect(txtDays[e], &QLineEdit::editingFinished, this, [this, e] { txtDaysLeave(e); });
        meals->addWidget(optItem[e], e, 0);
        meals->addWidget(txtDays[e], e, 1, Qt::AlignLeft);
    }
    meals->setColumnStretch(0, 1);
    right->addLayout(meals);
    fraAdd = new QGroupBox(central);
    fraAdd->setObjectName(QStringLiteral("fraAdd"));
    auto *add = new QVBoxLayout(fraAdd);
    cboSelectSave = new QComboBox(fraAdd);
    cboSelectSave->setObjectName(QStringLiteral("cboSelectSave"));
    fillMealTypes(cboSelectSave);
    FoodPicker::setListText(cboSelectSave, QStringLiteral("Select which meal this will be saved as"));
    connect(cboSelectSave, &QComboBox::activated, this, [this](int index) { cboSelectSaveClick(index); });
    add->addWidget(cboSelectSave);
    auto *buttons = new QHBoxLayout;
    // Button 0 saves into a free entry and button 1 overwrites the chosen saved meal (see
    // cmdSaveClick).
    const char *captions[] = {"Save as New", "Overwrite existing choice"};
    for (int k = 0; k <= 1; ++k) {
        cmdSave[k] = new QPushButton(QString::fromLatin1(captions[k]), fraAdd);
        cmdSave[k]->setObjectName(idx("cmdSave", k));
        cmdSave[k]->setEnabled(false); // until a meal type or a saved meal is chosen
        buttons->addWidget(cmdSave[k]);
        connect(cmdSave[k], &QPushButton::clicked, this, [this, k] { cmdSaveClick(k); });
    }
    add->addLayout(buttons);
    fraAdd->hide();
    keepRoomWhenHidden(fraAdd);
    right->addWidget(fraAdd);
    right->addStretch();
    sides->addLayout(right, 2);

    // The food picker and its panels, below both sides.
    PickerConfig cfg;
    cfg.nameSearch = false;
    cfg.clearEntryResetsKind = true;
    cfg.nameFromEntryText = {PickList::Entree, PickList::EntreeAllTimeFilter, PickList::EntreeSub,
                             PickList::Grade1,  PickList::Grade2,              PickList::Mega};
    cfg.captionFromEntryText = {PickList::Entree, PickList::Mega};
    cfg.megaForEveryKind = true;
    cfg.amountDouble = true;
    cfg.amountSetsCaption = true;
    cfg.amountUnitDef = true;
    picker = new FoodPicker(st, *this, cfg, central);
    outer->addWidget(picker);
    outer->addStretch();
    scroll->setWidget(central);
    setCentralWidget(scroll);
    // Run last, once the picker and the right side both exist in the focus chain.
    orderTabs();
}

// Tab order is rebuilt so the right side follows the picker. The code walks the focus chain from
// the window, keeps the last widget inside the picker that accepts focus, and then links each
// right-side widget after it in turn.
void frmWeekly::orderTabs()
{
    // The right side is built before the picker: it moves to the picker's end.
    QWidget *last = nullptr;
    for (QWidget *n = nextInFocusChain(); n != this; n = n->nextInFocusChain())
        if (picker->isAncestorOf(n) && n->focusPolicy() != Qt::NoFocus)
            last = n;
    std::vector<QWidget *> right{cboSelectMeal};
    for (int e = 0; e <= 7; ++e) {
        right.push_back(optItem[e]);
        if (e > 0)
            right.push_back(txtDays[e]);
    }
    right.insert(right.end(), {cboSelectSave, cmdSave[0], cmdSave[1]});
    for (QWidget *next : right) {
        setTabOrder(last, next);
        last = next;
    }
}

// The Options entries are numbered 1..5 in the order listed, matching mnu1Click. Enable switches
// entries 2..5 on and off, so the days filter entry stays usable during step 1.
void frmWeekly::buildMenus()
{
    Menu0 = addNamedMenu("&Program", "Menu0");
    mnu0 = addProgramEntries(Menu0, "mnu0", "Main Menu / Close Window", [this] { CloseMe(); });

    Menu1 = addNamedMenu("Options", "Menu1");
    mnu1 = addMenuEntries(Menu1, QStringLiteral("mnu1"),
                          {"Change number of days shown on filter", "&Export to Grocery Planner", "Write Weekly Menu",
                           "Clear &Left Side", "Clear Everything"},
                          [this](int i) { mnu1Click(i); });

    Menu2 = addNamedMenu("Help", "Menu2");
    mnu2 = plannerHelpMenu(st, Menu2, HelpEntry::document("Help: How to use the Weekly Meal Planner", "help7.pdf"),
                           {HelpEntry::video("Video: How to select a meal", 3),
                            HelpEntry::video("Videos: How to create a weekly menu / grocery list", 6)});
}

// Entry 0 of each meal type, which no right-side row shows, is marked unused.
void frmWeekly::load()
{
    picker->fillLists();
    st.week.gWeekFilling = false;
    for (int m = 1; m <= 5; ++m)
        st.week.gWeekUsed[m][0] = false;
    mnu2.offerVideos(st);
}

// --- left side ---

void frmWeekly::enable(int count, int slot, int step) { Enable(count, slot, step); }

// step 0 opens everything again. Step 1 locks all but the given checked slot. Step 2 locks every
// slot and the right side for a panel. count is capped at kSlots, and only slots 1..count are
// touched.
void frmWeekly::Enable(int count, int slot, int step)
{
    count = std::min(count, kSlots);
    auto setOptions = [this](bool on) {
        for (int k = 2; k <= 5; ++k)
            mnu1[k]->setEnabled(on);
    };
    // A saved meal loads into the slots only while no slot is being filled:
    // loading one under an open picker or amount dialog would hand them a
    // slot whose food has changed.
    auto setSavedMeals = [this](bool on) {
        for (int e = 1; e <= 7; ++e)
            optItem[e]->setEnabled(on);
    };
    if (step == 0) {
        Menu1->menuAction()->setEnabled(true);
        fraAdd->show();
        cboSelectMeal->show();
        picker->fraTop->hide();
        Menu2->menuAction()->setEnabled(true);
        setOptions(true);
        setSavedMeals(true);
        setSlotsEnabled(count, true);
        setWindowTitle(QString::fromLatin1(kPromptIdle));
    } else if (step == 1) {
        // Step 1 needs an in-range, checked slot; otherwise only the title changes and every
        // widget keeps its state.
        if (slot < 1 || slot > kSlots || !chkItem[slot]->isChecked()) {
            setWindowTitle(QString::fromLatin1(kPromptIdle));
            return;
        }
        // The slot's own checkbox stays enabled so that unchecking it cancels, as the step 1 title
        // says; its own buttons are disabled below.
        for (int i = 1; i <= count; ++i) {
            if (i == slot)
                continue;
            chkItem[i]->setEnabled(false);
            cmdPopUp[i]->setEnabled(false);
            cmdRecipe[i]->setEnabled(false);
        }
        fraAdd->hide();
        picker->fraTop->show();
        cboSelectMeal->hide();
        setOptions(false);
        setSavedMeals(false);
        cmdPopUp[slot]->setEnabled(false);
        cmdRecipe[slot]->setEnabled(false);
        setWindowTitle(QString::fromLatin1(kPromptSlot));
    } else if (step == 2) {
        fraAdd->hide();
        cboSelectMeal->hide();
        picker->fraTop->hide();
        // Step 2 disables the whole Options menu, not just entries 2..5. Nothing here turns it
        // back on until a later call with step 0.
        Menu1->menuAction()->setEnabled(false);
        setSavedMeals(false);
        setSlotsEnabled(count, false);
        setWindowTitle(QString::fromLatin1(kPromptPanel));
    }
}

// Empties every slot and total. It always ends with gWeekFilling false, whatever it was on entry,
// so a caller that needs the flag must raise it after calling Clear, as optItemClick does.
void frmWeekly::Clear()
{
    WeekPlan &w = st.week;
    for (int i = 1; i <= kSlots; ++i) {
        // Raised so that setChecked and setText below do not run chkItemClick; the servings reset
        // still re-sums through its own signal.
        w.gWeekFilling = true;
        chkItem[i]->setText(QString());
        chkItem[i]->setChecked(false);
        txtServings[i]->setText(QStringLiteral("1"));
        // pos 0 marks the slot empty; optItemClick likewise skips entries with pos <= 0.
        m_slot[size_t(i)].pos = 0;
        cmdRecipe[i]->hide();
        cmdPopUp[i]->hide();
    }
    for (QLineEdit *b : totalBox)
        b->clear();
    w.gWeekFilling = false;
    ZeroThemOut();
}

void frmWeekly::ZeroThemOut() { mealTotals = MealTotals(); }

// Builds one row per slot from its checked state, servings text and slot data. SumMealSlots turns
// the rows into mealTotals, and ShowMealTotals formats them as text for the twelve boxes.
void frmWeekly::SumEmUp()
{
    ZeroThemOut();
    std::vector<SumSlot> rows;
    rows.reserve(kSlots);
    for (int i = 1; i <= kSlots; ++i)
        rows.push_back({chkItem[i]->isChecked(), txtServings[i]->text(), &m_slot[size_t(i)]});
    mealTotals = SumMealSlots(st.cat, rows);
    const MealDisplay d = ShowMealTotals(mealTotals);
    box("txtCalories")->setText(d.calories);
    box("txtTotalFat")->setText(d.fat);
    box("txtCarbs")->setText(d.carbs);
    box("txtProtein")->setText(d.protein);
    box("txtCholesterol")->setText(d.cholesterol);
    box("txtPotassium")->setText(d.potassium);
    box("txtSodium")->setText(d.sodium);
    box("txtSugar")->setText(d.sugars);
    box("txtFiber")->setText(d.fiber);
    box("txtFatPct")->setText(d.fatPct);
    box("txtProteinPct")->setText(d.proteinPct);
    box("txtCarbPct")->setText(d.carbPct);
}

// Checking a slot opens the picker's choice, passing whether the slot already holds a food (has a
// caption). A filled slot shows its pop-up button, and its recipe button only when its kind is 2.
// Unchecking hides the picker's parts and returns the window to step 0.
void frmWeekly::chkItemClick(int i)
{
    if (st.week.gWeekFilling)
        return;
    SumEmUp();
    const bool filled = !chkItem[i]->text().isEmpty();
    if (chkItem[i]->isChecked()) {
        picker->cmdSearch[0]->hide();
        picker->openChoice(filled);
        txtServings[i]->hide();
        if (m_slot[size_t(i)].kind == 2 && filled)
            cmdRecipe[i]->show();
        if (filled)
            cmdPopUp[i]->show();
        m_currentSlot = i;
    } else {
        for (QLabel *g : picker->lblGreen)
            g->hide();
        picker->lblChoice->hide();
        cboSelectMeal->show();
        txtServings[i]->hide();
        cmdPopUp[i]->hide();
        cmdRecipe[i]->hide();
        picker->fraTop->hide();
        picker->fraMega->hide(); // the slot is given up, and its search with it
        Enable(kSlots, i, 0);
    }
    // After an uncheck, this call finds the slot unchecked and only resets the title, so the step
    // 0 state set above stands.
    Enable(kSlots, i, 1);
    for (int k = 1; k <= 3; ++k)
        picker->chkGrade[k]->hide();
    picker->chkSingle->hide();
}

// --- right side ---

void frmWeekly::setDaysBox(int entry, const QString &text)
{
    // The previous flag value is restored rather than cleared, so this also works inside code that
    // already holds the flag raised.
    bool &filling = st.week.gWeekFilling;
    const bool before = filling;
    filling = true;
    txtDays[entry]->setText(text);
    filling = before;
    // Ends the typing record, so the next keystroke in this box takes a fresh baseline.
    m_daysBefore[size_t(entry)].typing = false;
}

void frmWeekly::settleDays()
{
    for (DaysBeforeTyping &d : m_daysBefore)
        d.typing = false;
}

// setChecked does not emit clicked, so the handler is called by hand; for entry 0 it only disables
// Overwrite.
void frmWeekly::selectNoMeal()
{
    optItem[0]->setChecked(true);
    optItemClick(0);
}

void frmWeekly::ShowMeals(int m)
{
    // The right side is cleared first, so an out-of-range meal type leaves it empty.
    ClearRightSide();
    if (m < 1 || m > 5)
        return;
    WeekPlan &w = st.week;
    const bool before = w.gWeekFilling;
    // Raised so the setText calls on the day boxes do not run txtDaysChange and write into the
    // plan.
    w.gWeekFilling = true;
    for (int e = 1; e <= 7; ++e) {
        if (w.gWeekUsed[m][e]) {
            optItem[e]->setText(w.gWeekMealName[m][e]);
            txtDays[e]->setText(num::str(w.gWeekDays[m][e]));
            optItem[e]->show();
            txtDays[e]->show();
        } else {
            // An unused entry stays hidden, with its box at "0".
            txtDays[e]->setText(QStringLiteral("0"));
        }
    }
    w.gWeekFilling = before;
    settleDays();
    selectNoMeal();
}

// Only hides and blanks the rows; neither the plan nor the day box text is changed.
void frmWeekly::ClearRightSide()
{
    for (int e = 1; e <= 7; ++e) {
        optItem[e]->hide();
        txtDays[e]->hide();
        optItem[e]->setText(QString());
    }
}

void frmWeekly::EraseAllListings()
{
    // Leaves meal type 5, the last one fillMealTypes offers, as the current type.
    // keepSaveChoiceTrue then resets the save list unless it already shows that type.
    m_mealType = 5;
    week::eraseWeek(st.week);
    for (int e = 1; e <= 7; ++e) {
        optItem[e]->setText(QString());
        optItem[e]->hide();
        txtDays[e]->hide();
        txtDays[e]->setText(QStringLiteral("0"));
    }
    settleDays();
    selectNoMeal();
    Clear();
    keepSaveChoiceTrue();
}

// The first keystroke of an edit records the entry's days and used flag as a baseline. checkDays
// then judges the new text against all seven boxes. Accepted text is stored capped at 7 and
// rounded by num::roundHalfEven, and the entry counts as used only when the value is non-zero.
void frmWeekly::txtDaysChange(int index)
{
    WeekPlan &w = st.week;
    const int m = m_mealType;
    if (w.gWeekFilling || m < 1 || m > 5)
        return;
    DaysBeforeTyping &typed = m_daysBefore[size_t(index)];
    // The baseline holds through the whole edit until setDaysBox, settleDays or leaving the box
    // clears typing.
    if (!typed.typing)
        typed = {true, w.gWeekDays[m][index], w.gWeekUsed[m][index]};
    const DaysBeforeTyping before = typed;
    std::array<QString, 8> boxes;
    for (int k = 1; k <= 7; ++k)
        boxes[size_t(k)] = txtDays[k]->text();
    const week::DaysVerdict verdict = week::checkDays(boxes, index);
    if (verdict == week::DaysVerdict::Unfinished)
        return; // a number still being typed stands for no days yet
    if (verdict == week::DaysVerdict::Accepted) {
        const double v = num::val(boxes[size_t(index)]);
        w.gWeekDays[m][index] = int16_t(num::roundHalfEven(std::min(v, 7.0)));
        w.gWeekUsed[m][index] = v != 0;
        return;
    }
    // Refused: the meal gets back the days it had before the typing began,
    // not those of a number typed on the way ("1" of "12").
    w.gWeekDays[m][index] = before.days;
    w.gWeekUsed[m][index] = before.used;
    if (verdict == week::DaysVerdict::OverSeven)
        st.dialogs.message(QStringLiteral("Sum of days for this meal (") + week::mealName(m) +
                           QStringLiteral(") cannot exceed 7!"));
    else
        st.dialogs.message(QStringLiteral("The number of days for this meal (") + week::mealName(m) +
                           QStringLiteral(") cannot be negative!"));
    // setDaysBox shows the restored days without re-entering this handler.
    setDaysBox(index, num::str(before.days));
}

void frmWeekly::txtDaysLeave(int index)
{
    // The typing record ends before the checks, so it ends even when the box is left while no meal
    // type is chosen.
    m_daysBefore[size_t(index)].typing = false;
    const int m = m_mealType;
    if (st.week.gWeekFilling || m < 1 || m > 5)
        return;
    // A box left holding a number not yet typed out shows the days the
    // meal has.
    if (week::daysUnfinished(txtDays[index]->text()))
        setDaysBox(index, num::str(st.week.gWeekDays[m][index]));
}

// Entry 0 only disables Overwrite. Any other entry is loaded into the slots. Each slot with a
// positive position gets its kind, amount, name and servings, is checked, and gets a caption. Kind
// 2 reads "name: shown amount unit out of permServing unit"; other kinds use the list name and the
// unit from picker::unitOf.
void frmWeekly::optItemClick(int index)
{
    if (index == 0) {
        cmdSave[1]->setEnabled(false);
        return;
    }
    const int m = m_mealType;
    if (m < 1 || m > 5)
        return;
    Clear();
    cmdSave[1]->setEnabled(true);
    WeekPlan &w = st.week;
    const Catalogue &cat = st.cat;
    // Raised after Clear, since Clear lowers it; this stops the setChecked calls below from
    // opening the picker.
    w.gWeekFilling = true;
    for (int i = 1; i <= 7; ++i) {
        // Indexed as meal type, entry, slot; the stored position is mapped through gAlphaID to the
        // id used by the other catalogue arrays.
        const int pos = w.gWeekItem[m][index][i];
        if (pos <= 0)
            continue;
        FoodSlotData &slot = m_slot[size_t(i)];
        slot.pos = int16_t(pos);
        slot.kind = w.gWeekItemKind[m][index][i];
        slot.permServing = w.gWeekItemAmount[m][index][i];
        slot.name = w.gWeekItemName[m][index][i];
        const float servings = w.gWeekItemServings[m][index][i];
        txtServings[i]->setText(num::str(servings));
        const int id = cat.gAlphaID[pos];
        const QString amount = num::strD(ShownAmount(num::widen(servings), cat.gServingSize[id]));
        chkItem[i]->setChecked(true);
        cmdPopUp[i]->show();
        if (slot.kind == 2) {
            cmdRecipe[i]->show();
            chkItem[i]->setText(cat.gName[id] + QStringLiteral(":   ") + amount + u' ' +
                                cat.gServingUnit[id] + QStringLiteral(" out of ") + num::str(slot.permServing) +
                                u' ' + cat.gServingUnit[id]);
        } else {
            chkItem[i]->setText(cat.gListName[id] + QStringLiteral(":   ") + amount + u' ' +
                                picker::unitOf(cat, id));
        }
    }
    // One sum once every slot is set, although each servings setText above has already re-summed.
    SumEmUp();
    w.gWeekFilling = false;
    fraAdd->show();
}

// Button 0 needs a free entry and fewer than 7 days used across the type. Button 1 takes the
// checked saved meal. The checked slots are then written into that entry, merged with matching
// meals, and the right side and the slots are reset.
void frmWeekly::cmdSaveClick(int index)
{
    const int m = m_mealType;
    if (m < 1 || m > 5)
        return;
    WeekPlan &w = st.week;
    int e = 0;
    if (index == 0) {
        e = week::firstFreeEntry(w, m);
        if (e == 0) {
            st.dialogs.message(QStringLiteral("No more spaces are available for this meal.  Please select a different "
                                              "meal, or overwrite an existing meal"));
            return;
        }
        const int used = week::daysUsed(w, m);
        if (used >= 7) {
            st.dialogs.message(
                QStringLiteral("You have all 7 days allocated!  Please reallocate the number of days and re-save"));
            return;
        }
        // Shows the save type in the view list; ShowMeals also clears the saved meal choice.
        cboSelectMeal->setCurrentIndex(m - 1);
        ShowMeals(m);
        // For example, with 4 days used, free = 3: "5" repeats the question, "2" gives 2 days, and
        // an empty, non-numeric or fractional answer such as "2.5" ends the save with kNoCancel.
        // With free = 1 the single day is taken without asking.
        const int free = 7 - used;
        int days = 1;
        if (free > 1) {
            for (;;) {
                const QString answer = st.dialogs.input(
                    QStringLiteral("How many days will you eat this meal?  Number must be between 1 and ") +
                    num::str(free));
                const double v = num::val(answer);
                if (answer.isEmpty() || !num::isNumber(answer) || v != std::floor(v)) {
                    st.dialogs.message(QString::fromLatin1(kNoCancel));
                    return;
                }
                if (v >= 1 && v <= free) {
                    days = int(v);
                    break;
                }
            }
        }
        w.gWeekDays[m][e] = int16_t(days);
        setDaysBox(e, num::str(days));
    } else {
        // checkedId is 0 for the hidden "no meal" button and -1 when none is checked; neither is
        // overwritten.
        e = m_itemGroup->checkedId();
        if (e < 1 || e > 7)
            return;
        w.gWeekMealName[m][e].clear();
    }

    // Row 0 stays default; rows 1..kSlots carry each slot's checked state, data and servings.
    std::array<week::MealRow, 8> rows;
    for (int row = 1; row <= kSlots; ++row)
        rows[size_t(row)] = {chkItem[row]->isChecked(), m_slot[size_t(row)],
                             float(num::val(txtServings[row]->text()))};
    week::writeMeal(w, m, e, rows);
    // A non-zero result is the entry whose days changed in the merge, so its box is refreshed to
    // the new count.
    if (const int into = week::mergeWeekMeals(w, m, week::MergeForm::Save, e))
        setDaysBox(into, num::str(w.gWeekDays[m][into]));

    if (w.gWeekUsed[m][e] && !w.gWeekMealName[m][e].isEmpty()) {
        optItem[e]->setText(w.gWeekMealName[m][e]);
        optItem[e]->show();
        txtDays[e]->show();
    } else {
        // A merged or empty save leaves no saved meal in its entry (an
        // empty one is taken out by its day box below).
        optItem[e]->hide();
        txtDays[e]->hide();
    }
    Clear();
    selectNoMeal();
    // gWeekFilling is false here, so this setText is handled by txtDaysChange like a typed "0".
    if (w.gWeekMealName[m][e].isEmpty())
        txtDays[e]->setText(QStringLiteral("0"));
    settleDays();
    fraAdd->hide();
}

// The save list may stay as it is only while it shows the current meal type; otherwise it returns
// to its prompt and Save as New is disabled until a type is chosen again.
void frmWeekly::keepSaveChoiceTrue()
{
    if (cboSelectSave->currentIndex() >= 0 && cboSelectSave->currentData().toInt() == m_mealType)
        return;
    FoodPicker::setListText(cboSelectSave, QStringLiteral("Select which meal this will be saved as"));
    cmdSave[0]->setEnabled(false);
}

void frmWeekly::cboSelectMealClick(int index)
{
    if (index < 0)
        return;
    WeekPlan &w = st.week;
    w.gWeekFilling = true;
    // Taken from the item data, not from the index.
    m_mealType = cboSelectMeal->itemData(index).toInt();
    ShowMeals(m_mealType);
    w.gWeekFilling = false;
    fraAdd->hide();
    selectNoMeal();
    keepSaveChoiceTrue();
}

void frmWeekly::setSelectMealText(const QString &text)
{
    // A text no item shows (index -1) changes nothing.
    const int i = cboSelectMeal->findText(text);
    if (i < 0)
        return;
    cboSelectMeal->setCurrentIndex(i);
    // Run even when the text was already shown, so that a writer of the week
    // always finds the meal type it names on the right side.
    cboSelectMealChange();
}

// Acts only while gWeekChanged is set. It then sets meal type 1 and shows its saved meals.
void frmWeekly::cboSelectMealChange()
{
    WeekPlan &w = st.week;
    if (!w.gWeekChanged)
        return;
    w.gWeekFilling = true;
    m_mealType = 1;
    ShowMeals(1);
    w.gWeekFilling = false;
    keepSaveChoiceTrue();
}

void frmWeekly::cboSelectSaveClick(int index)
{
    if (index < 0)
        return;
    WeekPlan &w = st.week;
    // Choosing a save type also moves the view list to the same type (setCurrentIndex does not
    // fire activated) and lists its meals, so a new save is made next to its siblings.
    m_mealType = cboSelectSave->itemData(index).toInt();
    w.gWeekFilling = true;
    cboSelectMeal->setCurrentIndex(m_mealType - 1);
    ShowMeals(m_mealType);
    w.gWeekFilling = false;
    cmdSave[0]->setEnabled(true);
    // Overwrite stays off until a saved meal of this type is picked.
    cmdSave[1]->setEnabled(false);
}

// --- menus ---

void frmWeekly::mnu1Click(int index)
{
    // Cases follow the order of the Options entries built in buildMenus.
    switch (index) {
    case 1: picker->changeDaysFilter(); break;
    case 2: ExportGP(); break;
    case 3: WriteForm(); break;
    case 4: Clear(); break;
    case 5:
        if (st.dialogs.askYesNo(QStringLiteral("Are you REALLY sure that you want to clear everything?")))
            EraseAllListings();
        break;
    default: break;
    }
}

void frmWeekly::CloseMe()
{
    // The week is emptied through week::emptyOnClose before the planner is left and the window
    // closed.
    week::emptyOnClose(st.week);
    leavePlanner(4);
    closeByCode();
}

// --- weekly menu ---

void frmWeekly::WriteForm()
{
    // t holds the days of each meal type 1..5; writing needs at least one of them non-zero.
    const week::MealDays t = week::daysPerMeal(st.week);
    bool any = false;
    for (int m = 1; m <= 5; ++m)
        any = any || t[size_t(m)] != 0;
    if (!any) {
        st.dialogs.message(QStringLiteral("You must have at least one meal selected before writing the form"));
        return;
    }
    // days is the divisor for the per-day averages; per the message below, it counts only
    // breakfast, lunch and supper.
    const int days = week::daysOfWeek(t);
    if (days <= 0) {
        st.dialogs.message(QStringLiteral("Only the mini-meals have days.  The averages per day are counted over the "
                                          "days of breakfast, lunch and supper: give at least one of them days "
                                          "before writing the form"));
        return;
    }
    // Meals whose own totals fit may still add up, over their days and meal
    // types, to averages no Single holds: such a menu is not written.
    if (!TotalsHeld(week::SumItAllUp(st.cat, st.week, days))) {
        st.dialogs.message(QStringLiteral("The averages per day of this week are too large to be written.  Lower the "
                                          "amounts of its largest meals, then write the menu again."));
        return;
    }
    // The warning is shown but does not stop the writing.
    const QString warning = week::daysWarning(t);
    if (!warning.isEmpty())
        st.dialogs.message(warning);
    try {
        wb::Workbook book;
        week::WriteWeekSheet(book.sheet(1), st.cat, st.week, days,
                             QLocale::system().toString(st.today(), QLocale::ShortFormat));
        // The workbook is kept in lastMenu only after the sheet was written without an exception.
        lastMenu = book;
        st.output.show(book, QStringLiteral("Weekly Menu"));
    } catch (const std::exception &) {
        // Any std::exception from building or showing the workbook ends here, with only a message.
        st.dialogs.message(QStringLiteral("Error writing file.  Please try again.!"));
    }
}

// --- the week to the grocery planner ---

void frmWeekly::ExportGP()
{
    // After a Yes, the handover flags are raised and the grocery window is shown through st.host.
    // If the host is missing or the window is not a GroceryImportTarget, nothing is imported, but
    // the flags are still lowered at the end.
    if (!st.dialogs.askYesNo(
            QStringLiteral("Are you sure you really want to export to the GROCERY List (this action cannot be undone!)?")))
        return;
    HandOverBuffer &h = st.hand;
    h.gImporting = true;
    h.gGroceryDays = 0;
    QStringList notAdded;
    try {
        auto *grocery = st.host ? dynamic_cast<GroceryImportTarget *>(st.host->show(FormId::Grocery)) : nullptr;
        st.gHandOverBusy = true;
        if (grocery) {
            st.gWindowOpen[3] = true;
            const WeekPlan &w = st.week;
            for (int m = 1; m <= 5; ++m)
                for (int e = 1; e <= 7; ++e) {
                    if (!w.gWeekUsed[m][e])
                        continue;
                    for (int i = 1; i <= 7; ++i) {
                        const FoodSlotData item{w.gWeekItem[m][e][i], w.gWeekItemKind[m][e][i],
                                                w.gWeekItemAmount[m][e][i], w.gWeekItemName[m][e][i]};
                        if (item.pos < 1)
                            continue;
                        // The quantity comes from the item's servings and the days of its saved
                        // meal.
                        const float q =
                            handover::groceryQuantity(st.cat, item, w.gWeekItemServings[m][e][i], w.gWeekDays[m][e]);
                        // Each food that ImportItem refuses is named once, however many meals hold
                        // it.
                        if (!grocery->ImportItem(item, q) && !notAdded.contains(item.name))
                            notAdded << item.name;
                    }
                }
        }
    } catch (const std::exception &e) {
        // Whatever stopped the export, the grocery planner is left usable.
        h.gImporting = false;
        st.gHandOverBusy = false;
        st.dialogs.message(QStringLiteral("The export to the grocery planner stopped (%1); the rows filled so far "
                                          "stay filled.")
                               .arg(QString::fromLocal8Bit(e.what())));
        return;
    }
    // The normal path lowers the same two flags as the exception path before reporting the foods
    // that were not added.
    h.gImporting = false;
    st.gHandOverBusy = false;
    if (!notAdded.isEmpty())
        st.dialogs.message(handover::notAddedMessage(notAdded));
}
