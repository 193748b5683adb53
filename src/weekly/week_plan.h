#pragma once
// The week plan's rules apart from any window: writing a composed meal into
// a saved meal, merging equal saved meals, the day boxes' check, and the
// two ways of emptying the week.
#include "catalogue/state.h"

#include <QString>
#include <array>

namespace week {

// Names of the meal types 1..5 ("Breakfast" .. "Afternoon Mini-Meal").
QString mealName(int mealType);

// Two saved meals of one meal type are the same meal when their names are
// equal and not empty and every item 1..7 has the same list position and
// the same servings x perm serving (as their decimals multiply).
bool sameMeal(const WeekPlan &w, int mealType, int a, int b);

// The merge rule, in its two forms.
// Save: the saved meal `savedEntry` joins the first other present entry (in
// order 1..7) that is the same meal, which takes its days; the saved meal is
// freed (days 0, name empty, not present). Returns the entry that took the
// days, or 0 when none did.
// Export (as the daily planner's export to the week runs it after writing
// its meals; savedEntry is not used): for every ordered pair (a, b) of
// present entries, a and b from 1 to 7, a b that is the same meal as a adds
// its days to a and is freed with its items cleared, so the lowest-numbered
// of equal meals keeps the days of the others. Returns 0.
enum class MergeForm { Save, Export };
int mergeWeekMeals(WeekPlan &w, int mealType, MergeForm form, int savedEntry = 0);

// Sum of the days of entries 1..7 of a meal type.
int daysUsed(const WeekPlan &w, int mealType);
// The first entry 1..7 that is not present, 0 when all are.
int firstFreeEntry(const WeekPlan &w, int mealType);

// One left-side row as a save reads it.
struct MealRow {
    bool ticked = false;
    FoodSlotData data;
    float servings = 0;
};

// Writes the ticked rows, in order, as items 1..count of the entry: marks
// it present when a row is ticked, builds its name afresh and clears every
// item beyond the count completely (so that equal meals compare equal).
void writeMeal(WeekPlan &w, int mealType, int entry, const std::array<MealRow, 8> &rows);

// The days check of a day box. boxes[1..7] are the texts of the seven day
// boxes (the changed one included). Accepted when the running sum of their
// number values, rounded half to even after each addition, is below 8 and
// the changed box holds no negative number. Unfinished while the changed
// box holds a number still being typed (daysUnfinished).
enum class DaysVerdict { Accepted, OverSeven, Negative, Unfinished };
DaysVerdict checkDays(const std::array<QString, 8> &boxes, int index);
// A day box's text is a number still being typed: nothing, blanks, or a
// sign or point without a digit yet ("-", "+", "."). It stands for no days.
bool daysUnfinished(const QString &text);

// "Clear Everything": every saved meal and item emptied (servings 1).
void eraseWeek(WeekPlan &w);
// Closing the weekly window: every saved meal emptied (days 0, name empty,
// not present, item 1 gone).
void emptyOnClose(WeekPlan &w);

} // namespace week
