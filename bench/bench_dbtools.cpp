// The database tools on a full-size database: merging an update file of
// 1000 new records (400 ingredients, 400 entrees of 24 lines, 200 spices),
// against one catalogue load of the same database in the same run; and
// opening the reconciliation window on the loaded catalogue.
#include "bench_support.h"
#include "dbtools/frm_reconcile.h"
#include "dbtools/synchronizer.h"
#include "platform/db.h"

#include <QFile>

namespace {

// The own database, sized to leave room for the update's records, already
// started once (its one-time fix-up done); and the update file.
struct Files {
    Files()
    {
        bench::BigDbSize own;
        own.ingredients = 9600;
        own.entrees = 14600;
        own.spices = 4800;
        bench::BigDbSize update;
        update.ingredients = 400;
        update.entrees = 400;
        update.spices = 200;
        update.firstIngredientID = 9600;
        update.firstEntreeID = 24600;
        update.firstSpiceID = 29800;
        QString error;
        if (!bench::makeBigDb(ownPath(), own, &error) || !bench::makeBigDb(updatePath(), update, &error))
            qFatal("databases: %s", qPrintable(error));
        bench::startOnce(dir.path());
    }
    QString ownPath() const { return dir.filePath(QStringLiteral("ingredient.mdb")); }
    QString updatePath() const { return dir.filePath(QStringLiteral("update.mdb")); }
    // A program folder holding copies of both.
    std::unique_ptr<bench::ProgramFolder> folder() const
    {
        auto d = std::make_unique<bench::ProgramFolder>(ownPath());
        QFile::copy(updatePath(), d->filePath(QStringLiteral("update.mdb")));
        return d;
    }
    QTemporaryDir dir;
};
const Files &files()
{
    static Files f;
    return f;
}

void BM_Synchronize(benchmark::State &state)
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    int messages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = files().folder();
        auto st = std::make_unique<AppState>(dialogs, shell, folder->path());
        bench::loadWhole(*st); // the start-up catalogue gives the thresholds
        st->gNumEntreeCats = 14;
        state.ResumeTiming();
        const synch::Result r = synch::Synchronizer(*st).run();
        state.PauseTiming();
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.messages.value(0)));
            break;
        }
        messages = int(r.messages.size());
        st.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["messages"] = messages;
}

// The merge's first step on its own: the whole update file checked (its
// pages, its records and each table against its indexes), as every merge
// does before it reads a record.
void BM_CheckUpdateFile(benchmark::State &state)
{
    for (auto _ : state) {
        db::Connection update(files().updatePath(), db::Connection::ReadOnly);
        if (!update.damage().isEmpty()) {
            state.SkipWithError("the update file is damaged");
            break;
        }
        update.close();
    }
}

// One catalogue load of the same own database (a later start: settings and
// the seven passes), in the same run.
void BM_LoadOwnDatabase(benchmark::State &state)
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    auto folder = files().folder();
    for (auto _ : state)
        bench::timedLoad(state, dialogs, shell, folder->path());
}

void BM_OpenReconcile(benchmark::State &state)
{
    if (!bench::haveWidgets(state, "the reconciliation window"))
        return;
    bench::Session session(files().ownPath());
    AppState &st = session.load();
    // The main menu's command: the window is made (every list filled, the
    // first entree shown) and shown.
    if (!bench::timeOpening<frmReconcile>(state, st, "the reconciliation window"))
        return;
    bench::countIngredients(state, st.cat);
    bench::countEntrees(state, st.cat);
}

} // namespace

BENCHMARK(BM_Synchronize)->Apply(bench::Runs<7>);
BENCHMARK(BM_CheckUpdateFile)->Apply(bench::Runs<7>);
BENCHMARK(BM_LoadOwnDatabase)->Apply(bench::Runs<7>);
BENCHMARK(BM_OpenReconcile)->Apply(bench::WindowRuns);
