// The entree editor window over a real database: browsing saves, line
// changes, adding, and how it opens and closes from its callers.
#include "window_test.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "entree_editor/entree_store.h"
#include "entree_editor/frm_main_edit.h"
#include "platform/db.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

class Editor : public testing::Test, protected TestProgram {
protected:
    void SetUp() override
    {
        if (withData) {
            db.addIngredient(101, QStringLiteral("Flour"),
                             {{QStringLiteral("Serving Measurement"), QStringLiteral("Cup")},
                              {QStringLiteral("YN2"), true},
                              {QStringLiteral("Container type"), QStringLiteral("bag")},
                              {QStringLiteral("Category 1"), true},
                              {QStringLiteral("Category 5"), true},
                              {QStringLiteral("Calories"), 400}});
            db.addIngredient(102, QStringLiteral("Eggs"),
                             {{QStringLiteral("Serving Measurement"), QStringLiteral("UNIT")},
                              {QStringLiteral("Unit definition"), QStringLiteral("egg")},
                              {QStringLiteral("Container type"), QStringLiteral("egg")},
                              {QStringLiteral("Category 1"), true}});
            db.addIngredient(103, QStringLiteral("Salt"),
                             {{QStringLiteral("Serving Measurement"), QStringLiteral("pinch")},
                              {QStringLiteral("Category 0"), true}});
            QVariantMap pie{{QStringLiteral("Number of Ingredients"), 3},
                            {QStringLiteral("Serving Descriptor"), QStringLiteral("cup")},
                            {QStringLiteral("Total Servings"), 4}};
            for (int k = 1; k <= 3; ++k) {
                pie.insert(QStringLiteral("Ingredient Name %1").arg(k), QStringLiteral("%1 cup Flour").arg(k));
                pie.insert(QStringLiteral("Ingredient Serving %1").arg(k), QString::number(k));
                pie.insert(QStringLiteral("Ingredient Unit %1").arg(k), QStringLiteral("cup"));
                pie.insert(QStringLiteral("Ingredient %1").arg(k), QStringLiteral("101"));
            }
            db.addEntree(10001, QStringLiteral("Apple Pie"), pie);
            db.addEntree(10002, QStringLiteral("Beef Stew"), {{QStringLiteral("Instructions 1"), QStringLiteral("Stew it.")}});
            db.addEntree(10003, QStringLiteral("Cake"));
        }
        app.load();
        st.gNumEntreeCats = 14;
        host.modalBlocks = false;
        registerAllForms(host);
    }
    void TearDown() override
    {
        for (FormId id : {FormId::MainEdit, FormId::Cookbook, FormId::MultiTask, FormId::Splash, FormId::Quit})
            host.close(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmMainEdit *open()
    {
        st.gEditEntreeCaller = false;
        host.show(FormId::MainEdit);
        return host.findAs<frmMainEdit>(FormId::MainEdit);
    }
    template <typename T> T *child(const QString &name) { return ui::child<T>(host.find(FormId::MainEdit), name); }
    QLineEdit *box(const QString &name) { return child<QLineEdit>(name); }
    void click(const QString &name) { child<QAbstractButton>(name)->click(); }
    void trigger(const QString &name) { child<QAction>(name)->trigger(); }
    bool hidden(const QString &name) { return child<QWidget>(name)->isHidden(); }
    void pick(const QString &combo, int data) { ui::pickData(child<QComboBox>(combo), combo, data); }
    void leave(const QString &name)
    {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(child<QWidget>(name), &out);
    }
    QStringList items(const QString &combo)
    {
        QStringList out;
        auto *c = child<QComboBox>(combo);
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    QVariant stored(int id, const QString &field)
    {
        return db.scalar(QStringLiteral("SELECT [%1] FROM Entree WHERE [Entree ID] = ?").arg(field), {id});
    }
    int rows() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Entree")).toInt(); }
    void breakUpdates()
    {
        db.exec(QStringLiteral("CREATE TRIGGER boom BEFORE UPDATE ON Entree BEGIN SELECT RAISE(ABORT, 'x'); END"));
    }
    static const QString kFailed;

    bool withData = true;
    WindowHost host{st};
};
const QString Editor::kFailed = QStringLiteral("Error!!!  Make sure the database is closed.  Correct and save again.");

TEST_F(Editor, OpensFromTheMainMenuAndSavesBeforeMoving)
{
    Form *menu = host.show(FormId::Splash);
    ASSERT_TRUE(menu);
    menu->findChild<QAbstractButton *>(QStringLiteral("cmdEditEntree"))->click();
    auto *w = host.findAs<frmMainEdit>(FormId::MainEdit);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Add entrees to the data base");
    EXPECT_EQ(box("txtTitle")->text(), "Apple Pie");
    EXPECT_EQ(box("txtCounter")->text(), "Entree 1 out of 3");
    EXPECT_FALSE(hidden("txtItem(3)"));
    EXPECT_TRUE(hidden("txtItem(4)"));
    EXPECT_TRUE(hidden("Line2"));
    EXPECT_EQ(box("txtCalories")->text(), "600"); // 1 + 2 + 3 cups of 400 for 1 of 4 servings

    // At the first entree First and Previous neither move nor save.
    box("txtTitle")->setText(QStringLiteral("Granny's Pie"));
    click("cmdPrevious");
    click("cmdFirst");
    EXPECT_EQ(w->position(), 10001);
    EXPECT_EQ(stored(10001, "Name").toString(), "Apple Pie");

    click("cmdNext");
    EXPECT_EQ(w->position(), 10002);
    EXPECT_EQ(stored(10001, "Name").toString(), "Granny's PieZZZ");
    EXPECT_EQ(cat.gName[10001], "Granny's Pie");
    EXPECT_EQ(box("txtTitle")->text(), "Beef Stew");
    click("cmdLast");
    EXPECT_EQ(box("txtCounter")->text(), "Entree 3 out of 3");
    click("cmdNext");
    EXPECT_EQ(w->position(), 10003);
    EXPECT_TRUE(app.dialogs.messages.isEmpty());
}

TEST_F(Editor, AFailedOrRefusedSaveKeepsTheEntree)
{
    auto *w = open();
    box("txtDate(1)")->setText(QStringLiteral("13"));
    click("cmdNext");
    EXPECT_EQ(w->position(), 10001);
    ASSERT_EQ(app.dialogs.messages.size(), 1);
    EXPECT_TRUE(app.dialogs.messages[0].contains(QStringLiteral("Date Last Cooked")));

    box("txtDate(1)")->setText(QStringLiteral("2"));
    box("txtTitle")->setText(QStringLiteral("Changed"));
    breakUpdates();
    click("cmdLast");
    EXPECT_EQ(w->position(), 10001);
    EXPECT_TRUE(w->saveFailedFlag());
    EXPECT_EQ(app.dialogs.last(), kFailed);
    EXPECT_EQ(stored(10001, "Name").toString(), "Apple Pie");
    EXPECT_EQ(cat.gName[10001], "Apple Pie");

    // The entree list goes on once the user chooses to leave it unsaved.
    app.dialogs.answerYes();
    pick("cboEntree", 10003);
    EXPECT_EQ(box("txtTitle")->text(), "Cake");
}

// A database made read-only, or moved or deleted, while the editor is open:
// the save and a line change each name the cause, and nothing is stored.
TEST_F(Editor, ADatabaseMadeReadOnlyOrMovedAwayWhileOpenIsNamedAsTheCause)
{
    const QString away = db.dir() + QStringLiteral("moved.mdb");
    const QString missing = QStringLiteral("The database file \"%1\" was not found. It was moved or deleted while "
                                           "Mensaro was running: put it back and try again.")
                                .arg(db.path());
    struct Case {
        const char *what;
        std::function<void()> block, unblock;
        QString shown;
    };
    const Case cases[] = {
        {"read-only", [&] { QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::ReadGroup); },
         [&] { QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::WriteOwner); },
         QStringLiteral("The file \"%1\" could not be written: the file is read-only.").arg(db.path())},
        {"moved away", [&] { ASSERT_TRUE(QFile::rename(db.path(), away)); },
         [&] { ASSERT_TRUE(QFile::rename(away, db.path())); }, missing},
        {"deleted",
         [&] {
             ASSERT_TRUE(QFile::copy(db.path(), away));
             ASSERT_TRUE(QFile::remove(db.path()));
         },
         [&] { ASSERT_TRUE(QFile::rename(away, db.path())); }, missing},
    };
    auto *w = open();
    for (const Case &k : cases) {
        k.block();
        box("txtPrepTime")->setText(QStringLiteral("25"));
        click("cmdNext");
        EXPECT_EQ(w->position(), 10001) << k.what;
        EXPECT_EQ(app.dialogs.last(), k.shown) << k.what;
        // A line change says the same.
        child<QAbstractButton>("optItem(1)")->click();
        app.dialogs.answerYes();
        click("cmdDelete");
        EXPECT_EQ(app.dialogs.last(), k.shown) << k.what;
        EXPECT_EQ(cat.gNumIngr[10001], 3) << k.what;
        k.unblock();
        EXPECT_EQ(stored(10001, "Prep Time (minutes)").toInt(), 0) << k.what;
        EXPECT_EQ(stored(10001, "Number of Ingredients").toInt(), 3) << k.what;
    }
}

TEST_F(Editor, NameSearchListsAndPicks)
{
    auto *w = open();
    click("cmdSearching(2)");
    box("txtSearching")->setText(QStringLiteral("STEW"));
    QTest::keyClick(box("txtSearching"), Qt::Key_Enter); // Enter searches as the button does
    EXPECT_EQ(items("cboSearch"), QStringList{"Beef Stew"});
    EXPECT_EQ(child<QAbstractButton>("cmdSearching(2)")->text(), "List all");
    pick("cboSearch", 10002);
    EXPECT_EQ(w->position(), 10002);
    EXPECT_TRUE(hidden("cboSearch"));
    EXPECT_EQ(child<QAbstractButton>("cmdSearching(2)")->text(), "Search");
}

TEST_F(Editor, LinesAreChangedThroughTheLineEditor)
{
    open();
    // Unit lists by type: a cup-measured item that may be weighed.
    click("cmdAddNewIngredient");
    click("optType(1)");
    pick("cboIngredient", 101);
    EXPECT_EQ(items("cboAmount"), (QStringList{"tsp", "Tbs", "cup", "oz", "lb", "bag"}));
    click("optType(5)");
    pick("cboIngredient", 101);
    EXPECT_EQ(items("cboAmount"), (QStringList{"tsp", "Tbs", "cup", "oz", "bag"}));
    click("optType(1)");
    pick("cboIngredient", 102);
    EXPECT_EQ(items("cboAmount"), QStringList{"egg"});
    click("optType(0)");
    pick("cboIngredient", 103);
    EXPECT_TRUE(items("cboAmount").isEmpty());
    click("optType(7)");
    pick("cboSelectEntree", 10001); // served by the cup
    EXPECT_EQ(items("cboAmount"), (QStringList{"Tsp", "Tbs", "Cup"}));
    EXPECT_EQ(box("txtIngredient")->text(), "1 cup Apple Pie (See Recipe)");

    // A line added at the end is written with the count.
    click("optType(1)");
    pick("cboIngredient", 101);
    box("txtAmount")->setText(QStringLiteral("0.5"));
    EXPECT_EQ(box("txtIngredient")->text(), "1/2 Cup Flour");
    click("cmdChange");
    EXPECT_EQ(cat.gNumIngr[10001], 4);
    EXPECT_EQ(stored(10001, "Number of Ingredients").toInt(), 4);
    EXPECT_EQ(stored(10001, "Ingredient Name 4").toString(), "1/2 Cup Flour");
    EXPECT_EQ(stored(10001, "Ingredient Serving 4").toString(), "0.5");
    EXPECT_EQ(box("txtItem(4)")->text(), "1/2 Cup Flour");
    EXPECT_EQ(box("txtCalories")->text(), "650");

    // Insert waits for a chosen line, then goes in front of it.
    click("cmdInsert");
    click("cmdContinueInsert");
    EXPECT_FALSE(hidden("fraInsert"));
    pick("cboInsert", 1);
    click("cmdContinueInsert");
    EXPECT_FALSE(hidden("fraEditIngredient"));
    click("optType(0)");
    pick("cboIngredient", 103);
    click("cmdChange");
    EXPECT_EQ(stored(10001, "Ingredient Name 1").toString(), "1  Salt");
    EXPECT_EQ(stored(10001, "Ingredient Name 2").toString(), "1 cup Flour");
    EXPECT_EQ(stored(10001, "Number of Ingredients").toInt(), 5);

    // Delete line 2, confirmed, while a line being composed waits behind
    // the insert list: the deletion drops it, and cancelling the insert
    // brings back no line editor.
    click("cmdAddNewIngredient");
    click("cmdInsert");
    EXPECT_TRUE(hidden("fraEditIngredient"));
    child<QAbstractButton>("optItem(2)")->click();
    app.dialogs.answerYes();
    click("cmdDelete");
    EXPECT_EQ(app.dialogs.last(), "Do you really want to delete 1 cup Flour?");
    EXPECT_EQ(stored(10001, "Number of Ingredients").toInt(), 4);
    EXPECT_EQ(stored(10001, "Ingredient Name 2").toString(), "2 cup Flour");
    EXPECT_TRUE(hidden("txtItem(5)"));
    click("cmdCancelInsert");
    EXPECT_TRUE(hidden("fraEditIngredient"));

    // A failed line write: message, flag, and the stored lines back.
    breakUpdates();
    child<QAbstractButton>("optItem(1)")->click();
    app.dialogs.answerYes();
    click("cmdDelete");
    EXPECT_EQ(app.dialogs.messages.last(), kFailed);
    EXPECT_EQ(cat.gNumIngr[10001], 4);
    EXPECT_EQ(box("txtItem(1)")->text(), "1  Salt");
    EXPECT_FALSE(hidden("txtItem(4)"));
}

TEST_F(Editor, AnAmountThatIsNoNumberIsRefusedAndTheLineStaysToBeCorrected)
{
    // Make Change (Edit), Make Change (Insert) and Add Ingredient (while adding).
    const char *const commands[] = {"edit", "insert", "add"};
    for (const char *command : commands) {
        const QString how = QString::fromLatin1(command);
        open();
        if (how == u"add")
            click("cmdNewEntree");
        const int id = how == u"add" ? kScratchEntreeID : 10001;
        if (how == u"add") {
            click("cmdAddNewIngredient");
        } else if (how == u"insert") {
            click("cmdInsert");
            pick("cboInsert", 1);
            click("cmdContinueInsert");
        } else {
            child<QAbstractButton>("optItem(2)")->click();
            click("cmdEdit");
        }
        click("optType(1)");
        pick("cboIngredient", 101);
        const int lines = cat.gNumIngr[id];
        const QString button = how == u"add" ? QStringLiteral("cmdAdd") : QStringLiteral("cmdChange");
        box("txtAmount")->setText(QStringLiteral("1,5"));
        const QVariant servingBefore = stored(10001, "Ingredient Serving 2");
        const int messages = int(app.dialogs.messages.size());
        click(button);
        ASSERT_EQ(app.dialogs.messages.size(), messages + 1) << command;
        EXPECT_EQ(app.dialogs.messages.last(),
                  "\"Amount\" accepts a number from 0 to 3.402823E+38.") << command;
        EXPECT_EQ(cat.gNumIngr[id], lines) << command;
        EXPECT_FALSE(hidden("fraEditIngredient")) << command;
        EXPECT_EQ(box("txtAmount")->selectedText(), "1,5") << command;
        EXPECT_EQ(stored(10001, "Ingredient Serving 2"), servingBefore) << command;
        EXPECT_EQ(stored(10001, "Number of Ingredients").toInt(), cat.gNumIngr[10001]) << command;

        box("txtAmount")->setText(QStringLiteral("1.5"));
        click(button);
        EXPECT_TRUE(hidden("fraEditIngredient")) << command;
        const int k = how == u"edit" ? 2 : 1;
        EXPECT_EQ(cat.gEntreeIngr(id, k, 1), "1.5") << command;
        EXPECT_EQ(cat.gEntreeIngr(id, k, 3), "1-1/2 Cup Flour") << command;
        if (id != kScratchEntreeID)
            EXPECT_EQ(stored(id, QStringLiteral("Ingredient Serving %1").arg(k)).toString(), "1.5") << command;
        host.close(FormId::MainEdit);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Each command that closes the line editor hands the keyboard on to "Add
// additional ingredient to list" (the next line's start), not to a total
// or to whatever control follows the editor.
TEST_F(Editor, ClosingTheLineEditorHandsTheKeyboardOnToTheNextLine)
{
    frmMainEdit *w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const struct {
        const char *opening;
        std::function<void()> open;
        const char *command, *caption;
    } cases[] = {
        {"a line added", [&] { click("cmdAddNewIngredient"); }, "cmdCancel", "Cancel Change"},
        {"a line added", [&] { click("cmdAddNewIngredient"); }, "cmdChange", "Add Ingredient"},
        {"a line edited", [&] { click("optItem(2)"); click("cmdEdit"); }, "cmdChange", "Edit Ingredient"},
        {"a line inserted", [&] { click("cmdInsert"); pick("cboInsert", 1); click("cmdContinueInsert"); },
         "cmdChange", "Insert Ingredient"},
        {"a new entree's line", [&] { click("cmdNewEntree"); click("cmdAddNewIngredient"); }, "cmdAdd",
         "Add Ingredient"},
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.opening) + ", " + c.caption;
        c.open();
        click("optType(1)");
        pick("cboIngredient", 101);
        auto *command = child<QAbstractButton>(c.command);
        ASSERT_TRUE(command->isVisible()) << what;
        EXPECT_EQ(command->text(), c.caption) << what;
        QTest::mouseClick(command, Qt::LeftButton); // the keyboard goes with the click
        EXPECT_TRUE(hidden("fraEditIngredient")) << what;
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("cmdAddNewIngredient"))
            << what << ": " << QApplication::focusWidget()->objectName().toStdString();
    }
}

TEST_F(Editor, IngredientSearchAddsToItsListAndTheHoverLabelShowsALine)
{
    frmMainEdit *w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    click("cmdAddNewIngredient");
    click("optType(100)");
    EXPECT_FALSE(hidden("fraSearch"));
    // The search box has the cursor: typing and Enter search.
    ASSERT_EQ(QApplication::focusWidget(), box("txtSearch"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("FL"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(hidden("fraSearch"));
    EXPECT_EQ(items("cboIngredient"), (QStringList{"Flour"}));
    box("txtSearch")->setText(QStringLiteral("egg"));
    click("cmdSearch(1)");
    EXPECT_EQ(items("cboIngredient"), (QStringList{"Flour", "Eggs"}));
    click("cmdSearch(0)");
    EXPECT_TRUE(child<QAbstractButton>("optType(999)")->isChecked());

    auto *line = box("txtItem(2)");
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), line->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(line, &move);
    EXPECT_EQ(child<QLabel>("lblExpand")->text(), "2 cup Flour");
    EXPECT_TRUE(line->toolTip().isEmpty());
    QWidget *central = child<QWidget>("central");
    QMouseEvent away(QEvent::MouseMove, QPointF(1, 1), central->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(central, &away);
    EXPECT_TRUE(child<QLabel>("lblExpand")->text().isEmpty());

    // A line longer than the label's two lines ends its second with "…"
    // and offers its whole text as the box's tooltip (at a font of its own,
    // large enough for a line box's 255 characters to need more than two
    // lines); the page between the line boxes counts as the window.
    auto *label = child<QLabel>("lblExpand");
    QFont large = label->font();
    large.setPixelSize(16);
    label->setFont(large);
    line->setText(QStringLiteral("word ").repeated(51));
    QCoreApplication::sendEvent(line, &move);
    const QStringList shown = label->text().split(u'\n');
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].endsWith(u'…'));
    EXPECT_EQ(line->toolTip(), line->text());
    QWidget *page = child<QWidget>("linesPage");
    QMouseEvent between(QEvent::MouseMove, QPointF(1, 1), page->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &between);
    EXPECT_TRUE(child<QLabel>("lblExpand")->text().isEmpty());
}

TEST_F(Editor, TwentyFourLinesAreTheMost)
{
    open();
    cat.gNumIngr[10001] = 24;
    click("cmdAddNewIngredient");
    click("cmdInsert");
    EXPECT_EQ(app.dialogs.messages,
              (QStringList{"24 is the maximum number of ingredients that can be used in a recipe!",
                           "24 is the maximum number of ingredients that can be used in a recipe!  You must delete "
                           "one before adding another!"}));
    EXPECT_TRUE(hidden("fraEditIngredient"));
    EXPECT_TRUE(hidden("fraInsert"));
}

TEST_F(Editor, ALineBoxRetypedIsWrittenAndNeverLeftBlank)
{
    open();
    box("txtItem(2)")->setText(QStringLiteral("2 cups of Mom's flour"));
    leave("txtItem(2)");
    EXPECT_EQ(stored(10001, "Ingredient Name 2").toString(), "2 cups of Mom's flour");
    EXPECT_EQ(cat.gEntreeIngr(10001, 2, 3), "2 cups of Mom's flour");

    // Emptied: the box gets this entree's own line back.
    click("cmdNext");
    click("cmdPrevious");
    box("txtItem(1)")->clear();
    leave("txtItem(1)");
    EXPECT_EQ(app.dialogs.last(), "You cannot leave this box blank!");
    EXPECT_EQ(box("txtItem(1)")->text(), "1 cup Flour");
}

TEST_F(Editor, LinesAnotherRunningCopyChangedAreLeftWithAMessage)
{
    auto *w = open();
    // The other copy puts a line in front of the pie's first.
    TestApp other(db);
    other.load();
    entree::Store(*other.st).insertLine(10001, 1, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("cup"),
                                                   QStringLiteral("their line"), QStringLiteral("103")},
                                        true);

    child<QAbstractButton>("optItem(2)")->click();
    app.dialogs.answerYes();
    click("cmdDelete");
    EXPECT_EQ(app.dialogs.messages.value(0), "This entree was changed by another program (or by a copy of Mensaro on "
                                             "another computer), so nothing was saved. Restart the program to see the "
                                             "change.");
    EXPECT_FALSE(w->saveFailedFlag());
    EXPECT_EQ(stored(10001, "Number of Ingredients").toInt(), 4);
    EXPECT_EQ(stored(10001, "Ingredient Name 1").toString(), "their line");
    EXPECT_EQ(box("txtItem(2)")->text(), "2 cup Flour");
    EXPECT_FALSE(hidden("txtItem(3)"));
}

TEST_F(Editor, BoxesHoldNoMoreThanTheTableKeeps)
{
    open();
    // A line text retyped or composed is kept to the 255 characters of its
    // field, cut between two characters.
    const QString longText = QString(254, u'w') + QStringLiteral("\U0001F372") + QString(44, u'w');
    box("txtItem(2)")->setText(longText);
    leave("txtItem(2)");
    click("cmdAddNewIngredient");
    click("optType(1)");
    pick("cboIngredient", 101);
    const QString plain(300, u'w');
    box("txtIngredient")->setText(plain);
    click("cmdChange");
    EXPECT_TRUE(app.dialogs.messages.isEmpty()) << app.dialogs.messages.join(u'|').toStdString();
    const std::pair<int, QString> kept[] = {{2, longText.left(254)}, {4, plain.left(255)}};
    for (const auto &[line, text] : kept) {
        EXPECT_EQ(stored(10001, QStringLiteral("Ingredient Name %1").arg(line)).toString(), text) << line;
        EXPECT_EQ(cat.gEntreeIngr(10001, line, 3), text) << line;
    }

    // Instructions beyond what the five pieces hold are not cut off: the
    // save says so and writes nothing until they are shortened, also after
    // the box was closed and opened again.
    auto *w = host.findAs<frmMainEdit>(FormId::MainEdit);
    click("cmdInstructions");
    auto *instructions = child<QPlainTextEdit>("txtInstructions");
    const QString text = QString(254, u'i') + QStringLiteral("\U0001F372") + QString(1044, u'i');
    instructions->setPlainText(text);
    leave("txtInstructions");
    click("cmdClose");
    click("cmdInstructions");
    EXPECT_EQ(instructions->toPlainText(), text);
    click("cmdNext");
    EXPECT_EQ(w->position(), 10001);
    EXPECT_EQ(app.dialogs.last(),
              "The instructions are too long: an entree keeps five pieces of at most 255 characters (1275 in all).  "
              "Shorten them by 26 characters and save again.");
    EXPECT_EQ(stored(10001, "Instructions 1").toString(), "0");
    instructions->setPlainText(text.chopped(26));
    click("cmdNext");
    EXPECT_EQ(w->position(), 10002);
    pick("cboEntree", 10001);
    click("cmdInstructions");
    EXPECT_EQ(instructions->toPlainText(), text.chopped(26));
}

TEST_F(Editor, AddingAnEntreeWithLinesAndInstructions)
{
    auto *w = open();
    const int before = rows();
    click("cmdNewEntree");
    EXPECT_TRUE(w->isAdding());
    EXPECT_EQ(box("txtTitle")->text(), "Enter Name of Entree");
    EXPECT_TRUE(hidden("fraHeader"));

    // A line while adding: the catalogue's scratch record only, "Unit" for no unit.
    click("cmdAddNewIngredient");
    click("optType(0)");
    pick("cboIngredient", 103);
    click("cmdAdd");
    EXPECT_EQ(cat.gNumIngr[kScratchEntreeID], 1);
    EXPECT_EQ(cat.gEntreeIngr(kScratchEntreeID, 1, 2), "Unit");
    EXPECT_EQ(box("txtItem(1)")->text(), "1  Salt");
    EXPECT_EQ(rows(), before);

    // Instructions are asked for before the title.
    click("cmdNewEntree");
    EXPECT_EQ(app.dialogs.last(), "Fill out instructions before clicking 'Finish'");
    EXPECT_FALSE(hidden("fraInstructions"));
    child<QPlainTextEdit>("txtInstructions")->setPlainText(QStringLiteral("Mix 'em."));
    click("cmdNewEntree");
    EXPECT_EQ(app.dialogs.last(), "You need to select a title!");
    EXPECT_EQ(rows(), before);

    box("txtTitle")->setText(QStringLiteral("Zoe's Bread"));
    click("cmdNewEntree");
    EXPECT_FALSE(w->isAdding());
    EXPECT_EQ(rows(), before + 1);
    const int id = cat.gAlphaID[10004];
    EXPECT_EQ(cat.gLastEntreePos, 10004);
    EXPECT_EQ(cat.gName[id], "Zoe's Bread");
    EXPECT_EQ(stored(id, "Name").toString(), "Zoe's Bread");
    EXPECT_EQ(stored(id, "Ingredient Unit 1").toString(), "Unit");
    EXPECT_EQ(stored(id, "Instructions 1").toString(), "Mix 'em.");
    EXPECT_EQ(w->position(), 10001);
    EXPECT_FALSE(hidden("fraHeader"));
    EXPECT_EQ(items("cboEntree").last(), "Zoe's Bread");

    // A restart finds it as stored.
    TestApp again{db};
    again.load();
    const int pos = again.st->cat.gAlphaPos[id];
    EXPECT_EQ(again.st->cat.gName[again.st->cat.gAlphaID[pos]], "Zoe's Bread");
    EXPECT_EQ(again.st->cat.gEntreeIngr(id, 1, 3), "1  Salt");

    // The cookbook lists it at once.
    host.show(FormId::Cookbook);
    auto *books = host.find(FormId::Cookbook)->findChild<QComboBox *>(QStringLiteral("cboEntree"));
    ASSERT_TRUE(books);
    EXPECT_GE(books->findText(QStringLiteral("Zoe's Bread")), 0);
}

TEST_F(Editor, InsertingComesBackOnceANewEntreeHasALine)
{
    open();
    click("cmdNewEntree");
    click("cmdCancel"); // the first line's frame closed with no line yet
    EXPECT_FALSE(child<QWidget>("cmdInsert")->isEnabled());
    click("cmdAddNewIngredient");
    click("optType(0)");
    pick("cboIngredient", 103);
    click("cmdAdd");
    EXPECT_TRUE(child<QWidget>("cmdInsert")->isEnabled());
    click("cmdInsert");
    pick("cboInsert", 1);
    click("cmdContinueInsert");
    click("optType(1)");
    pick("cboIngredient", 102);
    click("cmdChange");
    EXPECT_EQ(cat.gNumIngr[kScratchEntreeID], 2);
    EXPECT_EQ(box("txtItem(2)")->text(), "1  Salt");
}

TEST_F(Editor, AFailedSaveBeforeAddingIsNotTakenForTheNewEntree)
{
    auto *w = open();
    const int before = rows();
    breakUpdates();
    app.dialogs.answerYes(); // the shown entree's save fails; left unsaved, adding goes on
    click("cmdNewEntree");
    EXPECT_EQ(app.dialogs.messages.last(), kFailed);
    EXPECT_TRUE(w->isAdding());
    db.exec(QStringLiteral("DROP TRIGGER boom"));
    child<QPlainTextEdit>("txtInstructions")->setPlainText(QStringLiteral("Bake."));
    box("txtTitle")->setText(QStringLiteral("New Tart"));
    click("cmdNewEntree");
    EXPECT_FALSE(w->isAdding());
    EXPECT_EQ(rows(), before + 1);
    EXPECT_EQ(cat.gName[cat.gAlphaID[10004]], "New Tart");
}

TEST_F(Editor, CancelWhileAddingWritesNothing)
{
    auto *w = open();
    const int before = rows();
    click("cmdNewEntree");
    click("cmdEnd");
    EXPECT_FALSE(w->isAdding());
    EXPECT_EQ(w->position(), 10001);
    EXPECT_EQ(box("txtTitle")->text(), "Apple Pie");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(cat.gLastEntreePos, 10003);
}

TEST_F(Editor, OpenedFromTheCookbookClosingSavesAndShowsNoMainMenu)
{
    host.show(FormId::Cookbook);
    auto *mnu = host.find(FormId::Cookbook)->findChild<QAction *>(QStringLiteral("mnu1(4)"));
    ASSERT_TRUE(mnu);
    EXPECT_TRUE(mnu->isEnabled());
    mnu->trigger();
    ASSERT_TRUE(host.find(FormId::MainEdit));
    EXPECT_TRUE(st.gEditEntreeCaller);
    box("txtTitle")->setText(QStringLiteral("Pie Deluxe"));
    trigger("mnu0(1)");
    QCoreApplication::processEvents();
    EXPECT_FALSE(host.find(FormId::MainEdit));
    EXPECT_FALSE(host.find(FormId::Splash));
    EXPECT_EQ(stored(10001, "Name").toString(), "Pie DeluxeZZZ");
}

TEST_F(Editor, TheCloseBoxIsTheCloseCommand)
{
    host.show(FormId::Cookbook);
    st.gEditEntreeCaller = true;
    host.show(FormId::MainEdit, true);
    box("txtTitle")->setText(QStringLiteral("Closed Pie"));
    host.find(FormId::MainEdit)->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(host.find(FormId::MainEdit));
    EXPECT_EQ(cat.gName[10001], "Closed Pie");
    EXPECT_FALSE(host.find(FormId::Splash));
}

// The instructions and the line editor's special and details frames take
// turns in one place below the totals; instructions being typed when a
// frame takes their place are kept, and saved with the entree.
TEST_F(Editor, InstructionsAndTheLineEditorsFramesTakeTurns)
{
    open();
    pick("cboEntree", 10002);
    click("cmdAddNewIngredient");
    click("optType(1)");
    pick("cboIngredient", 101);
    click("cmdExpand");
    click("cmdInstructions");
    EXPECT_TRUE(hidden("fraExpand"));
    child<QPlainTextEdit>("txtInstructions")->setPlainText(QStringLiteral("Stew it for hours."));
    click("cmdSI");
    EXPECT_TRUE(hidden("fraInstructions"));
    EXPECT_FALSE(hidden("fraSpecialInstructions"));
    click("cmdInstructions");
    EXPECT_EQ(child<QPlainTextEdit>("txtInstructions")->toPlainText(), "Stew it for hours.");
    EXPECT_TRUE(hidden("fraSpecialInstructions"));
    click("cmdExpand");
    click("cmdCancel");
    click("cmdPrevious");
    EXPECT_EQ(stored(10002, "Instructions 1").toString(), "Stew it for hours.");
}

TEST_F(Editor, TextsBeingTypedAreSavedWhenTheWindowCloses)
{
    open();
    pick("cboEntree", 10002);
    click("cmdInstructions");
    auto *instructions = child<QPlainTextEdit>("txtInstructions");
    EXPECT_EQ(instructions->toPlainText(), "Stew it.");
    instructions->setPlainText(QStringLiteral("Stew it slowly."));
    host.find(FormId::MainEdit)->close(); // the close box: the box never lost the focus
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(10002, "Instructions 1").toString(), "Stew it slowly.");
    EXPECT_EQ(cat.gInstructions[10002][1], "Stew it slowly.");

