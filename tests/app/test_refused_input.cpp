// Input that is refused, or that no figure can be worked out from, never
// reaches a stored or shown figure: one table across the windows where such
// input is typed. Each row runs in a program of its own over the starter
// database, types the input where the user types it, takes it the way the
// user does, and checks what the window says, shows and stores.
#include "window_test.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "compare/frm_compare.h"
#include "cookbook/frm_cookbook.h"
#include "cookbook/frm_multitask.h"
#include "grocery/frm_grocery_planner.h"
#include "planner/frm_meal_planner.h"
#include "weekly/frm_weekly.h"

#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A program over the starter database with every window registered, loaded
// as it starts on 12 December 2026.
struct Program : TestProgram, WidgetHelpers {
    Program() : TestProgram(TestDb::Seeded), host(st)
    {
        st.today = [] { return QDate(2026, 12, 12); };
        app.load();
        host.modalBlocks = false;
        registerAllForms(host);
    }
    ~Program() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // What the database holds (for "nothing was written").
    QString stored() { return dumpRecords(db.path()); }
    WindowHost host;
};

// One input: where it is typed and what it is, how it is typed and taken,
// a part of the message that refuses it (empty where it is taken as
// unusable without a message, as a multiplier counts as 1), and what the
// window shows and the database holds afterwards (given what it held
// before the row began).
struct Refusal {
    const char *where;
    const char *input;
    std::function<void(Program &)> type;
    QString says;
    std::function<void(Program &, const QString &storedBefore)> after;
};

// Types over the whole text of a box, as a user who selected it first, and
// leaves the box.
void typeOver(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &out);
}

// The weekly planner showing breakfast, where one saved meal (an apple) is
// eaten on 3 days.
frmWeekly *weeklyWithBreakfast(Program &p)
{
    auto *w = static_cast<frmWeekly *>(p.host.show(FormId::Weekly));
    w->chkItem[1]->click();
    w->picker->optChoice[3]->click();
    ui::pickText(w->picker->cboOther, QStringLiteral("Fruit - Apple"));
    ui::activate(w->cboSelectSave, w->cboSelectSave->findData(1));
    p.dialogs.answerText(QStringLiteral("3"));
    w->cmdSave[0]->click();
    return w;
}

// Typed over the 3 days of that meal: the meal keeps its 3 days.
Refusal breakfastDays(const char *input, const char *says)
{
    return {"weekly planner, \"# of Days\"", input,
            [input](Program &p) { typeOver(weeklyWithBreakfast(p)->txtDays[1], QString::fromLatin1(input)); },
            QString::fromLatin1(says), [](Program &p, const QString &before) {
                auto *w = static_cast<frmWeekly *>(p.host.find(FormId::Weekly));
                EXPECT_EQ(w->txtDays[1]->text(), "3");
                EXPECT_EQ(p.st.week.gWeekDays[1][1], 3);
                EXPECT_TRUE(p.st.week.gWeekUsed[1][1]);
                EXPECT_EQ(p.stored(), before);
            }};
}

// A planner with an apple (95 calories, 195 mg potassium) in slot 1, its
// "*" answered with the amount.
template <typename W> W *appleOf(Program &p, FormId id, const char *amount)
{
    auto *w = static_cast<W *>(p.host.show(id));
    w->chkItem[1]->click();
    w->picker->optChoice[3]->click();
    ui::pickText(w->picker->cboOther, QStringLiteral("Fruit - Apple"));
    p.dialogs.answerText(QString::fromLatin1(amount));
    w->cmdPopUp[1]->click();
    return w;
}

// 3e38 apples in slot 1 of a planner, whose totals no Single holds: the
// slot keeps its one apple, the calories theirs.
template <typename W> Refusal threeE38Apples(const char *where, FormId id, QString calories(W *))
{
    return {where, "3e38", [id](Program &p) { appleOf<W>(p, id, "3e38"); }, QStringLiteral("You cannot hit cancel"),
            [id, calories](Program &p, const QString &before) {
                auto *w = static_cast<W *>(p.host.find(id));
                EXPECT_EQ(w->txtServings[1]->text(), "1");
                EXPECT_EQ(w->chkItem[1]->text(), "Apple:   1 medium");
                EXPECT_EQ(calories(w), "95");
                EXPECT_EQ(p.stored(), before);
            }};
}

