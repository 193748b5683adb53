// Input that is refused, or that no figure can be worked out from, never
// reaches a stored or shown figure: one table across the windows where such
// input is typed. Each row runs in a program of its own over the starter
// database, types the input where the user types it, takes it the way the
// user does, and checks what the window says, shows and stores.
#include "program_fixture.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "compare/frm_compare.h"
#include "cookbook/frm_cookbook.h"
#include "cookbook/frm_multitask.h"
#include "entree_editor/frm_main_edit.h"
#include "grocery/frm_grocery_planner.h"
#include "ingredient_editor/frm_add_ingredient.h"
#include "planner/frm_meal_planner.h"
#include "weekly/frm_weekly.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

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

// The three editors, opened as the main menu opens them.
QWidget *entreeEditor(Program &p)
{
    p.st.gEditEntreeCaller = false;
    return p.host.show(FormId::MainEdit);
}
QLineEdit *box(Program &p, FormId id, const QString &name) { return p.child<QLineEdit>(p.host.find(id), name); }
// Types into one of the entree's own boxes and moves on to the next entree,
// which saves it first.
void typeEntreeBoxAndMoveOn(Program &p, const char *name, const char *text)
{
    QWidget *w = entreeEditor(p);
    p.child<QLineEdit>(w, QString::fromLatin1(name))->setText(QString::fromLatin1(text));
    p.click(w, QStringLiteral("cmdNext"));
}
// The refused entree is still shown with what was typed, nothing stored.
std::function<void(Program &, const QString &)> entreeKeeps(const char *name, const char *text)
{
    return [=](Program &p, const QString &before) {
        auto *w = p.host.findAs<frmMainEdit>(FormId::MainEdit);
        EXPECT_EQ(w->position(), kFirstEntreePos);
        EXPECT_EQ(box(p, FormId::MainEdit, QString::fromLatin1(name))->text(), QString::fromLatin1(text));
        EXPECT_EQ(p.stored(), before);
    };
}
constexpr int kSalt = 25000;
// The ingredient editor keeps the ingredient shown with what was typed
// (still adding, for a new one), and nothing is stored.
std::function<void(Program &, const QString &)> ingredientKeeps(int box, const char *text, bool adding)
{
    return [=](Program &p, const QString &before) {
        auto *w = p.host.findAs<frmAddIngredient>(FormId::AddIngredient);
        EXPECT_EQ(w->editor().addingMode, adding);
        EXPECT_EQ(::box(p, FormId::AddIngredient, QStringLiteral("Text1(%1)").arg(box))->text(),
                  QString::fromLatin1(text));
        EXPECT_EQ(p.stored(), before);
    };
}
// The entree editor on Sweet Iced Tea (not the first entree): a servings
// box typed in and left, then "Previous"; the entree stays shown.
constexpr int kSweetIcedTea = 10128;
std::function<void(Program &)> servingsTyped(const char *box, const char *input)
{
    return [box, input](Program &p) {
        QWidget *w = entreeEditor(p);
        ui::pickData(p.child<QComboBox>(w, QStringLiteral("cboEntree")), QStringLiteral("cboEntree"),
                     p.cat.gAlphaPos[kSweetIcedTea]);
        auto *typed = p.child<QLineEdit>(w, QString::fromLatin1(box));
        typed->setText(QString::fromLatin1(input));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(typed, &out);
        p.click(w, QStringLiteral("cmdPrevious"));
    };
}
// Beside the refused servings no total is shown, and the entree is neither
// left nor saved.
void noTotalsBeside(Program &p, const QString &storedBefore)
{
    auto *w = p.host.findAs<frmMainEdit>(FormId::MainEdit);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->position(), p.cat.gAlphaPos[kSweetIcedTea]);
    std::vector<const char *> boxes = {"txtCalories", "txtFatCalories"};
    for (const NutrientBox &b : kNutrientBox)
        boxes.push_back(b.name);
    for (const char *box : boxes)
        EXPECT_EQ(p.edit(w, QString::fromLatin1(box)), QString()) << box;
    EXPECT_EQ(p.stored(), storedBefore);
}