    // A line box being retyped likewise.
    open();
    box("txtItem(3)")->setText(QStringLiteral("3 cups of flour, sifted"));
    host.find(FormId::MainEdit)->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(10001, "Ingredient Name 3").toString(), "3 cups of flour, sifted");
    EXPECT_EQ(cat.gEntreeIngr(10001, 3, 3), "3 cups of flour, sifted");

    // And a serving size typed back over a refused one, beside which the
    // nutrition boxes were emptied: it is saved with the totals it comes
    // to, from the close command of a menu opened over its box as from the
    // close box, not with empty boxes read as 0.
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "Close Window / Main Menu" : "the close box");
        open();
        const QString size = box("txtServings")->text(), calories = box("txtCalories")->text();
        ASSERT_NE(calories.toInt(), 0);
        box("txtServings")->setText(QStringLiteral("-1"));
        leave("txtServings");
        ASSERT_EQ(box("txtCalories")->text(), "");
        box("txtServings")->setText(size);
        if (menu) {
            QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
            QCoreApplication::sendEvent(box("txtServings"), &out);
            trigger("mnu0(1)");
        } else {
            host.find(FormId::MainEdit)->close();
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(host.find(FormId::MainEdit));
        EXPECT_EQ(stored(10001, "Calories").toString(), calories);
        EXPECT_EQ(cat.gCalories[10001], calories.toInt());
    }
}

