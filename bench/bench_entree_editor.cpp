// The entree editor on a full-size catalogue: opening the window (every
// list filled, the first entree shown and summed) and one save of an entree.
#include "bigdb.h"
#include "catalogue/loader.h"
#include "catalogue/state.h"
#include "entree_editor/entree_store.h"
#include "entree_editor/frm_main_edit.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Loaded {
    Loaded()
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
Loaded &loaded()
{
    static Loaded l;
    return l;
}

void BM_OpenEntreeEditor(benchmark::State &state)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        state.SkipWithError("the editor window needs a QApplication (offscreen platform) in the benchmark main");
        return;
    }
    AppState &st = *loaded().st;
    for (auto _ : state) {
        auto *w = new frmMainEdit(st);
        w->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
    state.counters["entrees"] = st.cat.gLastEntreePos - 10000;
}
BENCHMARK(BM_OpenEntreeEditor)->Unit(benchmark::kMillisecond);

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
