// The daily planner window: steps, slots, meal boxes, the food picker, the
// amount dialog, the recipe button, the days filter, load and close.
#include "fixture.h"
#include "app/form.h"
#include "app/window_host.h"
#include "catalogue/messages.h"
#include "planner/frm_meal_planner.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Stands in for the windows the planner opens.
struct Opened {
    int count = 0;
    bool fromPlanner = false;
    int pos = 0;
};
class StubForm : public Form {
public:
    StubForm(AppState &s, FormId id, Opened &o) : Form(s, id)
    {
        ++o.count;
        o.fromPlanner = s.gRecipeFromPlanner;
        o.pos = s.gRecipePos;
    }
};

class Planner : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.setSettings();
        db.addIngredient(1, "Apple", {{"Serving Size", 1}, {"Serving Measurement", "each"}, {"Calories", 95},
                                      {"May be eaten", 1}, {"I3", 30}, {"Sodium Grams", 1}});
        db.addIngredient(2, "Egg", {{"Serving Size", 2}, {"Serving Measurement", "Unit"},
                                    {"Unit definition", "large egg"}, {"Calories", 70}, {"May be eaten", 1}});
        db.addIngredient(3, "Flour", {{"Serving Size", 3}, {"Serving Measurement", "Tbs"}, {"Calories", 100}});
        db.addIngredient(4, "Salt", {{"Serving Size", 0}, {"Serving Measurement", "tsp"}, {"Sodium Grams", 2300}});
        db.addEntree(10000, "Beef Chili", {{"Serving Size", 1}, {"Serving Descriptor", "cup"}, {"Total Servings", 6},
                                           {"Calories", 300}, {"Grade 1", "A"}, {"Grade 2", "I"}, {"I1", 1},
                                           {"I2", 1}, {"I3", 2020}, {"Entree Beef", 1}});
        db.addEntree(10001, "Crock Stew", {{"Serving Size", 3}, {"Serving Descriptor", "cup"}, {"Total Servings", 4},
                                           {"Calories", 200}, {"Grade 1", "I"}, {"Grade 2", "I"}, {"I1", 2},
                                           {"I2", 12}, {"I3", 2026}, {"Crock Pot", 1}, {"Entree Beef", 1}});
        db.addEntree(10002, "Quick Salad", {{"Serving Size", 1}, {"Serving Descriptor", "bowl"},
                                            {"Total Servings", 2}, {"Calories", 150}, {"Grade 1", "a"},
                                            {"Grade 2", "I"}, {"I1", 2}, {"I2", 13}, {"I3", 2026}});
        db.addEntree(10003, "Recent Roast", {{"Serving Size", 1}, {"Serving Descriptor", "slice"},
                                             {"Total Servings", 8}, {"Calories", 250}, {"Grade 1", "B"},
                                             {"Grade 2", "C"}, {"I1", 3}, {"I2", 10}, {"I3", 2026}});
        openApp();
    }
    void TearDown() override
    {
        if (w)
            delete w.data();
    }
    void openApp()
    {
        app = std::make_unique<TestApp>(db);
        app->st->today = [] { return QDate(2026, 3, 15); };
        app->load();
        host = std::make_unique<WindowHost>(*app->st);
        host->modalBlocks = false;
        host->registerForm(FormId::MealPlanner, [](AppState &s) -> Form * { return new frmMealPlanner(s); });
        host->registerForm(FormId::Cookbook,
                           [this](AppState &s) -> Form * { return new StubForm(s, FormId::Cookbook, cookbook); });
        host->registerForm(FormId::Splash,
                           [this](AppState &s) -> Form * { return new StubForm(s, FormId::Splash, splash); });
        w = static_cast<frmMealPlanner *>(host->show(FormId::MealPlanner));
        ASSERT_TRUE(w);
    }
    AppState &st() { return *app->st; }
    ScriptedDialogs &dialogs() { return app->dialogs; }
    int pos(int id) { return st().cat.gAlphaPos[id]; }
    template <typename T> T *child(const QString &name)
    {
        T *c = w->findChild<T *>(name);
        EXPECT_TRUE(c) << name.toStdString();
        return c;
    }
    bool shown(const QWidget *c) { return c->isVisibleTo(w); }
    void pick(QComboBox *c, const QString &text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        emit c->activated(i);
    }
    void choose(int kind) { w->picker->optChoice[kind]->click(); }
    // Ticks slot s and picks an item from the list of the food kind.
    void fill(int s, int kind, QComboBox *list, const QString &text)
    {
        w->chkItem[s]->click();
        choose(kind);
        pick(list, text);
    }
    QString total(const char *name) { return w->totalBox.value(QString::fromLatin1(name))->text(); }

    TestDb db;
    std::unique_ptr<TestApp> app;
    std::unique_ptr<WindowHost> host;
    QPointer<frmMealPlanner> w;
    Opened cookbook, splash;
};

} // namespace

