// The grocery planner window: steps and row locking, the food picker as
// the grocery configures it, the amount dialog, the hand-over from the
// exporting planners, the pages of rows, the menus and the close steps.
#include "window_test.h"
#include "app/form.h"
#include "app/frm_splash.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "app/window_layout.h"
#include "catalogue/messages.h"
#include "grocery/frm_grocery_planner.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Opens a frmGroceryPlanner over a small database. The helpers tick rows, pick from the food
// picker, read captions and servings, and drive the amount dialog.
class Grocery : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.setSettings();
        db.addRow("Category", {{"CategoryID", 1}, {"Description", "Produce"}});
        // Apple is the only ingredient marked May be eaten, and the Single list holds one item.
        db.addIngredient(1, "Apple", {{"Serving Size", 1}, {"Serving Measurement", "each"}, {"May be eaten", 1},
                                      {"FoodType", 1}});
        // Egg's measurement is written "uNiT" in mixed case, yet its captions print the unit
        // definition "large egg". One serving is 2 large egg.
        db.addIngredient(2, "Egg", {{"Serving Size", 2}, {"Serving Measurement", "uNiT"},
                                    {"Unit definition", "large egg"}, {"FoodType", 1}});
        db.addIngredient(3, "Rice", {{"Serving Size", 0.5}, {"Serving Measurement", "cup"}, {"FoodType", 1}});
        // Zest has a serving size of 0, a value the amount dialog must not divide by.
        db.addIngredient(4, "Zest", {{"Serving Size", 0}, {"Serving Measurement", "tsp"}, {"FoodType", 1}});
        // Beef Chili makes 4 cup a recipe and has one line of 1 cup Rice. The generated list
        // merges that line with any Rice food row.
        db.addEntree(10000, "Beef Chili", {{"Serving Descriptor", "cup"}, {"Total Servings", 4}, {"Entree Beef", 1},
                                           {"Grade 1", "A"}, {"Grade 2", "B"}, {"Number of Ingredients", 1},
                                           {"Ingredient Serving 1", "1"}, {"Ingredient Unit 1", "cup"},
                                           {"Ingredient Name 1", "Rice"}, {"Ingredient 1", "3"}});
        // Big Roast is the only Pork entree, so the Pork Dish sublist holds it alone.
        db.addEntree(10001, "Big Roast", {{"Serving Descriptor", "slice"}, {"Total Servings", 8}, {"Entree Pork", 1}});
        db.addEntree(10002, "Curry", {{"Serving Descriptor", "bowl"}, {"Total Servings", 6}, {"Entree Soup", 1}});
        // Empty Pot makes 0 servings a recipe, the other value the amount dialog refuses to divide
        // by.
        db.addEntree(10003, "Empty Pot", {{"Serving Descriptor", "pot"}, {"Total Servings", 0}});
        // The clock is set before load, so the date recorded from the window is 12/12/2026.
        app.st->today = [] { return QDate(2026, 12, 12); };
        app.load();
        host.modalBlocks = false;
        host.registerForm(FormId::Grocery, [](AppState &s) -> Form * { return new frmGroceryPlanner(s); });
        // The Splash form is a stub that counts its showings in splashShown, so the close cases
        // can tell whether it appeared.
        host.registerForm(FormId::Splash,
                          [this](AppState &s) -> Form * { return new StubForm(s, FormId::Splash, splashShown); });
        // w is a QPointer, so it becomes null once the window is deleted; the close case relies on
        // this.
        w = static_cast<frmGroceryPlanner *>(host.show(FormId::Grocery));
        ASSERT_TRUE(w);
    }
    // Closing both forms and delivering deferred deletes frees every window before the next case
    // builds its own.
    void TearDown() override
    {
        host.close(FormId::Grocery);
        host.close(FormId::Splash);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    AppState &st() { return *app.st; }
    ScriptedDialogs &dialogs() { return app.dialogs; }
    // Maps a catalogue id to the position that rows and the hand-over buffer store.
    int pos(int id) { return st().cat.gAlphaPos[id]; }
    // isVisibleTo asks whether the control would show along with the window, so these checks hold
    // whether or not the window is on screen.
    bool shown(const QWidget *c) { return c->isVisibleTo(w); }
    FoodPicker &p() { return *w->picker; }
    void pick(QComboBox *c, const QString &text) { ui::pickText(c, text); }
    // Ticks row r and picks an item of the food kind's list.
    void fill(int r, int kind, QComboBox *list, const QString &text)
    {
        // Ticking an empty row opens the picker, optChoice[kind] selects a list, and picking text
        // fills the row.
        w->chkItem[r]->click();
        p().optChoice[kind]->click();
        pick(list, text);
    }
    // Kind 2 is the entree list and kind 3 is all ingredients.
    void fillEntree(int r, const QString &name) { fill(r, 2, p().cboEntree, name); }
    void fillFood(int r, const QString &name) { fill(r, 3, p().cboOther, name); }
    QString caption(int r) { return w->chkItem[r]->text(); }
    QString servings(int r) { return w->txtServings[r]->text(); }
    // In the amount dialog, option 1 sets the first number, 2 the total, 3 multiplies and 4
    // cancels, as the cases below use them.
    void option(int k) { p().optSelect[k]->click(); }

    TestDb db;
    TestApp app{db};
    WindowHost host{*app.st};
    QPointer<frmGroceryPlanner> w;
    int splashShown = 0;
};

} // namespace

