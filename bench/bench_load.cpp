// The first load of a full-size database (settings, one-time fix-up, the
// seven passes) against its floor: stepping through the same saved queries
// with bare sqlite3_step calls and nothing else.
#include "bigdb.h"
#include "catalogue/loader.h"
#include "catalogue/state.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>

namespace {

const char *const kSources[] = {"WhoAmI", "Alphabetized Ingredient", "Alphabetized Spices", "Alphabetized Entree",
                                "Alphabetized Food Categories", "Alphabetized Grocery", "SI", "SD"};

struct Folder {
    Folder() { QFile::copy(bench::sharedBigDb(), dir.filePath(QStringLiteral("ingredient.mdb"))); }
    QTemporaryDir dir;
};

void BM_FirstLoad(benchmark::State &state)
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
        auto st = std::make_unique<AppState>(dialogs, shell, folder->dir.path());
        const size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        loader::firstLoad(*st);
        state.PauseTiming();
        bytes = mallinfo2().uordblks - before;
        st.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["catalogue_MiB_loaded"] = double(bytes) / (1024.0 * 1024.0);
}

// Steps through every source of the load; perRow(statement, columns) runs
// for each row and returns what it counted.
template <typename PerRow> void stepAllSources(benchmark::State &state, PerRow perRow)
{
    Folder folder;
    const QByteArray path = folder.dir.filePath(QStringLiteral("ingredient.mdb")).toUtf8();
    for (auto _ : state) {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        long counted = 0;
        for (const char *source : kSources) {
            sqlite3_stmt *st = nullptr;
            const QByteArray sql = QByteArray("SELECT * FROM [") + source + "]";
            sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
            const int n = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW)
                counted += perRow(st, n);
            sqlite3_finalize(st);
        }
        sqlite3_close(h);
        benchmark::DoNotOptimize(counted);
    }
}

void BM_LoadFloor(benchmark::State &state)
{
    stepAllSources(state, [](sqlite3_stmt *, int) { return 1L; });
}

// The floor plus fetching every field's value once (what any reader of the
// values pays at least), for comparison.
void BM_LoadFloorFetchingFields(benchmark::State &state)
{
    stepAllSources(state, [](sqlite3_stmt *st, int n) {
        long bytes = 0;
        for (int i = 0; i < n; ++i)
            bytes += sqlite3_value_bytes(sqlite3_column_value(st, i));
        return bytes;
    });
}

// The catalogue's own size when empty (the dense arrays over 30001 IDs).
void BM_EmptyCatalogue(benchmark::State &state)
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto st = std::make_unique<AppState>(dialogs, shell, QStringLiteral("/tmp"));
        bytes = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(st.get());
    }
    state.counters["catalogue_MiB_empty"] = double(bytes) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadFloorFetchingFields)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EmptyCatalogue)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {
// The same load on a database whose one-time fix-up has already run.
void BM_LoadAfterFixUp(benchmark::State &state)
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    Folder folder;
    {
        AppState st(dialogs, shell, folder.dir.path());
        loader::firstLoad(st);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto st = std::make_unique<AppState>(dialogs, shell, folder.dir.path());
        state.ResumeTiming();
        loader::firstLoad(*st);
        state.PauseTiming();
        st.reset();
        state.ResumeTiming();
    }
}
} // namespace
BENCHMARK(BM_LoadAfterFixUp)->Unit(benchmark::kMillisecond)->Iterations(5);
