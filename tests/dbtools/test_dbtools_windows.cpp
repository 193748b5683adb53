/*
 * Drives the database tool windows through a WindowHost over a SynchSetup program. The tests cover
 * synchronizing from the main menu, the download window handing its address to the desktop, and
 * the reconcile window repointing entree ingredient lines. Messages shown to the user are
 * collected in the app's dialogs, and addresses handed to the desktop in its shell's targets; the
 * tests read both lists. Each fixture closes its forms and delivers the deferred deletions in
 * TearDown. ReconcileWindow starts a second TestApp and host over the same database, set up as the
 * developer, so that its first main-menu showing loads the extra entrees.
 */
#include "synch_fixture.h"
#include "window_test.h"
#include "app/frm_splash.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "dbtools/frm_www.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order: s first, which also loads the program, then dialogs and
// host, which both refer into s.
class DbToolsWindows : public testing::Test {
protected:
    void SetUp() override
    {
        // With this off, modal windows return at once, so a test can go on clicking after opening
        // one.
        host.modalBlocks = false;
        registerAllForms(host);
        ended = false;
        // Ending the program only sets the flag, so a test can check that it would end while the
        // process keeps running.
        host.onEndProgram = [this] { ended = true; };
    }
    void TearDown() override
    {
        for (FormId id : {FormId::Splash, FormId::Synch, FormId::WWW, FormId::Reconcile})
            host.close(id);
        // No event loop runs between tests, so deletions posted with deleteLater while closing are
        // delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns null if the shown form is not a frmSplash.
    frmSplash *menu() { return qobject_cast<frmSplash *>(host.show(FormId::Splash)); }
    // Looks the widget up by object name inside whichever form of that id is open at the moment.
    template <typename T> T *child(FormId form, const QString &name) { return ui::child<T>(host.find(form), name); }
    void click(FormId form, const QString &name) { child<QPushButton>(form, name)->click(); }

    // Declared before dialogs and host, which bind to its members, so it must stay first.
    SynchSetup s;
    ScriptedDialogs &dialogs = s.app.dialogs;
    WindowHost host{s.st};
    bool ended = false;
};

TEST_F(DbToolsWindows, SynchronizeMergesAndEndsTheProgram)
{
    // After this, update.mdb holds the shipped records plus, from the next line, one new spice,
    // 25001.
    s.makeUpdate();
    s.update(QStringLiteral("INSERT INTO Spices (ID, Name) VALUES (25001, 'Cumin')"));
    // Opening the synchronize window takes the place of the main menu, as the next two checks
    // show.
    menu()->button(QStringLiteral("cmdSynch"))->click();
    ASSERT_TRUE(host.find(FormId::Synch));
    EXPECT_FALSE(host.find(FormId::Splash));
    EXPECT_EQ(host.find(FormId::Synch)->windowTitle(), QStringLiteral("Synchronize Data Bases"));
    EXPECT_TRUE(child<QLabel>(FormId::Synch, QStringLiteral("Label1"))->text().contains(QStringLiteral("directory")));
    // Button 1 runs the synchronization.
    click(FormId::Synch, QStringLiteral("cmdSynch(1)"));
    // Only the last three messages are compared: the added spice's name, the count per table, and
    // the closing notice.
    EXPECT_EQ(dialogs.messages.mid(dialogs.messages.size() - 3),
              QStringList({QStringLiteral("Cumin Added"), QStringLiteral("1 Spices Added"),
                           QStringLiteral("Databases are synchronized.  Re-start program to work with updates")}));
    EXPECT_TRUE(ended);
    // The spice from the update file now sits in the program's own database.
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT Name FROM Spices WHERE ID = 25001")).toString(),
              QStringLiteral("Cumin"));
}

TEST_F(DbToolsWindows, AFailedSynchronizationKeepsTheWindowAndTheProgram)
{
    menu()->button(QStringLiteral("cmdSynch"))->click();
    // makeUpdate was never called, so there is no update.mdb to read.
    click(FormId::Synch, QStringLiteral("cmdSynch(1)")); // no update file
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("nothing was imported")));
    EXPECT_FALSE(ended);
    EXPECT_TRUE(host.find(FormId::Synch));
    // Cancel returns to the main menu and opens no file.
    click(FormId::Synch, QStringLiteral("cmdSynch(2)"));
    // Cancel adds no second message.
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_FALSE(host.find(FormId::Synch));
    EXPECT_TRUE(host.find(FormId::Splash));
}

