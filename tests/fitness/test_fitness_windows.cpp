// The weight-loss calculator and the heart-rate calculator driven through
// their controls, and how they are opened and closed.
#include "window_test.h"
#include "app/frm_splash.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "fitness/fitness_calc.h"
#include "fitness/frm_thr.h"
#include "fitness/frm_you.h"
#include "platform/numbers.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FitnessWindows : public testing::Test, protected TestProgram, protected WidgetHelpers {
protected:
    void SetUp() override
    {
        app.load();
        // The heart-rate window opens application-modal from the calculator (checked in
        // HeartRateFollowsEveryKeystroke's neighbour test), and with this flag off the tests go on
        // driving both windows once it is shown.
        host.modalBlocks = false;
        registerAllForms(host);
        // The date is fixed so that goal dates are fixed: 101 days from 12/1/2025 gives 3/12/2026,
        // the same pair the goal-date unit test checks.
        app.st->today = [] { return QDate(2025, 12, 1); };
    }
    void TearDown() override
    {
        // Every form a test here can reach is closed, so no window or global state carries into
        // the next test; the deferred deletions are then run at once, so no closed form is still
        // alive when the next test starts.
        for (FormId id : {FormId::THR, FormId::You, FormId::Splash, FormId::Quit, FormId::LoadVideo})
            host.close(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void; on failure the caller gets a null pointer.
    frmYou *openYou()
    {
        host.show(FormId::You);
        auto *w = host.findAs<frmYou>(FormId::You);
        EXPECT_TRUE(w);
        return w;
    }
    // The text is set directly, not typed key by key, so one change signal fires per box; the
    // heart-rate test uses real keystrokes where each intermediate value matters.
    void type(QWidget *w, const QString &box, const QString &value) { child<QLineEdit>(w, box)->setText(value); }

    // The 30-year-old man of 180 lb and 5 ft 10 in.
    void typeMan(QWidget *w)
    {
        type(w, "txtAge", "30");
        type(w, "txtHeight(1)", "5");
        type(w, "txtHeight(2)", "10");
        type(w, "txtBW", "180");
    }

    // Built from the program's state in the member initialiser, which runs after the base classes
    // that own app exist.
    WindowHost host{*app.st};
};

} // namespace

// --- opening and closing ------------------------------------------------------------

TEST_F(FitnessWindows, MainMenuButtonsOpenTheCalculatorsAndTheyReturnToIt)
{
    host.show(FormId::Splash);
    auto *menu = host.findAs<frmSplash>(FormId::Splash);
    ASSERT_TRUE(menu);
    // Both buttons are checked enabled first, so a failing click below means the form did not open
    // rather than a dead button.
    ASSERT_TRUE(menu->button("cmdYou")->isEnabled());
    ASSERT_TRUE(menu->button("cmdTHR")->isEnabled());

    menu->button("cmdYou")->click();
    Form *you = host.find(FormId::You);
    ASSERT_TRUE(you);
    EXPECT_EQ(you->windowTitle(), "Weight Loss Tool");
    EXPECT_FALSE(host.find(FormId::Splash));
    // The calculator's first menu item is its way back to the main menu, which replaces it.
    trigger(you, "mnu0(1)");
    EXPECT_FALSE(host.find(FormId::You));
    ASSERT_TRUE(host.find(FormId::Splash));

    // A stale true would make the heart-rate window act as if opened from the calculator; the main
    // menu button must reset it, which gives the "Main Menu" caption below.
    app.st->gTHRFromYou = true; // left over from an earlier opening
    host.findAs<frmSplash>(FormId::Splash)->button("cmdTHR")->click();
    EXPECT_FALSE(app.st->gTHRFromYou);
    Form *thr = host.find(FormId::THR);
    ASSERT_TRUE(thr);
    EXPECT_EQ(thr->windowTitle(), "Calculate your target heart rate");
    EXPECT_EQ(child<QPushButton>(thr, "cmdMainMenu")->text(), "Main Menu");
    EXPECT_FALSE(host.find(FormId::Splash));
    click(thr, "cmdMainMenu");
    EXPECT_FALSE(host.find(FormId::THR));
    EXPECT_TRUE(host.find(FormId::Splash));
}

TEST_F(FitnessWindows, CloseBoxRunsTheMainMenuCommand)
{
    for (FormId id : {FormId::You, FormId::THR}) {
        // The main menu is closed first so that its reappearance can only come from the close box;
        // the flag is reset so the heart-rate window behaves as opened from the menu.
        host.close(FormId::Splash);
        app.st->gTHRFromYou = false;
        Form *w = host.show(id);
        ASSERT_TRUE(w);
        w->close();
        // The window is closed through its close event; pending events are run before the host is
        // asked which forms remain.
        QCoreApplication::processEvents();
        EXPECT_FALSE(host.find(id));
        EXPECT_TRUE(host.find(FormId::Splash));
    }
}

