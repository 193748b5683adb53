// The multi-recipe tool and the ingredient finder driven through their
// controls, and how the main menu opens and gets them back.
#include "window_fixture.h"
#include "cookbook/frm_cookbook.h"
#include "cookbook/frm_ingredient_finder.h"
#include "cookbook/frm_multitask.h"
#include "cookbook/ingredient_finder.h"

#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class MultiTask : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        addIngredient(cat, 152, QStringLiteral("Butter"));
        addIngredient(cat, 7, QStringLiteral("Flour"));
        addIngredient(cat, 8, QStringLiteral("Milk"));
        addSpice(cat, 25003, QStringLiteral("Salt"));
    }
    frmMultiTask *open()
    {
        host.show(FormId::MultiTask);
        auto *w = host.findAs<frmMultiTask>(FormId::MultiTask);
        EXPECT_TRUE(w);
        return w;
    }
    void add(frmMultiTask *w, int pos, const QString &multiple = QStringLiteral("1"))
    {
        pick(w, "cboEntree", pos);
        ASSERT_FALSE(hidden(w, "cmdAdd"));
        child<QLineEdit>(w, "txtMultiply")->setText(multiple);
        click(w, "cmdAdd");
    }
    void pressLabel(QWidget *w, int k)
    {
        QWidget *label = child<QWidget>(w, QStringLiteral("lblingredient(%1)").arg(k));
        QMouseEvent ev(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &ev);
    }
    QStringList results(QWidget *w)
    {
        auto *c = child<QComboBox>(w, "cboSearchResults");
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
};