// A menu opened over a line box or the instructions does not leave them, but
// its commands act on the lines and the instructions: what was typed there
// is taken first, not put back or shifted onto another line.
TEST_F(Editor, AMenuTakesWhatWasTypedInALineOrTheInstructions)
{
    auto menuOpensOver = [this](const QString &name) {
        QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(child<QWidget>(name), &out);
    };
    open();
    click("optItem(1)");
    box("txtItem(3)")->setText(QStringLiteral("3 cups of flour, sifted"));
    menuOpensOver("txtItem(3)");
    app.dialogs.answerYes();
    trigger("mnu3(4)"); // Delete This Ingredient: the first line
    EXPECT_EQ(cat.gEntreeIngr(10001, 2, 3), "3 cups of flour, sifted");
    EXPECT_EQ(stored(10001, "Ingredient Name 2").toString(), "3 cups of flour, sifted");
    EXPECT_EQ(box("txtItem(2)")->text(), "3 cups of flour, sifted");

    pick("cboEntree", 10002);
    click("cmdInstructions");
    auto *instructions = child<QPlainTextEdit>("txtInstructions");
    instructions->setPlainText(QStringLiteral("Stew it slowly."));
    menuOpensOver("txtInstructions");
    trigger("mnu3(5)"); // Type / Edit Instructions
    EXPECT_EQ(instructions->toPlainText(), "Stew it slowly.");
    click("cmdPrevious");
    EXPECT_EQ(stored(10002, "Instructions 1").toString(), "Stew it slowly.");
}

