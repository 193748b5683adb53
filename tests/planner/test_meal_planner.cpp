// The daily planner window: steps, slots, meal boxes, the food picker, the
// amount dialog, the recipe button, the days filter, load and close.
#include "window_test.h"
#include "app/form.h"
#include "app/window_host.h"
#include "catalogue/messages.h"
#include "planner/frm_meal_planner.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTest>
#include <QWheelEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryFile>
#include <QToolTip>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <ostream>
#include <QApplication>

namespace {

// Fixture that writes a settings row, four ingredients and four entrees into the test database,
// then opens the planner with the cookbook and splash forms replaced by stubs. Tests reach the
// window through w and the shared state through st().
class Planner : public PickerWindowTest<frmMealPlanner> {
protected:
    void SetUp() override
    {
        db.setSettings();
        // Ingredient 1's "I3" of 30 is the days filter: the days-filter test shows 30 as the
        // current value and writes the new one back into I3 of ID 1. "May be eaten" puts Apple and
        // Egg in the eaten-by-themselves list, which holds exactly these two.
        db.addIngredient(1, "Apple", {{"Serving Size", 1}, {"Serving Measurement", "each"}, {"Calories", 95},
                                      {"May be eaten", 1}, {"I3", 30}, {"Sodium Grams", 1}});
        // Egg is measured in "Unit", so its captions use the unit definition: 2 servings read
        // "Egg:   2 large egg".
        db.addIngredient(2, "Egg", {{"Serving Size", 2}, {"Serving Measurement", "Unit"},
                                    {"Unit definition", "large egg"}, {"Calories", 70}, {"May be eaten", 1}});
        // Flour has no "May be eaten", so the single-food list leaves it out, while name search
        // still finds it.
        db.addIngredient(3, "Flour", {{"Serving Size", 3}, {"Serving Measurement", "Tbs"}, {"Calories", 100}});
        // A Serving Size of 0 is taken as 1 when the slot is filled. 2 servings show as "2 tsp"
        // and give 2 × 2300 = 4600 sodium.
        db.addIngredient(4, "Salt", {{"Serving Size", 0}, {"Serving Measurement", "tsp"}, {"Sodium Grams", 2300}});
        // Beef Chili's grade "A" passes the first grade filter. Its "Entree Beef" flag puts it
        // under the "Beef Dish" category.
        db.addEntree(10000, "Beef Chili", {{"Serving Size", 1}, {"Serving Descriptor", "cup"}, {"Total Servings", 6},
                                           {"Calories", 300}, {"Grade 1", "A"}, {"Grade 2", "I"}, {"I1", 1},
                                           {"I2", 1}, {"I3", 2020}, {"Entree Beef", 1}});
        // Crock Stew is the only entree with both grades "I", so the second grade filter lists it
        // alone. Its 31 days since cooking keep it in the recency list at the 30-day setting.
        // "Crock Pot" makes it the only entree of that category.
        db.addEntree(10001, "Crock Stew", {{"Serving Size", 3}, {"Serving Descriptor", "cup"}, {"Total Servings", 4},
                                           {"Calories", 200}, {"Grade 1", "I"}, {"Grade 2", "I"}, {"I1", 2},
                                           {"I2", 12}, {"I3", 2026}, {"Crock Pot", 1}, {"Entree Beef", 1}});
        // The first grade filter does not take the lower-case "a" as "A". At 30 days since
        // cooking, the recency list drops it until the filter is set to 7 days.
        db.addEntree(10002, "Quick Salad", {{"Serving Size", 1}, {"Serving Descriptor", "bowl"},
                                            {"Total Servings", 2}, {"Calories", 150}, {"Grade 1", "a"},
                                            {"Grade 2", "I"}, {"I1", 2}, {"I2", 13}, {"I3", 2026}});
        // Grade "B" passes the first grade filter, but the recency filter removes it. Grade plus
        // recency therefore leaves Beef Chili alone.
        db.addEntree(10003, "Recent Roast", {{"Serving Size", 1}, {"Serving Descriptor", "slice"},
                                             {"Total Servings", 8}, {"Calories", 250}, {"Grade 1", "B"},
                                             {"Grade 2", "C"}, {"I1", 3}, {"I2", 10}, {"I3", 2026}});
        openApp();
    }
    // w is a guarded pointer. A test that has already deleted the window leaves it null, so it is
    // not deleted twice.
    void TearDown() override
    {
        if (w)
            delete w.data();
    }
    // Used by SetUp and by tests that change the database first. Those tests delete the window and
    // reset host, then call this so the new window loads the changed records.
    void openApp()
    {
        loadApp();
        registerWindow<frmMealPlanner>(FormId::MealPlanner);
        registerStub(FormId::Cookbook, cookbook);
        registerStub(FormId::Splash, splash);
        w = show(FormId::MealPlanner);
        ASSERT_TRUE(w);
    }

    // Stubs for the cookbook and splash forms. Tests read how often each was opened (count) and,
    // for the cookbook, the entree position and whether the planner opened it.
    Opened cookbook, splash;
};

} // namespace

// Ticking an empty slot moves the window into the slot step. The picker opens, every other slot,
// every meal box and the second menu lock, and unticking undoes all of it.
TEST_F(Planner, TickingASlotGuidesTheNextStep)
{
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    child<QCheckBox>("chkItem(3)")->click();
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptSlot);
    EXPECT_TRUE(shown(w->picker->fraTop));
    EXPECT_TRUE(shown(w->picker->fraChoice));
    // lblGreen[1] is the guide mark beside the food kinds in fraChoice.
    EXPECT_TRUE(shown(w->picker->lblGreen[1]));
    EXPECT_FALSE(shown(w->lblIntro));
    EXPECT_TRUE(w->chkItem[3]->isEnabled());
    // The slot's "*" amount button stays disabled while the slot holds no food.
    EXPECT_FALSE(w->cmdPopUp[3]->isEnabled());
    // Slots 1, 4 and 27 sample the first slot, the ticked slot's neighbour and the last slot of
    // the day.
    for (int i : {1, 4, 27})
        EXPECT_FALSE(w->chkItem[i]->isEnabled()) << i;
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(w->ckMeal[k]->isEnabled());
    EXPECT_FALSE(w->Menu2->menuAction()->isEnabled());
    EXPECT_TRUE(w->Menu1->menuAction()->isEnabled());
    // The days filter, mnuDMP(1), stays usable during the slot step, while clear-everything,
    // mnuDMP(6), does not.
    EXPECT_TRUE(child<QAction>("mnuDMP(1)")->isEnabled());
    EXPECT_FALSE(child<QAction>("mnuDMP(6)")->isEnabled());
    // The first meal box covers slots 1 to 7, so a tick in any of them checks it.
    EXPECT_TRUE(w->ckMeal[1]->isChecked());

    // Unticking returns to the idle step and the meal box follows.
    w->chkItem[3]->click();
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    EXPECT_FALSE(shown(w->picker->fraTop));
    EXPECT_TRUE(w->chkItem[4]->isEnabled());
    EXPECT_TRUE(child<QAction>("mnuDMP(6)")->isEnabled());
    EXPECT_FALSE(w->ckMeal[1]->isChecked());
    // The idle step offers the date-cooked record and the exports again.
    EXPECT_TRUE(child<QAction>("mnuDMP(2)")->isEnabled());
    EXPECT_TRUE(child<QAction>("mnuExport(3)")->isEnabled());
    EXPECT_TRUE(w->Menu2->menuAction()->isEnabled());
}

// An entree chosen from cboEntree fills the slot's record, caption and servings, adds to the day's
// totals and ends the slot step.
TEST_F(Planner, EntreePickFillsTheSlotAndSumsTheDay)
{
    w->chkItem[2]->click();
    choose(2);
    QComboBox *list = child<QComboBox>("cboEntree");
    EXPECT_TRUE(shown(list));
    EXPECT_EQ(FoodPicker::listText(list), "Select Entree");
    // Four entries, one for each entree written in SetUp.
    EXPECT_EQ(list->count(), 4);
    // An event with no entry chosen leaves the slot as it was.
    emit list->activated(-1);
    EXPECT_EQ(w->chkItem[2]->text(), "");
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptSlot);

    // gEntreeLabel gives an entree's text in the list by its record ID.
    pick(list, st().cat.gEntreeLabel[10000]);
    // The caption is the name, the serving size with its descriptor, and the total yield: Serving
    // Size 1, Total Servings 6, descriptor "cup".
    EXPECT_EQ(w->chkItem[2]->text(), "Beef Chili:   1 cup out of 6 cup");
    const FoodSlotData &d = st().daily.slot[2];
    // The slot keeps the record position as pos() gives it, kind 2 for an entree, and the total
    // yield of 6 as permServing.
    EXPECT_EQ(d.pos, pos(10000));
    EXPECT_EQ(d.kind, 2);
    EXPECT_EQ(d.permServing, 6.0f);
    EXPECT_EQ(d.name, "Beef Chili");
    EXPECT_EQ(w->txtServings[2]->text(), "1");
    EXPECT_TRUE(shown(w->cmdPopUp[2]));
    EXPECT_TRUE(shown(w->cmdRecipe[2]));
    EXPECT_FALSE(shown(list));
    // 1 serving of a 300-calorie entree.
    EXPECT_EQ(total("txtCalories"), "300");
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    EXPECT_FALSE(shown(w->picker->fraTop));

    // Choosing the same kind twice raises the choice again.
    w->chkItem[3]->click();
    // Ticking slot 3 and choosing kind 2 opens the entree list. After it is hidden, choosing the
    // same kind again must show it again rather than be taken as no change.
    choose(2);
    w->picker->cboEntree->hide();
    choose(2);
    EXPECT_TRUE(shown(w->picker->cboEntree));
}

