// The ingredient and spice editor windows, driven by object name.
#include "kitchen.h"
#include "window_test.h"
#include "app/frm_splash.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "ingredient_editor/frm_add_ingredient.h"
#include "ingredient_editor/frm_add_spice.h"
#include "ingredient_editor/ingredient_logic.h"
#include "ingredient_editor/spice_logic.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

using namespace kitchen;

namespace {

// The database, the app, the dialogs record and cat come from the base classes. Each test starts
// with a freshly filled kitchen.
class EditorWindows : public testing::Test, protected TestProgram, protected WidgetHelpers {
protected:
    // fill runs first, then extra, then app.load, so rows that a subclass adds in extra are
    // already in the database when the app loads.
    void SetUp() override
    {
        fill(db);
        extra();
        app.load();
        host.modalBlocks = false;
        st.host = &host;
        registerAllForms(host);
    }
    // Runs after fill and before app.load; subclasses override it to add rows.
    virtual void extra() {}
    void TearDown() override
    {
        // Closes every form a test can open, so no window carries over into the next test.
        for (FormId id : {FormId::AddIngredient, FormId::AddSpice, FormId::Splash, FormId::Help, FormId::Quit})
            host.close(id);
        // Delivers the pending deferred deletes, so the closed windows are destroyed before the
        // next test builds its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens an editor from the main menu.
    template <typename T> T *open(const char *button, FormId id)
    {
        // The editors are opened from the main menu, so the splash form is shown and its button is
        // clicked by object name. The dialogs are cleared so the test sees only the messages that
        // come after opening, and the result is null if the form did not open.
        host.show(FormId::Splash);
        click(host.find(FormId::Splash), QString::fromLatin1(button));
        dialogs.clear();
        return host.findAs<T>(id);
    }
    // Numbered text boxes have object names of the form "Text1(i)".
    QLineEdit *box(QWidget *w, int i) { return child<QLineEdit>(w, QStringLiteral("Text1(%1)").arg(i)); }
    // Sets the text without any focus change; tests call leave afterwards when the check made on
    // leaving a box must run.
    void type(QWidget *w, int i, const QString &text) { box(w, i)->setText(text); }
    void pickText(QWidget *w, const QString &combo, const QString &text)
    {
        auto *c = child<QComboBox>(w, combo);
        // findText gives -1 for text that is not listed, and the message names both the combo and
        // the text.
        ui::pickAt(c, c->findText(text), combo.toStdString() + " has no " + text.toStdString());
    }
    void pickData(QWidget *w, const QString &combo, int data) { ui::pickData(child<QComboBox>(w, combo), combo, data); }
    void leave(QWidget *w)
    {
        // A synthetic focus-out with a tab reason runs the form's checks on leaving a control
        // without any real keyboard focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &out);
    }
    void typeInList(QWidget *w, const QString &combo, const QString &text)
    {
        auto *c = child<QComboBox>(w, combo);
        c->setEditText(text);
        leave(c);
    }
    // isVisibleTo judges the child relative to w, so it still answers correctly when the window
    // itself has not been shown.
    bool shown(QWidget *w, const QString &name) { return child<QWidget>(w, name)->isVisibleTo(w); }

    // Bases are built before members, so whatever host uses from them already exists when host is
    // constructed.
    WindowHost host{st};
};

// The first message shown after a successful save.
const QString kUpdated = QStringLiteral("Database updated");

} // namespace

TEST_F(EditorWindows, BrowsingSavesFirstAndAFailedCheckHoldsTheIngredient)
{
    auto *w = open<frmAddIngredient>("cmdAddIngredient", FormId::AddIngredient);
    ASSERT_TRUE(w);
    // Opening an editor takes the main menu away.
    EXPECT_FALSE(host.find(FormId::Splash));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Add an ingredient"));
    // The window fits the screen less the task bar with every panel it can show.
    for (const char *panel : {"fraSearch", "fraVorn", "fraButtons", "fraG2C", "fraKanBanQTY", "cboUsedIn"})
        child<QWidget>(w, QString::fromLatin1(panel))->setVisible(true);
    // All the optional panels are made visible first, so the size hint measures the largest layout
    // the window can show.
    const QSize content = w->findChild<QScrollArea *>()->widget()->sizeHint();
    EXPECT_LE(content.width(), 1366);
    for (const char *panel : {"fraSearch", "fraVorn"})
        child<QWidget>(w, QString::fromLatin1(panel))->setVisible(false);

    // Box 2 holds the name of the first ingredient, the ID 1 row.
    EXPECT_EQ(box(w, 2)->text(), QStringLiteral("Aaa settings row"));
    click(w, QStringLiteral("cmdFirst"));
    // Previous on the first ingredient stays there rather than wrapping round.
    click(w, QStringLiteral("cmdPrevious"));
    EXPECT_EQ(w->editor().currentID, 1);
    click(w, QStringLiteral("cmdNext"));
    EXPECT_EQ(w->editor().currentID, kButter);
    // Four ingredients in all, with butter second.
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("txtCounter"))->text(), QStringLiteral("Ingredient 2 out of 4"));
    EXPECT_TRUE(shown(w, QStringLiteral("cboUsedIn")));
    EXPECT_EQ(w->gramsPerCup(), 227);
    // Browsing without any change saves nothing and shows no message.
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Box 8 holds calories. Toast is 1 Tbs of butter, the unit butter is measured in, with 1
    // serving, so its total goes from 100 to 120.
    type(w, 8, QStringLiteral("120"));
    click(w, QStringLiteral("cmdNext"));
    // Sauce lists butter twice but is counted once, so Toast, Cake and Sauce make 3.
    EXPECT_EQ(dialogs.shown, (QStringList{kUpdated, QStringLiteral("The 3 entree(s) that use this ingredient (see box "
                                                                   "in upper right-hand corner) have been updated.")}));
    EXPECT_EQ(w->editor().currentID, kFlour);
    EXPECT_EQ(cat.gCalories[kToast], 120);

    // A blank brand: the buttons and the picker stay; corrected, the picker moves on.
    dialogs.clear();
    type(w, 3, QString());
    click(w, QStringLiteral("cmdNext"));
    EXPECT_EQ(w->editor().currentID, kFlour);
    EXPECT_EQ(box(w, 3)->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(dialogs.last(), QStringLiteral("You must make a selection / This cannot be blank! (See Yellow)"));
    // While the save is failing, picking from the list leaves flour shown; the same pick works
    // once the brand is corrected.
    pickData(w, QStringLiteral("cboEntree"), kMilk);
    EXPECT_EQ(w->editor().currentID, kFlour);
    type(w, 3, QStringLiteral("None"));
    pickData(w, QStringLiteral("cboEntree"), kMilk);
    EXPECT_EQ(w->editor().currentID, kMilk);
    EXPECT_FALSE(w->editor().saveFailed);
    EXPECT_NE(box(w, 3)->palette().color(QPalette::Base), QColor(Qt::yellow));
    click(w, QStringLiteral("cmdLast"));
    // Milk is the last of the four, so Next stays on it.
    click(w, QStringLiteral("cmdNext"));
    EXPECT_EQ(w->editor().currentID, kMilk);

    // A locked database: the message, nothing written, the buttons stay.
    db.exec(QStringLiteral("CREATE TRIGGER lock BEFORE UPDATE ON Table1 BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    dialogs.clear();
    type(w, 3, QStringLiteral("Acme"));
    click(w, QStringLiteral("cmdFirst"));
    EXPECT_EQ(dialogs.shown, QStringList{QString::fromLatin1(ingr::kSaveFailedMessage)});
    EXPECT_EQ(w->editor().currentID, kMilk);
    // The in-memory brand keeps its old value when the write fails.
    EXPECT_EQ(cat.gBrand[kMilk], QStringLiteral("None"));
    db.exec(QStringLiteral("DROP TRIGGER lock"));

    // "Is this eaten by itself?" alone is saved on leaving, here by the close box.
    dialogs.clear();
    // Changing only this option still counts as a change, and closing the window saves it.
    click(w, QStringLiteral("optMayBeEaten(1)"));
    w->close();
    // Lets the close finish and the main menu come back before the checks run.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.shown, QStringList{kUpdated});
    EXPECT_TRUE(cat.gMayEat[kMilk]);
    EXPECT_TRUE(host.find(FormId::Splash));
}

TEST_F(EditorWindows, TheReturnAndCreateButtonsStayWhileBrowsing)
{
    auto *w = open<frmAddIngredient>("cmdAddIngredient", FormId::AddIngredient);
    // Checks that the button panel is shown and that the main-menu button has its browsing
    // caption, naming the step on failure.
    auto buttonsUp = [&](const char *step) {
        EXPECT_TRUE(shown(w, QStringLiteral("fraButtons"))) << step;
        EXPECT_EQ(child<QAbstractButton>(w, QStringLiteral("cmdMainMenu"))->text(), QStringLiteral("Return to Main Menu"))
            << step;
    };
    buttonsUp("opened");
    // The search panel takes the picker's place: on a 1366x768 screen less the task bar and the
    // title bar the window needs no scrolling, searching or not.
    w->resize(1366, 698);
    w->show();
    auto *scroll = w->findChild<QScrollArea *>();
    for (bool searching : {false, true}) {
        if (searching)
            click(w, QStringLiteral("cmdSearch"));
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(w, QStringLiteral("fraSearch")), searching);
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << searching;
    }
    // Button 0 cancels the search and brings the picker back.
    click(w, QStringLiteral("cmdSearchOn(0)"));
    click(w, QStringLiteral("cmdNext"));
    buttonsUp("moved");
    click(w, QStringLiteral("cmdAddNew"));
    // While adding, this button reads Cancel, so the click ends the add rather than leaving the
    // window.
    click(w, QStringLiteral("cmdMainMenu")); // Cancel
    buttonsUp("adding cancelled");
    pickData(w, QStringLiteral("cboEntree"), kFlour);
    type(w, 3, QStringLiteral("Acme"));
    // The brand change is saved before the window returns to the main menu.
    click(w, QStringLiteral("cmdMainMenu"));
    EXPECT_EQ(dialogs.shown, QStringList{kUpdated});
    EXPECT_EQ(cat.gBrand[kFlour], QStringLiteral("Acme"));
    EXPECT_TRUE(host.find(FormId::Splash));
    EXPECT_FALSE(host.find(FormId::AddIngredient));
}

// Browsing from item to item, opening the search and adding an item move
// no control and keep the window's size: the on-hand levels, the grams per
// serving (none for a liquid), the used-in list and the search keep their
// room while hidden.
TEST_F(EditorWindows, NothingMovesWhileBrowsingAndSearching)
{
    // Keeps butter on hand with levels set, so the on-hand panel shows on some steps and not on
    // others.
    cat.gKanbanYN[kButter] = true;
    cat.gKanban[kButter][1] = QStringLiteral("1");
    cat.gKanban[kButter][2] = QStringLiteral("3");
    auto *w = open<frmAddIngredient>("cmdAddIngredient", FormId::AddIngredient);
    w->show();
    ui::expectStepsMoveNothing(w, {
        {"to an item kept on hand", [&] { pickData(w, QStringLiteral("cboEntree"), kButter); }},
        {"to an item not kept on hand", [&] { click(w, QStringLiteral("cmdNext")); }},
        {"to a liquid", [&] { click(w, QStringLiteral("cmdNext")); }},
        {"back to the item kept on hand", [&] { pickData(w, QStringLiteral("cboEntree"), kButter); }},
        {"to an item used nowhere", [&] { click(w, QStringLiteral("cmdFirst")); }},
        {"search opened", [&] { click(w, QStringLiteral("cmdSearch")); }},
        {"search cancelled", [&] { click(w, QStringLiteral("cmdSearchOn(0)")); }},
        {"adding a new one", [&] { click(w, QStringLiteral("cmdAddNew")); }},
        {"adding cancelled", [&] { click(w, QStringLiteral("cmdMainMenu")); }},
    });
    // Cancelling the add goes back to the first ingredient.
    EXPECT_EQ(w->editor().currentID, 1);
}

TEST_F(EditorWindows, GramsPerCupFollowsTheShownIngredientWhenTheGramsTextRepeats)
{
    // Flour: 2 cups a serving, 125 g a cup, shows 250; milk by the ounce, 250 g a cup, shows 250 too.
    cat.gServingSize[kFlour] = 2;
    cat.gServingUnit[kMilk] = QStringLiteral("oz");
    cat.gCupToGram[kMilk] = 250;
    auto *w = open<frmAddIngredient>("cmdAddIngredient", FormId::AddIngredient);
    pickData(w, QStringLiteral("cboEntree"), kFlour);
    // Flour's 250 grams per serving over its 2 cups gives 125.
    EXPECT_EQ(w->gramsPerCup(), 125);
    click(w, QStringLiteral("cmdNext"));
    ASSERT_EQ(w->editor().currentID, kMilk);
    // Both ingredients show the same grams text, so the window cannot tell it has moved on just by
    // a change in the text.
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("txtG2C"))->text(), QStringLiteral("250"));
    EXPECT_EQ(w->gramsPerCup(), 250);
    type(w, 3, QStringLiteral("Acme"));
    click(w, QStringLiteral("cmdPrevious"));
    // The save keeps milk's own 250, not a value carried over from flour's conversion.
    EXPECT_FLOAT_EQ(cat.gCupToGram[kMilk], 250);
}

