/*
 * Builds the weekly menu sheet from the week plan. daysPerMeal sums each meal type's days,
 * daysWarning compares those sums, and daysOfWeek gives the divisor for the averages.
 * WriteWeekSheet writes the date and calls WriteExportList once per meal type to list the saved
 * meals down column A. It then fills the C2:D27 table beside the listing from SumItAllUp and
 * formats the page.
 */
#include "week_menu.h"
#include "week_plan.h"
#include "catalogue/textproc.h"
#include "planner/picker_logic.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace week {

MealDays daysPerMeal(const WeekPlan &w)
{
    MealDays t{};
    for (int m = 1; m <= 5; ++m)
        t[size_t(m)] = daysUsed(w, m);
    return t;
}

QString daysWarning(const MealDays &t)
{
    // No warning when all five meal types have the same number of days.
    bool equal = true;
    for (int m = 2; m <= 5; ++m)
        equal = equal && t[size_t(m)] == t[1];
    if (equal)
        return {};
    // Picks the meal type compared with breakfast: a mismatch between the two mini-meals first,
    // then lunch, then supper. When only the mini-meals differ from breakfast and match each
    // other, k is 5 if they have days. With t = {_, 7, 7, 7, 0, 0}, k stays 0 and no warning
    // shows.
    int k = 0;
    if (t[4] != t[5])
        k = t[4] != t[1] ? 4 : 5;
    else if (t[2] != t[1])
        k = 2;
    else if (t[3] != t[1])
        k = 3;
    else if (t[4] != 0)
        k = 5;
    if (k == 0)
        return {};
    // The side with fewer days is the one taken as skipped: with 7 under breakfast and 5 under
    // Morning Mini-Meal, s is 4.
    const int s = t[1] >= t[size_t(k)] ? k : 1;
    return QStringLiteral("You do not have the same total number of days under every meal.  In this case, you have ") +
           num::str(t[1]) + QStringLiteral(" under breakfast and ") + num::str(t[size_t(k)]) +
           QStringLiteral(" under ") + mealName(k) + QStringLiteral(". This is interpreted as skipping a ") +
           mealName(s) +
           QStringLiteral(".  If this is not true, the listing for the average nutritional breakdown each day is in "
                          "error!!!  If this is the case, please correct and re-try!");
}

// Mini-meals never raise the divisor: with 7, 7, 6 main-meal days and 0 mini-meal days, the
// averages divide by 7.
int daysOfWeek(const MealDays &t) { return std::max({t[1], t[2], t[3]}); }

DayTotals SumItAllUp(Catalogue &cat, const WeekPlan &w, int days) { return SumWeek(cat, w, days); }

void WriteExportList(wb::Sheet &sheet, const Catalogue &cat, const WeekPlan &w, int &row, int m)
{
    auto cell = [](int r) { return QStringLiteral("A%1").arg(r); };
    // n counts only the meals written, so headings read #1, #2 even when an empty entry lies
    // between them.
    int n = 0;
    for (int e = 1; e <= 7; ++e) {
        if (!w.gWeekUsed[m][e] || w.gWeekDays[m][e] <= 0)
            continue;
        ++n;
        sheet.setValue(cell(row), mealName(m).toUpper() + QStringLiteral(" #") + num::str(n) + QStringLiteral(" (x") +
                                      num::str(w.gWeekDays[m][e]) + u')');
        ++row;
        const int count = std::clamp<int>(w.gWeekItemCount[m][e], 0, 7);
        for (int i = 1; i <= count; ++i) {
            const int pos = w.gWeekItem[m][e][i];
            const int id = pos >= 0 && pos <= kMaxRecordID ? cat.gAlphaID[pos] : 0;
            const double amount = ShownAmount(num::widen(w.gWeekItemServings[m][e][i]), cat.gServingSize[id]);
            QString line = w.gWeekItemName[m][e][i] + QStringLiteral(": ") + num::signedStr(amount, false) + u' ';
            // Kind 2 items show their serving unit and the stored perm serving amount; others take
            // the unit the food picker shows.
            if (w.gWeekItemKind[m][e][i] == 2)
                line += cat.gServingUnit[id] + QStringLiteral(" out of ") + num::str(w.gWeekItemAmount[m][e][i]);
            else
                line += picker::unitOf(cat, id);
            sheet.setValue(cell(row), line);
            ++row;
        }
        ++row;
    }
}