TEST_F(Planner, FilledSlotOffersTheChangeMenu)
{
    // fill puts a food into a slot through a kind and its list. Slot 10 gets Apple so the totals
    // can be checked after slot 9 is cleared.
    fill(9, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10000]);
    fill(10, 3, w->picker->cboOther, "Apple");
    w->chkItem[9]->click(); // untick
    w->chkItem[9]->click(); // tick again: it holds a food
    // A slot that already holds food offers the change menu, fraMakeAChoice, instead of the kinds.
    EXPECT_TRUE(shown(w->picker->fraMakeAChoice));
    EXPECT_TRUE(shown(w->picker->lblGreen[0]));
    EXPECT_FALSE(shown(w->picker->fraChoice));

    // Change Food offers the kinds with their guide mark.
    w->picker->optChange[1]->click();
    EXPECT_TRUE(shown(w->picker->fraChoice));
    EXPECT_TRUE(shown(w->picker->lblGreen[1]));
    // Cancel keeps the food.
    w->picker->optChange[3]->click();
    EXPECT_TRUE(w->chkItem[9]->isChecked());
    EXPECT_EQ(w->chkItem[9]->text(), "Beef Chili:   1 cup out of 6 cup");
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);

    // Clear Entry empties slot 9 only.
    w->chkItem[9]->click();
    w->chkItem[9]->click();
    w->picker->optChange[2]->click();
    EXPECT_EQ(w->chkItem[9]->text(), "");
    EXPECT_FALSE(w->chkItem[9]->isChecked());
    EXPECT_EQ(st().daily.slot[9].pos, 0);
    EXPECT_FALSE(shown(w->cmdPopUp[9]));
    EXPECT_FALSE(shown(w->cmdRecipe[9]));
    EXPECT_TRUE(shown(w->cmdPopUp[10]));
    // Only slot 10's Apple is left, at 95 calories.
    EXPECT_EQ(total("txtCalories"), "95");
}

TEST_F(Planner, MealBoxRestoresExactlyTheTickedSlots)
{
    // Apple goes straight into breakfast slots 1, 3 and 5: 3 × 95 = 285 calories. Enable(27, 0, 0)
    // follows such direct fills here and in the later tests.
    for (int s : {1, 3, 5})
        w->FillInTheBlanks(s, 1, pos(1));
    w->Enable(27, 0, 0);
    EXPECT_TRUE(w->ckMeal[1]->isChecked());
    EXPECT_EQ(total("txtCalories"), "285");
    // Switching the meal box off unticks its slots, drops them from the totals and remembers which
    // ones were ticked.
    w->ckMeal[1]->click();
    for (int s = 1; s <= 7; ++s)
        EXPECT_FALSE(w->chkItem[s]->isChecked()) << s;
    EXPECT_EQ(total("txtCalories"), "0");
    // Switching it on again ticks exactly slots 1, 3 and 5 and restores the 285 calories.
    w->ckMeal[1]->click();
    for (int s = 1; s <= 7; ++s)
        EXPECT_EQ(w->chkItem[s]->isChecked(), s == 1 || s == 3 || s == 5) << s;
    EXPECT_EQ(total("txtCalories"), "285");
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    // A meal never ticked stays empty.
    w->ckMeal[2]->click();
    for (int s = 8; s <= 14; ++s)
        EXPECT_FALSE(w->chkItem[s]->isChecked());
}

// Grade filters 1 and 2 exclude each other. The recency filter 3 combines with grade filter 1, and
// ticking grade filter 2 clears both of the others.
TEST_F(Planner, EntreeFiltersExcludeEachOtherAndIntersect)
{
    auto *p = w->picker;
    w->chkItem[1]->click();
    choose(2);
    // Only Crock Stew has both grades "I".
    p->chkGrade[2]->click();
    EXPECT_TRUE(shown(p->cboGrade[2]));
    ASSERT_EQ(p->cboGrade[2]->count(), 1);
    EXPECT_EQ(p->cboGrade[2]->itemText(0), st().cat.gEntreeLabel[10001]);

    p->chkGrade[1]->click();
    EXPECT_FALSE(p->chkGrade[2]->isChecked());
    EXPECT_TRUE(shown(p->cboGrade[1]));
    EXPECT_EQ(p->cboGrade[1]->count(), 2); // "A" and "B"; the lower-case a is out

    p->chkGrade[3]->click(); // grade and recency
    EXPECT_TRUE(p->chkGrade[1]->isChecked());
    ASSERT_EQ(p->cboGrade[1]->count(), 1);
    // Recent Roast (grade B) was cooked too recently, so only Beef Chili (grade A) passes both
    // filters.
    EXPECT_EQ(p->cboGrade[1]->itemText(0), st().cat.gEntreeLabel[10000]);

    p->chkGrade[2]->click();
    EXPECT_FALSE(p->chkGrade[1]->isChecked());
    EXPECT_FALSE(p->chkGrade[3]->isChecked());

    // Recency alone: 31 days in, 30 days out.
    ASSERT_EQ(st().cat.gDaysSince[10001], 31);
    ASSERT_EQ(st().cat.gDaysSince[10002], 30);
    p->chkGrade[2]->click();
    p->chkGrade[3]->click();
    QComboBox *recent = p->cboEntreeAllTimeFilter;
    EXPECT_TRUE(shown(recent));
    EXPECT_GE(recent->findText(st().cat.gEntreeLabel[10001]), 0);
    EXPECT_LT(recent->findText(st().cat.gEntreeLabel[10002]), 0);
}

TEST_F(Planner, CategoryListsAndTheirBackground)
{
    auto *p = w->picker;
    w->chkItem[1]->click();
    // Kind 4 lists categories. Before a category is picked, the grade filter toggles change no
    // list.
    choose(4);
    EXPECT_TRUE(shown(p->cboCategory));
    EXPECT_EQ(FoodPicker::listText(p->cboCategory), "Select A Category");
    p->chkGrade[1]->click(); // no category yet: no list changes
    EXPECT_TRUE(shown(p->cboCategory));
    EXPECT_FALSE(shown(p->cboGrade[1]));
    p->chkGrade[1]->click();

    // "Crock Pot" holds only Crock Stew. Its unfiltered list keeps the window colour.
    pick(p->cboCategory, "Crock Pot");
    EXPECT_TRUE(shown(p->cboEntreeSub));
    EXPECT_EQ(FoodPicker::listText(p->cboEntreeSub), "Select an entree from the list");
    ASSERT_EQ(p->cboEntreeSub->count(), 1);
    EXPECT_EQ(FoodPicker::backColour(p->cboEntreeSub), kColourWindow);

    choose(4);
    // "Beef Dish" holds both entrees flagged "Entree Beef": Beef Chili and Crock Stew.
    pick(p->cboCategory, "Beef Dish");
    EXPECT_EQ(p->cboEntreeSub->count(), 2);
    // Grade filter 1 drops Crock Stew (grade I) and leaves Beef Chili on the filtered colour.
    p->chkGrade[1]->click(); // rebuilt under the new code, light yellow
    EXPECT_EQ(p->cboEntreeSub->count(), 1);
    EXPECT_EQ(FoodPicker::backColour(p->cboEntreeSub), kColourFiltered);
    // Turning the filter off again restores both entries and the window colour.
    p->chkGrade[1]->click();
    EXPECT_EQ(FoodPicker::backColour(p->cboEntreeSub), kColourWindow);
    // Picking from the restored list fills slot 1 with Crock Stew's serving of 3 out of 4 cups.
    pick(p->cboEntreeSub, st().cat.gEntreeLabel[10001]);
    EXPECT_EQ(w->chkItem[1]->text(), "Crock Stew:   3 cup out of 4 cup");
}