TEST_F(DbToolsWindows, DownloadUpdatesHandsThePageToTheBrowserOncePerOpening)
{
    frmSplash *m = menu();
    QPushButton *online = m->button(QStringLiteral("cmdOnline"));
    ASSERT_TRUE(online->isEnabled());
    online->click();
    ASSERT_TRUE(host.find(FormId::WWW));
    EXPECT_EQ(host.find(FormId::WWW)->windowTitle(), QStringLiteral("Download Online Updates"));
    EXPECT_TRUE(frmWWW::address().endsWith(QStringLiteral("/updates/")));
    // Opening the window hands the address to the desktop once; shell.targets records each
    // hand-off.
    EXPECT_EQ(s.app.shell.targets, QStringList{frmWWW::address()});
    EXPECT_TRUE(child<QLabel>(FormId::WWW, QStringLiteral("lblAddress"))->text().contains(frmWWW::address()));
    // A click while the window is open only raises it, so the count stays at one.
    online->click(); // raised, not opened again
    EXPECT_EQ(s.app.shell.targets.size(), 1);
    // Unlike synchronizing, the main menu stays open beside this window.
    EXPECT_EQ(host.find(FormId::Splash), m);
    EXPECT_TRUE(m->isVisible());

    host.close(FormId::WWW);
    EXPECT_TRUE(m->isVisible());
    online->click();
    // After a close, the next opening hands the address over again, so the count becomes two.
    EXPECT_EQ(s.app.shell.targets.size(), 2);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(child<QLabel>(FormId::WWW, QStringLiteral("lblIntro"))->text().contains(QStringLiteral("was opened")));

    // A desktop without a browser: why, and the address to open elsewhere;
    // the window no longer says the page was opened.
    host.close(FormId::WWW);
    // From here the desktop refuses, giving the reason set on the next line.
    s.app.shell.accept = false;
    s.app.shell.refusal = QStringLiteral("The desktop has no web browser to open it.");
    // The expected message joins the address and the desktop's reason.
    const QString noBrowser = QStringLiteral("The update page could not be handed to a web browser. Open this "
                                             "address in a browser:\n%1\nThe desktop has no web browser to open it.")
                                  .arg(frmWWW::address());
    // Third hand-off; this one is refused, so the first message appears.
    online->click();
    EXPECT_EQ(dialogs.messages, QStringList{noBrowser});
    EXPECT_TRUE(host.find(FormId::WWW));
    EXPECT_EQ(child<QLabel>(FormId::WWW, QStringLiteral("lblIntro"))->text(),
              QStringLiteral("Open this address in a web browser:"));
    // Its address, clicked, is handed over again, and a failure told again.
    emit child<QLabel>(FormId::WWW, QStringLiteral("lblAddress"))->linkActivated(frmWWW::address());
    // Four hand-offs: two accepted, the refused opening, and the click on the link.
    EXPECT_EQ(s.app.shell.targets.size(), 4);
    EXPECT_EQ(dialogs.messages, QStringList({noBrowser, noBrowser}));

    // The desktop's answer may come a moment later, to the window or after
    // it was closed.
    auto intro = [&] { return child<QLabel>(FormId::WWW, QStringLiteral("lblIntro"))->text(); };
    host.close(FormId::WWW);
    // The desktop's answer now waits until shell.answer is called.
    s.app.shell.later = true;
    online->click();
    // Until the answer comes, the window still reads as opened and no new message appears.
    EXPECT_TRUE(intro().contains(QStringLiteral("was opened")));
    EXPECT_EQ(dialogs.messages.size(), 2);
    // The late refusal reaches the open window, which changes its intro, and adds a third message.
    s.app.shell.answer();
    EXPECT_EQ(intro(), QStringLiteral("Open this address in a web browser:"));
    EXPECT_EQ(dialogs.messages.size(), 3);
    // This opening also awaits its answer, but its window is closed and deleted first.
    host.close(FormId::WWW);
    online->click();
    host.close(FormId::WWW);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(host.find(FormId::WWW));
    // The answer arrives after its window is gone.
    s.app.shell.answer();
    // The refusal is still reported once, making four messages, although no window is left to
    // change.
    EXPECT_EQ(dialogs.messages, QStringList({noBrowser, noBrowser, noBrowser, noBrowser}));
}