// A multiplier typed for the entree named into the box of the cookbook
// ("Another Value") or of the multi-recipe tool ("Multiple"), and the box
// left.
frmCookbook *multiplyInCookbook(Program &p, const QString &entree, const QString &multiplier)
{
    auto *book = static_cast<frmCookbook *>(p.host.show(FormId::Cookbook));
    auto *list = Program::child<QComboBox>(book, QStringLiteral("cboEntree"));
    ui::pickText(list, entree);
    p.trigger(book, QStringLiteral("mnu1(2)"));
    p.click(book, QStringLiteral("optMultiply(9)"));
    typeOver(Program::child<QLineEdit>(book, QStringLiteral("txtMultiply")), multiplier);
    return book;
}

frmMultiTask *multiplyInMultiTask(Program &p, const QString &entree, const QString &multiplier)
{
    auto *w = static_cast<frmMultiTask *>(p.host.show(FormId::MultiTask));
    ui::pickText(Program::child<QComboBox>(w, QStringLiteral("cboEntree")), entree);
    typeOver(Program::child<QLineEdit>(w, QStringLiteral("txtMultiply")), multiplier);
    return w;
}

// Rows, grouped by the window the input is typed in.
const std::vector<Refusal> &refusals()
{
    static const std::vector<Refusal> rows = {
        // Weekly planner: a meal's number of days.
        breakfastDays("-2", "cannot be negative"),
        breakfastDays("12", "cannot exceed 7"),
        breakfastDays("-", ""),

        // Planners: a "*" amount whose totals, lines or servings no Single holds.
        threeE38Apples<frmMealPlanner>("daily planner, \"*\"", FormId::MealPlanner,
                                       [](frmMealPlanner *w) { return w->totalBox["txtCalories"]->text(); }),
        threeE38Apples<frmWeekly>("weekly planner, \"*\"", FormId::Weekly,
                                  [](frmWeekly *w) { return w->totalBox["txtCalories"]->text(); }),
        threeE38Apples<frmCompare>("comparison planner, \"*\"", FormId::Compare,
                                   [](frmCompare *w) { return w->totalBox[1]["txtCalories"]->text(); }),
        {"daily planner, \"*\" of slot 8 while Breakfast is unticked, Breakfast ticked again",
         "1e36 apples in slot 1 and in slot 8",
         [](Program &p) {
             auto *w = appleOf<frmMealPlanner>(p, FormId::MealPlanner, "1e36");
             w->ckMeal[1]->click();
             w->chkItem[8]->click();
             w->picker->optChoice[3]->click();
             ui::pickText(w->picker->cboOther, QStringLiteral("Fruit - Apple"));
             p.dialogs.answerText(QStringLiteral("1e36"));
             w->cmdPopUp[8]->click();
             w->ckMeal[1]->click(); // 3.9E+38 mg potassium, 1.9E+38 calories
             w->mnuDMP[4]->trigger(); // "Write Daily Journal"
         },
         QString(),
         [](Program &p, const QString &before) {
             auto *w = static_cast<frmMealPlanner *>(p.host.find(FormId::MealPlanner));
             ASSERT_TRUE(w->chkItem[1]->isChecked());
             EXPECT_EQ(w->totalBox["txtCalories"]->text(), "1.9E+38");
             EXPECT_EQ(w->totalBox["txtPotassium"]->text(), "");
             const wb::Sheet &journal = w->lastJournal.sheet(1);
             EXPECT_EQ(journal.value("C11").toString(), "Potassium (mg)");
             EXPECT_FALSE(journal.value("D11").isValid()) << journal.value("D11").toString().toStdString();
             EXPECT_EQ(journal.value("D3").toDouble(), 1.9e38);
             EXPECT_EQ(p.stored(), before);
         }},
        {"grocery planner, \"*\" of Apple Crisp, \"Multiply ... by an amount\"", "1e38",
         [](Program &p) {
             auto *w = static_cast<frmGroceryPlanner *>(p.host.show(FormId::Grocery));
             w->chkItem[1]->click();
             w->picker->optChoice[2]->click();
             ui::pickText(w->picker->cboEntree, QStringLiteral("Apple Crisp"));
             w->cmdPopUp[1]->click();
             p.dialogs.answerText(QStringLiteral("1e38")); // 6E+38 apples
             w->picker->optSelect[3]->click();
         },
         QStringLiteral("You cannot hit cancel"),
         [](Program &p, const QString &before) {
             auto *w = static_cast<frmGroceryPlanner *>(p.host.find(FormId::Grocery));
             EXPECT_EQ(w->txtServings[1]->text(), "1");
             EXPECT_EQ(p.stored(), before);
         }},
        {"grocery planner, \"*\" of Apple Crisp said to make 3e38 cups, \"Multiply the recipe by an amount\"", "6",
         [](Program &p) {
             auto *w = static_cast<frmGroceryPlanner *>(p.host.show(FormId::Grocery));
             w->chkItem[1]->click();
             w->picker->optChoice[2]->click();
             ui::pickText(w->picker->cboEntree, QStringLiteral("Apple Crisp"));
             w->cmdPopUp[1]->click();
             p.dialogs.answerText(QStringLiteral("3e38")); // 4 cups out of 3E+38
             w->picker->optSelect[2]->click();
             w->cmdPopUp[1]->click();
             ui::pickText(w->picker->cboMultiple, QStringLiteral("6")); // 1.8E+39 cups
         },
         QStringLiteral("You cannot hit cancel"),
         [](Program &p, const QString &before) {
             auto *w = static_cast<frmGroceryPlanner *>(p.host.find(FormId::Grocery));
             EXPECT_EQ(w->chkItem[1]->text(), "Apple Crisp:   4 cup out of 3E+38 cup");
             EXPECT_EQ(w->txtServings[1]->text(), "1.3333333E-38");
             EXPECT_TRUE(w->picker->fraSelect->isVisible());
             EXPECT_EQ(p.stored(), before);
         }},
        {"weekly planner, \"Write Weekly Menu\"", "1e36 apples at breakfast and at lunch, a day each",
         [](Program &p) {
             for (int meal : {1, 2}) {
                 auto *w = appleOf<frmWeekly>(p, FormId::Weekly, "1e36");
                 ui::activate(w->cboSelectSave, w->cboSelectSave->findData(meal));
                 p.dialogs.answerText(QStringLiteral("1"));
                 w->cmdSave[0]->click();
             }
             static_cast<frmWeekly *>(p.host.find(FormId::Weekly))->mnu1[3]->trigger();
         },
         QStringLiteral("too large to be written"),
         [](Program &p, const QString &before) {
             EXPECT_EQ(static_cast<frmWeekly *>(p.host.find(FormId::Weekly))->lastMenu.sheet(1).lastRow(), 0);
             EXPECT_TRUE(QDir(p.app.outDir.path()).entryList(QDir::Files).isEmpty());
             EXPECT_EQ(p.stored(), before);
         }},

        // Cookbook and multi-recipe tool: a multiplier whose lines or servings
        // no Single holds counts as 1.
        {"cookbook, \"Another Value\" for Apple Crisp", "1e38",
         [](Program &p) {
             auto *book = multiplyInCookbook(p, QStringLiteral("Apple Crisp"), QStringLiteral("1e38"));
             p.click(book, QStringLiteral("cmdEnter"));
         },
         QString(),
         [](Program &p, const QString &before) {
             auto *book = static_cast<frmCookbook *>(p.host.find(FormId::Cookbook));
             EXPECT_EQ(book->recipeMultiplier(), 1);
             EXPECT_EQ(Program::edit(book, QStringLiteral("txtMultiply")), "1");
             EXPECT_EQ(Program::text(book, QStringLiteral("lblingredient(1)")), "6 medium Apple, Peeled and chopped");
             EXPECT_EQ(Program::text(book, QStringLiteral("lblServings")), "8 Servings");
             EXPECT_EQ(p.stored(), before);
         }},
        {"multi-recipe tool, \"Multiple\" for Oatmeal with Blueberries (8 oz milk to a serving)", "1e38",
         [](Program &p) {
             auto *w = multiplyInMultiTask(p, QStringLiteral("Oatmeal with Blueberries"), QStringLiteral("1e38"));
             p.click(w, QStringLiteral("cmdAdd"));
             p.click(w, QStringLiteral("cmdStep2"));
         },
         QString(),
         [](Program &p, const QString &before) {
             auto *w = static_cast<frmMultiTask *>(p.host.find(FormId::MultiTask));
             EXPECT_EQ(w->recipes().multiple[1], 1);
             EXPECT_EQ(Program::text(w, QStringLiteral("lblServings")), "1 Servings");
             EXPECT_EQ(p.stored(), before);
         }},
    };
    return rows;
}

TEST(RefusedInput, ReachesNoStoredOrShownFigure)
{
    for (const Refusal &r : refusals()) {
        SCOPED_TRACE(std::string(r.where) + ": " + r.input);
        Program p;
        const QString before = p.stored();
        r.type(p);
        if (r.says.isEmpty())
            EXPECT_TRUE(p.dialogs.messages.isEmpty()) << p.dialogs.messages.join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_TRUE(p.dialogs.shown.join(QLatin1Char('\n')).contains(r.says))
                << p.dialogs.shown.join(QLatin1Char('\n')).toStdString();
        r.after(p, before);
    }
}

} // namespace