void WriteWeekSheet(wb::Sheet &sheet, Catalogue &cat, const WeekPlan &w, int days, const QString &dateText)
{
    sheet.setValue(QStringLiteral("A1"), QStringLiteral("Date: ") + dateText);
    // separator keeps the row just above each meal type's listing; those cells get edges at the
    // end, setting each listing off from the one before.
    int r = 3;
    std::array<int, 6> separator{};
    for (int m = 1; m <= 5; ++m) {
        separator[size_t(m)] = r - 1;
        WriteExportList(sheet, cat, w, r, m);
        // Skips one more empty row after each listing, so the next separator falls on it.
        ++r;
    }
    const DayTotals t = SumItAllUp(cat, w, days);

    sheet.setValue(QStringLiteral("C2"), QStringLiteral("Totals"));
    sheet.setValue(QStringLiteral("C3"), QStringLiteral("Total Calories"));
    sheet.autoFit(QStringLiteral("A:A"));
    sheet.autoFit(QStringLiteral("C:D"));
    const char *labels[] = {"Protein %",    "Carbohydrate %", "Fat %",        "Sat Fat(g)",   "Cholesterol (mg)",
                            "Sodium (mg)",  "Potassium (mg)", "Fiber (g)",    "Sugar (g)",    "Vitamin A%",
                            "Vitamin B6%",  "Vitamin B12%",   "Vitamin C%",   "Vitamin D%",   "Calcium %",
                            "Folate %",     "Iron %",         "Riboflavin %", "Zinc %",       "Magnesium %",
                            "Thiamine %",   "Niacin %",       "Phosphorous %", "Copper %"};
    for (int k = 0; k < 24; ++k)
        sheet.setValue(QStringLiteral("C%1").arg(k + 4), QString::fromLatin1(labels[k]));

    sheet.setValue(QStringLiteral("D3"), t.calories);
    // A week without calories has no shares: they read 0.
    double p = 0, f = 0, c = 0;
    if (t.calories != 0) {
        // Protein counts 4 calories a gram: 50 g in 2000 calories gives 50*4/2000*100 = 10.0
        // percent. Fat uses its calories directly, and carbohydrate comes from RestOfShares of the
        // two.
        p = RoundTo(t.n[nProtein] * 4 / t.calories * 100, 1);
        f = RoundTo(t.caloriesFromFat / t.calories * 100, 1);
        c = RestOfShares(p, f);
    }
    sheet.setValue(QStringLiteral("D4"), p);
    sheet.setValue(QStringLiteral("D5"), c);
    sheet.setValue(QStringLiteral("D6"), f);
    // The six amounts go from D7, then the vitamins and minerals follow, each passed through
    // CutTo.
    int row = 7;
    for (int k : {nSatFat, nCholesterol, nSodium, nPotassium, nFiber, nSugars})
        sheet.setValue(QStringLiteral("D%1").arg(row++), CutTo(t.n[k], 0));
    for (int k = 0; k < kVitaminCount; ++k)
        sheet.setValue(QStringLiteral("D%1").arg(row++), CutTo(t.vitamin(k), 0));

    sheet.autoFit(QStringLiteral("C:C"));
    sheet.setHAlign(QStringLiteral("D:D"), wb::HAlign::Center);
    sheet.setVAlign(QStringLiteral("D:D"), wb::VAlign::Bottom);
    sheet.setWrap(QStringLiteral("D:D"), false);
    sheet.setBorders(QStringLiteral("C2:D27"));
    sheet.setOutline(QStringLiteral("A1:A%1").arg(std::max(r - 1, 1)));
    for (int m = 1; m <= 5; ++m)
        sheet.setEdges(QStringLiteral("A%1").arg(separator[size_t(m)]), wb::Line::Thin, wb::Line::Thin,
                       wb::Line::None, wb::Line::Thin);
    // Printed one page wide, the averages beside the listing, and one page
    // tall while that keeps the print at about half size or more (some 90
    // rows on a letter or A4 page). A longer listing (a week can hold 35
    // saved meals) runs on over more pages rather than shrink out of reading.
    sheet.pageSetup().orientation = wb::Orientation::Portrait;
    sheet.fitOnePageWhileReadable();
}

} // namespace week
