/*
 * Copies one day of the planner into a WeekPlan, meal by meal, merges each meal, and reports the
 * largest number of days any meal has in use.
 */
#include "week_export.h"
#include "weekly/week_plan.h"

#include <algorithm>

namespace dayweek {

namespace {
// Slot ranges of meals 1..5, the same ranges the journal uses; index 0 is unused.
constexpr int kMealFirst[6] = {0, 1, 8, 15, 22, 25};
constexpr int kMealLast[6] = {0, 7, 14, 21, 24, 27};
} // namespace

int largestDaysUsed(const WeekPlan &w)
{
    int u = 0;
    for (int m = 1; m <= 5; ++m)
        u = std::max(u, week::daysUsed(w, m));
    return u;
}

void writeDay(WeekPlan &w, const Day &day, int days)
{
    for (int m = 1; m <= 5; ++m) {
        const int e = week::firstFreeEntry(w, m);
        // An entry of 0 means the meal has no free entry, so that meal of the day is not written.
        if (e == 0)
            continue;
        std::array<week::MealRow, 8> rows;
        for (int k = kMealFirst[m]; k <= kMealLast[m]; ++k) {
            const DaySlot &s = day[size_t(k)];
            // Rows are numbered from 1 within the meal, so lunch slot 8 becomes row 1.
            rows[size_t(k - kMealFirst[m] + 1)] = {s.ticked, s.data, s.servings};
        }
        week::writeMeal(w, m, e, rows);
        // An entry left without a name records 0 days.
        w.gWeekDays[m][e] = int16_t(w.gWeekMealName[m][e].isEmpty() ? 0 : days);
    }
    // Entries that are marked used but have no name are cleared before the merge.
    for (int m = 1; m <= 5; ++m)
        for (int e = 1; e <= 7; ++e)
            if (w.gWeekUsed[m][e] && w.gWeekMealName[m][e].isEmpty()) {
                w.gWeekUsed[m][e] = false;
                w.gWeekDays[m][e] = 0;
            }
    for (int m = 1; m <= 5; ++m)
        week::mergeWeekMeals(w, m, week::MergeForm::Export);
}

} // namespace dayweek
