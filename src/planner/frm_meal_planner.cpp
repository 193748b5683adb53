/*
 * Builds and runs the daily meal planner window: numbered food slots grouped into five meals, a
 * grid of day totals, and a food picker whose panels open in a band above the meals. Ticking a
 * slot, ticking a meal box and editing servings all lead to chkItemClick or txtServingsChange,
 * which recompute the totals with SumEmUp and move the window between its idle, slot and panel
 * states through Enable. The day's state lives in st.daily (slot data, remembered ticks, current
 * slot). The flags mealToggling, mealSyncing, examplePlanChosen, planLoading and
 * st.hand.gImporting tell the shared handlers which caller is ticking a box. Example and saved
 * plans empty the day and refill it, and the menus save plans, write a journal, stamp entree dates
 * and hand the day to the weekly or grocery planners.
 */
#include "frm_meal_planner.h"
#include "app/list_choice.h"
#include "picker_logic.h"
#include "journal.h"
#include "saved_plans.h"
#include "day_export.h"
#include "entree_dates.h"
#include "export_targets.h"
#include "week_export.h"
#include "catalogue/example_meals.h"
#include "catalogue/messages.h"
#include "catalogue/textproc.h"
#include "app/help_menu.h"
#include "app/window_host.h"
#include "app/window_layout.h"
#include "catalogue/state.h"
#include "platform/db.h"
#include "platform/numbers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLocale>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <optional>

// Window title while no slot is being filled; Enable step 0 puts it back, and so does step 1 when
// the slot is not ticked.
const char *const frmMealPlanner::kPromptIdle = "DAILY MEAL PLANNER: Click a checkbox, button, or a menu option";
// Window title set by Enable step 1, while one ticked slot has the picker open and every other
// control is locked.
const char *const frmMealPlanner::kPromptSlot =
    "DAILY MEAL PLANNER: Uncheck the box to cancel or proceed with the directions (follow the green)";
// Window title set by Enable step 2, while a panel has taken over and all slots and both option
// menus are disabled.
const char *const frmMealPlanner::kPromptPanel = "DAILY MEAL PLANNER: Proceed with the directions";

namespace {

// Meals: first and last slot of meal type 1..5.
constexpr int kMealFirst[6] = {0, 1, 8, 15, 22, 25};
// Index 0 is unused in both tables so that meal numbers 1..5 index them directly. The main meals
// have seven slots each and the mini-meals three each.
constexpr int kMealLast[6] = {0, 7, 14, 21, 24, 27};
// Returns the meal a slot belongs to by finding the first meal whose last slot is not below it.
// For example, slot 10 is past 7 but within 14, so it gives 2. Any slot past 27 falls through to
// 5.
int mealOf(int slot)
{
    for (int m = 1; m <= 5; ++m)
        if (slot <= kMealLast[m])
            return m;
    return 5;
}

// Twips of the original layout to pixels.
int px(int twips) { return twips / 15; }

// The band above the meals where the food picker and its panels open (the
// Mega Filter over the picker, the name search or the plan chooser in a
// strip below it); the first prompt sits
// in it while no panel is open. The meals keep the original arrangement
// (three meals side by side, the two mini-meals below) at a tighter pitch,
// so that the day, its band and its totals fit a laptop screen.
constexpr int kBandHeight = 166;
// kBandHeight minus this gap (162) is the full height of the Mega Filter panel, so 4 pixels stay
// clear above the first meal titles at 166.
constexpr int kBandGap = 4; // between the band's panels and the meals' titles
constexpr int kSlotPitch = 30;                       // from one slot to the next
constexpr int kMealHeader = 30;                      // a meal's title above its slots
// The meal title sits kMealHeader (30) above the first slot, so the main meals' first slot is at
// 196 and their titles start exactly at the band's bottom.
constexpr int kMainTop = kBandHeight + kMealHeader;  // first slot of the three meals
// Seven main-meal slots plus a second title row: 196 + 210 + 30 = 436.
constexpr int kMiniTop = kMainTop + 7 * kSlotPitch + kMealHeader; // first slot of the mini-meals
// The three mini-meal slots end the day at 436 + 90 = 526, the day area's minimum height.
constexpr int kDayHeight = kMiniTop + 3 * kSlotPitch;
// The strip below the picker's panel where the name search and the plan
// chooser open, each in one row, so that neither covers the picker.
constexpr int kPlanStripHeight = 52;
// 166 - 4 - 52 = 110: the picker and amount panels fill the top 110 pixels, and the plan strip
// takes the next 52.
constexpr int kPickerHeight = kBandHeight - kBandGap - kPlanStripHeight;
// The three meals stand side by side a column apart, the two mini-meals
// below them between the columns. A column uses the width a laptop screen
// gives, so that a slot's caption (food, amount and yield) is shortened only
// when it truly does not fit.
constexpr int kDayLeft = 8;
// Three columns of 430 plus the left margin give the day area its minimum width of 1298.
constexpr int kColumnPitch = 430;
// A slot's check box fills its column but for its "*" and "R" buttons.
constexpr int kSlotWidth = kColumnPitch - 2 * (255 / 15) - 18;

// One total box: the box's object name (its key in totalBox), the label text on its left and the
// unit text on its right.
struct TotalBoxDef {
    const char *box;
    const char *label;
    const char *unit;
};
// Order matters: addBox fills the grid column by column, five rows each, so the position in this
// table decides where a box appears.
const TotalBoxDef kTotals[] = {
    {"txtCalories", "Total Daily Calories", ""},
    {"txtTotalFat", "Fat", "grams"},
    {"txtSatFat", "Sat. Fat", "grams"},
    {"txtCarbs", "Carbs", "grams"},
    {"txtProtein", "Protein", "grams"},
    {"txtFiber", "Fiber", "grams"},
    {"txtSugars", "Sugars", "grams"},
    {"txtCholesterol", "Cholesterol", "milligrams"},
    {"txtSodium", "Sodium", "milligrams"},
    {"txtPotassium", "Potassium", "milligrams"},
    {"txtFatPct", "Fat", "% of calories"},
    {"txtCarbPct", "Carbs", "% of calories"},
    {"txtProteinPct", "Protein", "% of calories"},
    {"txtMCTPct", "MCT", "% of calories"},
    {"txtpoints", "Pts", ""},
};
// Also indexed by position in SumEmUp and WriteJournal, so the order here must match the order of
// DayDisplay::vitamin and JournalTotals::vitamins.
const TotalBoxDef kVitamins[kVitaminCount] = {
    {"txtVitA", "Vitamin A", "%"},      {"txtVitB", "Vitamin B6", "%"},     {"txtVitB12", "Vitamin B12", "%"},
    {"txtVitC", "Vitamin C", "%"},      {"txtVitD", "Vitamin D", "%"},      {"txtCalcium", "Calcium", "%"},
    {"txtFolate", "Folate", "%"},       {"txtIron", "Iron", "%"},           {"txtRiboflavin", "Riboflavin", "%"},
    {"txtZinc", "Zinc", "%"},           {"txtMagnesium", "Magnesium", "%"}, {"txtThiamin", "Thiamin", "%"},
    {"txtNiacin", "Niacin", "%"},       {"txtPhosphorous", "Phosphorous", "%"}, {"txtCopper", "Copper", "%"},
};

} // namespace

