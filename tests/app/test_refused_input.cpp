// Input that is refused, or that no figure can be worked out from, never
// reaches a stored or shown figure: one table across the windows where such
// input is typed. Each row runs in a program of its own over the starter
// database, types the input where the user types it, takes it the way the
// user does, and checks what the window says, shows and stores.
#include "window_test.h"
#include "app/registry.h"
#include "app/window_host.h"

#include <QCoreApplication>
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

// Rows, grouped by the window the input is typed in.
const std::vector<Refusal> &refusals()
{
    static const std::vector<Refusal> rows = {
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