TEST_F(MultiTask, SixAddsMoveOnByThemselvesAndASeventhIsRefused)
{
    for (int i = 0; i < 7; ++i)
        addEntree(cat, 10010 + i, QStringLiteral("Recipe %1").arg(i + 1), {{"1", "cup", "1 cup Flour", 7}});
    frmMultiTask *w = open();
    EXPECT_TRUE(hidden(w, "fraIngredient"));
    for (int i = 0; i < 6; ++i)
        add(w, 10001 + i);
    EXPECT_FALSE(hidden(w, "fraIngredient"));
    EXPECT_FALSE(hidden(w, "fraTitleInfo"));
    EXPECT_FALSE(hidden(w, "cboSearch"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(child<QRadioButton>(w, QStringLiteral("optEntree(%1)").arg(i))->text(),
                  QStringLiteral("Recipe %1").arg(i));
    EXPECT_TRUE(child<QRadioButton>(w, "optEntree(1)")->isChecked());
    EXPECT_EQ(text(w, "lblTitle"), QStringLiteral("Recipe 1"));

    pick(w, "cboEntree", 10007);
    EXPECT_TRUE(hidden(w, "cmdAdd"));
    click(w, "cmdAdd");
    EXPECT_EQ(w->recipes().count(), 6);
}

TEST_F(MultiTask, FullListsOfLongNamesKeepTheWindowOnTheScreen)
{
    // Six recipes with long names and 24 long lines each: the window still fits a 1366x768 screen less its panel
    // and title bar.
    for (int i = 0; i < 6; ++i) {
        addEntree(cat, 10010 + i, QString(60, QChar(u'W')) + QString::number(i),
                  QVector<TestLine>(24, TestLine{QStringLiteral("1-1/2"), QStringLiteral("cup"),
                                                 QString(70, QChar(u'M')), 7}));
    }
    frmMultiTask *w = open();
    for (int i = 0; i < 6; ++i)
        add(w, 10001 + i);
    QCoreApplication::processEvents();
    const QSize s = w->size().expandedTo(w->minimumSizeHint());
    EXPECT_LE(s.width(), 1366);
    EXPECT_LE(s.height() + 30, 768 - 40);
}

// Choosing entrees by category, following one recipe after another (short
// and long, a long title), adding one more after "Done" and searching an
// ingredient move no control and keep the window's size.
TEST_F(MultiTask, NothingMovesBetweenRecipes)
{
    addEntree(cat, 10010, QStringLiteral("Cake"), {{"2", "cup", "2 cup Flour", 7}});
    addEntree(cat, 10011, QStringLiteral("A Title Long Enough To Wrap Onto A Second Line"), numberedLines(20));
    addEntree(cat, 10012, QStringLiteral("Bread"), {{"3", "cup", "3 cup Flour", 7}, {"1", "cup", "1 cup Milk", 8}});
    frmMultiTask *w = open();
    w->show();
    ui::expectStepsMoveNothing(w, {
        {"entrees by category", [&] { click(w, "optEntreeList(2)"); }},
        {"all entrees again", [&] { click(w, "optEntreeList(1)"); }},
        {"a recipe chosen", [&] { pick(w, "cboEntree", 10001); }},
        {"a recipe added", [&] { click(w, "cmdAdd"); }},
        {"another added", [&] { add(w, 10002); }},
        {"Done", [&] { click(w, "cmdStep2"); }},
        {"a long recipe", [&] { click(w, "optEntree(2)"); }},
        {"its lines scrolled", [&] { child<QScrollBar>(w, "vsb1")->setValue(4); }},
        {"a short one", [&] { click(w, "optEntree(1)"); }},
        {"the pointer over a line", [&] { hover(w, "lblingredient(1)"); }},
        {"a recipe added after Done", [&] { add(w, 10003); }},
        {"Done again", [&] { click(w, "cmdStep2"); }},
        {"an ingredient searched", [&] { pick(w, "cboSearch", cat.gAlphaPos[7]); }},
        {"the added recipe", [&] { click(w, "optEntree(3)"); }},
    });
    EXPECT_EQ(text(w, "lblTitle"), QStringLiteral("Bread"));
}

TEST_F(MultiTask, DoneTwiceListsEachIngredientOnce)
{
    addEntree(cat, 10010, QStringLiteral("Cake"),
              {{"0.5", "cup", "1/2 cup Butter", 152}, {"2", "cup", "2 cup Flour", 7}, {"1", "tsp", "1 tsp Salt", 25003}});
    addEntree(cat, 10011, QStringLiteral("Bread"), {{"3", "cup", "3 cup Flour", 7}, {"1", "cup", "1 cup Milk", 8}});
    frmMultiTask *w = open();
    add(w, 10001);
    EXPECT_FALSE(hidden(w, "cmdStep2"));
    click(w, "cmdStep2");
    add(w, 10002, QStringLiteral("1.5"));
    click(w, "cmdStep2");
    auto *search = child<QComboBox>(w, "cboSearch");
    QStringList offered;
    for (int i = 0; i < search->count(); ++i)
        offered << search->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Butter"), QStringLiteral("Flour"), QStringLiteral("Milk")}));

    pick(w, "cboSearch", cat.gAlphaPos[7]);
    EXPECT_EQ(results(w), (QStringList{QStringLiteral("Cake: 2 cup"), QStringLiteral("Bread: (1.5X ) 3 cup")}));
    EXPECT_EQ(child<QComboBox>(w, "cboSearchResults")->placeholderText(), QStringLiteral("These recipes use Flour"));
}

TEST_F(MultiTask, FollowsOneRecipeAtItsMultiple)
{
    addEntree(cat, 10010, QStringLiteral("Cake"), {{"0.5", "cup", "1/2 cup Butter", 152}, {"2", "cup", "2.0 cup Flour", 7}},
              4, 1);
    addEntree(cat, 10011, QStringLiteral("Odd"), {{"1", "cup", "1 cup Milk", 8}}, 3, 0);
    frmMultiTask *w = open();
    add(w, 10001, QStringLiteral("2"));
    add(w, 10002, QStringLiteral("1"));
    click(w, "cmdStep2");
    EXPECT_EQ(text(w, "lblTitle"), QStringLiteral("Cake"));
    EXPECT_EQ(text(w, "lblServings"), QStringLiteral("8 Servings"));
    EXPECT_EQ(text(w, "lblingredient(1)"), QStringLiteral(" 1 cup Butter"));
    EXPECT_EQ(text(w, "lblingredient(2)"), QStringLiteral(" 4 cup Flour"));
    EXPECT_TRUE(isRed(w, "lblingredient(2)"));
    hover(w, "lblingredient(1)");
    EXPECT_FALSE(hidden(w, "lblPopUp"));
    EXPECT_EQ(text(w, "lblPopUp"), QStringLiteral("1/2 cup Butter"));

    click(w, "optEntree(2)");
    EXPECT_EQ(text(w, "lblTitle"), QStringLiteral("Odd"));
    EXPECT_EQ(text(w, "lblServings"), QStringLiteral("3 Servings")); // a serving size of 0 counts as 1
    EXPECT_EQ(text(w, "lblingredient(1)"), QStringLiteral("1 cup Milk"));
    EXPECT_EQ(text(w, "lblingredient(2)"), QString());
    EXPECT_FALSE(isRed(w, "lblingredient(2)"));
}

TEST_F(MultiTask, ClickingALabelSearchesItsIngredient)
{
    QVector<TestLine> many = numberedLines(14);
    many[13] = {"1", "cup", "1 cup Milk", 8};
    addEntree(cat, 10010, QStringLiteral("Big"), many);
    addEntree(cat, 10011, QStringLiteral("Small"),
              {{"2", "12-oz can", "2 12-oz can Milk", 8}, {"2.5", "12-oz can", "2.5 12-oz can Milk", 8}});
    frmMultiTask *w = open();
    add(w, 10001);
    add(w, 10002);
    click(w, "cmdStep2");
    child<QScrollBar>(w, "vsb1")->setValue(3);
    EXPECT_EQ(text(w, "lblingredient(12)"), QStringLiteral("1 cup Milk"));
    pressLabel(w, 12);
    EXPECT_EQ(results(w), (QStringList{QStringLiteral("Big: 1 cup"), QStringLiteral("Small: Two 12-oz can"),
                                       QStringLiteral("Small: [2.5]   12-oz can")}));
    EXPECT_EQ(child<QComboBox>(w, "cboSearch")->currentText(), QStringLiteral("Milk"));

    // A label past the recipe's lines names nothing: the results stay.
    click(w, "optEntree(2)");
    pressLabel(w, 3);
    EXPECT_EQ(results(w).size(), 3);
    EXPECT_EQ(child<QComboBox>(w, "cboSearchResults")->placeholderText(), QStringLiteral("These recipes use Milk"));
}

// A multiplier that is no number, 0 or less, or that a Single cannot hold
// becomes 1 when the box loses the focus, in the cookbook ("Another Value")
// and in the multi-recipe tool ("Multiple"): no line or count reads
// "Infinity". Until then the multiplier is the typed number, or 1 where no
// Single holds it.
TEST_F(MultiTask, AnUnusableMultiplierIsOneInBothWindows)
{
    addEntree(cat, 10010, QStringLiteral("Cake"), {{"2", "cup", "2 cup Flour", 7}}, 4, 1);
    struct Case {
        const char *typed;
        float held; // while the box has the focus
        const char *box, *servings, *line;
    };
    const Case cases[] = {
        {"2.5", 2.5f, "2.5", "10 Servings", " 5 cup Flour"},
        {"3e38", 3e38f, "3e38", "1.2E+39 Servings", " 6E+38 cup Flour"}, // large, but a Single's
        {"1e39", 1, "1", "4 Servings", "2 cup Flour"},
        {"3.5e38", 1, "1", "4 Servings", "2 cup Flour"},
        {"1e400", 1, "1", "4 Servings", "2 cup Flour"}, // beyond a double too
        {"1e-50", 0, "1", "4 Servings", "2 cup Flour"}, // a Single's 0
        {"0", 0, "1", "4 Servings", "2 cup Flour"},
        {"-2", -2, "1", "4 Servings", "2 cup Flour"},
        {"abc", 0, "1", "4 Servings", "2 cup Flour"},
        {"", 0, "1", "4 Servings", "2 cup Flour"},
    };
    // Typed, then the box loses the focus, as it does when a button is clicked.
    const auto typeAndLeave = [](QLineEdit *box, const char *typed, auto held, float want) {
        box->setText(QString::fromLatin1(typed));
        EXPECT_EQ(held(), want);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        st.gRecipeFromPlanner = false;
        auto *book = static_cast<frmCookbook *>(host.show(FormId::Cookbook));
        ASSERT_TRUE(book);
        trigger(book, "mnu1(2)");
        click(book, "optMultiply(9)");
        auto *box = child<QLineEdit>(book, "txtMultiply");
        typeAndLeave(box, c.typed, [&] { return book->recipeMultiplier(); }, c.held);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.box));
        click(book, "cmdEnter");
        EXPECT_EQ(text(book, "lblServings"), QString::fromLatin1(c.servings));
        EXPECT_EQ(text(book, "lblingredient(1)"), QString::fromLatin1(c.line));
        host.close(FormId::Cookbook);

        frmMultiTask *w = open();
        pick(w, "cboEntree", 10001);
        box = child<QLineEdit>(w, "txtMultiply");
        typeAndLeave(box, c.typed, [&] { return w->recipes().multiple[1]; }, c.held);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.box));
        click(w, "cmdAdd");
        click(w, "cmdStep2");
        EXPECT_EQ(text(w, "lblServings"), QString::fromLatin1(c.servings));
        EXPECT_EQ(text(w, "lblingredient(1)"), QString::fromLatin1(c.line));
        host.close(FormId::MultiTask);
    }
}