// Order is required: buildMenus and load both use widgets made by buildWindow (picker, cboCustom),
// and load calls mnu2, which buildMenus creates.
frmMealPlanner::frmMealPlanner(AppState &state) : Form(state, FormId::MealPlanner)
{
    buildWindow();
    buildMenus();
    load();
}

// The slot most recently ticked by the user, set in chkItemClick.
int frmMealPlanner::currentSlot() const { return st.daily.currentSlot; }

// Indexes st.daily.slot directly with the 1-based slot number, with no range check.
FoodSlotData &frmMealPlanner::slotData(int i) { return st.daily.slot[size_t(i)]; }

void frmMealPlanner::buildWindow()
{
    setWindowTitle(QString::fromLatin1(kPromptIdle));
    auto *central = new QWidget(this);
    auto *outer = new QHBoxLayout(central);
    auto *left = new QVBoxLayout;

    // The day: five meals of food slots at the original grid.
    auto *day = new QWidget(central);
    day->setObjectName(QStringLiteral("dayArea"));
    // 8 + 3 * 430 by 526, which keeps every meal column and the mini-meal row inside the area.
    day->setMinimumSize(kDayLeft + 3 * kColumnPitch, kDayHeight);
    lblIntro = new QLabel(QStringLiteral("To begin, check one of the boxes"), day);
    lblIntro->setObjectName(QStringLiteral("lblIntro"));
    // Places the first prompt in the band at (8, 83), where the picker panels later open;
    // chkItemClick hides it once the picker opens.
    lblIntro->move(px(120), kBandHeight / 2);
    QFont introFont = lblIntro->font();
    introFont.setBold(true);
    lblIntro->setFont(introFont);
    lblIntro->adjustSize();

    const char *meals[] = {"Breakfast", "Lunch", "Supper", "Morning Mini-Meal", "Afternoon Mini-Meal"};
    // The mini-meals sit between the columns: 8 + 430*9/20 = 201 and 8 + 430*8/5 = 696.
    const int mealLeft[] = {kDayLeft, kDayLeft + kColumnPitch, kDayLeft + 2 * kColumnPitch,
                            kDayLeft + kColumnPitch * 9 / 20, kDayLeft + kColumnPitch * 8 / 5};
    const int mealTop[] = {kMainTop, kMainTop, kMainTop, kMiniTop, kMiniTop};
    for (int m = 1; m <= 5; ++m) {
        const int x = mealLeft[m - 1];
        const int y = mealTop[m - 1];
        // ckMeal, like the slot arrays, is indexed from 1, while lbl1 is indexed from 0.
        ckMeal[m] = new QCheckBox(day);
        ckMeal[m]->setObjectName(idx("ckMeal", m));
        // The meal box and its title share the header row 30 pixels above the meal's first slot.
        ckMeal[m]->move(x, y - 30);
        connect(ckMeal[m], &QCheckBox::toggled, this, [this, m] { ckMealClick(m); });
        lbl1[m - 1] = new QLabel(QString::fromLatin1(meals[m - 1]), day);
        lbl1[m - 1]->setObjectName(idx("lbl1", m - 1));
        QFont f = lbl1[m - 1]->font();
        f.setBold(true);
        lbl1[m - 1]->setFont(f);
        lbl1[m - 1]->move(x + 22, y - 30);
        lbl1[m - 1]->adjustSize();
        auto *change = new QLabel(QStringLiteral("Change Serving Size"), day);
        change->setObjectName(idx("lblChangeServing", m));
        QFont cf = change->font();
        cf.setPointSizeF(cf.pointSizeF() * 0.8);
        change->setFont(cf);
        change->adjustSize();
        // Over the column of "*" and "R" buttons, ending with it.
        change->move(x + kSlotWidth + 2 * px(255) + 4 - change->width(), y - change->height() - 2);
        for (int i = kMealFirst[m]; i <= kMealLast[m]; ++i) {
            // Slots step down by kSlotPitch from the meal's first slot; for example slot 10 (third
            // of Lunch) is at 196 + 60 = 256.
            const int top = y + kSlotPitch * (i - kMealFirst[m]);
            chkItem[i] = new CaptionCheckBox(day);
            chkItem[i]->setObjectName(idx("chkItem", i));
            chkItem[i]->setGeometry(x, top, kSlotWidth, px(375));
            // The servings box is never shown, but its text is read by SumEmUp, SavePlan, the
            // journal and the exports as the slot's servings, so it must stay numeric text.
            txtServings[i] = new QLineEdit(QStringLiteral("1"), day);
            txtServings[i]->setObjectName(idx("txtServings", i));
            txtServings[i]->hide();
            cmdPopUp[i] = new QPushButton(QStringLiteral("*"), day);
            cmdPopUp[i]->setObjectName(idx("cmdPopUp", i));
            // The "*" button starts 2 pixels after the check box (x + 380), and the "R" button
            // follows at x + 399, both 17 pixels square.
            cmdPopUp[i]->setGeometry(x + kSlotWidth + 2, top + 4, px(255), px(255));
            cmdPopUp[i]->hide();
            cmdRecipe[i] = new QPushButton(QStringLiteral("R"), day);
            cmdRecipe[i]->setObjectName(idx("cmdRecipe", i));
            cmdRecipe[i]->setGeometry(x + kSlotWidth + px(255) + 4, top + 4, px(255), px(255));
            cmdRecipe[i]->hide();
            // Each lambda captures the slot number by value, so every widget reports its own slot
            // to the shared handler.
            connect(chkItem[i], &QCheckBox::toggled, this, [this, i] { chkItemClick(i); });
            connect(txtServings[i], &QLineEdit::textChanged, this, [this, i] { txtServingsChange(i); });
            connect(cmdPopUp[i], &QPushButton::clicked, this, [this, i] { picker->popUpClicked(i); });
            connect(cmdRecipe[i], &QPushButton::clicked, this, [this, i] { picker->recipeClicked(i); });
        }
    }
    left->addWidget(day);

    // The day's totals.
    auto *totals = new QGridLayout;
    totals->setVerticalSpacing(2);
    totals->setHorizontalSpacing(4); // six columns of boxes wide enough for their totals fit the day's width
    int r = 0, c = 0;
    // Captures r and c by reference so that each call advances the shared grid cursor.
    auto addBox = [&](const TotalBoxDef &def) {
        auto *label = new QLabel(QString::fromLatin1(def.label), central);
        auto *edit = new QLineEdit(central);
        edit->setObjectName(QString::fromLatin1(def.box));
        edit->setReadOnly(true);
        fitTotalBox(edit);
        auto *unit = new QLabel(QString::fromLatin1(def.unit), central);
        totals->addWidget(label, r, c);
        totals->addWidget(edit, r, c + 1);
        totals->addWidget(unit, r, c + 2);
        // Registers the box under its object name; the totals and the journal later look up these
        // boxes by the same names.
        totalBox.insert(QString::fromLatin1(def.box), edit);
        // After five rows the cursor moves three grid columns right (label, box, unit), so each
        // column of boxes takes three grid columns.
        if (++r == 5) {
            r = 0;
            c += 3;
        }
    };
    // Totals come first, then vitamins, so the vitamins fill the later columns of the grid.
    for (const TotalBoxDef &def : kTotals)
        addBox(def);
    for (const TotalBoxDef &def : kVitamins)
        addBox(def);
    left->addLayout(totals);
    left->addStretch();
    outer->addLayout(left, 1);

    // The food picker, and the plan panel inside its search frame. Its
    // panels open in the band above the meals.
    PickerConfig cfg;
    // The picker's search opens in one row so that it fits the plan strip.
    cfg.searchInOneRow = true;
    picker = new FoodPicker(st, *this, cfg, central);
    picker->hide();
    fraButtons = new QGroupBox(central);
    fraButtons->setObjectName(QStringLiteral("fraButtons"));
    fraButtons->setFlat(true);
    auto *plans = new QHBoxLayout(fraButtons);
    plans->setContentsMargins(0, 0, 0, 0);
    cboKestrin = new QComboBox(fraButtons);
    cboKestrin->setObjectName(QStringLiteral("cboKestrin"));
    // The example captions are the texts that cboKestrinClick later passes to examples::findDay.
    cboKestrin->addItems(examples::dayCaptions());
    FoodPicker::setListText(cboKestrin, QStringLiteral("Select an Example Kestrin Tavosh' Meal Plan"));
    cboCustom = new QComboBox(fraButtons);
    cboCustom->setObjectName(QStringLiteral("cboCustom"));
    FoodPicker::setListText(cboCustom, QStringLiteral("Select a Custom Meal Plan"));
    cmdCancelMealPlan = new QPushButton(QStringLiteral("Cancel"), fraButtons);
    cmdCancelMealPlan->setObjectName(QStringLiteral("cmdCancelMealPlan"));
    // A plan replaces the day only when chosen from the open list.
    ActOnlyOnListChoice(cboKestrin);
    ActOnlyOnListChoice(cboCustom);
    plans->addWidget(cboKestrin);
    plans->addWidget(cboCustom);
    plans->addWidget(cmdCancelMealPlan);
    plans->addStretch();
    // fraButtons goes inside the picker's search frame, which is why mnuDMPClick case 3 shows
    // fraSearch to reveal the plan chooser.
    picker->addToSearchFrame(fraButtons);
    connect(cboKestrin, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            cboKestrinClick();
    });
    // The index is checked in cboCustomClick, which also checks the plan number stored on the
    // item.
    connect(cboCustom, &QComboBox::activated, this, [this](int index) { cboCustomClick(index); });
    connect(cmdCancelMealPlan, &QPushButton::clicked, this, [this] {
        // Step 0 re-enables all slots, menus and meal boxes, undoing the lock taken when the plan
        // chooser opened.
        Enable(kSlots, 1, 0);
        fraButtons->hide();
        picker->fraSearch->hide();
    });
    // The picker's panels are moved into the day area so that they overlay the band above the
    // meals. Filling their background keeps the intro label and other controls from showing
    // through.
    for (QGroupBox *panel : {picker->fraTop, picker->fraSelect, picker->fraSearch, picker->fraMega}) {
        panel->setParent(day);
        panel->setAutoFillBackground(true);
        panel->hide();
    }
    picker->fraTop->setGeometry(0, 0, day->minimumWidth(), kPickerHeight);
    picker->fraSelect->setGeometry(0, 0, day->minimumWidth(), kPickerHeight);
    picker->fraMega->setGeometry(0, 0, day->minimumWidth(), kBandHeight - kBandGap);
    // The search strip sits just below the picker panels, from 110 to 162, so the name search or
    // the plan chooser never covers the picker.
    picker->fraSearch->setGeometry(0, kPickerHeight, day->minimumWidth(), kPlanStripHeight);
    // Stacking, bottom to top: the picker, the amount dialog, the plan
    // chooser or name search, the Mega Filter.
    picker->fraSelect->raise();
    picker->fraSearch->raise();
    picker->fraMega->raise();
    setCentralWidget(central);
}

