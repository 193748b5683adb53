// The weekly planner window: its steps and food picker, the amount dialog,
// saving meals into the week with their days, loading them back, the day
// boxes, the weekly menu, the menus and the close.
#include "window_test.h"
#include "app/form.h"
#include "app/window_host.h"
#include "app/window_layout.h"
#include "catalogue/messages.h"
#include "weekly/frm_weekly.h"
#include "weekly/week_plan.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QMenuBar>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Each test starts from a fresh catalogue of three ingredients and two entrees, registers the
// weekly window, and shows it. Stubs stand in for the splash and cookbook windows, with counters
// the tests read. The helpers all drive the window through `w`, and `week()` reaches the same week
// plan the window writes, so a test can set up or check saved meals directly.
class Weekly : public PickerWindowTest<frmWeekly> {
protected:
    void SetUp() override
    {
        db.setSettings();
        // Apple is 95 kcal and 25 g carbohydrate per "each" serving. The sums below rely on it:
        // 300 + 95 = 395, and 95 x 3 in the weekly menu.
        db.addIngredient(1, "Apple", {{"Serving Size", 1}, {"Serving Measurement", "each"}, {"Calories", 95},
                                      {"May be eaten", 1}, {"I3", 30}, {"Total Carbohydrates grams", 25}});
        // Egg's serving is 2 units defined as "large egg", so its caption reads "2 large egg". An
        // amount of 1 large egg becomes 0.5 servings.
        db.addIngredient(2, "Egg", {{"Serving Size", 2}, {"Serving Measurement", "Unit"},
                                    {"Unit definition", "large egg"}, {"Calories", 70}, {"May be eaten", 1}});
        // Flour is not marked as may be eaten and has a 3 Tbs serving, so 1 Tbs is 1/3 of a
        // serving.
        db.addIngredient(3, "Flour", {{"Serving Size", 3}, {"Serving Measurement", "Tbs"}, {"Calories", 100}});
        // Beef Chili is 1 cup of a 6-serving yield at 300 kcal, which gives the "1 cup out of 6
        // cup" caption. Pot Stew is 0.5 cup of 4 at 200 kcal.
        db.addEntree(10000, "Beef Chili", {{"Serving Size", 1}, {"Serving Descriptor", "cup"}, {"Total Servings", 6},
                                           {"Calories", 300}, {"Grade 1", "A"}, {"Grade 2", "I"}, {"I1", 1},
                                           {"I2", 1}, {"I3", 2020}, {"Entree Beef", 1}});
        db.addEntree(10001, "Pot Stew", {{"Serving Size", 0.5}, {"Serving Descriptor", "cup"}, {"Total Servings", 4},
                                         {"Calories", 200}, {"Grade 1", "I"}, {"Grade 2", "I"}, {"I1", 2},
                                         {"I2", 12}, {"I3", 2026}, {"Entree Beef", 1}});
        loadApp();
        registerWindow<frmWeekly>(FormId::Weekly);
        registerStub(FormId::Splash, splash);
        registerStub(FormId::Cookbook, cookbook);
        open();
    }
    void TearDown() override
    {
        // `w` may already be null if the test closed the window; otherwise the window is deleted
        // here.
        if (w)
            delete w.data();
        // Runs pending deleteLater requests, so no window deleted late outlives the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void open()
    {
        w = show(FormId::Weekly);
        // A failing ASSERT here only leaves open(). The test that called it goes on with a null
        // `w`.
        ASSERT_TRUE(w);
    }
    WeekPlan &week() { return st().week; }
    QString label(int id) { return st().cat.gEntreeLabel[id]; }
    void pickData(QComboBox *c, int data) { ui::activate(c, c->findData(data)); }
    // Fills slot `s` through picker list kind 3 and cboOther, the list of all ingredients.
    void food(int s, const QString &name) { fill(s, 3, w->picker->cboOther, name); }
    // Entrees are picked by their catalogue label, not their plain name.
    void entree(int s, int id) { fill(s, 2, w->picker->cboEntree, label(id)); }
    // Saves the left side as a new meal of the meal type, answering the days question.
    void saveNew(int mealType, const QString &days = {})
    {
        // Choosing the meal type in the save list is what enables cmdSave[0]. Before that it stays
        // disabled.
        pickData(w->cboSelectSave, mealType);
        // A null string queues no answer, so a days question that is asked then gets none. The
        // tests use this both for saves that must ask nothing and for a cancelled question.
        if (!days.isNull())
            dialogs().answerText(days);
        w->cmdSave[0]->click();
    }

    // Incremented by the stubs each time the splash or cookbook window is shown.
    int splash = 0, cookbook = 0;
};

} // namespace