TEST_F(Editor, GradesServingsAndTheEatenByItselfChoice)
{
    open();
    EXPECT_EQ(child<QLabel>("lblGrade(1)")->text(), "");
    child<QAbstractButton>("optChangeGrade(2)")->click();
    EXPECT_FALSE(hidden("fraGradeMe"));
    EXPECT_TRUE(hidden("fraChangeGrade"));
    child<QAbstractButton>("optGrade(5)")->click();
    EXPECT_EQ(child<QLabel>("lblGrade(2)")->text(), "F");
    EXPECT_TRUE(hidden("fraGradeMe"));
    EXPECT_FALSE(hidden("fraChangeGrade"));

    auto *names = child<QComboBox>("cboServingName");
    names->setCurrentIndex(2);
    emit names->activated(2);
    EXPECT_EQ(box("txtServingName")->text(), "Tbs");
    EXPECT_FALSE(box("txtServingName")->isEnabled());

    box("txtServings")->setText(QStringLiteral("0"));
    leave("txtServings");
    EXPECT_EQ(app.dialogs.last(), "You cannot have a 'o' or blank in this box!");
    EXPECT_EQ(box("txtServings")->text(), "0");
    box("txtServings")->setText(QStringLiteral("2"));
    leave("txtServings");
    EXPECT_EQ(box("txtCalories")->text(), "1200"); // 2 of 4 servings now

    child<QAbstractButton>("optMayBeEaten(2)")->click();
    const int shown = app.dialogs.shown.size();
    click("cmdNext");
    EXPECT_EQ(app.dialogs.shown.size(), shown); // no explanation while browsing
    EXPECT_EQ(stored(10001, "YN1").toInt(), 0);
    EXPECT_EQ(stored(10001, "Grade 2").toString(), "F");
    EXPECT_EQ(stored(10001, "Serving Descriptor").toString(), "Tbs");
    EXPECT_EQ(stored(10001, "Calories").toInt(), 1200);
}

