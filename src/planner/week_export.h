#pragma once
// The daily planner's day written into the week plan: each meal of the day
// becomes a saved meal of its meal type, eaten on a number of days.
#include "catalogue/state.h"

#include <array>

namespace dayweek {

// A slot of the day as the export reads it (slots 1..27).
struct DaySlot {
    bool ticked = false;
    FoodSlotData data;
    float servings = 0;
};
using Day = std::array<DaySlot, 28>;

// The most days any meal type already has.
int largestDaysUsed(const WeekPlan &w);

// Each meal's ticked slots, in order, go into the first free entry of its
// meal type, which starts empty and is eaten on `days` days; a meal type
// without a free entry is left alone. Present entries with an empty name
// are then freed, and equal saved meals merge into the lowest of them.
void writeDay(WeekPlan &w, const Day &day, int days);

} // namespace dayweek