TEST_F(Weekly, StepsAndTheOneMegaFilterButton)
{
    EXPECT_EQ(w->windowTitle(), frmWeekly::kPromptIdle);
    EXPECT_FALSE(shown(w->fraAdd));
    // Ticking an empty slot moves to the slot step. The picker shows, the saved-meal list hides,
    // and every other slot is locked.
    w->chkItem[3]->click();
    EXPECT_EQ(w->windowTitle(), frmWeekly::kPromptSlot);
    EXPECT_TRUE(shown(w->picker->fraTop));
    EXPECT_FALSE(shown(w->cboSelectMeal));
    EXPECT_FALSE(w->chkItem[2]->isEnabled());
    for (int k = 2; k <= 5; ++k) // only the days filter while a slot waits for its food
        EXPECT_FALSE(w->mnu1[k]->isEnabled()) << k;
    EXPECT_TRUE(w->mnu1[1]->isEnabled());
    // The ticked slot shows 0, not an empty string. An empty string is what an untouched total
    // shows.
    EXPECT_EQ(total("txtCalories"), "0"); // the ticked slot without food counts nothing

    // "All ingredients" and "Entree - All" both offer the Mega Filter, never a name search.
    choose(3);
    EXPECT_TRUE(shown(w->picker->cmdSearch[0]));
    EXPECT_FALSE(shown(w->picker->cmdSearch[1]));
    choose(4);
    EXPECT_TRUE(shown(w->picker->cmdSearch[0]));
    // The food list of the earlier kind still picks after the kind changes to Entree - All.
    pick(w->picker->cboOther, "Apple"); // the list of the earlier kind still picks
    EXPECT_EQ(w->windowTitle(), frmWeekly::kPromptIdle);
    for (int k = 2; k <= 5; ++k)
        EXPECT_TRUE(w->mnu1[k]->isEnabled()) << k;
    EXPECT_TRUE(shown(w->fraAdd));
    EXPECT_TRUE(shown(w->cboSelectMeal));
    // isHidden reads the button's own flag, not whether its frame is visible. Picking a food
    // leaves the flag clear.
    EXPECT_FALSE(w->picker->cmdSearch[0]->isHidden());
    w->chkItem[4]->click(); // only a tick hides it
    EXPECT_TRUE(w->picker->cmdSearch[0]->isHidden());

    // Unticking returns to the idle step.
    w->chkItem[4]->click();
    EXPECT_EQ(w->windowTitle(), frmWeekly::kPromptIdle);
    EXPECT_FALSE(shown(w->picker->fraTop));
    EXPECT_TRUE(w->chkItem[2]->isEnabled());
    EXPECT_TRUE(w->mnu1[2]->isEnabled());
}

TEST_F(Weekly, EntreeListsKeepTheirLabelAsItemName)
{
    entree(1, 10000);
    // The caption comes from the entree's serving size and yield: 1 cup of a 6-cup batch.
    EXPECT_EQ(w->chkItem[1]->text(), label(10000) + ":   1 cup out of 6 cup");
    EXPECT_EQ(w->slotData(1).name, label(10000));
    EXPECT_EQ(w->slotData(1).kind, 2);
    EXPECT_TRUE(shown(w->cmdRecipe[1]));

    w->chkItem[2]->click();
    choose(4);
    // Category 1 fills the entree sub-list. Picking there shows the plain name in the caption, yet
    // the slot still stores the label.
    pickData(w->picker->cboCategory, 1);
    pick(w->picker->cboEntreeSub, label(10001));
    EXPECT_EQ(w->chkItem[2]->text(), "Pot Stew:   0.5 cup out of 4 cup");
    EXPECT_EQ(w->slotData(2).name, label(10001));

    // "Clear Entry" empties the slot and its selector.
    w->chkItem[2]->click();
    w->chkItem[2]->click();
    EXPECT_TRUE(shown(w->picker->fraMakeAChoice));
    w->picker->optChange[2]->click();
    EXPECT_EQ(w->chkItem[2]->text(), "");
    EXPECT_FALSE(w->chkItem[2]->isChecked());
    EXPECT_EQ(w->slotData(2).kind, 0);
    EXPECT_FALSE(shown(w->picker->lblGreen[2]));
    // Only Beef Chili is left, one serving at 300 kcal.
    EXPECT_EQ(total("txtCalories"), "300");
}

TEST_F(Weekly, TheFillingFlagStillsTheTickHandler)
{
    // While this flag is set, a tick runs nothing. The step, the picker and the totals all stay as
    // they were, so the totals keep their empty text.
    week().gWeekFilling = true;
    w->chkItem[5]->setChecked(true);
    EXPECT_EQ(w->windowTitle(), frmWeekly::kPromptIdle);
    EXPECT_FALSE(shown(w->picker->fraTop));
    EXPECT_EQ(total("txtCalories"), "");
    // Cleared again so later steps of the test are not silenced.
    week().gWeekFilling = false;
}

