#pragma once
// Which rows of a comparison listing go into which slots of the daily
// planner's day when a listing is sent into one of its meals.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace compare {

constexpr int kRowsPerListing = 7;
constexpr int kRows = 2 * kRowsPerListing;

// Side of a row: 1 for rows 1..7 (Listing #1), 2 for rows 8..14.
constexpr int sideOf(int row) { return row >= 8 ? 2 : 1; }
constexpr int firstRowOf(int side) { return kRowsPerListing * (side - 1) + 1; }

// A meal of the daily planner as the listing chooser offers it.
struct MealTarget {
    const char *text;  // the chooser's entry
    int firstSlot;     // the meal's first slot of the day
    int rowsLooked;    // how many rows of the listing are looked at
};
// Breakfast, Lunch, Supper, Morning Mini-Meal, Afternoon Mini-Meal (meal 1..5 at [0..4]).
extern const std::array<MealTarget, 5> kMeals;

// The (row, slot) pairs of an export of listing 0 or 1 into meal 1..5: the
// ticked rows among the first rowsLooked of the listing, in row order, take
// the meal's slots from its first one on, without gaps. ticked[r] for r = 1..14.
std::vector<std::pair<int, int>> exportPlan(int listing, int meal, const std::array<bool, kRows + 1> &ticked);

} // namespace compare
