/*
 * Applies the week plan's rules to the WeekPlan arrays, all indexed from 1: meal type 1..5, entry
 * 1..7, item 1..7. writeMeal fills an entry from the left-side rows, sameMeal decides equality,
 * and mergeWeekMeals uses it to fold equal entries together. checkDays and daysUnfinished judge
 * the day boxes. eraseWeek and emptyOnClose empty the week to different depths.
 */
#include "week_plan.h"
#include "platform/numbers.h"

#include <QRegularExpression>

namespace week {

QString mealName(int mealType)
{
    static const char *const names[] = {"", "Breakfast", "Lunch", "Supper", "Morning Mini-Meal",
                                        "Afternoon Mini-Meal"};
    return mealType >= 1 && mealType <= 5 ? QString::fromLatin1(names[mealType]) : QString();
}

bool sameMeal(const WeekPlan &w, int m, int a, int b)
{
    // An empty name never matches, so unnamed entries are never merged.
    if (w.gWeekMealName[m][a].isEmpty() || w.gWeekMealName[m][a] != w.gWeekMealName[m][b])
        return false;
    for (int i = 1; i <= 7; ++i) {
        if (w.gWeekItem[m][a][i] != w.gWeekItem[m][b][i])
            return false;
        // The amounts eaten, servings x perm serving, as their decimals multiply.
        auto eaten = [&](int e) {
            // Compared as products, so 2 servings of 1 cup equal 1 serving of 2 cups.
            return num::snap(num::widen(w.gWeekItemServings[m][e][i]) * num::widen(w.gWeekItemAmount[m][e][i]));
        };
        if (eaten(a) != eaten(b))
            return false;
    }
    return true;
}

namespace {
void freeEntry(WeekPlan &w, int m, int e)
{
    w.gWeekDays[m][e] = 0;
    w.gWeekMealName[m][e].clear();
    w.gWeekUsed[m][e] = false;
}
} // namespace

int mergeWeekMeals(WeekPlan &w, int m, MergeForm form, int savedEntry)
{
    if (form == MergeForm::Save) {
        for (int e = 1; e <= 7; ++e) {
            if (e == savedEntry || !w.gWeekUsed[m][e] || !sameMeal(w, m, savedEntry, e))
                continue;
            // The first equal entry takes the saved meal's days: 3 days merged into an entry with
            // 2 gives 5. The saved entry's items stay as they were.
            w.gWeekDays[m][e] = int16_t(w.gWeekDays[m][e] + w.gWeekDays[m][savedEntry]);
            freeEntry(w, m, savedEntry);
            return e;
        }
        return 0;
    }
    // Entries are freed as they are merged, so a freed b is no longer present and later pairs skip
    // it. With equal entries 2 and 5 holding 2 and 3 days, entry 2 ends with 5.
    for (int a = 1; a <= 7; ++a)
        for (int b = 1; b <= 7; ++b) {
            if (b == a || !w.gWeekUsed[m][a] || !w.gWeekUsed[m][b] || !sameMeal(w, m, a, b))
                continue;
            w.gWeekDays[m][a] = int16_t(w.gWeekDays[m][a] + w.gWeekDays[m][b]);
            freeEntry(w, m, b);
            for (int i = 1; i <= 7; ++i) {
                w.gWeekItem[m][b][i] = 0;
                w.gWeekItemAmount[m][b][i] = 0;
                w.gWeekItemServings[m][b][i] = 0;
            }
        }
    return 0;
}

int daysUsed(const WeekPlan &w, int m)
{
    int sum = 0;
    for (int e = 1; e <= 7; ++e)
        sum += w.gWeekDays[m][e];
    return sum;
}

int firstFreeEntry(const WeekPlan &w, int m)
{
    for (int e = 1; e <= 7; ++e)
        if (!w.gWeekUsed[m][e])
            return e;
    return 0;
}

void writeMeal(WeekPlan &w, int m, int e, const std::array<MealRow, 8> &rows)
{
    int count = 0;
    QString name;
    for (int row = 1; row <= 7; ++row) {
        const MealRow &r = rows[size_t(row)];
        if (!r.ticked)
            continue;
        ++count;
        w.gWeekUsed[m][e] = true;
        w.gWeekItem[m][e][count] = r.data.pos;
        w.gWeekItemKind[m][e][count] = r.data.kind;
        w.gWeekItemAmount[m][e][count] = r.data.permServing;
        w.gWeekItemName[m][e][count] = r.data.name;
        w.gWeekItemServings[m][e][count] = r.servings;
        // The name joins the ticked foods in order, as in "Oatmeal, Milk" for two.
        name = count == 1 ? r.data.name : name + QStringLiteral(", ") + r.data.name;
    }
    w.gWeekItemCount[m][e] = int16_t(count);
    w.gWeekMealName[m][e] = name;
    for (int i = count + 1; i <= 7; ++i) {
        w.gWeekItem[m][e][i] = 0;
        w.gWeekItemKind[m][e][i] = 0;
        w.gWeekItemAmount[m][e][i] = 0;
        w.gWeekItemName[m][e][i].clear();
        w.gWeekItemServings[m][e][i] = 0;
    }
}

bool daysUnfinished(const QString &text)
{
    // Matches only an optional sign followed by an optional point, so "-." is unfinished but "-.5"
    // is not.
    static const QRegularExpression begun(QStringLiteral("^[+-]?\\.?$"));
    return begun.match(text.trimmed()).hasMatch();
}

DaysVerdict checkDays(const std::array<QString, 8> &boxes, int index)
{
    // Unfinished text is judged before anything else, so a lone "-" is never reported as negative.
    if (daysUnfinished(boxes[size_t(index)]))
        return DaysVerdict::Unfinished;
    if (num::val(boxes[size_t(index)]) < 0)
        return DaysVerdict::Negative;
    double sum = 0;
    for (int k = 1; k <= 7; ++k)
        sum = num::roundHalfEven(sum + num::val(boxes[size_t(k)]));
    return sum < 8 ? DaysVerdict::Accepted : DaysVerdict::OverSeven;
}

void eraseWeek(WeekPlan &w)
{
    for (int m = 1; m <= 5; ++m)
        for (int e = 1; e <= 7; ++e) {
            for (int i = 1; i <= 7; ++i) {
                w.gWeekItem[m][e][i] = 0;
                w.gWeekItemKind[m][e][i] = 0;
                w.gWeekItemAmount[m][e][i] = 0;
                w.gWeekItemName[m][e][i].clear();
                // Servings go back to 1 here, while emptyOnClose leaves them untouched.
                w.gWeekItemServings[m][e][i] = 1;
            }
            w.gWeekUsed[m][e] = false;
            w.gWeekItemCount[m][e] = 0;
            w.gWeekDays[m][e] = 0;
            w.gWeekMealName[m][e].clear();
        }
}

void emptyOnClose(WeekPlan &w)
{
    for (int m = 1; m <= 5; ++m)
        for (int e = 1; e <= 7; ++e) {
            freeEntry(w, m, e);
            // Only item 1's position is cleared; the other items and their names are kept.
            w.gWeekItem[m][e][1] = 0;
        }
}

} // namespace week
