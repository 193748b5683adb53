/*
 * Maps the ticked rows of one comparison listing to consecutive slots of one planner meal.
 */
#include "listing_export.h"

namespace compare {

const std::array<MealTarget, 5> kMeals{{
    {"Breakfast", 1, 7},
    {"Lunch", 8, 7},
    {"Supper", 15, 7},
    {"Morning Mini-Meal", 22, 3},
    {"Afternoon Mini-Meal", 25, 3},
}};

std::vector<std::pair<int, int>> exportPlan(int listing, int meal, const std::array<bool, kRows + 1> &ticked)
{
    std::vector<std::pair<int, int>> out;
    if (listing < 0 || listing > 1 || meal < 1 || meal > 5)
        return out;
    const MealTarget &m = kMeals[std::size_t(meal - 1)];
    // Pre-incremented below, so the first ticked row takes firstSlot: listing 1 into Lunch with
    // rows 9 and 11 ticked gives (9, 8) and (11, 9).
    int slot = m.firstSlot - 1;
    for (int j = 1; j <= m.rowsLooked; ++j) {
        const int r = kRowsPerListing * listing + j;
        if (ticked[std::size_t(r)])
            out.emplace_back(r, ++slot);
    }
    return out;
}

} // namespace compare