// Servings the entree cannot be stored with: leaving the box says so, and
// the save is refused with the box named, before anything is written.
TEST_F(Editor, ServingsTheEntreeCannotHoldAreRefusedBeforeAnythingIsWritten)
{
    const QString size = QStringLiteral("\"Serving Size\" accepts a number above 0, up to 3.402823E+38.");
    const QString total = QStringLiteral("\"Out of a total of (servings)\" accepts a whole number of servings from 1 to 32767.");
    const QString tooMuch = QStringLiteral("comes to more than the entree's fields hold");
    struct Case {
        const char *box, *text;
        QString onLeaving, onSaving;
    } cases[] = {
        {"txtServings", "1e-50", size, size},
        {"txtServings", "-1", size, size},
        {"txtServings", "nan", size, size},
        {"txtServings", "inf", size, size},
        {"txtServings", "1e999", size, size},
        {"txtServings", "", QStringLiteral("You cannot have a 'o' or blank in this box!"), size},
        {"txtServings", "99999999", tooMuch, tooMuch},
        {"txtServingsTotal", "1e-50", total, total},
        {"txtServingsTotal", "-5", total, total},
        {"txtServingsTotal", "0.4", total, total},
        {"txtServingsTotal", "40000", total, total},
        {"txtServingsTotal", "nan", total, total},
        {"txtServingsTotal", "0", QStringLiteral("You cannot have 0 servings!"), total},
        {"txtServingsTotal", "0.1e1", tooMuch, tooMuch}, // 1 serving of 30 would be 18000 calories
    };
    auto *w = open();
    box("txtServings")->setText(QStringLiteral("30"));
    box("txtServingsTotal")->setText(QStringLiteral("4"));
    leave("txtServings");
    ASSERT_EQ(box("txtCalories")->text(), "18000");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " \"" + c.text + "\"");
        const QString name = QString::fromLatin1(c.box);
        const QString before = box(name)->text();
        box(name)->setText(QString::fromLatin1(c.text));
        app.dialogs.messages.clear();
        leave(c.box);
        ASSERT_EQ(app.dialogs.messages.size(), 1);
        EXPECT_TRUE(app.dialogs.messages[0].contains(c.onLeaving)) << app.dialogs.messages[0].toStdString();
        click("cmdNext");
        EXPECT_EQ(w->position(), 10001);
        ASSERT_EQ(app.dialogs.messages.size(), 2);
        EXPECT_TRUE(app.dialogs.messages[1].contains(c.onSaving)) << app.dialogs.messages[1].toStdString();
        EXPECT_EQ(stored(10001, "Serving Size").toDouble(), 1.0);
        EXPECT_EQ(stored(10001, "Total Servings").toInt(), 4);
        EXPECT_EQ(stored(10001, "Calories").toInt(), 0);
        EXPECT_EQ(cat.gServings[10001], 4);
        EXPECT_EQ(cat.gServingSize[10001], 1.0f);
        box(name)->setText(name == u"txtServings" ? QStringLiteral("30") : before);
    }
    // Going on from one servings box to the other with totals no field
    // holds: said once, and the cursor goes on to that box, which the
    // message names too.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    box("txtServings")->setFocus();
    box("txtServings")->setText(QStringLiteral("99999999"));
    app.dialogs.messages.clear();
    box("txtServingsTotal")->setFocus();
    ASSERT_EQ(app.dialogs.messages.size(), 1);
    EXPECT_TRUE(app.dialogs.messages[0].contains(tooMuch));
    EXPECT_TRUE(box("txtServingsTotal")->hasFocus());
    box("txtServings")->setText(QStringLiteral("30"));
    // The most the fields hold is stored.
    box("txtServings")->setText(QStringLiteral("54.6"));
    leave("txtServings");
    EXPECT_EQ(box("txtCalories")->text(), "32760");
    app.dialogs.messages.clear();
    click("cmdNext");
    EXPECT_TRUE(app.dialogs.messages.isEmpty());
    EXPECT_EQ(w->position(), 10002);
    EXPECT_EQ(stored(10001, "Calories").toInt(), 32760);
}

