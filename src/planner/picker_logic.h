#pragma once
// What the food picker shows and writes, apart from its controls: the
// entree filters, the contents of its lists, the Mega Filter and name
// searches, and the slot captions of a pick.
#include "catalogue/catalogue.h"
#include "catalogue/entree_lists.h"
#include "catalogue/state.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>


namespace picker {

// An entree graded "A" or "B" (either grade, exact text).
bool gradeTest(const Catalogue &cat, int id);
// Both grades "I".
bool twoITest(const Catalogue &cat, int id);
// Not cooked within the days filter (strictly more days than it).
bool recencyTest(const Catalogue &cat, int id);

// Filter code of the three entree filter boxes: box 1 gives 1 (4 with box 3),
// else box 2 gives 2, else box 3 gives 3, else 0.
int filterCode(bool box1, bool box2, bool box3);
// Code 0 all, 1 grade, 2 two-I, 3 recency, 4 grade and recency.
bool passes(const Catalogue &cat, int id, int code);

// Every entree by its list label.
EntryList allEntrees(const Catalogue &cat);
// Entrees passing filter code 1..4, by list label.
EntryList entreesByCode(const Catalogue &cat, int code);
// Entrees of a category passing the code. *anyInCategory tells whether the
// category holds an entree at all (filtered out or not).
EntryList categoryEntrees(const Catalogue &cat, int category, int code, bool *anyInCategory = nullptr);
// Ingredients by name: every one, or those that may be eaten by themselves.
EntryList ingredients(const Catalogue &cat, bool mayEatOnly);

// The lists a picker fills when it opens, each as the function above gives
// it, made in one pass over the catalogue: every entree, those passing
// codes 2, 3 and 4, every ingredient and those eaten by themselves.
struct OpeningLists {
    EntryList entrees, twoI, recent, gradedRecent;
    EntryList ingredients, mayEat;
};
OpeningLists openingLists(const Catalogue &cat);

// A single food's unit: its unit definition when its serving unit is
// "UNIT" in any letter case, else the serving unit.
QString unitOf(const Catalogue &cat, int id);

// Caption of a freshly picked entree: head & ":   " & serving size & " " &
// unit & " out of " & total servings & " " & unit.
QString entreePickCaption(const Catalogue &cat, int id, const QString &head);
// Caption of a freshly picked single food: head & ":   " & serving size & " " & unit.
QString foodPickCaption(const Catalogue &cat, int id, const QString &head);
// The name a slot's rebuilt caption begins with.
const QString &captionName(const FoodSlotData &slot);
// Caption of a slot rebuilt from its servings text: the amount is the
// servings times the serving size, as ShownAmount gives it.
QString servingsCaption(const Catalogue &cat, const FoodSlotData &slot, const QString &servings);

// The Mega Filter's settings.
struct MegaQuery {
    QString text;                      // part of the entree name (empty: not used)
    bool categoryChosen = false;
    int category = 0;                  // 1..15
    bool gradeAB = false, gradeII = false, recency = false;
    bool timeLimit = false;
    QString minutes;                   // read leniently
    std::array<bool, 4> ingrChosen{};  // [1..3]
    std::array<int32_t, 4> ingrID{};   // record IDs
};
// The entrees passing every filter in use, in list order. With only the
// first ingredient chosen each entry ends with that ingredient's amount
// and unit on the entree's line: label & ": [" & amount & " " & unit & "]".
EntryList megaSearch(const Catalogue &cat, const MegaQuery &q);

// Name search: entrees (by label, filter 0 none, 1 grade "A"/"B", 2 two
// "I") or ingredients (by name) whose name contains the text, ignoring case.
EntryList nameSearch(const Catalogue &cat, const QString &text, bool entrees, int filter);

} // namespace picker
