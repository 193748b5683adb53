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

// Rows, grouped by the window the input is typed in.
const std::vector<Refusal> &refusals()
{
    static const std::vector<Refusal> rows = {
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