TEST_F(Planner, CountedUnitFoodsShowTheirUnitDefinition)
{
    // Kind 3 is the other foods. Egg stores kind 1 in the slot record, although the picker's kind
    // was 3, and shows no recipe button.
    fill(1, 3, w->picker->cboOther, "Egg");
    EXPECT_EQ(w->chkItem[1]->text(), "Egg:   2 large egg");
    EXPECT_FALSE(shown(w->cmdRecipe[1]));
    EXPECT_EQ(st().daily.slot[1].kind, 1);

    w->chkItem[2]->click();
    choose(3);
    // chkSingle narrows the list to the foods marked "May be eaten".
    w->picker->chkSingle->click();
    EXPECT_TRUE(shown(w->picker->cboSingle));
    EXPECT_EQ(w->picker->cboSingle->count(), 2); // the foods eaten by themselves
    pick(w->picker->cboSingle, "Egg");
    EXPECT_EQ(w->chkItem[2]->text(), "Egg:   2 large egg");
}

TEST_F(Planner, AmountDialogOfASingleFood)
{
    fill(1, 3, w->picker->cboOther, "Egg");
    // Answers are queued and used in order. 0 and -1 are refused and asked again, so the prompt
    // appears three times.
    dialogs().answerText("0");
    dialogs().answerText("-1");
    dialogs().answerText("1");
    w->cmdPopUp[1]->click();
    EXPECT_EQ(dialogs().shown,
              QStringList(3, QStringLiteral("How many large egg would you like?")));
    // 1 large egg divided by a serving size of 2 gives 0.5 servings, and the caption shows the
    // amount typed.
    EXPECT_EQ(w->txtServings[1]->text(), "0.5");
    EXPECT_EQ(w->chkItem[1]->text(), "Egg:   1 large egg");
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);

    fill(2, 3, w->picker->cboOther, "Flour");
    dialogs().clear();
    dialogs().answerText("1");
    w->cmdPopUp[2]->click();
    EXPECT_EQ(dialogs().shown, QStringList({"How many Tbs of this would you like?"}));
    // 1 Tbs divided by a serving size of 3 gives 0.3333333, shown with seven digits.
    EXPECT_EQ(w->txtServings[2]->text(), "0.3333333");

    // Cancel and letters change nothing.
    const QString calories = total("txtCalories");
    // An empty answer (Cancel) and a non-number each bring kNoCancel and keep the servings,
    // caption, totals and idle title.
    for (const QString &answer : {QString(), QStringLiteral("lots")}) {
        dialogs().clear();
        dialogs().answerText(answer);
        w->cmdPopUp[2]->click();
        EXPECT_EQ(dialogs().messages, QStringList({kNoCancel}));
        EXPECT_EQ(w->txtServings[2]->text(), "0.3333333");
        EXPECT_EQ(w->chkItem[2]->text(), "Flour:   1 Tbs");
        EXPECT_EQ(total("txtCalories"), calories);
        EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    }
    // Nor do servings beyond a Single's worth, which the sums would count
    // as 0 and no saved plan could hold: 3.4e38 of a serving size of 0.5.
    st().cat.gServingSize[3] = 0.5f;
    dialogs().clear();
    dialogs().answerText("3.4e38");
    w->cmdPopUp[2]->click();
    EXPECT_EQ(dialogs().messages, QStringList({kNoCancel}));
    EXPECT_EQ(w->txtServings[2]->text(), "0.3333333");
    EXPECT_EQ(total("txtCalories"), calories);
}

TEST_F(Planner, AmountDialogOfAnEntree)
{
    fill(8, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10000]);
    auto *p = w->picker;
    // An entree's "*" opens the fraSelect panel: option 1 is the amount eaten, option 2 the total
    // yield and option 3 closes the panel.
    w->cmdPopUp[8]->click();
    EXPECT_TRUE(shown(p->fraSelect));
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptPanel);
    EXPECT_EQ(p->lblSelect->text(),
              "For the statement: 'Beef Chili:   1 cup out of 6 cup', which number do you want to change?");
    EXPECT_EQ(p->optSelect[1]->text(), "1");
    EXPECT_EQ(p->optSelect[2]->text(), "6");

    // Total yield 6 -> 8 scales the slot by 6/8.
    dialogs().answerText("8");
    p->optSelect[2]->click();
    EXPECT_EQ(dialogs().last(), "How many total cup would you like to change this to?");
    EXPECT_EQ(w->chkItem[8]->text(), "Beef Chili:   1 cup out of 8 cup");
    // 300 calories × 6/8 = 225.
    EXPECT_EQ(total("txtCalories"), "225");
    EXPECT_FALSE(shown(p->fraSelect));
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);

    // The amount eaten, in double precision.
    fill(9, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10001]);
    w->cmdPopUp[9]->click();
    dialogs().answerText("1");
    p->optSelect[1]->click();
    EXPECT_EQ(dialogs().last(), "How many cup of this would you like?");
    // 1 cup divided by Crock Stew's serving size of 3, shown with fifteen digits, where a single
    // food shows seven.
    EXPECT_EQ(w->txtServings[9]->text(), "0.333333333333333");
    EXPECT_EQ(w->chkItem[9]->text(), "Crock Stew:   1 cup out of 4 cup");
}

// The amount dialog takes the keyboard: its first answer has the focus (not
// the read-only "Total Daily Calories", where the focus moved on to as the
// "*" button was disabled), and once the amount is settled the focus is
// back on the slot's "*".
TEST_F(Planner, TheAmountDialogHasTheFocusAndGivesItBack)
{
    // The window must be shown and active, or the focus checks below would mean nothing.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto *p = w->picker;
    fill(8, 2, p->cboEntree, st().cat.gEntreeLabel[10000]);
    w->cmdPopUp[8]->setFocus();
    // A real mouse click, so focus moves as it does for a user.
    QTest::mouseClick(w->cmdPopUp[8], Qt::LeftButton);
    ASSERT_TRUE(shown(p->fraSelect));
    EXPECT_EQ(QApplication::focusWidget(), p->optSelect[1]);
    dialogs().answerText("2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // answers with the keyboard
    EXPECT_EQ(dialogs().last(), "How many cup of this would you like?");
    EXPECT_FALSE(shown(p->fraSelect));
    EXPECT_EQ(w->chkItem[8]->text(), "Beef Chili:   2 cup out of 6 cup");
    EXPECT_EQ(QApplication::focusWidget(), w->cmdPopUp[8]);

    // A single food's amount is asked in a box of its own.
    fill(1, 3, p->cboOther, "Egg");
    dialogs().answerText("1");
    w->cmdPopUp[1]->setFocus();
    QTest::mouseClick(w->cmdPopUp[1], Qt::LeftButton);
    EXPECT_EQ(w->chkItem[1]->text(), "Egg:   1 large egg");
    EXPECT_EQ(QApplication::focusWidget(), w->cmdPopUp[1]);

    // A total takes the focus only from a click, never as the focus moves on.
    w->cmdPopUp[1]->setEnabled(false);
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    EXPECT_FALSE(box && box->isReadOnly()) << box->objectName().toStdString();
    w->cmdPopUp[1]->setEnabled(true);
}

TEST_F(Planner, RefusedTotalYieldLeavesTheSlotAsItWas)
{
    fill(8, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10000]);
    auto *p = w->picker;
    w->cmdPopUp[8]->click();
    // A cancelled total yield brings kNoCancel. The panel stays open with optSelect[0] checked, so
    // option 2 can be clicked again.
    dialogs().answerCancel();
    p->optSelect[2]->click();
    EXPECT_EQ(dialogs().messages, QStringList({kNoCancel}));
    EXPECT_TRUE(shown(p->fraSelect)); // the dialog stays
    EXPECT_TRUE(p->optSelect[0]->isChecked());

    // A servings text that is no number refuses the answer before it is kept.
    w->txtServings[8]->blockSignals(true);
    w->txtServings[8]->setText("x");
    w->txtServings[8]->blockSignals(false);
    dialogs().clear();
    dialogs().answerText("8");
    p->optSelect[2]->click();
    EXPECT_EQ(dialogs().messages, QStringList({kNoCancel}));
    // The yield of 6 and the 300 calories are untouched.
    EXPECT_EQ(st().daily.slot[8].permServing, 6.0f);
    EXPECT_EQ(w->chkItem[8]->text(), "Beef Chili:   1 cup out of 6 cup");
    EXPECT_EQ(total("txtCalories"), "300");

    // Servings beyond a Single's worth are refused, the slot as it was.
    w->txtServings[8]->setText("1");
    // 3.4e38 divided by 0.5 would overflow a float, so the amount-eaten answer is refused.
    st().cat.gServingSize[10000] = 0.5f;
    dialogs().clear();
    dialogs().answerText("3.4e38");
    p->optSelect[1]->click();
    EXPECT_EQ(dialogs().messages, QStringList({kNoCancel}));
    EXPECT_EQ(w->txtServings[8]->text(), "1");

    // The same option may be chosen again; Cancel changes nothing.
    dialogs().clear();
    dialogs().answerCancel();
    p->optSelect[1]->click();
    EXPECT_EQ(dialogs().messages, QStringList({kNoCancel}));
    // optSelect[3] closes the panel and returns to the idle step.
    p->optSelect[3]->click();
    EXPECT_FALSE(shown(p->fraSelect));
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
}

