// Input that is refused, or that no figure can be worked out from, never
// reaches a stored or shown figure: one table across the windows where such
// input is typed. Each row runs in a program of its own over the starter
// database, types the input where the user types it, takes it the way the
// user does, and checks what the window says, shows and stores.
#include "window_test.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "entree_editor/frm_main_edit.h"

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

// The entree editor on Sweet Iced Tea (not the first entree): a servings
// box typed in and left, then "Previous"; the entree stays shown.
constexpr int kSweetIcedTea = 10128;
std::function<void(Program &)> servingsTyped(const char *box, const char *input)
{
    return [box, input](Program &p) {
        QWidget *w = p.host.show(FormId::MainEdit);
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

// Rows, grouped by the window the input is typed in.
const std::vector<Refusal> &refusals()
{
    static const std::vector<Refusal> rows = {
        // The entree editor's servings.
        {"entree editor, Serving Size", "-1", servingsTyped("txtServings", "-1"),
         QStringLiteral("\"Serving Size\" accepts a number above 0"), noTotalsBeside},
        {"entree editor, Out of a total of", "-4", servingsTyped("txtServingsTotal", "-4"),
         QStringLiteral("\"Out of a total of (servings)\" accepts a whole number"), noTotalsBeside},
        {"entree editor, Out of a total of", "0", servingsTyped("txtServingsTotal", "0"),
         QStringLiteral("You cannot have 0 servings!"), noTotalsBeside},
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