TEST_F(Weekly, AmountDialogOfASingleFood)
{
    food(1, "Egg");
    EXPECT_EQ(w->chkItem[1]->text(), "Egg:   2 large egg");
    // Answers are used in the order they are queued. 0 and -1 are refused and the question is
    // asked again, which is why the same prompt appears three times.
    for (const char *a : {"0", "-1", "1"})
        dialogs().answerText(a);
    w->cmdPopUp[1]->click();
    EXPECT_EQ(dialogs().shown, QStringList(3, QStringLiteral("How many large egg would you like?")));
    // 1 large egg of a 2-egg serving is 0.5 servings, and 70 x 0.5 = 35 kcal.
    EXPECT_EQ(w->txtServings[1]->text(), "0.5");
    EXPECT_EQ(w->chkItem[1]->text(), "Egg:   1 large egg");
    EXPECT_EQ(total("txtCalories"), "35");

    food(2, "Flour");
    dialogs().clear();
    dialogs().answerText("1");
    w->cmdPopUp[2]->click();
    // Without a unit definition, the prompt names the measurement and says "of this".
    EXPECT_EQ(dialogs().shown, QStringList({"How many Tbs of this would you like?"}));
    // 1 Tbs of a 3 Tbs serving is stored with 15 significant digits.
    EXPECT_EQ(w->txtServings[2]->text(), "0.333333333333333");
    EXPECT_EQ(w->chkItem[2]->text(), "Flour:   1 Tbs");
    // An empty answer, letters, or 1e40 (beyond a float's range) each give the no-cancel message.
    // The slot keeps its earlier amount and the window goes back to the idle step.
    for (const QString &answer : {QString(), QStringLiteral("abc"), QStringLiteral("1e40")}) {
        dialogs().clear();
        dialogs().answerText(answer);
        w->cmdPopUp[2]->click();
        EXPECT_EQ(dialogs().messages, QStringList({kNoCancel})) << answer.toStdString();
        EXPECT_EQ(w->txtServings[2]->text(), "0.333333333333333");
        EXPECT_EQ(w->chkItem[2]->text(), "Flour:   1 Tbs");
        EXPECT_EQ(w->windowTitle(), frmWeekly::kPromptIdle);
    }
}

TEST_F(Weekly, AmountDialogOfAnEntreeRewritesTheCaption)
{
    entree(1, 10001);
    w->cmdPopUp[1]->click();
    // For an entree, the amount button opens a panel rather than asking at once. Its first choice
    // shows the 0.5 cup serving size.
    EXPECT_EQ(w->windowTitle(), frmWeekly::kPromptPanel);
    EXPECT_EQ(w->picker->optSelect[1]->text(), "0.5");
    dialogs().answerText("2");
    w->picker->optSelect[1]->click();
    EXPECT_EQ(dialogs().last(), "How many cup of this would you like?");
    // 2 cups of 0.5-cup servings is 4 servings, and 4 x 200 = 800 kcal.
    EXPECT_EQ(w->txtServings[1]->text(), "4");
    EXPECT_EQ(w->chkItem[1]->text(), label(10001) + ":   2 cup out of 4 cup");
    EXPECT_EQ(total("txtCalories"), "800");
    EXPECT_EQ(w->windowTitle(), frmWeekly::kPromptIdle);

    // A new yield: 2 servings of 4 counted as 2 x 4 / 8.
    w->cmdPopUp[1]->click();
    // The new yield of 8 leaves txtServings at 4. The total scales it by 4/8 to 2 servings of 200
    // kcal, which is 400.
    dialogs().answerText("8");
    w->picker->optSelect[2]->click();
    EXPECT_EQ(w->chkItem[1]->text(), label(10001) + ":   2 cup out of 8 cup");
    EXPECT_EQ(total("txtCalories"), "400");
}

