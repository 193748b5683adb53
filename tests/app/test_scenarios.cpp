// Typical roads through the program over the shipped starter database: the
// windows are opened from the main menu and driven through their controls
// as a person planning a week of meals would.
#include "window_test.h"
#include "app/frm_splash.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "compare/frm_compare.h"
#include "catalogue/example_meals.h"
#include "catalogue/messages.h"
#include "cookbook/frm_cookbook.h"
#include "cookbook/frm_multitask.h"
#include "fitness/frm_you.h"
#include "entree_editor/frm_main_edit.h"
#include "grocery/frm_grocery_planner.h"
#include "planner/frm_meal_planner.h"
#include "platform/numbers.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <ostream>

namespace {

class Scenario : public testing::Test, protected TestProgram, protected WidgetHelpers {
protected:
    Scenario() : TestProgram(TestDb::Seeded) {}
    void SetUp() override
    {
        // Fixes the program's idea of today before app.load(), so the goal date in the weight-loss
        // scenario and anything else worked out from today gives the same expected values on every
        // run.
        st.today = [] { return QDate(2026, 12, 12); };
        app.load();
        // With modalBlocks off, the tests expect show and clicks that open a modal window to
        // return at once, so the window just opened can be driven on the next line.
        host.modalBlocks = false;
        // Registers every form with the host, so host.show and host.find can create and look up
        // windows by FormId.
        registerAllForms(host);
    }
    void TearDown() override
    {
        // Closes every form by id, including ones the test never opened, so no window from one
        // scenario is still around when the next one starts.
        for (FormId id : {FormId::Cookbook, FormId::MultiTask, FormId::IngredientFinder, FormId::MealPlanner,
                          FormId::THR, FormId::You, FormId::Splash, FormId::Quit, FormId::Compare, FormId::Grocery,
                          FormId::MainEdit})
            host.close(id);
        // Closing only schedules deletion; settle runs those deferred deletes before the fixture
        // itself goes away.
        settle();
    }
    // Lets closed windows go, as the event loop would.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the main menu and presses one of its buttons.
    void fromMainMenu(const char *button)
    {
        // qobject_cast gives null if the splash form is not a frmSplash. An ASSERT inside a helper
        // returns only from the helper, so callers check for the window they expect afterwards.
        auto *menu = qobject_cast<frmSplash *>(host.show(FormId::Splash));
        ASSERT_TRUE(menu);
        QPushButton *b = menu->button(QString::fromLatin1(button));
        // The button must exist and be enabled. Its name is streamed into the failure message so a
        // bad name is easy to spot.
        ASSERT_TRUE(b && b->isEnabled()) << button;
        b->click();
        // A menu button can close or hide the splash, which the tests then check, so deferred
        // deletes are run first.
        settle();
    }
    // Chooses the first entry of a drop-down that starts with the text.
    void pick(QComboBox *c, const QString &start)
    {
        ASSERT_TRUE(c);
        // Scans the entries in order and activates the first one whose text starts with the
        // prefix. An empty prefix matches the first entry, which the comparison scenario uses to
        // take the first entree.
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(start)) {
                // Goes through ui::activate rather than only setting the current index, so the
                // combo box reacts as it would to a person's choice.
                ui::activate(c, i);
                return;
            }
        // FAIL marks the test as failed and returns from this helper only. It names both the combo
        // box and the prefix that was not found.
        FAIL() << c->objectName().toStdString() << " has no entry " << start.toStdString();
    }
    int idOf(const QString &name) const
    {
        // Scans ids 0 through kMaxRecordID inclusive and returns the first id whose gName matches
        // exactly, or -1. The tests assert the result is greater than 0, so an id of 0 is treated
        // as not found too.
        for (int id = 0; id <= kMaxRecordID; ++id)
            if (cat.gName[id] == name)
                return id;
        return -1;
    }
    // The daily planner opened from the main menu with an example plan loaded.
    frmMealPlanner *examplePlan(const QString &plan)
    {
        // Returns nullptr if the planner did not open. Callers must check this, because a failed
        // assertion inside fromMainMenu does not stop this helper.
        fromMainMenu("cmdLoad");
        auto *w = host.findAs<frmMealPlanner>(FormId::MealPlanner);
        if (!w)
            return nullptr;
        // The same menu entry that shows the saved-plan list in the first scenario. Here the
        // example plan is then chosen from cboKestrin, which fills the day.
        trigger(w, QStringLiteral("mnuDMP(3)"));
        pick(w->cboKestrin, plan);
        return w;
    }
    // Copies the text of every total box under its key, so a whole day's totals can be compared in
    // a single EXPECT_EQ after a reload.
    static QMap<QString, QString> totals(frmMealPlanner *w)
    {
        QMap<QString, QString> t;
        for (auto it = w->totalBox.cbegin(); it != w->totalBox.cend(); ++it)
            t.insert(it.key(), it.value()->text());
        return t;
    }