// The meals' controls do not overlap; the picker and its panels open in the
// band above the meals, each fits its place, none covers a meal or the
// picker, and the window fits a 1400 x 1000 screen.
TEST_F(Planner, PanelsFitTheBandAboveTheMeals)
{
    w->show();
    auto *p = w->picker;
    // The meals begin at whichever is higher of the first meal box and the first meal title.
    const int mealsTop = std::min(w->ckMeal[1]->geometry().top(), w->lbl1[0]->geometry().top());
    auto fits = [&](QWidget *panel, const char *what) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(panel->isVisible()) << what;
        // The panel's bottom edge must sit more than 2 pixels above the meals.
        EXPECT_LT(panel->geometry().bottom() + 2, mealsTop) << what; // a gap above the meals' titles
        // Each panel is at least its minimum size hint, so none of its controls is squeezed.
        EXPECT_LE(panel->minimumSizeHint().width(), panel->width()) << what;
        EXPECT_LE(panel->minimumSizeHint().height(), panel->height()) << what;
    };
    // The window's own minimum, the larger of its hint and its set minimum, must fit 1400 wide and
    // 40 pixels less than 1000 high.
    const QSize window = w->minimumSizeHint().expandedTo(w->minimumSize());
    EXPECT_LE(window.width(), 1400);
    EXPECT_LE(window.height(), 1000 - 40);

    // A full day: no two controls of the meals overlap.
    for (int s = 1; s <= 27; ++s) {
        // Every slot is filled and every recipe button shown, so each slot shows all its controls
        // at once.
        w->FillInTheBlanks(s, 1, pos(1));
        w->cmdRecipe[s]->show();
    }
    w->Enable(27, 0, 0);
    QWidget *day = w->findChild<QWidget *>("dayArea");
    QList<QWidget *> controls;
    for (QWidget *c : day->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(day))
            controls << c;
    // More than three visible controls per slot.
    EXPECT_GT(controls.size(), 27 * 3);
    // Each pair of visible controls is compared once.
    for (int a = 0; a < controls.size(); ++a)
        for (int b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(controls[a]->geometry().intersects(controls[b]->geometry()))
                << controls[a]->objectName().toStdString() << " / " << controls[b]->objectName().toStdString();
    // mnuDMP[6] clears the day before the panels are opened.
    w->mnuDMP[6]->trigger();

    w->chkItem[1]->click();
    choose(4);
    p->chkGrade[1]->click();
    p->optChange[0]->setChecked(true);
    p->fraMakeAChoice->show(); // both frames, as after "Change Food"
    fits(p->fraTop, "picker");
    p->fraMakeAChoice->hide();
    choose(3);
    p->cmdSearch[1]->click();
    fits(p->fraSearch, "name search");
    // It opens below the picker, whose controls (the food kinds, the list,
    // "Show only ingredients that are eaten by themselves") stay in sight.
    EXPECT_FALSE(p->fraSearch->geometry().intersects(p->fraTop->geometry()));
    EXPECT_TRUE(p->chkSingle->isVisible());
    p->cmdSearchOn[0]->click();
    choose(2);
    p->cmdSearch[0]->click();
    fits(p->fraMega, "Mega Filter");
    p->cmdMega[0]->click();
    w->chkItem[1]->click();

    // The plan chooser lies below the picker, which a tick may open over it.
    w->mnuDMP[3]->trigger();
    w->chkItem[2]->click();
    fits(p->fraSearch, "plan chooser");
    EXPECT_FALSE(p->fraSearch->geometry().intersects(p->fraTop->geometry()));
    w->chkItem[2]->click();

    w->FillInTheBlanks(8, 1, pos(10000));
    // An entree placed by hand needs kind 2 set, so its "*" opens the entree panel rather than the
    // single-food box.
    st().daily.slot[8].kind = 2;
    w->Enable(27, 0, 0);
    w->cmdPopUp[8]->click();
    fits(p->fraSelect, "amount dialog");
}

// The recipe button opens the cookbook once and modally, on the slot's entree and marked as coming
// from the planner, and leaves the slot's caption unchanged.
TEST_F(Planner, RecipeButtonOpensTheCookbookOnTheSlotsEntree)
{
    fill(15, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10003]);
    child<QPushButton>("cmdRecipe(15)")->click();
    EXPECT_EQ(cookbook.count, 1);
    EXPECT_TRUE(cookbook.fromPlanner);
    EXPECT_EQ(cookbook.pos, pos(10003));
    Form *cb = host->find(FormId::Cookbook);
    ASSERT_TRUE(cb);
    EXPECT_TRUE(cb->isModal());
    EXPECT_EQ(w->chkItem[15]->text(), "Recent Roast:   1 slice out of 8 slice");
    delete cb;
}

TEST_F(Planner, FillInTheBlanksTakesAZeroServingSizeAsOne)
{
    w->FillInTheBlanks(22, 2, pos(4));
    EXPECT_EQ(w->chkItem[22]->text(), "Salt:   2 tsp");
    EXPECT_EQ(w->txtServings[22]->text(), "2");
    EXPECT_TRUE(w->chkItem[22]->isChecked());
    EXPECT_EQ(total("txtSodium"), "4600");
    // The 4600 of sodium turns the total box red.
    EXPECT_EQ(FoodPicker::backColour(w->totalBox.value("txtSodium")), kColourRed);
}

TEST_F(Planner, DaysFilterIsStoredBeforeItIsUsed)
{
    // 0 is refused and asked again. 7 is then written to I3 of ingredient 1, the value in memory
    // and both recency captions.
    dialogs().answerText("0");
    dialogs().answerText("7");
    child<QAction>("mnuDMP(1)")->trigger();
    EXPECT_EQ(dialogs().shown.first(), "The current value is 30.  What would you like to change this value to?");
    EXPECT_EQ(db.scalar("SELECT I3 FROM Table1 WHERE ID = 1").toInt(), 7);
    EXPECT_EQ(st().cat.gRecentDays, 7);
    EXPECT_EQ(dialogs().messages, QStringList({"Updated"}));
    EXPECT_EQ(w->picker->chkGrade[3]->text(), "Do NOT show entrees cooked in the last 7 days");
    EXPECT_EQ(w->picker->chkMFGrade[3]->text(), "Do NOT show entrees cooked in the last 7 days");
    // Quick Salad, at 30 days since cooking, now passes the 7-day filter.
    EXPECT_GE(w->picker->cboEntreeAllTimeFilter->findText(st().cat.gEntreeLabel[10002]), 0);

    // A failed write keeps the stored value everywhere.
    db.exec("CREATE TRIGGER lock BEFORE UPDATE ON Table1 BEGIN SELECT RAISE(ABORT, 'locked'); END");
    dialogs().clear();
    dialogs().answerText("60");
    child<QAction>("mnuDMP(1)")->trigger();
    // The trigger aborts the update, so the write fails with kWriteFailed and the 7 stays in
    // memory and in the captions.
    EXPECT_EQ(dialogs().messages, QStringList({kWriteFailed}));
    EXPECT_EQ(st().cat.gRecentDays, 7);
    EXPECT_EQ(w->picker->chkGrade[3]->text(), "Do NOT show entrees cooked in the last 7 days");

    // Cancel ends silently.
    dialogs().clear();
    child<QAction>("mnuDMP(1)")->trigger();
    EXPECT_TRUE(dialogs().messages.isEmpty());
    EXPECT_EQ(st().cat.gRecentDays, 7);
}

// A database that never had ingredient 1, whose record keeps the days
// filter: changing it says so, and only that; nothing is asked or stored.
TEST_F(Planner, DaysFilterOnADatabaseWithoutIngredientOneSaysWhereItIsKept)
{
    // Window and host are rebuilt after the record is deleted, so loading reads a database without
    // ingredient 1.
    delete w.data();
    host.reset();
    db.exec("DELETE FROM Table1 WHERE ID = 1");
    openApp();
    const QString before = dumpRecords(db.path());
    dialogs().answerText("7");
    child<QAction>("mnuDMP(1)")->trigger();
    EXPECT_EQ(dialogs().shown, QStringList{QStringLiteral("The database \"%1\" has no ingredient 1, where the days "
                                                          "filter is kept, so a new value cannot be stored.")
                                               .arg(db.path())});
    // With no record to read it from, the filter in memory stays 0.
    EXPECT_EQ(st().cat.gRecentDays, 0);
    EXPECT_EQ(w->picker->chkGrade[3]->text(), "Do NOT show entrees cooked in the last 0 days");
    // The record dump taken before and after shows no row changed.
    EXPECT_EQ(dumpRecords(db.path()), before);
}