TEST_F(Grocery, OpensWithTheGroceryPanelAndItsLists)
{
    EXPECT_EQ(w->windowTitle(), frmGroceryPlanner::kPromptIdle);
    EXPECT_EQ(w->lblTop->text(), "To begin, check one of the boxes");
    EXPECT_FALSE(shown(w->cmdView));
    EXPECT_TRUE(shown(w->fraFrame1[0]));
    EXPECT_FALSE(shown(w->fraFrame1[1]));
    EXPECT_EQ(p().fraChoice->title(), "Choose Your Food");
    EXPECT_EQ(p().optChoice[3]->text(), "All Ingredients");
    // Entrees by name, ingredients only, the ten grocery categories.
    EXPECT_EQ(p().cboEntree->itemText(0), "Beef Chili");
    // cboOther lists all four ingredients and no entree.
    EXPECT_EQ(p().cboOther->count(), 4);
    EXPECT_EQ(p().cboSingle->count(), 1);
    // The ASSERT comes first because the next lines read indices 8 and 9.
    ASSERT_EQ(p().cboCategory->count(), 10);
    EXPECT_EQ(p().cboCategory->itemText(8), "Desert");
    EXPECT_EQ(p().cboCategory->itemData(9).toInt(), 10);
    EXPECT_EQ(w->mnu1[2]->text(), "Generate List");
    EXPECT_FALSE(w->mnu2[4]->isEnabled()); // no videos
    EXPECT_FALSE(w->mnu2[6]->isEnabled());
    EXPECT_TRUE(w->mnu2[1]->isEnabled());
    // Fits a 1366x728 screen, less a 30-pixel title bar, with the panel open.
    w->chkItem[1]->click();
    w->adjustSize();
    EXPECT_LE(w->sizeHint().width(), 1366);
    EXPECT_LE(w->minimumSizeHint().height(), 728 - 30);
}

TEST_F(Grocery, TheButtonFrameShowsNothingWhileItsButtonIsHidden)
{
    w->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown(w->fraButtons));
    // grab renders the frame's area as drawn in the window. Each pixel is compared with a
    // background colour taken two pixels up and left of the frame.
    const QImage frame =
        w->grab(QRect(w->fraButtons->mapTo(w, QPoint(0, 0)), w->fraButtons->size())).toImage(); // as the user sees it
    const QRgb back = w->grab(QRect(w->fraButtons->mapTo(w, QPoint(0, 0)) - QPoint(2, 2), QSize(1, 1)))
                          .toImage()
                          .pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            drawn += frame.pixel(x, y) != back;
    EXPECT_EQ(drawn, 0); // no empty box where the user might look for something
}

TEST_F(Grocery, TickingARowLocksTheOthersUntilItIsDone)
{
    w->chkItem[3]->click();
    EXPECT_EQ(w->windowTitle(), frmGroceryPlanner::kPromptRow);
    EXPECT_TRUE(shown(p().fraTop));
    EXPECT_TRUE(shown(p().fraChoice));
    EXPECT_TRUE(shown(p().lblGreen[1]));
    EXPECT_FALSE(shown(p().fraMakeAChoice));
    EXPECT_TRUE(w->chkItem[3]->isEnabled());
    // While the picker is open, the ticked row's amount button, every other row's tick box and the
    // first menu are all disabled.
    EXPECT_FALSE(w->cmdPopUp[3]->isEnabled());
    for (int i : {1, 4, 60})
        EXPECT_FALSE(w->chkItem[i]->isEnabled()) << i;
    EXPECT_FALSE(w->Menu1->menuAction()->isEnabled());
    EXPECT_FALSE(shown(w->fraButtons));

    // Clicking the same box again unticks it, ends the step and enables the rest.
    w->chkItem[3]->click();
    EXPECT_EQ(w->windowTitle(), frmGroceryPlanner::kPromptIdle);
    EXPECT_FALSE(shown(p().fraTop));
    EXPECT_FALSE(shown(w->cmdPopUp[3]));
    for (int i : {1, 4, 60})
        EXPECT_TRUE(w->chkItem[i]->isEnabled()) << i;
    EXPECT_TRUE(w->Menu1->menuAction()->isEnabled());
}

