// The comparison planner: the two listings and their totals, the steps, the
// picker as this window sets it up, the amount dialogs, the example meals,
// the export into the daily planner, the menus and the close.
#include "window_test.h"
#include "app/form.h"
#include "app/window_host.h"
#include "catalogue/messages.h"
#include "compare/frm_compare.h"
#include "compare/listing_export.h"
#include "catalogue/example_meals.h"
#include "planner/frm_meal_planner.h"
#include "platform/numbers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QAbstractItemView>
#include <QTest>
#include <QWheelEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>

namespace {

class Compare : public PickerWindowTest<frmCompare> {
protected:
    void SetUp() override
    {
        db.setSettings();
        db.addIngredient(1, "Apple", {{"Serving Size", 1}, {"Serving Measurement", "each"}, {"Calories", 95},
                                      {"Calories from Fat", 3}, {"Total Carbohydrates grams", 25},
                                      {"May be eaten", 1}});
        db.addIngredient(2, "Egg", {{"Serving Size", 2}, {"Serving Measurement", "Unit"},
                                    {"Unit definition", "large egg"}, {"Calories", 70}, {"Protein grams", 6}});
        db.addIngredient(3, "Flour", {{"Serving Size", 3}, {"Serving Measurement", "Tbs"}, {"Calories", 400},
                                      {"Total Carbohydrates grams", 40.5}, {"Fat", 1.25}});
        db.addIngredient(4, "Salt", {{"Serving Size", 0}, {"Serving Measurement", "tsp"}, {"Sodium Grams", 2300}});
        db.addIngredient(5, "Lard", {{"Serving Size", 1}, {"Serving Measurement", "Tbs"}, {"Calories", 100},
                                     {"Calories from Fat", 120}, {"Fat", 13}});
        db.addIngredient(6, "Syrup", {{"Serving Size", 1}, {"Serving Measurement", "cup"}, {"Calories", 30000}});
        db.addEntree(10000, "Beef Chili", {{"Serving Size", 1}, {"Serving Descriptor", "cup"}, {"Total Servings", 6},
                                           {"Calories", 300}, {"Grade 1", "A"}, {"Grade 2", "I"}, {"I1", 1},
                                           {"I2", 1}, {"I3", 2020}, {"Entree Beef", 1}});
        db.addEntree(10001, "Egg Bake", {{"Serving Size", 2}, {"Serving Descriptor", "Unit"},
                                         {"Total Servings", 4}, {"Calories", 200}, {"I1", 2}, {"I2", 12},
                                         {"I3", 2025}, {"Entree Beef", 1}});
        openApp();
    }
    void TearDown() override
    {
        for (FormId id : {FormId::Compare, FormId::MealPlanner})
            if (host && host->find(id))
                delete host->find(id);
    }
    void openApp()
    {
        loadApp();
        app->st->host = host.get();
        registerWindow<frmCompare>(FormId::Compare);
        registerWindow<frmMealPlanner>(FormId::MealPlanner);
        registerStub(FormId::Cookbook, cookbook);
        registerStub(FormId::Splash, splash);
        w = show(FormId::Compare);
        ASSERT_TRUE(w);
    }
    // Ticks row r and picks a food ("All ingredients") or an entree ("Entree - All").
    void fill(int r, const QString &text, bool entree = false)
    {
        PickerWindowTest::fill(r, entree ? 2 : 3, entree ? w->picker->cboEntree : w->picker->cboOther,
                               entree ? st().cat.gEntreeLabel[10000] : text);
    }
    QString total(int side, const char *name)
    {
        QLineEdit *b = w->findChild<QLineEdit *>(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(side));
        EXPECT_TRUE(b) << name;
        return b ? b->text() : QString();
    }
    frmMealPlanner *daily() { return host->findAs<frmMealPlanner>(FormId::MealPlanner); }

    Opened cookbook, splash;
};

} // namespace

