// The comparison planner on a full-size catalogue: opening the window (every
// picker list filled), to set beside the first catalogue load and the daily
// planner's opening of the same run, and loading an example meal into
// Listing #1 (one pass over the ingredient positions, seven fills with their
// row events).
#include "bench_support.h"
#include "compare/frm_compare.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

bench::Loaded &loaded()
{
    static bench::Loaded l;
    return l;
}

constexpr const char *kWindow = "the comparison window";

void BM_OpenComparison(benchmark::State &state)
{
    AppState &st = *loaded().st;
    if (!bench::timeOpening<frmCompare>(state, st, kWindow))
        return;
    bench::countIngredients(state, st.cat);
    bench::countEntrees(state, st.cat);
}
BENCHMARK(BM_OpenComparison)->Apply(bench::WindowRuns);

// The seven-food supper, chosen from the list as the user does.
void BM_LoadExampleMeal(benchmark::State &state)
{
    if (!bench::haveWidgets(state, kWindow))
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
