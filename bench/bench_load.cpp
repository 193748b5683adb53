// The start-up load of a full-size database against two floors measured in
// the same run:
// - the bare floor: stepping through the same saved queries, each in its
//   own order, with bare sqlite3_step calls and no value read (kept as it
//   was, so that figures compare across versions);
// - the field floor: reading every field the loader keeps, once, by its
//   declared type, in the loader's own order (each big table's order taken
//   from its saved query's key column, the rows in storage order).
// And a start in a fresh process: the program's own start-up, offscreen,
// from exec to the main menu shown (or on to the entree lines read) and
// back, with its peak resident size.
//
// Every benchmark runs one load per repetition; the figures to read are the
// min and median rows.
#include "bench_support.h"
#include "dbtools/builder.h"
#include "dbtools/seed_hooks.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

#ifndef MENSARO_START_BIN
#define MENSARO_START_BIN "" // built without the windows: no fresh-process start
#endif

namespace {

const char *const kSources[] = {"WhoAmI", "Alphabetized Ingredient", "Alphabetized Spices", "Alphabetized Entree",
                                "Alphabetized Food Categories", "Alphabetized Grocery", "SI", "SD"};

// One load per repetition, on a database as at a first start (the one-time
// fix-up still to run) or as at every later start; catalogue memory =
// everything the AppState holds once the step is done (its empty arrays
// included), measured from before it exists.
void timeLoad(benchmark::State &state, bool fixedUp, bench::Step step)
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<bench::ProgramFolder> folder;
    bench::LoadFigures figures;
    size_t fileBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!folder || !fixedUp) {
            folder = std::make_unique<bench::ProgramFolder>();
            if (fixedUp)
                bench::startOnce(folder->path());
        }
        fileBytes = size_t(QFile(folder->dbPath()).size());
        state.ResumeTiming();
        figures = bench::timedLoad(state, dialogs, shell, folder->path(), step, true);
    }
    state.counters["catalogue_MiB"] = double(figures.heapBytes) / (1024.0 * 1024.0);
    state.counters["lines_MiB"] = double(figures.lineBytes) / (1024.0 * 1024.0);
    state.counters["file_MiB"] = double(fileBytes) / (1024.0 * 1024.0);
    state.counters["catalogue_per_file"] = double(figures.heapBytes) / double(fileBytes);
}

// The program's start to its main menu: a first start, every later start.
void BM_FirstLoad(benchmark::State &state) { timeLoad(state, false, bench::Step::Menu); }
void BM_LoadAfterFixUp(benchmark::State &state) { timeLoad(state, true, bench::Step::Menu); }
// What follows the menu's first paint: the entree lines (every later
// start), and the lines with the fix-up and its commit (a first start).
void BM_LinesAfterMenu(benchmark::State &state) { timeLoad(state, true, bench::Step::AfterMenu); }
void BM_FirstStartAfterMenu(benchmark::State &state) { timeLoad(state, false, bench::Step::AfterMenu); }
// The start's two steps back to back (the tests' load), a later start.
void BM_FullLoad(benchmark::State &state) { timeLoad(state, true, bench::Step::Whole); }

// The bare floor: each saved query stepped in its own order, no value read.
void BM_LoadFloor(benchmark::State &state)
{
    const bench::ProgramFolder folder;
    const QByteArray path = folder.dbPath().toUtf8();
    for (auto _ : state) {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        long counted = 0;
        for (const char *source : kSources) {
            sqlite3_stmt *st = nullptr;
            const QByteArray sql = QByteArray("SELECT * FROM [") + source + "]";
            sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                ++counted;
            sqlite3_finalize(st);
        }
        sqlite3_close(h);
        benchmark::DoNotOptimize(counted);
    }
}

// Reads every column of a statement's rows once by its declared type.
long readRows(sqlite3 *h, const QByteArray &sql)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    enum Kind { Whole, Real, Text };
    std::vector<Kind> kinds;
    for (int i = 0; i < n; ++i) {
        const char *t = sqlite3_column_decltype(st, i);
        const QByteArray type = QByteArray(t ? t : "").toUpper();
        kinds.push_back(type.startsWith("INT") || type == "SMALLINT" || type == "BIT" ? Whole
                        : type == "FLOAT"                                              ? Real
                                                                                       : Text);
    }
    long sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            // As the loader reads: one call per field, then the value itself.
            sqlite3_value *v = sqlite3_column_value(st, i);
            switch (kinds[size_t(i)]) {
            case Whole: sum += long(sqlite3_value_int64(v)); break;
            case Real: sum += long(sqlite3_value_double(v)); break;
            case Text:
                sum += long(reinterpret_cast<uintptr_t>(sqlite3_value_text(v)) & 1) + sqlite3_value_bytes(v);
                break;
            }
        }
    }
    sqlite3_finalize(st);
    return sum;
}