    // As a member, the host is built after both base classes and destroyed before them.
    WindowHost host{st};
};

} // namespace

TEST_F(Scenario, PlanADaySaveItCloseAndLoadItBack)
{
    // Opening the planner takes the main menu away, which the next lines check.
    fromMainMenu("cmdLoad");
    auto *w = host.findAs<frmMealPlanner>(FormId::MealPlanner);
    ASSERT_TRUE(w);
    EXPECT_FALSE(host.find(FormId::Splash));
    FoodPicker *p = w->picker;
    // The foods are found by name, so the test does not depend on the record numbers in the
    // starter database. Both the not-found result -1 and id 0 fail the checks below.
    const int pancakes = idOf(QStringLiteral("Buttermilk Pancakes"));
    const int bread = idOf(QStringLiteral("Bread - Whole Wheat"));
    ASSERT_GT(pancakes, 0);
    ASSERT_GT(bread, 0);

    // Breakfast: an entree from the list of all entrees ...
    w->chkItem[1]->click();
    // Clicking an empty slot puts the window in its slot prompt until a food is chosen; after the
    // choice the title returns to kPromptIdle.
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptSlot);
    p->optChoice[2]->click();
    // The trailing " (" keeps the prefix from matching a different entree whose name only begins
    // the same way.
    pick(p->cboEntree, QStringLiteral("Buttermilk Pancakes ("));
    EXPECT_TRUE(w->chkItem[1]->text().startsWith(QStringLiteral("Buttermilk Pancakes:   ")));
    // An entree slot shows a recipe button; the single food in slot 2 does not.
    EXPECT_TRUE(w->cmdRecipe[1]->isVisibleTo(w));
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    // At one serving, the day's calories equal the catalogue calories of the entree alone.
    EXPECT_EQ(w->totalBox["txtCalories"]->text(), QString::number(cat.gCalories[pancakes]));

    // ... and a single food.
    w->chkItem[2]->click();
    p->optChoice[3]->click();
    pick(p->cboOther, QStringLiteral("Bread - Whole Wheat"));
    // A slot caption is the list name, three spaces after the colon, then the amount and the unit.
    EXPECT_EQ(w->chkItem[2]->text(), cat.gListName[bread] + QStringLiteral(":   1 ") + cat.gUnitDef[bread]);
    EXPECT_FALSE(w->cmdRecipe[2]->isVisibleTo(w));
    EXPECT_EQ(w->totalBox["txtCalories"]->text(), QString::number(cat.gCalories[pancakes] + cat.gCalories[bread]));

    // Two slices of bread, and the pancakes eaten twice over.
    app.dialogs.answerText(QStringLiteral("2"));
    w->cmdPopUp[2]->click();
    EXPECT_EQ(w->chkItem[2]->text(), cat.gListName[bread] + QStringLiteral(":   2 ") + cat.gUnitDef[bread]);
    // For an entree, the pop-up opens the picker's fraSelect panel (kPromptPanel) instead of
    // asking at once. The text queued next, twice the serving size, is used when optSelect[1] is
    // pressed, which closes the panel.
    w->cmdPopUp[1]->click();
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptPanel);
    ASSERT_TRUE(p->fraSelect->isVisibleTo(w));
    app.dialogs.answerText(num::str(2 * cat.gServingSize[pancakes]));
    p->optSelect[1]->click();
    EXPECT_FALSE(p->fraSelect->isVisibleTo(w));
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    // Both slots are now doubled, so the total is 2 × pancakes + 2 × bread.
    EXPECT_EQ(w->totalBox["txtCalories"]->text(),
              QString::number(2 * cat.gCalories[pancakes] + 2 * cat.gCalories[bread]));
    // Kept so the totals after reloading can be compared as a whole.
    const QMap<QString, QString> planned = totals(w);

    // Saved under a name with an apostrophe.
    app.dialogs.answerText(QStringLiteral("Monday's breakfast"));
    trigger(w, QStringLiteral("mnuDMP(5)"));
    // Looks the title up with a bound parameter and expects exactly one row stored under the name
    // with the apostrophe.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from [Custom Menus] where title = ?"),
                        {QStringLiteral("Monday's breakfast")})
                  .toInt(),
              1);
    EXPECT_EQ(FoodPicker::listText(w->cboCustom), QStringLiteral("Monday's breakfast"));

    // Closing empties the day and brings the main menu back.
    trigger(w, QStringLiteral("mnuFile(1)"));
    settle();
    EXPECT_FALSE(host.find(FormId::MealPlanner));
    EXPECT_TRUE(host.find(FormId::Splash));
    EXPECT_FALSE(st.gWindowOpen[2]);

    // Reopened, the day is empty until the plan is loaded back.
    fromMainMenu("cmdLoad");
    w = host.findAs<frmMealPlanner>(FormId::MealPlanner);
    ASSERT_TRUE(w);
    // Slots are numbered from 1 to kSlots inclusive.
    for (int i = 1; i <= frmMealPlanner::kSlots; ++i)
        EXPECT_FALSE(w->chkItem[i]->isChecked()) << i;
    EXPECT_TRUE(w->totalBox["txtCalories"]->text().isEmpty());
    trigger(w, QStringLiteral("mnuDMP(3)"));
    // The saved-plan list is visible only after mnuDMP(3), and is expected to be hidden again once
    // a plan is picked.
    ASSERT_TRUE(w->cboCustom->isVisibleTo(w));
    pick(w->cboCustom, QStringLiteral("Monday's breakfast"));
    EXPECT_TRUE(w->chkItem[1]->isChecked());
    EXPECT_TRUE(w->chkItem[2]->isChecked());
    EXPECT_FALSE(w->chkItem[3]->isChecked());
    EXPECT_TRUE(w->chkItem[1]->text().startsWith(QStringLiteral("Buttermilk Pancakes:   ")));
    EXPECT_TRUE(w->cmdRecipe[1]->isVisibleTo(w));
    // The reloaded day must reproduce every total, not only the calories checked earlier.
    EXPECT_EQ(totals(w), planned);
    EXPECT_EQ(w->windowTitle(), frmMealPlanner::kPromptIdle);
    EXPECT_FALSE(w->cboCustom->isVisibleTo(w));
}

