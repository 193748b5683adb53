// The grocery planner on a full-size catalogue: generating the list for 60
// ticked rows of 24-line entrees (collection, on-hand status, table
// rewrite, read-back, sheet, file) and opening the window with its lists.
#include "bench_support.h"
#include "grocery/frm_grocery_planner.h"
#include "grocery/grocery_list.h"

namespace {

constexpr int kListRows = 60;

struct Loaded : bench::Loaded {
    Loaded()
    {
        st->output.setFolder(out.path());
        shareIngredients();
    }
    // The 60 entrees of the list draw their 24 lines from 60 ingredients
    // kept on hand, in every unit, so that the lines merge into a list
    // within its 200 entries (random lines over 10000 ingredients would not).
    void shareIngredients()
    {
        Catalogue &c = st->cat;
        const char *units[] = {"cup", "Tbs", "tsp", "oz", "lb"};
        for (int e = 0; e < kListRows; ++e) {
            const int id = c.gAlphaID[kFirstEntreePos + e * 200];
            for (int k = 1; k <= c.gNumIngr[id]; ++k) {
                const int item = 100 + (e + k * 7) % 60;
                c.gEntreeIngr.set(id, k, 2, QString::fromLatin1(units[(e + k) % 5]));
                c.gEntreeIngr.set(id, k, 4, QString::number(item));
                c.gKanbanYN[item] = true;
                c.gKanban[item][1] = QStringLiteral("2");
                c.gKanban[item][2] = QStringLiteral("6");
                c.gServings[item] = 20;
            }
            rows.push_back({true, c.gName[id] + QStringLiteral(":   ..."), QStringLiteral("1.5"),
                            {int16_t(kFirstEntreePos + e * 200), 2, float(c.gServings[id]), c.gName[id]}});
        }
    }
    QTemporaryDir out;
    std::vector<grocery::Row> rows;
};
Loaded &loaded()
{
    static Loaded l;
    return l;
}

void BM_GenerateGroceryList(benchmark::State &state)
{
    Loaded &l = loaded();
    size_t entries = 0;
    for (auto _ : state) {
        const wb::Workbook book = grocery::GenerateList(l.st->cat, l.st->dbPath(), l.rows);
        if (l.st->output.show(book, QStringLiteral("Grocery List")).isEmpty())
            state.SkipWithError("the workbook was not written");
        entries = size_t(book.sheet(1).lastRow());
    }
    state.counters["sheet rows"] = double(entries);
    state.counters["lines"] = kListRows * 24;
}
BENCHMARK(BM_GenerateGroceryList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenGroceryPlanner(benchmark::State &state)
{
    bench::timeOpening<frmGroceryPlanner>(state, *loaded().st, "the grocery window");
}
BENCHMARK(BM_OpenGroceryPlanner)->Apply(bench::WindowRuns);

} // namespace
