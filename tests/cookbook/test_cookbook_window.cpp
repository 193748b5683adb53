// The cookbook driven through its controls: browsing, the hand-over from
// another window, the multiplier and the printable card.
#include "window_fixture.h"
#include "cookbook/frm_cookbook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Fixture for driving the cookbook window through its named controls. Each test fills cat and st
// before calling open(), so the window finds its entrees and its starting state as it is shown.
class Cookbook : public WindowTest {
protected:
    // Opens the cookbook the way the host would. handedOver means the window was opened from
    // another window, and pos is the list position to start on. A missing window is recorded as a
    // test failure, and the pointer is still returned.
    frmCookbook *open(bool handedOver = false, int pos = 0)
    {
        // Both values go into the shared state before host.show, because the window reads them
        // while it opens. pos is narrowed to int16_t, and list positions such as 10002 fit in that
        // range.
        st.gRecipeFromPlanner = handedOver;
        st.gRecipePos = int16_t(pos);
        host.show(FormId::Cookbook, handedOver);
        auto *w = host.findAs<frmCookbook>(FormId::Cookbook);
        EXPECT_TRUE(w);
        return w;
    }
    // The names are in alphabetical order, and the tests read these entrees back at list positions
    // 10001 to 10003.
    void threeEntrees()
    {
        addEntree(cat, 10010, QStringLiteral("Apple Pie"));
        addEntree(cat, 10011, QStringLiteral("Beef Stew"));
        addEntree(cat, 10012, QStringLiteral("Chili"));
    }
    // A press or double click of the left button on the text box's page.
    void press(frmCookbook *w, const QString &box, QEvent::Type type)
    {
        // Mouse input to a QPlainTextEdit is delivered to its viewport, so the event goes there
        // rather than to the box itself. The global point is mapped from the same local point, so
        // a handler that reads either position sees one place.
        QWidget *page = child<QPlainTextEdit>(w, box)->viewport();
        QMouseEvent e(type, QPointF(2, 2), page->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(page, &e);
    }
    // Opens the multiplier from the menu, picks an option and confirms it. From the tests: option
    // 4 gives the stored recipe, option 5 gives 1.5x (4 servings become 6), option 6 gives 2x (4
    // become 8), and option 9 asks for a typed value.
    void multiply(frmCookbook *w, int option)
    {
        trigger(w, QStringLiteral("mnu1(2)"));
        click(w, QStringLiteral("optMultiply(%1)").arg(option));
        click(w, QStringLiteral("cmdEnter"));
    }
};

// Previous on the first entree and Next on the last entree leave the position where it is. Picking
// from cboEntree by its data value 10003 jumps straight to Chili.
TEST_F(Cookbook, ArrowsStopAtBothEnds)
{
    threeEntrees();
    frmCookbook *w = open();
    EXPECT_EQ(edit(w, "txtCounter"), QStringLiteral("Entree 1 out of 3"));
    click(w, "cmdPrevious");
    EXPECT_EQ(text(w, "lblTitle"), QStringLiteral("Apple Pie"));
    EXPECT_EQ(w->position(), 10001);
    click(w, "cmdLast");
    click(w, "cmdNext");
    EXPECT_EQ(w->position(), 10003);
    EXPECT_EQ(edit(w, "txtCounter"), QStringLiteral("Entree 3 out of 3"));
    click(w, "cmdPrevious");
    EXPECT_EQ(text(w, "lblTitle"), QStringLiteral("Beef Stew"));
    click(w, "cmdFirst");
    EXPECT_EQ(text(w, "lblTitle"), QStringLiteral("Apple Pie"));
    pick(w, "cboEntree", 10003);
    EXPECT_EQ(text(w, "lblTitle"), QStringLiteral("Chili"));
}

// Slot 0 of gName is given a name to check that it is never treated as an entree. With no entrees,
// the arrows keep position 10001 with an empty title, and multiplying and printing write nothing.
TEST_F(Cookbook, EmptyCookbookShowsNothingToBrowse)
{
    cat.gName[0] = QStringLiteral("not a record");
    frmCookbook *w = open();
    EXPECT_EQ(edit(w, "txtCounter"), QStringLiteral("Entree 0 out of 0"));
    EXPECT_EQ(text(w, "lblTitle"), QString());
    for (const char *arrow : {"cmdLast", "cmdNext", "cmdPrevious", "cmdFirst"}) {
        click(w, arrow);
        EXPECT_EQ(w->position(), 10001) << arrow;
        EXPECT_EQ(text(w, "lblTitle"), QString()) << arrow;
    }
    EXPECT_EQ(child<QComboBox>(w, "cboEntree")->count(), 0);
    multiply(w, 6);
    trigger(w, "mnu1(3)");
    // mnu1(3) writes the printable card into the output folder, so an empty folder shows that no
    // card was made.
    EXPECT_TRUE(QDir(app.outDir.path()).isEmpty());
}

// Twelve ingredient labels hold a whole recipe of twelve lines with no scroll bar. Thirteen lines
// bring in the bar, and a recipe with no lines hides every label.
TEST_F(Cookbook, TwelveLinesFitThirteenScroll)
{
    addEntree(cat, 10010, QStringLiteral("A Dozen"), numberedLines(12));
    QVector<TestLine> thirteen = numberedLines(13);
    thirteen[0] = {"1.5", "cup", "1.50 cup Item 1", 101}; // would be marked red at any other size
    addEntree(cat, 10011, QStringLiteral("B Baker's Dozen"), thirteen);
    addEntree(cat, 10012, QStringLiteral("C Nothing"), {}, 2, 1);

    frmCookbook *w = open();
    EXPECT_TRUE(hidden(w, "vsb1"));
    for (int j = 1; j <= 12; ++j)
        EXPECT_FALSE(hidden(w, QStringLiteral("lblingredient(%1)").arg(j))) << j;
    EXPECT_EQ(text(w, "lblingredient(12)"), QStringLiteral("12 cup Item 12"));

    click(w, "cmdNext");
    auto *bar = child<QScrollBar>(w, "vsb1");
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 1);
    multiply(w, 6);
    for (int j = 1; j <= 12; ++j)
        EXPECT_FALSE(isRed(w, QStringLiteral("lblingredient(%1)").arg(j))) << j;
    // 1.5 x 2 = 3. A multiplied line is rebuilt with a leading space instead of showing the stored
    // text.
    EXPECT_EQ(text(w, "lblingredient(1)"), QStringLiteral(" 3 cup Item 1"));
    bar->setValue(3);
    EXPECT_EQ(text(w, "lblingredient(1)"), QStringLiteral(" 6 cup Item 3"));
    EXPECT_EQ(text(w, "lblingredient(11)"), QStringLiteral(" 26 cup Item 13"));
    EXPECT_EQ(text(w, "lblingredient(12)"), QString());

