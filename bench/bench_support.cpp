/*
 * Shared helpers for the benchmarks: a temporary program folder holding a copy of a database,
 * whole catalogue loads, a guard that skips widget benchmarks without a QApplication, counters,
 * and timedLoad. timedLoad builds an AppState, takes the database lock, then runs
 * loader::StartLoad, timing only the chosen step while setup, the heap reading and teardown stay
 * paused. Session keeps the folder, scripted dialogs, shell and AppState alive together so that a
 * benchmark can load once and reuse the catalogue.
 */
#include "bench_support.h"

#include "catalogue/loader.h"
#include "platform/database_lock.h"

#include <QFile>
#include <algorithm>
#include <malloc.h>

namespace bench {

namespace {

// Heap in use, the blocks malloc maps on their own (the large arrays) included.
size_t heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

} // namespace

ProgramFolder::ProgramFolder(const QString &db) { QFile::copy(db, dbPath()); }

QString ProgramFolder::dbPath() const { return m_dir.filePath(QStringLiteral("ingredient.mdb")); }

void loadWhole(AppState &st)
{
    loader::StartLoad load(st);
    load.finish();
}

void startOnce(const QString &dir)
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    AppState st(dialogs, shell, dir);
    loadWhole(st);
}

// The AppState is built on the folder's path and on the dialogs and shell, so those members must
// come before st in declaration order.
Session::Session(const QString &db)
    : folder(db), st(std::make_unique<AppState>(dialogs, shell, folder.path()))
{
}

AppState &Session::load()
{
    loadWhole(*st);
    return *st;
}

bool haveWidgets(benchmark::State &state, const char *what)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    state.SkipWithError(QByteArray(what).append(" needs a QApplication (offscreen platform) in the benchmark main")
                            .constData());
    return false;
}

void countEntrees(benchmark::State &state, const Catalogue &cat)
{
    state.counters["entrees"] = cat.gLastEntreePos - 10000;
}

void countIngredients(benchmark::State &state, const Catalogue &cat)
{
    state.counters["ingredients"] = cat.gLastIngrPos;
}

LoadFigures timedLoad(benchmark::State &state, Dialogs &dialogs, Shell &shell, const QString &dir, Step step,
                      bool measureHeap)
{
    LoadFigures f;
    state.PauseTiming();
    size_t before = 0;
    if (measureHeap) {
        malloc_trim(0);
        before = heapBytes();
    }
    auto st = std::make_unique<AppState>(dialogs, shell, dir);
    std::unique_ptr<db::DatabaseLock> lock;
    std::unique_ptr<loader::StartLoad> load;
    const auto toMenu = [&] {
        lock = std::make_unique<db::DatabaseLock>(st->dbPath());
        if (lock->take() != db::DatabaseLock::Outcome::Taken)
            state.SkipWithError(lock->why().toUtf8().constData());
        load = std::make_unique<loader::StartLoad>(*st);
    };
    // For AfterMenu the lock and the StartLoad constructor run untimed, so only finish() is
    // measured; for Menu that same construction is exactly what is timed.
    if (step == Step::AfterMenu)
        toMenu();
    state.ResumeTiming();
    switch (step) {
    case Step::Menu: toMenu(); break;
    case Step::AfterMenu: load->finish(); break;
    case Step::Whole: loadWhole(*st); break;
    }
    state.PauseTiming();
    if (measureHeap) {
        f.heapBytes = heapBytes() - before;
        f.lineBytes = st->cat.gEntreeIngr.bytesUsed();
    }
    // The loader goes first, then the lock, then the AppState the loader was built on, all outside
    // the timed region.
    load.reset();
    lock.reset();
    st.reset();
    state.ResumeTiming();
    return f;
}

// v must not be empty.
double minimum(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

} // namespace bench