TEST_F(EditorWindows, GramsThatGiveNoWholeNumberOfGramsPerCupAreRefusedNamingTheBox)
{
    // Flour: 2 cups a serving, so the box's grams are halved into grams per
    // cup; beyond 32767 a cup the save is refused and nothing is written,
    // rather than keeping the grams per cup the box no longer shows. Text
    // that is no number reads 0, as the box is read leniently.
    cat.gServingSize[kFlour] = 2;
    const QString refused =
        QStringLiteral("Type a number of grams that gives from 0 to 32767 grams per cup into: Grams per serving "
                       "(See Yellow)");
    // The box's text and the grams per cup saved; refused where none.
    const struct { const char *grams; std::optional<int> perCup; } cases[] = {
        {"65536", {}},       {"-65538", {}}, {"1e999", {}}, {"65534", 32767},
        {"-65536", {}},     {"abc", 0},     {"301", 150},
    };
    auto *w = open<frmAddIngredient>("cmdAddIngredient", FormId::AddIngredient);
    auto *grams = child<QLineEdit>(w, QStringLiteral("txtG2C"));
    for (const auto &c : cases) {
        // The correction step moves on to milk, so each case starts again from flour.
        pickData(w, QStringLiteral("cboEntree"), kFlour);
        // The values held in memory and in the row are taken before the edit, so a refused case
        // can be shown to have written nothing.
        const float before = cat.gCupToGram[kFlour];
        const QVariant stored = db.scalar(QStringLiteral("SELECT [cup to g] FROM Table1 WHERE ID = %1").arg(kFlour));
        dialogs.clear();
        grams->setText(QString::fromLatin1(c.grams));
        // The brand changes too, with different text in each case, so the record has a change to
        // save beyond the grams box.
        type(w, 3, QStringLiteral("Brand ") + QString::fromLatin1(c.grams));
        click(w, QStringLiteral("cmdNext"));
        if (!c.perCup) {
            EXPECT_EQ(dialogs.shown, QStringList{refused}) << c.grams;
            EXPECT_EQ(w->editor().currentID, kFlour) << c.grams;
            EXPECT_EQ(grams->palette().color(QPalette::Base), QColor(Qt::yellow)) << c.grams;
            EXPECT_FLOAT_EQ(cat.gCupToGram[kFlour], before) << c.grams;
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT [cup to g] FROM Table1 WHERE ID = %1").arg(kFlour)), stored);
            // Corrected, it is saved and the mark goes.
            grams->setText(QStringLiteral("250"));
            click(w, QStringLiteral("cmdNext"));
            EXPECT_FLOAT_EQ(cat.gCupToGram[kFlour], 125) << c.grams;
            EXPECT_NE(grams->palette().color(QPalette::Base), QColor(Qt::yellow)) << c.grams;
            continue;
        }
        // value(0) gives an empty string when no message was shown, so a missing message fails the
        // check instead of crashing the test.
        EXPECT_EQ(dialogs.shown.value(0), kUpdated) << c.grams;
        EXPECT_FLOAT_EQ(cat.gCupToGram[kFlour], float(*c.perCup)) << c.grams;
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT [cup to g] FROM Table1 WHERE ID = %1").arg(kFlour)).toInt(), *c.perCup)
            << c.grams;
    }
}

