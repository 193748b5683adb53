/*
 * Tests the main menu and the small windows it opens by clicking their buttons and menu items.
 * Each test then checks what the WindowHost still holds and what the fake dialogs and shell
 * recorded. The Menu fixture registers every form, then can put a StubForm over chosen ids so a
 * tool opens without running its own code. Settings written to the TestDb beforehand decide which
 * buttons and help entries the menu offers.
 */
#include "window_test.h"
#include "app/form.h"
#include "app/frm_splash.h"
#include "app/help_menu.h"
#include "app/registry.h"
#include "app/small_forms.h"
#include "app/window_host.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so app exists before host takes its state.
struct Menu {
    explicit Menu(TestDb &db) : app(db), host(*app.st)
    {
        registerAllForms(host);
        host.modalBlocks = false;
    }
    // Delegates first, so each stub is registered after the real form for the same id.
    Menu(TestDb &db, std::initializer_list<FormId> stubbed) : Menu(db)
    {
        for (FormId id : stubbed)
            stub(id);
    }
    // Gives null if the Splash form shown is not a frmSplash.
    frmSplash *open() { return qobject_cast<frmSplash *>(host.show(FormId::Splash)); }
    void stub(FormId id)
    {
        // The id is captured by value; each show builds a new StubForm for it.
        host.registerForm(id, [id](AppState &st) -> Form * { return new StubForm(st, id); });
    }
    TestApp app;
    WindowHost host;
};

// This host gets no registerAllForms, so only the menu and the daily planner exist and buttons for
// other tools must be disabled.
TEST(MainMenu, OnlyToolsThatExistAreOffered)
{
    TestDb db;
    db.setSettings();
    // A program of the main menu and the daily planner only.
    TestApp app(db);
    WindowHost host(*app.st);
    host.registerForm(FormId::Splash, [](AppState &st) -> Form * { return new frmSplash(st); });
    host.registerForm(FormId::MealPlanner,
                      [](AppState &st) -> Form * { return new StubForm(st, FormId::MealPlanner); });
    auto *w = qobject_cast<frmSplash *>(host.show(FormId::Splash));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Main Menu"));
    EXPECT_TRUE(w->button(QStringLiteral("cmdLoad"))->isEnabled());
    EXPECT_FALSE(w->button(QStringLiteral("cmdGrocery"))->isEnabled());
    EXPECT_FALSE(w->button(QStringLiteral("cmdSynch"))->isEnabled());
    // isVisibleTo checks the button against the menu itself, so the result does not depend on the
    // menu being on screen.
    EXPECT_FALSE(w->button(QStringLiteral("cmdVorn"))->isVisibleTo(w));
}

TEST(MainMenu, OpeningAPlannerSetsItsFlagAndClosesTheMenu)
{
    TestDb db;
    db.setSettings();
    Menu m(db);
    m.stub(FormId::MealPlanner);
    frmSplash *w = m.open();
    w->button(QStringLiteral("cmdLoad"))->click();
    EXPECT_TRUE(m.app.st->gWindowOpen[2]);
    EXPECT_TRUE(m.host.find(FormId::MealPlanner));
    EXPECT_FALSE(m.host.find(FormId::Splash));
}

TEST(MainMenu, MultiTaskHidesTheMenuAndOnlineLeavesItOpen)
{
    TestDb db;
    db.setSettings();
    Menu m(db);
    m.stub(FormId::MultiTask);
    m.stub(FormId::WWW);
    frmSplash *w = m.open();
    w->button(QStringLiteral("cmdOnline"))->click();
    EXPECT_TRUE(w->isVisible());
    w->button(QStringLiteral("cmdMultiTask"))->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m.host.find(FormId::Splash), w); // still loaded, shown again without a new load
}

