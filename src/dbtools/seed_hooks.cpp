#include "seed_hooks.h"
#include "catalogue/loader.h"
#include "catalogue/state.h"
#include "entree_editor/recipe_math.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/shell.h"

#include <functional>
#include <vector>

namespace seedhooks {

namespace {

// Entrees in an order where every entree comes after the entrees its lines
// name, so that a recipe used inside another one is computed first.
std::vector<int> dependencyOrder(const Catalogue &cat)
{
    enum State { Unseen, Visiting, Done };
    std::vector<State> state(kRecordSlots, Unseen);
    std::vector<int> order;
    std::function<void(int)> visit = [&](int id) {
        if (state[id] == Done)
            return;
        if (state[id] == Visiting)
            throw db::Error(QStringLiteral("The entree %1 uses itself through its lines.").arg(id),
                            QStringLiteral("Entree"));
        state[id] = Visiting;
        for (int k = 1; k <= cat.gNumIngr[id]; ++k) {
            const int item = cat.gEntreeIngr.item(id, k);
            if (cat.isEntreeID(item) && cat.gAlphaPos[item] >= kFirstEntreePos)
                visit(item);
        }
        state[id] = Done;
        order.push_back(id);
    };
    for (int p = kFirstEntreePos; p <= cat.gLastEntreePos; ++p)
        visit(cat.gAlphaID[p]);
    return order;
}

} // namespace

// Every shipped entree carries the nutrition per serving that the entree
// editor computes from its lines and saves: the catalogue is loaded from the
// rows just seeded, each entree is summed with its own serving size and
// total servings, and the shown values are written to its row. The catalogue
// takes the saved values too, so an entree used as a line of another one
// enters it with the values stored for it. A recipe whose totals its fields
// cannot hold stops the build, naming the recipe and the field.
void afterSeed(db::Connection &conn)
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    AppState st(dialogs, shell, QStringLiteral("./"));
    loader::loadCatalogue(st, conn);
    Catalogue &cat = st.cat;

    for (int id : dependencyOrder(cat)) {
        const QString advice = QStringLiteral("Correct the recipe's lines or servings (entree %1).").arg(id);
        const recipe::StoredTotals t = [&] {
            try {
                return recipe::recount(cat, id, recipe::kAllFields, {advice, advice});
            } catch (const recipe::TotalsRefused &r) {
                throw db::Error(r.message, QStringLiteral("Entree"));
            }
        }();
        for (const auto &[field, value] : recipe::savedFields(t))
            conn.updateField(QStringLiteral("Entree"), field, value, QStringLiteral("Entree ID"), id);
        recipe::storeTotals(cat, id, t, recipe::kAllFields);
    }
}

} // namespace seedhooks
