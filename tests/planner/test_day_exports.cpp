// The planners' exports: the day to the grocery planner and into the week
// plan, the week to the grocery planner, the comparison tool opened from the
// day, and the date-cooked record of the day's entrees.
#include "window_test.h"
#include "app/form.h"
#include "app/window_host.h"
#include "catalogue/messages.h"
#include "grocery/frm_grocery_planner.h"
#include "planner/day_export.h"
#include "planner/frm_meal_planner.h"
#include "planner/week_export.h"
#include "weekly/frm_weekly.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>
#include <stdexcept>

namespace {

// The exact question the day's grocery export shows first; the tests compare it with the first
// dialog shown.
const char *const kGroceryQuestion =
    "Are you sure you reall want to export to the GROCERY List (this action cannot be undone!)?";
// The one message shown when the grocery days answer is refused or the grocery rows throw during
// the day's export.
const char *const kImportFailed = "Not an acceptable answer!  Import failed!";
// Shown by the week export, without asking for days, once any meal type already has 7 days.
const char *const kSevenDays = "One of the meals already has 7 days selected.  You cannot import until every meal "
                               "has less than 7 days selected!";

// A grocery planner whose rows fail to take an item.
class FailingGrocery : public Form, public GroceryImportTarget {
public:
    explicit FailingGrocery(AppState &s) : Form(s, FormId::Grocery) {}
    // Throws on every item so both exporters can be checked for catching the failure, reporting it
    // and clearing their flags.
    bool ImportItem(const FoodSlotData &, float) override { throw std::runtime_error("no memory left"); }
};

// Each test starts from a fresh database holding two ingredients and two entrees, with the day
// planner already shown.
class Exports : public ::testing::Test, protected TestProgram {
protected:
    void SetUp() override
    {
        db.setSettings();
        db.addIngredient(1, "Apple", {{"Serving Size", 1}, {"Serving Measurement", "each"}, {"May be eaten", 1}});
        db.addIngredient(2, "Egg", {{"Serving Size", 2}, {"Serving Measurement", "Unit"},
                                    {"Unit definition", "large egg"}, {"May be eaten", 1}});
        // I1, I2 and I3 hold the month, day and year last cooked, as the date helper in the
        // date-cooked test reads them back.
        db.addEntree(10000, "Roast", {{"Serving Size", 1}, {"Serving Descriptor", "slice"}, {"Total Servings", 8},
                                      {"I1", 1}, {"I2", 2}, {"I3", 2020}});
        db.addEntree(10001, "Chili", {{"Serving Size", 1}, {"Serving Descriptor", "cup"}, {"Total Servings", 6},
                                      {"I1", 3}, {"I2", 4}, {"I3", 2021}});
        // Fixes today so that the date written by the date-cooked record is known.
        app.st->today = [] { return QDate(2026, 3, 15); };
        // Loads after the records and today are in place, so the catalogue's positions and
        // last-made dates come from them.
        app.load();
        // The factories below are looked up by form id whenever the host shows a form, so a later
        // registerForm call for the same id replaces the planner that an export will open.
        host.modalBlocks = false;
        host.registerForm(FormId::MealPlanner, [](AppState &s) -> Form * { return new frmMealPlanner(s); });
        host.registerForm(FormId::Grocery, [](AppState &s) -> Form * { return new frmGroceryPlanner(s); });
        host.registerForm(FormId::Weekly, [](AppState &s) -> Form * { return new frmWeekly(s); });
        // The comparison tool and the splash are stubs that only count how often they are made, in
        // compareMade and splashMade.
        host.registerForm(FormId::Compare,
                          [this](AppState &s) -> Form * { return new StubForm(s, FormId::Compare, compareMade); });
        host.registerForm(FormId::Splash,
                          [this](AppState &s) -> Form * { return new StubForm(s, FormId::Splash, splashMade); });
        // Marks the meal planner's window as open before it is shown; below, slot 3 tracks the
        // grocery planner, slot 4 the week and slot 1 the comparison tool.
        st.gWindowOpen[2] = true;
        // show returns a plain Form, and the registered factory makes an frmMealPlanner, so the
        // cast holds.
        w = static_cast<frmMealPlanner *>(host.show(FormId::MealPlanner));
        ASSERT_TRUE(w);
    }
    void TearDown() override
    {
        for (FormId id : {FormId::MealPlanner, FormId::Grocery, FormId::Weekly, FormId::Compare, FormId::Splash})
            host.close(id);
        // Runs the deferred deletes so the closed forms are destroyed before the fixture's members
        // go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Slots and week items store a food's alphabetical position in the catalogue, not its record
    // id.
    int pos(int id) { return st.cat.gAlphaPos[id]; }
    // Kind 2 marks an entree, whose perm serving is the recipe's total servings, 8 here;
    // ingredients below are kind 1 with a perm serving of 1.
    FoodSlotData roast() { return {int16_t(pos(10000)), 2, 8, "Roast"}; }
    FoodSlotData chili() { return {int16_t(pos(10001)), 2, 6, "Chili"}; }
    FoodSlotData egg() { return {int16_t(pos(2)), 1, 1, "Egg"}; }
    FoodSlotData apple() { return {int16_t(pos(1)), 1, 1, "Apple"}; }
    // Fills day slot k as a hand-over does and ticks it.
    void put(int k, const FoodSlotData &d, float servings)
    {
        HandOverBuffer &h = st.hand;
        // The planner takes the slot as a hand-over only while gImporting is set, and it is
        // cleared again so the flag checks after an export hold.
        h.gImporting = true;
        // Column 1 holds the position and column 2 the kind; the servings hold the perm serving
        // and then the servings typed.
        h.gHandItem[k][1] = d.pos;
        h.gHandItem[k][2] = d.kind;
        h.gHandServing[k][1] = d.permServing;
        h.gHandServing[k][2] = servings;
        h.gHandName[k][1] = d.name;
        w->importSlot(k);
        h.gImporting = false;
    }
    // Null while the grocery planner is not open, which tells whether an export opened it.
    frmGroceryPlanner *grocery() { return host.findAs<frmGroceryPlanner>(FormId::Grocery); }
    frmWeekly *weekly() { return host.findAs<frmWeekly>(FormId::Weekly); }
    void exportGrocery(const QString &days)
    {
        // Answers are queued before the menu fires: Yes to the question, then the days text.
        dialogs.answerYes();
        dialogs.answerText(days);
        w->mnuExport[3]->trigger();
    }
    void exportWeek(std::initializer_list<const char *> answers)
    {
        // One queued text per time the week export asks for days; an empty list answers nothing.
        for (const char *a : answers)
            dialogs.answerText(QString::fromLatin1(a));
        w->mnuExport[2]->trigger();
    }
    QString rowText(int r) { return grocery()->txtServings[r]->text(); }
    QString rowCaption(int r) { return grocery()->chkItem[r]->text(); }
    void expectFlagsClear()
    {
        // Every flag an export sets while it runs must be clear again afterwards, on success and
        // on failure alike.
        EXPECT_FALSE(st.hand.gImporting);
        EXPECT_FALSE(st.gHandOverBusy);
        EXPECT_FALSE(st.week.gWeekChanged);
        EXPECT_FALSE(st.week.gWeekFilling);
    }

    WindowHost host{st};
    frmMealPlanner *w = nullptr;
    int compareMade = 0, splashMade = 0;
};

// --- the day to the grocery planner ---

TEST_F(Exports, GroceryExportQuantitiesCaptionsAndASecondExportAddingToTheRows)
{
    // Roast: 2 servings x 3 days x size 1 / 8 total = 0.75, which the caption shows as 6 slice out
    // of 8.
    put(1, roast(), 2);  // 2 servings of a recipe of 8, size 1
    put(8, egg(), 1.5f); // a counted unit
    put(9, apple(), 1);
    w->chkItem[9]->setChecked(false); // an unticked slot is not exported
    exportGrocery("3");
    ASSERT_TRUE(grocery());
    EXPECT_EQ(dialogs.shown.first(), kGroceryQuestion);
    EXPECT_TRUE(st.gWindowOpen[3]);
    EXPECT_EQ(rowText(1), "0.75");
    EXPECT_EQ(rowCaption(1), "Roast:   6 slice out of 8 slice");
    EXPECT_EQ(rowText(2), "4.5");
    // The egg's 1.5 servings x 3 days = 4.5 servings, and at a serving size of 2 the caption reads
    // 9 large egg.
    EXPECT_EQ(rowCaption(2), "Egg:   9 large egg");
    // Only two rows are filled, since the apple's slot is unticked.
    EXPECT_FALSE(grocery()->chkItem[3]->isChecked());
    // The last days answer is kept in the hand-over buffer.
    EXPECT_EQ(st.hand.gGroceryDays, 3);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    expectFlagsClear();

    exportGrocery("1"); // the same day again adds to the ticked rows
    // 0.75 plus 2 x 1 / 8 = 1, and the egg's 4.5 plus 1.5 = 6.
    EXPECT_EQ(rowText(1), "1");
    EXPECT_EQ(rowCaption(1), "Roast:   8 slice out of 8 slice");
    EXPECT_EQ(rowText(2), "6");
    EXPECT_FALSE(grocery()->chkItem[3]->isChecked());

    // A row the user unticked is not added to: the roast takes the first
    // free row afresh.
    grocery()->chkItem[1]->setChecked(false);
    exportGrocery("1");
    // Row 1, now unticked, counts as free and is written with 0.25 rather than added to; the egg's
    // ticked row goes from 6 to 7.5.
    EXPECT_EQ(rowText(1), "0.25");
    EXPECT_EQ(rowText(2), "7.5");
    EXPECT_TRUE(w->isVisible()); // the day stays as it was
    EXPECT_TRUE(w->chkItem[1]->isChecked());
    expectFlagsClear();
}

TEST_F(Exports, GroceryQuantityIsWorkedOutFromTheServingsTextAsWritten)
{
    // The servings text and the days are multiplied (and an entree's size
    // and yield applied) before the quantity is rounded to a Single once.
    struct Case {
        FoodSlotData food;
        float servings;
        const char *days, *quantity;
    } cases[] = {
        {apple(), 0.27f, "3", "0.81"}, // not 0.8100001
        {roast(), 0.16f, "5", "0.1"},  // 0.16 x 5 x 1 / 8, not 0.09999999
        {chili(), 0.12f, "5", "0.1"},  // 0.12 x 5 x 1 / 6
        {roast(), 2, "3", "0.75"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        // Both forms are cleared each round so that row 1 is the row filled; on the first round
        // the grocery planner is not yet open.
        w->Clear();
        if (grocery())
            grocery()->Clear();
        put(1, c.food, c.servings);
        exportGrocery(QString::fromLatin1(c.days));
        ASSERT_TRUE(grocery());
        EXPECT_EQ(rowText(1), c.quantity);
    }
}

TEST_F(Exports, GroceryDaysAnswers)
{
    put(8, egg(), 1);
    // Answering No ends the export before any days are asked or any form is opened.
    dialogs.answerNo();
    w->mnuExport[3]->trigger();
    EXPECT_FALSE(grocery()); // No: nothing happens
    EXPECT_FALSE(st.gWindowOpen[3]);

    // An empty answer, text and 70000 each end the export with one message and no grocery planner.
    for (const char *bad : {"", "abc", "70000"}) {
        SCOPED_TRACE(bad);
        dialogs.clear();
        exportGrocery(QString::fromLatin1(bad));
        EXPECT_EQ(dialogs.messages, QStringList{kImportFailed});
        EXPECT_FALSE(grocery());
        expectFlagsClear();
    }
    // 0 and negatives ask again; 2.5 reads 2 (half to even).
    dialogs.clear();
    dialogs.answerYes();
    // Three answers for one export: 0 and -2 are asked again, and 2.5 is taken as 2, so all three
    // are used.
    for (const char *a : {"0", "-2", "2.5"})
        dialogs.answerText(QString::fromLatin1(a));
    w->mnuExport[3]->trigger();
    EXPECT_TRUE(dialogs.allAnswered());
    ASSERT_TRUE(grocery());
    // The egg's 1 serving x 2 days = 2.
    EXPECT_EQ(rowText(1), "2");
    expectFlagsClear();
}

TEST_F(Exports, GroceryRowsAllTakenNamesTheFoodsNotAddedAfterTheExport)
{
    host.show(FormId::Grocery);
    st.gWindowOpen[3] = true;
    // The roast takes row 1, ticked, and rows 2 to 50 take other foods, so no row is free.
    ASSERT_TRUE(grocery()->ImportItem(roast(), 1));
    for (int r = 2; r <= 50; ++r)
        ASSERT_TRUE(grocery()->ImportItem({int16_t(200 + r), 1, 1, "Other"}, 1));
    put(1, egg(), 1);
    // 8 servings x 1 day / 8 = 1 more for the roast's row, giving 2.
    put(2, roast(), 8);
    put(8, apple(), 1);
    exportGrocery("1");
    EXPECT_EQ(rowText(1), "2"); // the roast, held by a ticked row, still adds
    // No row past 50 is used.
    EXPECT_FALSE(grocery()->chkItem[51]->isChecked());
    ASSERT_EQ(dialogs.messages.size(), 1);
    // One message after the export names the foods left out, in slot order.
    EXPECT_EQ(dialogs.messages[0], handover::notAddedMessage({"Egg", "Apple"}));
    EXPECT_TRUE(dialogs.messages[0].contains("Egg"));
    EXPECT_TRUE(dialogs.messages[0].contains("Apple"));
    expectFlagsClear();
}

// --- the day into the week ---

TEST_F(Exports, WeekExportWritesMergesAndShowsBreakfast)
{
    put(1, apple(), 1);
    w->chkItem[1]->setChecked(false); // first breakfast slot unticked
    put(2, roast(), 2);
    put(3, egg(), 1.5f);
    put(22, apple(), 2); // morning mini-meal
    // One days answer; breakfast has none used yet, so it is accepted.
    exportWeek({"2"});
    ASSERT_TRUE(weekly());
    EXPECT_TRUE(st.gWindowOpen[4]);
    const WeekPlan &wk = st.week;
    EXPECT_TRUE(wk.gWeekUsed[1][1]);
    // The entry's name joins the ticked slots' names in slot order, and its items keep each slot's
    // position, servings and perm serving.
    EXPECT_EQ(wk.gWeekMealName[1][1], "Roast, Egg");
    EXPECT_EQ(wk.gWeekDays[1][1], 2);
    EXPECT_EQ(wk.gWeekItemCount[1][1], 2);
    EXPECT_EQ(wk.gWeekItem[1][1][1], pos(10000));
    EXPECT_EQ(wk.gWeekItemServings[1][1][2], 1.5f);
    EXPECT_EQ(wk.gWeekItemAmount[1][1][1], 8.0f);
    // Meal type 4 takes the morning mini-meal slot.
    EXPECT_EQ(wk.gWeekMealName[4][1], "Apple");
    for (int m : {2, 3, 5})
        EXPECT_FALSE(wk.gWeekUsed[m][1]) << m; // no ticked slot, no saved meal
    EXPECT_EQ(weekly()->cboSelectMeal->currentText(), "Breakfast");
    EXPECT_EQ(weekly()->optItem[1]->text(), "Roast, Egg");
    EXPECT_EQ(weekly()->txtDays[1]->text(), "2");
    EXPECT_TRUE(weekly()->optItem[1]->isVisibleTo(weekly()));
    EXPECT_TRUE(weekly()->optItem[0]->isChecked());
    expectFlagsClear();

    // The same meal goes into its existing entry, its days adding up to 2 + 3 = 5.
    exportWeek({"3"}); // the same day again: one saved meal of 5 days
    EXPECT_EQ(wk.gWeekDays[1][1], 5);
    EXPECT_FALSE(wk.gWeekUsed[1][2]);
    EXPECT_EQ(wk.gWeekDays[4][1], 5);
    EXPECT_EQ(weekly()->txtDays[1]->text(), "5");

    dialogs.clear();
    // With 5 days used, only 1 or 2 are allowed, so 9 and 0 are asked again before 2 brings the
    // entry to 7.
    exportWeek({"9", "0", "2"}); // outside 1..2 asks again
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.shown.last(), "How many days are you going to eat this? (Number must be between 1 and 2");
    EXPECT_EQ(wk.gWeekDays[1][1], 7);

    dialogs.clear();
    exportWeek({});
    EXPECT_EQ(dialogs.messages, QStringList{kSevenDays});
    EXPECT_EQ(wk.gWeekDays[1][1], 7);
    expectFlagsClear();
}

TEST_F(Exports, WeekExportWithOneDayLeftAsksNothingAndRefusedAnswersChangeNothing)
{
    // The chili's slot goes to meal type 2, which the checks below read.
    put(8, chili(), 1);
    for (const char *bad : {"", "abc", "70000"}) {
        SCOPED_TRACE(bad);
        dialogs.clear();
        exportWeek({bad});
        EXPECT_EQ(dialogs.messages, QStringList{kNoCancel});
        EXPECT_FALSE(weekly());
        EXPECT_FALSE(st.week.gWeekUsed[2][1]);
        expectFlagsClear();
    }
    // The largest days used elsewhere is 6, so only 1 day is left; it is written without asking.
    st.week.gWeekUsed[5][3] = true; // another meal type has 6 days
    st.week.gWeekDays[5][3] = 6;
    st.week.gWeekMealName[5][3] = "Snack";
    dialogs.clear();
    exportWeek({});
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(st.week.gWeekDays[2][1], 1);
    EXPECT_EQ(st.week.gWeekMealName[2][1], "Chili");
    expectFlagsClear();
}

// writeDay is run on a bare WeekPlan, with no form involved.
TEST(DayIntoWeek, TakenEntriesStartEmptyAndFullMealTypesAreLeftAlone)
{
    WeekPlan w;
    // Breakfast 1 was freed by a "0" day box: its old name and items stay.
    w.gWeekMealName[1][1] = "Old, Stale, Gone";
    w.gWeekItemCount[1][1] = 3;
    for (int i = 1; i <= 3; ++i) {
        w.gWeekItem[1][1][i] = int16_t(40 + i);
        w.gWeekItemName[1][1][i] = "stale";
        w.gWeekItemServings[1][1][i] = 1;
    }
    // Lunch 1 too, and no lunch slot is ticked: it must not come back.
    w.gWeekMealName[2][1] = "Ghost";
    w.gWeekItem[2][1][1] = 7;
    // Every supper entry is present.
    for (int e = 1; e <= 7; ++e) {
        w.gWeekUsed[3][e] = true;
        w.gWeekMealName[3][e] = QStringLiteral("Supper %1").arg(e);
    }
    dayweek::Day day;
    day[1] = {true, {5, 1, 1, "Apple"}, 2};
    // Slot 15 is a supper slot, and every supper entry is taken, so the pear is written nowhere.
    day[15] = {true, {6, 1, 1, "Pear"}, 1};
    dayweek::writeDay(w, day, 3);

    EXPECT_TRUE(w.gWeekUsed[1][1]);
    EXPECT_EQ(w.gWeekMealName[1][1], "Apple");
    EXPECT_EQ(w.gWeekItemCount[1][1], 1);
    EXPECT_EQ(w.gWeekDays[1][1], 3);
    // The stale items past the new count are cleared, not left behind the one apple.
    for (int i = 2; i <= 7; ++i) {
        EXPECT_EQ(w.gWeekItem[1][1][i], 0) << i;
        EXPECT_TRUE(w.gWeekItemName[1][1][i].isEmpty()) << i;
    }
    EXPECT_FALSE(w.gWeekUsed[2][1]);
    EXPECT_EQ(w.gWeekDays[2][1], 0);
    for (int e = 1; e <= 7; ++e)
        EXPECT_EQ(w.gWeekMealName[3][e], QStringLiteral("Supper %1").arg(e));
    // The suppers hold no days, so the largest used is the 3 just written.
    EXPECT_EQ(dayweek::largestDaysUsed(w), 3);
}

// --- the week to the grocery planner ---

TEST_F(Exports, AFailureWhileTheGroceryRowsAreFilledIsReportedAndClearsTheFlags)
{
    // Replaces the grocery factory, so both exporters open the failing planner.
    host.registerForm(FormId::Grocery, [](AppState &s) -> Form * { return new FailingGrocery(s); });
    put(1, egg(), 1);
    st.week.gWeekUsed[1][1] = true;
    st.week.gWeekDays[1][1] = 2;
    // A one-item week entry gives the week exporter something to send.
    st.week.gWeekItem[1][1][1] = egg().pos;
    st.week.gWeekItemKind[1][1][1] = 1;
    st.week.gWeekItemName[1][1][1] = "Egg";
    st.week.gWeekItemServings[1][1][1] = 1;
    st.gWindowOpen[4] = true;
    auto *wk = static_cast<frmWeekly *>(host.show(FormId::Weekly));
    struct Case {
        const char *exporter;
        std::function<void()> run;
        QString message;
    } cases[] = {
        {"day", [&] { exportGrocery("2"); }, kImportFailed},
        {"week",
         [&] {
             dialogs.answerYes();
             wk->mnu1[2]->trigger();
         },
         "The export to the grocery planner stopped (no memory left); the rows filled so far stay filled."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exporter);
        dialogs.clear();
        // Neither exporter lets the exception escape, and the grocery window stays marked open.
        EXPECT_NO_THROW(c.run());
        EXPECT_EQ(dialogs.messages, QStringList{c.message});
        EXPECT_TRUE(st.gWindowOpen[3]);
        expectFlagsClear();
    }
}

TEST_F(Exports, WeekToGroceryQuantitiesTickedRowsAndFullRows)
{
    st.gWindowOpen[4] = true;
    auto *wk = static_cast<frmWeekly *>(host.show(FormId::Weekly));
    ASSERT_TRUE(wk->mnu1[2]->isEnabled());
    WeekPlan &p = st.week;
    // Writes week item i of meal m, entry e, the way the week export reads it.
    auto item = [&](int m, int e, int i, const FoodSlotData &d, float servings) {
        p.gWeekItem[m][e][i] = d.pos;
        p.gWeekItemKind[m][e][i] = d.kind;
        p.gWeekItemAmount[m][e][i] = d.permServing;
        p.gWeekItemName[m][e][i] = d.name;
        p.gWeekItemServings[m][e][i] = servings;
    };
    p.gWeekUsed[1][1] = true;
    p.gWeekDays[1][1] = 3;
    item(1, 1, 1, roast(), 2);
    item(1, 1, 2, egg(), 1.5f);
    p.gWeekUsed[2][2] = true;
    p.gWeekDays[2][2] = 2;
    item(2, 2, 1, egg(), 1.5f);
    // Chili: 2 servings x 2 days / 1 = 4 on row 3.
    item(2, 2, 2, {int16_t(pos(10001)), 2, 0, "Chili"}, 2); // a perm serving of 0 counts as 1

    dialogs.answerNo();
    wk->mnu1[2]->trigger();
    // No leaves the grocery planner closed.
    EXPECT_FALSE(grocery());

    // The grocery planner holds the roast on a row the user unticked.
    host.show(FormId::Grocery);
    ASSERT_TRUE(grocery()->ImportItem(roast(), 5));
    // The roast's row is unticked, so the export takes row 1 afresh.
    grocery()->chkItem[1]->setChecked(false);
    dialogs.clear();
    dialogs.answerYes();
    wk->mnu1[2]->trigger();
    EXPECT_EQ(dialogs.shown.first(),
              "Are you sure you really want to export to the GROCERY List (this action cannot be undone!)?");
    // Roast: 2 x 3 days / 8 = 0.75.
    EXPECT_EQ(rowText(1), "0.75"); // taken afresh, not 5.75
    EXPECT_EQ(rowCaption(1), "Roast:   6 slice out of 8 slice");
    EXPECT_EQ(rowText(2), "7.5"); // 3 days x 1.5, then 2 days x 1.5 added
    EXPECT_EQ(rowText(3), "4");
    EXPECT_TRUE(st.gWindowOpen[3]);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    expectFlagsClear();

    // Every row up to 50 taken: a food held by a ticked row still adds, the
    // others are named once after the export.
    grocery()->Clear();
    ASSERT_TRUE(grocery()->ImportItem(egg(), 1));
    for (int r = 2; r <= 50; ++r)
        ASSERT_TRUE(grocery()->ImportItem({int16_t(200 + r), 1, 1, "Other"}, 1));
    dialogs.clear();
    dialogs.answerYes();
    wk->mnu1[2]->trigger();
    // The egg's ticked row holds 1, and 4.5 + 3 more bring it to 8.5; the roast and the chili find
    // no row.
    EXPECT_EQ(rowText(1), "8.5");
    EXPECT_FALSE(grocery()->chkItem[51]->isChecked());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], handover::notAddedMessage({"Roast", "Chili"}));
    expectFlagsClear();
}

