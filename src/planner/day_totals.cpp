#include "day_totals.h"
#include "catalogue/textproc.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

void Trunc(double &x)
{
    x = num::snap(x);
    const double whole = std::floor(x);
    const double f = num::snap(x - whole);
    if (f < 0.01)
        x = whole;
    else if (f >= 0.99)
        x = whole + 1;
}

double ShownAmount(double servings, float size)
{
    double a = servings * num::widen(size);
    Trunc(a);
    return a;
}

double ServingsOf(float amount, float size) { return num::widen(amount) / num::widen(size); }

namespace {

// The points of one slot, and the magnitudes of the terms they are summed
// from: the rounding a sum of points carries is theirs.
struct SlotPoints {
    double value = 0, size = 0;
};

SlotPoints pointsOf(double a, double b, double c)
{
    // Every bound of the rule lies on a multiple of 0.5 (5, 15, 25, and the
    // halves c is rounded at): a fiber within a Single step of one is it.
    const double halves = std::nearbyint(2 * c);
    if (std::fabs(2 * c - halves) <= std::fabs(2 * c) * num::kSingleStep)
        c = halves / 2;
    double t;
    if (c > 5)
        t = 5;
    else
        t = num::roundHalfEven(c);
    const double terms[] = {a / 49, b / 13, -t / 6, -std::floor((c - 5) / 10) / 10};
    SlotPoints p;
    for (double x : terms) {
        p.value += x;
        p.size += std::fabs(x);
    }
    return p;
}

} // namespace

double Points(double a, double b, double c) { return pointsOf(a, b, c).value; }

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
double slotFactor(const Catalogue &cat, int id, double servings, float &permServing)
{
    if (permServing == 0)
        permServing = 1;
    if (id == 0)
        return 0;
    return servings * double(cat.gServings[id]) / num::widen(permServing);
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
double carbShare(double carbs, double calories)
{
    const double pct = carbs * 100 * 4 / calories;
    return pct > 100 ? 100 : pct;
}

// A record's nutrient, as the decimal it shows. The sums of those decimals
// are worked in double precision, so that they stray from the sums a person
// works out by far less than a Single's step, and each is taken to its
// decimal where it is shown (RoundTo).
double fact(const Catalogue &cat, int k, int id) { return num::widen(cat.gNutrient[k][id]); }

// The protein share: what the fat and carbohydrate shares leave of 100, as
// they are worked out (not as they are shown, cut to tenths), never below 0.
// The shares are quotients of whole calories and of gram sums worked in
// double precision, and the rest two differences of them: it carries the
// rounding of those few steps, a few steps of a Double of their size, and
// is taken to its decimal within that: a rest of nothing is 0, and one the
// doubles leave a hair below a tenth is that tenth, while a rest that
// truly falls short of a tenth (0.099976) keeps its digits and is cut to
// 0.0 where it is shown.
double proteinRest(double fatPct, double carbPct)
{
    constexpr double kRounding = 4 * num::kDoubleStep;
    const double rest = num::snap(100 - fatPct - carbPct, 100 + fatPct + carbPct, kRounding);
    return std::max(rest, 0.0) + 0.0; // a zero has no sign
}

} // namespace

DayTotals SumSlots(Catalogue &cat, const std::vector<SumSlot> &rows)
{
    DayTotals t;
    double pointsSize = 0;
    forEachCountedSlot(cat, rows, [&](int id, double factor) {
        t.calories += cat.gCalories[id] * factor;
        t.caloriesFromFat += cat.gCaloriesFromFat[id] * factor;
        t.caloriesFromMCT += cat.gCaloriesFromMCT[id] * factor;
        std::array<double, kNutrientCount> n;
        for (int k = 0; k < kNutrientCount; ++k) {
            n[size_t(k)] = factor * fact(cat, k, id);
            t.n[size_t(k)] += n[size_t(k)];
        }
        const SlotPoints p = pointsOf(cat.gCalories[id] * factor, n[nFat], n[nFiber]);
        t.points += p.value;
        pointsSize += p.size;
    });
    t.points = num::snap(t.points, pointsSize);
    t.calories = RoundTo(t.calories, 0);
    t.caloriesFromFat = RoundTo(t.caloriesFromFat, 0);
    t.caloriesFromMCT = RoundTo(t.caloriesFromMCT, 0);
    if (t.calories > 0) {
        t.fatPct = t.caloriesFromFat / t.calories * 100;
        t.mctPct = t.caloriesFromMCT / t.calories * 100;
        if (t.fatPct > 100)
            t.fatPct = 100;
        t.carbPct = carbShare(t.n[nCarbs], t.calories);
        t.proteinPct = proteinRest(t.fatPct, t.carbPct);
    }
    return t;
}