void frmMealPlanner::buildMenus()
{
    MenuProgram = addNamedMenu("&Program", "MenuProgram");
    // Closing through CloseMe also empties the day and leaves the planner through leavePlanner.
    mnuFile = addProgramEntries(MenuProgram, "mnuFile", "&Main Menu / Close Window", [this] { CloseMe(); });

    Menu1 = addNamedMenu("&Options", "Menu1");
    // The entries are numbered from 1 in this order, matching the cases of mnuDMPClick. Enable
    // switches entries 2 to 6 on and off but never entry 1.
    mnuDMP = addMenuEntries(Menu1, QStringLiteral("mnuDMP"),
                            {"Change number of days shown on filter",
                             "Update Entree's 'Date Last Cooked' field to today' date", "Select a &Meal Plan",
                             "&Write Daily Journal", "&Save Meal Plan", "&Clear Everything"},
                            [this](int i) { mnuDMPClick(i); });
    Menu2 = addNamedMenu("&Import/Export", "Menu2");
    mnuExport = addMenuEntries(Menu2, QStringLiteral("mnuExport"),
                               {"Open Comparison Tool", "Export to &Weekly Planner", "Export to &Grocery Planner"},
                               [this](int i) { mnuExportClick(i); });

    Menu3 = addNamedMenu("Help", "Menu3");
    mnu2 = plannerHelpMenu(st, Menu3, HelpEntry::document("Help: How to use the Daily Meal Planner", "help6.pdf"),
                           {HelpEntry::video("Video: How to select meals", 3),
                            HelpEntry::video("Video: How to create a weekly menu / grocery list", 6)});
}