// Its SetUp and TearDown replace the base ones, so these tests work through fresh and h, not the
// base host.
class ReconcileWindow : public DbToolsWindows {
protected:
    void SetUp() override
    {
        // A fresh start as the developer, over entrees with lines.
        s.db.addIngredient(7, QStringLiteral("Cheese"));
        s.db.addEntree(10002, QStringLiteral("Apple Pie"),
                       {{QStringLiteral("Number of Ingredients"), 3},
                        {QStringLiteral("Ingredient 1"), QStringLiteral("7")},
                        {QStringLiteral("Ingredient Name 1"), QStringLiteral("1 cup Cheese")},
                        {QStringLiteral("Ingredient 2"), QStringLiteral("0")},
                        {QStringLiteral("Ingredient Name 2"), QStringLiteral("1 tsp Mystery")},
                        {QStringLiteral("Ingredient 3"), QStringLiteral("25000")},
                        {QStringLiteral("Ingredient Name 3"), QStringLiteral("1 tsp Salt")}});
        // An entree with no lines; shown last, since the tests see the entrees ordered Apple Pie,
        // Stew, Zucchini Bake.
        s.db.addEntree(10003, QStringLiteral("Zucchini Bake"));
        s.db.addSpice(25005, QStringLiteral("Anise"));
        // The developer's settings make the main menu offer cmdReconcile.
        s.db.setSettings(AppState::developerName());
        // Made after the records were added, so its first load sees them.
        fresh = std::make_unique<TestApp>(s.db);
        h = std::make_unique<WindowHost>(*fresh->st);
        h->modalBlocks = false;
        // The same non-blocking, all-forms setup that the base SetUp gives host.
        registerAllForms(*h);
    }
    // The main menu's first showing loads the catalogue.
    frmSplash *start() { return qobject_cast<frmSplash *>(h->show(FormId::Splash)); }
    // Clicks a button in the reconcile window.
    void press(const QString &name) { w<QPushButton>(name)->click(); }
    void TearDown() override
    {
        // h is closed before its state is released; fresh and h are declared in this order so that
        // h is destroyed first.
        h->close(FormId::Reconcile);
        h->close(FormId::Splash);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename T> T *w(const QString &name) { return ui::child<T>(h->find(FormId::Reconcile), name); }
    QString label(const QString &n) { return w<QLabel>(n)->text(); }
    QString box(const QString &n) { return w<QLineEdit>(n)->text(); }
    bool hidden(const QString &n) { return w<QWidget>(n)->isHidden(); }
    // Emits activated as a user's pick would, rather than only setting the index. A failed ASSERT
    // here returns from choose, not from the test.
    void choose(int line, const QString &name)
    {
        auto *c = w<QComboBox>(QStringLiteral("cboName(%1)").arg(line));
        const int i = c->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        emit c->activated(i);
    }
    std::unique_ptr<TestApp> fresh;
    std::unique_ptr<WindowHost> h;
};

TEST_F(ReconcileWindow, OpensFromTheDevelopersMenuOnTheFirstEntree)
{
    frmSplash *m = start();
    QPushButton *b = m->button(QStringLiteral("cmdReconcile"));
    ASSERT_TRUE(b->isVisibleTo(m) && b->isEnabled());
    b->click();
    ASSERT_TRUE(h->find(FormId::Reconcile));
    EXPECT_FALSE(h->find(FormId::Splash));
    // The window keeps its title "Form1".
    EXPECT_EQ(h->find(FormId::Reconcile)->windowTitle(), QStringLiteral("Form1"));
    // Fits a 1366x768 screen less its panel.
    const QSize least = h->find(FormId::Reconcile)->minimumSizeHint();
    // The 728 is the 768-pixel height less 40 pixels of panel.
    EXPECT_TRUE(least.width() <= 1366 && least.height() <= 728) << least.width() << "x" << least.height();
    EXPECT_EQ(w<QComboBox>(QStringLiteral("cboEntree"))->currentText(), QStringLiteral("Apple Pie"));
    EXPECT_EQ(box(QStringLiteral("txtCounter")), QStringLiteral("Entree 1 out of 3"));
    // Line 1: an ingredient; line 2 unmatched (its list hidden); line 3 ID 25000.
    EXPECT_EQ(label(QStringLiteral("lblName(1)")), QStringLiteral("1 cup Cheese"));
    EXPECT_EQ(label(QStringLiteral("lblIDNum(1)")), QStringLiteral("7"));
    EXPECT_EQ(box(QStringLiteral("txtNewID(1)")), QStringLiteral("3")); // Apple, Bread, Cheese
    EXPECT_EQ(w<QComboBox>(QStringLiteral("cboName(1)"))->currentText(), QStringLiteral("Cheese"));
    EXPECT_TRUE(hidden(QStringLiteral("cboName(2)")));
    EXPECT_FALSE(hidden(QStringLiteral("txtNewID(2)")));
    // A spice line has no ingredient position, so its box shows 0.
    EXPECT_EQ(box(QStringLiteral("txtNewID(3)")), QStringLiteral("0"));
    EXPECT_TRUE(hidden(QStringLiteral("lblName(4)")) && hidden(QStringLiteral("cboName(4)")));

    // The last entree has no lines; > on the last shows it again.
    press(QStringLiteral("cmdLast"));
    // Next on the last entree stays there and redraws it.
    press(QStringLiteral("cmdNext"));
    EXPECT_EQ(box(QStringLiteral("txtCounter")), QStringLiteral("Entree 3 out of 3"));
    EXPECT_TRUE(hidden(QStringLiteral("lblName(1)")));
    // Going back to the main menu leaves it open in the host.
    press(QStringLiteral("cmdMain"));
    EXPECT_TRUE(h->find(FormId::Splash));
}

TEST_F(ReconcileWindow, ChoosingANameRepointsTheLine)
{
    start()->button(QStringLiteral("cmdReconcile"))->click();
    choose(1, QStringLiteral("Bread"));
    // Bread is ingredient 2 and also second in the list, so both show 2.
    EXPECT_EQ(label(QStringLiteral("lblIDNum(1)")), QStringLiteral("2"));
    EXPECT_EQ(box(QStringLiteral("txtNewID(1)")), QStringLiteral("2"));
    // The catalogue in memory and the database row both change.
    EXPECT_EQ(fresh->st->cat.gEntreeIngr(10002, 1, 4), QStringLiteral("2"));
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT [Ingredient 1] FROM Entree WHERE [Entree ID] = 10002")).toString(),
              QStringLiteral("2"));