// The weight-loss calculator with the man of 30, 5 ft 10 in and 180 lb,
// some boxes typed over, calculated: the daily calorie requirement, or the
// projection to 170 lb at 1500 kcal from a body fat of 25 %.
void weightLoss(Program &p, bool requirement, std::initializer_list<std::pair<const char *, const char *>> typed)
{
    QWidget *w = p.host.show(FormId::You);
    if (requirement)
        p.click(w, "optYOU(2)");
    const std::pair<const char *, const char *> man[] = {
        {"txtAge", "30"},        {"txtHeight(1)", "5"},    {"txtHeight(2)", "10"}, {"txtBW", "180"},
        {"txtBWTarget", "170"}, {"txtCalories", "1500"}, {"txtBF", "25"},
    };
    for (const auto &[box, text] : man)
        p.child<QLineEdit>(w, box)->setText(QString::fromLatin1(text));
    for (const auto &[box, text] : typed)
        p.child<QLineEdit>(w, box)->setText(QString::fromLatin1(text));
    p.click(w, "cmdCalculate");
}

// Nothing of a result is shown beside the message, and nothing is stored.
void noWeightLossResult(Program &p, const QString &storedBefore)
{
    QWidget *w = p.host.find(FormId::You);
    for (const char *result : {"lblOpt", "lblOpt2", "fraGoalDate"})
        EXPECT_TRUE(p.hidden(w, result)) << result;
    EXPECT_EQ(p.stored(), storedBefore);
}

const QString kFillInAllData = QStringLiteral("Please fill in all data (check body fat)");
// Types over the whole text of a box, as a user who selected it first, and
// leaves the box.
void typeOver(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &out);
}

// A planner's slot ticked and given an apple (95 calories, 195 mg
// potassium).
template <typename W> void pickApple(W *w, int slot)
{
    w->chkItem[slot]->click();
    w->picker->optChoice[3]->click();
    ui::pickText(w->picker->cboOther, QStringLiteral("Fruit - Apple"));
}