// The main menu comes back where the user last put it, whether a tool
// closed it (and its return makes it anew) or hid it; a menu put partly off
// the free area comes back within it.
TEST(MainMenu, ComesBackWhereItWas)
{
    TestDb db;
    db.setSettings();
    Menu m(db, {FormId::Cookbook, FormId::MultiTask});
    frmSplash *w = m.open();
    // Opens the tool from the menu, returns from it, and gives the menu's place.
    auto back = [&](FormId tool) {
        w->button(QLatin1String(tool == FormId::Cookbook ? "cmdCookbook" : "cmdMultiTask"))->click();
        m.host.find(tool)->returnToMainMenu();
        // Runs pending deleteLater calls so that a menu the tool closed is really gone before it
        // is looked up again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Looked up again, because returning from a tool that closed the menu makes a new one.
        w = m.host.findAs<frmSplash>(FormId::Splash);
        return w ? w->pos() : QPoint(-1, -1);
    };
    w->move(250, 180);
    EXPECT_EQ(back(FormId::Cookbook), QPoint(250, 180));
    w->move(300, 200);
    // Kept to show that the multi-task tool only hides the menu and the same object comes back.
    frmSplash *hidden = w;
    EXPECT_EQ(back(FormId::MultiTask), QPoint(300, 200));
    EXPECT_EQ(w, hidden);
    // A menu made anew still takes the place the hidden one last had.
    EXPECT_EQ(back(FormId::Cookbook), QPoint(300, 200));

    const QRect free = w->screen()->availableGeometry();
    // Put against the free area's bottom right corner, wholly on it: kept.
    const QPoint corner = free.bottomRight() - QPoint(w->frameGeometry().width(), w->frameGeometry().height()) +
                          QPoint(1, 1) + (w->pos() - w->frameGeometry().topLeft());
    w->move(corner);
    ASSERT_TRUE(free.contains(w->frameGeometry()));
    EXPECT_EQ(back(FormId::Cookbook), corner);

    // Leaves part of the menu past the free area's right edge. On return x must be pulled back
    // inside while y stays 200.
    w->move(free.right() - 100, 200);
    back(FormId::Cookbook);
    EXPECT_TRUE(free.contains(w->frameGeometry())) << w->x();
    EXPECT_EQ(w->y(), 200);
}

TEST(MainMenu, SpiceEditorOpensWithNeitherChoiceSelected)
{
    TestDb db;
    db.setSettings();
    Menu m(db);
    // The stub starts with optAddEdit(1) checked, so finding optAddEdit(0) checked afterwards
    // shows that opening from the menu moved the selection.
    m.host.registerForm(FormId::AddSpice, [](AppState &st) -> Form * {
        auto *f = new StubForm(st, FormId::AddSpice);
        for (int i = 0; i <= 2; ++i) {
            auto *o = new QRadioButton(f);
            o->setObjectName(QStringLiteral("optAddEdit(%1)").arg(i));
        }
        f->findChild<QRadioButton *>(QStringLiteral("optAddEdit(1)"))->setChecked(true);
        return f;
    });
    frmSplash *w = m.open();
    w->button(QStringLiteral("cmdAddSpice"))->click();
    Form *spice = m.host.find(FormId::AddSpice);
    ASSERT_TRUE(spice);
    EXPECT_EQ(m.app.st->gSpiceMode, 1);
    EXPECT_EQ(spice->windowTitle(), QStringLiteral("Add a Spice or Extract"));
    EXPECT_TRUE(spice->findChild<QRadioButton *>(QStringLiteral("optAddEdit(0)"))->isChecked());
    EXPECT_FALSE(m.host.find(FormId::Splash));
}

TEST(MainMenu, DeveloperSeesTheHiddenButtons)
{
    TestDb db;
    // With this user name set, the hidden cmdVorn button shows, and clicking it gives three
    // instruction messages.
    db.setSettings(QStringLiteral("Vuve Ver Odero"));
    Menu m(db);
    frmSplash *w = m.open();
    EXPECT_TRUE(w->button(QStringLiteral("cmdVorn"))->isVisibleTo(w));
    w->button(QStringLiteral("cmdVorn"))->click();
    EXPECT_EQ(m.app.dialogs.messages,
              QStringList({QStringLiteral("Create a copy of ingredient.mdb - re-label it 'update.mdb'"),
                           QStringLiteral("Open update.mdb"), QStringLiteral("Change table 'WhoAmI' to 'user'")}));
}