TEST_F(Scenario, AWeekOfSavedDaysComesBackDayByDay)
{
    // The days are saved out of alphabetical order, so the listing check below shows that the list
    // is sorted rather than kept in save order.
    const QStringList days = {QStringLiteral("Wednesday"), QStringLiteral("Monday"), QStringLiteral("Tuesday")};
    const QStringList lunches = {QStringLiteral("Beef Tacos ("), QStringLiteral("Chicken Fajitas ("),
                                 QStringLiteral("Minestrone (")};
    QMap<QString, QString> calories;
    fromMainMenu("cmdLoad");
    auto *w = host.findAs<frmMealPlanner>(FormId::MealPlanner);
    ASSERT_TRUE(w);
    for (int d = 0; d < days.size(); ++d) {
        trigger(w, QStringLiteral("mnuDMP(6)")); // a fresh day
        // Each day uses slot 8 with a different entree, so each saved day has its own calorie
        // total to compare.
        w->chkItem[8]->click();
        w->picker->optChoice[2]->click();
        pick(w->picker->cboEntree, lunches[d]);
        // Queued before the save so the name prompt is answered with the day's name.
        app.dialogs.answerText(days[d]);
        trigger(w, QStringLiteral("mnuDMP(5)"));
        // Recorded right after saving, as the value that loading that day must reproduce.
        calories[days[d]] = w->totalBox["txtCalories"]->text();
    }
    // A day saved earlier in this run loads at once, by its own number.
    trigger(w, QStringLiteral("mnuDMP(3)"));
    pick(w->cboCustom, QStringLiteral("Monday"));
    EXPECT_TRUE(w->chkItem[8]->text().startsWith(QStringLiteral("Chicken Fajitas:")));
    EXPECT_EQ(w->totalBox["txtCalories"]->text(), calories[QStringLiteral("Monday")]);

    // The next opening lists them in alphabetical order, each with its own day.
    trigger(w, QStringLiteral("mnuFile(1)"));
    settle();
    fromMainMenu("cmdLoad");
    w = host.findAs<frmMealPlanner>(FormId::MealPlanner);
    ASSERT_TRUE(w);
    QStringList listed;
    for (int i = 0; i < w->cboCustom->count(); ++i)
        listed << w->cboCustom->itemText(i);
    // The first run saved Wednesday, Monday, Tuesday; the reopened list must read Monday, Tuesday,
    // Wednesday.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday")}));
    for (const QString &day : listed) {
        trigger(w, QStringLiteral("mnuDMP(3)"));
        pick(w->cboCustom, day);
        EXPECT_EQ(w->totalBox["txtCalories"]->text(), calories[day]) << day.toStdString();
        EXPECT_TRUE(w->chkItem[8]->isChecked()) << day.toStdString();
    }
    // A name already used is refused and asked again.
    app.dialogs.answerText(QStringLiteral("Monday"));
    app.dialogs.answerCancel();
    trigger(w, QStringLiteral("mnuDMP(5)"));
    EXPECT_EQ(app.dialogs.messages.value(0),
              QStringLiteral("You have used that name already!  Please select a different name."));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from [Custom Menus]")).toInt(), 3);
}