// Reads the saved plans, then fills the picker's lists and the custom plan list. If a hand-over is
// running it stops after reading the plans.
void frmMealPlanner::load()
{
    try {
        ReadSavedPlans(st);
    } catch (const db::Error &e) {
        // With the count at zero every loop over saved plans does nothing, so the window still
        // opens without them.
        st.plans.gMenuCount = 0;
        st.dialogs.message(QStringLiteral("Error: the saved meal plans could not be read from the database (") +
                           e.describe() + QStringLiteral("). The planner works without them."));
    }
    if (st.gHandOverBusy)
        return;
    // cboKestrinClick uses this catalogue position to order an example plan's foods, so examples
    // follow the catalogue as it stood when the window loaded.
    lastIngrPosAtLoad = st.cat.gLastIngrPos;
    picker->fillLists();
    cboCustom->clear();
    for (int k = 1; k <= st.plans.gMenuCount; ++k)
        cboCustom->addItem(st.plans.gMenuTitle[k], k);
    FoodPicker::setListText(cboCustom, QStringLiteral("Select a Custom Meal Plan"));
    mealToggling = false;
    st.hand.gImporting = false;
    mnu2.offerVideos(st);
}

void frmMealPlanner::hidePlanPanel() { fraButtons->hide(); }

// --- slots ---

void frmMealPlanner::chkItemClick(int i)
{
    // Serves both user ticks and imports. During an import the slot's contents come from the
    // hand-over buffer and the picker is not opened.
    DailyPlannerMemory &m = st.daily;
    HandOverBuffer &h = st.hand;
    FoodSlotData &slot = m.slot[size_t(i)];
    if (h.gImporting) {
        // Column 1 of gHandItem holds the catalogue position and column 2 the kind; gHandServing
        // column 1 is the permanent serving and column 2 the servings shown.
        slot.pos = h.gHandItem[i][1];
        slot.kind = h.gHandItem[i][2];
        slot.permServing = h.gHandServing[i][1];
        slot.name = h.gHandName[i][1];
        txtServings[i]->setText(num::str(h.gHandServing[i][2]));
        cmdPopUp[i]->show();
        if (slot.kind == 2)
            cmdRecipe[i]->show();
        // Step 0 keeps every control enabled while an import fills slot after slot.
        Enable(kSlots, i, 0);
        SumEmUp();
    } else {
        // Totals are recomputed before the picker opens, so they already count or drop this slot's
        // food.
        SumEmUp();
        if (chkItem[i]->isChecked()) {
            if (!examplePlanChosen && !mealToggling) {
                lblIntro->hide();
                // The argument tells the picker whether the slot already has a caption, that is,
                // whether it already holds a food. A tick made by an example plan or by a meal box
                // does not open the picker.
                picker->openChoice(!chkItem[i]->text().isEmpty());
            }
            txtServings[i]->hide();
            cmdPopUp[i]->show();
            // Recorded even when the picker is not opened, so the picker and the plan loaders can
            // find the slot ticked last.
            m.currentSlot = int16_t(i);
            if (slot.kind == 2)
                cmdRecipe[i]->show();
        } else {
            // Unticking cancels the slot's pick: the green guides and the choice label the picker
            // showed are hidden.
            for (QLabel *g : picker->lblGreen)
                g->hide();
            picker->lblChoice->hide();
            cmdPopUp[i]->hide();
            cmdRecipe[i]->hide();
            Enable(kSlots, i, 0);
        }
    }
    // A meal box switching its slots is not a user's choice, so the remembered tick is left alone.
    // Switching Lunch off and on again therefore restores exactly the slots that were ticked
    // before.
    if (!mealToggling) {
        m.slotTicked[size_t(i)] = chkItem[i]->isChecked() ? 1 : 0;
        const int meal = mealOf(i);
        bool any = false;
        // A meal box should be ticked when at least one of its slots is remembered as ticked. For
        // example, unticking the last ticked Lunch slot unticks the Lunch box.
        for (int j = kMealFirst[meal]; j <= kMealLast[meal] && !any; ++j)
            any = m.slotTicked[size_t(j)] == 1;
        if (!ckMeal[meal]->isChecked() && any) {
            // mealSyncing stops ckMealClick from reacting to this change, which would otherwise
            // rewrite every slot of the meal.
            mealSyncing = true;
            ckMeal[meal]->setChecked(true);
        } else if (ckMeal[meal]->isChecked() && !any) {
            mealSyncing = true;
            ckMeal[meal]->setChecked(false);
        }
        mealSyncing = false;
    }
    if (!examplePlanChosen && !h.gImporting)
        Enable(kSlots, i, 1);
    if (mealToggling)
        Enable(kSlots, i, 0);
    for (int k = 1; k <= 3; ++k)
        picker->chkGrade[k]->hide();
    picker->chkSingle->hide();
}