TEST_F(MultiTask, MainMenuHidesAndComesBack)
{
    addEntree(cat, 10010, QStringLiteral("Cake"));
    Form *menu = host.show(FormId::Splash);
    ASSERT_TRUE(menu);
    click(menu, "cmdMultiTask");
    EXPECT_EQ(host.find(FormId::Splash), menu);
    EXPECT_FALSE(menu->isVisible());
    auto *w = host.findAs<frmMultiTask>(FormId::MultiTask);
    ASSERT_TRUE(w);
    EXPECT_TRUE(child<QAction>(w, "mnu1(1)")->isEnabled()); // the entree editor is part of the program

    trigger(w, "mnu1(2)");
    auto *book = host.findAs<frmCookbook>(FormId::Cookbook);
    ASSERT_TRUE(book);
    EXPECT_EQ(text(book, "lblTitle"), QStringLiteral("Cake"));
    EXPECT_EQ(child<QAbstractButton>(book, "cmdMainMenu")->text(), QStringLiteral("Close Window"));
    click(book, "cmdMainMenu");
    EXPECT_FALSE(menu->isVisible());

    trigger(w, "mnu0(1)");
    EXPECT_FALSE(host.find(FormId::MultiTask));
    EXPECT_EQ(host.find(FormId::Splash), menu);
    EXPECT_TRUE(menu->isVisible());
}