TEST_F(Compare, OpensEmptyWithItsListsAndChoosers)
{
    EXPECT_EQ(w->windowTitle(), "Individual meal comparison tool");
    EXPECT_EQ(w->cboKestrin->count(), 88);
    EXPECT_EQ(FoodPicker::listText(w->cboKestrin), frmCompare::kExamplePrompt);
    for (QComboBox *mp : w->cboMP) {
        EXPECT_EQ(mp->count(), 5);
        EXPECT_EQ(FoodPicker::listText(mp), frmCompare::kMealPrompt);
    }
    EXPECT_EQ(w->picker->cboOther->count(), 6);
    EXPECT_EQ(w->picker->cboEntree->count(), 2);
    for (int r = 1; r <= 14; ++r) {
        EXPECT_EQ(w->chkItem[r]->text(), "");
        EXPECT_EQ(w->txtServings[r]->text(), "1");
        EXPECT_FALSE(shown(w->cmdPopUp[r]));
    }
    EXPECT_EQ(total(1, "txtCalories"), "");
    EXPECT_EQ(w->picker->chkGrade[3]->text(),
              "Do NOT show entrees cooked in the last " + num::str(st().cat.gRecentDays) + " days");
}

TEST_F(Compare, EachListingSumsAndClearsOnItsOwn)
{
    w->chkItem[9]->click();
    EXPECT_EQ(w->windowTitle(), frmCompare::kPromptRow);
    EXPECT_TRUE(shown(w->picker->fraTop));
    EXPECT_TRUE(shown(w->picker->fraChoice));
    EXPECT_FALSE(shown(w->fraButtons));
    EXPECT_FALSE(w->chkItem[2]->isEnabled());
    EXPECT_FALSE(w->cboKestrin->isEnabled());
    EXPECT_FALSE(w->cboMP[0]->isEnabled());
    choose(3);
    pick(w->picker->cboOther, "Apple");
    EXPECT_EQ(w->windowTitle(), frmCompare::kPromptIdle);
    EXPECT_EQ(w->chkItem[9]->text(), "Apple:   1 each");
    EXPECT_EQ(total(2, "txtCalories"), "95");
    EXPECT_EQ(total(1, "txtCalories"), ""); // Listing #1 not summed
    EXPECT_TRUE(w->cboMP[0]->isEnabled());
    EXPECT_TRUE(shown(w->fraButtons));

    fill(2, "Egg");
    EXPECT_EQ(w->chkItem[2]->text(), "Egg:   2 large egg");
    EXPECT_EQ(total(1, "txtCalories"), "70");
    EXPECT_EQ(total(1, "txtProtein"), "6");
    EXPECT_EQ(total(2, "txtCalories"), "95");

    // An unticked row keeps its food but leaves the totals; ticking it
    // again offers the change menu.
    w->chkItem[2]->click();
    EXPECT_EQ(w->chkItem[2]->text(), "Egg:   2 large egg");
    EXPECT_EQ(total(1, "txtCalories"), "0");
    EXPECT_EQ(total(1, "txtFatPct"), "0");
    w->chkItem[2]->click();
    EXPECT_TRUE(shown(w->picker->fraMakeAChoice));
    EXPECT_FALSE(shown(w->picker->fraChoice));
    w->picker->optChange[3]->click();

    w->cmdClear[1]->click();
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(w->chkItem[r]->text(), "") << r;
    EXPECT_EQ(w->row[2].pos, 0);
    EXPECT_EQ(total(1, "txtCalories"), "");
    EXPECT_EQ(total(1, "txtCarbPct"), "");
    EXPECT_EQ(w->chkItem[9]->text(), "Apple:   1 each");
    EXPECT_EQ(total(2, "txtCalories"), "95");
    w->cmdClear[2]->click();
    EXPECT_EQ(w->chkItem[9]->text(), "");
    EXPECT_FALSE(w->chkItem[9]->isChecked());
    EXPECT_EQ(total(2, "txtCalories"), "");
}

TEST_F(Compare, ListingTotalsAndShares)
{
    // Carbohydrates 40.5 g of 400 calories: the box rounds, the share uses 40.5.
    w->FillInTheBlanks(1, 3, pos(3));
    EXPECT_EQ(total(1, "txtCarbs"), "41");
    EXPECT_EQ(total(1, "txtCarbPct"), "40.5");
    EXPECT_EQ(total(1, "txtProteinPct"), "59.5");
    EXPECT_EQ(total(1, "txtTotalFat"), "1.2"); // cut to one decimal

    // More fat calories than calories: fat 100 %, protein 0 %.
    w->FillInTheBlanks(8, 1, pos(5));
    EXPECT_EQ(total(2, "txtFatPct"), "100");
    EXPECT_EQ(total(2, "txtProteinPct"), "0");

    // A serving size of 0 is 1 from then on; a yield of 0 counts as 1.
    w->FillInTheBlanks(9, 2, pos(4));
    EXPECT_EQ(st().cat.gServingSize[4], 1.0f);
    EXPECT_EQ(w->txtServings[9]->text(), "2");
    EXPECT_EQ(total(2, "txtSodium"), "4600");
    w->row[9].permServing = 0;
    w->SumEmUp(2);
    EXPECT_EQ(w->row[9].permServing, 1.0f);

    // A listing above 32767 calories still sums.
    w->FillInTheBlanks(2, 2, pos(6));
    EXPECT_EQ(total(1, "txtCalories"), "60400");

    // The protein share is what the fat and carbohydrate shares leave as
    // worked out: 13.55 % and 68.18 % leave 18.2, where the shown 13.5 and
    // 68.1 would leave 18.4.
    w->cmdClear[1]->click();
    st().cat.gCalories[3] = 1100;
    st().cat.gCaloriesFromFat[3] = 149;
    st().cat.gNutrient[nCarbs][3] = 187.5f;
    w->FillInTheBlanks(1, 3, pos(3));
    EXPECT_EQ(total(1, "txtFatPct"), "13.5");
    EXPECT_EQ(total(1, "txtCarbPct"), "68.1");
    EXPECT_EQ(total(1, "txtProteinPct"), "18.2");
}