    click(w, "cmdNext");
    EXPECT_TRUE(hidden(w, "vsb1"));
    for (int j = 1; j <= 12; ++j)
        EXPECT_TRUE(hidden(w, QStringLiteral("lblingredient(%1)").arg(j))) << j;
    // The third entree was added with 2 servings and a size of 1.
    EXPECT_EQ(text(w, "lblServings"), QStringLiteral("2 Servings"));
}

// When handed over, the window opens on the given position, and its main-menu button reads Close
// Window. Clicking it closes the cookbook without opening the main menu.
TEST_F(Cookbook, HandOverOpensOnTheEntreeAndOnlyCloses)
{
    threeEntrees();
    frmCookbook *w = open(true, 10002);
    EXPECT_EQ(text(w, "lblTitle"), QStringLiteral("Beef Stew"));
    EXPECT_EQ(edit(w, "txtCounter"), QStringLiteral("Entree 2 out of 3"));
    auto *button = child<QAbstractButton>(w, "cmdMainMenu");
    EXPECT_EQ(button->text(), QStringLiteral("Close Window"));
    EXPECT_FALSE(button->isHidden());
    button->click();
    EXPECT_FALSE(host.find(FormId::Cookbook));
    EXPECT_FALSE(host.find(FormId::Splash));
}

