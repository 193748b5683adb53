#pragma once
// The nutrition totals of a set of food slots (a day of the daily planner,
// a listing of the comparison planner, a meal of the weekly planner): the
// nutrient record summed with each ticked slot's factor, the points value,
// the four calorie percentages, the texts the total boxes show and the
// warning colours of four of them.
#include "catalogue/catalogue.h"
#include "catalogue/state.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// Windows colour values (low byte red) of the total boxes' backgrounds.
constexpr uint32_t kColourRed = 0xFF;
constexpr uint32_t kColourGreen = 0xC000;
constexpr uint32_t kColourWindow = 0x80000005; // the system window colour
constexpr uint32_t kColourFiltered = 0xC0FFFF; // light yellow: a filtered list
constexpr uint32_t kColourResults = 0xFFFFC0;  // light cyan: search results
constexpr uint32_t kColourGuide = 0xFF00;      // the green guide labels

// Takes x to its decimal (num::snap) and snaps that to a whole number when
// it lies within 0.01 of one: a fraction below 0.01 is dropped, one of 0.99
// or more goes up to the next number (2.01 and 2.98 stay).
void Trunc(double &x);

// The amount a caption shows for `servings` servings of a food served by
// `size`: the product of their decimals, snapped by Trunc (7 x 0.67 is 4.69).
double ShownAmount(double servings, float size);

// The servings that `amount` of a food served by `size` makes: the quotient
// of their decimals (16 oz of a 3.2 oz serving is 5, a third is
// 0.333333333333333 in writing). A size of 0 gives no finite number.
double ServingsOf(float amount, float size);

// Points of one slot from its calories a, fat grams b and fiber grams c.
double Points(double a, double b, double c);

// The vitamin and mineral percentages, nutrients nVitA..nCopper.
constexpr int kVitaminCount = 15;

// The totals are summed in double precision from the decimals the stored
// Singles show; each is shown as the decimal it stands for (RoundTo), as a
// person adds them up.
struct DayTotals {
    // Calories are whole numbers: the sums, rounded half up once (RoundTo).
    // They are held wide so that a day beyond 32767 calories still sums.
    double calories = 0, caloriesFromFat = 0, caloriesFromMCT = 0;
    std::array<double, kNutrientCount> n{};
    // The slots' points taken to their decimal: points that add up to 0 are 0.
    double points = 0;
    // The protein share is what the fat and carbohydrate shares leave of
    // 100 as they are worked out, never below 0; each is cut to a tenth
    // only where it is shown.
    double fatPct = 0, mctPct = 0, carbPct = 0, proteinPct = 0;
    double vitamin(int k) const { return n[nVitA + k]; } // k = 0..14
};

// What the total boxes show.
struct DayDisplay {
    QString calories, fat, carbs, protein, fiber, satFat, sugars, cholesterol, sodium, potassium;
    QString mctPct, fatPct, proteinPct, carbPct;
    std::array<QString, kVitaminCount> vitamin;
    QString points;
    uint32_t sodiumColour = kColourWindow, cholesterolColour = kColourWindow, potassiumColour = kColourWindow,
             fiberColour = kColourWindow;
};

// One slot as the sum reads it.
struct SumSlot {
    bool ticked = false;
    QString servings;              // the servings text (read leniently)
    FoodSlotData *data = nullptr;  // position and perm serving (a perm serving of 0 is set to 1)
};

// Sums the ticked slots. A serving size of 0 in the catalogue and a perm
// serving of 0 in a slot are replaced by 1 (in place) before they are used.
DayTotals SumSlots(Catalogue &cat, const std::vector<SumSlot> &rows);

// Whether a Single holds every total: the calorie totals, the nutrients and
// the points. Totals beyond it are no figures the program can show or keep.
bool TotalsHeld(const DayTotals &t);

// The box texts and colours of the totals. The rounding is for the display
// only: it changes no total. The colours compare the value as shown. A
// total no Single holds leaves its box empty and uncoloured.
DayDisplay ShowTotals(const DayTotals &t);

// --- The weekly planner's totals ---

// The left side of the weekly planner: the foods' calories are summed
// apart for the calories box, while the calorie shares divide by the
// calories derived from fat, carbohydrates and protein (4, 4, 9 per gram).
// Only fat, carbohydrates, protein, fiber, sugars, sodium, potassium and
// cholesterol of n are summed.
struct MealTotals {
    double caloriesSum = 0;     // the foods' own calories, shown in the box
    double calories = 0;        // derived, rounded half up
    double caloriesFromFat = 0; // the sum, rounded half up
    std::array<double, kNutrientCount> n{};
    double fatPct = 0, carbPct = 0, proteinPct = 0;
};

struct MealDisplay {
    QString calories, fat, carbs, protein, cholesterol, potassium, sodium, sugars, fiber;
    QString fatPct, proteinPct, carbPct;
};

// Sums the ticked slots with the same factor and zero repairs as SumSlots.
MealTotals SumMealSlots(Catalogue &cat, const std::vector<SumSlot> &rows);
// The box texts of the left side; a total no Single holds leaves its box empty.
MealDisplay ShowMealTotals(const MealTotals &t);

// The week's totals per day: every present saved meal's items, each with
// the factor of a slot times the meal's days, then divided by days (1 or
// more). The calorie totals are whole numbers: the sums divided by the
// days, rounded half up. A serving size of 0 in the catalogue is
// replaced by 1; a perm serving of 0 counts as 1.
DayTotals SumWeek(Catalogue &cat, const WeekPlan &week, int days);
