#include "day_totals.h"
#include "catalogue/textproc.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

void Trunc(float &x)
{
    const float whole = float(std::floor(double(x)));
    const float f = x - whole;
    if (f < 0.01f)
        x = whole;
    else if (f >= 0.99f)
        x = whole + 1;
}

double Points(float a, float b, float c)
{
    double t;
    if (c > 5)
        t = 5;
    else
        t = num::roundHalfEven(double(c));
    return double(a) / 49 + double(b) / 13 - t / 6 - std::floor((double(c) - 5) / 10) / 10;
}

namespace {

// The record of a slot's list position, with a serving size of 0 in the
// catalogue replaced by 1 (the repair lasts for the run).
int repairedRecord(Catalogue &cat, int pos)
{
    const int id = (pos >= 0 && pos <= kMaxRecordID) ? cat.gAlphaID[pos] : 0;
    if (cat.gServingSize[id] == 0)
        cat.gServingSize[id] = 1;
    return id;
}

// A slot's factor: servings times the record's servings over the perm
// serving (a perm serving of 0 is set to 1 in place). No record, no factor.
float slotFactor(const Catalogue &cat, int id, double servings, float &permServing)
{
    if (permServing == 0)
        permServing = 1;
    if (id == 0)
        return 0;
    return float(servings * double(cat.gServings[id]) / double(permServing));
}

// Runs add(id, factor) for each ticked slot that holds a food, in order: the
// slot's repaired record and its factor.
template <typename Add>
void forEachCountedSlot(Catalogue &cat, const std::vector<SumSlot> &rows, Add add)
{
    for (const SumSlot &s : rows) {
        if (!s.ticked || !s.data)
            continue;
        const int id = repairedRecord(cat, s.data->pos);
        add(id, slotFactor(cat, id, num::val(s.servings), s.data->permServing));
    }
}

// The carbohydrates' share of the calories in percent, at most 100.
float carbShare(float carbs, double calories)
{
    const float pct = carbs * 100.0f * 4.0f / float(calories);
    return pct > 100 ? 100 : pct;
}

// A whole-number running total, rounded half to even after every addition.
double addWhole(double total, int16_t value, float factor)
{
    return num::roundHalfEven(double(float(value) * factor + float(total)));
}

} // namespace

DayTotals SumSlots(Catalogue &cat, const std::vector<SumSlot> &rows)
{
    DayTotals t;
    forEachCountedSlot(cat, rows, [&](int id, float factor) {
        // Each running total is rounded (half to even) after every slot.
        auto add = [factor](double total, int16_t value) { return addWhole(total, value, factor); };
        t.calories = add(t.calories, cat.gCalories[id]);
        t.caloriesFromFat = add(t.caloriesFromFat, cat.gCaloriesFromFat[id]);
        t.caloriesFromMCT = add(t.caloriesFromMCT, cat.gCaloriesFromMCT[id]);
        for (int k = 0; k < kNutrientCount; ++k)
            t.n[k] = t.n[k] + factor * cat.gNutrient[k][id];
        t.points = float(double(t.points) + Points(float(cat.gCalories[id] * factor), factor * cat.gFat[id],
                                                   factor * cat.gFiber[id]));
    });
    if (t.calories > 0) {
        t.fatPct = float(t.caloriesFromFat / t.calories * 100);
        t.mctPct = float(t.caloriesFromMCT / t.calories * 100);
        if (t.fatPct > 100)
            t.fatPct = 100;
        t.carbPct = carbShare(t.n[nCarbs], t.calories);
        t.proteinPct = 100 - t.fatPct - t.carbPct;
        if (t.proteinPct < 0)
            t.proteinPct = 0;
    }
    return t;
}

namespace {
QString shown(float v, int digits) { return num::strD(RoundTo(v, digits)); }
} // namespace