// --- the comparison tool and the date-cooked record ---

TEST_F(Exports, ComparisonToolOpensOnceBesideTheDay)
{
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(w->mnuExport[i]->isEnabled()) << i;
    EXPECT_TRUE(w->mnuDMP[2]->isEnabled());
    // Fired twice, the tool is made once and the day planner stays the same form.
    w->mnuExport[1]->trigger();
    w->mnuExport[1]->trigger();
    EXPECT_EQ(compareMade, 1);
    EXPECT_TRUE(host.find(FormId::Compare));
    EXPECT_TRUE(st.gWindowOpen[1]);
    EXPECT_EQ(host.find(FormId::MealPlanner), w);
}

TEST_F(Exports, DateCookedRecordOfTheTickedEntrees)
{
    // Reads an entree's month, day and year as written in the database.
    auto date = [&](int id) {
        return db.scalar(QStringLiteral("SELECT I1 || '/' || I2 || '/' || I3 FROM Entree WHERE [Entree ID] = %1")
                             .arg(id))
            .toString();
    };
    put(1, apple(), 1);
    put(2, chili(), 1);
    w->chkItem[2]->setChecked(false);
    // The apple is an ingredient and the chili is unticked, so no entree is written; Updated is
    // still shown.
    w->mnuDMP[2]->trigger(); // no ticked entree
    EXPECT_EQ(dialogs.messages, QStringList{"Updated"});
    EXPECT_EQ(date(10001), "3/4/2021");

    put(8, roast(), 1);
    // The trigger aborts only the chili's update, yet the roast keeps its old date too, in the
    // database and in gLastMade.
    put(9, roast(), 2); // in two slots: written twice in one go
    put(10, chili(), 1);
    // The chili's write fails after the roast's: neither is dated.
    db.exec("CREATE TRIGGER lock BEFORE UPDATE ON Entree WHEN OLD.[Entree ID] = 10001 "
            "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    dialogs.clear();
    w->mnuDMP[2]->trigger();
    EXPECT_EQ(dialogs.messages, QStringList{kWriteFailed});
    EXPECT_EQ(date(10000), "1/2/2020");
    EXPECT_EQ(st.cat.gLastMade[10000][3], 2020);
    EXPECT_EQ(st.cat.gLastMade[10001][3], 2021);

    db.exec("DROP TRIGGER lock");
    // With the chili unticked only the roast is written, taking today's month and day.
    w->chkItem[10]->setChecked(false);
    dialogs.clear();
    w->mnuDMP[2]->trigger();
    EXPECT_EQ(dialogs.messages, QStringList{"Updated"});
    EXPECT_EQ(date(10000), "3/15/2026");
    EXPECT_EQ(date(10001), "3/4/2021");
    EXPECT_EQ(st.cat.gLastMade[10000][1], 3);
    EXPECT_EQ(st.cat.gLastMade[10000][2], 15);
}

} // namespace