// Beside servings whose totals the fields cannot hold, a total box shows
// what one serving comes to, never a figure stopped at its field's limit;
// with a line left out of the sums (its share beyond what a number holds)
// no box has its total and all stay empty. The save stays refused.
TEST_F(Editor, TotalsBesideRefusedServingsAreWhatOneServingComesTo)
{
    cat.gCaloriesFromFat[101] = 300;
    cat.gCarbs[101] = 25;
    auto *w = open();
    const struct {
        const char *size, *total;
        const char *calories, *fatCalories, *carbs, *sodium; // nullptr: the box is empty
    } cases[] = {
        // 6 cups of flour, a serving of 1000 out of 8: 750 cups.
        {"1000", "8", "300000", "225000", "18750", "0"},
        // 6e30 cups: figures too large to write out in digits ("2.4E+33").
        {"1e30", "1", nullptr, nullptr, nullptr, "0"},
        // 2e38, 4e38 and 6e38 cups: line 1's carbohydrates and the other
        // lines' shares go beyond what a number holds.
        {"2e38", "1", nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        box("txtServings")->setText(QString::fromLatin1(c.size));
        box("txtServingsTotal")->setText(QString::fromLatin1(c.total));
        app.dialogs.messages.clear();
        leave("txtServings");
        ASSERT_EQ(app.dialogs.messages.size(), 1);
        EXPECT_EQ(box("txtCalories")->text(), QString::fromLatin1(c.calories));
        EXPECT_EQ(box("txtFatCalories")->text(), QString::fromLatin1(c.fatCalories));
        EXPECT_EQ(box("txtCarbs")->text(), QString::fromLatin1(c.carbs));
        EXPECT_EQ(box("txtSodium")->text(), QString::fromLatin1(c.sodium));
        click("cmdNext");
        EXPECT_EQ(w->position(), 10001);
        ASSERT_EQ(app.dialogs.messages.size(), 2);
        EXPECT_TRUE(app.dialogs.messages[1].contains(QStringLiteral("comes to more than the entree's fields hold")))
            << app.dialogs.messages[1].toStdString();
        EXPECT_EQ(stored(10001, "Calories").toInt(), 0);
        EXPECT_EQ(stored(10001, "Serving Size").toDouble(), 1.0);
        EXPECT_EQ(cat.gCalories[10001], 0);
    }
}

// Serving Size and "Out of a total of" that together give totals too large:
// the message names both boxes, and the user reaches either of them, by
// Tab or by a click, while the save stays refused until the pair fits.
TEST_F(Editor, ServingsTooLargeTogetherLetTheCursorGoToEitherBox)
{
    const QString tooMuch = QStringLiteral("make \"Serving Size\" smaller or \"Out of a total of (servings)\" larger");
    auto *w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QLineEdit *size = box("txtServings"), *total = box("txtServingsTotal");
    // 60 of 4 servings of 2400 calories: 36000.
    size->setFocus();
    size->setText(QStringLiteral("60"));
    app.dialogs.messages.clear();
    QTest::keyClick(size, Qt::Key_Tab);
    ASSERT_EQ(app.dialogs.messages.size(), 1);
    EXPECT_TRUE(app.dialogs.messages[0].contains(tooMuch)) << app.dialogs.messages[0].toStdString();
    EXPECT_TRUE(total->hasFocus());
    // Back to the serving size by a click, the pair unchanged: not said again.
    QTest::mouseClick(size, Qt::LeftButton);
    EXPECT_TRUE(size->hasFocus());
    EXPECT_EQ(app.dialogs.messages.size(), 1);
    // Anywhere else, the cursor comes back to the box left.
    QTest::mouseClick(box("txtTitle"), Qt::LeftButton);
    ASSERT_EQ(app.dialogs.messages.size(), 2);
    EXPECT_TRUE(size->hasFocus());
    click("cmdNext");
    EXPECT_EQ(w->position(), 10001);
    ASSERT_EQ(app.dialogs.messages.size(), 3);
    EXPECT_TRUE(app.dialogs.messages[2].contains(tooMuch));
    EXPECT_EQ(stored(10001, "Serving Size").toDouble(), 1.0);
    EXPECT_EQ(stored(10001, "Calories").toInt(), 0);
    // The total made larger fits: 60 of 5 is 28800, and the save goes on.
    QTest::mouseClick(total, Qt::LeftButton);
    EXPECT_TRUE(total->hasFocus());
    EXPECT_EQ(app.dialogs.messages.size(), 3);
    total->setText(QStringLiteral("5"));
    QTest::mouseClick(box("txtTitle"), Qt::LeftButton);
    EXPECT_EQ(app.dialogs.messages.size(), 3);
    EXPECT_EQ(box("txtCalories")->text(), "28800");
    click("cmdNext");
    EXPECT_EQ(w->position(), 10002);
    EXPECT_EQ(stored(10001, "Serving Size").toDouble(), 60.0);
    EXPECT_EQ(stored(10001, "Total Servings").toInt(), 5);
    EXPECT_EQ(stored(10001, "Calories").toInt(), 28800);
}

// No control moves and the window keeps its size as lines are added one by
// one (past the lines the view shows at once), as the line editor's steps,
// its search, its panels and the insert list come and go, and as the grades
// and a new entree come: the lines scroll in a view of their own, and every
// panel keeps its room.
TEST_F(Editor, NothingMovesAsLinesAndPanelsComeAndGo)
{
    auto *w = open();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QRect list = ui::placeOf(child<QWidget>("cboEntree"));
    auto addLine = [&] {
        click("cmdAddNewIngredient");
        click("optType(1)");
        pick("cboIngredient", 101);
        click("cmdChange");
    };
    // The line just added is in sight in the lines' view.
    auto *view = child<QScrollArea>("linesView");
    auto inSight = [&](int n) {
        QCoreApplication::processEvents();
        QWidget *line = child<QWidget>(QStringLiteral("txtItem(%1)").arg(n));
        return view->viewport()->rect().contains(QRect(line->mapTo(view->viewport(), QPoint(0, 0)), line->size()));
    };
    std::vector<ui::Step> steps;
    for (int n = 4; n <= 14; ++n)
        steps.push_back({"line " + std::to_string(n) + " added", [&, n] {
                             addLine();
                             EXPECT_TRUE(inSight(n)) << n;
                         }});
    const ui::Step more[] = {
        {"line deleted", [&] {
             child<QAbstractButton>("optItem(4)")->click();
             app.dialogs.answerYes();
             click("cmdDelete");
         }},
        {"line editor opened", [&] { click("cmdAddNewIngredient"); }},
        {"search chosen", [&] { click("optType(100)"); }},
        {"ingredients searched", [&] { box("txtSearch")->setText("FL"); click("cmdSearch(1)"); }},
        {"ingredient picked", [&] { pick("cboIngredient", 101); }},
        {"special instruction", [&] { click("cmdSI"); }},
        {"details", [&] { click("cmdExpand"); }},
        {"special instruction closed", [&] { click("cmdCloseSI"); }},
        {"instructions opened", [&] { click("cmdInstructions"); }},
        {"details again", [&] { click("cmdExpand"); }},
        {"insert list opened from the menu", [&] {
             box("txtIngredient")->setFocus();
             trigger("mnu3(2)");
             EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("cboInsert")); // the keyboard with it
         }},
        {"insert list cancelled", [&] {
             child<QWidget>("cmdCancelInsert")->setFocus();
             click("cmdCancelInsert");
             // The line being composed comes back, and the keyboard with it.
             EXPECT_FALSE(hidden("fraEditIngredient"));
             EXPECT_TRUE(child<QWidget>("fraEditIngredient")->isAncestorOf(QApplication::focusWidget()));
         }},
        {"line editor cancelled", [&] { click("cmdCancel"); }},
        {"a spice chosen", [&] { click("cmdAddNewIngredient"); click("optType(6)"); }},
        {"search chosen and cancelled", [&] { click("optType(100)"); click("cmdSearch(0)"); }},
        {"line editor closed", [&] { click("cmdCancel"); }},
        {"entree search opened", [&] { click("cmdSearching(2)"); }},
        {"entree search run", [&] { box("txtSearching")->setText("STEW"); click("cmdSearchOn(1)"); }},
        {"grade list opened", [&] { click("optChangeGrade(1)"); }},
        {"grade picked", [&] { click("optGrade(2)"); }},
        {"another entree", [&] { click("cmdNext"); }},
        {"adding", [&] { click("cmdNewEntree"); }},
    };
    steps.insert(steps.end(), std::begin(more), std::end(more));
    ui::expectStepsMoveNothing(w, steps, child<QWidget>("linesPage"));
    EXPECT_EQ(cat.gNumIngr[10001], 13);
    EXPECT_EQ(cat.gEntreeIngr(10001, 13, 3), "1 Cup Flour");
    // The results list takes the entree list's place.
    click("cmdEnd");
    click("cmdSearching(2)");
    EXPECT_EQ(ui::placeOf(child<QWidget>("cboSearch")), list);
}