TEST_F(Grocery, TheRowsAndTheWindowStayPutWhileThePanelsOpenAndClose)
{
    w->show();
    // rowTop gives the tick box's y as ui::placeOf lays it out.
    auto rowTop = [this](int r) { return ui::placeOf(w->chkItem[r]).y(); };
    const int top = rowTop(1), top2 = rowTop(2);
    const QSize size = w->size();
    // The panel, the category list, the amount dialog and the second page's button each change
    // what is shown. None of them may move the rows or resize the window.
    w->chkItem[1]->click(); // the selection panel
    EXPECT_EQ(rowTop(1), top);
    p().optChoice[4]->click();
    EXPECT_EQ(rowTop(1), top);
    EXPECT_EQ(w->size(), size);
    w->chkItem[1]->click(); // unticked where it was ticked
    fillEntree(2, "Beef Chili");
    w->cmdPopUp[2]->click(); // the amount dialog
    EXPECT_EQ(rowTop(2), top2);
    EXPECT_EQ(w->size(), size);
    option(4);
    EXPECT_EQ(rowTop(2), top2);
    fillFood(31, "Apple"); // a row of the second page: "View Additional items" appears
    ASSERT_TRUE(shown(w->cmdView));
    EXPECT_EQ(rowTop(2), top2);
    EXPECT_EQ(w->size(), size);
}

TEST_F(Grocery, PicksFillTheRowWithGroceryCaptions)
{
    w->chkItem[1]->click();
    p().optChoice[2]->click();
    EXPECT_TRUE(shown(p().cboEntree));
    EXPECT_EQ(FoodPicker::listText(p().cboEntree), "Select Food");
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(shown(p().chkGrade[k])) << k;
    EXPECT_FALSE(shown(p().cmdSearch[0]));
    pick(p().cboEntree, "Beef Chili");
    // One recipe of Beef Chili is 4 cup, printed against its 4 cup per recipe, and permServing
    // keeps that 4.
    EXPECT_EQ(caption(1), "Beef Chili:   4 cup out of 4 cup");
    EXPECT_EQ(servings(1), "1");
    EXPECT_EQ(st().hand.gGroceryItem[1], pos(10000));
    EXPECT_EQ(w->rows[1].kind, 2);
    EXPECT_EQ(w->rows[1].permServing, 4);
    EXPECT_EQ(w->windowTitle(), frmGroceryPlanner::kPromptIdle);
    EXPECT_TRUE(shown(w->cmdPopUp[1]));

    w->chkItem[2]->click();
    p().optChoice[3]->click();
    EXPECT_TRUE(shown(p().chkSingle));
    EXPECT_FALSE(shown(p().cmdSearch[1]));
    EXPECT_TRUE(shown(p().cboOther));
    // chkSingle swaps cboOther for cboSingle. The second click below brings cboOther back before
    // the pick.
    p().chkSingle->click();
    EXPECT_TRUE(shown(p().cboSingle));
    EXPECT_FALSE(shown(p().cboOther));
    p().chkSingle->click();
    pick(p().cboOther, "Egg");
    EXPECT_EQ(caption(2), "Egg:   2 large egg");
    EXPECT_EQ(w->rows[2].name, "Egg");
    EXPECT_EQ(st().hand.gGroceryItem[2], pos(2));

    w->chkItem[3]->click();
    p().optChoice[4]->click();
    EXPECT_EQ(FoodPicker::listText(p().cboCategory), "Select A Category");
    // Big Roast is the only Pork entree, so the sublist holds it alone, and the grade boxes stay
    // hidden as they do on the entree list.
    pick(p().cboCategory, "Pork Dish");
    EXPECT_EQ(p().cboEntreeSub->count(), 1);
    EXPECT_EQ(FoodPicker::listText(p().cboEntreeSub), "Select an entree from the list");
    EXPECT_FALSE(shown(p().chkGrade[1]));
    pick(p().cboEntreeSub, "Big Roast");
    EXPECT_EQ(caption(3), "Big Roast:   8 slice out of 8 slice");
}

TEST_F(Grocery, AFilledRowOffersItsChanges)
{
    fillEntree(1, "Beef Chili");
    fillFood(2, "Apple");
    // Unticking a filled row keeps its caption and item.
    w->chkItem[1]->click(); // untick
    EXPECT_EQ(caption(1), "Beef Chili:   4 cup out of 4 cup");
    w->chkItem[1]->click(); // tick again
    // Ticking a filled row again offers Change, Clear and Cancel instead of the food lists.
    EXPECT_TRUE(shown(p().fraMakeAChoice));
    EXPECT_TRUE(shown(p().lblGreen[0]));
    EXPECT_FALSE(shown(p().fraChoice));
    p().optChange[3]->click(); // Cancel
    EXPECT_TRUE(w->chkItem[1]->isChecked());
    EXPECT_EQ(w->windowTitle(), frmGroceryPlanner::kPromptIdle);

    w->chkItem[1]->click();
    w->chkItem[1]->click();
    // Clear Entry empties the caption and unticks the row. pos goes to 0, while kind and the
    // buffer's item stay as they were.
    p().optChange[2]->click(); // Clear Entry
    EXPECT_TRUE(caption(1).isEmpty());
    EXPECT_FALSE(w->chkItem[1]->isChecked());
    EXPECT_FALSE(shown(w->cmdPopUp[1]));
    EXPECT_TRUE(shown(w->cmdPopUp[2]));
    EXPECT_EQ(w->rows[1].pos, 0);
    EXPECT_EQ(w->rows[1].kind, 2); // the row's item data stays
    EXPECT_EQ(st().hand.gGroceryItem[1], pos(10000));

    w->chkItem[1]->click();
    // Change Food goes back to the food lists for the same row.
    p().optChange[1]->click(); // Change Food
    EXPECT_TRUE(shown(p().fraChoice));
}