namespace {
class LargeServingWindows : public EditorWindows {
    void extra() override
    {
        // Both entrees are added in extra, before the load. Big Bread has 2 cups of flour in one
        // serving and Salt Lick has 2 tsp of salt.
        addEntree(db, 10020, QStringLiteral("Big Bread"), {{"2", "cup", kFlour}});
        addEntree(db, 10021, QStringLiteral("Salt Lick"), {{"2", "tsp", kSalt}});
    }
};
} // namespace

// Flour of 20000 calories a cup would make one serving of the bread 40000:
// the change is refused with the entree and the box named, nothing is
// written and the flour stays shown.
TEST_F(LargeServingWindows, AChangeAnEntreeCannotHoldIsRefusedAndTheIngredientStays)
{
    auto *w = open<frmAddIngredient>("cmdAddIngredient", FormId::AddIngredient);
    pickData(w, QStringLiteral("cboEntree"), kFlour);
    type(w, 8, QStringLiteral("20000"));
    // The count is reset just before the click, so any commit made during the refused save shows
    // up.
    resetCommits();
    click(w, QStringLiteral("cmdNext"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral(
        "One serving of the entree \"Big Bread\" would come to a \"Calories\" total beyond what that field holds")))
        << dialogs.shown[0].toStdString();
    EXPECT_EQ(w->editor().currentID, kFlour);
    EXPECT_EQ(box(w, 8)->text(), QStringLiteral("20000"));
    EXPECT_EQ(commits(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Calories FROM Table1 WHERE ID = %1").arg(kFlour)).toInt(), 455);
    // The entree's Calories column was never set by addEntree, and it still reads 0.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Calories FROM Entree WHERE [Entree ID] = 10020")).toInt(), 0);
    EXPECT_EQ(cat.gCalories[kFlour], 455);
}

// Whichever way the user leaves an ingredient or an edited spice whose save
// is refused (an entree's total its field cannot hold, a database that
// refuses the write, a record deleted meanwhile), it stays shown with what
// was typed and nothing is written; corrected, the same way saves it and
// goes on.
TEST_F(LargeServingWindows, ARefusedSaveKeepsTheRecordShownWhicheverWayItIsLeft)
{
    enum Cause { EntreeTotal, WriteRefused, RowDeleted };
    const struct {
        const char *route;
        Cause cause;
        std::function<void(QWidget *)> leave;
        // The ID expected after a corrected save; routes that close the window have nothing to
        // check there.
        int goesTo; // 0: the window closes
    } routes[] = {
        {"Next", EntreeTotal, [&](QWidget *w) { click(w, QStringLiteral("cmdNext")); }, kMilk},
        {"Previous", EntreeTotal, [&](QWidget *w) { click(w, QStringLiteral("cmdPrevious")); }, kButter},
        {"the list", EntreeTotal, [&](QWidget *w) { pickData(w, QStringLiteral("cboEntree"), kMilk); }, kMilk},
        {"the list", WriteRefused, [&](QWidget *w) { pickData(w, QStringLiteral("cboEntree"), kMilk); }, kMilk},
        {"the search results", EntreeTotal,
         [&](QWidget *w) {
             // The search panel is set up only the first time; on the corrected pass the results
             // are already listed, and the item is picked again.
             if (!shown(w, QStringLiteral("cboSearch"))) {
                 click(w, QStringLiteral("cmdSearch"));
                 child<QLineEdit>(w, QStringLiteral("txtSearch"))->setText(QStringLiteral("Milk"));
                 click(w, QStringLiteral("cmdSearchOn(1)"));
             }
             pickData(w, QStringLiteral("cboSearch"), kMilk);
         },
         kMilk},
        {"Return to Main Menu", EntreeTotal, [&](QWidget *w) { click(w, QStringLiteral("cmdMainMenu")); }, 0},
        {"Close Window / Main Menu", RowDeleted, [&](QWidget *w) { trigger(w, QStringLiteral("mnu0(1)")); }, 0},
        {"the close box", EntreeTotal,
         [&](QWidget *w) {
             w->close();
             QCoreApplication::processEvents();
         },
         0},
    };
    auto flour = [&] {
        // Calories and brand are joined into one string such as "455,None", so one query checks
        // both columns.
        return db.scalar(QStringLiteral("SELECT Calories || ',' || BrandName FROM Table1 WHERE ID = %1").arg(kFlour))
            .toString();
    };
    int n = 0;
    for (const auto &r : routes) {
        SCOPED_TRACE(r.route);
        ++n;
        // The window is reused while it stays open; a route that closes it makes the next route
        // open it again.
        auto *w = host.findAs<frmAddIngredient>(FormId::AddIngredient);
        if (!w)
            w = open<frmAddIngredient>("cmdAddIngredient", FormId::AddIngredient);
        pickData(w, QStringLiteral("cboEntree"), kFlour);
        const QString stored = flour();
        // What is typed, and what it is corrected to.
        const int typedBox = r.cause == EntreeTotal ? 8 : 3;
        const QString typed = r.cause == EntreeTotal ? QStringLiteral("20000") : QStringLiteral("Acme");
        // The corrected value is different for each route: route 1 gives "201" and route 4 gives
        // "Acme 204". This lets contains() prove that this route's save is the one that landed.
        const QString corrected = (r.cause == EntreeTotal ? QStringLiteral("%1") : QStringLiteral("Acme %1")).arg(200 + n);
        type(w, typedBox, typed);
        if (r.cause == WriteRefused)
            db.exec(QStringLiteral("CREATE TRIGGER lock BEFORE UPDATE ON Table1 BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        if (r.cause == RowDeleted) {
            // The row is copied aside before it is deleted, so the save finds no row and the row
            // can be put back afterwards.
            db.exec(QStringLiteral("CREATE TABLE kept AS SELECT * FROM Table1 WHERE ID = %1").arg(kFlour));
            db.exec(QStringLiteral("DELETE FROM Table1 WHERE ID = %1").arg(kFlour));
        }
        dialogs.clear();
        resetCommits();
        // The lists agree with the form while the refusal is shown.
        int listed = 0, resultPicked = 0;
        // Runs when the refusal opens, so it records whether the lists had already gone back to
        // flour at that moment.
        dialogs.onOpen = [&](const QString &) {
            listed = child<QComboBox>(w, QStringLiteral("cboEntree"))->currentData().toInt();
            resultPicked = child<QComboBox>(w, QStringLiteral("cboSearch"))->currentIndex();
        };
        r.leave(w);
        dialogs.onOpen = nullptr;
        ASSERT_EQ(host.find(FormId::AddIngredient), w);
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(listed, kFlour);
        // An index of -1 means no search result is left selected.
        EXPECT_EQ(resultPicked, -1);
        if (r.cause == EntreeTotal)
            EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("One serving of the entree \"Big Bread\"")))
                << dialogs.shown[0].toStdString();
        else
            EXPECT_NE(dialogs.shown[0], kUpdated);
        EXPECT_EQ(w->editor().currentID, kFlour);
        EXPECT_EQ(box(w, typedBox)->text(), typed);
        EXPECT_EQ(child<QComboBox>(w, QStringLiteral("cboEntree"))->currentData().toInt(), kFlour);
        EXPECT_EQ(commits(), 0);
        // The values in memory are put into the same form as flour(), so they can be compared with
        // the stored row.
        EXPECT_EQ(QString::number(cat.gCalories[kFlour]) + u',' + cat.gBrand[kFlour], stored);

        if (r.cause == WriteRefused)
            db.exec(QStringLiteral("DROP TRIGGER lock"));
        if (r.cause == RowDeleted) {
            db.exec(QStringLiteral("INSERT INTO Table1 SELECT * FROM kept"));
            db.exec(QStringLiteral("DROP TABLE kept"));
        }
        // After the trigger is dropped or the row is restored, the row is still as it was before
        // the edit.
        EXPECT_EQ(flour(), stored);
        type(w, typedBox, corrected);
        dialogs.clear();
        r.leave(w);
        EXPECT_EQ(dialogs.shown.value(0), kUpdated);
        EXPECT_TRUE(flour().contains(corrected));
        if (r.goesTo)
            EXPECT_EQ(w->editor().currentID, r.goesTo);
        else
            EXPECT_FALSE(host.find(FormId::AddIngredient));
    }

    // The spice editor: a sodium Salt Lick cannot hold, left by the list of
    // spices, by a choice under "Select One" and by the close box.
    auto *w = open<frmAddSpice>("cmdAddSpice", FormId::AddSpice);
    auto *sodium = child<QLineEdit>(w, QStringLiteral("txtSodium"));
    auto *spices = child<QComboBox>(w, QStringLiteral("cboExisting"));
    click(w, QStringLiteral("optAddEdit(2)"));
    // This list's item data are alphabetical positions, not IDs.
    pickData(w, QStringLiteral("cboExisting"), cat.gAlphaPos[kSalt]);
    // Salt Lick's 2 tsp of this sodium would come to 6e38, and the refusal names that entree.
    sodium->setText(QStringLiteral("3e38"));
    // This Enter is refused too; its message is cleared at the start of each pass of the loop.
    click(w, QStringLiteral("cmdEnter"));
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"the list", [&] { pickData(w, QStringLiteral("cboExisting"), cat.gAlphaPos[kPepper]); }},
        {"Add a new spice", [&] { click(w, QStringLiteral("optAddEdit(1)")); }},
        {"the close box", [&] { w->close(); QCoreApplication::processEvents(); }},
    };
    for (const auto &[way, leave] : ways) {
        SCOPED_TRACE(way);
        dialogs.clear();
        resetCommits();
        int listed = 0;
        bool editing = false;
        dialogs.onOpen = [&](const QString &) {
            listed = spices->currentData().toInt();
            editing = child<QRadioButton>(w, QStringLiteral("optAddEdit(2)"))->isChecked();
        };
        leave();
        dialogs.onOpen = nullptr;
        ASSERT_EQ(host.find(FormId::AddSpice), w);
        ASSERT_EQ(dialogs.shown.size(), 1);
        // The spice list still shows salt, and the form is still editing, while the refusal is
        // open.
        EXPECT_EQ(listed, cat.gAlphaPos[kSalt]);
        EXPECT_TRUE(editing);
        EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("One serving of the entree \"Salt Lick\"")));
        EXPECT_EQ(sodium->text(), QStringLiteral("3e38"));
        EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Text1"))->text(), QStringLiteral("Salt"));
        EXPECT_EQ(spices->currentData().toInt(), cat.gAlphaPos[kSalt]);
        EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("optAddEdit(2)"))->isChecked());
        EXPECT_EQ(commits(), 0);
        EXPECT_FLOAT_EQ(cat.gSodium[kSalt], 2325);
    }
    // Once corrected, leaving by the list saves the change and moves on to pepper.
    sodium->setText(QStringLiteral("2400"));
    dialogs.clear();
    pickData(w, QStringLiteral("cboExisting"), cat.gAlphaPos[kPepper]);
    EXPECT_EQ(dialogs.shown.value(0), kUpdated);
    EXPECT_FLOAT_EQ(cat.gSodium[kSalt], 2400);
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Text1"))->text(), QStringLiteral("Pepper"));
}