TEST_F(Weekly, SavingIntoTheWeekAndLoadingBack)
{
    // Rows 2 and 5 ticked: items 1 and 2.
    entree(2, 10000);
    food(5, "Apple");
    EXPECT_FALSE(w->cmdSave[0]->isEnabled()); // no meal type chosen yet
    saveNew(2, "3");
    // With no lunch days used yet, the question allows 1 to 7.
    EXPECT_EQ(dialogs().last(), "How many days will you eat this meal?  Number must be between 1 and 7");
    EXPECT_TRUE(week().gWeekUsed[2][1]);
    EXPECT_EQ(week().gWeekDays[2][1], 3);
    EXPECT_EQ(week().gWeekItemCount[2][1], 2);
    EXPECT_EQ(week().gWeekMealName[2][1], label(10000) + ", Apple");
    EXPECT_EQ(w->optItem[1]->text(), week().gWeekMealName[2][1]);
    EXPECT_TRUE(shown(w->optItem[1]));
    EXPECT_EQ(w->txtDays[1]->text(), "3");
    // After a save, the left side is emptied, the add frame hides, and the meal list switches to
    // the type just saved.
    EXPECT_EQ(w->chkItem[2]->text(), ""); // the left side is emptied
    EXPECT_FALSE(shown(w->fraAdd));
    EXPECT_EQ(w->cboSelectMeal->currentText(), "Lunch");

    w->optItem[1]->click();
    EXPECT_TRUE(w->chkItem[1]->isChecked());
    // Loading back fills slots 1 and 2 in item order. Row 5, where Apple was picked, stays empty.
    EXPECT_EQ(w->chkItem[1]->text(), "Beef Chili:   1 cup out of 6 cup");
    EXPECT_EQ(w->chkItem[2]->text(), "Apple:   1 each");
    EXPECT_FALSE(w->chkItem[5]->isChecked());
    EXPECT_EQ(total("txtCalories"), "395");
    EXPECT_TRUE(shown(w->fraAdd));
    EXPECT_TRUE(w->cmdSave[1]->isEnabled());

    // The same meal saved again for 2 days joins the first.
    saveNew(2, "2");
    // The upper bound is 7 less the 3 days already used. Merging with entry 1 gives 3 + 2 = 5, and
    // entry 2 stays free with its day box showing 0.
    EXPECT_EQ(dialogs().last(), "How many days will you eat this meal?  Number must be between 1 and 4");
    EXPECT_EQ(week().gWeekDays[2][1], 5);
    EXPECT_FALSE(week().gWeekUsed[2][2]);
    EXPECT_EQ(w->txtDays[1]->text(), "5");
    EXPECT_EQ(w->txtDays[2]->text(), "0");
    EXPECT_FALSE(shown(w->optItem[2]));

    // Other servings stay a meal of their own.
    w->optItem[1]->click();
    // Apple's servings are changed to 2. The servings differ from the saved meal, so no merge
    // happens.
    w->txtServings[2]->setText("2");
    saveNew(2, "1");
    EXPECT_TRUE(week().gWeekUsed[2][2]);
    EXPECT_EQ(week().gWeekDays[2][2], 1);
    // 6 days in use: no question, 1 day.
    food(1, "Egg");
    dialogs().clear();
    saveNew(2);
    EXPECT_TRUE(dialogs().shown.isEmpty());
    EXPECT_EQ(week().gWeekDays[2][3], 1);
    // 7 days in use.
    food(1, "Flour");
    saveNew(2);
    EXPECT_EQ(dialogs().last(), "You have all 7 days allocated!  Please reallocate the number of days and re-save");
    EXPECT_FALSE(week().gWeekUsed[2][4]);
    EXPECT_EQ(w->chkItem[1]->text(), "Flour:   3 Tbs"); // the left side is kept
}

TEST_F(Weekly, OverwritingASavedMeal)
{
    food(1, "Apple");
    saveNew(1, "2");
    w->optItem[1]->click();
    w->chkItem[2]->click();
    choose(3);
    pick(w->picker->cboOther, "Egg");
    // Overwriting keeps the entry's days and disables the overwrite button again.
    w->cmdSave[1]->click();
    EXPECT_EQ(week().gWeekMealName[1][1], "Apple, Egg");
    EXPECT_EQ(week().gWeekDays[1][1], 2);
    EXPECT_EQ(w->optItem[1]->text(), "Apple, Egg");
    EXPECT_FALSE(w->cmdSave[1]->isEnabled());
    // Saved over with nothing ticked: the entry is freed.
    w->optItem[1]->click();
    // With no row ticked, overwriting frees the entry and its name is cleared, so no nameless
    // option is left showing.
    w->chkItem[1]->click(); // both loaded rows unticked
    w->chkItem[2]->click();
    w->cmdSave[1]->click();
    EXPECT_FALSE(week().gWeekUsed[1][1]);
    EXPECT_EQ(week().gWeekDays[1][1], 0);
    EXPECT_EQ(w->txtDays[1]->text(), "0");
    EXPECT_FALSE(shown(w->optItem[1])); // no nameless meal left on the right
    EXPECT_FALSE(shown(w->txtDays[1]));
}

