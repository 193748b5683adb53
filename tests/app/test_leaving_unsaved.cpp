// A refused save on a way out of the record an editor shows. The arrow
// buttons keep the record and ask nothing; every other way shows why, then
// asks whether to leave the record without saving, No being the default
// (and what Escape answers). Yes goes on and writes nothing; No keeps the
// record with what was typed, the lists pointing at it. An entree's lines
// are written as they change: left with Yes, it then stores what leaving
// it with nothing refused typed would have, the nutrition figures of its
// lines and saved servings. The keyboard stays
// in the box typed in: the menu and the message boxes that open over it do
// not leave it (no message of the box's own, nothing typed put back). One
// table: the editors, their ways out, and the cause of the refusal (a value
// the save refuses, typed before or after a line was added, or a database
// moved away, which cannot be corrected there).
#include "program_fixture.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "catalogue/messages.h"
#include "entree_editor/frm_main_edit.h"
#include "ingredient_editor/frm_add_ingredient.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

enum class Editor { Ingredient, Spice, Entree };
enum class Cause { Value, ValueAfterALine, MovedAway };

// The records the rows change and go to: two ingredients (record IDs), two
// spices (list positions) and two entrees (list positions; a serving of 1000
// of the first comes to more than its fields hold).
struct Records {
    int ingredient, otherIngredient, spice, otherSpice, entree, otherEntree;
};
Records records(const Catalogue &c)
{
    return {c.gAlphaID[5], c.gAlphaID[6], kFirstSpicePos + 1, kFirstSpicePos + 2, c.gAlphaPos[10038],
            c.gAlphaPos[10040]};
}

FormId formOf(Editor e)
{
    return e == Editor::Ingredient ? FormId::AddIngredient : e == Editor::Spice ? FormId::AddSpice : FormId::MainEdit;
}

QString question(Editor e, Cause c = Cause::Value)
{
    if (c == Cause::ValueAfterALine)
        return QString::fromLatin1(kLeaveUnsavedEntreeLines);
    const char *record = e == Editor::Ingredient ? "ingredient" : e == Editor::Spice ? "spice" : "entree";
    return QString::fromLatin1(kLeaveUnsaved).arg(QString::fromLatin1(record));
}

// The box a change is typed into, and what is typed: a value the save
// refuses, or one it would take but for the database moved away.
QLineEdit *typedBox(Program &p, Editor e)
{
    QWidget *w = p.host.find(formOf(e));
    const char *box = e == Editor::Ingredient ? "Text1(5)" : e == Editor::Spice ? "txtSodium" : "txtServings";
    return p.child<QLineEdit>(w, QString::fromLatin1(box));
}
QString typedText(Editor e, Cause c)
{
    if (c == Cause::MovedAway)
        return e == Editor::Spice ? QStringLiteral("123.5") : QStringLiteral("2");
    return e == Editor::Entree ? QStringLiteral("1000") : QStringLiteral("abc");
}
// A part of the message that refuses the change.
QString refusal(Editor e, Cause c)
{
    if (c == Cause::MovedAway)
        return QStringLiteral("was not found");
    return e == Editor::Ingredient ? QStringLiteral("into: Serving Size")
           : e == Editor::Spice    ? QStringLiteral("Sodium Content (mg per tsp)")
                                   : QStringLiteral("comes to more than the entree's fields hold");
}

// Adds a line at the end of the shown entree (written at once): the other
// entree, one serving of it unless the amount is given.
void addLine(Program &p, const Records &r, const QString &amount = {})
{
    QWidget *w = p.host.find(FormId::MainEdit);
    p.click(w, QStringLiteral("cmdAddNewIngredient"));
    p.click(w, QStringLiteral("optType(7)"));
    ui::pickData(p.child<QComboBox>(w, QStringLiteral("cboSelectEntree")), QStringLiteral("cboSelectEntree"),
                 p.cat.gAlphaID[r.otherEntree]);
    if (!amount.isEmpty())
        p.child<QLineEdit>(w, QStringLiteral("txtAmount"))->setText(amount);
    p.click(w, QStringLiteral("cmdChange"));
}