// 10004 lies past the last entree (10003), so the window opens on the first entree instead.
TEST_F(Cookbook, HandOverOutsideTheEntreesOpensOnTheFirst)
{
    threeEntrees();
    frmCookbook *w = open(true, 10004);
    EXPECT_EQ(w->position(), 10001);
    EXPECT_EQ(edit(w, "txtCounter"), QStringLiteral("Entree 1 out of 3"));
}

// Opening the window from the main menu clears the hand-over flag, even though it was set
// beforehand. The window then hides cmdMainMenu and lblBlue, and mnu0(1) closes it and shows the
// main menu again.
TEST_F(Cookbook, FromTheMainMenuItReturnsThere)
{
    threeEntrees();
    st.gRecipeFromPlanner = true;
    Form *menu = host.show(FormId::Splash);
    ASSERT_TRUE(menu);
    auto *button = child<QAbstractButton>(menu, "cmdCookbook");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_FALSE(host.find(FormId::Splash));
    auto *w = host.findAs<frmCookbook>(FormId::Cookbook);
    ASSERT_TRUE(w);
    EXPECT_FALSE(st.gRecipeFromPlanner);
    EXPECT_TRUE(hidden(w, "cmdMainMenu"));
    EXPECT_TRUE(hidden(w, "lblBlue"));
    trigger(w, "mnu0(1)");
    EXPECT_FALSE(host.find(FormId::Cookbook));
    ASSERT_TRUE(host.find(FormId::Splash));
    EXPECT_TRUE(host.find(FormId::Splash)->isVisible());
}

// Option 5 multiplies by 1.5: flour 1.5 x 1.5 = 2.25 is shown as 2-1/4, milk 2 x 1.5 = 3, and 4
// servings become 6. The notice is shown once, and the option goes back to optMultiply(0)
// afterwards.
TEST_F(Cookbook, MultiplierMessageAndRedMarks)
{
    addEntree(cat, 10010, QStringLiteral("Pancakes"),
              {{"1.5", "cup", "1-1/2 cup Flour", 7}, {"2", "cup", "2.0 cup Milk", 8}}, 4, 1);
    frmCookbook *w = open();
    trigger(w, "mnu1(2)");
    EXPECT_TRUE(hidden(w, "fraNavigate"));
    EXPECT_FALSE(hidden(w, "fraMultiplyMe"));
    click(w, "optMultiply(5)");
    click(w, "cmdEnter");
    EXPECT_EQ(app.dialogs.messages, QStringList{QString::fromLatin1(kMultiplierNotice)});
    EXPECT_FALSE(hidden(w, "fraNavigate"));
    EXPECT_EQ(text(w, "lblingredient(1)"), QStringLiteral(" 2-1/4 cup Flour"));
    EXPECT_EQ(text(w, "lblingredient(2)"), QStringLiteral(" 3 cup Milk"));
    EXPECT_FALSE(isRed(w, "lblingredient(1)"));
    EXPECT_TRUE(isRed(w, "lblingredient(2)"));
    EXPECT_EQ(text(w, "lblServings"), QStringLiteral("6 Servings"));
    EXPECT_TRUE(child<QRadioButton>(w, "optMultiply(0)")->isChecked());

    app.dialogs.clear();
    // Option 4 brings back the stored text ("2.0 cup Milk") and shows no notice.
    multiply(w, 4);
    EXPECT_TRUE(app.dialogs.messages.isEmpty());
    EXPECT_EQ(text(w, "lblingredient(2)"), QStringLiteral("2.0 cup Milk"));
    EXPECT_TRUE(isRed(w, "lblingredient(2)")); // stays red until another entree is shown

    trigger(w, "mnu1(2)");
    // Option 9 shows txtMultiply. A typed 1 shows no notice. A typed 0.5 shows one notice and
    // gives 4 x 0.5 = 2 servings.
    click(w, "optMultiply(9)");
    EXPECT_FALSE(hidden(w, "txtMultiply"));
    child<QLineEdit>(w, "txtMultiply")->setText(QStringLiteral("1"));
    click(w, "cmdEnter");
    EXPECT_TRUE(app.dialogs.messages.isEmpty());

    trigger(w, "mnu1(2)");
    click(w, "optMultiply(9)");
    child<QLineEdit>(w, "txtMultiply")->setText(QStringLiteral("0.5"));
    click(w, "cmdEnter");
    EXPECT_EQ(app.dialogs.messages.size(), 1);
    EXPECT_EQ(text(w, "lblServings"), QStringLiteral("2 Servings"));
}