TEST_F(Weekly, SavedMealsWaitWhileASlotIsBeingFilled)
{
    food(1, "Apple");
    saveNew(1, "2");
    entree(2, 10000);
    struct Step {
        const char *what;
        std::function<void()> act;
        bool savedMealsEnabled;
    };
    // The steps run in order on one window, and each starts from the state the step before it
    // left. Each row gives whether the saved meals may be clicked afterwards.
    const Step steps[] = {
        {"an empty slot ticked", [&] { w->chkItem[3]->click(); }, false},
        {"the slot given up", [&] { w->chkItem[3]->click(); }, true},
        {"a filled slot ticked", [&] { w->chkItem[2]->click(); w->chkItem[2]->click(); }, false},
        {"its change menu cancelled", [&] { w->picker->optChange[3]->click(); }, true},
        {"the amount dialog of an entree", [&] { w->cmdPopUp[2]->click(); }, false},
        {"the amount dialog cancelled", [&] { w->picker->optSelect[3]->click(); }, true},
        {"an empty slot ticked again", [&] { w->chkItem[4]->click(); }, false},
        {"a food picked", [&] { choose(3); pick(w->picker->cboOther, "Egg"); }, true},
    };
    for (const Step &s : steps) {
        s.act();
        EXPECT_EQ(w->optItem[1]->isEnabled(), s.savedMealsEnabled) << s.what;
    }
}

TEST_F(Weekly, SaveAsNewSavesIntoTheMealTypeTheSaveListShows)
{
    struct Case {
        const char *what;
        std::function<void()> after; // run once "Lunch" is chosen to save into
        bool stillLunch;
    };
    // Each case first puts Lunch in the save list. Only viewing the same meal type keeps that
    // choice. Viewing another type, clearing everything, or a write from outside empties the list
    // and disables the save.
    const Case cases[] = {
        {"lunch viewed", [&] { pickData(w->cboSelectMeal, 2); }, true},
        {"supper viewed", [&] { pickData(w->cboSelectMeal, 3); }, false},
        {"everything cleared", [&] { dialogs().answerYes(); w->mnu1[5]->trigger(); }, false},
        {"the week written from outside",
         [&] {
             // A meal-list change made while gWeekChanged is set counts as a write from outside.
             week().gWeekChanged = true;
             w->setSelectMealText("Breakfast");
             week().gWeekChanged = false;
         },
         false},
    };
    for (const Case &c : cases) {
        pickData(w->cboSelectSave, 2);
        c.after();
        EXPECT_EQ(w->cmdSave[0]->isEnabled(), c.stillLunch) << c.what;
        EXPECT_EQ(w->cboSelectSave->currentText(), c.stillLunch ? "Lunch" : "") << c.what;
    }
    // Chosen again, the save goes where the list says.
    food(1, "Apple");
    pickData(w->cboSelectMeal, 3);
    // The viewed list shows supper, but the save goes into meal type 4, the one the save list
    // names.
    saveNew(4, "2");
    EXPECT_TRUE(week().gWeekUsed[4][1]);
    EXPECT_FALSE(week().gWeekUsed[3][1]);
}

TEST_F(Weekly, SaveAsNewAndTheSavedMealsStayWhereTheyAre)
{
    food(1, "Apple");
    saveNew(2, "2");
    pickData(w->cboSelectMeal, 3); // no saved supper: no meal shows
    food(1, "Egg");
    // The save button's place is taken before the saved lunch appears above it, then compared to
    // its place after.
    const QRect save = ui::placeOf(w->cmdSave[0]);
    pickData(w->cboSelectSave, 2); // the saved lunch shows above the save panel
    ASSERT_TRUE(shown(w->optItem[1]));
    EXPECT_EQ(ui::placeOf(w->cmdSave[0]), save);
    const QRect meal = ui::placeOf(w->optItem[1]);
    // Hiding the meal list must not shift the saved-meal option either.
    w->chkItem[2]->click(); // the meal list hides while a slot waits for its food
    EXPECT_EQ(ui::placeOf(w->optItem[1]), meal);
}

TEST_F(Weekly, ALongMealNameIsCutWithAnEllipsis)
{
    const QString name = "Oatmeal, Blueberries, Walnuts, Brown Sugar, Cinnamon, Raisins, Milk - 1% Low Fat";
    week().gWeekUsed[1][1] = true;
    week().gWeekDays[1][1] = 2;
    week().gWeekMealName[1][1] = name;
    pickData(w->cboSelectMeal, 1);
    auto *option = dynamic_cast<CaptionRadioButton *>(w->optItem[1]);
    ASSERT_TRUE(option);
    option->setFixedWidth(option->sizeHint().width() / 2); // half the room the name needs, in any font
    ui::placeOf(option);
    EXPECT_EQ(option->text(), name);
    EXPECT_TRUE(option->shownText().endsWith(QStringLiteral("…")));
    // Dropping the ellipsis must leave the start of the full name, while text() still holds the
    // whole name.
    EXPECT_TRUE(name.startsWith(option->shownText().chopped(1)));
}