TEST(MainMenu, HelpDocumentsAndVideos)
{
    TestDb db;
    db.setSettings(QString(), true, true, QStringLiteral("/media/cd"));
    // Creates an empty help0.pdf so the first help entry finds its file. The second entry's file
    // is never made and must be named in a message.
    QFile doc(db.dir() + QStringLiteral("help0.pdf"));
    doc.open(QIODevice::WriteOnly);
    doc.close();
    Menu m(db);
    frmSplash *w = m.open();
    w->helpItem(1)->trigger();
    EXPECT_EQ(m.app.shell.targets.value(0), QStringLiteral("help0.pdf"));
    w->helpItem(2)->trigger(); // help0a.pdf is not there
    EXPECT_EQ(m.app.dialogs.messages.value(0).contains(QStringLiteral("\"help0a.pdf\"")), true);

    // Entries 8 and 6 play Video3 and Video1 from the drive in the settings. The reminder must
    // appear once over both plays.
    ASSERT_TRUE(w->helpItem(8)->isEnabled());
    w->helpItem(8)->trigger();
    w->helpItem(6)->trigger();
    EXPECT_EQ(m.app.dialogs.messages.count(QString::fromLatin1(kVideoReminder)), 1);
    EXPECT_TRUE(m.app.shell.requests.contains(QStringLiteral("/media/cd|Video3.avi")));
    EXPECT_TRUE(m.app.shell.requests.contains(QStringLiteral("/media/cd|Video1.avi")));

    // A video the desktop cannot open is told, with the file and why.
    m.app.shell.accept = false;
    m.app.shell.refusal = QStringLiteral("The file is not there.");
    w->helpItem(7)->trigger();
    EXPECT_EQ(m.app.dialogs.messages.last(),
              QStringLiteral("The video %1 could not be opened. The file is not there.")
                  .arg(QDir::toNativeSeparators(QStringLiteral("/media/cd/Video2.avi"))));
}

TEST(MainMenu, VideosOffKeepTheirEntriesGreyed)
{
    TestDb db;
    db.setSettings();
    Menu m(db);
    frmSplash *w = m.open();
    // Default settings switch the videos off, so their entries are greyed and no drive chooser
    // opens.
    for (int i : {6, 7, 8, 9, 10, 11, 13})
        EXPECT_FALSE(w->helpItem(i)->isEnabled()) << i;
    EXPECT_TRUE(w->helpItem(1)->isEnabled());
    EXPECT_FALSE(m.host.find(FormId::LoadVideo));
}

TEST(DriveChooser, ShownWhileNoDriveIsChosenAndStoresTheChoice)
{
    TestDb db;
    db.setSettings(QString(), true, true, QStringLiteral("none"));
    db.exec(QStringLiteral("UPDATE WhoAmI SET ID = 7")); // the row the loader reads need not be row 1
    Menu m(db);
    m.open();
    Form *chooser = m.host.find(FormId::LoadVideo);
    ASSERT_TRUE(chooser);
    auto *drives = chooser->findChild<QComboBox *>(QStringLiteral("drvDriveBox"));
    // The name holds an apostrophe and must be stored exactly as picked. The pick alone sets gCD
    // before OK is clicked.
    drives->addItem(QStringLiteral("/media/Bob's CD"));
    drives->setCurrentIndex(drives->count() - 1);
    EXPECT_EQ(m.app.st->gCD, QStringLiteral("/media/Bob's CD"));
    chooser->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CD FROM WhoAmI WHERE ID = 7")).toString(), QStringLiteral("/media/Bob's CD"));
}

