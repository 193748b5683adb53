#pragma once
// What the benchmarks share: a program folder holding a copy of a database,
// a catalogue loaded once per run, the timed opening of a window, the
// catalogue load used as the reference of the same run, and the min/median
// reporting of whole runs.
#include "bigdb.h"
#include "catalogue/state.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <memory>
#include <vector>

namespace bench {

// A temporary program folder whose database (ingredient.mdb) is a copy of db.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString &db = sharedBigDb());
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString dbPath() const;

private:
    QTemporaryDir m_dir;
};

// The program's load (loader::StartLoad), its two steps back to back, as
// the tests load.
void loadWhole(AppState &st);

// Starts the program once on the program folder dir (a first load, which
// applies the one-time fix-up), so that later loads are as at every later start.
void startOnce(const QString &dir);

// An AppState on a program folder of its own, with scripted dialogs and a
// recording shell; the catalogue is loaded by load(), so that the database
// can be changed first.
struct Session {
    explicit Session(const QString &db = sharedBigDb());
    AppState &load();

    ProgramFolder folder;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<AppState> st;
};

// A full-size catalogue loaded once, for the benchmarks of one file; a file
// derives from it to add what its benchmarks need.
struct Loaded : Session {
    Loaded() { load(); }
};

// The window benchmarks need the QApplication of the benchmark main; false,
// with the benchmark skipped, without it. what: "the planner window", ...
bool haveWidgets(benchmark::State &state, const char *what);

// Times the opening of a Window on st as the main menu's command runs it:
// made (its load fills every list), shown and its events processed; the
// deletion is not timed. False, with the benchmark skipped, without widgets.
template <class Window>
bool timeOpening(benchmark::State &state, AppState &st, const char *what)
{
    if (!haveWidgets(state, what))
        return false;
    for (auto _ : state) {
        auto *w = new Window(st);
        w->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
    return true;
}

// The catalogue's size as counters: "entrees" and "ingredients".
void countEntrees(benchmark::State &state, const Catalogue &cat);
void countIngredients(benchmark::State &state, const Catalogue &cat);

// What one load leaves behind, when measured.
struct LoadFigures {
    size_t heapBytes = 0; // all the loaded AppState holds, its empty arrays included
    size_t lineBytes = 0; // the entrees' lines
};

// What a timed load times: the program's start to its main menu (the lock
// file and the first step of loader::StartLoad), what follows the menu's
// first paint (the entree lines, and on a new database the one-time fix-up:
// StartLoad::finish), or both steps back to back (loadWhole).
enum class Step { Menu, AfterMenu, Whole };

// One catalogue load of the program folder dir, called inside a benchmark's
// loop with the timing running: only the step is timed, the AppState is made
// (and for AfterMenu started) and dropped untimed. With measureHeap the heap
// is trimmed first and the figures filled once the step is done; otherwise
// they stay 0.
LoadFigures timedLoad(benchmark::State &state, Dialogs &dialogs, Shell &shell, const QString &dir,
                      Step step = Step::Whole, bool measureHeap = false);

double minimum(const std::vector<double> &v);

// Whole runs: one iteration per repetition, in milliseconds, reported with
// their min beside the mean and median.
template <int N>
void Runs(benchmark::internal::Benchmark *b)
{
    b->Iterations(1)->Repetitions(N)->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", minimum);
}

// A window's opening: 7 runs of 3 openings each, reported with their min
// beside the mean and median.
inline void WindowRuns(benchmark::internal::Benchmark *b)
{
    b->Iterations(3)->Repetitions(7)->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", minimum);
    b->ReportAggregatesOnly(true);
}

} // namespace bench