TEST_F(Weekly, GivingUpASlotClosesItsMegaFilter)
{
    w->chkItem[1]->click();
    choose(2);
    w->picker->cmdSearch[0]->click();
    ASSERT_TRUE(shown(w->picker->fraMega));
    // Unticking the slot gives it up, which also closes the open Mega Filter.
    w->chkItem[1]->click();
    EXPECT_FALSE(shown(w->picker->fraMega));
    EXPECT_EQ(w->windowTitle(), frmWeekly::kPromptIdle);
}

TEST_F(Weekly, TheDaysQuestion)
{
    food(1, "Apple");
    // Null, letters and 2.5 are each refused with the no-cancel message. Nothing is saved, and the
    // left side keeps Apple.
    for (const QString &answer : {QString(), QStringLiteral("abc"), QStringLiteral("2.5")}) {
        dialogs().clear();
        saveNew(3, answer);
        EXPECT_EQ(dialogs().messages, QStringList({kNoCancel})) << answer.toStdString();
        EXPECT_FALSE(week().gWeekUsed[3][1]);
        EXPECT_EQ(week().gWeekDays[3][1], 0);
        EXPECT_EQ(w->chkItem[1]->text(), "Apple:   1 each");
    }
    dialogs().clear();
    dialogs().answerText("8");
    dialogs().answerText("0");
    // The queued answers 8 and 0 are out of range and re-asked, then 4 is accepted: three
    // questions in all.
    saveNew(3, "4");
    EXPECT_EQ(dialogs().shown.size(), 3);
    EXPECT_EQ(week().gWeekDays[3][1], 4);

    // Seven meals present: no more spaces.
    for (int e = 2; e <= 7; ++e) {
        week().gWeekUsed[3][e] = true;
        week().gWeekMealName[3][e] = "x";
    }
    food(1, "Egg");
    saveNew(3);
    EXPECT_EQ(dialogs().last(), "No more spaces are available for this meal.  Please select a different meal, or "
                                "overwrite an existing meal");
}

TEST_F(Weekly, DayBoxes)
{
    food(1, "Apple");
    saveNew(4, "3");
    food(1, "Egg");
    saveNew(4, "2");
    dialogs().clear();
    // 3 + 9 exceeds 7, so the box goes back to 2 and the stored days do not change.
    w->txtDays[2]->setText("9");
    EXPECT_EQ(dialogs().messages, QStringList({"Sum of days for this meal (Morning Mini-Meal) cannot exceed 7!"}));
    EXPECT_EQ(w->txtDays[2]->text(), "2");
    EXPECT_EQ(week().gWeekDays[4][2], 2);

    // A negative number would let another meal grow past 7 days.
    dialogs().clear();
    w->txtDays[2]->setText("-3");
    EXPECT_EQ(dialogs().messages.size(), 1);
    EXPECT_EQ(w->txtDays[2]->text(), "2");
    EXPECT_EQ(week().gWeekDays[4][2], 2);

    // 4 + 2 = 6 is within the week, so it is stored.
    w->txtDays[1]->setText("4");
    EXPECT_EQ(week().gWeekDays[4][1], 4);
    // Letters read 0: the meal is no longer present but keeps its items.
    w->txtDays[1]->setText("abc");
    EXPECT_FALSE(week().gWeekUsed[4][1]);
    EXPECT_EQ(week().gWeekItem[4][1][1], st().cat.gAlphaPos[1]);
    pickData(w->cboSelectMeal, 4);
    EXPECT_FALSE(shown(w->optItem[1]));
    EXPECT_TRUE(shown(w->optItem[2]));
    food(1, "Flour");
    // The new save goes into entry 1, the first entry not present, and replaces the items it kept.
    saveNew(4, "1");
    EXPECT_TRUE(week().gWeekUsed[4][1]);
    EXPECT_EQ(week().gWeekMealName[4][1], "Flour");
}