// Moving between short and long recipes (a long title, thirteen lines and
// more), the multiplier opening and closing, and the category list coming
// and going move no control and keep the window's size: the title, the
// ingredient lines, the scroll bar and the category list keep their room.
TEST_F(Cookbook, NothingMovesAsRecipesAndTheMultiplierComeAndGo)
{
    addEntree(cat, 10010, QStringLiteral("Pancakes"), {{"1.5", "cup", "1-1/2 cup Flour", 7}}, 4, 1);
    addEntree(cat, 10011, QStringLiteral("A Title Long Enough To Wrap Onto A Second Line Of The Page"),
              numberedLines(24));
    addEntree(cat, 10012, QStringLiteral("Dozen"), numberedLines(12));
    frmCookbook *w = open();
    w->show();
    auto *instructions = child<QPlainTextEdit>(w, "txtInstructions");
    // The instructions box must show at least five lines in the window's font.
    EXPECT_GE(instructions->viewport()->height() / w->fontMetrics().lineSpacing(), 5);
    // Recorded so it can be compared later with the place of the large-font box.
    const QRect instructionsPlace = ui::placeOf(instructions);
    // The steps are listed so that each one builds on the one before. For example, scrolling to 5
    // acts on the 24-line recipe that the step before brought up.
    ui::expectStepsMoveNothing(w, {
        {"a long recipe", [&] { click(w, "cmdNext"); }},
        {"its lines scrolled", [&] { child<QScrollBar>(w, "vsb1")->setValue(5); }},
        {"twelve lines", [&] { click(w, "cmdNext"); }},
        {"a short recipe", [&] { click(w, "cmdFirst"); }},
        {"the multiplier opened", [&] { trigger(w, "mnu1(2)"); }},
        {"another value asked for", [&] { click(w, "optMultiply(9)"); }},
        {"the multiplier closed", [&] { click(w, "cmdCancelMultiply"); }},
        {"the instructions in a large font", [&] { press(w, "txtInstructions", QEvent::MouseButtonPress); }},
        {"the large font closed", [&] { press(w, "txtLargeFont", QEvent::MouseButtonDblClick); }},
        {"the long recipe again", [&] { click(w, "cmdLast"); click(w, "cmdPrevious"); }},
        {"entrees by category", [&] { click(w, "optEntreeList(2)"); }},
        {"all entrees again", [&] { click(w, "optEntreeList(1)"); }},
    });
    // cmdLast goes to 10003, and cmdPrevious then comes back to 10002, the long recipe.
    EXPECT_EQ(w->position(), 10002);
    // The large font stands in the instructions' place.
    press(w, "txtInstructions", QEvent::MouseButtonPress);
    // The large-font box takes exactly the place the instructions had, and the instructions are
    // hidden while it is shown.
    EXPECT_EQ(ui::placeOf(child<QWidget>(w, "txtLargeFont")), instructionsPlace);
    EXPECT_FALSE(instructions->isVisible());
    click(w, "cmdNext"); // the next recipe shows in the usual size
    EXPECT_TRUE(instructions->isVisible());
}