TEST_F(EditorWindows, AddingAnIngredientAndLeavingWhileAdding)
{
    auto *w = open<frmAddIngredient>("cmdAddIngredient", FormId::AddIngredient);
    // The last alphabetical position before the add, which the add should move on by one.
    const int lastPos = cat.gLastIngrPos;
    click(w, QStringLiteral("cmdAddNew"));
    EXPECT_TRUE(w->editor().addingMode);
    EXPECT_FALSE(shown(w, QStringLiteral("fraHeader")));
    EXPECT_EQ(child<QAbstractButton>(w, QStringLiteral("cmdMainMenu"))->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(child<QAbstractButton>(w, QStringLiteral("cmdAddNew"))->text(), QStringLiteral("Enter into database"));

    type(w, 1, QStringLiteral("Kale"));
    type(w, 2, QStringLiteral("Kale"));
    pickText(w, QStringLiteral("cboMeasure"), QStringLiteral("cup"));
    click(w, QStringLiteral("chkType(3)"));
    // No store section yet: refused, still adding.
    click(w, QStringLiteral("cmdAddNew"));
    EXPECT_EQ(dialogs.last(), QStringLiteral("You must select a location or store!"));
    EXPECT_TRUE(w->editor().addingMode);
    // The store list is marked yellow; the entry under the keyboard in its
    // open list stays readable.
    auto *grocery = child<QComboBox>(w, QStringLiteral("cboGrocery"));
    EXPECT_EQ(grocery->palette().color(QPalette::Base), QColor(Qt::yellow));
    // A contrast of 4.5 is the usual minimum for normal text, so the highlighted entry stays
    // readable against the yellow mark.
    EXPECT_GE(ui::highlightContrast(grocery), 4.5);
    pickText(w, QStringLiteral("cboGrocery"), QStringLiteral("Baking"));
    dialogs.clear();
    click(w, QStringLiteral("cmdAddNew"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_FALSE(w->editor().addingMode);
    EXPECT_EQ(cat.gLastIngrPos, lastPos + 1);
    // The new ingredient takes the new last position, and its ID is looked up from that position.
    const int id = cat.gAlphaID[size_t(lastPos + 1)];
    EXPECT_EQ(cat.gName[size_t(id)], QStringLiteral("Kale"));
    EXPECT_EQ(cat.gServingUnit[size_t(id)], QStringLiteral("cup"));
    auto *picker = child<QComboBox>(w, QStringLiteral("cboEntree"));
    EXPECT_EQ(picker->itemText(picker->count() - 1), QStringLiteral("Kale"));
    EXPECT_EQ(w->editor().currentID, 1); // back on the first ingredient

    // Cancel discards the entry; the menu's close does the same, then closes.
    click(w, QStringLiteral("cmdAddNew"));
    type(w, 1, QStringLiteral("Chard"));
    click(w, QStringLiteral("cmdMainMenu"));
    EXPECT_FALSE(w->editor().addingMode);
    EXPECT_TRUE(host.find(FormId::AddIngredient));
    click(w, QStringLiteral("cmdAddNew"));
    type(w, 2, QStringLiteral("Chard"));
    dialogs.clear();
    // The menu's close while adding discards the entry the same way Cancel does, then closes the
    // window.
    trigger(w, QStringLiteral("mnu0(1)"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(cat.gName[1], QStringLiteral("Aaa settings row"));
    // No Chard row was written by either way of leaving.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Table1 WHERE Name = 'Chard'")).toInt(), 0);
    EXPECT_TRUE(host.find(FormId::Splash));
}

TEST_F(EditorWindows, DescriptiveFieldsSuggestNamesAndGrowTheLists)
{
    auto *w = open<frmAddIngredient>("cmdAddIngredient", FormId::AddIngredient);
    pickData(w, QStringLiteral("cboEntree"), kFlour);
    type(w, 1, QStringLiteral("Cream of Chicken Soup"));
    pickText(w, QStringLiteral("cboListCategory"), QStringLiteral("Soup"));
    pickText(w, QStringLiteral("cboSpecialDescription"), QStringLiteral("Fat Free"));
    // The category "Soup" becomes the lead of the list name, with the name before it and "(FF)"
    // for Fat Free: "Soup - Cream of Chicken (FF)".
    EXPECT_EQ(box(w, 2)->text(), QStringLiteral("Soup - Cream of Chicken (FF)"));
    pickText(w, QStringLiteral("cboListCategory"), QStringLiteral("Pasta"));
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("txtG2C"))->text(), QStringLiteral("240"));

    // A new store section, added on Yes; a food category typed in another case asks too.
    dialogs.answerYes();
    typeInList(w, QStringLiteral("cboGrocery"), QStringLiteral("Frozen Foods"));
    EXPECT_EQ(dialogs.last(), QStringLiteral("Category added -- please select it again from the drop-down menu"));
    auto *grocery = child<QComboBox>(w, QStringLiteral("cboGrocery"));
    // After a section is added the list goes back to its prompt, so the user has to choose the new
    // section again.
    EXPECT_EQ(grocery->currentText(), QStringLiteral("Make a Selection"));
    EXPECT_EQ(grocery->itemText(2), QStringLiteral("Frozen Foods"));
    dialogs.clear();
    dialogs.answerNo();
    // "soup" differs from the listed "Soup" only in case, yet it still asks; the answer is No, so
    // one message is shown.
    typeInList(w, QStringLiteral("cboListCategory"), QStringLiteral("soup"));
    EXPECT_EQ(dialogs.shown.size(), 1);
    // "nOnE" asks nothing and puts the list back to its prompt.
    typeInList(w, QStringLiteral("cboListCategory"), QStringLiteral("nOnE"));
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(child<QComboBox>(w, QStringLiteral("cboListCategory"))->currentText(),
              QStringLiteral("Select a Category (If Applicable)"));

    // Units, fractions, food types, special options.
    dialogs.answerText(QStringLiteral("slice"));
    pickText(w, QStringLiteral("cboMeasure"), QStringLiteral("unit (user defined)"));
    EXPECT_EQ(box(w, 7)->text(), QStringLiteral("slice"));
    EXPECT_EQ(w->editor().unitKind, QStringLiteral("Unit"));
    dialogs.answerCancel();
    // Cancelling the prompt is refused, and the unit defined before is kept.
    pickText(w, QStringLiteral("cboMeasure"), QStringLiteral("unit (user defined)"));
    EXPECT_EQ(dialogs.last(), QStringLiteral("You cannot click Cancel.  Please select another unit of measurement"));
    EXPECT_EQ(box(w, 7)->text(), QStringLiteral("slice"));
    pickText(w, QStringLiteral("cboValue"), QStringLiteral("2-2/3"));
    // 2-2/3 is stored to two decimals, 2.67.
    EXPECT_EQ(box(w, 5)->text(), QStringLiteral("2.67"));
    // Types 0 and 2 exclude each other, and so do types 3 and 0.
    click(w, QStringLiteral("chkType(0)"));
    EXPECT_FALSE(child<QCheckBox>(w, QStringLiteral("chkType(2)"))->isChecked());
    click(w, QStringLiteral("chkType(3)"));
    EXPECT_FALSE(child<QCheckBox>(w, QStringLiteral("chkType(0)"))->isChecked());
    pickText(w, QStringLiteral("cboSI(2)"), QStringLiteral("chopped"));
    EXPECT_EQ(box(w, 37)->text(), QStringLiteral("chopped"));
    pickText(w, QStringLiteral("cboSI(2)"), QStringLiteral("None"));
    // None stores "0" in the box rather than text.
    EXPECT_EQ(box(w, 37)->text(), QStringLiteral("0"));

    // The new section is listed, not chosen: the save asks for one.
    dialogs.clear();
    // The new section is only listed, not chosen, so the save asks for a store.
    click(w, QStringLiteral("cmdNext"));
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("You must select a location or store!")});
    pickText(w, QStringLiteral("cboGrocery"), QStringLiteral("Frozen Foods"));
    dialogs.clear();
    click(w, QStringLiteral("cmdNext"));
    EXPECT_EQ(dialogs.shown.first(), kUpdated);
    // Flour's food type now indexes the new section.
    EXPECT_EQ(cat.gGroceryCatDesc[size_t(cat.gFoodType[kFlour])], QStringLiteral("Frozen Foods"));
    EXPECT_EQ(cat.gServingUnit[kFlour], QStringLiteral("Unit"));
    EXPECT_EQ(cat.gUnitDef[kFlour], QStringLiteral("slice"));
    EXPECT_FLOAT_EQ(cat.gServingSize[kFlour], 2.67f);
}

TEST_F(EditorWindows, BoxRulesOnHandLevelsAndHelp)
{
    cat.gKanbanYN[kButter] = true;
    cat.gKanban[kButter][1] = QStringLiteral("5");
    cat.gKanban[kButter][2] = QStringLiteral("3");
    auto *w = open<frmAddIngredient>("cmdAddIngredient", FormId::AddIngredient);
    pickData(w, QStringLiteral("cboEntree"), kButter);
    EXPECT_TRUE(dialogs.shown.isEmpty()); // browsing never runs the on-hand rules
    EXPECT_TRUE(shown(w, QStringLiteral("fraKanBanQTY")));

    auto *lo = child<QLineEdit>(w, QStringLiteral("txtKanBan(1)"));
    auto *hi = child<QLineEdit>(w, QStringLiteral("txtKanBan(2)"));
    hi->setText(QStringLiteral("5"));
    lo->setText(QStringLiteral("0"));
    // These boxes check on each text change, with no need to leave them. Here the minimum is
    // raised to 1 and the maximum ends at 2.
    EXPECT_EQ(lo->text(), QStringLiteral("1"));
    EXPECT_EQ(hi->text(), QStringLiteral("2"));
    dialogs.clear();
    // "x" reads as 0, which is not above the minimum, so it is refused and the box goes back to 2.
    hi->setText(QStringLiteral("x")); // no number: read as 0
    EXPECT_EQ(dialogs.last(), QStringLiteral("The minimum muste be less than the maximum!"));
    EXPECT_EQ(hi->text(), QStringLiteral("2"));

    type(w, 5, QStringLiteral("0"));
    leave(box(w, 5));
    EXPECT_EQ(dialogs.last(), QStringLiteral("Value cannot be less than or equal to 0!"));
    // The refused 0 is replaced by 1.
    EXPECT_EQ(box(w, 5)->text(), QStringLiteral("1"));
    type(w, 6, QStringLiteral("0.5"));
    leave(box(w, 6));
    EXPECT_EQ(dialogs.last(), QStringLiteral("Value cannot be less than 1!"));

    // An on-hand level that reads as no finite number is refused and marked.
    lo->setText(QStringLiteral("1e999"));
    dialogs.clear();
    click(w, QStringLiteral("cmdNext"));
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Type a number of containers, such as 1 or 12, into the on-hand box: Minimum (See Yellow)"));
    EXPECT_EQ(lo->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(w->editor().currentID, kButter);
    // The levels were set only in memory, so the stored row still reads 0.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [kanban min] FROM Table1 WHERE ID = %1").arg(kButter)).toString(),
              QStringLiteral("0"));

    click(w, QStringLiteral("cmdtxtHelp(13)"));
    Form *help = host.find(FormId::Help);
    ASSERT_TRUE(help);
    EXPECT_TRUE(child<QPlainTextEdit>(help, QStringLiteral("txtText"))->toPlainText().startsWith(
        QStringLiteral("When you select an ingredient in a recipe")));
    // Under the normal settings the converter panel stays hidden.
    EXPECT_FALSE(shown(w, QStringLiteral("fraVorn")));
}

TEST_F(EditorWindows, TheNameSearchListsMatchesAndPickingOneSavesFirst)
{
    auto *w = open<frmAddIngredient>("cmdAddIngredient", FormId::AddIngredient);
    pickData(w, QStringLiteral("cboEntree"), kFlour);
    type(w, 3, QStringLiteral("Acme"));
    click(w, QStringLiteral("cmdSearch"));
    child<QLineEdit>(w, QStringLiteral("txtSearch"))->setText(QStringLiteral("UTT"));
    click(w, QStringLiteral("cmdSearchOn(1)"));
    auto *results = child<QComboBox>(w, QStringLiteral("cboSearch"));
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(results->itemText(0), QStringLiteral("Butter"));
    EXPECT_EQ(child<QAbstractButton>(w, QStringLiteral("cmdSearch"))->text(), QStringLiteral("List all"));
    pickData(w, QStringLiteral("cboSearch"), kButter);
    EXPECT_EQ(w->editor().currentID, kButter);
    EXPECT_EQ(cat.gBrand[kFlour], QStringLiteral("Acme"));
    EXPECT_TRUE(shown(w, QStringLiteral("cboEntree")));
}

namespace {
class DeveloperWindow : public EditorWindows {
    // A different settings value, written before the load, under which the converter panel shows.
    void extra() override { db.setSettings(QStringLiteral("vuve VER odero")); }
};
} // namespace

TEST_F(DeveloperWindow, TheConverterShowsForTheDeveloperInAnyCase)
{
    auto *w = open<frmAddIngredient>("cmdAddIngredient", FormId::AddIngredient);
    ASSERT_TRUE(w);
    EXPECT_TRUE(shown(w, QStringLiteral("fraVorn")));
    type(w, 6, QStringLiteral("4"));
    child<QLineEdit>(w, QStringLiteral("Text2"))->setText(QStringLiteral("16"));
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblg2c"))->text(), QStringLiteral("113"));
    type(w, 6, QStringLiteral("0"));
    child<QLineEdit>(w, QStringLiteral("Text2"))->setText(QStringLiteral("17"));
    // With box 6 at 0 the label shows 0, whatever Text2 holds.
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblg2c"))->text(), QStringLiteral("0"));
}

TEST_F(EditorWindows, TheSpiceEditorShowsItsPromptsAndNamesWhole)
{
    auto *w = open<frmAddSpice>("cmdAddSpice", FormId::AddSpice);
    w->show();
    click(w, QStringLiteral("optAddEdit(1)"));
    QCoreApplication::processEvents();
    auto *existing = child<QComboBox>(w, QStringLiteral("cboExisting"));
    auto *name = child<QLineEdit>(w, QStringLiteral("Text1"));
    const struct { QWidget *widget; QString text; } cases[] = {
        {existing, QStringLiteral("View all existing spices (make sure you are not duplicating)")},
        {existing, QStringLiteral("Select a spice to edit")},
        {name, QStringLiteral("Cinnamon, ground (Saigon)")},
    };
    for (const auto &c : cases)
        EXPECT_GT(c.widget->width(), c.widget->fontMetrics().horizontalAdvance(c.text)) << c.text.toStdString();
}

TEST_F(EditorWindows, TheSpiceEditorEditsAndAdds)
{
    auto *w = open<frmAddSpice>("cmdAddSpice", FormId::AddSpice);
    ASSERT_TRUE(w);
    EXPECT_EQ(st.gSpiceMode, 1);
    EXPECT_LE(w->sizeHint().width(), 1366);
    // 728 keeps the window within a 768-high screen less the task bar.
    EXPECT_LE(w->sizeHint().height(), 728);
    auto *enter = child<QAbstractButton>(w, QStringLiteral("cmdEnter"));
    click(w, QStringLiteral("optAddEdit(1)")); // nothing typed yet: nothing to enter
    // Enter stays disabled until something differs from what the form shows.
    EXPECT_FALSE(enter->isEnabled());
    click(w, QStringLiteral("optAddEdit(2)"));
    EXPECT_FALSE(enter->isEnabled());
    pickData(w, QStringLiteral("cboExisting"), cat.gAlphaPos[kSalt]);
    EXPECT_FALSE(enter->isEnabled());
    EXPECT_TRUE(shown(w, QStringLiteral("cboUsedIn")));
    auto *sodium = child<QLineEdit>(w, QStringLiteral("txtSodium"));
    sodium->setText(QStringLiteral("2000"));
    EXPECT_TRUE(enter->isEnabled());
    enter->click();
    // Cake and Sauce both use salt, so 2 entrees are updated.
    EXPECT_EQ(dialogs.shown, (QStringList{kUpdated, QStringLiteral("The 2 entree(s) that use this spice (listed in box "
                                                                   "above) have been updated.")}));
    EXPECT_FLOAT_EQ(cat.gSodium[kSalt], 2000);
    // After a save the form goes back to option 0.
    EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("optAddEdit(0)"))->isChecked());

    // A sodium with decimals, unchanged, is nothing to save: the box is
    // compared with what it showed.
    cat.gSodium[kPepper] = 0.75f;
    click(w, QStringLiteral("optAddEdit(2)"));
    pickData(w, QStringLiteral("cboExisting"), cat.gAlphaPos[kPepper]);
    EXPECT_EQ(sodium->text(), QStringLiteral("0.75"));
    EXPECT_FALSE(enter->isEnabled());
    sodium->setText(QStringLiteral("0.8"));
    EXPECT_TRUE(enter->isEnabled());
    sodium->setText(QStringLiteral("0.750"));
    // "0.750" differs from the shown "0.75" as text yet leaves Enter disabled, so the box is
    // compared by value.
    EXPECT_FALSE(enter->isEnabled());

    // Add: nothing to enter until both boxes hold something; a sodium that
    // is no number is marked; then the spice is added and listed.
    dialogs.clear();
    pickData(w, QStringLiteral("cboExisting"), cat.gAlphaPos[kSalt]);
    click(w, QStringLiteral("optAddEdit(1)"));
    // Switching to Add clears the used-in list of the spice picked before.
    EXPECT_FALSE(shown(w, QStringLiteral("cboUsedIn"))); // no list of the spice picked before
    EXPECT_FALSE(enter->isEnabled());
    child<QLineEdit>(w, QStringLiteral("Text1"))->setText(QStringLiteral("Baker's Cinnamon"));
    EXPECT_FALSE(enter->isEnabled());
    sodium->setText(QStringLiteral("0"));
    EXPECT_TRUE(enter->isEnabled());
    child<QLineEdit>(w, QStringLiteral("Text1"))->setText(QStringLiteral("Baker's Cinnamon"));
    sodium->setText(QStringLiteral("abc"));
    enter->click();
    EXPECT_EQ(dialogs.last(), QStringLiteral("Type a number, such as 2325 or 0.5, into Sodium Content (mg per tsp)."));
    // The spice editor marks a bad box in orange, (255, 192, 128), where the ingredient editor
    // uses yellow.
    EXPECT_EQ(sodium->palette().color(QPalette::Base), QColor(255, 192, 128));
    // Numbers no Single holds and names longer than the field are refused
    // before anything is written.
    const int spices = int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Spices")).toInt());
    sodium->setText(QStringLiteral("1e999"));
    enter->click();
    EXPECT_EQ(dialogs.last(), spice::message(4));
    auto *name = child<QLineEdit>(w, QStringLiteral("Text1"));
    // 256 characters is too long for the name, and the name box is marked.
    name->setText(QString(256, u'c'));
    sodium->setText(QStringLiteral("1"));
    enter->click();
    EXPECT_EQ(dialogs.last(), spice::message(5));
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(255, 192, 128));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Spices")).toInt(), spices);
    name->setText(QStringLiteral("Baker's Cinnamon"));
    enter->click();
    EXPECT_EQ(dialogs.last(), QStringLiteral("Baker's Cinnamon added to database"));
    auto *existing = child<QComboBox>(w, QStringLiteral("cboExisting"));
    EXPECT_EQ(existing->itemText(existing->count() - 1), QStringLiteral("Baker's Cinnamon"));
    // The new spice takes the last spice position, and its name is looked up through that
    // position.
    EXPECT_EQ(cat.gName[size_t(cat.gAlphaID[size_t(cat.gLastSpicePos)])], QStringLiteral("Baker's Cinnamon"));

    // The close box returns to the main menu.
    w->close();
    QCoreApplication::processEvents();
    // Closing the window with the close box brings the main menu back.
    EXPECT_TRUE(host.find(FormId::Splash));
    EXPECT_FALSE(host.find(FormId::AddSpice));
}