TEST_F(Planner, TickingASlotGuidesTheNextStep)
{
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    child<QCheckBox>("chkItem(3)")->click();
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptSlot);
    EXPECT_TRUE(shown(w->picker->fraTop));
    EXPECT_TRUE(shown(w->picker->fraChoice));
    EXPECT_TRUE(shown(w->picker->lblGreen[1]));
    EXPECT_FALSE(shown(w->lblIntro));
    EXPECT_TRUE(w->chkItem[3]->isEnabled());
    EXPECT_FALSE(w->cmdPopUp[3]->isEnabled());
    for (int i : {1, 4, 27})
        EXPECT_FALSE(w->chkItem[i]->isEnabled()) << i;
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(w->ckMeal[k]->isEnabled());
    EXPECT_FALSE(w->Menu2->menuAction()->isEnabled());
    EXPECT_TRUE(w->Menu1->menuAction()->isEnabled());
    EXPECT_TRUE(child<QAction>("mnuDMP(1)")->isEnabled());
    EXPECT_FALSE(child<QAction>("mnuDMP(6)")->isEnabled());
    EXPECT_TRUE(w->ckMeal[1]->isChecked());

    // Unticking returns to the idle step and the meal box follows.
    w->chkItem[3]->click();
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    EXPECT_FALSE(shown(w->picker->fraTop));
    EXPECT_TRUE(w->chkItem[4]->isEnabled());
    EXPECT_TRUE(child<QAction>("mnuDMP(6)")->isEnabled());
    EXPECT_FALSE(w->ckMeal[1]->isChecked());
    // Commands of later builds stay greyed in the idle step.
    EXPECT_FALSE(child<QAction>("mnuDMP(2)")->isEnabled());
    EXPECT_FALSE(child<QAction>("mnuExport(3)")->isEnabled());
}

TEST_F(Planner, EntreePickFillsTheSlotAndSumsTheDay)
{
    w->chkItem[2]->click();
    choose(2);
    QComboBox *list = child<QComboBox>("cboEntree");
    EXPECT_TRUE(shown(list));
    EXPECT_EQ(FoodPicker::listText(list), "Select Entree");
    EXPECT_EQ(list->count(), 4);
    // An event with no entry chosen leaves the slot as it was.
    emit list->activated(-1);
    EXPECT_EQ(w->chkItem[2]->text(), "");
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptSlot);

    pick(list, st().cat.gEntreeLabel[10000]);
    EXPECT_EQ(w->chkItem[2]->text(), "Beef Chili:   1 cup out of 6 cup");
    const FoodSlotData &d = st().daily.slot[2];
    EXPECT_EQ(d.pos, pos(10000));
    EXPECT_EQ(d.kind, 2);
    EXPECT_EQ(d.permServing, 6.0f);
    EXPECT_EQ(d.name, "Beef Chili");
    EXPECT_EQ(w->txtServings[2]->text(), "1");
    EXPECT_TRUE(shown(w->cmdPopUp[2]));
    EXPECT_TRUE(shown(w->cmdRecipe[2]));
    EXPECT_FALSE(shown(list));
    EXPECT_EQ(total("txtCalories"), "300");
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    EXPECT_FALSE(shown(w->picker->fraTop));

    // Choosing the same kind twice raises the choice again.
    w->chkItem[3]->click();
    choose(2);
    w->picker->cboEntree->hide();
    choose(2);
    EXPECT_TRUE(shown(w->picker->cboEntree));
}

TEST_F(Planner, FilledSlotOffersTheChangeMenu)
{
    fill(9, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10000]);
    fill(10, 3, w->picker->cboOther, "Apple");
    w->chkItem[9]->click(); // untick
    w->chkItem[9]->click(); // tick again: it holds a food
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
    EXPECT_EQ(total("txtCalories"), "95");
}