TEST_F(Compare, AFilledRowKeepsTheCaptionItWasFilledWith)
{
    // The caption names the food by its list name with the amount as given,
    // also where the servings come out other than 1; the item name stays
    // the record's name.
    st().cat.gListName[1] = "Red apple";
    st().cat.gListName[2] = "Eggs, large";
    st().cat.gListName[3] = "Plain flour";
    struct Case {
        int id;
        float amount;
        const char *servings, *caption;
    } cases[] = {
        {3, 3, "1", "Plain flour:   3 Tbs"},
        {3, 1, nullptr, "Plain flour:   1 Tbs"},
        {2, 3, "1.5", "Eggs, large:   3 large egg"},
        {1, 0.33f, nullptr, "Red apple:   0.33 each"},
    };
    int r = 0;
    for (const Case &c : cases) {
        w->FillInTheBlanks(++r, c.amount, pos(c.id));
        EXPECT_EQ(w->chkItem[r]->text(), QString::fromLatin1(c.caption)) << r;
        if (c.servings)
            EXPECT_EQ(w->txtServings[r]->text(), QString::fromLatin1(c.servings)) << r;
        EXPECT_EQ(w->row[size_t(r)].name, st().cat.gName[c.id]) << r;
        EXPECT_TRUE(w->chkItem[r]->isChecked()) << r;
    }
}

TEST_F(Compare, PickerAsThisWindowSetsItUp)
{
    auto *p = w->picker;
    // "Clear Entry" empties the row and resets its kind; other rows keep their buttons.
    fill(4, "Apple");
    fill(5, "", true);
    EXPECT_EQ(w->row[5].kind, 2);
    EXPECT_TRUE(shown(w->cmdRecipe[5]));
    w->chkItem[5]->click();
    w->chkItem[5]->click(); // ticked again: the change menu
    p->optChange[2]->click();
    EXPECT_EQ(w->chkItem[5]->text(), "");
    EXPECT_FALSE(w->chkItem[5]->isChecked());
    EXPECT_EQ(w->row[5].pos, 0);
    EXPECT_EQ(w->row[5].kind, 0);
    EXPECT_FALSE(shown(w->cmdPopUp[5]));
    EXPECT_FALSE(shown(w->cmdRecipe[5]));
    EXPECT_TRUE(shown(w->cmdPopUp[4]));
    EXPECT_EQ(total(1, "txtCalories"), "95");

    // "Change Food" leaves the guide mark beside the food kinds.
    w->chkItem[4]->click();
    w->chkItem[4]->click();
    p->optChange[1]->click();
    EXPECT_TRUE(shown(p->fraChoice));
    EXPECT_TRUE(shown(p->lblGreen[1]));

    // The Mega Filter button goes with another food kind.
    choose(2);
    EXPECT_TRUE(shown(p->cmdSearch[0]));
    choose(3);
    EXPECT_FALSE(shown(p->cmdSearch[0]));

    // Name search under "Entree - Subdivided": the filters show, the
    // search lists ingredients, and the item name is the entry's text.
    choose(4);
    p->cmdSearch[1]->show();
    p->cmdSearch[1]->click();
    EXPECT_TRUE(shown(p->fraFilter));
    EXPECT_FALSE(shown(w->fraButtons));
    p->txtSearch->setText("EG");
    p->cmdSearchOn[1]->click();
    EXPECT_TRUE(shown(p->cboSearch[1]));
    EXPECT_EQ(p->cboSearch[1]->count(), 1);
    pick(p->cboSearch[1], "Egg");
    EXPECT_EQ(w->row[4].name, "Egg");
    EXPECT_EQ(w->row[4].kind, 1);
    choose(3);
    p->cmdSearch[1]->click();
    EXPECT_FALSE(shown(p->fraFilter));
    p->cmdSearchOn[0]->click();

    // An entree from a category keeps its label as the item name.
    fill(10, "Apple");
    w->txtServings[10]->setText("2");
    w->chkItem[10]->click();
    w->chkItem[10]->click();
    p->optChange[1]->click();
    choose(4);
    pick(p->cboCategory, "Beef Dish");
    pick(p->cboEntreeSub, st().cat.gEntreeLabel[10000]);
    EXPECT_EQ(w->row[10].name, st().cat.gEntreeLabel[10000]);
    EXPECT_EQ(w->chkItem[10]->text(), st().cat.gEntreeLabel[10000] + ":   1 cup out of 6 cup");

    // The Mega Filter's minutes: below 1 becomes 65; the focus selects it all.
    p->txtMFTime->setText("0");
    EXPECT_EQ(p->txtMFTime->text(), "65");
    p->txtMFTime->setText("1");
    EXPECT_EQ(p->txtMFTime->text(), "1");
    p->txtMFTime->setText("120");
    p->txtMFTime->deselect();
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(p->txtMFTime, &in);
    EXPECT_EQ(p->txtMFTime->selectedText(), "120");
}