void frmMealPlanner::importSlot(int i)
{
    // setChecked on a box that is already ticked emits no toggled signal, so the handler is called
    // directly; otherwise the signal calls it.
    if (chkItem[i]->isChecked())
        chkItemClick(i);
    else
        chkItem[i]->setChecked(true);
}

void frmMealPlanner::ckMealClick(int k)
{
    // Ignores the change made by chkItemClick while it brings the meal box in line with its slots.
    if (mealSyncing)
        return;
    mealToggling = true;
    const bool on = ckMeal[k]->isChecked();
    for (int j = kMealFirst[k]; j <= kMealLast[k]; ++j)
        chkItem[j]->setChecked(st.daily.slotTicked[size_t(j)] == 1 && on);
    mealToggling = false;
}

void frmMealPlanner::txtServingsChange(int i)
{
    // An unticked slot keeps its caption; the caption is rebuilt from the new servings only for a
    // ticked slot.
    if (!chkItem[i]->isChecked())
        return;
    chkItem[i]->setText(picker::servingsCaption(st.cat, st.daily.slot[size_t(i)], txtServings[i]->text()));
    SumEmUp();
}

// step 0 unlocks the window, step 1 locks it to one ticked slot while the picker is in use, and
// step 2 hands it to a panel. slot is read only by step 1, and count is limited to kSlots.
void frmMealPlanner::Enable(int count, int slot, int step)
{
    count = std::min(count, kSlots);
    if (step == 0) {
        setSlotsEnabled(count, true);
        // Entry 1 (the days filter) stays enabled in every step.
        for (int i = 2; i <= 6; ++i)
            mnuDMP[i]->setEnabled(true);
        Menu1->menuAction()->setEnabled(true);
        Menu2->menuAction()->setEnabled(true);
        picker->fraTop->hide();
        for (int k = 1; k <= 5; ++k)
            ckMeal[k]->setEnabled(true);
        setWindowTitle(QString::fromLatin1(kPromptIdle));
    } else if (step == 1) {
        // Step 1 with a slot out of range or unticked locks nothing and only sets the idle title.
        if (slot >= 1 && slot <= kSlots && chkItem[slot]->isChecked()) {
            lockSlotsBut(count, slot);
            picker->fraTop->show();
            Menu2->menuAction()->setEnabled(false);
            for (int i = 2; i <= 6; ++i)
                mnuDMP[i]->setEnabled(false);
            for (int k = 1; k <= 5; ++k)
                ckMeal[k]->setEnabled(false);
            setWindowTitle(QString::fromLatin1(kPromptSlot));
        } else {
            setWindowTitle(QString::fromLatin1(kPromptIdle));
        }
    } else if (step == 2) {
        // Unlike step 1, this also disables the Options menu itself.
        Menu1->menuAction()->setEnabled(false);
        Menu2->menuAction()->setEnabled(false);
        setSlotsEnabled(count, false);
        picker->fraTop->hide();
        for (int k = 1; k <= 5; ++k)
            ckMeal[k]->setEnabled(false);
        setWindowTitle(QString::fromLatin1(kPromptPanel));
    }
}

void frmMealPlanner::FillInTheBlanks(int slot, float amount, int position)
{
    // Forwards to fillWithFood with its last flag false.
    fillWithFood(st.cat, slot, amount, position, false);
}

void frmMealPlanner::Clear()
{
    for (int i = 1; i <= kSlots; ++i) {
        // Each uncheck of a ticked box runs chkItemClick, so totals and locks are updated slot by
        // slot as the day empties.
        txtServings[i]->setText(QStringLiteral("1"));
        chkItem[i]->setText(QString());
        chkItem[i]->setChecked(false);
        // An emptied slot is no longer remembered as ticked: a slot a meal box
        // had switched off would otherwise come back, empty, with the next tick
        // of that meal box.
        st.daily.slotTicked[size_t(i)] = 0;
        st.daily.slot[size_t(i)].pos = 0;
        cmdRecipe[i]->hide();
        cmdPopUp[i]->hide();
    }
    for (int k = 1; k <= 5; ++k)
        ckMeal[k]->setChecked(false);
    // Only the totals are blanked here; ZeroThemOut below resets the stored totals and the box
    // colours.
    for (const char *name : {"txtCalories", "txtTotalFat", "txtSatFat", "txtCarbs", "txtProtein", "txtFiber",
                             "txtSugars", "txtCholesterol", "txtSodium", "txtPotassium", "txtProteinPct", "txtFatPct",
                             "txtMCTPct", "txtCarbPct"})
        box(name)->clear();
    // When a plan is being loaded, the list texts are kept so that the chosen plan's name stays
    // shown.
    if (!planLoading) {
        FoodPicker::setListText(cboKestrin, QStringLiteral("Select an Example Kestrin Tavosh' Meal Plan"));
        FoodPicker::setListText(cboCustom, QStringLiteral("Select a Custom Meal Plan"));
    }
    picker->lblGreen[0]->hide();
    ZeroThemOut();
}

void frmMealPlanner::CloseMe()
{
    // Leaves the planner before the day is cleared, then closes the window.
    leavePlanner(2);
    Clear();
    closeByCode();
}

