// Input that is refused, or that no figure can be worked out from, never
// reaches a stored or shown figure: one table across the windows where such
// input is typed. Each row runs in a program of its own over the starter
// database, types the input where the user types it, takes it the way the
// user does, and checks what the window says, shows and stores.
#include "window_test.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "entree_editor/frm_main_edit.h"
#include "ingredient_editor/frm_add_ingredient.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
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
        {"entree editor, Serving Size", "-2",
         [](Program &p) {
             auto *size = p.child<QLineEdit>(entreeEditor(p), QStringLiteral("txtServings"));
             size->setText(QStringLiteral("-2"));
             QFocusEvent out(QEvent::FocusOut);
             QCoreApplication::sendEvent(size, &out);
         },
         QStringLiteral("\"Serving Size\" accepts a number above 0, up to 3.402823E+38."),
         [](Program &p, const QString &before) {
             // No total is worked out from it: the boxes stay empty until it is corrected.
             EXPECT_EQ(box(p, FormId::MainEdit, QStringLiteral("txtServings"))->text(), QStringLiteral("-2"));
             for (const char *name : {"txtCalories", "txtFatCalories", "txtSodium"})
                 EXPECT_EQ(box(p, FormId::MainEdit, QString::fromLatin1(name))->text(), QString()) << name;
             EXPECT_EQ(p.stored(), before);
         }},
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