// With the longest entree (24 lines) and the line editor and its panels
// open, the window shows everything at once without scrolling: the lines
// scroll in their own view.
TEST_F(Editor, FitsTheScreenWithItsPanels)
{
    for (int k = 4; k <= 24; ++k)
        for (int p = 0; p < 5; ++p)
            cat.gEntreeIngr.set(10001, k, p, cat.gEntreeIngr(10001, 1, p));
    cat.gNumIngr[10001] = 24;
    auto *w = open();
    w->resize(1366, 768 - 40 - 30);
    w->show();
    auto *scroll = qobject_cast<QScrollArea *>(w->centralWidget());
    ASSERT_TRUE(scroll);
    auto *linesView = child<QScrollArea>("linesView");
    const auto inView = [&](QScrollArea *area, const QString &name) {
        QCoreApplication::processEvents();
        QWidget *c = child<QWidget>(name);
        const QRect r(c->mapTo(area->viewport(), QPoint(0, 0)), c->size());
        return c->isVisible() && area->viewport()->rect().contains(r);
    };
    auto expectAllInView = [&](std::initializer_list<const char *> names, const char *step) {
        for (const char *name : names)
            EXPECT_TRUE(inView(scroll, QString::fromLatin1(name))) << step << ": " << name;
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << step;
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << step;
    };
    expectAllInView({"txtItem(1)", "cmdDelete", "txtCopper", "txtPhosphorous", "txtCalories", "cmdLast",
                     "cmdInstructions", "linesView"},
                    "browsing");
    EXPECT_FALSE(inView(linesView, "txtItem(24)"));
    linesView->verticalScrollBar()->setValue(linesView->verticalScrollBar()->maximum());
    EXPECT_TRUE(inView(linesView, "txtItem(24)"));
    linesView->verticalScrollBar()->setValue(0);
    // Each "Change Grade" is level with the grade it changes, and nearer to
    // it than to the other grade.
    const auto centre = [&](const QString &name) {
        QWidget *c = child<QWidget>(name);
        return c->mapTo(w, QPoint(c->width() / 2, c->height() / 2));
    };
    for (int k = 1; k <= 2; ++k) {
        const QPoint option = centre(QStringLiteral("optChangeGrade(%1)").arg(k));
        const QPoint own = centre(QStringLiteral("lblGrade(%1)").arg(k));
        const QPoint other = centre(QStringLiteral("lblGrade(%1)").arg(3 - k));
        EXPECT_NEAR(option.y(), own.y(), 6) << k;
        EXPECT_LT((option - own).manhattanLength(), (option - other).manhattanLength()) << k;
    }

    // Room for one more line: the insert list shows its whole prompt.
    cat.gNumIngr[10001] = 23;
    pick("cboEntree", 10002);
    pick("cboEntree", 10001);
    click("cmdInsert");
    QCoreApplication::processEvents();
    auto *insert = child<QComboBox>("cboInsert");
    EXPECT_EQ(insert->placeholderText(), "Select the ingredient that this will be inserted in FRONT of");
    EXPECT_GE(insert->width(), insert->fontMetrics().horizontalAdvance(insert->placeholderText()) + 30);
    expectAllInView({"cboInsert", "cmdContinueInsert", "cmdCancelInsert"}, "inserting");
    click("cmdCancelInsert");

    // Composing a line: the editor and its detail panels.
    click("cmdAddNewIngredient");
    click("optType(1)");
    pick("cboIngredient", 101);
    click("cmdSI");
    click("cmdExpand");
    expectAllInView({"cmdChange", "cmdCancel", "txtIngredient", "cmdCloseSI", "cmdExClose", "txtItem(1)"},
                    "composing");
    click("cmdInstructions");
    expectAllInView({"cmdClose", "cmdCancelInstructions", "cmdChange"}, "instructions while composing");
}