TEST_F(Scenario, AnExamplePlanFillsTheDayAndTheJournalIsWritten)
{
    auto *w = examplePlan(QStringLiteral("Week 1 (Women): 1500 Calories (Sorvell)"));
    ASSERT_TRUE(w);
    int ticked = 0;
    for (int i = 1; i <= frmMealPlanner::kSlots; ++i)
        ticked += w->chkItem[i]->isChecked() ? 1 : 0;
    // Written as a sum of five parts, 15 slots in all.
    EXPECT_EQ(ticked, 4 + 4 + 5 + 1 + 1);
    const int calories = w->totalBox["txtCalories"]->text().toInt();
    // Integer arithmetic gives 1350 and 1650, so the day must land strictly within 10% of the
    // plan's 1500 calories.
    EXPECT_GT(calories, 1500 * 9 / 10);
    EXPECT_LT(calories, 1500 * 11 / 10);
    // In this plan, slots 22 and 25 carry the same caption.
    EXPECT_EQ(w->chkItem[22]->text(), w->chkItem[25]->text());

    // mnuDMP(4) writes the journal workbook to outDir; exactly one file must match the name
    // pattern.
    trigger(w, QStringLiteral("mnuDMP(4)"));
    const QStringList books = QDir(app.outDir.path()).entryList({QStringLiteral("Daily Journal *.xlsx")});
    EXPECT_EQ(books.size(), 1);
    // lastJournal holds the workbook just written, so its cells can be read without opening the
    // file.
    const wb::Sheet &sheet = w->lastJournal.sheet(1);
    EXPECT_EQ(sheet.value(QStringLiteral("A3")).toString(), QStringLiteral("BREAKFAST"));
    // Cell D3 must hold the same day total that the window shows.
    EXPECT_EQ(sheet.value(QStringLiteral("D3")).toInt(), calories);
}

TEST_F(Scenario, TheRecipeOfASlotOpensInTheCookbookAndPrintsACard)
{
    fromMainMenu("cmdLoad");
    auto *w = host.findAs<frmMealPlanner>(FormId::MealPlanner);
    ASSERT_TRUE(w);
    w->chkItem[15]->click();
    w->picker->optChoice[2]->click();
    pick(w->picker->cboEntree, QStringLiteral("Beef Tacos ("));
    const QString caption = w->chkItem[15]->text();
    const QString calories = w->totalBox["txtCalories"]->text();

    // The recipe button of an entree slot opens the cookbook on that entree.
    w->cmdRecipe[15]->click();
    auto *cb = host.findAs<frmCookbook>(FormId::Cookbook);
    ASSERT_TRUE(cb);
    EXPECT_EQ(child<QLabel>(cb, QStringLiteral("lblTitle"))->text(), QStringLiteral("Beef Tacos"));
    // Opened from the planner, the cookbook's main-menu button reads "Close Window" and returns to
    // the planner instead of the main menu.
    EXPECT_EQ(child<QPushButton>(cb, QStringLiteral("cmdMainMenu"))->text(), QStringLiteral("Close Window"));
    const QString beef = child<QLabel>(cb, QStringLiteral("lblingredient(1)"))->text();
    EXPECT_EQ(beef, QStringLiteral("1 lb Ground Beef, 90% Lean"));

    // Twice the recipe: the lines double, the instructions do not.
    trigger(cb, QStringLiteral("mnu1(2)"));
    // After mnu1(2), the sixth multiplier option and Enter make the recipe twice its size, as the
    // comment above says. A notice message is expected from this.
    click(cb, QStringLiteral("optMultiply(6)"));
    click(cb, QStringLiteral("cmdEnter"));
    EXPECT_EQ(app.dialogs.messages.value(0), QString::fromLatin1(kMultiplierNotice));
    // A scaled ingredient line starts with a space, unlike the unscaled " 1 lb" line read before:
    // " 2 lb".
    EXPECT_EQ(child<QLabel>(cb, QStringLiteral("lblingredient(1)"))->text(),
              QStringLiteral(" 2 lb Ground Beef, 90% Lean"));

    // mnu1(3) writes the recipe card workbook to outDir. The shell is then asked to open it by its
    // full path.
    trigger(cb, QStringLiteral("mnu1(3)"));
    const QStringList books = QDir(app.outDir.path()).entryList({QStringLiteral("Recipe - Beef Tacos *.xlsx")});
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(app.shell.targets.value(0), QDir(app.outDir.path()).filePath(books.first()));

    // Closing the cookbook returns to the planner as it was.
    click(cb, QStringLiteral("cmdMainMenu"));
    settle();
    EXPECT_FALSE(host.find(FormId::Cookbook));
    EXPECT_FALSE(host.find(FormId::Splash));
    // The slot caption and the totals must be unchanged by the visit to the cookbook.
    EXPECT_EQ(w->chkItem[15]->text(), caption);
    EXPECT_EQ(w->totalBox["txtCalories"]->text(), calories);
}