class Finder : public WindowTest {
protected:
    QByteArray csv()
    {
        QFile f(st.gAppPath + QString::fromLatin1(kFinderFile));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
    }
};

TEST_F(Finder, WritesTheEntreesThatUseTheIngredientAndOpensTheFile)
{
    addIngredient(cat, 152, QStringLiteral("Butter"));
    addIngredient(cat, 7, QStringLiteral("Flour"));
    addSpice(cat, 25070, QStringLiteral("Butter Spice"));
    const int id = cat.gAlphaID[addEntree(cat, 10010, QStringLiteral("Mom's \"Best\" Cake, Iced"),
                                          {{"0.5", "cup", "1/2 cup Butter", 152},
                                           {"1", "tsp", "1 tsp Butter Spice", 25070},
                                           {"2", "cup", "2 cup Flour", 7}})];
    cat.gGrade[id] = {QString(), "A", "I"};

    Form *menu = host.show(FormId::Splash);
    click(menu, "cmdIngredientFinder");
    EXPECT_FALSE(host.find(FormId::Splash));
    auto *w = host.findAs<frmIngredientFinder>(FormId::IngredientFinder);
    ASSERT_TRUE(w);
    EXPECT_EQ(child<QComboBox>(w, "cboSingle")->count(), 2);

    click(w, "cmdEnter"); // nothing picked yet: an empty file, opened all the same
    EXPECT_EQ(csv(), QByteArray());
    EXPECT_EQ(app.shell.requests.last(), st.gAppPath + QStringLiteral("|ingredientfinder.csv"));

    pick(w, "cboSingle", 152);
    click(w, "cmdEnter");
    EXPECT_EQ(csv(), QByteArray("\"Mom's \"\"Best\"\" Cake, Iced (A, I)\",\"0.5\",\"cup\"\r\n"
                                "\"Mom's \"\"Best\"\" Cake, Iced (A, I)\",\"1\",\"tsp\"\r\n"));
    EXPECT_EQ(app.shell.targets.size(), 2);

    trigger(w, "mnu0(1)");
    EXPECT_FALSE(host.find(FormId::IngredientFinder));
    EXPECT_TRUE(host.find(FormId::Splash));
}

