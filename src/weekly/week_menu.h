#pragma once
// The weekly menu: the week's saved meals listed by meal type with their
// foods and amounts, and the week's nutrition as averages per day.
#include "catalogue/state.h"
#include "planner/day_totals.h"
#include "platform/workbook.h"

#include <QString>
#include <array>

namespace week {

// t[1..5]: the days of each meal type (t[0] unused).
using MealDays = std::array<int, 6>;
MealDays daysPerMeal(const WeekPlan &w);

// The warning shown when the meal types do not cover the same number of
// days (empty when they do, or when the difference needs no warning).
QString daysWarning(const MealDays &t);

// The days the averages divide by: the most of breakfast, lunch and supper.
int daysOfWeek(const MealDays &t);

// The week's totals per day (the week summing of the weekly planner).
DayTotals SumItAllUp(Catalogue &cat, const WeekPlan &w, int days);

// The listing of one meal type from `row`: a heading per present saved meal
// with days ("LUNCH #2 (x3)"), a row per item, an empty row after each
// meal. Advances row past what it wrote.
void WriteExportList(wb::Sheet &sheet, const Catalogue &cat, const WeekPlan &w, int &row, int mealType);

// The whole sheet: the date, the five listings, the totals per day in
// C2:D27 and the formats. days is 1 or more.
void WriteWeekSheet(wb::Sheet &sheet, Catalogue &cat, const WeekPlan &w, int days, const QString &dateText);

} // namespace week