// The weekly planner showing breakfast, where one saved meal (an apple) is
// eaten on 3 days.
frmWeekly *weeklyWithBreakfast(Program &p)
{
    auto *w = static_cast<frmWeekly *>(p.host.show(FormId::Weekly));
    pickApple(w, 1);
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

// A planner with an apple in slot 1, its "*" answered with the amount.
template <typename W> W *appleOf(Program &p, FormId id, const char *amount)
{
    auto *w = static_cast<W *>(p.host.show(id));
    pickApple(w, 1);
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

// The grocery planner with Apple Crisp (6 medium apples) in row 1, its "*"
// clicked: the choices of what to change show.
frmGroceryPlanner *appleCrispAsked(Program &p)
{
    auto *w = static_cast<frmGroceryPlanner *>(p.host.show(FormId::Grocery));
    w->chkItem[1]->click();
    w->picker->optChoice[2]->click();
    ui::pickText(w->picker->cboEntree, QStringLiteral("Apple Crisp"));
    w->cmdPopUp[1]->click();
    return w;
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
        // Entree editor: amounts and times below 0.
        {"entree editor, a new spice line's Amount", "-3 (Salt)",
         [](Program &p) {
             QWidget *w = entreeEditor(p);
             p.click(w, QStringLiteral("cmdAddNewIngredient"));
             p.click(w, QStringLiteral("optType(6)"));
             ui::pickData(p.child<QComboBox>(w, QStringLiteral("cboSpice")), QStringLiteral("cboSpice"), kSalt);
             p.child<QLineEdit>(w, QStringLiteral("txtAmount"))->setText(QStringLiteral("-3"));
             // "Add Ingredient": the button the line editor shows for an entree that is not being added.
             ASSERT_TRUE(p.child<QWidget>(w, QStringLiteral("cmdChange"))->isVisibleTo(w));
             p.click(w, QStringLiteral("cmdChange"));
         },
         QStringLiteral("\"Amount\" accepts a number from 0 to 3.402823E+38."),
         [](Program &p, const QString &before) {
             QWidget *w = p.host.find(FormId::MainEdit);
             EXPECT_TRUE(p.child<QWidget>(w, QStringLiteral("fraEditIngredient"))->isVisibleTo(w));
             EXPECT_FALSE(box(p, FormId::MainEdit, QStringLiteral("txtSodium"))->text().startsWith(u'-'));
             EXPECT_EQ(p.stored(), before);
         }},
        {"entree editor, Serving Size", "-1", servingsTyped("txtServings", "-1"),
         QStringLiteral("\"Serving Size\" accepts a number above 0"), noTotalsBeside},
        {"entree editor, Out of a total of", "-4", servingsTyped("txtServingsTotal", "-4"),
         QStringLiteral("\"Out of a total of (servings)\" accepts a whole number"), noTotalsBeside},
        {"entree editor, Out of a total of", "0", servingsTyped("txtServingsTotal", "0"),
         QStringLiteral("You cannot have 0 servings!"), noTotalsBeside},
        {"entree editor, Prep Time", "-5", [](Program &p) { typeEntreeBoxAndMoveOn(p, "txtPrepTime", "-5"); },
         QStringLiteral("\"Prep Time (Minutes)\" accepts a number from 0 to 32767."), entreeKeeps("txtPrepTime", "-5")},
        {"entree editor, Total Time", "-32768",
         [](Program &p) { typeEntreeBoxAndMoveOn(p, "txtCookingTime", "-32768"); },
         QStringLiteral("\"Total Time (Minutes)\" accepts a number from 0 to 32767."),
         entreeKeeps("txtCookingTime", "-32768")},
        // Ingredient editor: nutrition figures below 0, of a changed and of a new ingredient.
        {"ingredient editor, Calories of the ingredient shown", "-100",
         [](Program &p) {
             QWidget *w = p.host.show(FormId::AddIngredient);
             p.child<QLineEdit>(w, QStringLiteral("Text1(8)"))->setText(QStringLiteral("-100"));
             p.click(w, QStringLiteral("cmdNext"));
         },
         QStringLiteral("Type a number from 0 to 32767 into: Calories (See Yellow)"), ingredientKeeps(8, "-100", false)},
        {"ingredient editor, Total Fat of a new ingredient", "-5",
         [](Program &p) {
             QWidget *w = p.host.show(FormId::AddIngredient);
             p.click(w, QStringLiteral("cmdAddNew"));
             for (int b : {1, 2})
                 p.child<QLineEdit>(w, QStringLiteral("Text1(%1)").arg(b))->setText(QStringLiteral("Kale"));
             ui::pickText(p.child<QComboBox>(w, QStringLiteral("cboMeasure")), QStringLiteral("cup"));
             p.click(w, QStringLiteral("chkType(3)"));
             ui::pickAt(p.child<QComboBox>(w, QStringLiteral("cboGrocery")), 1, "no store section");
             p.child<QLineEdit>(w, QStringLiteral("Text1(10)"))->setText(QStringLiteral("-5"));
             p.click(w, QStringLiteral("cmdAddNew"));
         },
         QStringLiteral("Type a number from 0 to 3.402823E+38 into: Total Fat (g) (See Yellow)"),
         ingredientKeeps(10, "-5", true)},
        // Spice editor: a sodium below 0.
        {"spice editor, Salt's sodium", "-3",
         [](Program &p) {
             QWidget *w = p.host.show(FormId::AddSpice);
             p.click(w, QStringLiteral("optAddEdit(2)"));
             ui::pickData(p.child<QComboBox>(w, QStringLiteral("cboExisting")), QStringLiteral("cboExisting"),
                          p.cat.gAlphaPos[kSalt]);
             p.child<QLineEdit>(w, QStringLiteral("txtSodium"))->setText(QStringLiteral("-3"));
             p.click(w, QStringLiteral("cmdEnter"));
         },
         QStringLiteral("Type a number from 0 to 3.402823E+38 into Sodium Content (mg per tsp)."),
         [](Program &p, const QString &before) {
             EXPECT_EQ(box(p, FormId::AddSpice, QStringLiteral("txtSodium"))->text(), QStringLiteral("-3"));
             EXPECT_EQ(p.cat.gSodium[kSalt], 2325.0f);
             EXPECT_EQ(p.stored(), before);
         }},
        // Weight-loss calculator
        {"Weight Loss Tool, daily calorie requirement: Body Weight (lbs)", "-180",
         [](Program &p) { weightLoss(p, true, {{"txtBW", "-180"}}); }, kFillInAllData, noWeightLossResult},
        {"Weight Loss Tool, daily calorie requirement: Body Weight (lbs)", "1e38",
         [](Program &p) { weightLoss(p, true, {{"txtBW", "1e38"}}); }, kFillInAllData, noWeightLossResult},
        {"Weight Loss Tool, daily calorie requirement: Height", "0 ft 0 in",
         [](Program &p) { weightLoss(p, true, {{"txtHeight(1)", "0"}, {"txtHeight(2)", "0"}}); }, kFillInAllData,
         noWeightLossResult},
        {"Weight Loss Tool, daily calorie requirement: Age:", "0",
         [](Program &p) { weightLoss(p, true, {{"txtAge", "0"}}); }, kFillInAllData, noWeightLossResult},
        {"Weight Loss Tool, projection: Body Fat %", "99.9",
         [](Program &p) { weightLoss(p, false, {{"txtBF", "99.9"}}); }, kFillInAllData, noWeightLossResult},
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
             pickApple(w, 8);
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
             auto *w = appleCrispAsked(p);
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
             auto *w = appleCrispAsked(p);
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
