// The comparison planner on a full-size catalogue: opening the window (every
// picker list filled), to set beside the first catalogue load and the daily
// planner's opening of the same run, and loading an example meal into
// Listing #1 (one pass over the ingredient positions, seven fills with their
// row events).
#include "bigdb.h"
#include "catalogue/loader.h"
#include "catalogue/state.h"
#include "compare/frm_compare.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct LoadedForCompare {
    LoadedForCompare()
    {
        QFile::copy(bench::sharedBigDb(), dir.filePath(QStringLiteral("ingredient.mdb")));
        st = std::make_unique<AppState>(dialogs, shell, dir.path() + QLatin1Char('/'));
        loader::firstLoad(*st);
    }
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<AppState> st;
};
LoadedForCompare &loaded()
{
    static LoadedForCompare l;
    return l;
}

bool haveWidgets(benchmark::State &state)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    state.SkipWithError("the comparison window needs a QApplication (offscreen platform) in the benchmark main");
    return false;
}

void BM_OpenComparison(benchmark::State &state)
{
    if (!haveWidgets(state))
        return;
    AppState &st = *loaded().st;
    for (auto _ : state) {
        auto *w = new frmCompare(st);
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
BENCHMARK(BM_OpenComparison)->Unit(benchmark::kMillisecond);

// The seven-food supper, chosen from the list as the user does.
void BM_LoadExampleMeal(benchmark::State &state)
{
    if (!haveWidgets(state))
        return;
    AppState &st = *loaded().st;
    frmCompare w(st);
    const int index = w.cboKestrin->findText(QStringLiteral("Week 5 (Men): 3100 Calories Supper"));
    for (auto _ : state) {
        w.cboKestrin->setCurrentIndex(index);
        emit w.cboKestrin->activated(index);
    }
    int filled = 0;
    for (int r = 1; r <= 7; ++r)
        filled += w.chkItem[r]->isChecked() ? 1 : 0;
    state.counters["rows"] = filled;
    state.counters["positions"] = w.lastIngrPos;
}
BENCHMARK(BM_LoadExampleMeal)->Unit(benchmark::kMillisecond);

} // namespace