TEST(DriveChooser, CancelKeepsThePickedDriveForThisRunOnly)
{
    TestDb db;
    // Upper-case NONE also counts as no drive chosen.
    db.setSettings(QString(), true, true, QStringLiteral("NONE"));
    Menu m(db);
    m.open();
    Form *chooser = m.host.find(FormId::LoadVideo);
    ASSERT_TRUE(chooser);
    auto *drives = chooser->findChild<QComboBox *>(QStringLiteral("drvDriveBox"));
    drives->addItem(QStringLiteral("/media/cd"));
    drives->setCurrentIndex(drives->count() - 1);
    // Cancel closes the chooser and keeps the pick in memory only; the stored CD stays NONE.
    chooser->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    EXPECT_FALSE(m.host.find(FormId::LoadVideo));
    EXPECT_EQ(m.app.st->gCD, QStringLiteral("/media/cd"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CD FROM WhoAmI")).toString(), QStringLiteral("NONE"));
}

TEST(DriveChooser, AFailedWriteIsReported)
{
    TestDb db;
    db.setSettings(QString(), true, true, QStringLiteral("D:"));
    Menu m(db);
    m.open();
    auto *chooser = qobject_cast<frmLoadVideo *>(m.host.show(FormId::LoadVideo, true));
    ASSERT_TRUE(chooser);
    // With the database file removed, the write on OK fails; one message is expected and the
    // program keeps running.
    QFile::remove(db.path());
    chooser->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(m.app.dialogs.messages.size(), 1);
    EXPECT_FALSE(m.host.ending());
}

TEST(QuitWindow, OnlyAConfirmedYesEndsTheProgram)
{
    TestDb db;
    db.setSettings();
    Menu m(db);
    m.open();
    // The exit button's text follows the choice: a prompt until one is made, then Quit or Take me
    // back!.
    Form *q = m.host.show(FormId::Quit, true);
    auto *exit = q->findChild<QPushButton *>(QStringLiteral("cmdExit"));
    EXPECT_EQ(exit->text(), QStringLiteral("Make a selection and click here"));
    q->findChild<QRadioButton *>(QStringLiteral("optYesNo(2)"))->click();
    EXPECT_EQ(exit->text(), QStringLiteral("Quit"));
    q->findChild<QRadioButton *>(QStringLiteral("optYesNo(1)"))->click();
    EXPECT_EQ(exit->text(), QStringLiteral("Take me back!"));
    // With the Take me back! choice, the window closes without ending the program.
    exit->click();
    EXPECT_FALSE(m.host.ending());
    EXPECT_FALSE(m.host.find(FormId::Quit));

    q = m.host.show(FormId::Quit, true);
    q->findChild<QRadioButton *>(QStringLiteral("optYesNo(2)"))->click();
    q->findChild<QPushButton *>(QStringLiteral("cmdExit"))->click();
    EXPECT_TRUE(m.host.ending());
}

TEST(HelpTextWindow, ShowsTheOpenersTextUntilClosed)
{
    TestDb db;
    db.setSettings();
    Menu m(db);
    // Opened directly, with no main menu shown first.
    auto *help = qobject_cast<frmHelp *>(m.host.show(FormId::Help));
    ASSERT_TRUE(help);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Form1"));
    help->setText(QStringLiteral("Serving size: the amount on the label."));
    // A second help button while it is open: the same window, the new text.
    EXPECT_EQ(m.host.show(FormId::Help), help);
    help->setText(QStringLiteral("Brand: the maker's name."));
    EXPECT_EQ(help->findChild<QPlainTextEdit *>(QStringLiteral("txtText"))->toPlainText(),
              QStringLiteral("Brand: the maker's name."));
    help->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    EXPECT_FALSE(m.host.find(FormId::Help));
}

TEST(QuitWindow, TheMainMenusCloseBoxAsksFirst)
{
    TestDb db;
    db.setSettings();
    Menu m(db);
    frmSplash *w = m.open();
    // Closing the menu is turned aside. processEvents lets the quit window appear while the menu
    // stays visible.
    w->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(m.host.find(FormId::Quit));
}

} // namespace
