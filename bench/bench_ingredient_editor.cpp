// The ingredient editor on a full-size catalogue, where one ingredient has a
// line in 1500 entrees: opening the window, showing that ingredient (the
// used-in scan over all 360000 lines) and changing its calories and pressing
// Next (the save with the recomputation of the 1500 entrees in one commit,
// then showing the next ingredient). Compare with BM_FullLoad, one whole
// catalogue load of the same run.
#include "bench_support.h"
#include "ingredient_editor/frm_add_ingredient.h"
#include "ingredient_editor/ingredient_logic.h"
#include "platform/db.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr int kUsed = 4321;     // the ingredient on 1500 entrees' first line
constexpr int kEveryNth = 10;   // of the 15000 entrees

struct Loaded : bench::Session {
    Loaded()
    {
        {
            db::Connection conn(st->dbPath());
            conn.execute(QStringLiteral("UPDATE Entree SET [Ingredient 1] = ?, [Ingredient Unit 1] = 'cup' "
                                        "WHERE [Entree ID] % %1 = 0").arg(kEveryNth),
                         {QString::number(kUsed)});
            // A store section and a food type, so that the check lets the save through.
            conn.execute(QStringLiteral("UPDATE Table1 SET [Category 1] = -1, BrandName = 'None', "
                                        "[Container type] = 'box' WHERE ID = ?"), {kUsed});
            conn.close();
        }
        load();
        if (st->cat.gFoodType[kUsed] == 0 || st->cat.gGroceryCatDesc[size_t(st->cat.gFoodType[kUsed])].isEmpty())
            st->cat.gFoodType[kUsed] = int16_t(st->cat.gGroceryCatID[1].toInt());
    }
};
Loaded &loaded()
{
    static Loaded l;
    return l;
}

bool haveWidgets(benchmark::State &state) { return bench::haveWidgets(state, "the editor window"); }

void pick(frmAddIngredient &w, int id)
{
    auto *c = w.findChild<QComboBox *>(QStringLiteral("cboEntree"));
    const int i = c->findData(id, Qt::UserRole);
    c->setCurrentIndex(i);
    emit c->activated(i);
}

void BM_OpenIngredientEditor(benchmark::State &state)
{
    AppState &st = *loaded().st;
    if (!bench::timeOpening<frmAddIngredient>(state, st, "the editor window"))
        return;
    bench::countIngredients(state, st.cat);
}
BENCHMARK(BM_OpenIngredientEditor)->Apply(bench::WindowRuns);

void BM_ShowUsedIngredient(benchmark::State &state)
{
    if (!haveWidgets(state))
        return;
    AppState &st = *loaded().st;
    frmAddIngredient w(st);
    for (auto _ : state) {
        pick(w, kUsed);
        state.PauseTiming();
        pick(w, st.cat.gAlphaID[1]);
        state.ResumeTiming();
    }
    pick(w, kUsed);
    state.counters["used_in"] = double(w.editor().used.counted.size());
}
BENCHMARK(BM_ShowUsedIngredient)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveRecomputeAndNext(benchmark::State &state)
{
    if (!haveWidgets(state))
        return;
    Loaded &l = loaded();
    AppState &st = *l.st;
    frmAddIngredient w(st);
    auto *calories = w.findChild<QLineEdit *>(QStringLiteral("Text1(8)"));
    auto *next = w.findChild<QAbstractButton *>(QStringLiteral("cmdNext"));
    int value = 100;
    size_t recomputed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pick(w, kUsed);
        calories->setText(QString::number(++value));
        l.dialogs.clear();
        state.ResumeTiming();
        next->click(); // save, recompute, commit, show the next ingredient
        state.PauseTiming();
        if (w.editor().currentID == kUsed || st.cat.gCalories[kUsed] != value)
            state.SkipWithError("the save did not go through");
        recomputed = l.dialogs.messages.size();
        state.ResumeTiming();
    }
    state.counters["entrees"] = double(ingr::usedIn(st.cat, kUsed).counted.size());
    state.counters["messages"] = double(recomputed);
}
BENCHMARK(BM_SaveRecomputeAndNext)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