bool TotalsHeld(const DayTotals &t)
{
    for (double v : {t.calories, t.caloriesFromFat, t.caloriesFromMCT, t.points})
        if (!num::fitsSingle(v))
            return false;
    return std::all_of(t.n.begin(), t.n.end(), [](double v) { return num::fitsSingle(v); });
}

namespace {
// A total no Single holds is no figure to show: its box stays empty. Amounts
// that each fit can still add up to one (foods ticked again, a listing of
// the comparison planner brought in, a plan saved with such amounts).
QString shown(double v, int digits) { return num::fitsSingle(v) ? num::strD(RoundTo(v, digits)) : QString(); }
// Whether a total shown with `digits` reaches `limit`; an empty box reaches nothing.
bool reaches(double v, int digits, double limit) { return num::fitsSingle(v) && RoundTo(v, digits) >= limit; }
} // namespace

DayDisplay ShowTotals(const DayTotals &t)
{
    DayDisplay d;
    d.calories = num::fitsSingle(t.calories) ? num::strD(t.calories) : QString();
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
    if (reaches(t.n[nSodium], 0, 2400))
        d.sodiumColour = kColourRed;
    if (reaches(t.n[nCholesterol], 0, 300))
        d.cholesterolColour = kColourRed;
    if (reaches(t.n[nPotassium], 0, 3500))
        d.potassiumColour = kColourGreen;
    if (reaches(t.n[nFiber], 1, 35))
        d.fiberColour = kColourGreen;
    for (int k = 0; k < kVitaminCount; ++k)
        d.vitamin[k] = shown(t.vitamin(k), 0);
    if (num::snap(t.points) < 20)
        d.points = shown(t.points, 1);
    else if (num::fitsSingle(t.points))
        d.points = num::strD(CutTo(t.points, 0));
    return d;
}

MealTotals SumMealSlots(Catalogue &cat, const std::vector<SumSlot> &rows)
{
    MealTotals t;
    forEachCountedSlot(cat, rows, [&](int id, double factor) {
        t.caloriesSum += cat.gCalories[id] * factor;
        t.caloriesFromFat += cat.gCaloriesFromFat[id] * factor;
        for (int k : {nFat, nCarbs, nProtein, nFiber, nSugars, nSodium, nPotassium, nCholesterol})
            t.n[k] += factor * fact(cat, k, id);
    });
    t.caloriesFromFat = RoundTo(t.caloriesFromFat, 0);
    t.calories = RoundTo((t.n[nProtein] + t.n[nCarbs]) * 4 + t.n[nFat] * 9, 0);
    if (t.calories > 0) {
        t.fatPct = t.caloriesFromFat / t.calories * 100;
        if (t.fatPct > 100)
            t.fatPct = 100;
        t.carbPct = carbShare(t.n[nCarbs], t.calories);
        t.proteinPct = t.n[nProtein] * 100 * 4 / t.calories;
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
    d.fatPct = shown(t.fatPct, 1);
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
                const float perm = week.gWeekItemAmount[m][e][i];
                const double factor = double(cat.gServings[id]) * num::widen(week.gWeekItemServings[m][e][i]) /
                                      (perm == 0 ? 1 : num::widen(perm)) * double(week.gWeekDays[m][e]);
                t.calories += cat.gCalories[id] * factor;
                t.caloriesFromFat += cat.gCaloriesFromFat[id] * factor;
                for (int k = 0; k < kNutrientCount; ++k)
                    t.n[k] += factor * fact(cat, k, id);
            }
        }
    const int d = std::max(days, 1);
    t.calories = RoundTo(t.calories / d, 0);
    t.caloriesFromFat = RoundTo(t.caloriesFromFat / d, 0);
    for (double &v : t.n)
        v /= d;
    return t;
}