// Why the list could not be written, named as every file of the program is:
// a file this user may not write (another user's), a folder this user may
// not write in. A list this user may write but not replace (another user's
// list in a shared folder that lets only a file's owner replace it, or one
// in a folder this user may not write in) is written where it is. Root,
// whom the permission bits do not stop, clicks as a user of no rights. Once
// the cause is gone the list is written; a list the desktop does not open
// says where it is, and why.
TEST_F(Finder, AFileThatCannotBeWrittenIsNamedWithItsCause)
{
    addIngredient(cat, 7, QStringLiteral("Flour"));
    addEntree(cat, 10010, QStringLiteral("Bread"), {{"2", "cup", "2 cup Flour", 7}});
    const QString path = st.gAppPath + QString::fromLatin1(kFinderFile);
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray list("\"Bread (, )\",\"2\",\"cup\"\r\n");
    const QByteArray before("an earlier list, longer than the new one");
    host.show(FormId::IngredientFinder);
    auto *w = host.findAs<frmIngredientFinder>(FormId::IngredientFinder);
    pick(w, "cboSingle", 7);
    // Clicks as a user of no rights where this one is root.
    const auto clickWithoutRights = [&] {
        const bool root = ::geteuid() == 0;
        ASSERT_TRUE(!root || ::seteuid(65534) == 0);
        click(w, "cmdEnter");
        ASSERT_TRUE(!root || ::seteuid(0) == 0);
    };
    struct Case {
        const char *what;
        mode_t folderMode;
        bool file;        // an earlier list of this user's (root's, where the test runs as root) is there
        mode_t fileMode;  // who may write it
        QString shown;    // none where the list is written
    };
    const Case cases[] = {
        {"a file this user may not write", 0777, true, 0444,
         QStringLiteral("The file \"%1\" could not be written: you have no permission to write it.").arg(path)},
        {"a folder this user may not write in", 0555, false, 0,
         QStringLiteral("The file \"%1\" could not be created: you have no permission to write in the folder \"%2\".")
             .arg(path, folder)},
        {"another user's list in a shared folder, which this user may write", 01777, true, 0666, {}},
        {"a list this user may write, in a folder this user may not write in", 0555, true, 0666, {}},
    };
    for (const Case &k : cases) {
        if (k.folderMode & S_ISVTX && ::geteuid() != 0)
            continue; // the list is this user's own
        app.dialogs.clear();
        app.shell.targets.clear();
        QFile::remove(path);
        if (k.file) {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write(before);
            earlier.close();
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), k.fileMode), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), k.folderMode), 0);
        clickWithoutRights();
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        const bool written = k.shown.isEmpty();
        EXPECT_EQ(app.dialogs.messages, written ? QStringList() : QStringList{k.shown}) << k.what;
        EXPECT_EQ(csv(), written ? list : k.file ? before : QByteArray("(no file)")) << k.what;
        EXPECT_EQ(app.shell.targets.isEmpty(), !written) << k.what;
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("ingredientfinder.csv.*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList())
            << k.what << ": left beside the list";
    }

    app.dialogs.clear();
    click(w, "cmdEnter");
    EXPECT_EQ(csv(), QByteArray("\"Bread (, )\",\"2\",\"cup\"\r\n"));
    EXPECT_TRUE(app.dialogs.messages.isEmpty());

    // Written, but the desktop would not open it: the user is told where it is, and why.
    app.shell.accept = false;
    app.shell.refusal = QStringLiteral("The desktop has no spreadsheet program to open it.");
    click(w, "cmdEnter");
    ASSERT_EQ(app.dialogs.messages.size(), 1);
    EXPECT_EQ(app.dialogs.messages.last(), QStringLiteral("The list was saved as %1 but could not be opened. The "
                                                          "desktop has no spreadsheet program to open it.")
                                               .arg(QDir::toNativeSeparators(path)));
}

} // namespace