TEST_F(Compare, AmountDialogOfASingleFood)
{
    fill(2, "Egg");
    dialogs().answerText("0");
    dialogs().answerText("3");
    w->cmdPopUp[2]->click();
    EXPECT_EQ(dialogs().shown, QStringList({"How many large egg would you like?", "How many large egg would you like?"}));
    EXPECT_EQ(w->txtServings[2]->text(), "1.5");
    EXPECT_EQ(w->chkItem[2]->text(), "Egg:   3 large egg");
    EXPECT_EQ(total(1, "txtCalories"), "105");
    EXPECT_EQ(w->windowTitle(), frmCompare::kPromptIdle);

    // The division is kept in double precision.
    fill(3, "Flour");
    dialogs().answerText("1");
    w->cmdPopUp[3]->click();
    EXPECT_EQ(w->txtServings[3]->text(), num::strD(1.0 / 3.0));
    EXPECT_EQ(w->chkItem[3]->text(), "Flour:   1 Tbs");

    for (const char *bad : {"", "abc", "1e40"}) {
        dialogs().clear();
        if (*bad)
            dialogs().answerText(bad);
        else
            dialogs().answerCancel();
        w->cmdPopUp[2]->click();
        EXPECT_EQ(dialogs().messages, QStringList({kNoCancel})) << bad;
        EXPECT_EQ(w->txtServings[2]->text(), "1.5") << bad;
        EXPECT_EQ(w->windowTitle(), frmCompare::kPromptIdle) << bad;
        EXPECT_TRUE(w->picker->optSelect[0]->isChecked());
    }
}