TEST_F(Planner, MealBoxRestoresExactlyTheTickedSlots)
{
    for (int s : {1, 3, 5})
        w->FillInTheBlanks(s, 1, pos(1));
    w->Enable(27, 0, 0);
    EXPECT_TRUE(w->ckMeal[1]->isChecked());
    EXPECT_EQ(total("txtCalories"), "285");
    w->ckMeal[1]->click();
    for (int s = 1; s <= 7; ++s)
        EXPECT_FALSE(w->chkItem[s]->isChecked()) << s;
    EXPECT_EQ(total("txtCalories"), "0");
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

TEST_F(Planner, EntreeFiltersExcludeEachOtherAndIntersect)
{
    auto *p = w->picker;
    w->chkItem[1]->click();
    choose(2);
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
    choose(4);
    EXPECT_TRUE(shown(p->cboCategory));
    EXPECT_EQ(FoodPicker::listText(p->cboCategory), "Select A Category");
    p->chkGrade[1]->click(); // no category yet: no list changes
    EXPECT_TRUE(shown(p->cboCategory));
    EXPECT_FALSE(shown(p->cboGrade[1]));
    p->chkGrade[1]->click();

    pick(p->cboCategory, "Crock Pot");
    EXPECT_TRUE(shown(p->cboEntreeSub));
    EXPECT_EQ(FoodPicker::listText(p->cboEntreeSub), "Select an entree from the list");
    ASSERT_EQ(p->cboEntreeSub->count(), 1);
    EXPECT_EQ(FoodPicker::backColour(p->cboEntreeSub), kColourWindow);

    choose(4);
    pick(p->cboCategory, "Beef Dish");
    EXPECT_EQ(p->cboEntreeSub->count(), 2);
    p->chkGrade[1]->click(); // rebuilt under the new code, light yellow
    EXPECT_EQ(p->cboEntreeSub->count(), 1);
    EXPECT_EQ(FoodPicker::backColour(p->cboEntreeSub), kColourFiltered);
    p->chkGrade[1]->click();
    EXPECT_EQ(FoodPicker::backColour(p->cboEntreeSub), kColourWindow);
    pick(p->cboEntreeSub, st().cat.gEntreeLabel[10001]);
    EXPECT_EQ(w->chkItem[1]->text(), "Crock Stew:   3 cup out of 4 cup");
}

TEST_F(Planner, CountedUnitFoodsShowTheirUnitDefinition)
{
    fill(1, 3, w->picker->cboOther, "Egg");
    EXPECT_EQ(w->chkItem[1]->text(), "Egg:   2 large egg");
    EXPECT_FALSE(shown(w->cmdRecipe[1]));
    EXPECT_EQ(st().daily.slot[1].kind, 1);

    w->chkItem[2]->click();
    choose(3);
    w->picker->chkSingle->click();
    EXPECT_TRUE(shown(w->picker->cboSingle));
    EXPECT_EQ(w->picker->cboSingle->count(), 2); // the foods eaten by themselves
    pick(w->picker->cboSingle, "Egg");
    EXPECT_EQ(w->chkItem[2]->text(), "Egg:   2 large egg");
}

TEST_F(Planner, AmountDialogOfASingleFood)
{
    fill(1, 3, w->picker->cboOther, "Egg");
    dialogs().answerText("0");
    dialogs().answerText("-1");
    dialogs().answerText("1");
    w->cmdPopUp[1]->click();
    EXPECT_EQ(dialogs().shown,
              QStringList(3, QStringLiteral("How many large egg would you like?")));
    EXPECT_EQ(w->txtServings[1]->text(), "0.5");
    EXPECT_EQ(w->chkItem[1]->text(), "Egg:   1 large egg");
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);

    fill(2, 3, w->picker->cboOther, "Flour");
    dialogs().clear();
    dialogs().answerText("1");
    w->cmdPopUp[2]->click();
    EXPECT_EQ(dialogs().shown, QStringList({"How many Tbs of this would you like?"}));
    EXPECT_EQ(w->txtServings[2]->text(), "0.3333333");

    // Cancel and letters change nothing.
    const QString calories = total("txtCalories");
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
}

