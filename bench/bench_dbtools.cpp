// The database tools on a full-size database: merging an update file of
// 1000 new records (400 ingredients, 400 entrees of 24 lines, 200 spices),
// against one catalogue load of the same database in the same run; and
// opening the reconciliation window on the loaded catalogue.
#include "bigdb.h"
#include "catalogue/loader.h"
#include "catalogue/state.h"
#include "dbtools/frm_reconcile.h"
#include "dbtools/synchronizer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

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
        ScriptedDialogs dialogs;
        RecordingShell shell;
        AppState st(dialogs, shell, dir.path());
        loader::firstLoad(st);
    }
    QString ownPath() const { return dir.filePath(QStringLiteral("ingredient.mdb")); }
    QString updatePath() const { return dir.filePath(QStringLiteral("update.mdb")); }
    // A program folder holding copies of both.
    std::unique_ptr<QTemporaryDir> folder() const
    {
        auto d = std::make_unique<QTemporaryDir>();
        QFile::copy(ownPath(), d->filePath(QStringLiteral("ingredient.mdb")));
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
        loader::firstLoad(*st); // the start-up catalogue gives the thresholds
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

// One catalogue load of the same own database (a later start: settings and
// the seven passes), in the same run.
void BM_LoadOwnDatabase(benchmark::State &state)
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    auto folder = files().folder();
    for (auto _ : state) {
        state.PauseTiming();
        auto st = std::make_unique<AppState>(dialogs, shell, folder->path());
        state.ResumeTiming();
        loader::firstLoad(*st);
        state.PauseTiming();
        st.reset();
        state.ResumeTiming();
    }
}

void BM_OpenReconcile(benchmark::State &state)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        state.SkipWithError("the window needs a QApplication");
        return;
    }
    ScriptedDialogs dialogs;
    RecordingShell shell;
    auto folder = files().folder();
    AppState st(dialogs, shell, folder->path());
    loader::firstLoad(st);
    for (auto _ : state) {
        // The main menu's command: the window is made (every list filled,
        // the first entree shown) and shown.
        auto *w = new frmReconcile(st);
        w->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
    state.counters["ingredients"] = st.cat.gLastIngrPos;
    state.counters["entrees"] = st.cat.gLastEntreePos - 10000;
}

double minimum(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

} // namespace

BENCHMARK(BM_Synchronize)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ComputeStatistics("min", minimum);
BENCHMARK(BM_LoadOwnDatabase)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ComputeStatistics("min", minimum);
BENCHMARK(BM_OpenReconcile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ComputeStatistics("min", minimum);