TEST_F(Grocery, OnlyTheNextStepIsMarkedGreen)
{
    fillEntree(1, "Beef Chili");
    // A filled row ticked and unticked again, then an empty row ticked.
    w->chkItem[1]->click();
    w->chkItem[1]->click();
    ASSERT_TRUE(shown(p().lblGreen[0]));
    w->chkItem[1]->click();
    // Ticking the empty row 2 moves the green mark from the change choices to the food lists.
    w->chkItem[2]->click();
    EXPECT_TRUE(shown(p().fraChoice));
    EXPECT_TRUE(shown(p().lblGreen[1]));
    EXPECT_FALSE(shown(p().lblGreen[0]));
    EXPECT_FALSE(shown(p().lblGreen[2]));
}

TEST_F(Grocery, TheAmountDialogOfAnEntree)
{
    fillEntree(1, "Beef Chili");
    w->cmdPopUp[1]->click();
    EXPECT_EQ(w->windowTitle(), frmGroceryPlanner::kPromptAmount);
    EXPECT_TRUE(shown(p().fraSelect));
    EXPECT_FALSE(w->chkItem[5]->isEnabled());
    EXPECT_EQ(p().lblSelect->text(), "For the statement: 'Beef Chili:   4 cup out of 4 cup', which number do you "
                                     "want to change?");
    EXPECT_TRUE(p().lblSelect2->text().startsWith("(The 1st number"));
    EXPECT_EQ(p().optSelect[1]->text(), "4");
    EXPECT_EQ(p().optSelect[2]->text(), "4");
    EXPECT_EQ(p().optSelect[3]->text(), "Multiply 4 by an amount");
    EXPECT_TRUE(shown(p().cboMultiple));
    // "1-1/2" is read as 1.5 recipes: 1.5 × 4 = 6 cup.
    pick(p().cboMultiple, "1-1/2");
    EXPECT_EQ(servings(1), "1.5");
    EXPECT_EQ(caption(1), "Beef Chili:   6 cup out of 4 cup");
    EXPECT_FALSE(shown(p().fraSelect));
    EXPECT_EQ(w->windowTitle(), frmGroceryPlanner::kPromptIdle);

    // A total of 8 changed to 4 keeps the first number.
    fillEntree(2, "Big Roast");
    w->cmdPopUp[2]->click();
    // answerText queues the reply the next input box returns, so it must come before the option
    // that asks.
    dialogs().answerText("4");
    option(2);
    EXPECT_EQ(dialogs().shown.last(), "How many total slice would you like to change this to?");
    // A total of 4 where a recipe makes 8 gives 2 recipes, and 2 × 4 is still 8 slice.
    EXPECT_EQ(servings(2), "2");
    EXPECT_EQ(caption(2), "Big Roast:   8 slice out of 4 slice");
    EXPECT_TRUE(dialogs().messages.isEmpty());
    // ... and with a first number of 2.5 it has issues.
    w->txtServings[2]->setText("0.625");
    EXPECT_EQ(caption(2), "Big Roast:   2.5 slice out of 4 slice");
    w->cmdPopUp[2]->click();
    dialogs().answerText("2");
    option(2);
    // Changing the total to 2 with a first number of 2.5 shows the message, and permServing still
    // becomes 2.
    EXPECT_EQ(dialogs().messages.last(), "You got issues!");
    EXPECT_EQ(w->rows[2].permServing, 2);

    // Recipes multiplied; the amount asked for in servings.
    w->cmdPopUp[1]->click();
    dialogs().answerText("2");
    // Multiplying 1.5 recipes by 2 gives 3.
    option(3);
    EXPECT_EQ(dialogs().shown.last(), "How many standard cup of this would you like?");
    EXPECT_EQ(servings(1), "3");
    w->cmdPopUp[1]->click();
    dialogs().answerText("10");
    option(1);
    // 10 cup at 4 a recipe is 2.5 recipes.
    EXPECT_EQ(servings(1), "2.5");
    EXPECT_EQ(caption(1), "Beef Chili:   10 cup out of 4 cup");
    w->cmdPopUp[1]->click();
    option(4); // Cancel
    EXPECT_FALSE(shown(p().fraSelect));
    EXPECT_EQ(w->windowTitle(), frmGroceryPlanner::kPromptIdle);
}