TEST_F(Planner, AmountDialogOfAnEntree)
{
    fill(8, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10000]);
    auto *p = w->picker;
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
    EXPECT_EQ(total("txtCalories"), "225");
    EXPECT_FALSE(shown(p->fraSelect));
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);

    // The amount eaten, in double precision.
    fill(9, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10001]);
    w->cmdPopUp[9]->click();
    dialogs().answerText("1");
    p->optSelect[1]->click();
    EXPECT_EQ(dialogs().last(), "How many cup of this would you like?");
    EXPECT_EQ(w->txtServings[9]->text(), "0.333333333333333");
    EXPECT_EQ(w->chkItem[9]->text(), "Crock Stew:   1 cup out of 4 cup");
}

TEST_F(Planner, RefusedTotalYieldLeavesTheSlotAsItWas)
{
    fill(8, 2, w->picker->cboEntree, st().cat.gEntreeLabel[10000]);
    auto *p = w->picker;
    w->cmdPopUp[8]->click();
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
    EXPECT_EQ(st().daily.slot[8].permServing, 6.0f);
    EXPECT_EQ(w->chkItem[8]->text(), "Beef Chili:   1 cup out of 6 cup");
    EXPECT_EQ(total("txtCalories"), "300");

    // The same option may be chosen again; Cancel changes nothing.
    dialogs().clear();
    dialogs().answerCancel();
    p->optSelect[1]->click();
    EXPECT_EQ(dialogs().messages, QStringList({kNoCancel}));
    p->optSelect[3]->click();
    EXPECT_FALSE(shown(p->fraSelect));
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
}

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
    EXPECT_EQ(FoodPicker::backColour(w->totalBox.value("txtSodium")), kColourRed);
}

TEST_F(Planner, DaysFilterIsStoredBeforeItIsUsed)
{
    dialogs().answerText("0");
    dialogs().answerText("7");
    child<QAction>("mnuDMP(1)")->trigger();
    EXPECT_EQ(dialogs().shown.first(), "The current value is 30.  What would you like to change this value to?");
    EXPECT_EQ(db.scalar("SELECT I3 FROM Table1 WHERE ID = 1").toInt(), 7);
    EXPECT_EQ(st().cat.gRecentDays, 7);
    EXPECT_EQ(dialogs().messages, QStringList({"Updated"}));
    EXPECT_EQ(w->picker->chkGrade[3]->text(), "Do NOT show entrees cooked in the last 7 days");
    EXPECT_EQ(w->picker->chkMFGrade[3]->text(), "Do NOT show entrees cooked in the last 7 days");
    EXPECT_GE(w->picker->cboEntreeAllTimeFilter->findText(st().cat.gEntreeLabel[10002]), 0);

    // A failed write keeps the stored value everywhere.
    db.exec("CREATE TRIGGER lock BEFORE UPDATE ON Table1 BEGIN SELECT RAISE(ABORT, 'locked'); END");
    dialogs().clear();
    dialogs().answerText("60");
    child<QAction>("mnuDMP(1)")->trigger();
    EXPECT_EQ(dialogs().messages, QStringList({kWriteFailed}));
    EXPECT_EQ(st().cat.gRecentDays, 7);
    EXPECT_EQ(w->picker->chkGrade[3]->text(), "Do NOT show entrees cooked in the last 7 days");

    // Cancel ends silently.
    dialogs().clear();
    child<QAction>("mnuDMP(1)")->trigger();
    EXPECT_TRUE(dialogs().messages.isEmpty());
    EXPECT_EQ(st().cat.gRecentDays, 7);
}

TEST_F(Planner, ClearEverythingEmptiesTheDay)
{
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
    EXPECT_EQ(total("txtCalories"), "");
    EXPECT_EQ(w->dayTotals.calories, 0);
}

TEST_F(Planner, HandedOverRowsKeepTheirServings)
{
    HandOverBuffer &h = st().hand;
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
    EXPECT_EQ(total("txtCalories"), "750");
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
}

TEST_F(Planner, DatabaseFailureAtLoadIsReportedAndTheWindowWorks)
{
    delete w.data();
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
    QCoreApplication::processEvents();
    EXPECT_EQ(splash.count, 1);
    EXPECT_FALSE(host->find(FormId::MealPlanner));
}