TEST_F(Planner, ClearEverythingEmptiesTheDay)
{
    // Clear everything unticks the filled slots, empties their captions, resets their servings to
    // "1", hides "*", blanks the total boxes and zeroes the kept totals.
    fill(1, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10000]);
    w->FillInTheBlanks(25, 3, pos(1));
    w->Enable(27, 0, 0);
    child<QAction>("mnuDMP(6)")->trigger();
    for (int s : {1, 25}) {
        EXPECT_FALSE(w->chkItem[s]->isChecked());
        EXPECT_EQ(w->chkItem[s]->text(), "");
        EXPECT_EQ(w->txtServings[s]->text(), "1");
        EXPECT_FALSE(shown(w->cmdPopUp[s]));
    }
    EXPECT_FALSE(w->ckMeal[1]->isChecked());
    // Blank rather than "0": a cleared day shows empty totals, while switching a meal off shows
    // "0".
    EXPECT_EQ(total("txtCalories"), "");
    EXPECT_EQ(w->dayTotals.calories, 0);
}

TEST_F(Planner, AMealSwitchedOffAndClearedStaysEmpty)
{
    fill(1, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10000]);
    w->FillInTheBlanks(2, 1, pos(1));
    w->Enable(27, 0, 0);
    // Clearing must also drop the ticks a switched-off meal remembers, so switching it on again
    // brings nothing back.
    w->ckMeal[1]->click(); // breakfast off: its slots are remembered
    child<QAction>("mnuDMP(6)")->trigger();
    w->ckMeal[1]->click(); // on again: nothing of the cleared day comes back
    for (int s = 1; s <= 7; ++s) {
        EXPECT_FALSE(w->chkItem[s]->isChecked()) << s;
        EXPECT_FALSE(shown(w->cmdPopUp[s])) << s;
        EXPECT_FALSE(shown(w->cmdRecipe[s])) << s;
    }
    EXPECT_EQ(total("txtpoints"), "0");

    // The same after closing the window and opening it again.
    w->FillInTheBlanks(3, 1, pos(1));
    w->Enable(27, 0, 0);
    w->ckMeal[1]->click();
    // The remembered ticks must not outlive the window either.
    w->CloseMe();
    // Runs pending deferred deletions so the closed window is destroyed before host shows a new
    // one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = static_cast<frmMealPlanner *>(host->show(FormId::MealPlanner));
    ASSERT_TRUE(w);
    w->ckMeal[1]->click();
    EXPECT_FALSE(w->chkItem[3]->isChecked());
}

TEST_F(Planner, HandedOverRowsKeepTheirServings)
{
    HandOverBuffer &h = st().hand;
    // While gImporting is set, setting slot 9's text and tick fills it from row 9 of the hand-over
    // buffer. The sent caption is replaced by one built from the record.
    h.gImporting = true;
    h.gHandItem[9][1] = int16_t(pos(10000));
    h.gHandItem[9][2] = 2;
    h.gHandName[9][1] = "Beef Chili";
    h.gHandServing[9][1] = 6;
    h.gHandServing[9][2] = 2.5f;
    w->chkItem[9]->setText("sent caption");
    w->chkItem[9]->setChecked(true);
    h.gImporting = false;
    const FoodSlotData &d = st().daily.slot[9];
    EXPECT_EQ(d.pos, pos(10000));
    EXPECT_EQ(d.permServing, 6.0f);
    EXPECT_EQ(w->txtServings[9]->text(), "2.5");
    EXPECT_EQ(w->chkItem[9]->text(), "Beef Chili:   2.5 cup out of 6 cup");
    EXPECT_TRUE(shown(w->cmdRecipe[9]));
    // 2.5 servings × 300 calories = 750.
    EXPECT_EQ(total("txtCalories"), "750");
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
}

TEST_F(Planner, DatabaseFailureAtLoadIsReportedAndTheWindowWorks)
{
    delete w.data();
    // Without the view, loading fails with a single "Error:" message. The entree list still fills
    // with four entries and picking still works.
    db.exec("DROP VIEW [Alphabetized Meal List]");
    host.reset();
    openApp();
    ASSERT_EQ(dialogs().messages.size(), 1);
    EXPECT_TRUE(dialogs().messages.first().startsWith("Error:"));
    EXPECT_EQ(w->picker->cboEntree->count(), 4);
    fill(1, 3, w->picker->cboOther, "Apple");
    EXPECT_EQ(total("txtCalories"), "95");
}

TEST_F(Planner, ClosingShowsTheMainMenuOnlyWhenNoOtherPlannerIsOpen)
{
    // With gWindowOpen[3] still set, the first close shows no splash, clears gWindowOpen[2] and
    // removes the window. Once entry 3 is clear, closing shows the splash once.
    st().gWindowOpen[2] = true;
    st().gWindowOpen[3] = true;
    w->mnuFile[1]->trigger();
    EXPECT_EQ(splash.count, 0);
    EXPECT_FALSE(st().gWindowOpen[2]);
    EXPECT_FALSE(host->find(FormId::MealPlanner));

    st().gWindowOpen[3] = false;
    w = static_cast<frmMealPlanner *>(host->show(FormId::MealPlanner));
    ASSERT_TRUE(w);
    w->close(); // the close box runs the same command
    // Lets the close finish before the splash count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(splash.count, 1);
    EXPECT_FALSE(host->find(FormId::MealPlanner));
}

// --- Mega Filter and name search ---

TEST_F(Planner, MegaFilterFindsEntreesByIngredientWithTheirAmount)
{
    // Beef Chili uses 1.5 cup of ingredient 3 and 2 each of ingredient 1. The window is reopened
    // so the Mega Filter reads these lists.
    db.exec("UPDATE Entree SET [Number of Ingredients] = 2, [Ingredient Serving 1] = '1.5', "
            "[Ingredient Unit 1] = 'cup', [Ingredient 1] = '3', [Ingredient Serving 2] = '2', "
            "[Ingredient Unit 2] = 'each', [Ingredient 2] = '1' WHERE [Entree ID] = 10000");
    // Recent Roast uses 1 each of ingredient 1.
    db.exec("UPDATE Entree SET [Number of Ingredients] = 1, [Ingredient Serving 1] = '1', "
            "[Ingredient Unit 1] = 'each', [Ingredient 1] = '1' WHERE [Entree ID] = 10003");
    delete w.data();
    host.reset();
    openApp();
    auto *p = w->picker;
    w->chkItem[1]->click();
    choose(2);
    child<QPushButton>("cmdSearch(0)")->click();
    EXPECT_TRUE(shown(p->fraMega));
    EXPECT_FALSE(shown(p->cboMFIngredient[2]));
    EXPECT_EQ(FoodPicker::listText(p->cboMFIngredient[1]), "Select from the list");
    // Picking the first ingredient shows the second list and its label.
    pick(p->cboMFIngredient[1], "Apple");
    EXPECT_TRUE(shown(p->cboMFIngredient[2]));
    EXPECT_TRUE(shown(p->lblIng[2]));
    // The name text "e" matches both entrees that use Apple.
    p->txtMegaText->setText("e");
    p->cmdMega[1]->click();
    EXPECT_FALSE(shown(p->fraMega));
    EXPECT_TRUE(shown(p->cboMega));
    EXPECT_EQ(FoodPicker::listText(p->cboMega), "Search Results");
    ASSERT_EQ(p->cboMega->count(), 2);
    // With one ingredient chosen, each result carries its amount of that ingredient, here Beef
    // Chili's 2 each of Apple.
    EXPECT_EQ(p->cboMega->itemText(0), st().cat.gEntreeLabel[10000] + ": [2 each]");
    // The search text is emptied once the search has run.
    EXPECT_EQ(p->txtMegaText->text(), "");
    pick(p->cboMega, st().cat.gEntreeLabel[10003] + ": [1 each]");
    EXPECT_EQ(w->chkItem[1]->text(), "Recent Roast:   1 slice out of 8 slice");
    EXPECT_EQ(st().daily.slot[1].kind, 2);

    // Two ingredients: plain labels of the entrees using both.
    w->chkItem[2]->click();
    choose(2);
    p->cmdSearch[0]->click();
    pick(p->cboMFIngredient[1], "Apple");
    // Only Beef Chili uses both Apple and Flour. With two ingredients the results are plain
    // labels.
    pick(p->cboMFIngredient[2], "Flour");
    p->cmdMega[1]->click();
    ASSERT_EQ(p->cboMega->count(), 1);
    EXPECT_EQ(p->cboMega->itemText(0), st().cat.gEntreeLabel[10000]);

    // Opening the panel again resets its choices; no filter gives nothing.
    p->cmdSearch[0]->click();
    EXPECT_FALSE(shown(p->cboMFIngredient[2]));
    // The panel is reset and no ingredient or text is given, so the search finds nothing.
    p->cmdMega[1]->click();
    EXPECT_EQ(p->cboMega->count(), 0);

    // The minutes box never holds less than 1.
    p->txtMFTime->setText("");
    EXPECT_EQ(p->txtMFTime->text(), "65");
    p->txtMFTime->setText("1");
    EXPECT_EQ(p->txtMFTime->text(), "1");
}