// Opens the editor on its record and types the change.
void openAndType(Program &p, Editor e, Cause c, const Records &r)
{
    QWidget *w = p.host.show(formOf(e));
    if (e == Editor::Ingredient)
        ui::pickData(p.child<QComboBox>(w, QStringLiteral("cboEntree")), QStringLiteral("cboEntree"), r.ingredient);
    if (e == Editor::Spice) {
        p.click(w, QStringLiteral("optAddEdit(2)"));
        ui::pickData(p.child<QComboBox>(w, QStringLiteral("cboExisting")), QStringLiteral("cboExisting"), r.spice);
    }
    if (e == Editor::Entree)
        ui::pickData(p.child<QComboBox>(w, QStringLiteral("cboEntree")), QStringLiteral("cboEntree"), r.entree);
    if (c == Cause::ValueAfterALine)
        addLine(p, r);
    typedBox(p, e)->setText(typedText(e, c));
}

// The record the editor shows, and the one its list points at.
int shownRecord(Program &p, Editor e)
{
    QWidget *w = p.host.find(formOf(e));
    if (e == Editor::Ingredient)
        return static_cast<frmAddIngredient *>(w)->editor().currentID;
    if (e == Editor::Entree)
        return static_cast<frmMainEdit *>(w)->position();
    // The spice shown is the one its name box holds.
    const QString name = p.child<QLineEdit>(w, QStringLiteral("Text1"))->text();
    for (int pos = kFirstSpicePos; pos <= p.cat.gLastSpicePos; ++pos)
        if (p.cat.gName[p.cat.gAlphaID[pos]] == name)
            return pos;
    return 0;
}
int listedRecord(Program &p, Editor e)
{
    QWidget *w = p.host.find(formOf(e));
    const char *list = e == Editor::Spice ? "cboExisting" : "cboEntree";
    return p.child<QComboBox>(w, QString::fromLatin1(list))->currentData().toInt();
}

// Searches for the record's name and picks it from the search results.
void pickFound(Program &p, Editor e, int record)
{
    QWidget *w = p.host.find(formOf(e));
    const bool entree = e == Editor::Entree;
    const QString name = p.cat.gName[entree ? p.cat.gAlphaID[record] : record];
    p.click(w, QString::fromLatin1(entree ? "cmdSearching(2)" : "cmdSearch"));
    p.child<QLineEdit>(w, QString::fromLatin1(entree ? "txtSearching" : "txtSearch"))->setText(name);
    p.click(w, QStringLiteral("cmdSearchOn(1)"));
    ui::pickData(p.child<QComboBox>(w, QStringLiteral("cboSearch")), QStringLiteral("cboSearch"), record);
}