TEST_F(FitnessWindows, HeartRateFromTheCalculatorReturnsToIt)
{
    frmYou *you = openYou();
    // Only question button 0 opens the heart-rate window; buttons 1 to 3 show messages instead
    // (see ExplanationsAndHelp).
    click(you, "cmdQuestion(0)");
    EXPECT_TRUE(app.st->gTHRFromYou);
    Form *thr = host.find(FormId::THR);
    ASSERT_TRUE(thr);
    EXPECT_EQ(thr->windowModality(), Qt::ApplicationModal);
    // Opened from the calculator, the same button reads "Close Window" and, as the next lines
    // check, returns to the very same calculator instance without showing the main menu.
    EXPECT_EQ(child<QPushButton>(thr, "cmdMainMenu")->text(), "Close Window");

    click(thr, "cmdMainMenu");
    EXPECT_FALSE(host.find(FormId::THR));
    EXPECT_FALSE(host.find(FormId::Splash));
    EXPECT_EQ(host.find(FormId::You), you);

    // The close box does the same.
    click(you, "cmdQuestion(0)");
    host.find(FormId::THR)->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(host.find(FormId::THR));
    EXPECT_FALSE(host.find(FormId::Splash));
}

// --- heart rate ----------------------------------------------------------------------

TEST_F(FitnessWindows, HeartRateFollowsEveryKeystroke)
{
    struct Step {
        QString key;        // a character, or "\b" for backspace
        const char *max, *min;
        // A running count for the whole case, not per step: the "300" case shows its one message
        // only on the last keystroke.
        int messages;       // messages shown so far in this case
    };
    struct Case {
        const char *what;
        std::vector<Step> steps;
        const char *message; // the message shown, if any
    } cases[] = {
        {"40", {{"4", "176", "132", 0}, {"0", "148", "111", 0}}, nullptr},
        {"30.5", {{"3", "177", "133", 0}, {"0", "156", "117", 0}, {".", "156", "117", 0}, {"5", "155", "116", 0}},
         nullptr},
        {"223.5", {{"2", "178", "133", 0}, {"2", "162", "121", 0}, {"3", "1", "1", 0}, {".", "1", "1", 0},
                   {"5", "1", "0", 0}},
         nullptr},
        {"300", {{"3", "177", "133", 0}, {"0", "156", "117", 0}, {"0", "0", "0", 1}}, fitness::kTooOld},
        {"-5", {{"-", "0", "0", 0}, {"5", "0", "0", 1}}, fitness::kTimeMachine},
        {"deleting", {{"4", "176", "132", 0}, {"0", "148", "111", 0}, {"\b", "176", "132", 0}, {"\b", "0", "0", 0}},
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens a fresh window with an empty age box and closes it at the end, and the
        // dialog log is cleared, so counts start from zero.
        Form *thr = host.show(FormId::THR);
        auto *age = child<QLineEdit>(thr, "txtAge");
        EXPECT_TRUE(age->text().isEmpty());
        app.dialogs.clear();
        for (const Step &s : c.steps) {
            SCOPED_TRACE(age->text().toStdString() + " + " + s.key.toStdString());
            // Real key events are sent so each intermediate text is evaluated: "30." gives the
            // same range as "30", and "-" alone gives 0 and 0 without the message that "-5"
            // brings.
            if (s.key == "\b")
                QTest::keyClick(age, Qt::Key_Backspace);
            else
                QTest::keyClicks(age, s.key);
            EXPECT_EQ(text(thr, "lblMax"), s.max);
            EXPECT_EQ(text(thr, "lblMin"), s.min);
            EXPECT_EQ(app.dialogs.messages.size(), s.messages);
        }
        if (c.message)
            EXPECT_EQ(app.dialogs.messages.value(0), c.message);
        host.close(FormId::THR);
    }
}

// --- weight-loss calculator ------------------------------------------------------------

TEST_F(FitnessWindows, RequirementModeAndTheIntakeCheck)
{
    frmYou *w = openYou();
    // The form opens in weight-loss mode with typed body fat shown, measurements hidden and an
    // intake of 2000.
    EXPECT_TRUE(child<QRadioButton>(w, "optYOU(1)")->isChecked());
    EXPECT_FALSE(hidden(w, "fraBF(1)"));
    EXPECT_TRUE(hidden(w, "fraBF(2)"));
    EXPECT_EQ(child<QLineEdit>(w, "txtCalories")->text(), "2000");

    click(w, "optYOU(2)");
    EXPECT_TRUE(hidden(w, "fraWeightLoss"));
    EXPECT_TRUE(hidden(w, "fraBF0"));
    EXPECT_TRUE(hidden(w, "fraBF(1)"));
    // Requirement mode hides both body-fat frames and selects neither source, since the
    // requirement needs no body fat.
    EXPECT_TRUE(child<QRadioButton>(w, "optBF(0)")->isChecked());

    typeMan(w);
    click(w, "cmdCalculate");
    EXPECT_TRUE(app.dialogs.messages.isEmpty());
    EXPECT_EQ(text(w, "lblOpt"), "Your daily calorie requirement (to maintain your current weight) is:");
    // 1878 is the unit test's requirement of 1878.54 taken downward.
    EXPECT_EQ(text(w, "lblOpt2"), "1878");
    EXPECT_FALSE(hidden(w, "lblOpt"));
    EXPECT_FALSE(hidden(w, "lblOpt2"));
    EXPECT_TRUE(hidden(w, "fraGoalDate"));

    // The hidden intake box is still checked.
    type(w, "txtCalories", "1199");
    // The menu item runs the same calculation as the button; the refused intake leaves the earlier
    // 1878 on show.
    trigger(w, "mnu1(1)");
    EXPECT_EQ(app.dialogs.messages, QStringList{fitness::kDangerousIntake});
    EXPECT_EQ(text(w, "lblOpt2"), "1878");
    type(w, "txtCalories", "1200");
    // 70 weekly minutes with the second exercise option add 40 kcal a day, giving 1918 as in the
    // unit test; the message count stays at one, so no new refusal was shown.
    type(w, "txtExercise(1)", "70");
    click(w, "optExercise1(2)");
    click(w, "cmdCalculate");
    EXPECT_EQ(app.dialogs.messages.size(), 1);
    EXPECT_EQ(text(w, "lblOpt2"), "1918");

    click(w, "optYOU(1)");
    EXPECT_TRUE(hidden(w, "lblOpt"));
    EXPECT_TRUE(hidden(w, "lblOpt2"));
    EXPECT_FALSE(hidden(w, "fraWeightLoss"));
    // Going back to weight loss restores typed body fat as the source.
    EXPECT_TRUE(child<QRadioButton>(w, "optBF(1)")->isChecked());
    EXPECT_FALSE(hidden(w, "fraBF(1)"));
}

TEST_F(FitnessWindows, ProjectionToAGoalAcrossDecember)
{
    frmYou *w = openYou();
    typeMan(w);
    type(w, "txtBWTarget", "170");
    type(w, "txtCalories", "1500");
    type(w, "txtBF", "25");
    click(w, "cmdCalculate");
    EXPECT_TRUE(app.dialogs.messages.isEmpty());
    EXPECT_EQ(text(w, "lblOpt"), "Number of days it will take to reach your goal");
    // 101 days from the fixed 12/1/2025 give the goal date 3/12/2026 shown below; body fat falls
    // from 25 to 22.
    EXPECT_EQ(text(w, "lblOpt2"), "101");
    EXPECT_FALSE(hidden(w, "fraGoalDate"));
    EXPECT_EQ(text(w, "lblMonth"), "3");
    EXPECT_EQ(text(w, "lblDay"), "12");
    EXPECT_EQ(text(w, "lblYear"), "2026");
    EXPECT_EQ(text(w, "lblBF0"), "25");
    EXPECT_EQ(text(w, "lblFinalBF"), "22");

    // No day needed (the target is above the weight): no goal date, the
    // date boxes are cleared.
    const auto goalDate = [&] { return text(w, "lblMonth") + "/" + text(w, "lblDay") + "/" + text(w, "lblYear"); };
    type(w, "txtBWTarget", "190");
    click(w, "cmdCalculate");
    EXPECT_EQ(text(w, "lblOpt2"), "0");
    // A target above the weight takes no day, so the final body fat is today's typed 25 and the
    // three date labels are emptied, joining as "//".
    EXPECT_EQ(text(w, "lblFinalBF"), "25");
    EXPECT_EQ(goalDate(), "//");

    // Over the day limit: no goal, so no goal frame.
    type(w, "txtBWTarget", "170");
    type(w, "txtCalories", "2500");
    click(w, "cmdCalculate");
    // An intake of 2500 is above the requirement, so the projection runs past 10000 days and shows
    // the weight then, with no goal frame.
    EXPECT_EQ(text(w, "lblOpt"), "After 10000 days you will weigh");
    EXPECT_EQ(text(w, "lblOpt2"), "279.4");
    EXPECT_TRUE(hidden(w, "fraGoalDate"));

    // A goal, then a calculation that reaches none. Past the day limit it
    // shows its own result, with no goal frame and empty date boxes; one
    // stopped by a message (below the safe body fat, a body fat no body has,
    // a dangerous intake) shows no result at all beside the message.
    struct NoGoal {
        const char *calories, *target, *bodyFat, *message;
    } const noGoals[] = {
        {"2500", "170", "25", nullptr},
        {"1500", "150", "5", fitness::kBelowMinimumMen},
        {"1500", "170", "150", fitness::kFillInAllData},
        {"1000", "170", "25", fitness::kDangerousIntake},
    };
    // Each case first sets up a goal with its date on show, so the second calculation is seen to
    // take it away rather than never having one.
    for (const NoGoal &c : noGoals) {
        SCOPED_TRACE(c.message ? c.message : "past the day limit");
        type(w, "txtBF", "25");
        type(w, "txtBWTarget", "170");
        type(w, "txtCalories", "1500");
        click(w, "cmdCalculate");
        EXPECT_EQ(goalDate(), "3/12/2026");
        EXPECT_FALSE(hidden(w, "fraGoalDate"));
        EXPECT_EQ(text(w, "lblFinalBF"), "22");
        type(w, "txtCalories", c.calories);
        type(w, "txtBWTarget", c.target);
        type(w, "txtBF", c.bodyFat);
        app.dialogs.clear();
        click(w, "cmdCalculate");
        EXPECT_TRUE(hidden(w, "fraGoalDate"));
        // A message ends the calculation with neither result label shown; only the day-limit case
        // shows a result beside cleared date boxes.
        if (c.message) {
            EXPECT_EQ(app.dialogs.messages, QStringList{QString::fromLatin1(c.message)});
            EXPECT_TRUE(hidden(w, "lblOpt"));
            EXPECT_TRUE(hidden(w, "lblOpt2"));
        } else {
            EXPECT_TRUE(app.dialogs.messages.isEmpty());
            EXPECT_EQ(text(w, "lblOpt"), "After 10000 days you will weigh");
            EXPECT_EQ(text(w, "lblOpt2"), "279.4");
            EXPECT_FALSE(hidden(w, "lblOpt2"));
            EXPECT_EQ(goalDate(), "//");
        }
    }
}

TEST_F(FitnessWindows, ClearLeavesNoBodyFatSourceAndCalculateAsksForData)
{
    frmYou *w = openYou();
    typeMan(w);
    type(w, "txtBF", "25");
    type(w, "txtBWTarget", "175");
    type(w, "txtCalories", "1200");
    type(w, "txtHips", "40");
    // Woman and the second exercise option are chosen so that the clear can be seen to reset the
    // first and keep the second.
    click(w, "optMF(2)");
    click(w, "optExercise2(2)");
    click(w, "cmdCalculate");
    ASSERT_FALSE(hidden(w, "fraGoalDate"));

    trigger(w, "mnu1(2)");
    // Clearing sets every number box to "0" but restores the intake to its default of 2000 and
    // leaves the hidden hips box untouched.
    for (const char *box : {"txtAge", "txtHeight(1)", "txtHeight(2)", "txtBW", "txtBWTarget", "txtBF",
                            "txtMeasurement(1)", "txtMeasurement(2)", "txtExercise(1)"})
        EXPECT_EQ(child<QLineEdit>(w, box)->text(), "0") << box;
    EXPECT_EQ(child<QLineEdit>(w, "txtCalories")->text(), "2000");
    EXPECT_EQ(child<QLineEdit>(w, "txtHips")->text(), "40");
    EXPECT_EQ(text(w, "lblBF0"), "0");
    EXPECT_EQ(text(w, "lblOpt2"), "0");
    for (const char *item : {"lblOpt", "lblOpt2", "fraGoalDate", "fraBF(1)", "fraBF(2)", "txtHips", "lblWoman"})
        EXPECT_TRUE(hidden(w, item)) << item;
    // No body-fat source is left selected and the sex is back to male, so calculating with zero
    // age, height and weight gives the fill-in message and no result.
    EXPECT_TRUE(child<QRadioButton>(w, "optBF(0)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "optMF(1)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "optExercise2(2)")->isChecked());

    click(w, "cmdCalculate");
    EXPECT_EQ(app.dialogs.messages, QStringList{fitness::kFillInAllData});
    EXPECT_TRUE(hidden(w, "lblOpt2"));
}

TEST_F(FitnessWindows, MeasuredBodyFatAndTheWomansItems)
{
    frmYou *w = openYou();
    click(w, "optBF(2)");
    EXPECT_TRUE(hidden(w, "fraBF(1)"));
    EXPECT_FALSE(hidden(w, "fraBF(2)"));
    // Hips only count for women, so the box stays hidden while male is selected.
    EXPECT_TRUE(hidden(w, "txtHips"));

    click(w, "optMF(2)");
    for (const char *item : {"lblWoman", "txtHips", "cmdQuestionBF(3)"})
        EXPECT_FALSE(hidden(w, item)) << item;
    type(w, "txtAge", "30");
    type(w, "txtHeight(1)", "5");
    type(w, "txtHeight(2)", "5");
    type(w, "txtBW", "140");
    type(w, "txtBWTarget", "140");
    type(w, "txtMeasurement(1)", "30");
    type(w, "txtMeasurement(2)", "13");
    type(w, "txtHips", "38");
    click(w, "cmdCalculate");
    // The same woman as the unit test: 5 ft 5 in, 140 lb, abdomen 30, neck 13, hips 38 give
    // 28.2574 %; with target equal to weight no day passes and the final body fat is cut to 28.2.
    EXPECT_NEAR(num::val(text(w, "lblBF0")), 28.2574, 0.001);
    EXPECT_EQ(text(w, "lblFinalBF"), "28.2");

    // The abdomen help shows the women's text while female is selected and the men's after
    // switching; switching hides the hips box but keeps its 38.
    click(w, "cmdQuestionBF(1)");
    click(w, "optMF(1)");
    EXPECT_TRUE(hidden(w, "txtHips"));
    EXPECT_EQ(child<QLineEdit>(w, "txtHips")->text(), "38");
    click(w, "cmdQuestionBF(1)");
    click(w, "cmdQuestionBF(2)");
    EXPECT_EQ(app.dialogs.messages,
              (QStringList{"Women: Horizontal, at the level of minimal abdominal width.",
                           "Men: Horizontal at the level of the navel. This is not the minimal width.",
                           "Inferior to the larynx (Adam's Apple) with the tape sloping slightly downward to the "
                           "front."}));
}

TEST_F(FitnessWindows, ExplanationsAndHelp)
{
    frmYou *w = openYou();
    trigger(w, "mnu1(3)");
    // The explanation menu item shows seven messages in a row.
    ASSERT_EQ(app.dialogs.messages.size(), 7);
    EXPECT_TRUE(app.dialogs.messages[0].startsWith("These calculations are appoximations.  Your daily"));
    EXPECT_TRUE(app.dialogs.messages[5].endsWith("(3% for men, 12% for women)."));
    EXPECT_TRUE(app.dialogs.messages[6].contains("burn fat and get healthy"));

    app.dialogs.clear();
    // Question buttons 1 to 3 each show one message and none opens the heart-rate window, unlike
    // button 0.
    for (int k = 1; k <= 3; ++k)
        click(w, QStringLiteral("cmdQuestion(%1)").arg(k));
    ASSERT_EQ(app.dialogs.messages.size(), 3);
    EXPECT_EQ(app.dialogs.messages[0], "This consists of streches with a MINIMUM of 10 minutes of constant walking.");
    EXPECT_FALSE(host.find(FormId::THR));

    // Help documents from the program folder.
    QFile doc(db.dir() + "help13.pdf");
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    trigger(w, "mnu2(2)");
    EXPECT_EQ(app.shell.requests, QStringList{db.dir() + "|help13.pdf"});

    // Video items only with videos.
    EXPECT_FALSE(child<QAction>(w, "mnu2(4)")->isVisible());
    EXPECT_FALSE(child<QAction>(w, "mnu2(6)")->isVisible());
    host.close(FormId::You);
    app.st->gVideo = true;
    app.st->gCD = "/media/cd/";
    w = openYou();
    EXPECT_TRUE(child<QAction>(w, "mnu2(4)")->isVisible());
    EXPECT_TRUE(child<QAction>(w, "mnu2(6)")->isVisible());
    trigger(w, "mnu2(4)");
    EXPECT_EQ(app.shell.requests.last(), "/media/cd/|Video2.avi");
}

TEST_F(FitnessWindows, BoxesSelectTheirTextOnFocus)
{
    frmYou *w = openYou();
    auto *box = child<QLineEdit>(w, "txtCalories");
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(box, &in);
    // Pending events are run after the focus event so any queued selection has happened before the
    // selected text is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(box->selectedText(), "2000");
}