TEST_F(Planner, MegaFilterIngredientsCanBeChosenByKeyboard)
{
    auto *p = w->picker;
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->chkItem[1]->click();
    choose(2);
    p->cmdSearch[0]->click();
    ASSERT_TRUE(shown(p->fraMega));
    // Arrow keys choose in the first list; Enter keeps the choice and moves
    // on to the next list instead of running the search.
    p->cboMFIngredient[1]->setFocus();
    // Down moves to an ingredient and Return keeps it. The panel stays open and the focus moves to
    // the second list.
    QTest::keyClick(p->cboMFIngredient[1], Qt::Key_Down);
    QTest::keyClick(p->cboMFIngredient[1], Qt::Key_Return);
    EXPECT_TRUE(shown(p->fraMega));
    EXPECT_FALSE(shown(p->cboMega));
    ASSERT_TRUE(shown(p->cboMFIngredient[2]));
    EXPECT_TRUE(p->cboMFIngredient[2]->hasFocus());
    QTest::keyClick(p->cboMFIngredient[2], Qt::Key_Down);
    QTest::keyClick(p->cboMFIngredient[2], Qt::Key_Down);
    QTest::keyClick(p->cboMFIngredient[2], Qt::Key_Enter);
    EXPECT_TRUE(shown(p->fraMega));
    ASSERT_TRUE(shown(p->cboMFIngredient[3]));
    // Two Downs in the second list reach a different ingredient than the one in the first list.
    EXPECT_NE(p->cboMFIngredient[2]->currentIndex(), p->cboMFIngredient[1]->currentIndex());
    // Enter elsewhere in the panel searches.
    p->txtMegaText->setFocus();
    QTest::keyClick(p->txtMegaText, Qt::Key_Return);
    EXPECT_FALSE(shown(p->fraMega));
    EXPECT_TRUE(shown(p->cboMega));
}

TEST_F(Planner, TheWheelOrAKeyOverAClosedListChoosesNothing)
{
    auto *p = w->picker;
    w->show();
    w->chkItem[1]->click();
    choose(3);
    ASSERT_TRUE(shown(p->cboOther));
    // Sends one wheel step down (-120) at a point inside the list.
    const auto wheel = [](QComboBox *c) {
        QWheelEvent e(QPointF(5, 5), c->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(c, &e);
    };
    wheel(p->cboOther);
    QTest::keyClick(p->cboOther, Qt::Key_Down);
    // Neither the arrow key nor the letter picks a food while the list is closed.
    QTest::keyClick(p->cboOther, Qt::Key_F);
    EXPECT_EQ(st().daily.slot[1].pos, 0); // the slot still waits for its food
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptSlot);
    p->cboOther->setCurrentIndex(-1);
    w->chkItem[1]->click(); // give up the slot
    // Nor does an example plan replace the day.
    const QString before = w->chkItem[1]->text();
    // cboKestrin holds the example plans, and turning or keying over it must not load one.
    wheel(w->cboKestrin);
    QTest::keyClick(w->cboKestrin, Qt::Key_Down);
    EXPECT_EQ(w->chkItem[1]->text(), before);
    EXPECT_FALSE(w->chkItem[1]->isChecked());
}

TEST_F(Planner, NameSearchByFoodKind)
{
    auto *p = w->picker;
    w->chkItem[1]->click();
    choose(3);
    p->cmdSearch[1]->click();
    EXPECT_TRUE(shown(p->fraSearch));
    EXPECT_EQ(p->fraSearch->title(), "Type in your search criteria.  Wildcards (*) are NOT permitted");
    // Searching with no text cancels with a message and closes the panel.
    p->cmdSearchOn[1]->click();
    EXPECT_EQ(dialogs().messages, QStringList({"You have to enter text to search.  Search cancelled."}));
    EXPECT_FALSE(shown(p->fraSearch));

    p->cmdSearch[1]->click();
    p->txtSearch->setText("L");
    QTest::keyClick(p->txtSearch, Qt::Key_Return); // Enter searches as the button does
    EXPECT_FALSE(shown(p->fraSearch));
    EXPECT_TRUE(shown(p->cboSearch[1]));
    QStringList found;
    for (int i = 0; i < p->cboSearch[1]->count(); ++i)
        found << p->cboSearch[1]->itemText(i);
    EXPECT_EQ(found, QStringList({"Apple", "Flour", "Salt"})); // foods not eaten alone too
    EXPECT_EQ(p->txtSearch->text(), "");
    pick(p->cboSearch[1], "Flour");
    EXPECT_EQ(w->chkItem[1]->text(), "Flour:   3 Tbs");

    w->chkItem[2]->click();
    choose(2);
    p->cmdSearch[0]->hide();
    // With the search panel left open, the kind changes from other foods to entrees.
    p->cmdSearch[1]->click(); // the search stays open while the kind changes
    p->txtSearch->setText("o");
    // optSearchFilter[1] applies a filter to the entree results. After the search the choice
    // returns to optSearchFilter[0]. Of the entrees with "o", only Recent Roast passes.
    p->optSearchFilter[1]->setChecked(true);
    p->cmdSearchOn[1]->click();
    EXPECT_TRUE(shown(p->cboSearch[2]));
    ASSERT_EQ(p->cboSearch[2]->count(), 1); // "Recent Roast" (B); "Crock Stew" has two I grades
    EXPECT_TRUE(p->optSearchFilter[0]->isChecked());
    pick(p->cboSearch[2], st().cat.gEntreeLabel[10003]);
    EXPECT_EQ(st().daily.slot[2].kind, 2);
    EXPECT_TRUE(shown(w->cmdRecipe[2]));
}

// A filtered (yellow) or result (cyan) list keeps its colour off the entry
// under the keyboard in its open list: that entry's text stands out from its
// background by 4.5:1 or more.
TEST_F(Planner, ColouredListsHighlightTheirEntryReadably)
{
    // 21:1 is the contrast of white on black under the usual relative-luminance measure.
    ASSERT_EQ(ContrastRatio(Qt::white, Qt::black), 21); // the measure itself
    ASSERT_LT(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.5);
    const auto readable = [](QComboBox *list) {
        ASSERT_GT(list->count(), 0) << list->objectName().toStdString();
        // highlightContrast measures the text of the open list's keyboard entry against its
        // highlight background.
        EXPECT_GE(ui::highlightContrast(list), 4.5) << list->objectName().toStdString();
    };
    auto *p = w->picker;
    w->show();
    w->chkItem[1]->click();
    // The filtered lists, each as its filter shows it (a list takes its
    // colour when it is first shown).
    choose(2);
    p->chkGrade[2]->click();
    readable(p->cboGrade[2]);
    p->chkGrade[1]->click();
    readable(p->cboGrade[1]);
    p->chkGrade[1]->click();
    p->chkGrade[3]->click();
    readable(p->cboEntreeAllTimeFilter);
    choose(3);
    p->chkSingle->click();
    readable(p->cboSingle);
    p->chkSingle->click();
    // The result lists, each after its search (a search empties both name lists).
    choose(3);
    p->cmdSearch[1]->click();
    p->txtSearch->setText("L");
    p->cmdSearchOn[1]->click();
    readable(p->cboSearch[1]);
    choose(2);
    p->cmdSearch[1]->click();
    p->txtSearch->setText("e");
    p->cmdSearchOn[1]->click();
    readable(p->cboSearch[2]);
    p->cmdSearch[0]->click();
    p->txtMegaText->setText("e");
    p->cmdMega[1]->click();
    readable(p->cboMega);
    // A category list under a filter turns yellow too.
    choose(4);
    pick(p->cboCategory, "Beef Dish");
    // Grade filter 2 on "Beef Dish" leaves Crock Stew on the filtered colour.
    p->chkGrade[2]->click();
    ASSERT_EQ(FoodPicker::backColour(p->cboEntreeSub), kColourFiltered);
    readable(p->cboEntreeSub);
}

// --- example plans ---

namespace {
// The foods of "Week 4 (Men): 2900 Calories (Sorvell)", named so that their
// alphabetical order is the order of their IDs.
const int kWeek4Foods[] = {25, 28, 51, 61, 66, 77, 89, 104, 120, 129, 146, 161, 194};
} // namespace