// The keyboard is in the box typed in while the user leaves: a menu that
// opens, and each message box, takes it from the box without the box being
// left.
void focusTakenFrom(Program &p, Editor e, Qt::FocusReason reason)
{
    QFocusEvent out(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(typedBox(p, e), &out);
}
void closeCommand(Program &p, Editor e)
{
    focusTakenFrom(p, e, Qt::PopupFocusReason);
    p.trigger(p.host.find(formOf(e)), QStringLiteral("mnu0(1)"));
}

// One way out of the record: how it is taken, and where Yes leads (no
// check for the arrow buttons, which ask nothing).
struct Way {
    Editor editor;
    const char *way;
    Cause cause;
    std::function<void(Program &, const Records &)> leave;
    std::function<void(Program &, const Records &)> goesOn;
};

void closeBox(Program &p, Editor e)
{
    p.host.find(formOf(e))->close();
    QCoreApplication::processEvents();
}
void closed(Program &p, Editor e)
{
    EXPECT_FALSE(p.host.find(formOf(e)));
    EXPECT_TRUE(p.host.find(FormId::Splash));
}

const std::vector<Way> &ways()
{
    using E = Editor;
    using R = Records;
    static const std::vector<Way> rows = {
        // The ingredient editor.
        {E::Ingredient, "Next", Cause::Value,
         [](Program &p, const R &) { p.click(p.host.find(FormId::AddIngredient), QStringLiteral("cmdNext")); }, {}},
        {E::Ingredient, "the list", Cause::Value,
         [](Program &p, const R &r) {
             ui::pickData(p.child<QComboBox>(p.host.find(FormId::AddIngredient), QStringLiteral("cboEntree")),
                          QStringLiteral("cboEntree"), r.otherIngredient);
         },
         [](Program &p, const R &r) { EXPECT_EQ(shownRecord(p, E::Ingredient), r.otherIngredient); }},
        {E::Ingredient, "the search results", Cause::Value,
         [](Program &p, const R &r) { pickFound(p, E::Ingredient, r.otherIngredient); },
         [](Program &p, const R &r) { EXPECT_EQ(shownRecord(p, E::Ingredient), r.otherIngredient); }},
        {E::Ingredient, "Return to Main Menu", Cause::MovedAway,
         [](Program &p, const R &) { p.click(p.host.find(FormId::AddIngredient), QStringLiteral("cmdMainMenu")); },
         [](Program &p, const R &) { closed(p, E::Ingredient); }},
        {E::Ingredient, "Close Window / Main Menu", Cause::Value,
         [](Program &p, const R &) { closeCommand(p, E::Ingredient); },
         [](Program &p, const R &) { closed(p, E::Ingredient); }},
        {E::Ingredient, "the close box", Cause::Value, [](Program &p, const R &) { closeBox(p, E::Ingredient); },
         [](Program &p, const R &) { closed(p, E::Ingredient); }},

        // The spice editor (an edit whose "Update Spice" was refused).
        {E::Spice, "the list", Cause::MovedAway,
         [](Program &p, const R &r) {
             ui::pickData(p.child<QComboBox>(p.host.find(FormId::AddSpice), QStringLiteral("cboExisting")),
                          QStringLiteral("cboExisting"), r.otherSpice);
         },
         [](Program &p, const R &r) { EXPECT_EQ(shownRecord(p, E::Spice), r.otherSpice); }},
        {E::Spice, "Add a new spice", Cause::Value,
         [](Program &p, const R &) { p.click(p.host.find(FormId::AddSpice), QStringLiteral("optAddEdit(1)")); },
         [](Program &p, const R &) {
             QWidget *w = p.host.find(FormId::AddSpice);
             EXPECT_TRUE(p.child<QRadioButton>(w, QStringLiteral("optAddEdit(1)"))->isChecked());
             EXPECT_EQ(p.edit(w, QStringLiteral("txtSodium")), QString());
         }},
        {E::Spice, "Close Window / Main Menu", Cause::Value,
         [](Program &p, const R &) { closeCommand(p, E::Spice); },
         [](Program &p, const R &) { closed(p, E::Spice); }},
        {E::Spice, "the close box", Cause::Value, [](Program &p, const R &) { closeBox(p, E::Spice); },
         [](Program &p, const R &) { closed(p, E::Spice); }},

        // The entree editor.
        {E::Entree, "Next", Cause::Value,
         [](Program &p, const R &) { p.click(p.host.find(FormId::MainEdit), QStringLiteral("cmdNext")); }, {}},
        {E::Entree, "the list", Cause::MovedAway,
         [](Program &p, const R &r) {
             ui::pickData(p.child<QComboBox>(p.host.find(FormId::MainEdit), QStringLiteral("cboEntree")),
                          QStringLiteral("cboEntree"), r.otherEntree);
         },
         [](Program &p, const R &r) { EXPECT_EQ(shownRecord(p, E::Entree), r.otherEntree); }},
        {E::Entree, "the search results", Cause::Value,
         [](Program &p, const R &r) { pickFound(p, E::Entree, r.otherEntree); },
         [](Program &p, const R &r) { EXPECT_EQ(shownRecord(p, E::Entree), r.otherEntree); }},
        {E::Entree, "Add New Entree", Cause::Value,
         [](Program &p, const R &) { p.click(p.host.find(FormId::MainEdit), QStringLiteral("cmdNewEntree")); },
         [](Program &p, const R &) { EXPECT_TRUE(p.host.findAs<frmMainEdit>(FormId::MainEdit)->isAdding()); }},
        {E::Entree, "Close Window / Main Menu", Cause::Value,
         [](Program &p, const R &) { closeCommand(p, E::Entree); },
         [](Program &p, const R &) { closed(p, E::Entree); }},
        {E::Entree, "the close box", Cause::Value, [](Program &p, const R &) { closeBox(p, E::Entree); },
         [](Program &p, const R &) { closed(p, E::Entree); }},
        {E::Entree, "the close box", Cause::ValueAfterALine, [](Program &p, const R &) { closeBox(p, E::Entree); },
         [](Program &p, const R &) { closed(p, E::Entree); }},
    };
    return rows;
}

// An entree's nutrition figures in the catalogue, as the planners read them.
QStringList figures(const Catalogue &c, int id)
{
    QStringList out{QString::number(c.gCalories[id]), QString::number(c.gCaloriesFromFat[id])};
    for (int n = 0; n < kNutrientCount; ++n)
        out << QString::number(c.gNutrient[size_t(n)][id]);
    return out;
}

// What the database and the catalogue's figures of the entree hold once it
// is left the same way with the line added and nothing refused typed.
struct Left {
    QString stored;
    QStringList figures;
};
Left leftWithTheLineAlone(const std::function<void(Program &, const Records &)> &leave)
{
    Program p;
    const Records r = records(p.cat);
    QWidget *w = p.host.show(FormId::MainEdit);
    ui::pickData(p.child<QComboBox>(w, QStringLiteral("cboEntree")), QStringLiteral("cboEntree"), r.entree);
    addLine(p, r);
    leave(p, r);
    EXPECT_TRUE(p.dialogs.shown.isEmpty()) << p.dialogs.shown.join(u'\n').toStdString();
    return {p.stored(), figures(p.cat, p.cat.gAlphaID[r.entree])};
}

// Takes one way out of a record whose save is refused, answering the
// question (where there is one) Yes or No.
void leaveRefused(const Way &way, bool yes)
{
    const Left lineAlone = way.cause == Cause::ValueAfterALine && yes ? leftWithTheLineAlone(way.leave) : Left{};
    Program p;
    const Records r = records(p.cat);
    openAndType(p, way.editor, way.cause, r);
    const QString before = p.stored();
    const QString away = p.db.dir() + QStringLiteral("moved.mdb");
    if (way.cause == Cause::MovedAway)
        ASSERT_TRUE(QFile::rename(p.db.path(), away));
    // The spice editor saves what it shows on leaving only once "Update
    // Spice" was refused.
    if (way.editor == Editor::Spice)
        p.click(p.host.find(FormId::AddSpice), QStringLiteral("cmdEnter"));
    const int record = shownRecord(p, way.editor);
    p.dialogs.clear();
    if (yes)
        p.dialogs.answerYes();
    int listedWhileAsked = 0;
    // A box that opens over another message box takes the keyboard from
    // that one, not from the box typed in.
    bool overMessage = false;
    p.dialogs.onOpen = [&](const QString &text) {
        if (!overMessage) {
            overMessage = true;
            focusTakenFrom(p, way.editor, Qt::ActiveWindowFocusReason);
            overMessage = false;
        }
        if (text == question(way.editor, way.cause))
            listedWhileAsked = listedRecord(p, way.editor);
    };
    way.leave(p, r);
    p.dialogs.onOpen = nullptr;
    if (way.cause == Cause::MovedAway)
        ASSERT_TRUE(QFile::rename(away, p.db.path()));

    if (lineAlone.stored.isEmpty()) {
        EXPECT_EQ(p.stored(), before);
    } else {
        EXPECT_EQ(p.stored(), lineAlone.stored);
        EXPECT_EQ(figures(p.cat, p.cat.gAlphaID[r.entree]), lineAlone.figures);
    }
    const QString shown = p.dialogs.shown.join(u'\n');
    ASSERT_FALSE(p.dialogs.shown.isEmpty());
    EXPECT_TRUE(p.dialogs.shown[0].contains(refusal(way.editor, way.cause))) << shown.toStdString();
    if (!way.goesOn) {
        EXPECT_EQ(p.dialogs.shown.size(), 1) << shown.toStdString();
    } else {
        ASSERT_EQ(p.dialogs.shown.size(), 2) << shown.toStdString();
        EXPECT_EQ(p.dialogs.shown[1], question(way.editor, way.cause));
        EXPECT_EQ(p.dialogs.defaultNo, QStringList{question(way.editor, way.cause)});
        EXPECT_EQ(listedWhileAsked, record);
    }
    if (yes) {
        way.goesOn(p, r);
        return;
    }
    QWidget *w = p.host.find(formOf(way.editor));
    ASSERT_TRUE(w);
    EXPECT_EQ(shownRecord(p, way.editor), record);
    EXPECT_EQ(listedRecord(p, way.editor), record);
    EXPECT_EQ(typedBox(p, way.editor)->text(), typedText(way.editor, way.cause));
    if (way.editor != Editor::Spice)
        EXPECT_EQ(p.child<QComboBox>(w, QStringLiteral("cboSearch"))->currentIndex(), -1);
}

TEST(LeavingARefusedRecord, TheArrowsKeepItAndEveryOtherWayAsksWhetherToLeaveItUnsaved)
{
    for (const Way &way : ways())
        for (const bool yes : {false, true}) {
            if (!way.goesOn && yes)
                continue; // the arrow buttons ask nothing
            SCOPED_TRACE(testing::Message() << question(way.editor).section(u' ', 1, 1).toStdString() << ", "
                                            << way.way << (way.cause == Cause::MovedAway ? ", database moved away" : "")
                                            << (way.cause == Cause::ValueAfterALine ? ", after a line" : "")
                                            << (way.goesOn ? (yes ? ": Yes" : ": No") : ""));
            leaveRefused(way, yes);
        }
}

// "End Program" from the entree editor saves nothing typed, but an entree
// whose lines were written since it was last saved gets their figures, as
// when it is left unsaved. Lines whose figures its saved servings cannot
// hold leave it with the figures it was last saved with, and a message
// says why.
TEST(LeavingARefusedRecord, AnEntreeLeftWithWrittenLinesGetsTheirFiguresOrSaysWhyNot)
{
    const auto endProgram = [](Program &p) {
        p.trigger(p.host.find(FormId::MainEdit), QStringLiteral("mnu0(3)"));
        QWidget *quit = p.host.find(FormId::Quit);
        ASSERT_TRUE(quit);
        p.click(quit, QStringLiteral("optYesNo(2)"));
        p.click(quit, QStringLiteral("cmdExit"));
        EXPECT_TRUE(p.host.ending());
    };
    {
        SCOPED_TRACE("End Program after a line, a refused serving size typed");
        const Left lineAlone = leftWithTheLineAlone([](Program &p, const Records &) { closeBox(p, Editor::Entree); });
        Program p;
        const Records r = records(p.cat);
        openAndType(p, Editor::Entree, Cause::ValueAfterALine, r);
        endProgram(p);
        EXPECT_EQ(p.dialogs.shown, QStringList{});
        EXPECT_EQ(p.stored(), lineAlone.stored);
        EXPECT_EQ(figures(p.cat, p.cat.gAlphaID[r.entree]), lineAlone.figures);
    }
    // Figures beyond the fields stay as last saved, and the entree is left
    // all the same: a database another program holds, or one moved away,
    // would keep every correction of its lines or servings from being
    // written.
    const QString stay = QStringLiteral(
        "come to with its saved servings (1.5 out of 12).  Its nutrition figures stay as they were when it was last "
        "saved, until it is saved again.");
    {
        SCOPED_TRACE("Yes after a line beyond the saved servings, the database moved away");
        Program p;
        const Records r = records(p.cat);
        QWidget *w = p.host.show(FormId::MainEdit);
        ui::pickData(p.child<QComboBox>(w, QStringLiteral("cboEntree")), QStringLiteral("cboEntree"), r.entree);
        addLine(p, r, QStringLiteral("100000"));
        const QString before = p.stored();
        const QString away = p.db.dir() + QStringLiteral("moved.mdb");
        ASSERT_TRUE(QFile::rename(p.db.path(), away));
        p.dialogs.answerYes();
        closeBox(p, Editor::Entree);
        ASSERT_TRUE(QFile::rename(away, p.db.path()));
        ASSERT_EQ(p.dialogs.shown.size(), 3) << p.dialogs.shown.join(u'\n').toStdString();
        EXPECT_EQ(p.dialogs.shown[1], question(Editor::Entree, Cause::ValueAfterALine));
        EXPECT_TRUE(p.dialogs.shown[2].endsWith(stay)) << p.dialogs.shown[2].toStdString();
        closed(p, Editor::Entree);
        EXPECT_EQ(p.stored(), before);
    }
    {
        SCOPED_TRACE("End Program after a line beyond the saved servings");
        Program p;
        const Records r = records(p.cat);
        QWidget *w = p.host.show(FormId::MainEdit);
        ui::pickData(p.child<QComboBox>(w, QStringLiteral("cboEntree")), QStringLiteral("cboEntree"), r.entree);
        addLine(p, r, QStringLiteral("100000"));
        const QString before = p.stored();
        endProgram(p);
        ASSERT_EQ(p.dialogs.shown.size(), 1) << p.dialogs.shown.join(u'\n').toStdString();
        EXPECT_TRUE(p.dialogs.shown[0].endsWith(stay)) << p.dialogs.shown[0].toStdString();
        EXPECT_EQ(p.stored(), before);
    }
}

} // namespace
