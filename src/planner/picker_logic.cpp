/*
 * Decides what the food picker lists and how a pick is captioned, working only from the Catalogue.
 * The three entree tests are combined into filter codes by filterCode and passes, and the list
 * builders apply them through entreeList or through their own loops over the list positions. Each
 * loop maps a list position to a record ID with gAlphaID and returns entries of text and position.
 * The caption builders join a slot's name and servings text with the catalogue's serving size and
 * unit.
 */
#include "picker_logic.h"
#include "day_totals.h"
#include "platform/numbers.h"

namespace picker {

namespace {
// The same as comparing with "A" and "B", without a call per grade: the
// filters test every entree when a picker opens.
inline bool isAB(const QString &g) { return g.size() == 1 && (g.front() == u'A' || g.front() == u'B'); }
inline bool isI(const QString &g) { return g.size() == 1 && g.front() == u'I'; }

} // namespace

// Grades 1 and 2 are the entree's two grades; an "A" or "B" in either one passes.
bool gradeTest(const Catalogue &cat, int id) { return isAB(cat.gGrade[id][1]) || isAB(cat.gGrade[id][2]); }

// Unlike gradeTest, both grades must be exactly "I".
bool twoITest(const Catalogue &cat, int id) { return isI(cat.gGrade[id][1]) && isI(cat.gGrade[id][2]); }

bool recencyTest(const Catalogue &cat, int id) { return cat.gDaysSince[id] > cat.gRecentDays; }

// Box 1 wins over box 2, and box 2 ignores box 3: boxes 1 and 3 give 4, boxes 2 and 3 give 2, box
// 3 alone gives 3.
int filterCode(bool box1, bool box2, bool box3)
{
    if (box1)
        return box3 ? 4 : 1;
    if (box2)
        return 2;
    return box3 ? 3 : 0;
}

bool passes(const Catalogue &cat, int id, int code)
{
    switch (code) {
    case 0: return true;
    case 1: return gradeTest(cat, id);
    case 2: return twoITest(cat, id);
    case 3: return recencyTest(cat, id);
    case 4: return gradeTest(cat, id) && recencyTest(cat, id);
    // Any other code passes no entree.
    default: return false;
    }
}

EntryList allEntrees(const Catalogue &cat)
{
    return entreeList(cat, EntreeText::Label, [](int) { return true; });
}

EntryList entreesByCode(const Catalogue &cat, int code)
{
    // Code 0 and codes out of range give an empty list here; allEntrees is the unfiltered list.
    if (code < 1 || code > 4)
        return {};
    return entreeList(cat, EntreeText::Label, [&](int id) { return passes(cat, id, code); });
}

EntryList categoryEntrees(const Catalogue &cat, int category, int code, bool *anyInCategory)
{
    bool any = false;
    // any is set for every entree in the category before the filter is applied, so a caller can
    // tell an empty category from one that is wholly filtered out.
    EntryList out = entreeList(cat, EntreeText::Label, [&](int id) {
        if (!inEntreeCategory(cat, id, category))
            return false;
        any = true;
        return passes(cat, id, code);
    });
    if (anyInCategory)
        *anyInCategory = any;
    return out;
}

EntryList ingredients(const Catalogue &cat, bool mayEatOnly)
{
    EntryList out;
    // The reserve is only a size hint; the max keeps a negative last position from turning into a
    // huge size.
    out.reserve(size_t(std::max<int>(0, cat.gLastIngrPos)));
    for (int p = kFirstIngrPos; p <= cat.gLastIngrPos; ++p) {
        const int id = cat.gAlphaID[p];
        if (!mayEatOnly || cat.gMayEat[id])
            out.push_back({cat.gName[id], cat.gAlphaPos[id]});
    }
    return out;
}

OpeningLists openingLists(const Catalogue &cat)
{
    OpeningLists out;
    const size_t entrees = size_t(std::max(0, cat.gLastEntreePos - kFirstEntreePos + 1));
    out.entrees.reserve(entrees);
    for (int p = kFirstEntreePos; p <= cat.gLastEntreePos; ++p) {
        const int id = cat.gAlphaID[p];
        // Entree entries carry the loop position p itself, narrowed to int16_t, while ingredient
        // entries below carry gAlphaPos of the ID.
        const ListEntry e{cat.gEntreeLabel[id], int16_t(p)};
        out.entrees.push_back(e);
        // Tested once and used for both the recent and the graded-recent lists, which are the sets
        // that codes 3 and 4 give.
        const bool recent = recencyTest(cat, id);
        if (twoITest(cat, id))
            out.twoI.push_back(e);
        if (recent)
            out.recent.push_back(e);
        if (recent && gradeTest(cat, id))
            out.gradedRecent.push_back(e);
    }
    out.ingredients.reserve(size_t(std::max<int>(0, cat.gLastIngrPos)));
    for (int p = kFirstIngrPos; p <= cat.gLastIngrPos; ++p) {
        const int id = cat.gAlphaID[p];
        const ListEntry e{cat.gName[id], cat.gAlphaPos[id]};
        out.ingredients.push_back(e);
        if (cat.gMayEat[id])
            out.mayEat.push_back(e);
    }
    return out;
}

QString unitOf(const Catalogue &cat, int id)
{
    // The unit is compared upper-cased, so "unit", "Unit" and "UNIT" all select gUnitDef.
    return cat.gServingUnit[id].toUpper() == u"UNIT" ? cat.gUnitDef[id] : cat.gServingUnit[id];
}

QString entreePickCaption(const Catalogue &cat, int id, const QString &head)
{
    const QString &unit = cat.gServingUnit[id];
    // The unit is repeated after the total servings, as in "head:   1 cup out of 8 cup".
    return head + QStringLiteral(":   ") + num::str(cat.gServingSize[id]) + u' ' + unit + QStringLiteral(" out of ") +
           num::str(cat.gServings[id]) + u' ' + unit;
}

QString foodPickCaption(const Catalogue &cat, int id, const QString &head)
{
    return head + QStringLiteral(":   ") + num::str(cat.gServingSize[id]) + u' ' + unitOf(cat, id);
}

const QString &captionName(const FoodSlotData &slot) { return slot.captionName.isEmpty() ? slot.name : slot.captionName; }

QString servingsCaption(const Catalogue &cat, const FoodSlotData &slot, const QString &servings)
{
    const int id = cat.gAlphaID[slot.pos];
    // The amount is rebuilt from the servings text each time; slots of kind 2 use the slot's own
    // permServing rather than the catalogue's gServings.
    const QString a = num::strD(ShownAmount(num::val(servings), cat.gServingSize[id]));
    if (slot.kind == 2) {
        const QString &unit = cat.gServingUnit[id];
        return captionName(slot) + QStringLiteral(":   ") + a + u' ' + unit + QStringLiteral(" out of ") +
               num::str(slot.permServing) + u' ' + unit;
    }
    return captionName(slot) + QStringLiteral(":   ") + a + u' ' + unitOf(cat, id);
}

EntryList megaSearch(const Catalogue &cat, const MegaQuery &q)
{
    std::vector<int> ids; // the candidates, once narrowed
    bool narrowed = false;
    // On its first use a stage scans every entree position, and after that it filters the current
    // candidates; once any stage has run, ids is the narrowed set even when it is empty, so no
    // later stage rescans.
    auto stage = [&](auto keep) {
        std::vector<int> kept;
        if (narrowed) {
            for (int id : ids)
                if (keep(id))
                    kept.push_back(id);
        } else {
            for (int p = kFirstEntreePos; p <= cat.gLastEntreePos; ++p)
                if (keep(cat.gAlphaID[p]))
                    kept.push_back(cat.gAlphaID[p]);
        }
        ids = std::move(kept);
        narrowed = true;
    };
    if (!q.text.isEmpty()) {
        const QString text = q.text.toUpper();
        stage([&](int id) { return cat.gName[id].toUpper().contains(text); });
    }
    if (q.categoryChosen)
        stage([&](int id) { return inEntreeCategory(cat, id, q.category); });
    if (q.gradeAB)
        stage([&](int id) { return gradeTest(cat, id); });
    else if (q.gradeII)
        stage([&](int id) { return twoITest(cat, id); });
    if (q.recency)
        stage([&](int id) { return recencyTest(cat, id); });
    if (q.timeLimit) {
        const double limit = num::val(q.minutes);
        // Only entrees whose time is strictly below the limit pass.
        stage([&](int id) { return limit > cat.gEntreeTime[id][2]; });
    }
    // The line of an entree that uses the ingredient, 0 when none.
    auto matchingLine = [&](int id, int32_t ingr) {
        for (int k = 1; k <= cat.gNumIngr[id]; ++k)
            if (cat.gEntreeIngr.item(id, k) == ingr)
                return k;
        return 0;
    };
    EntryList out;
    // In the amount form the search returns right after the first ingredient's stage, so no later
    // ingredient stage runs.
    const bool amountForm = q.ingrChosen[1] && !q.ingrChosen[2];
    for (int k = 1; k <= 3; ++k) {
        if (q.ingrChosen[k]) {
            stage([&](int id) { return matchingLine(id, q.ingrID[k]) > 0; });
            if (k == 1 && amountForm) {
                for (int id : ids) {
                    const int line = matchingLine(id, q.ingrID[1]);
                    out.push_back({cat.gEntreeLabel[id] + QStringLiteral(": [") + cat.gEntreeIngr(id, line, 1) + u' ' +
                                       cat.gEntreeIngr(id, line, 2) + u']',
                                   cat.gAlphaPos[id]});
                }
                return out;
            }
        }
        // If nothing has narrowed the set by the end of the first round, it is fixed as empty;
        // ingredients 2 or 3 alone, with no earlier filter, therefore find nothing.
        if (!narrowed)
            ids.clear();
        narrowed = true;
    }
    for (int id : ids)
        out.push_back({cat.gEntreeLabel[id], cat.gAlphaPos[id]});
    return out;
}

EntryList nameSearch(const Catalogue &cat, const QString &text, bool entreesOnly, int filter)
{
    const QString t = text.toUpper();
    if (entreesOnly)
        return entreeList(cat, EntreeText::Label, [&](int id) {
            if (!cat.gName[id].toUpper().contains(t))
                return false;
            // Filters other than 1 and 2 apply no grade test.
            return filter == 1 ? gradeTest(cat, id) : filter == 2 ? twoITest(cat, id) : true;
        });
    EntryList out;
    // The ingredient search ignores filter and tests every ingredient position.
    for (int p = kFirstIngrPos; p <= cat.gLastIngrPos; ++p) {
        const int id = cat.gAlphaID[p];
        if (cat.gName[id].toUpper().contains(t))
            out.push_back({cat.gName[id], cat.gAlphaPos[id]});
    }
    return out;
}

} // namespace picker
