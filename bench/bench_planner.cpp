// The daily planner on a full-size catalogue: opening the window (every
// picker list filled) and summing a full day after one slot changes.
#include "bench_support.h"
#include "platform/db.h"
#include "planner/day_totals.h"
#include "planner/frm_meal_planner.h"
#include "planner/picker_logic.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// One loaded full-size catalogue for all the planner benchmarks.
struct Loaded : bench::Loaded {
    Loaded() { addSavedPlans(); }
    // A full set of saved plans (every one of the 27 slots in use), which
    // the window reads at every opening.
    void addSavedPlans()
    {
        db::Connection conn(st->dbPath());
        for (int m = 1; m <= SavedMealPlans::kMaxPlans; ++m) {
            QVector<std::pair<QString, QVariant>> fields{{QStringLiteral("title"), QStringLiteral("Plan %1").arg(m)}};
            for (int j = 1; j <= SavedMealPlans::kSlots; ++j) {
                const QString n = QString::number(j);
                const int pos = j % 2 ? 1 + j * 300 : kFirstEntreePos + j * 500;
                const int id = st->cat.gAlphaID[pos];
                fields.push_back({QStringLiteral("target ") + n, id});
                fields.push_back({QStringLiteral("name ") + n, st->cat.gName[id]});
                fields.push_back({QStringLiteral("serving ") + n, 1.5});
                fields.push_back({QStringLiteral("perm serving ") + n, double(st->cat.gServings[id])});
                fields.push_back({QStringLiteral("selector ") + n, j % 2 ? 1 : 2});
                fields.push_back({QStringLiteral("checkbox ") + n, 1});
            }
            conn.addRow(QStringLiteral("Custom Menus"), fields);
        }
        conn.close();
    }
};
Loaded &loaded()
{
    static Loaded l;
    return l;
}

// Fills all 27 slots: entrees and foods spread over the catalogue.
void fillDay(frmMealPlanner &w, AppState &st)
{
    for (int s = 1; s <= frmMealPlanner::kSlots; ++s) {
        const int pos = s % 2 ? 1 + s * 300 : kFirstEntreePos + s * 500;
        FoodSlotData &d = st.daily.slot[size_t(s)];
        d = {int16_t(pos), int16_t(s % 2 ? 1 : 2), float(st.cat.gServings[st.cat.gAlphaID[pos]]),
             st.cat.gName[st.cat.gAlphaID[pos]]};
        w.txtServings[s]->setText(QStringLiteral("1.5"));
        w.chkItem[s]->setChecked(true);
    }
    w.Enable(frmMealPlanner::kSlots, 0, 0);
}

void BM_OpenDailyPlanner(benchmark::State &state)
{
    // The main menu's command: the window is made (its load reads the saved
    // plans and fills every list) and shown.
    AppState &st = *loaded().st;
    if (!bench::timeOpening<frmMealPlanner>(state, st, "the planner window"))
        return;
    state.counters["plans"] = st.plans.gMenuCount;
    bench::countEntrees(state, st.cat);
    bench::countIngredients(state, st.cat);
}
BENCHMARK(BM_OpenDailyPlanner)->Apply(bench::WindowRuns);

// The picker's lists alone, without the window (what the open spends on data).
void BM_BuildPickerLists(benchmark::State &state)
{
    const Catalogue &cat = loaded().st->cat;
    for (auto _ : state)
        benchmark::DoNotOptimize(picker::openingLists(cat));
}
BENCHMARK(BM_BuildPickerLists)->Unit(benchmark::kMillisecond);

// A change of one slot's servings: the slot is captioned again and the whole
// day of 27 ticked slots summed and shown.
void BM_SumDayAfterChange(benchmark::State &state)
{
    if (!bench::haveWidgets(state, "the planner window"))
        return;
    AppState &st = *loaded().st;
    frmMealPlanner w(st);
    fillDay(w, st);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        w.txtServings[14]->setText(flip ? QStringLiteral("2") : QStringLiteral("1.5"));
    }
    state.counters["calories"] = w.dayTotals.calories;
}
BENCHMARK(BM_SumDayAfterChange)->Unit(benchmark::kMicrosecond);

// The sum alone, without the window.
void BM_SumSlots(benchmark::State &state)
{
    AppState &st = *loaded().st;
    std::vector<FoodSlotData> data(28);
    std::vector<SumSlot> rows;
    for (int s = 1; s <= 27; ++s) {
        const int pos = s % 2 ? 1 + s * 300 : kFirstEntreePos + s * 500;
        data[size_t(s)] = {int16_t(pos), 1, 1, QString()};
        rows.push_back({true, QStringLiteral("1.5"), &data[size_t(s)]});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ShowTotals(SumSlots(st.cat, rows)));
}
BENCHMARK(BM_SumSlots)->Unit(benchmark::kMicrosecond);

} // namespace