    // The spice lists repair the unmatched line.
    press(QStringLiteral("cmdRecipe"));
    // With the spice lists, only the unmatched line shows a list.
    EXPECT_FALSE(hidden(QStringLiteral("cboName(2)")));
    EXPECT_TRUE(hidden(QStringLiteral("cboName(1)")));
    // Both spices, in name order.
    EXPECT_EQ(w<QComboBox>(QStringLiteral("cboName(2)"))->count(), 2); // Anise, Salt
    choose(2, QStringLiteral("Anise"));
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT [Ingredient 2] FROM Entree WHERE [Entree ID] = 10002")).toString(),
              QStringLiteral("25005"));
    EXPECT_EQ(box(QStringLiteral("txtNewID(2)")), QStringLiteral("0")); // a spice is no ingredient position
    press(QStringLiteral("cmdFirst"));
    // Once the entree is shown again, the line's box shows the spice's ID.
    EXPECT_EQ(box(QStringLiteral("txtNewID(2)")), QStringLiteral("25005"));
    // Neither program showed a message.
    EXPECT_TRUE(dialogs.messages.isEmpty() && fresh->dialogs.messages.isEmpty());
}

// Another running copy changed the entree's lines: a name chosen then is
// not stored, and the line goes on showing what it holds.
TEST_F(ReconcileWindow, ANameChosenOnLinesAnotherCopyChangedIsNotShownAsStored)
{
    start()->button(QStringLiteral("cmdReconcile"))->click();
    // Changes a different line of the same entree directly in the database after the window has
    // read it.
    s.db.exec(QStringLiteral("UPDATE Entree SET [Ingredient Name 2] = 'their line' WHERE [Entree ID] = 10002"));
    choose(1, QStringLiteral("Bread"));
    // The warning goes to fresh's dialogs, the program whose window made the choice.
    ASSERT_EQ(fresh->dialogs.messages.size(), 1);
    EXPECT_TRUE(fresh->dialogs.messages[0].contains(QStringLiteral("changed by another program")));
    // The database, the catalogue and the window all keep ingredient 7, Cheese at position 3.
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT [Ingredient 1] FROM Entree WHERE [Entree ID] = 10002")).toString(),
              QStringLiteral("7"));
    EXPECT_EQ(fresh->st->cat.gEntreeIngr(10002, 1, 4), QStringLiteral("7"));
    EXPECT_EQ(label(QStringLiteral("lblIDNum(1)")), QStringLiteral("7"));
    EXPECT_EQ(box(QStringLiteral("txtNewID(1)")), QStringLiteral("3"));
    EXPECT_EQ(w<QComboBox>(QStringLiteral("cboName(1)"))->currentText(), QStringLiteral("Cheese"));
}