TEST_F(Grocery, TheAmountDialogOfAFoodAndItsRefusals)
{
    fillFood(1, "Egg");
    w->cmdPopUp[1]->click();
    // A food has no total and no multiple list, so only the amount and multiply options apply.
    EXPECT_TRUE(p().lblSelect->text().endsWith("do you want to change the amount or multiply this amount?"));
    EXPECT_FALSE(shown(p().optSelect[2]));
    EXPECT_FALSE(shown(p().cboMultiple));
    dialogs().answerText("3");
    option(3);
    // The multiply prompt names the current amount: one serving is 2 large egg.
    EXPECT_EQ(dialogs().shown.last(), "Multiply 2 large egg by what number?");
    EXPECT_EQ(servings(1), "3");
    EXPECT_EQ(caption(1), "Egg:   6 large egg");

    // Each unreadable or overflowing reply shows kNoCancel. The dialog stays open with
    // optSelect[0] checked and the title unchanged, servings stay at 3, and option 4 then closes
    // it.
    for (const char *bad : {"", "abc", "1/2", "1e40"}) {
        w->cmdPopUp[1]->click();
        dialogs().clear();
        dialogs().answerText(QString::fromLatin1(bad));
        option(1);
        EXPECT_EQ(dialogs().messages, QStringList{QString::fromLatin1(kNoCancel)}) << bad;
        EXPECT_TRUE(shown(p().fraSelect)) << bad;
        EXPECT_TRUE(p().optSelect[0]->isChecked()) << bad;
        EXPECT_EQ(w->windowTitle(), frmGroceryPlanner::kPromptAmount) << bad;
        EXPECT_EQ(servings(1), "3") << bad;
        option(4);
    }
    w->cmdPopUp[1]->click();
    dialogs().clear();
    // Replies of 0 and -2 are asked again without closing the dialog. The third reply, 8 large egg
    // at 2 a serving, gives 4.
    for (const char *answer : {"0", "-2", "8"})
        dialogs().answerText(QString::fromLatin1(answer));
    option(1);
    EXPECT_EQ(dialogs().shown.size(), 3);
    EXPECT_EQ(dialogs().shown.first(), "How many large egg of this would you like?");
    EXPECT_EQ(servings(1), "4");
    // Servings beyond a Single's worth, which the list would count as 0,
    // are refused the same way.
    w->cmdPopUp[1]->click();
    dialogs().clear();
    // 4 × 3e38 is past the largest float, so the product is refused.
    dialogs().answerText("3e38");
    option(3);
    EXPECT_EQ(dialogs().messages, QStringList{QString::fromLatin1(kNoCancel)});
    EXPECT_EQ(servings(1), "4");
    option(4);

    // Multiplying works on the servings as written.
    fillFood(4, "Apple");
    w->txtServings[4]->setText("0.1");
    w->cmdPopUp[4]->click();
    dialogs().answerText("3");
    option(3);
    EXPECT_EQ(servings(4), "0.3");

    // A serving size of 0 is never divided by.
    fillFood(2, "Zest");
    w->cmdPopUp[2]->click();
    dialogs().clear();
    dialogs().answerText("2");
    option(1);
    EXPECT_EQ(dialogs().messages, QStringList{QString::fromLatin1(kNoCancel)});
    // Servings stay at 1, the value a freshly filled row starts with.
    EXPECT_EQ(servings(2), "1");
    // Nor a recipe that makes 0 servings.
    option(4);
    fillEntree(3, "Empty Pot");
    w->cmdPopUp[3]->click();
    dialogs().clear();
    dialogs().answerText("2");
    option(1);
    EXPECT_EQ(dialogs().messages, QStringList{QString::fromLatin1(kNoCancel)});
    EXPECT_EQ(servings(3), "1");
}