class EmptyEditor : public Editor {
protected:
    EmptyEditor() { withData = false; }
};

TEST_F(EmptyEditor, OpensEmptyAndAddsTheFirstEntree)
{
    auto *w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(box("txtTitle")->text().isEmpty());
    // No entree yet: no line commands.
    for (const char *name : {"cmdAddNewIngredient", "cmdInsert", "cmdEdit", "cmdDelete"})
        EXPECT_FALSE(child<QWidget>(QString::fromLatin1(name))->isEnabled()) << name;
    click("cmdNext");
    click("cmdNewEntree");
    EXPECT_TRUE(child<QWidget>("cmdAddNewIngredient")->isEnabled());
    child<QPlainTextEdit>("txtInstructions")->setPlainText(QStringLiteral("Boil."));
    box("txtTitle")->setText(QStringLiteral("Soup"));
    click("cmdNewEntree");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(cat.gLastEntreePos, 10001);
    EXPECT_EQ(box("txtTitle")->text(), "Soup");
    EXPECT_EQ(box("txtCounter")->text(), "Entree 1 out of 1");
    EXPECT_TRUE(child<QWidget>("cmdAddNewIngredient")->isEnabled());
    EXPECT_TRUE(child<QWidget>("cmdInsert")->isEnabled());
}

} // namespace