// --- totals ---

void frmMealPlanner::ZeroThemOut()
{
    // Resets the stored totals and returns the four coloured boxes to the window colour, since
    // SumEmUp only gives them a colour when it runs.
    dayTotals = DayTotals();
    for (const char *name : {"txtSodium", "txtCholesterol", "txtPotassium", "txtFiber"})
        FoodPicker::setBackColour(box(name), kColourWindow);
}

void frmMealPlanner::SumEmUp()
{
    // ZeroThemOut's totals; the four coloured boxes get their colours below,
    // so they are not cleared first (a colour is a style put on anew).
    dayTotals = DayTotals();
    std::vector<SumSlot> rows;
    rows.reserve(kSlots);
    // Unticked slots are passed too, with their ticked flag false, and SumSlots receives the flag
    // for each. The pointers refer into st.daily.slot and are used only during the call.
    for (int i = 1; i <= kSlots; ++i)
        rows.push_back({chkItem[i]->isChecked(), txtServings[i]->text(), &st.daily.slot[size_t(i)]});
    dayTotals = SumSlots(st.cat, rows);
    const DayDisplay d = ShowTotals(dayTotals);
    box("txtCalories")->setText(d.calories);
    box("txtTotalFat")->setText(d.fat);
    box("txtCarbs")->setText(d.carbs);
    box("txtProtein")->setText(d.protein);
    box("txtFiber")->setText(d.fiber);
    box("txtSatFat")->setText(d.satFat);
    box("txtSugars")->setText(d.sugars);
    box("txtCholesterol")->setText(d.cholesterol);
    box("txtSodium")->setText(d.sodium);
    box("txtPotassium")->setText(d.potassium);
    box("txtMCTPct")->setText(d.mctPct);
    box("txtFatPct")->setText(d.fatPct);
    box("txtProteinPct")->setText(d.proteinPct);
    box("txtCarbPct")->setText(d.carbPct);
    FoodPicker::setBackColour(box("txtSodium"), d.sodiumColour);
    FoodPicker::setBackColour(box("txtCholesterol"), d.cholesterolColour);
    FoodPicker::setBackColour(box("txtPotassium"), d.potassiumColour);
    FoodPicker::setBackColour(box("txtFiber"), d.fiberColour);
    // The vitamins are filled by position, so kVitamins and DayDisplay::vitamin must list them in
    // the same order.
    for (int k = 0; k < kVitaminCount; ++k)
        box(kVitamins[k].box)->setText(d.vitamin[size_t(k)]);
    box("txtpoints")->setText(d.points);
}

// --- menus ---

void frmMealPlanner::mnuDMPClick(int i)
{
    switch (i) {
    case 1: picker->changeDaysFilter(); break;
    case 2: UpdateDates(); break;
    case 3:
        // The plan chooser lives inside the search frame, so the frame is shown with no title and
        // its name search part hidden.
        picker->fraSearch->show();
        picker->fraSearch->setTitle(QString());
        picker->fraSearchSub1->hide();
        fraButtons->show();
        break;
    case 4: WriteJournal(); break;
    case 5: SavePlan(); break;
    case 6:
        Clear();
        // After a full clear the window returns to the idle state; slot 0 is ignored by step 0.
        Enable(kSlots, 0, 0);
        break;
    default: break;
    }
}

// --- example and saved plans ---

// A plan, example or saved, first empties the day: Clear with the plan
// lists' texts kept, then every slot unticked, uncaptioned, one serving.
void frmMealPlanner::emptyDayForPlan()
{
    // Clear runs with planLoading set so that the list the plan was chosen from keeps showing its
    // name.
    planLoading = true;
    Clear();
    planLoading = false;
    for (int j = 1; j <= kSlots; ++j) {
        chkItem[j]->setChecked(false);
        chkItem[j]->setText(QString());
        txtServings[j]->setText(QStringLiteral("1"));
    }
}

void frmMealPlanner::cboKestrinClick()
{
    // While set, each slot the example ticks neither opens the picker nor locks the other slots.
    examplePlanChosen = true;
    emptyDayForPlan();
    // An example caption with no matching day leaves the day empty.
    if (const examples::Day *day = examples::findDay(FoodPicker::listText(cboKestrin))) {
        for (int meal = 1; meal <= 5; ++meal) {
            // c starts one before the meal's first slot and is incremented before each fill. For
            // example Lunch starts at 7, fills 8 to 14, then stops when c reaches 14, so extra
            // foods are dropped.
            int c = kMealFirst[meal] - 1;
            // mealForType maps the planner's meal number to the example day's own meal index.
            const auto &foods = day->meals[examples::mealForType(meal)];
            for (const examples::Placed &p : examples::inListOrder(foods, st.cat, lastIngrPosAtLoad)) {
                if (c >= kMealLast[meal])
                    break; // a meal never runs past its slots
                FillInTheBlanks(++c, p.food.amount, p.position);
            }
        }
    }
    examplePlanChosen = false;
}

