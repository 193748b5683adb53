// What a user meets in passing, one row each, each in a program of its own
// over the starter database: the keys of the desktop (Enter on a focused
// button, Tab in the order of the screen), a daily plan's title of blanks,
// and the entree editor's serving-unit chooser.
#include "program_fixture.h"
#include "app/registry.h"
#include "app/window_host.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Puts the focus on a control of the window in front and presses a key on it.
void press(QWidget *control, int key)
{
    QWidget *window = control->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    control->setFocus();
    QTest::keyClick(control, Qt::Key(key));
}

// Enter or Return on a focused button presses it in every window, also
// where the window's own Enter runs another command; in a text box it does
// what it did.
void enterPressesTheFocusedButton(Program &p)
{
    QWidget *menu = p.host.show(FormId::Splash);
    press(p.child<QPushButton>(menu, "cmdYou"), Qt::Key_Return);
    QWidget *you = p.host.find(FormId::You);
    ASSERT_TRUE(you) << "the main menu's focused button opens the weight-loss calculator";

    p.click(you, "optYOU(2)");
    for (auto [box, text] : {std::pair{"txtAge", "30"}, {"txtHeight(1)", "5"}, {"txtHeight(2)", "10"},
                             {"txtBW", "180"}})
        p.child<QLineEdit>(you, box)->setText(text);
    press(p.child<QLineEdit>(you, "txtAge"), Qt::Key_Return);
    EXPECT_TRUE(p.hidden(you, "lblOpt2")) << "Enter in a box calculates nothing";
    EXPECT_EQ(p.edit(you, "txtAge"), "30");
    press(p.child<QPushButton>(you, "cmdCalculate"), Qt::Key_Enter);
    EXPECT_FALSE(p.hidden(you, "lblOpt2"));
    EXPECT_EQ(p.text(you, "lblOpt2"), "1878");
    // A key held down presses the button once, not again with each repeat.
    p.child<QLineEdit>(you, "txtBW")->setText("200");
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(p.child<QPushButton>(you, "cmdCalculate"), &held);
    EXPECT_EQ(p.text(you, "lblOpt2"), "1878");

    // The Mega Filter runs its search on Enter anywhere in it, but its
    // focused Cancel is pressed instead.
    QWidget *day = p.host.show(FormId::MealPlanner);
    p.click(day, "chkItem(1)");
    p.click(day, "optChoice(2)");
    p.click(day, "cmdSearch(0)");
    ASSERT_TRUE(p.child<QWidget>(day, "fraMega")->isVisible());
    press(p.child<QPushButton>(day, "cmdMega(0)"), Qt::Key_Return);
    EXPECT_FALSE(p.child<QWidget>(day, "fraMega")->isVisible());
    EXPECT_FALSE(p.child<QWidget>(day, "cboMega")->isVisible()) << "no search ran";
}

// In the weekly planner a ticked slot's next step, "Choose your food" below
// the slots, comes before the saved meals' "# of Days" boxes on the right;
// inside the food picker Tab goes along its row from the left: "Make a
// choice", the food kinds, the list and the button under it, the filters.
void tabFollowsTheScreenInTheWeeklyPlanner(Program &p)
{
    QWidget *w = p.host.show(FormId::Weekly);
    for (int e = 1; e <= 7; ++e) {
        p.st.week.gWeekUsed[1][e] = true;
        p.st.week.gWeekMealName[1][e] = QStringLiteral("Meal %1").arg(e);
        p.st.week.gWeekDays[1][e] = 1;
    }
    auto *meals = p.child<QComboBox>(w, "cboSelectMeal");
    ui::activate(meals, meals->findData(1));
    // The controls Tab visits from the first slot on, `count` of them.
    auto tabsFromTheFirstSlot = [&](int count) {
        press(p.child<QWidget>(w, "chkItem(1)"), Qt::Key_Tab);
        QStringList visited{QApplication::focusWidget()->objectName()};
        while (visited.size() < count) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        return visited;
    };
    p.click(w, "chkItem(1)");
    EXPECT_EQ(tabsFromTheFirstSlot(9), QStringList({"optChoice(2)", "txtDays(1)", "txtDays(2)", "txtDays(3)",
                                                    "txtDays(4)", "txtDays(5)", "txtDays(6)", "txtDays(7)",
                                                    "chkItem(1)"}));

    // A filled slot ticked again, its food to be changed for an entree.
    p.click(w, "optChoice(2)");
    auto *entrees = p.child<QComboBox>(w, "cboEntree");
    ui::activate(entrees, 0);
    p.click(w, "chkItem(1)");
    p.click(w, "chkItem(1)");
    p.click(w, "optChange(1)");
    p.click(w, "optChoice(2)");
    EXPECT_EQ(tabsFromTheFirstSlot(6),
              QStringList({"optChange(1)", "optChoice(2)", "cboEntree", "cmdSearch(0)", "chkGrade(1)", "chkGrade(2)"}));
}

// A daily plan titled with blanks only is refused as one with no title.
void aTitleOfBlanksIsNoTitle(Program &p)
{
    QWidget *w = p.host.show(FormId::MealPlanner);
    const int listed = p.child<QComboBox>(w, "cboCustom")->count();
    const QString before = p.stored();
    p.dialogs.answerText(QStringLiteral("   "));
    p.trigger(w, "mnuDMP(5)");
    EXPECT_EQ(p.dialogs.messages,
              QStringList{"You cannot hit cancel or save as a null field.  Save has been canceled!"});
    EXPECT_EQ(p.stored(), before);
    EXPECT_EQ(p.child<QComboBox>(w, "cboCustom")->count(), listed);
}

// The serving-unit chooser shows the unit of the entree shown, in any case,
// and "Other (Fill in the Blank)" for a unit it does not list; not the last
// choice made.
void theUnitChooserShowsTheEntreesUnit(Program &p)
{
    QWidget *w = p.host.show(FormId::MainEdit);
    auto *chooser = p.child<QComboBox>(w, "cboServingName");
    EXPECT_EQ(p.edit(w, "txtServingName"), "cup"); // Apple Crisp
    EXPECT_EQ(chooser->currentText(), "Cup");
    ui::activate(chooser, chooser->findText("Serving"));
    EXPECT_EQ(p.edit(w, "txtServingName"), "Serving");
    p.click(w, "cmdNext");
    EXPECT_EQ(p.edit(w, "txtServingName"), "piece"); // Baked Chicken Parmesan
    EXPECT_EQ(chooser->currentText(), "Other (Fill in the Blank)");
    p.click(w, "cmdNext");
    EXPECT_EQ(p.edit(w, "txtServingName"), "cup"); // Baked Macaroni and Cheese
    EXPECT_EQ(chooser->currentText(), "Cup");
}

TEST(EverydayUse, KeysTitlesAndTheUnitChooser)
{
    const std::pair<const char *, std::function<void(Program &)>> rows[] = {
        {"Enter on a focused button", enterPressesTheFocusedButton},
        {"Tab in the weekly planner", tabFollowsTheScreenInTheWeeklyPlanner},
        {"a daily plan's title of blanks", aTitleOfBlanksIsNoTitle},
        {"the entree editor's unit chooser", theUnitChooserShowsTheEntreesUnit},
    };
    for (const auto &[what, run] : rows) {
        SCOPED_TRACE(what);
        Program p;
        run(p);
    }
}

} // namespace