// A typed name is only a choice when it names an entry: Enter on a name
// that matches nothing, or leaving the box, puts back the stored line's
// name and writes nothing.
TEST_F(ReconcileWindow, ATypedNameThatMatchesNothingGoesBackToTheStoredOne)
{
    start()->button(QStringLiteral("cmdReconcile"))->click();
    Form *f = h->find(FormId::Reconcile);
    f->show();
    f->activateWindow();
    // Focus changes only reach widgets of the active window, so the leave-the-box steps below need
    // it active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    auto *c = w<QComboBox>(QStringLiteral("cboName(1)"));
    const auto stored = [&] {
        return s.db.scalar(QStringLiteral("SELECT [Ingredient 1] FROM Entree WHERE [Entree ID] = 10002")).toString();
    };
    // Selecting all first makes the typed text replace the shown name rather than add to it.
    const auto type = [&](const QString &text) {
        c->setFocus();
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), text);
    };
    type(QStringLiteral("Chocolate"));
    QTest::keyClick(c->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(c->currentText(), QStringLiteral("Cheese"));
    EXPECT_EQ(label(QStringLiteral("lblIDNum(1)")), QStringLiteral("7"));
    EXPECT_EQ(box(QStringLiteral("txtNewID(1)")), QStringLiteral("3"));
    EXPECT_EQ(fresh->st->cat.gEntreeIngr(10002, 1, 4), QStringLiteral("7"));
    EXPECT_EQ(stored(), QStringLiteral("7"));

    // Typed and left without Enter: the stored name comes back.
    type(QStringLiteral("Xyz"));
    // Moving focus away from the box without Enter also counts as leaving it.
    w<QLineEdit>(QStringLiteral("txtNewID(1)"))->setFocus();
    EXPECT_EQ(c->currentText(), QStringLiteral("Cheese"));
    EXPECT_EQ(stored(), QStringLiteral("7"));

    // A typed name that matches an entry is a choice, and stays.
    type(QStringLiteral("Bread"));
    QTest::keyClick(c->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(c->currentText(), QStringLiteral("Bread"));
    EXPECT_EQ(label(QStringLiteral("lblIDNum(1)")), QStringLiteral("2"));
    EXPECT_EQ(stored(), QStringLiteral("2"));
    // Leaving after a real choice keeps that choice.
    w<QLineEdit>(QStringLiteral("txtNewID(1)"))->setFocus();
    EXPECT_EQ(c->currentText(), QStringLiteral("Bread"));

    // With the spice lists, a spice chosen on the unmatched line stays too.
    press(QStringLiteral("cmdRecipe"));
    auto *spice = w<QComboBox>(QStringLiteral("cboName(2)"));
    spice->setFocus();
    // The spice box is empty, so the name is typed without selecting first.
    QTest::keyClicks(spice->lineEdit(), QStringLiteral("Anise"));
    QTest::keyClick(spice->lineEdit(), Qt::Key_Return);
    w<QLineEdit>(QStringLiteral("txtNewID(2)"))->setFocus();
    EXPECT_EQ(spice->currentText(), QStringLiteral("Anise"));
    // The spice's ID, 25005, now heads the line.
    EXPECT_EQ(label(QStringLiteral("lblIDNum(2)")), QStringLiteral("25005"));
    EXPECT_TRUE(fresh->dialogs.messages.isEmpty());
}

// The counter shows its whole text at the largest count, and the columns
// stay in place when the spice lists hide every name list of an entree.
TEST_F(ReconcileWindow, TheCounterAndTheColumnsKeepTheirRoom)
{
    start()->button(QStringLiteral("cmdReconcile"))->click();
    Form *f = h->find(FormId::Reconcile);
    f->show();
    // Lets the shown window lay out, so that widths are real.
    QCoreApplication::processEvents();
    auto *counter = w<QLineEdit>(QStringLiteral("txtCounter"));
    const int frame = counter->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, counter);
    const int room = counter->width() - 2 * frame - 4; // less the frame and the text margins
    // From the fixture's own count up to five-digit counts.
    for (const char *text : {"Entree 1 out of 3", "Entree 106 out of 106", "Entree 15000 out of 15000"})
        EXPECT_LE(counter->fontMetrics().horizontalAdvance(QString::fromLatin1(text)), room) << text;

    // Apple Pie shows a five-digit ID and its name lists; Stew, with the
    // spice lists, a one-digit ID and none.
    const auto columns = [&] {
        QCoreApplication::processEvents();
        QList<int> x;
        for (int c = 0; c < 4; ++c)
            x << w<QWidget>(QStringLiteral("lblHeading(%1)").arg(c))->x();
        return x;
    };
    const QList<int> before = columns();
    press(QStringLiteral("cmdNext"));
    // Stew's only line has a one-digit ID and no name list with the spice lists on, the case that
    // could shift the columns.
    press(QStringLiteral("cmdRecipe"));
    EXPECT_TRUE(hidden(QStringLiteral("cboName(1)")));
    // Both entrees give the same column positions.
    EXPECT_EQ(columns(), before);
}

} // namespace