TEST_F(Compare, ANewAmountKeepsTheNameTheRowShowsAndNoFoodChoiceOpens)
{
    // The record's name is longer than the name the lists give the food.
    st().cat.gName[1] = "Fruit - Apple";
    st().cat.gName[2] = "Dairy - Egg";
    auto *p = w->picker;
    bool choiceShown = false;
    dialogs().onOpen = [&](const QString &) { choiceShown = choiceShown || shown(p->fraTop); };

    // A food put in by an example meal, and one found by name (whose list
    // holds full names).
    w->FillInTheBlanks(1, 1, pos(1));
    p->optChange[3]->click(); // "Cancel ": back to the listings
    w->chkItem[2]->click();
    choose(3);
    p->cmdSearch[1]->click();
    p->txtSearch->setText("egg");
    p->cmdSearchOn[1]->click();
    pick(p->cboSearch[1], "Dairy - Egg");
    const struct {
        int row;
        const char *filled, *answer, *changed, *item;
    } cases[] = {
        {1, "Apple:   1 each", "2", "Apple:   2 each", "Fruit - Apple"},
        {2, "Egg:   2 large egg", "4", "Egg:   4 large egg", "Dairy - Egg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(w->chkItem[c.row]->text(), c.filled);
        dialogs().answerText(c.answer);
        w->cmdPopUp[c.row]->click();
        EXPECT_EQ(w->chkItem[c.row]->text(), c.changed);
        EXPECT_EQ(w->row[size_t(c.row)].name, c.item); // the item name handed on stays as it was
        EXPECT_FALSE(shown(p->fraTop));
    }
    ASSERT_EQ(dialogs().shown.size(), 2);
    EXPECT_FALSE(choiceShown);
}

TEST_F(Compare, AmountDialogOfAnEntree)
{
    auto *p = w->picker;
    w->chkItem[12]->click();
    choose(2);
    pick(p->cboEntree, st().cat.gEntreeLabel[10001]);
    EXPECT_EQ(w->chkItem[12]->text(), "Egg Bake:   2 Unit out of 4 Unit");
    w->cmdPopUp[12]->click();
    EXPECT_EQ(w->windowTitle(), frmCompare::kPromptPanel);
    EXPECT_TRUE(shown(p->fraSelect));
    EXPECT_FALSE(shown(p->fraTop)); // no food is chosen while the amount is asked
    EXPECT_EQ(p->optSelect[1]->text(), "2");
    EXPECT_EQ(p->optSelect[2]->text(), "4");

    // A refused answer keeps the dialog open.
    dialogs().answerText("abc");
    p->optSelect[1]->click();
    EXPECT_EQ(dialogs().messages, QStringList({kNoCancel}));
    EXPECT_TRUE(shown(p->fraSelect));
    EXPECT_TRUE(p->optSelect[0]->isChecked());

    // Servings: the counted unit is named by its definition.
    st().cat.gUnitDef[10001] = "piece";
    dialogs().clear();
    dialogs().answerText("3");
    p->optSelect[1]->click();
    EXPECT_EQ(dialogs().shown, QStringList({"How many piece would you like?"}));
    EXPECT_EQ(w->txtServings[12]->text(), "1.5");
    EXPECT_EQ(w->chkItem[12]->text(), "Egg Bake:   3 piece out of 4 Unit");
    EXPECT_FALSE(shown(p->fraSelect));
    EXPECT_EQ(total(2, "txtCalories"), "300");

    // Total servings: the yield changes and Listing #2 is summed again.
    w->cmdPopUp[12]->click();
    dialogs().clear();
    dialogs().answerText("8");
    p->optSelect[2]->click();
    EXPECT_EQ(dialogs().shown, QStringList({"How many total Unit would you like to change this to?"}));
    EXPECT_EQ(w->row[12].permServing, 8.0f);
    EXPECT_EQ(w->chkItem[12]->text(), "Egg Bake:   3 Unit out of 8 Unit");
    EXPECT_EQ(total(2, "txtCalories"), "150");
    EXPECT_EQ(w->windowTitle(), frmCompare::kPromptIdle);
}

TEST_F(Compare, RecipeButtonOpensTheCookbookOnTheRowsEntree)
{
    fill(3, "", true);
    w->cmdRecipe[3]->click();
    EXPECT_EQ(cookbook.count, 1);
    EXPECT_EQ(cookbook.pos, pos(10000));
    EXPECT_TRUE(st().gRecipeFromPlanner);
}

// --- export to the daily planner ---

TEST(ListingExport, TickedRowsTakeTheMealsSlotsInOrder)
{
    std::array<bool, 15> ticked{};
    for (int r : {2, 5, 8, 10, 13})
        ticked[size_t(r)] = true;
    using Plan = std::vector<std::pair<int, int>>;
    EXPECT_EQ(compare::exportPlan(1, 2, ticked), Plan({{8, 8}, {10, 9}, {13, 10}}));
    EXPECT_EQ(compare::exportPlan(0, 1, ticked), Plan({{2, 1}, {5, 2}}));
    EXPECT_EQ(compare::exportPlan(0, 4, ticked), Plan({{2, 22}})); // rows 1-3 only
    EXPECT_EQ(compare::exportPlan(1, 5, ticked), Plan({{8, 25}, {10, 26}}));
    EXPECT_EQ(compare::exportPlan(0, 0, ticked), Plan());
}

TEST_F(Compare, ExportFillsTheMealFromItsFirstSlot)
{
    fill(8, "Apple");
    fill(10, "", true);
    fill(11, "Egg");
    w->chkItem[11]->click(); // unticked: skipped
    fill(13, "Flour");
    w->row[10].permServing = 3;
    w->txtServings[10]->setText("2");
    const QString caption10 = w->chkItem[10]->text();
    pick(w->cboMP[1], "Lunch");

    frmMealPlanner *d = daily();
    ASSERT_TRUE(d);
    EXPECT_TRUE(st().gWindowOpen[2]);
    EXPECT_FALSE(st().hand.gImporting);
    const FoodSlotData &s9 = st().daily.slot[9];
    EXPECT_EQ(d->chkItem[8]->text(), "Apple:   1 each");
    EXPECT_EQ(s9.pos, pos(10000));
    EXPECT_EQ(s9.kind, 2);
    EXPECT_EQ(s9.permServing, 3.0f);
    EXPECT_EQ(s9.name, "Beef Chili");
    EXPECT_EQ(d->txtServings[9]->text(), "2");
    EXPECT_EQ(st().daily.slot[10].pos, pos(3));
    EXPECT_FALSE(d->chkItem[11]->isChecked());
    for (int k : {8, 9, 10})
        EXPECT_TRUE(d->chkItem[k]->isChecked()) << k;
    EXPECT_TRUE(d->ckMeal[2]->isChecked());
    EXPECT_TRUE(d->cmdRecipe[9]->isVisibleTo(d));
    // 95 + 2 × 300 × 6 / 3 + 400
    EXPECT_EQ(d->totalBox.value("txtCalories")->text(), "1695");
    EXPECT_EQ(d->pos(), QPoint(0, 0));

    // The comparison window is as it was, its chooser back at its prompt.
    EXPECT_EQ(FoodPicker::listText(w->cboMP[1]), frmCompare::kMealPrompt);
    EXPECT_EQ(w->chkItem[10]->text(), caption10);
    EXPECT_TRUE(w->chkItem[13]->isChecked());
    EXPECT_EQ(total(2, "txtCalories"), "1695");
}

TEST_F(Compare, MiniMealExportLooksAtTheFirstThreeRows)
{
    fill(2, "Apple");
    fill(4, "Egg");
    pick(w->cboMP[0], "Morning Mini-Meal");
    frmMealPlanner *d = daily();
    ASSERT_TRUE(d);
    EXPECT_EQ(st().daily.slot[22].pos, pos(1));
    EXPECT_TRUE(d->chkItem[22]->isChecked());
    EXPECT_FALSE(d->chkItem[23]->isChecked());
    EXPECT_EQ(d->totalBox.value("txtCalories")->text(), "95");
}

TEST_F(Compare, AnEmptyListingStillOpensAndRegistersTheDailyPlannerOnce)
{
    // The chooser's prompt sends nothing.
    emit w->cboMP[0]->activated(-1);
    EXPECT_FALSE(daily());
    EXPECT_FALSE(st().gWindowOpen[2]);
    pick(w->cboMP[0], "Supper");
    frmMealPlanner *d = daily();
    ASSERT_TRUE(d);
    EXPECT_TRUE(st().gWindowOpen[2]);
    EXPECT_FALSE(d->ckMeal[3]->isChecked());
    for (int k = 15; k <= 21; ++k)
        EXPECT_FALSE(d->chkItem[k]->isChecked());
    pick(w->cboMP[0], "Supper");
    EXPECT_EQ(daily(), d); // the same window, not a second one
    EXPECT_EQ(FoodPicker::listText(w->cboMP[0]), frmCompare::kMealPrompt);
}

TEST_F(Compare, ASlotStillTickedReceivesItsFood)
{
    // The daily planner holds Egg ticked in slot 1 while its meal box is off.
    frmMealPlanner *d = static_cast<frmMealPlanner *>(host->show(FormId::MealPlanner));
    d->FillInTheBlanks(1, 2, pos(2));
    d->Enable(27, 0, 0);
    {
        QSignalBlocker quiet(d->ckMeal[1]);
        d->ckMeal[1]->setChecked(false);
    }
    ASSERT_TRUE(d->chkItem[1]->isChecked());
    fill(1, "Apple");
    pick(w->cboMP[0], "Breakfast");
    EXPECT_EQ(st().daily.slot[1].pos, pos(1));
    EXPECT_EQ(st().daily.slot[1].name, "Apple");
    EXPECT_EQ(d->chkItem[1]->text(), "Apple:   1 each");
    EXPECT_EQ(d->totalBox.value("txtCalories")->text(), "95");
}

TEST_F(Compare, ChoosersActOnlyOnAChoiceFromTheirList)
{
    // The wheel and the keys over a closed chooser choose nothing: no
    // example meal replaces Listing #1 and no listing goes to the daily
    // planner. The user chooses from the open list.
    fill(2, "Apple");
    w->show();
    struct Input {
        const char *what;
        std::function<void(QComboBox *)> send;
    } inputs[] = {
        {"wheel",
         [](QComboBox *c) {
             QWheelEvent e(QPointF(5, 5), c->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(c, &e);
         }},
        {"letter", [](QComboBox *c) { QTest::keyClicks(c, "WL"); }},
        {"down", [](QComboBox *c) { QTest::keyClick(c, Qt::Key_Down); }},
        {"end", [](QComboBox *c) { QTest::keyClick(c, Qt::Key_End); }},
        {"page down", [](QComboBox *c) { QTest::keyClick(c, Qt::Key_PageDown); }},
    };
    for (QComboBox *c : {w->cboKestrin, w->cboMP[0], w->cboMP[1]})
        for (const Input &in : inputs) {
            c->setFocus();
            in.send(c);
            EXPECT_EQ(c->currentIndex(), -1) << in.what;
            EXPECT_EQ(w->chkItem[1]->text(), "") << in.what;
            EXPECT_EQ(w->chkItem[2]->text(), "Apple:   1 each") << in.what;
            EXPECT_FALSE(daily()) << in.what;
        }

    // A choice from the open list loads the meal.
    w->cboKestrin->showPopup();
    QAbstractItemView *list = w->cboKestrin->view();
    list->setCurrentIndex(list->model()->index(3, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(FoodPicker::listText(w->cboKestrin), examples::mealTexts().at(3));
    EXPECT_NE(w->chkItem[2]->text(), "Apple:   1 each");
}

// --- menus and close ---

TEST_F(Compare, ClosingClearsBothListingsAndReturnsToTheMenuWhenLastOpen)
{
    st().gWindowOpen[1] = true;
    st().gWindowOpen[2] = true;
    fill(3, "Apple");
    w->mnu0[1]->trigger();
    EXPECT_FALSE(st().gWindowOpen[1]);
    EXPECT_EQ(splash.count, 0);
    EXPECT_FALSE(host->find(FormId::Compare));

    st().gWindowOpen[2] = false;
    w = static_cast<frmCompare *>(host->show(FormId::Compare));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->chkItem[3]->text(), ""); // a fresh window
    w->close();                            // the close box runs the same command
    QCoreApplication::processEvents();
    EXPECT_EQ(splash.count, 1);
    EXPECT_FALSE(host->find(FormId::Compare));
}

TEST_F(Compare, DaysFilterAndHelp)
{
    dialogs().answerText("0");
    dialogs().answerText("-2");
    dialogs().answerText("12");
    w->mnu1[1]->trigger();
    EXPECT_EQ(st().cat.gRecentDays, 12);
    EXPECT_EQ(db.scalar("SELECT I3 FROM Table1 WHERE ID = 1").toInt(), 12);
    EXPECT_EQ(w->picker->chkMFGrade[3]->text(), "Do NOT show entrees cooked in the last 12 days");
    dialogs().clear();
    for (const char *bad : {"", "abc", "70000"}) {
        if (*bad)
            dialogs().answerText(bad);
        else
            dialogs().answerCancel();
        w->mnu1[1]->trigger();
    }
    EXPECT_TRUE(dialogs().messages.isEmpty());
    EXPECT_EQ(st().cat.gRecentDays, 12);
    // A failed write is reported and keeps the stored value everywhere.
    db.exec("CREATE TRIGGER lock BEFORE UPDATE ON Table1 BEGIN SELECT RAISE(ABORT, 'locked'); END");
    dialogs().answerText("60");
    w->mnu1[1]->trigger();
    EXPECT_EQ(dialogs().messages, QStringList({kWriteFailed}));
    EXPECT_EQ(st().cat.gRecentDays, 12);
    EXPECT_EQ(w->picker->chkGrade[3]->text(), "Do NOT show entrees cooked in the last 12 days");
    dialogs().clear();

    for (int i : {4, 5, 7})
        EXPECT_FALSE(w->mnu2[i]->isEnabled()) << i;
    QFile(db.dir() + "help5.pdf").open(QIODevice::WriteOnly);
    w->mnu2[2]->trigger();
    EXPECT_EQ(app->shell.targets, QStringList({"help5.pdf"}));
    w->mnu2[1]->trigger();
    ASSERT_EQ(dialogs().messages.size(), 1);
    EXPECT_TRUE(dialogs().messages.first().contains("help5-0.pdf"));
}

TEST_F(Compare, FitsTheScreenWithItsPanelsOpen)
{
    w->show();
    auto *p = w->picker;
    w->chkItem[1]->click();
    choose(2);
    p->cmdSearch[0]->click(); // the Mega Filter below the open picker
    p->fraSelect->show();
    QCoreApplication::processEvents();
    auto *area = w->findChild<QWidget *>("compareArea");
    // A 1366x768 screen less its 40-pixel panel, the title bar and the menu bar.
    const int room = 768 - 40 - 30 - w->menuBar()->sizeHint().height();
    QSize need = area->minimumSizeHint();
    EXPECT_LE(need.width(), 1366);
    EXPECT_LE(need.height(), room) << need.height();
    p->cmdMega[0]->click();
    choose(3);
    p->cmdSearch[1]->click(); // the name search in its place
    QCoreApplication::processEvents();
    need = area->minimumSizeHint();
    EXPECT_LE(need.width(), 1366);
    EXPECT_LE(need.height(), room) << need.height();
}

// --- example meals ---

namespace {
// The foods of "Week 5 (Men): 3100 Calories Supper", named so that their
// alphabetical order is the order of their IDs (not the table's order).
const int kSupperFoods[] = {13, 15, 61, 89, 125, 194, 222};
} // namespace

class Examples : public Compare {
protected:
    void SetUp() override
    {
        addExampleFoods(kSupperFoods, 222, 89);
        Compare::SetUp();
    }
};

TEST_F(Examples, AMealFillsListingOneInListOrder)
{
    fill(9, "Apple");
    pick(w->cboKestrin, "Week 5 (Men): 3100 Calories Supper");
    EXPECT_EQ(captions(1, 7), QStringList({"F013:   2 cup", "F015:   0.5 cup", "F061:   1 cup", "F089:   1 slice",
                                           "F125:   2 cup", "F194:   16 cup", "F222:   6 cup"}));
    EXPECT_EQ(w->txtServings[7]->text(), "3");
    for (int r = 1; r <= 7; ++r)
        EXPECT_TRUE(w->chkItem[r]->isChecked()) << r;
    // 2 + 0.5 + 1 + 1 + 2 + 16 + 3 servings of 10 calories.
    EXPECT_EQ(total(1, "txtCalories"), "255");
    EXPECT_EQ(total(2, "txtCalories"), "95");
    EXPECT_EQ(w->chkItem[9]->text(), "Apple:   1 each");
    EXPECT_EQ(w->windowTitle(), frmCompare::kPromptIdle); // no picking step opened
    EXPECT_FALSE(shown(w->picker->fraTop));
    EXPECT_EQ(FoodPicker::listText(w->cboKestrin), "Week 5 (Men): 3100 Calories Supper");

    // A one-food meal replaces it: rows 2 to 7 unticked, empty, one serving.
    pick(w->cboKestrin, "Week 1 (Women): 1500 Calories Mini-Meal (Sorvell)");
    EXPECT_EQ(captions(1, 2), QStringList({"F125:   2 cup", ""}));
    for (int r = 2; r <= 7; ++r) {
        EXPECT_FALSE(w->chkItem[r]->isChecked()) << r;
        EXPECT_EQ(w->chkItem[r]->text(), "") << r;
        EXPECT_EQ(w->txtServings[r]->text(), "1") << r;
    }
    EXPECT_EQ(total(1, "txtCalories"), "20");
    // A row it emptied counts nothing while it waits for a food.
    w->chkItem[2]->click();
    EXPECT_TRUE(shown(w->picker->fraChoice));
    EXPECT_EQ(total(1, "txtCalories"), "20");
    w->chkItem[2]->click();

    // Clearing the listing puts the chooser's prompt back.
    w->cmdClear[1]->click();
    EXPECT_EQ(FoodPicker::listText(w->cboKestrin), frmCompare::kExamplePrompt);
}

TEST_F(Examples, AMissingRecordShortensTheMeal)
{
    delete w.data();
    host.reset();
    db.exec("DELETE FROM Table1 WHERE ID = 61");
    openApp();
    pick(w->cboKestrin, "Week 5 (Men): 3100 Calories Supper");
    EXPECT_EQ(captions(1, 7), QStringList({"F013:   2 cup", "F015:   0.5 cup", "F089:   1 slice", "F125:   2 cup",
                                           "F194:   16 cup", "F222:   6 cup", ""}));
    EXPECT_FALSE(w->chkItem[7]->isChecked());
}
