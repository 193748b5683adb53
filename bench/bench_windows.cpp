// Opening every window no other file times, on a full-size catalogue, as
// the main menu's command opens it: made (its load fills every list), shown
// and its events processed. Compare each with a later start of the same run
// (BM_LoadAfterFixUp): a window opens within a quarter of it.
#include "bench_support.h"
#include "app/frm_splash.h"
#include "app/small_forms.h"
#include "cookbook/frm_cookbook.h"
#include "cookbook/frm_ingredient_finder.h"
#include "cookbook/frm_multitask.h"
#include "dbtools/frm_synch.h"
#include "dbtools/frm_www.h"
#include "fitness/frm_thr.h"
#include "fitness/frm_you.h"
#include "ingredient_editor/frm_add_spice.h"

namespace {

bench::Loaded &loaded()
{
    static bench::Loaded l;
    return l;
}

template <class Window> void BM_Open(benchmark::State &state)
{
    bench::timeOpening<Window>(state, *loaded().st, "the window");
}

} // namespace

// The main menu shown again after the start (its later loads read nothing).
BENCHMARK_TEMPLATE(BM_Open, frmSplash)->Apply(bench::WindowRuns);
BENCHMARK_TEMPLATE(BM_Open, frmQuit)->Apply(bench::WindowRuns);
BENCHMARK_TEMPLATE(BM_Open, frmHelp)->Apply(bench::WindowRuns);
BENCHMARK_TEMPLATE(BM_Open, frmLoadVideo)->Apply(bench::WindowRuns);
BENCHMARK_TEMPLATE(BM_Open, frmCookbook)->Apply(bench::WindowRuns);
BENCHMARK_TEMPLATE(BM_Open, frmMultiTask)->Apply(bench::WindowRuns);
BENCHMARK_TEMPLATE(BM_Open, frmIngredientFinder)->Apply(bench::WindowRuns);
BENCHMARK_TEMPLATE(BM_Open, frmTHR)->Apply(bench::WindowRuns);
BENCHMARK_TEMPLATE(BM_Open, frmYou)->Apply(bench::WindowRuns);
BENCHMARK_TEMPLATE(BM_Open, frmWWW)->Apply(bench::WindowRuns);
BENCHMARK_TEMPLATE(BM_Open, frmSynch)->Apply(bench::WindowRuns);
BENCHMARK_TEMPLATE(BM_Open, frmAddSpice)->Apply(bench::WindowRuns);