TEST_F(Weekly, ClosingEmptiesTheWeekAndClearEverythingAsksFirst)
{
    food(1, "Apple");
    saveNew(1, "2");
    // Clear everything asks first: No keeps the week, Yes empties it.
    dialogs().answerNo();
    w->mnu1[5]->trigger();
    EXPECT_TRUE(week().gWeekUsed[1][1]);
    dialogs().answerYes();
    w->mnu1[5]->trigger();
    EXPECT_EQ(dialogs().last(), "Are you REALLY sure that you want to clear everything?");
    EXPECT_FALSE(week().gWeekUsed[1][1]);
    EXPECT_EQ(week().gWeekItemCount[1][1], 0);
    EXPECT_FALSE(shown(w->optItem[1]));

    food(1, "Apple");
    saveNew(2, "2");
    // The window-open flag is set here so the close can be seen clearing it.
    st().gWindowOpen[4] = true;
    w->close(); // the title-bar close box runs the menu's close
    // processEvents lets the close run, and sendPostedEvents deletes the window. After that `w` is
    // null and open() shows a fresh window.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(st().gWindowOpen[4]);
    EXPECT_EQ(splash, 1);
    open();
    pickData(w->cboSelectMeal, 2);
    for (int e = 1; e <= 7; ++e)
        EXPECT_FALSE(shown(w->optItem[e])) << e;
    // The close emptied the week, so lunch's first free entry is entry 1 again.
    EXPECT_EQ(week::firstFreeEntry(week(), 2), 1);
}