// The field floor: what the loader reads, in its order, nothing converted or kept.
void BM_LoadFieldFloor(benchmark::State &state)
{
    const bench::ProgramFolder folder;
    const QByteArray path = folder.dbPath().toUtf8();
    const std::pair<const char *, const char *> stored[] = {
        {"Alphabetized Ingredient", "Table1"}, {"Alphabetized Spices", "Spices"}, {"Alphabetized Entree", "Entree"}};
    for (auto _ : state) {
        sqlite3 *h = nullptr; // opened as the program opens it
        sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(h, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
        long sum = readRows(h, "SELECT * FROM [WhoAmI]");
        for (const auto &[query, table] : stored) {
            sum += readRows(h, QByteArray("SELECT [Key] FROM [") + query + "]");
            sum += readRows(h, QByteArray("SELECT * FROM [") + table + "]");
        }
        for (const char *source : {"Alphabetized Food Categories", "Alphabetized Grocery", "SI", "SD"})
            sum += readRows(h, QByteArray("SELECT * FROM [") + source + "]");
        sqlite3_close(h);
        benchmark::DoNotOptimize(sum);
    }
}

// A start of the program in a fresh process; the program folder holds the
// database (its one-time fix-up already applied, as at every later start).
// With lines, the process runs on until the entree lines have been read.
void freshStart(benchmark::State &state, const QString &db, bool lines = false)
{
    const bench::ProgramFolder folder(db);
    bench::startOnce(folder.path());
    if (!*MENSARO_START_BIN) {
        state.SkipWithError("built without the start-up program");
        return;
    }
    const QByteArray program = MENSARO_START_BIN, dir = folder.path().toLocal8Bit(),
                     peakFile = folder.filePath(QStringLiteral("peak")).toLocal8Bit(), mode = "lines";
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(dir.constData()),
                    const_cast<char *>(peakFile.constData()), lines ? const_cast<char *>(mode.constData()) : nullptr,
                    nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    long peakKiB = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("the start-up program could not be started");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the start did not reach the main menu");
            return;
        }
        QFile peak(QString::fromLocal8Bit(peakFile));
        if (peak.open(QIODevice::ReadOnly))
            peakKiB = peak.readAll().toLong();
    }
    state.counters["peak_RSS_MB"] = double(peakKiB) * 1024.0 / 1e6; // the started process's own
}

void BM_FreshStart(benchmark::State &state) { freshStart(state, bench::sharedBigDb()); }
void BM_FreshStartWithLines(benchmark::State &state) { freshStart(state, bench::sharedBigDb(), true); }

void BM_FreshStartStarterDb(benchmark::State &state)
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString data = QStringLiteral(MENSARO_DATA_DIR);
        path = dir.filePath(QStringLiteral("starter.mdb"));
        QString error;
        if (!builder::build(path, data + QStringLiteral("/schema.sql"), builder::seedFiles(data), &error,
                            seedhooks::afterSeed)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    freshStart(state, path);
}

} // namespace

// Seven runs; only the aggregates are reported.
void Runs(benchmark::internal::Benchmark *b)
{
    bench::Runs<7>(b);
    b->ReportAggregatesOnly(true);
}

BENCHMARK(BM_LoadFloor)->Apply(Runs);
BENCHMARK(BM_LoadFieldFloor)->Apply(Runs);
BENCHMARK(BM_FirstLoad)->Apply(Runs);
BENCHMARK(BM_LoadAfterFixUp)->Apply(Runs);
BENCHMARK(BM_LinesAfterMenu)->Apply(Runs);
BENCHMARK(BM_FirstStartAfterMenu)->Apply(Runs);
BENCHMARK(BM_FullLoad)->Apply(Runs);
BENCHMARK(BM_FreshStart)->Apply(Runs)->UseRealTime();
BENCHMARK(BM_FreshStartWithLines)->Apply(Runs)->UseRealTime();
BENCHMARK(BM_FreshStartStarterDb)->Apply(Runs)->UseRealTime();