void frmMealPlanner::cboCustomClick(int index)
{
    if (index < 0)
        return;
    // The plan number comes from the item's data set in load or SavePlan. A number outside
    // 1..gMenuCount is ignored, so a stale item cannot index past the saved plans.
    const int m = cboCustom->itemData(index).toInt();
    if (m < 1 || m > st.plans.gMenuCount)
        return;
    emptyDayForPlan();
    const SavedMealPlans &plans = st.plans;
    const Catalogue &cat = st.cat;
    for (int j = 1; j <= kSlots; ++j) {
        FoodSlotData &d = st.daily.slot[size_t(j)];
        const int target = plans.gMenuTarget[m][j];
        // A saved target outside 0..kMaxRecordID, or not found in the catalogue, gives position 0.
        const int16_t position = target >= 0 && target <= kMaxRecordID ? cat.gAlphaPos[target] : 0;
        if (plans.gMenuCheckbox[m][j] == 1 && position == 0) {
            // The saved food is no longer in the catalogue: the slot stays empty.
            d = FoodSlotData();
            continue;
        }
        // The kind decides the caption below: 1 gives "name:   amount unit" and 2 gives "name:
        // amount out of permServing unit", with a recipe button.
        d.kind = plans.gMenuSelector[m][j];
        if (d.kind == 2)
            cmdRecipe[j]->show();
        d.pos = position;
        d.name = plans.gMenuName[m][j];
        d.permServing = plans.gMenuPermServing[m][j];
        txtServings[j]->setText(num::str(plans.gMenuServing[m][j]));
        // The servings text is set before the tick, so the slot is counted with the plan's
        // servings.
        chkItem[j]->setChecked(plans.gMenuCheckbox[m][j] == 1);
        const int id = cat.gAlphaID[d.pos];
        const double s = num::val(txtServings[j]->text());
        // The amount is the food's serving size times the servings; for example a serving size of
        // 2 and servings of 1.5 give 3 before CutTo.
        const QString a = num::strD(CutTo(num::widen(cat.gServingSize[id]) * s, 3));
        if (d.kind == 1)
            chkItem[j]->setText(d.name + QStringLiteral(":   ") + a + u' ' + picker::unitOf(cat, id));
        else if (d.kind == 2)
            chkItem[j]->setText(d.name + QStringLiteral(":   ") + a + QStringLiteral(" out of ") +
                                num::str(d.permServing) + u' ' + cat.gServingUnit[id]);
    }
    // Unlocks whatever the ticks above locked; step 0 ignores the slot argument.
    Enable(kSlots, kSlots + 1, 0);
    fraButtons->hide();
    picker->fraSearch->hide();
}

void frmMealPlanner::SavePlan()
{
    // The memory copy holds the plans listed; a plan beyond it is refused
    // before anything is written.
    if (st.plans.gMenuCount >= SavedMealPlans::kMaxPlans) {
        st.dialogs.message(QStringLiteral("You already have %1 saved meal plans, the most that can be kept.  "
                                          "No more meal plans can be saved.")
                               .arg(SavedMealPlans::kMaxPlans));
        return;
    }
    // "0" marks an answer that must be asked again, so the loop repeats until a usable name comes
    // back.
    QString name = QStringLiteral("0");
    QString tooLong; // a title over 50 characters comes back for shortening
    while (name == u"0") {
        // A name refused as too long is offered again for editing; any other retry starts from an
        // empty field.
        name = st.dialogs.input(QStringLiteral("What name do you want to call this meal plan (50 char max)?"), {},
                                tooLong);
        tooLong.clear();
        // A title of blanks only is as empty as none (it would be listed as
        // an empty line), however long and whatever was saved before.
        if (name.trimmed().isEmpty()) {
            st.dialogs.message(QStringLiteral("You cannot hit cancel or save as a null field.  Save has been canceled!"));
            return;
        }
        // Comparison is exact, so a name differing only in case is accepted.
        for (int i = 1; i <= st.plans.gMenuCount; ++i)
            if (name == st.plans.gMenuTitle[i]) {
                st.dialogs.message(QStringLiteral("You have used that name already!  Please select a different name."));
                name = QStringLiteral("0");
            }
        if (name.size() > 50) {
            st.dialogs.message(QStringLiteral("The name can have at most 50 characters.  Please select a shorter name."));
            tooLong = name;
            name = QStringLiteral("0");
        }
    }
    // Index 0 is unused so that rows are numbered like the slots.
    std::vector<PlanSlot> rows(kSlots + 1);
    for (int j = 1; j <= kSlots; ++j) {
        PlanSlot &p = rows[size_t(j)];
        p.ticked = chkItem[j]->isChecked();
        p.servings = float(num::val(txtServings[j]->text()));
        p.data = st.daily.slot[size_t(j)];
        // The catalogue ID is saved as the target; cboCustomClick maps it back to a position
        // through gAlphaPos.
        p.target = st.cat.gAlphaID[p.data.pos];
    }
    int n = 0;
    try {
        // SavePlanRow returns the new plan's number, stored as item data just like the plans
        // listed by load.
        n = SavePlanRow(st, name, rows);
    } catch (const db::Error &e) {
        st.dialogs.message(db::failureText(e, QString::fromLatin1(kWriteFailed)));
        return;
    }
    // The list gets the new plan only once the save succeeded, and it becomes the shown item.
    cboCustom->addItem(name, n);
    cboCustom->setCurrentIndex(cboCustom->count() - 1);
}

// --- daily journal ---

void frmMealPlanner::WriteJournal()
{
    // Index 0 is unused so that rows are numbered like the slots.
    std::vector<JournalSlot> rows(kSlots + 1);
    for (int i = 1; i <= kSlots; ++i)
        rows[size_t(i)] = {chkItem[i]->isChecked(), txtServings[i]->text(), st.daily.slot[size_t(i)]};
    JournalTotals t;
    // The journal takes the totals as the boxes show them, so it must run after SumEmUp has filled
    // them.
    t.calories = box("txtCalories")->text();
    t.proteinPct = box("txtProteinPct")->text();
    t.carbPct = box("txtCarbPct")->text();
    t.fatPct = box("txtFatPct")->text();
    t.mctPct = box("txtMCTPct")->text();
    t.satFat = box("txtSatFat")->text();
    t.cholesterol = box("txtCholesterol")->text();
    t.sodium = box("txtSodium")->text();
    t.potassium = box("txtPotassium")->text();
    t.fiber = box("txtFiber")->text();
    t.sugars = box("txtSugars")->text();
    for (int k = 0; k < kVitaminCount; ++k)
        t.vitamins[size_t(k)] = box(kVitamins[k].box)->text();
    // TotalsHeld reads the stored totals rather than the box texts.
    t.held = TotalsHeld(dayTotals);
    try {
        wb::Workbook book;
        ::WriteJournal(book.sheet(1), st.cat, rows, t, QLocale::system().toString(st.today(), QLocale::ShortFormat));
        // The workbook is kept after it is shown.
        lastJournal = book;
        st.output.show(book, QStringLiteral("Daily Journal"));
    } catch (const std::exception &e) {
        st.dialogs.message(QStringLiteral("The daily journal could not be written: ") + QString::fromUtf8(e.what()));
    }
}