// Adds the week-4 plan's foods before the usual setup, so the window loads them with the rest.
class ExamplePlans : public Planner {
protected:
    void SetUp() override
    {
        // One food counted in its own unit.
        addExampleFoods(kWeek4Foods, 120, 77);
        Planner::SetUp();
    }
    void choosePlan(const QString &caption)
    {
        // mnuDMP[3] shows the plan buttons, then the plan is picked by its caption in cboKestrin.
        w->mnuDMP[3]->trigger();
        EXPECT_TRUE(shown(w->fraButtons));
        pick(w->cboKestrin, caption);
    }
};

TEST_F(ExamplePlans, AWholeDayFillsTheFiveMealsInListOrder)
{
    // 22 example plans are listed.
    EXPECT_EQ(w->cboKestrin->count(), 22);
    // A slot filled by hand, to check that the plan empties it.
    w->FillInTheBlanks(7, 1, pos(1)); // a slot filled by hand is replaced
    w->Enable(27, 0, 0);
    choosePlan("Week 4 (Men): 2900 Calories (Sorvell)");
    // Breakfast gets four foods in list order, and slot 5 stays empty.
    EXPECT_EQ(captions(1, 5), QStringList({"F025:   1 cup", "F028:   4 cup", "F077:   4 slice", "F089:   1 cup", ""}));
    EXPECT_EQ(captions(8, 13),
              QStringList({"F051:   2 cup", "F061:   1.5 cup", "F089:   2 cup", "F120:   6 cup", "F194:   8 cup", ""}));
    EXPECT_EQ(w->txtServings[11]->text(), "3");
    EXPECT_EQ(captions(15, 18), QStringList({"F120:   6 cup", "F129:   0.67 cup", "F146:   1.5 cup", "F161:   1 cup"}));
    // Both mini-meals get the same three foods.
    EXPECT_EQ(captions(22, 24), captions(25, 27));
    EXPECT_EQ(captions(22, 24), QStringList({"F066:   2 cup", "F104:   0.5 cup", "F129:   0.5 cup"}));
    for (int s : {1, 12, 18, 24, 27})
        EXPECT_TRUE(w->chkItem[s]->isChecked()) << s;
    EXPECT_FALSE(w->chkItem[7]->isChecked());
    EXPECT_EQ(w->chkItem[7]->text(), "");
    // Slot 7 ends empty and unticked with servings "1", as after clearing.
    EXPECT_EQ(w->txtServings[7]->text(), "1");
    // 10 + 16.5 + 6.17 + 3 + 3 servings of 10 calories.
    EXPECT_EQ(total("txtCalories"), "387");
    // No food-picking step opened while the plan filled the day.
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    EXPECT_FALSE(shown(w->picker->fraTop));
    EXPECT_EQ(FoodPicker::listText(w->cboKestrin), "Week 4 (Men): 2900 Calories (Sorvell)");
}

TEST_F(ExamplePlans, AMissingRecordMovesTheLaterItemsUp)
{
    delete w.data();
    host.reset();
    // With food 28 gone, the plan's later foods move up one slot and slot 4 stays empty.
    db.exec("DELETE FROM Table1 WHERE ID = 28");
    openApp();
    choosePlan("Week 4 (Men): 2900 Calories (Sorvell)");
    EXPECT_EQ(captions(1, 4), QStringList({"F025:   1 cup", "F077:   4 slice", "F089:   1 cup", ""}));
    EXPECT_FALSE(w->chkItem[4]->isChecked());
}

// --- saved plans ---

TEST_F(Planner, SavingADayAndLoadingItBack)
{
    fill(1, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10000]);
    w->txtServings[1]->setText("1.5");
    fill(3, 3, w->picker->cboOther, "Egg");
    fill(9, 3, w->picker->cboOther, "Flour");
    // Slot 9 is unticked, so it is saved with checkbox 0.
    w->chkItem[9]->click(); // unticked: not saved
    const QString calories = total("txtCalories");

    dialogs().answerText("My Day");
    // mnuDMP[5] saves the day under a name asked for in a dialog.
    w->mnuDMP[5]->trigger();
    EXPECT_EQ(dialogs().shown, QStringList({"What name do you want to call this meal plan (50 char max)?"}));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM [Custom Menus]").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT [target 1] FROM [Custom Menus]").toInt(), 10000);
    // The 1.5 servings typed into slot 1 are stored as serving 1.
    EXPECT_EQ(db.scalar("SELECT [serving 1] FROM [Custom Menus]").toDouble(), 1.5);
    EXPECT_EQ(db.scalar("SELECT [checkbox 9] FROM [Custom Menus]").toInt(), 0);
    EXPECT_EQ(FoodPicker::listText(w->cboCustom), "My Day");
    EXPECT_EQ(st().plans.gMenuCount, 1);

    // A used name is asked again; case counts; cancel ends the save.
    dialogs().clear();
    // "My Day" a second time is refused with a message and asked again. "my day" differs in case
    // and becomes plan 2.
    dialogs().answerText("My Day");
    dialogs().answerText("my day");
    w->mnuDMP[5]->trigger();
    EXPECT_EQ(dialogs().messages, QStringList({"You have used that name already!  Please select a different name."}));
    EXPECT_EQ(st().plans.gMenuCount, 2);
    dialogs().clear();
    // No answer queued means a cancel, which ends the save without a new row.
    w->mnuDMP[5]->trigger();
    EXPECT_EQ(dialogs().messages,
              QStringList({"You cannot hit cancel or save as a null field.  Save has been canceled!"}));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM [Custom Menus]").toInt(), 2);

    // Loading brings the day back with the same totals.
    w->mnuDMP[6]->trigger();
    EXPECT_EQ(total("txtCalories"), "");
    w->mnuDMP[3]->trigger();
    pick(w->cboCustom, "My Day");
    EXPECT_EQ(total("txtCalories"), calories);
    // A loaded entree's caption shows its servings without a unit, then the yield.
    EXPECT_EQ(w->chkItem[1]->text(), "Beef Chili:   1.5 out of 6 cup");
    EXPECT_EQ(w->chkItem[3]->text(), "Egg:   2 large egg"); // counted unit: its definition
    EXPECT_TRUE(shown(w->cmdRecipe[1]));
    EXPECT_FALSE(w->chkItem[9]->isChecked());
    EXPECT_EQ(w->chkItem[9]->text(), "");
    // Slot 9 comes back unticked and empty with servings "0", not the "1" of a cleared slot.
    EXPECT_EQ(w->txtServings[9]->text(), "0");
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    EXPECT_FALSE(shown(w->fraButtons));
    EXPECT_FALSE(shown(w->picker->fraSearch));

    // Reopened, the plans come in alphabetical order.
    w->mnuFile[1]->trigger();
    QCoreApplication::processEvents();
    w = static_cast<frmMealPlanner *>(host->show(FormId::MealPlanner));
    ASSERT_EQ(w->cboCustom->count(), 2);
    EXPECT_EQ(st().plans.gMenuTitle[1], "My Day");
    EXPECT_EQ(st().plans.gMenuTitle[2], "my day");
}

TEST_F(Planner, SavingIsRefusedBeforeAnythingIsWritten)
{
    w->FillInTheBlanks(1, 1, pos(1));
    w->Enable(27, 0, 0);
    // A title over 50 characters is asked again.
    dialogs().answerText(QString(51, 'x'));
    dialogs().answerText(QString(50, 'x'));
    w->mnuDMP[5]->trigger();
    EXPECT_EQ(dialogs().messages.size(), 1);
    // The second box holds the typed title, ready to be shortened.
    EXPECT_EQ(dialogs().inputDefaults, QStringList({QString(), QString(51, 'x')}));
    EXPECT_EQ(db.scalar("SELECT title FROM [Custom Menus]").toString(), QString(50, 'x'));

    // A full memory copy: nothing is asked and nothing written.
    st().plans.gMenuCount = SavedMealPlans::kMaxPlans;
    dialogs().clear();
    dialogs().answerText("One more");
    w->mnuDMP[5]->trigger();
    ASSERT_EQ(dialogs().shown.size(), 1);
    EXPECT_TRUE(dialogs().messages.first().contains("No more meal plans can be saved"));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM [Custom Menus]").toInt(), 1);

    // A failed write is reported; memory and list stay as they were.
    st().plans.gMenuCount = 1;
    // The trigger aborts every insert, so the save fails.
    db.exec("CREATE TRIGGER lock BEFORE INSERT ON [Custom Menus] BEGIN SELECT RAISE(ABORT, 'locked'); END");
    dialogs().clear();
    dialogs().answerText("Locked");
    w->mnuDMP[5]->trigger();
    EXPECT_EQ(dialogs().messages, QStringList({kWriteFailed}));
    EXPECT_EQ(st().plans.gMenuCount, 1);
    EXPECT_EQ(w->cboCustom->count(), 1);
}