TEST_F(Grocery, ExportedItemsFillOrAddToRows)
{
    const FoodSlotData chili{int16_t(pos(10000)), 2, 4, "Beef Chili"};
    // ImportItem fills the first free row with 2 recipes: 2 × 4 = 8 cup. The row ends ticked, with
    // the window idle and no panel open.
    ASSERT_TRUE(w->ImportItem(chili, 2));
    EXPECT_TRUE(w->chkItem[1]->isChecked());
    EXPECT_EQ(caption(1), "Beef Chili:   8 cup out of 4 cup");
    EXPECT_EQ(servings(1), "2");
    EXPECT_EQ(w->rows[1].pos, pos(10000));
    EXPECT_EQ(w->rows[1].kind, 2);
    EXPECT_EQ(st().hand.gGroceryItem[1], pos(10000));
    EXPECT_TRUE(shown(w->cmdPopUp[1]));
    EXPECT_EQ(w->windowTitle(), frmGroceryPlanner::kPromptIdle);
    EXPECT_FALSE(shown(p().fraTop));
    EXPECT_FALSE(st().hand.gImporting);
    EXPECT_FALSE(st().gHandOverBusy);

    // A second import of the same item adds 1.5 to its ticked holder: 3.5 recipes, or 14 cup.
    ASSERT_TRUE(w->ImportItem(chili, 1.5f));
    EXPECT_EQ(servings(1), "3.5");
    EXPECT_EQ(caption(1), "Beef Chili:   14 cup out of 4 cup");

    const FoodSlotData egg{int16_t(pos(2)), 1, 1, "Egg"};
    // Egg goes to row 2, the first free row: 3 × 2 = 6 large egg.
    ASSERT_TRUE(w->ImportItem(egg, 3));
    EXPECT_EQ(caption(2), "Egg:   6 large egg");

    // A row that holds the item but is unticked is not added to: as the
    // first unticked row it takes the item anew.
    w->chkItem[1]->setChecked(false);
    ASSERT_TRUE(w->ImportItem(chili, 1));
    EXPECT_TRUE(w->chkItem[1]->isChecked());
    EXPECT_EQ(servings(1), "1");

    // Rows up to 50 are filled; row 31 shows the second page's button.
    for (int r = 3; r <= 50; ++r)
        ASSERT_TRUE(w->ImportItem({int16_t(100 + r), 1, 1, "Food"}, 1)) << r; // distinct items
    // Filling row 31 along the way brings up the second page's button.
    EXPECT_TRUE(shown(w->cmdView));
    EXPECT_FALSE(w->ImportItem({int16_t(pos(4)), 1, 1, "Zest"}, 1)); // no free row within the buffer
    EXPECT_TRUE(w->ImportItem(egg, 1));                             // an item held adds still
    EXPECT_EQ(servings(2), "4");

    // The exporter's own flags are left as it set them.
    st().hand.gImporting = st().gHandOverBusy = true;
    EXPECT_TRUE(w->ImportItem(egg, 1));
    EXPECT_EQ(servings(2), "5");
    EXPECT_TRUE(st().hand.gImporting);
    EXPECT_TRUE(st().gHandOverBusy);
    EXPECT_FALSE(w->chkItem[51]->isChecked());
}

TEST_F(Grocery, TheTickCopiesTheBufferWhileImportingAndAmountsStandStillWhileBusy)
{
    // Row 4 of the buffer holds Rice under another name, with 2 servings, while an import is in
    // progress.
    HandOverBuffer &h = st().hand;
    h.gHandItem[4][1] = int16_t(pos(3));
    h.gHandItem[4][2] = 1;
    h.gHandName[4][1] = "Rice, brown";
    h.gHandServing[4][1] = 2;
    st().gHandOverBusy = true;
    h.gImporting = true;
    // While busy, setting the servings and caption and ticking the row leaves the caption as
    // written. The tick copies the buffer's item and name into the row.
    w->txtServings[4]->setText("3");
    w->chkItem[4]->setText("as the exporter wrote it");
    w->chkItem[4]->setChecked(true);
    h.gImporting = false;
    st().gHandOverBusy = false;
    EXPECT_EQ(caption(4), "as the exporter wrote it");
    EXPECT_EQ(w->rows[4].name, "Rice, brown");
    EXPECT_EQ(w->rows[4].pos, pos(3));
    EXPECT_EQ(h.gGroceryItem[4], pos(3));
    // With the flags down, a servings change recomputes the caption from the row's name: 4
    // servings of 0.5 cup is 2 cup.
    w->txtServings[4]->setText("4");
    EXPECT_EQ(caption(4), "Rice, brown:   2 cup");
    w->txtServings[4]->setText("5.");
    EXPECT_EQ(caption(4), "Rice, brown:   2 cup"); // a number being typed
}

TEST_F(Grocery, RowsOnTheSecondPageWorkLikeTheFirst)
{
    // Row 31 is on the second page, so filling it shows cmdView, and the click shows that page.
    fillFood(31, "Apple");
    ASSERT_TRUE(shown(w->cmdView));
    w->cmdView->click();
    EXPECT_TRUE(shown(w->fraFrame1[1]));
    fillEntree(55, "Curry");
    EXPECT_EQ(caption(55), "Curry:   6 bowl out of 6 bowl");
    EXPECT_EQ(w->rows[55].name, "Curry");
    EXPECT_EQ(st().hand.gGroceryItem[55], pos(10002));
    fillFood(60, "Egg");
    w->cmdPopUp[60]->click();
    dialogs().answerText("2");
    option(3);
    // Multiplying by 2 gives 2 × 2 = 4 large egg.
    EXPECT_EQ(caption(60), "Egg:   4 large egg");
    w->cmdView->click();
    EXPECT_FALSE(shown(w->fraFrame1[1]));
    EXPECT_TRUE(shown(w->fraFrame1[0]));

    // Clear empties every row; the next click shows the second page.
    w->cmdView->click();
    // mnu1[4] is Clear.
    w->mnu1[4]->trigger();
    for (int r : {31, 55, 60}) {
        EXPECT_FALSE(w->chkItem[r]->isChecked()) << r;
        EXPECT_TRUE(caption(r).isEmpty()) << r;
        EXPECT_EQ(servings(r), "1") << r;
        EXPECT_EQ(st().hand.gGroceryItem[size_t(r)], 0) << r;
        EXPECT_FALSE(shown(w->cmdPopUp[r])) << r;
    }
    EXPECT_TRUE(shown(w->fraFrame1[1])); // the page keeps its visibility
    w->cmdView->click();
    EXPECT_TRUE(shown(w->fraFrame1[1]));
}

