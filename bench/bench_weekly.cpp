// The weekly planner on a full-size catalogue: opening the window (every
// picker list filled), summing a full week (5 meal types x 7 saved meals of
// 7 items) and writing that week's menu workbook.
#include "bench_support.h"
#include "weekly/frm_weekly.h"
#include "weekly/week_menu.h"

namespace {

struct LoadedWeek : bench::Loaded {
    LoadedWeek()
    {
        // A full week: every meal type has seven saved meals of one day,
        // each of seven items, entrees and foods spread over the catalogue.
        WeekPlan &w = st->week;
        for (int m = 1; m <= 5; ++m)
            for (int e = 1; e <= 7; ++e) {
                w.gWeekUsed[m][e] = true;
                w.gWeekDays[m][e] = 1;
                w.gWeekItemCount[m][e] = 7;
                QString name;
                for (int i = 1; i <= 7; ++i) {
                    const int k = (m * 7 + e) * 7 + i;
                    const bool entree = i % 2 == 0;
                    const int pos = entree ? kFirstEntreePos + k * 50 : 1 + k * 30;
                    const int id = st->cat.gAlphaID[pos];
                    w.gWeekItem[m][e][i] = int16_t(pos);
                    w.gWeekItemKind[m][e][i] = entree ? 2 : 1;
                    w.gWeekItemAmount[m][e][i] = float(st->cat.gServings[id]);
                    w.gWeekItemName[m][e][i] = entree ? st->cat.gEntreeLabel[id] : st->cat.gListName[id];
                    w.gWeekItemServings[m][e][i] = 1.5f;
                    name += (i > 1 ? QStringLiteral(", ") : QString()) + w.gWeekItemName[m][e][i];
                }
                w.gWeekMealName[m][e] = name;
            }
    }
};
LoadedWeek &loaded()
{
    static LoadedWeek l;
    return l;
}

void BM_OpenWeeklyPlanner(benchmark::State &state)
{
    AppState &st = *loaded().st;
    if (!bench::timeOpening<frmWeekly>(state, st, "the weekly window"))
        return;
    bench::countEntrees(state, st.cat);
    bench::countIngredients(state, st.cat);
}
BENCHMARK(BM_OpenWeeklyPlanner)->Apply(bench::WindowRuns);

void BM_SumItAllUp(benchmark::State &state)
{
    AppState &st = *loaded().st;
    DayTotals t;
    for (auto _ : state) {
        t = week::SumItAllUp(st.cat, st.week, 7);
        benchmark::DoNotOptimize(t);
    }
    state.counters["calories_per_day"] = t.calories;
}
BENCHMARK(BM_SumItAllUp)->Unit(benchmark::kMicrosecond);

// The weekly menu: the sheet built and written to an .xlsx file.
void BM_WriteWeekMenu(benchmark::State &state)
{
    AppState &st = *loaded().st;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("week.xlsx"));
    for (auto _ : state) {
        wb::Workbook book;
        week::WriteWeekSheet(book.sheet(1), st.cat, st.week, 7, QStringLiteral("12/12/26"));
        QString error;
        if (!wb::writeXlsx(book, path, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
}
BENCHMARK(BM_WriteWeekMenu)->Unit(benchmark::kMillisecond);

} // namespace