TEST_F(Planner, ReadingStopsAtTheHundredPlansTheMemoryHolds)
{
    // Inserts 101 plans, "Plan 001" to "Plan 101". Reading stops at 100, and in alphabetical order
    // entry 99 is "Plan 100".
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 101) "
            "INSERT INTO [Custom Menus] (title) SELECT printf('Plan %03d', i) FROM n");
    delete w.data();
    host.reset();
    openApp();
    EXPECT_EQ(st().plans.gMenuCount, SavedMealPlans::kMaxPlans);
    ASSERT_EQ(w->cboCustom->count(), SavedMealPlans::kMaxPlans);
    EXPECT_EQ(w->cboCustom->itemText(99), "Plan 100");
    w->mnuDMP[5]->trigger();
    // A full memory refuses the save before the name is asked, and the table keeps its 101 rows.
    ASSERT_EQ(dialogs().shown.size(), 1); // refused before the name is asked
    EXPECT_TRUE(dialogs().messages.first().contains("No more meal plans can be saved"));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM [Custom Menus]").toInt(), 101);
}

TEST_F(Planner, ASavedFoodNoLongerInTheDatabaseLeavesItsSlotEmpty)
{
    // Target 999 has no record, so slot 1 loads empty. Apple at 2 servings fills slot 2: 2 × 95 =
    // 190 calories.
    db.addRow("Custom Menus", {{"title", "Old"},
                               {"target 1", 999}, {"name 1", "Gone"}, {"serving 1", 1}, {"selector 1", 1},
                               {"perm serving 1", 1}, {"checkbox 1", 1},
                               {"target 2", 1}, {"name 2", "Apple"}, {"serving 2", 2}, {"selector 2", 1},
                               {"perm serving 2", 1}, {"checkbox 2", 1}});
    delete w.data();
    host.reset();
    openApp();
    pick(w->cboCustom, "Old");
    EXPECT_FALSE(w->chkItem[1]->isChecked());
    EXPECT_EQ(w->chkItem[1]->text(), "");
    EXPECT_EQ(st().daily.slot[1].pos, 0);
    EXPECT_EQ(w->chkItem[2]->text(), "Apple:   2 each");
    EXPECT_EQ(total("txtCalories"), "190");
}

TEST_F(Planner, HandOverOpeningReadsPlansButFillsNoLists)
{
    db.addRow("Custom Menus", {{"title", "Kept"}});
    delete w.data();
    host.reset();
    // The app is built by hand so gHandOverBusy is set before the window opens. The plans are
    // counted, but cboCustom and the picker's lists stay empty.
    app = std::make_unique<TestApp>(db);
    app->load();
    app->st->gHandOverBusy = true;
    host = std::make_unique<WindowHost>(*app->st);
    host->modalBlocks = false;
    host->registerForm(FormId::MealPlanner, [](AppState &s) -> Form * { return new frmMealPlanner(s); });
    w = static_cast<frmMealPlanner *>(host->show(FormId::MealPlanner));
    EXPECT_EQ(st().plans.gMenuCount, 1);
    EXPECT_EQ(w->cboCustom->count(), 0);
    EXPECT_EQ(w->picker->cboEntree->count(), 0);
    EXPECT_EQ(w->picker->cboOther->count(), 0);
    EXPECT_EQ(w->picker->cboCategory->count(), 0);
}

// --- daily journal ---

TEST_F(Planner, JournalOfAnEmptyDay)
{
    // mnuDMP[4] writes the journal workbook. lastJournal keeps it for reading back.
    w->mnuDMP[4]->trigger();
    const wb::Sheet &s = w->lastJournal.sheet(1);
    EXPECT_EQ(s.value("A1").toString(), "Date: " + QLocale::system().toString(QDate(2026, 3, 15), QLocale::ShortFormat));
    const std::pair<const char *, const char *> titles[] = {
        {"A3", "BREAKFAST"}, {"A5", "LUNCH"}, {"A7", "SUPPER"}, {"A9", "MORNING MINI-MEAL"}, {"A11", "AFTERNOON MINI-MEAL"}};
    for (auto [cell, title] : titles)
        EXPECT_EQ(s.value(cell).toString(), title) << cell;
    EXPECT_FALSE(s.value("A4").isValid());
    EXPECT_EQ(s.value("C2").toString(), "Totals");
    EXPECT_EQ(s.value("C28").toString(), "Copper %");
    // Totals are stored as numbers, not text, even at 0.
    EXPECT_EQ(s.value("D3").typeId(), QMetaType::Double);
    EXPECT_EQ(s.value("D3").toDouble(), 0);
    EXPECT_EQ(s.value("D28").toDouble(), 0);
    // The workbook is opened once through the shell, as an .xlsx file.
    ASSERT_EQ(app->shell.targets.size(), 1);
    EXPECT_TRUE(app->shell.targets.first().endsWith(".xlsx"));
}

TEST_F(Planner, JournalLinesAndTotals)
{
    // Flour's serving size becomes 0.5 and its vitamin C 40.6 before the window reloads.
    db.exec("UPDATE Table1 SET [Serving Size] = 0.5, [Vitamin C percentage] = 40.6 WHERE ID = 3");
    delete w.data();
    host.reset();
    openApp();
    fill(1, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10000]); // record ID 10000 is an entree
    w->txtServings[1]->setText("2");
    fill(3, 3, w->picker->cboOther, "Flour");
    w->txtServings[3]->setText("3");
    fill(9, 3, w->picker->cboOther, "Egg");
    w->txtServings[9]->setText("0.9975"); // 1.995 snaps to 2
    w->mnuDMP[4]->trigger();
    const wb::Sheet &s = w->lastJournal.sheet(1);
    // Journal lines read "name:  amount unit out of yield", with two spaces after the colon.
    EXPECT_EQ(s.value("A4").toString(), "Beef Chili:  2 cup out of 6");
    // 3 servings × 0.5 = 1.5 Tbs.
    EXPECT_EQ(s.value("A5").toString(), "Flour:  1.5 Tbs");
    // One empty row closes breakfast before "LUNCH", whose slot 9 line follows it.
    EXPECT_FALSE(s.value("A6").isValid());
    EXPECT_EQ(s.value("A7").toString(), "LUNCH");
    EXPECT_EQ(s.value("A8").toString(), "Egg:  2 large egg");
    EXPECT_EQ(s.value("A10").toString(), "SUPPER");
    EXPECT_EQ(s.value("D3").toDouble(), 970); // 600 + 300 + 70 calories
    // 3 x 40.6 = 121.8: the journal holds what the window's box shows.
    EXPECT_EQ(w->findChild<QLineEdit *>("txtVitC")->text(), "122");
    EXPECT_EQ(s.value("D17").toDouble(), 122);
}

TEST_F(Planner, AJournalThatCannotBeWrittenIsReported)
{
    QTemporaryFile blocker;
    ASSERT_TRUE(blocker.open());
    // The output folder lies under an ordinary file, so it cannot be created and the workbook
    // cannot be written.
    st().output.setFolder(blocker.fileName() + "/out");
    w->mnuDMP[4]->trigger();
    ASSERT_EQ(dialogs().messages.size(), 1);
    EXPECT_TRUE(dialogs().messages.first().startsWith("The workbook could not be written"));
    // Nothing is opened through the shell and the window stays up.
    EXPECT_TRUE(app->shell.targets.isEmpty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Planner, HelpMenuDocumentsAndVideos)
{
    // With no video files, entries 4, 5 and 7 of mnu2 are disabled.
    for (int i : {4, 5, 7})
        EXPECT_FALSE(w->mnu2[i]->isEnabled()) << i; // no videos
    // An empty help6.pdf in the database folder is enough for mnu2[2] to open it through the
    // shell.
    QFile(db.dir() + "help6.pdf").open(QIODevice::WriteOnly);
    w->mnu2[2]->trigger();
    EXPECT_EQ(app->shell.targets, QStringList({"help6.pdf"}));
    w->mnu2[1]->trigger();
    ASSERT_EQ(dialogs().messages.size(), 1);
    // Entry 1's document is absent, and the message names it.
    EXPECT_TRUE(dialogs().messages.first().contains("help5-0.pdf"));
}

TEST_F(Planner, ASlotCaptionIsShortenedOnlyWhenItDoesNotFit)
{
    // A shortened caption offers the whole one as its tooltip; one that fits
    // is shown whole and offers none.
    w->show();
    QCoreApplication::processEvents();
    QCheckBox *box = w->chkItem[1];
    // Sends a tooltip event to the slot box and returns the text shown, or an empty string if no
    // tooltip appeared.
    auto tip = [box] {
        QToolTip::hideText();
        QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(box, &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString fits = QStringLiteral("Buttermilk Pancakes:   2 cup");
    // Ninety wide letters cannot fit the slot box, so the caption is shortened.
    const QString tooLong = QString(90, u'W') + QStringLiteral(":   2 cup");
    box->setText(fits);
    EXPECT_EQ(tip(), QString());
    box->setText(tooLong);
    EXPECT_EQ(tip(), tooLong);
    QToolTip::hideText();
}