TEST_F(Grocery, OptionsRoundGenerateAndDate)
{
    fillEntree(1, "Beef Chili");
    fillFood(2, "Rice");
    w->txtServings[1]->setText("2.5");
    w->txtServings[2]->setText("3");
    // Rounding puts the entree back at one recipe (2.5 becomes 1) and leaves the food row's 3
    // servings alone.
    w->mnu1[3]->trigger(); // round to one recipe
    EXPECT_EQ(servings(1), "1");
    EXPECT_EQ(servings(2), "3");
    EXPECT_EQ(caption(1), "Beef Chili:   4 cup out of 4 cup");

    w->mnu1[2]->trigger(); // Generate List
    // app.shell.targets records each workbook path handed to the shell, so one list means one
    // target.
    ASSERT_EQ(app.shell.targets.size(), 1);
    EXPECT_TRUE(QFile::exists(app.shell.targets[0]));
    const wb::Sheet &s = w->lastList.sheet(1);
    EXPECT_EQ(s.text(2, 2), "Beef Chili:   4 cup out of 4 cup");
    EXPECT_EQ(s.text(6, 2), "Rice");
    EXPECT_EQ(s.text(6, 3), "2.5"); // 1 cup + 3 x 0.5 cup
    // Beef Chili's Rice line and the Rice row merge into one entry.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM GroceryList").toInt(), 1);

    // A database that cannot be written: the list stays, no workbook, and
    // the message names the cause.
    QFile::setPermissions(db.path(), QFile::ReadOwner);
    w->mnu1[2]->trigger();
    QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(dialogs().messages.last(),
              QStringLiteral("The file \"%1\" could not be written: the file is read-only.").arg(db.path()));
    // No second workbook reached the shell.
    EXPECT_EQ(app.shell.targets.size(), 1);

    // An output folder that cannot be written: the output's message, the
    // table holds the new list.
    app.st->output.setFolder(db.dir() + "ingredient.mdb/none");
    w->txtServings[2]->setText("1");
    const int before = dialogs().messages.size();
    w->mnu1[2]->trigger();
    EXPECT_EQ(dialogs().messages.size(), before + 1);
    // 1 cup from the recipe plus 1 × 0.5 cup from the Rice row gives 1.5.
    EXPECT_FLOAT_EQ(db.scalar("SELECT Amount FROM GroceryList").toFloat(), 1.5f);

    // mnu1[1] records today's date for the entrees on the rows.
    w->mnu1[1]->trigger(); // date last cooked
    EXPECT_EQ(dialogs().messages.last(), "Updated");
    EXPECT_EQ(db.scalar("SELECT I1 || '/' || I2 || '/' || I3 FROM Entree WHERE [Entree ID] = 10000").toString(),
              "12/12/2026");
    // Big Roast, on no row, keeps the year it was loaded with.
    EXPECT_EQ(db.scalar("SELECT I3 FROM Entree WHERE [Entree ID] = 10001").toInt(), 2000);
}

TEST_F(Grocery, ThePointerShowsARowsWholeCaption)
{
    fillEntree(7, "Beef Chili");
    // A mouse move on row 7's tick box puts its full caption into lblExpand.
    QMouseEvent ev(QEvent::MouseMove, QPointF(2, 2), w->chkItem[7]->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->chkItem[7], &ev);
    EXPECT_EQ(w->lblExpand->text(), "Beef Chili:   4 cup out of 4 cup");
}

TEST_F(Grocery, ALongRowCaptionKeepsItsAmountAndMarksTheCut)
{
    w->show();
    const QString caption = QStringLiteral("Chicken - Breast, Boneless Skinless, Free Range, Family Pack:   16 oz");
    w->chkItem[1]->setText(caption);
    auto *row = dynamic_cast<CaptionCheckBox *>(w->chkItem[1]);
    ASSERT_TRUE(row);
    // Half the room the whole caption needs, in whatever font the row has.
    row->setFixedWidth(row->sizeHint().width() / 2);
    ui::placeOf(row);
    const QString shown = row->shownText();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…:   16 oz"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Chicken - "))) << shown.toStdString();
}

TEST_F(Grocery, ClosingRunsTheCloseStepsFromTheMenuOrTheCloseBox)
{
    // The case sets gWindowOpen[3] itself and checks that each close path clears it.
    st().gWindowOpen[3] = true;
    fillEntree(1, "Beef Chili");
    st().gWindowOpen[2] = true; // the daily planner is open: no main menu
    // mnuProgram[1] closes the window. With the daily planner flagged open, the splash stays
    // hidden.
    w->mnuProgram[1]->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(splashShown, 0);
    EXPECT_FALSE(st().gWindowOpen[3]);
    // Closing also clears the hand-over buffer's rows.
    EXPECT_EQ(st().hand.gGroceryItem[1], 0);

    st().gWindowOpen[2] = false;
    // Reopening builds a new window whose rows start empty.
    w = static_cast<frmGroceryPlanner *>(host.show(FormId::Grocery));
    st().gWindowOpen[3] = true;
    EXPECT_TRUE(caption(1).isEmpty()); // a new window starts empty
    fillFood(2, "Apple");
    w->close(); // the title-bar close box
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    // With gWindowOpen[2] false, the close box shows the splash exactly once.
    EXPECT_EQ(splashShown, 1);
    EXPECT_FALSE(st().gWindowOpen[3]);
    EXPECT_EQ(st().hand.gGroceryItem[2], 0);
}