TEST_F(Scenario, TwoRecipesAtOnceAndTheIngredientTheyShare)
{
    // The multi-task window hides the main menu rather than closing it; the same splash object is
    // shown again at the end.
    fromMainMenu("cmdMultiTask");
    auto *w = host.findAs<frmMultiTask>(FormId::MultiTask);
    ASSERT_TRUE(w);
    auto *menu = host.find(FormId::Splash);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->isVisible());

    auto *entrees = child<QComboBox>(w, QStringLiteral("cboEntree"));
    pick(entrees, QStringLiteral("Chicken Fajitas"));
    // The first recipe is added at the default multiplier. The 1.5 typed next applies only to the
    // second recipe.
    click(w, QStringLiteral("cmdAdd"));
    pick(entrees, QStringLiteral("Steak Fajitas"));
    child<QLineEdit>(w, QStringLiteral("txtMultiply"))->setText(QStringLiteral("1.5"));
    click(w, QStringLiteral("cmdAdd"));
    // cmdStep2 moves to the view where the added recipes are shown one at a time, first recipe
    // first, switched with the optEntree buttons.
    click(w, QStringLiteral("cmdStep2"));

    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblTitle"))->text(), QStringLiteral("Chicken Fajitas"));
    click(w, QStringLiteral("optEntree(2)"));
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblTitle"))->text(), QStringLiteral("Steak Fajitas"));
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblingredient(1)"))->text(),
              QStringLiteral(" 2-1/4 lb Flank Steak, Cut into strips"));

    auto *search = child<QComboBox>(w, QStringLiteral("cboSearch"));
    pick(search, QStringLiteral("Condiment - Lime Juice"));
    auto *results = child<QComboBox>(w, QStringLiteral("cboSearchResults"));
    // Only the two added recipes appear. Both show 6 Tbs, and the one added at 1.5 is marked
    // "(1.5X )".
    ASSERT_EQ(results->count(), 2);
    EXPECT_EQ(results->itemText(0), QStringLiteral("Chicken Fajitas: 6 Tbs"));
    EXPECT_EQ(results->itemText(1), QStringLiteral("Steak Fajitas: (1.5X ) 6 Tbs"));
    EXPECT_EQ(results->placeholderText(), QStringLiteral("These recipes use Lime Juice"));
    // Spices are not offered for the search.
    EXPECT_EQ(search->findText(QStringLiteral("Ground Cumin"), Qt::MatchContains), -1);

    trigger(w, QStringLiteral("mnu0(1)"));
    settle();
    EXPECT_FALSE(host.find(FormId::MultiTask));
    EXPECT_EQ(host.find(FormId::Splash), menu);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(Scenario, TheIngredientFinderListsEveryRecipeThatUsesGarlic)
{
    fromMainMenu("cmdIngredientFinder");
    Form *w = host.find(FormId::IngredientFinder);
    ASSERT_TRUE(w);
    auto *list = child<QComboBox>(w, QStringLiteral("cboSingle"));
    // Picks the entry by its item data, 152, not by its text.
    const int garlic = list->findData(152);
    ASSERT_GE(garlic, 0);
    list->setCurrentIndex(garlic);
    // setCurrentIndex does not emit activated, since Qt emits that only for user choices. So the
    // signal is emitted by hand, as a person's pick would.
    emit list->activated(garlic);
    click(w, QStringLiteral("cmdEnter"));

    // The CSV is written next to the database, and the shell is asked to open it by its bare file
    // name.
    QFile csv(db.dir() + QStringLiteral("ingredientfinder.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Records end in CRLF. Every field is quoted, so a record ends with the amount and unit as the
    // last two fields.
    const QStringList records = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_GT(records.size(), 10);
    EXPECT_TRUE(records.value(0).startsWith(QStringLiteral("\"Baked Salmon with Dill (")));
    EXPECT_TRUE(records.value(0).endsWith(QStringLiteral("\",\"2\",\"clove\"")));
    // Garlic powder counts as garlic.
    EXPECT_EQ(records.filter(QStringLiteral("Buffalo Chicken Wings (")).value(0).section(u',', -2),
              QStringLiteral("\"1\",\"tsp\""));
    EXPECT_EQ(app.shell.targets.value(0), QStringLiteral("ingredientfinder.csv"));
}

TEST_F(Scenario, AWeightLossGoalWithItsHeartRateRange)
{
    fromMainMenu("cmdYou");
    auto *w = host.findAs<frmYou>(FormId::You);
    ASSERT_TRUE(w);
    // A QMap keyed by const char* sorts by pointer value, not by text. So the order in which the
    // boxes are filled is not fixed, which does not matter, because nothing is calculated until
    // cmdCalculate.
    const QMap<const char *, const char *> typed = {{"txtAge", "40"},  {"txtHeight(1)", "5"},   {"txtHeight(2)", "10"},
                                                    {"txtBW", "200"},  {"txtBWTarget", "180"}, {"txtCalories", "1500"},
                                                    {"txtBF", "25"}};
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        child<QLineEdit>(w, QString::fromLatin1(it.key()))->setText(QString::fromLatin1(it.value()));
    click(w, QStringLiteral("cmdCalculate"));
    // No message means every typed value passed the calculator's checks.
    EXPECT_TRUE(app.dialogs.messages.isEmpty());
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblOpt"))->text(),
              QStringLiteral("Number of days it will take to reach your goal"));
    // The day count and the three date labels depend on the today fixed in SetUp, so they stay
    // stable from run to run.
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblOpt2"))->text(), QStringLiteral("190"));
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblMonth"))->text(), QStringLiteral("6"));
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblDay"))->text(), QStringLiteral("20"));
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblYear"))->text(), QStringLiteral("2027"));
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblFinalBF"))->text(), QStringLiteral("19.4"));

    // The heart-rate window over the calculator.
    click(w, QStringLiteral("cmdQuestion(0)"));
    Form *thr = host.find(FormId::THR);
    ASSERT_TRUE(thr);
    EXPECT_EQ(child<QPushButton>(thr, QStringLiteral("cmdMainMenu"))->text(), QStringLiteral("Close Window"));
    // Only the text is set, with no button pressed, so the range labels are expected to update
    // from the age box's change alone.
    child<QLineEdit>(thr, QStringLiteral("txtAge"))->setText(QStringLiteral("40"));
    EXPECT_EQ(child<QLabel>(thr, QStringLiteral("lblMax"))->text(), QStringLiteral("148"));
    EXPECT_EQ(child<QLabel>(thr, QStringLiteral("lblMin"))->text(), QStringLiteral("111"));
    click(thr, QStringLiteral("cmdMainMenu"));
    settle();
    EXPECT_FALSE(host.find(FormId::THR));
    EXPECT_FALSE(host.find(FormId::Splash));
    EXPECT_EQ(host.find(FormId::You), w);

    trigger(w, QStringLiteral("mnu0(1)"));
    settle();
    EXPECT_FALSE(host.find(FormId::You));
    EXPECT_TRUE(host.find(FormId::Splash));
}

TEST_F(Scenario, AnExampleMealIsComparedAndSentIntoTheDay)
{
    fromMainMenu("cmdCompare");
    auto *c = host.findAs<frmCompare>(FormId::Compare);
    ASSERT_TRUE(c);
    // Opening the comparison sets the window-open flag at index 1, and closing it clears the flag
    // again.
    EXPECT_TRUE(st.gWindowOpen[1]);
    pick(c->cboKestrin, QStringLiteral("Week 1 (Women): 1500 Calories Lunch (Sorvell)"));
    int rows = 0;
    // A listing has rows 1 to 7. This lunch fills 4 of them.
    for (int r = 1; r <= 7; ++r)
        rows += c->chkItem[r]->isChecked() ? 1 : 0;
    EXPECT_EQ(rows, 4);
    // Every example meal finds all its foods in the starter database.
    for (int m = 0; m < c->cboKestrin->count(); ++m) {
        const QString text = c->cboKestrin->itemText(m);
        const examples::MealRef *meal = examples::findMeal(text);
        ASSERT_TRUE(meal) << text.toStdString();
        c->cboKestrin->setCurrentIndex(m);
        emit c->cboKestrin->activated(m);
        int filled = 0;
        for (int r = 1; r <= 7; ++r)
            filled += c->chkItem[r]->isChecked() ? 1 : 0;
        EXPECT_EQ(filled, int(meal->foods().size())) << text.toStdString();
    }
    // The loop left some other meal selected, so the lunch is chosen again before it is sent on.
    pick(c->cboKestrin, QStringLiteral("Week 1 (Women): 1500 Calories Lunch (Sorvell)"));
    const QString lunch = c->findChild<QLineEdit *>(QStringLiteral("txtCalories(1)"))->text();
    EXPECT_GT(lunch.toInt(), 0);

    // Listing #2: an entree of the cookbook beside it.
    c->chkItem[8]->click();
    c->picker->optChoice[2]->click();
    pick(c->picker->cboEntree, QString());
    EXPECT_FALSE(c->findChild<QLineEdit *>(QStringLiteral("txtCalories(2)"))->text().isEmpty());

    // Choosing "Lunch" in cboMP[0] sends the first listing into the planner, opening it.
    // Comparison row k-7 lands in planner slot k, for slots 8 to 11.
    pick(c->cboMP[0], QStringLiteral("Lunch"));
    auto *d = host.findAs<frmMealPlanner>(FormId::MealPlanner);
    ASSERT_TRUE(d);
    EXPECT_TRUE(st.gWindowOpen[2]);
    for (int k = 8; k <= 11; ++k) {
        EXPECT_TRUE(d->chkItem[k]->isChecked()) << k;
        // The same food with the same amount and unit (the daily planner
        // names a slot whose servings it rewrites by the food's name).
        EXPECT_EQ(st.daily.slot[size_t(k)].pos, c->row[size_t(k - 7)].pos) << k;
        // Only the part after ":   ", the amount and the unit, is compared, since the two windows
        // may label the food differently.
        EXPECT_EQ(d->chkItem[k]->text().section(QStringLiteral(":   "), 1),
                  c->chkItem[k - 7]->text().section(QStringLiteral(":   "), 1))
            << k;
    }
    // The planner opened empty, so its total is exactly the lunch's calories.
    EXPECT_EQ(d->totalBox["txtCalories"]->text(), lunch);

    // The daily planner stays open: closing the comparison shows no menu.
    trigger(c, QStringLiteral("mnu0(1)"));
    settle();
    EXPECT_FALSE(st.gWindowOpen[1]);
    EXPECT_FALSE(host.find(FormId::Compare));
    EXPECT_FALSE(host.find(FormId::Splash));
}

// Amounts worked out from stored numbers are the ones a person works out:
// 7 days of 0.67 cup of black beans (a serving of 0.45 cup) are 4.69 cups,
// in the grocery row and in the workbook alike.
TEST_F(Scenario, AWeekOfAnExamplePlanGoesToTheGroceryListAsItsDecimals)
{
    auto *w = examplePlan(QStringLiteral("Week 7 (Men): 3500 Calories"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->chkItem[15]->text(), QStringLiteral("Black Beans, Canned:   0.67 cup"));
    // txtServings[11] shows 5 servings for the 16 oz item, as worked out in the comment on this
    // line.
    EXPECT_EQ(w->txtServings[11]->text(), QStringLiteral("5")); // 16 oz of a 3.2 oz serving

    // The export asks a yes/no question and then a number of days. Both answers are queued before
    // the menu entry is triggered, giving seven days.
    app.dialogs.answerYes();
    app.dialogs.answerText(QStringLiteral("7"));
    w->mnuExport[3]->trigger();
    auto *g = host.findAs<frmGroceryPlanner>(FormId::Grocery);
    ASSERT_TRUE(g);
    QString beans;
    // Rows run from 1 to kRows. If the prefix matches more than once, the last match is kept.
    for (int r = 1; r <= frmGroceryPlanner::kRows; ++r)
        if (g->chkItem[r]->text().startsWith(QStringLiteral("Beans - Black, Canned:")))
            beans = g->chkItem[r]->text();
    // The grocery row uses the name "Beans - Black, Canned", while the workbook and the
    // GroceryList table use "Black Beans, Canned".
    EXPECT_EQ(beans, QStringLiteral("Beans - Black, Canned:   4.69 cup"));

    // mnu1[2] writes the grocery workbook. Sheet 1 has the ingredient name in column 2 and the
    // amount in column 3.
    g->mnu1[2]->trigger();
    const wb::Sheet &s = g->lastList.sheet(1);
    QVariant amount;
    for (int r = 1; r <= s.lastRow(); ++r)
        if (s.text(r, 2) == QStringLiteral("Black Beans, Canned"))
            amount = s.value(r, 3);
    // EXPECT_EQ compares the doubles exactly, so the stored amount must be the very value that
    // 4.69 parses to. Any floating-point residue left over from the multiplication fails it.
    EXPECT_EQ(amount.toDouble(), 4.69);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [Amount] FROM GroceryList WHERE [Ingredient Name] = ?"),
                        {QStringLiteral("Black Beans, Canned")})
                  .toDouble(),
              4.69);
}