// The multiplier takes the keyboard while it is open and gives it back to
// the browsing control that had it when it closes; the prep and total times,
// which the printable card prints, never get it on the way.
TEST_F(Cookbook, TheMultiplierKeepsTheKeyboardOffTheTimes)
{
    threeEntrees();
    frmCookbook *w = open();
    w->show();
    w->activateWindow();
    // QApplication::focusWidget looks only at the active window, so the window must be active
    // before focus can be checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto *mul = child<QWidget>(w, "fraMultiplyMe");
    auto *next = child<QPushButton>(w, "cmdNext");
    auto *prep = child<QLineEdit>(w, "txtPrepTime");
    const QString prepText = prep->text();
    // Both ways of closing the multiplier are run, each starting with focus on Next.
    for (const char *close : {"cmdEnter", "cmdCancelMultiply"}) {
        next->setFocus();
        trigger(w, "mnu1(2)");
        trigger(w, "mnu1(2)"); // again while open: the keyboard still goes back to Next
        QWidget *f = QApplication::focusWidget();
        ASSERT_TRUE(f) << close;
        // While the multiplier is open, focus is inside fraMultiplyMe, even after it has been
        // opened a second time.
        EXPECT_TRUE(mul->isAncestorOf(f)) << close << ": " << f->objectName().toStdString();
        EXPECT_FALSE(prep->hasSelectedText()) << close;
        // The key goes to whatever has focus, and the prep time must not change because of it.
        QTest::keyClick(f, Qt::Key_5); // a stray key
        EXPECT_EQ(prep->text(), prepText) << close;

        auto *button = child<QPushButton>(w, close);
        button->setFocus();
        button->click();
        // Closing the multiplier hands focus back to Next, not to the button that was clicked.
        EXPECT_EQ(QApplication::focusWidget(), next) << close;
        EXPECT_FALSE(prep->hasSelectedText()) << close;
    }
}

// Servings are shown as servings divided by serving size when the size is not zero. For example, 1
// / 3 is shown as 0.33, and a size of 0 shows the plain 4. Moving to the next entree drops the
// earlier 1.5x.
TEST_F(Cookbook, ServingsLabel)
{
    addEntree(cat, 10010, QStringLiteral("A Stew"), {}, 4, 1);
    addEntree(cat, 10011, QStringLiteral("B Pie"), {}, 1, 3);
    addEntree(cat, 10012, QStringLiteral("C Unsized"), {}, 4, 0);
    frmCookbook *w = open();
    EXPECT_EQ(text(w, "lblServings"), QStringLiteral("4 Servings"));
    multiply(w, 5);
    EXPECT_EQ(text(w, "lblServings"), QStringLiteral("6 Servings"));
    click(w, "cmdNext");
    EXPECT_EQ(text(w, "lblServings"), QStringLiteral("0.33 Servings"));
    click(w, "cmdNext");
    EXPECT_EQ(text(w, "lblServings"), QStringLiteral("4 Servings"));
}

// Category 15 lists the entrees with gCrockPot set, and category 1 follows gEntreeCat[...][1].
// Changing the category refills cboEntree but keeps the entree already shown. Going back to all
// entrees lists all three and hides cboCategory.
TEST_F(Cookbook, CrockPotCategoryListsTheCrockPotEntrees)
{
    threeEntrees();
    cat.gCrockPot[10011] = true;
    cat.gEntreeCat[10012][1] = true;
    frmCookbook *w = open();
    click(w, "optEntreeList(2)");
    EXPECT_FALSE(hidden(w, "cboCategory"));
    pick(w, "cboCategory", 15);
    auto *entrees = child<QComboBox>(w, "cboEntree");
    ASSERT_EQ(entrees->count(), 1);
    EXPECT_EQ(entrees->itemText(0), QStringLiteral("Beef Stew"));
    EXPECT_EQ(text(w, "lblTitle"), QStringLiteral("Apple Pie")); // nothing shown until picked
    pick(w, "cboEntree", 10002);
    EXPECT_EQ(text(w, "lblTitle"), QStringLiteral("Beef Stew"));
    EXPECT_TRUE(child<QAbstractButton>(w, "ckSpecial(1)")->isChecked());
    pick(w, "cboCategory", 1);
    EXPECT_EQ(entrees->itemText(0), QStringLiteral("Chili"));
    click(w, "optEntreeList(1)");
    EXPECT_EQ(entrees->count(), 3);
    EXPECT_TRUE(hidden(w, "cboCategory"));
}