TEST_F(Weekly, WeeklyMenu)
{
    // Menu item 3 writes the weekly menu. It is refused when no meal is present.
    w->mnu1[3]->trigger();
    EXPECT_EQ(dialogs().last(), "You must have at least one meal selected before writing the form");
    // Days on mini-meals alone give no average per day: refused before any workbook.
    food(1, "Apple");
    saveNew(5, "3");
    dialogs().clear();
    w->mnu1[3]->trigger();
    EXPECT_EQ(dialogs().messages.size(), 1);
    // The refusal comes before any sheet rows or output file are written.
    EXPECT_EQ(w->lastMenu.sheet(1).lastRow(), 0);
    EXPECT_TRUE(QDir(app->outDir.path()).entryList(QDir::Files).isEmpty());

    entree(1, 10000);
    saveNew(1, "7");
    dialogs().clear();
    w->mnu1[3]->trigger();
    ASSERT_EQ(dialogs().messages.size(), 1);
    // Breakfast has 7 days and the morning mini-meal has 0, so the days warning is shown. The
    // sheet is still written.
    EXPECT_TRUE(dialogs().messages[0].contains("you have 7 under breakfast and 0 under Morning Mini-Meal"));
    const wb::Sheet &s = w->lastMenu.sheet(1);
    EXPECT_TRUE(s.value("A1").toString().startsWith("Date: "));
    EXPECT_EQ(s.value("A3").toString(), "BREAKFAST #1 (x7)");
    // The sheet's caption ends with the yield alone, unlike the slot caption, which ends "out of 6
    // cup".
    EXPECT_EQ(s.value("A4").toString(), label(10000) + ":  1 cup out of 6");
    // 2100 + 285 = 2385, and 2385 / 7 = 340.7, which is rounded to 341.
    EXPECT_EQ(s.value("D3").toDouble(), 341); // (300 x 7 + 95 x 3) / 7
    EXPECT_EQ(QDir(app->outDir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(Weekly, MenusAndFilters)
{
    EXPECT_EQ(w->picker->chkMFGrade[3]->text(), "Do NOT show entrees cooked in the last 30 days");
    EXPECT_EQ(w->picker->chkGrade[3]->text(), "Do NOT show entrees cooked in the last 30 days");
    for (const char *doc : {"help5-0.pdf", "help7.pdf"}) {
        // Empty help files are created in the data folder so the two help actions have a target to
        // open.
        QFile f(db.dir() + doc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    w->findChild<QAction *>("mnu2(1)")->trigger();
    w->findChild<QAction *>("mnu2(2)")->trigger();
    // The shell records each path it is asked to open, in order.
    ASSERT_EQ(app->shell.targets.size(), 2);
    EXPECT_TRUE(app->shell.targets[0].endsWith("help5-0.pdf"));
    EXPECT_TRUE(app->shell.targets[1].endsWith("help7.pdf"));
    EXPECT_FALSE(w->findChild<QAction *>("mnu2(4)")->isEnabled());

    entree(3, 10000);
    w->cmdRecipe[3]->click();
    EXPECT_EQ(cookbook, 1);
    // The recipe button opens the cookbook and first sets the recipe position to the entree's
    // place in the catalogue.
    EXPECT_EQ(st().gRecipePos, st().cat.gAlphaPos[10000]);
}

TEST_F(Weekly, TheWindowFitsTheScreenWithEveryPanel)
{
    // Long captions in every slot and every saved meal.
    for (int s = 1; s <= 7; ++s)
        entree(s, 10000);
    // One breakfast is saved with seven long entree captions. Its name is then copied into the
    // other six entries, so every saved-meal option is long.
    pickData(w->cboSelectSave, 1);
    dialogs().answerText("1");
    w->cmdSave[0]->click();
    for (int e = 2; e <= 7; ++e) {
        week().gWeekUsed[1][e] = true;
        week().gWeekMealName[1][e] = week().gWeekMealName[1][1];
    }
    pickData(w->cboSelectMeal, 1);
    for (int s = 1; s <= 7; ++s)
        entree(s, 10000);
    w->chkItem[1]->click();
    w->chkItem[1]->click();
    w->picker->optChange[1]->click();
    choose(2);
    w->picker->chkGrade[1]->show();
    w->picker->cmdSearch[0]->click();
    // The change menu, the Mega Filter, a grade box and the amount panel are all forced visible
    // together.
    w->picker->fraSelect->show(); // the amount dialog, were the Mega Filter left open
    w->resize(1366, 728);
    QCoreApplication::processEvents();
    QWidget *content = w->findChild<QWidget *>("weeklyContent");
    ASSERT_TRUE(content);
    // The larger of the minimum size hint and the size hint is taken in each dimension, and that
    // must fit the screen.
    const QSize need = content->minimumSizeHint().expandedTo(content->sizeHint());
    EXPECT_LE(need.width(), 1366);
    // 768 less the 40-pixel panel and a 30-pixel title bar.
    EXPECT_LE(need.height() + w->menuBar()->sizeHint().height(), 728 - 30);
}

TEST_F(Weekly, SlotCaptionsHaveTheRoomTheyNeed)
{
    // An entree picked from its label keeps the label at the head of its
    // caption: with long names the caption must still show whole.
    const QString captions[] = {
        label(10000) + ":   1 cup out of 6 cup",
        "Baked Salmon with Dill and Lemon Butter Sauce (A, B) - 9835 days:   1 fillet out of 4 fillet",
        "Slow Cooker Chicken Tortilla Soup with Black Beans (I, I) - 12 days:   1.5 cup out of 10 cup",
    };
    // The window gets the same usable height as the test above: 728 less the title bar and the
    // menu bar.
    w->resize(1366, 728 - 30 - w->menuBar()->sizeHint().height());
    w->show();
    for (const QString &text : captions) {
        w->chkItem[1]->setText(text);
        w->cmdPopUp[1]->show();
        w->cmdRecipe[1]->show();
        QCoreApplication::processEvents();
        // With the amount and recipe buttons shown beside it, the check box must get at least its
        // hinted width, so the caption shows whole.
        EXPECT_GE(w->chkItem[1]->width(), w->chkItem[1]->sizeHint().width()) << text.toStdString();
    }
}

TEST_F(Weekly, TheMealListShowsBreakfastOnlyWhileTheWeekIsWrittenFromOutside)
{
    food(1, "Apple");
    saveNew(3, "2");
    week().gWeekUsed[1][2] = true;
    week().gWeekDays[1][2] = 4;
    week().gWeekMealName[1][2] = "Porridge";
    // Without gWeekChanged, the request is ignored and supper stays listed. Breakfast's entry 2,
    // written directly into the week, stays hidden.
    w->setSelectMealText("Breakfast");
    EXPECT_EQ(w->currentMealType(), 3);
    EXPECT_FALSE(shown(w->optItem[2]));

    week().gWeekChanged = true;
    w->setSelectMealText("Breakfast");
    week().gWeekChanged = false;
    // With the flag set, breakfast is listed, and entry 2's name and days are read from the week.
    // The filling flag is left clear afterwards.
    EXPECT_EQ(w->currentMealType(), 1);
    EXPECT_TRUE(shown(w->optItem[2]));
    EXPECT_EQ(w->optItem[2]->text(), "Porridge");
    EXPECT_EQ(w->txtDays[2]->text(), "4");
    EXPECT_FALSE(week().gWeekFilling);
}

TEST_F(Weekly, MegaFilterFromAllIngredientsYieldsEntrees)
{
    w->chkItem[1]->click();
    choose(3);
    w->picker->cmdSearch[0]->click();
    EXPECT_TRUE(shown(w->picker->fraMega));
    w->picker->txtMegaText->setText("stew");
    w->picker->cmdMega[1]->click();
    // In the catalogue, "stew" matches only Pot Stew, even though the search began from All
    // ingredients.
    ASSERT_EQ(w->picker->cboMega->count(), 1);
    pick(w->picker->cboMega, label(10001));
    EXPECT_EQ(w->chkItem[1]->text(), label(10001) + ":   0.5 cup out of 4 cup");
    // The result is stored as an entree (kind 2) with the label at the head of its caption.
    EXPECT_EQ(w->slotData(1).kind, 2);
}
