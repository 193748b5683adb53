// The entree editor on a full-size catalogue: opening the window (every
// list filled, the first entree shown and summed) and one save of an entree.
#include "bench_support.h"
#include "entree_editor/entree_store.h"
#include "entree_editor/frm_main_edit.h"

namespace {

bench::Loaded &loaded()
{
    static bench::Loaded l;
    return l;
}

void BM_OpenEntreeEditor(benchmark::State &state)
{
    AppState &st = *loaded().st;
    if (!bench::timeOpening<frmMainEdit>(state, st, "the editor window"))
        return;
    bench::countEntrees(state, st.cat);
}
BENCHMARK(BM_OpenEntreeEditor)->Apply(bench::WindowRuns);

// One save as leaving an entree runs it: checks, one UPDATE of the row in
// one transaction, the catalogue patched.
void BM_SaveEntree(benchmark::State &state)
{
    AppState &st = *loaded().st;
    const Catalogue &cat = st.cat;
    const int id = cat.gAlphaID[kFirstEntreePos + 7000];
    entree::EntreeForm f;
    f.title = cat.gName[id];
    f.servingName = cat.gServingUnit[id];
    f.date = {QString(), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("2021")};
    f.instructions = entree::cutInstructions(QString(600, u'x'));
    entree::Store store(st);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        f.servingsTotal = flip ? QStringLiteral("6") : QStringLiteral("4");
        store.save(id, f);
    }
}
BENCHMARK(BM_SaveEntree)->Unit(benchmark::kMillisecond);

} // namespace