// The grade shown comes from index 1. The instruction text joins the pieces at indexes 2 and 4,
// and the "0" entries are not shown. gEntreeTime indexes 1 and 2 give the prep and cooking times.
// gOven checks ckSpecial(6), and fraView opens with mnu1(1) and closes with cmdCloseView.
TEST_F(Cookbook, ShowsTheEntreesFields)
{
    const int id = 10010;
    addEntree(cat, id, QStringLiteral("Stew"));
    cat.gGrade[id] = {QString(), "A", "B"};
    cat.gInstructions[id] = {QString(), "0", "Brown. ", "0", "Simmer.", "0"};
    cat.gEntreeTime[id] = {0, 15, 90};
    cat.gOven[id] = true;
    cat.gEntreeCat[id][14] = true;
    cat.gCalories[id] = 250;
    cat.gFat[id] = 2.5f;
    cat.gCopper[id] = 0.1f;
    frmCookbook *w = open();
    EXPECT_EQ(text(w, "lblGrade(1)"), QStringLiteral("A"));
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtInstructions")->toPlainText(), QStringLiteral("Brown. Simmer."));
    EXPECT_EQ(edit(w, "txtPrepTime"), QStringLiteral("15"));
    EXPECT_EQ(edit(w, "txtCookingTime"), QStringLiteral("90"));
    EXPECT_TRUE(child<QAbstractButton>(w, "ckSpecial(6)")->isChecked());
    EXPECT_TRUE(child<QAbstractButton>(w, "ckCategory(14)")->isChecked());
    EXPECT_EQ(edit(w, "txtCalories"), QStringLiteral("250"));
    EXPECT_EQ(edit(w, "txtTotalFat"), QStringLiteral("2.5"));
    EXPECT_EQ(edit(w, "txtCopper"), QStringLiteral("0.1"));
    EXPECT_TRUE(hidden(w, "fraView"));
    trigger(w, "mnu1(1)");
    EXPECT_FALSE(hidden(w, "fraView"));
    click(w, "cmdCloseView");
    EXPECT_TRUE(hidden(w, "fraView"));
}

// For a stored recipe, hovering keeps the opening notice. Once the recipe is multiplied, hovering
// a line shows its stored text, and hovering the frame clears it.
TEST_F(Cookbook, PointerOverShowsTheStoredLine)
{
    addEntree(cat, 10010, QStringLiteral("Pancakes"), {{"1.5", "cup", "1-1/2 cup Flour", 7}});
    addEntree(cat, 10011, QStringLiteral("Waffles"), {{"0.5", "cup", "1/2 cup Milk", 8}});
    frmCookbook *w = open();
    const QString notice = text(w, "lblPopUp");
    EXPECT_FALSE(hidden(w, "lblPopUp"));
    hover(w, "lblingredient(1)");
    EXPECT_EQ(text(w, "lblPopUp"), notice); // the opening notice stays

    multiply(w, 6);
    hover(w, "lblingredient(1)");
    EXPECT_FALSE(hidden(w, "lblPopUp"));
    EXPECT_EQ(text(w, "lblPopUp"), QStringLiteral("1-1/2 cup Flour"));
    hover(w, "fraIngredient");
    EXPECT_EQ(text(w, "lblPopUp"), QString());

    // The next entree is shown at its stored size, so the popup is hidden even though its text is
    // set.
    click(w, "cmdNext"); // back to the standard recipe: the line is not shown
    hover(w, "lblingredient(1)");
    EXPECT_TRUE(hidden(w, "lblPopUp"));
    EXPECT_EQ(text(w, "lblPopUp"), QStringLiteral("1/2 cup Milk"));
}