// A new entree of 4 servings: 16 oz of sirloin (4 servings of 41 calories
// from fat), a teaspoon of pepper, 0.9 cup of black beans (2 servings of 3)
// and 4 oz of bread (2 servings of 9) give (164 + 6 + 18) / 4 = 47 calories
// from fat a serving, shown and stored.
TEST_F(Scenario, ANewEntreesTotalsAreWhatItsLinesAddUpTo)
{
    // Cleared before the editor is shown directly from the host rather than from another window.
    st.gEditEntreeCaller = false;
    Form *w = host.show(FormId::MainEdit);
    ASSERT_TRUE(w);
    auto box = [&](const char *name) { return child<QLineEdit>(w, QString::fromLatin1(name)); };
    // cmdNewEntree is pressed three times: here to start the entree, after the lines, and after
    // the title and instructions. The database check follows the third press.
    click(w, QStringLiteral("cmdNewEntree"));
    struct Line {
        const char *amount, *unit;
        int id;
    };
    // Each line gives an amount, a unit and an ingredient id. Ids from kFirstSpiceID up take the
    // spice path below.
    for (const Line &l : {Line{"16", "oz", 8}, Line{"1", "tsp", 25001}, Line{"0.9", "cup", 129}, Line{"4", "oz", 90}}) {
        click(w, QStringLiteral("cmdAddNewIngredient"));
        if (l.id >= kFirstSpiceID) {
            click(w, QStringLiteral("optType(6)"));
            ui::pickData(child<QComboBox>(w, QStringLiteral("cboSpice")), "cboSpice", l.id);
        } else {
            // Uses the first category whose flag is set for the ingredient as its type option.
            // This relies on every non-spice id here having at least one flag set.
            int type = 0;
            while (!cat.gCategory[l.id][size_t(type)])
                ++type;
            click(w, QStringLiteral("optType(%1)").arg(type));
            ui::pickData(child<QComboBox>(w, QStringLiteral("cboIngredient")), "cboIngredient", l.id);
        }
        // The unit is set by its text, so it must match an entry of cboAmount exactly.
        child<QComboBox>(w, QStringLiteral("cboAmount"))->setCurrentText(QString::fromLatin1(l.unit));
        box("txtAmount")->setText(QString::fromLatin1(l.amount));
        click(w, QStringLiteral("cmdAdd"));
    }
    // The entree under edit is held at kScratchEntreeID, and each cmdAdd must have added exactly
    // one line.
    ASSERT_EQ(cat.gNumIngr[kScratchEntreeID], 4);
    // A serving of 0.45 cup makes the 0.9 cup of beans exactly 2 servings in the fat sum. The
    // value is compared as a float, since that is how it is stored.
    EXPECT_EQ(cat.gServingSize[129], 0.45f);
    EXPECT_EQ(box("txtServingsTotal")->text(), QStringLiteral("4"));
    EXPECT_EQ(box("txtFatCalories")->text(), QStringLiteral("47"));

    click(w, QStringLiteral("cmdNewEntree"));
    child<QPlainTextEdit>(w, QStringLiteral("txtInstructions"))->setPlainText(QStringLiteral("Grill, then serve."));
    box("txtTitle")->setText(QStringLiteral("Steak and Beans"));
    click(w, QStringLiteral("cmdNewEntree"));
    // The stored value must match the 47 shown in txtFatCalories, not a figure worked out again
    // and rounded differently.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [Calories from Fat] FROM Entree WHERE Name = ?"),
                        {QStringLiteral("Steak and Beans")})
                  .toInt(),
              47);
}