DayDisplay ShowTotals(const DayTotals &t)
{
    DayDisplay d;
    d.calories = num::strD(t.calories);
    d.fat = shown(t.n[nFat], 1);
    d.carbs = shown(t.n[nCarbs], 0);
    d.protein = shown(t.n[nProtein], 0);
    d.fiber = shown(t.n[nFiber], 1);
    d.satFat = shown(t.n[nSatFat], 1);
    d.sugars = shown(t.n[nSugars], 1);
    d.cholesterol = shown(t.n[nCholesterol], 0);
    d.sodium = shown(t.n[nSodium], 0);
    d.potassium = shown(t.n[nPotassium], 0);
    d.mctPct = shown(t.mctPct, 1);
    d.fatPct = shown(t.fatPct, 1);
    d.proteinPct = shown(t.proteinPct, 1);
    d.carbPct = shown(t.carbPct, 1);
    if (RoundTo(t.n[nSodium], 0) >= 2400)
        d.sodiumColour = kColourRed;
    if (RoundTo(t.n[nCholesterol], 0) >= 300)
        d.cholesterolColour = kColourRed;
    if (RoundTo(t.n[nPotassium], 0) >= 3500)
        d.potassiumColour = kColourGreen;
    if (RoundTo(t.n[nFiber], 1) >= 35)
        d.fiberColour = kColourGreen;
    for (int k = 0; k < kVitaminCount; ++k)
        d.vitamin[k] = shown(t.vitamin(k), 0);
    if (t.points < 20)
        d.points = shown(t.points, 1);
    else
        d.points = num::strD(std::floor(double(t.points)));
    return d;
}

MealTotals SumMealSlots(Catalogue &cat, const std::vector<SumSlot> &rows)
{
    MealTotals t;
    forEachCountedSlot(cat, rows, [&](int id, float factor) {
        t.caloriesSum = t.caloriesSum + float(cat.gCalories[id]) * factor;
        t.caloriesFromFat = addWhole(t.caloriesFromFat, cat.gCaloriesFromFat[id], factor);
        for (int k : {nFat, nCarbs, nProtein, nFiber, nSugars, nSodium, nPotassium, nCholesterol})
            t.n[k] = t.n[k] + factor * cat.gNutrient[k][id];
        t.calories = num::roundHalfEven(double((t.n[nProtein] + t.n[nCarbs]) * 4 + t.n[nFat] * 9));
    });
    if (t.calories > 0) {
        t.fatPct = t.caloriesFromFat / t.calories * 100;
        if (t.fatPct > 100)
            t.fatPct = 100;
        t.carbPct = carbShare(t.n[nCarbs], t.calories);
        t.proteinPct = t.n[nProtein] * 100.0f * 4.0f / float(t.calories);
        if (t.proteinPct < 0)
            t.proteinPct = 0;
    }
    return t;
}

MealDisplay ShowMealTotals(const MealTotals &t)
{
    MealDisplay d;
    d.calories = shown(t.caloriesSum, 0);
    d.fat = shown(t.n[nFat], 1);
    d.carbs = shown(t.n[nCarbs], 0);
    d.protein = shown(t.n[nProtein], 0);
    d.cholesterol = shown(t.n[nCholesterol], 0);
    d.potassium = shown(t.n[nPotassium], 0);
    d.sodium = shown(t.n[nSodium], 0);
    d.sugars = shown(t.n[nSugars], 1);
    d.fiber = shown(t.n[nFiber], 1);
    d.fatPct = num::strD(RoundTo(t.fatPct, 1));
    d.proteinPct = shown(t.proteinPct, 1);
    d.carbPct = shown(t.carbPct, 1);
    return d;
}

DayTotals SumWeek(Catalogue &cat, const WeekPlan &week, int days)
{
    DayTotals t;
    for (int m = 1; m <= 5; ++m)
        for (int e = 1; e <= 7; ++e) {
            const int count = std::clamp<int>(week.gWeekItemCount[m][e], 0, 7);
            for (int i = 1; i <= count; ++i) {
                const int pos = week.gWeekItem[m][e][i];
                if (pos <= 0)
                    continue;
                const int id = repairedRecord(cat, pos);
                float perm = week.gWeekItemAmount[m][e][i];
                if (perm == 0)
                    perm = 1;
                const float factor = float(double(cat.gServings[id]) * double(week.gWeekItemServings[m][e][i]) /
                                           double(perm) * double(week.gWeekDays[m][e]));
                t.calories = addWhole(t.calories, cat.gCalories[id], factor);
                t.caloriesFromFat = addWhole(t.caloriesFromFat, cat.gCaloriesFromFat[id], factor);
                for (int k = 0; k < kNutrientCount; ++k)
                    t.n[k] = t.n[k] + factor * cat.gNutrient[k][id];
            }
        }
    const int d = std::max(days, 1);
    t.calories = num::roundHalfEven(t.calories / d);
    t.caloriesFromFat = num::roundHalfEven(t.caloriesFromFat / d);
    for (float &v : t.n)
        v = v / float(d);
    return t;
}