// A new user's road over the starter database: from the main menu to a
// printed list and back.
TEST(GroceryScenario, FromTheMainMenuToASortedColouredList)
{
    // The seeded starter database supplies the entrees and foods picked below.
    TestDb db(TestDb::Seeded);
    TestApp app(db);
    app.st->today = [] { return QDate(2026, 12, 12); };
    app.load();
    WindowHost host(*app.st);
    host.modalBlocks = false;
    registerAllForms(host);
    auto *menu = qobject_cast<frmSplash *>(host.show(FormId::Splash));
    ASSERT_TRUE(menu);
    // The splash's grocery button opens the planner, and once deferred deletes run, the splash is
    // gone.
    menu->button("cmdGrocery")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *w = host.findAs<frmGroceryPlanner>(FormId::Grocery);
    ASSERT_TRUE(w);
    EXPECT_TRUE(app.st->gWindowOpen[3]);
    EXPECT_FALSE(host.find(FormId::Splash));

    const auto choose = ui::pickText;
    w->chkItem[1]->click();
    w->picker->optChoice[2]->click();
    choose(w->picker->cboEntree, "Pizza Dough");
    w->chkItem[2]->click();
    w->picker->optChoice[4]->click();
    choose(w->picker->cboCategory, "Soup");
    ASSERT_GT(w->picker->cboEntreeSub->count(), 0);
    // The sublist's first entry is not named, so index 0 is set and activated(0) emitted by hand,
    // as a pick from the list would.
    w->picker->cboEntreeSub->setCurrentIndex(0);
    emit w->picker->cboEntreeSub->activated(0);
    w->chkItem[3]->click();
    w->picker->optChoice[3]->click();
    choose(w->picker->cboOther, "Oil - Extra Virgin Olive");
    w->cmdPopUp[1]->click();
    choose(w->picker->cboMultiple, "2");
    // Pizza Dough at 2 recipes of 2 crust reads 4 crust.
    EXPECT_TRUE(w->chkItem[1]->text().startsWith("Pizza Dough:   4 crust out of 2 crust"));

    w->mnu1[2]->trigger();
    ASSERT_EQ(app.shell.targets.size(), 1);
    EXPECT_TRUE(app.shell.targets[0].endsWith(".xlsx"));
    const wb::Sheet &s = w->lastList.sheet(1);
    EXPECT_EQ(s.value(2, 3).toDouble(), 2);
    // Two entrees push the list header down to row 6.
    EXPECT_EQ(s.text(6, 5), "Check Box");
    // With the header at row 6, the printed entries run from row 7 to last, which is last - 6 of
    // them.
    const int last = s.lastRow();
    ASSERT_GT(last, 8);
    int coloured = 0;
    // From row 8 on, each row is compared with the one above: sections must ascend ignoring case,
    // and names must ascend within a section.
    for (int r = 8; r <= last; ++r) {
        const QString prev = s.text(r - 1, 1), cur = s.text(r, 1);
        EXPECT_LE(prev.compare(cur, Qt::CaseInsensitive), 0) << r;
        if (prev.compare(cur, Qt::CaseInsensitive) == 0)
            EXPECT_LE(s.text(r - 1, 2).compare(s.text(r, 2), Qt::CaseInsensitive), 0) << r;
        coloured += s.format(r, 1).fill.has_value();
    }
    EXPECT_GT(coloured, 0); // staples kept on hand
    // Every printed row is in the table (entries of section 0 only there).
    EXPECT_GE(db.scalar("SELECT COUNT(*) FROM GroceryList").toInt(), last - 6);

    // Rounding sets Pizza Dough back to one recipe.
    w->mnu1[3]->trigger();
    EXPECT_EQ(w->txtServings[1]->text(), "1");
    w->mnu1[1]->trigger();
    EXPECT_EQ(app.dialogs.messages.last(), "Updated");
    // Rows hold a position, and gAlphaID turns it back into the entree id that gLastMade is
    // indexed by.
    const int pizza = app.st->cat.gAlphaID[w->rows[1].pos];
    EXPECT_EQ(app.st->cat.gLastMade[pizza][3], 2026);
    EXPECT_EQ(app.st->cat.gLastMade[pizza][1], 12);

    // With no other planner open, closing from the menu brings the splash back.
    w->mnuProgram[1]->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(host.find(FormId::Grocery));
    EXPECT_TRUE(host.find(FormId::Splash));
    EXPECT_FALSE(app.st->gWindowOpen[3]);
    host.close(FormId::Splash);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