// cmdFoodSafety hands kFoodSafetyPage to the shell. When the shell refuses, one message names the
// page and gives the shell's reason.
TEST_F(Cookbook, FoodSafetyAndHelp)
{
    threeEntrees();
    frmCookbook *w = open();
    click(w, "cmdFoodSafety");
    EXPECT_EQ(app.shell.targets, QStringList{QString::fromLatin1(kFoodSafetyPage)});
    EXPECT_TRUE(app.dialogs.messages.isEmpty());
    app.shell.accept = false; // no browser took the address: say so, naming it and why
    app.shell.refusal = QStringLiteral("The desktop has no web browser to open it.");
    click(w, "cmdFoodSafety");
    ASSERT_EQ(app.dialogs.messages.size(), 1);
    EXPECT_EQ(app.dialogs.messages.first(),
              QStringLiteral("The food safety page %1 could not be opened. The desktop has no web browser to open it.")
                  .arg(QString::fromLatin1(kFoodSafetyPage)));
    app.shell.accept = true;
    app.shell.targets.clear();
    // With only help1.pdf created, mnu2(3) stays disabled.
    EXPECT_FALSE(child<QAction>(w, "mnu2(3)")->isEnabled());
    QFile help(st.gAppPath + QStringLiteral("help1.pdf"));
    // An empty help1.pdf in gAppPath is enough for mnu2(1) to hand it to the shell.
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    trigger(w, "mnu2(1)");
    EXPECT_EQ(app.shell.targets.last(), QStringLiteral("help1.pdf"));
    EXPECT_EQ(app.dialogs.messages.size(), 1);

    // A help document the desktop has no viewer for is not opened silently.
    app.shell.accept = false;
    app.shell.refusal = QStringLiteral("The desktop has no PDF viewer to open it.");
    trigger(w, "mnu2(1)");
    ASSERT_EQ(app.dialogs.messages.size(), 2);
    // The refusal message names the help file by its full path in native separators.
    EXPECT_EQ(app.dialogs.messages.last(),
              QStringLiteral("The help document %1 could not be opened. The desktop has no PDF viewer to open it.")
                  .arg(QDir::toNativeSeparators(st.gAppPath + QStringLiteral("help1.pdf"))));
}

// Option 6 doubles the recipe: 4 servings become 8, and 1.5 cup becomes 3. The card takes its
// lines from the labels, leading space included.
TEST_F(Cookbook, PrintableCardIsWrittenAndOpened)
{
    addEntree(cat, 10010, QStringLiteral("Pancakes"), {{"1.5", "cup", "1-1/2 cup Flour", 7}}, 4, 1);
    frmCookbook *w = open();
    multiply(w, 6);
    const RecipeCard card = w->recipeCard();
    EXPECT_EQ(card.servings, QStringLiteral("8 Servings"));
    // The lines as the window shows them, so servings and amounts agree.
    ASSERT_EQ(card.lines.size(), 1);
    EXPECT_EQ(card.lines.first().trimmed(), QStringLiteral("3 cup Flour"));
    EXPECT_EQ(card.lines.first(), text(w, "lblingredient(1)"));

    // Exactly one .xlsx file, named after the entree, is written, and the shell is then asked to
    // open it.
    trigger(w, "mnu1(3)");
    const QStringList files = QDir(app.outDir.path()).entryList({QStringLiteral("*.xlsx")});
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("Recipe - Pancakes")));
    EXPECT_TRUE(app.shell.targets.last().endsWith(files[0]));
}

// The output folder is set under a plain file, so the card's folder cannot be made. One message is
// shown, the window stays open, and nothing is handed to the shell.
TEST_F(Cookbook, CardFailureIsReportedAndTheWindowStays)
{
    addEntree(cat, 10010, QStringLiteral("Pancakes"));
    frmCookbook *w = open();
    QFile blocker(app.outDir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    st.output.setFolder(blocker.fileName() + QStringLiteral("/sub"));
    app.dialogs.clear();
    trigger(w, "mnu1(3)");
    EXPECT_EQ(app.dialogs.messages.size(), 1);
    EXPECT_TRUE(host.find(FormId::Cookbook));
    EXPECT_TRUE(app.shell.targets.isEmpty());
}

} // namespace