// --- exports and the date-cooked record ---

namespace {
// Runs its step when the procedure ends, whichever way it ends.
struct OnExit {
    std::function<void()> step;
    // Each use gives it a step, so the destructor always has something to call.
    ~OnExit() { step(); }
};
} // namespace

void frmMealPlanner::mnuExportClick(int i)
{
    switch (i) {
    case 1:
        // Marks the comparison window as open, then shows it through the window host if one
        // exists.
        if (!st.gWindowOpen[1])
            st.gWindowOpen[1] = true;
        if (st.host)
            st.host->show(FormId::Compare);
        break;
    case 2: ExportWeekly(); break;
    case 3: ExportGrocery(); break;
    default: break;
    }
}

void frmMealPlanner::ExportGrocery()
{
    if (!st.dialogs.askYesNo(QStringLiteral(
            "Are you sure you reall want to export to the GROCERY List (this action cannot be undone!)?")))
        return;
    HandOverBuffer &h = st.hand;
    // Whichever return is taken below, the import and hand-over flags are cleared when the
    // procedure ends.
    const OnExit done{[this] {
        st.hand.gImporting = false;
        st.gHandOverBusy = false;
    }};
    // While set, chkItemClick fills slots from the hand-over buffer, and load stops early because
    // gHandOverBusy is set.
    h.gImporting = true;
    h.gGroceryDays = 0;
    st.gHandOverBusy = true;
    const QString failed = QStringLiteral("Not an acceptable answer!  Import failed!");
    // Repeats until at least one day is given; a cancelled or unreadable answer ends the export.
    while (h.gGroceryDays < 1) {
        const std::optional<int> days =
            handover::readDays(st.dialogs.input(QStringLiteral("How many days do you want to eat this menu?")));
        if (!days) {
            st.dialogs.message(failed);
            return;
        }
        h.gGroceryDays = int16_t(*days);
    }
    auto *grocery = st.host ? dynamic_cast<GroceryImportTarget *>(st.host->show(FormId::Grocery)) : nullptr;
    // If the grocery window cannot be shown as an import target, nothing is exported.
    if (!grocery)
        return;
    st.gWindowOpen[3] = true;
    QStringList notAdded;
    try {
        for (int k = 1; k <= kSlots; ++k) {
            const FoodSlotData &slot = st.daily.slot[size_t(k)];
            // Only ticked slots that hold a catalogue position are exported.
            if (!chkItem[k]->isChecked() || slot.pos < 1)
                continue;
            // The quantity is worked out from the slot's food, its servings and the number of
            // days.
            const float q = handover::dayQuantity(st.cat, slot, num::val(txtServings[k]->text()), h.gGroceryDays);
            // A food the grocery list refuses is named once in the report, however many slots hold
            // it.
            if (!grocery->ImportItem(slot, q) && !notAdded.contains(slot.name))
                notAdded << slot.name;
        }
    } catch (const std::exception &) {
        st.dialogs.message(failed);
        return;
    }
    h.gImporting = false;
    st.gHandOverBusy = false;
    if (!notAdded.isEmpty())
        st.dialogs.message(handover::notAddedMessage(notAdded));
}

void frmMealPlanner::ExportWeekly()
{
    WeekPlan &w = st.week;
    // The most days any one meal of the week plan already uses.
    const int used = dayweek::largestDaysUsed(w);
    if (used >= 7) {
        st.dialogs.message(QStringLiteral("One of the meals already has 7 days selected.  You cannot import until "
                                          "every meal has less than 7 days selected!"));
        return;
    }
    const OnExit done{[this] {
        st.week.gWeekChanged = false;
        st.week.gWeekFilling = false;
    }};
    w.gWeekChanged = true;
    // Days still free in the week; for example 4 used leaves 3, so the answer must be 1 to 3. With
    // one free day the question is not asked.
    const int free = 7 - used;
    int days = 1;
    // Each answer outside 1..free is asked again; a cancelled or unreadable answer ends the
    // export.
    if (free > 1) {
        days = 0;
        while (days < 1 || days > free) {
            const std::optional<int> d = handover::readDays(st.dialogs.input(
                QStringLiteral("How many days are you going to eat this? (Number must be between 1 and ") +
                num::str(free)));
            if (!d) {
                st.dialogs.message(QString::fromLatin1(kNoCancel));
                return;
            }
            days = *d;
        }
    }
    auto *weekly = st.host ? dynamic_cast<WeekMealListTarget *>(st.host->show(FormId::Weekly)) : nullptr;
    // If the weekly window cannot be shown as a target, the week is left unchanged.
    if (!weekly)
        return;
    dayweek::Day day;
    // Every slot is passed with its tick, its data and its servings; writeDay receives the day and
    // the number of days.
    for (int k = 1; k <= kSlots; ++k)
        day[size_t(k)] = {chkItem[k]->isChecked(), st.daily.slot[size_t(k)],
                          float(num::val(txtServings[k]->text()))};
    dayweek::writeDay(w, day, days);
    st.gWindowOpen[4] = true;
    // gWeekFilling is true only while setSelectMealText runs, since the exit step clears it when
    // this procedure returns.
    w.gWeekFilling = true;
    weekly->setSelectMealText(QStringLiteral("Breakfast"));
}

void frmMealPlanner::UpdateDates()
{
    // Collects the catalogue IDs of ticked kind-2 slots that hold a food. An entree in two slots
    // appears twice.
    std::vector<int> ids;
    for (int k = 1; k <= kSlots; ++k) {
        const FoodSlotData &slot = st.daily.slot[size_t(k)];
        if (chkItem[k]->isChecked() && slot.kind == 2 && slot.pos > 0)
            ids.push_back(st.cat.gAlphaID[size_t(slot.pos)]);
    }
    EntreeDates::UpdateDates(st, ids);
}
