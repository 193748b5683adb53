#pragma once
// The example meal plans: 22 ready-made days of two diet programmes, each
// split into Breakfast, Lunch, Supper and a Mini-Meal (eaten twice a day, as
// the morning and the afternoon mini-meal). Every food is an ingredient of
// the shipped database, named by record ID, with its amount in the
// ingredient's own serving unit.
//
// Two windows read them: the daily planner loads a whole day by its caption
// ("Week 1 (Women): 1500 Calories (Brimlow)"), the comparison planner one
// meal by its list text ("Week 1 (Women): 1500 Calories Breakfast (Brimlow)").
// Both place a meal's foods in the order of the ingredients' list positions,
// not in the order given here (see inListOrder).
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct Catalogue;

namespace examples {

struct Food {
    int16_t id;   // ingredient record ID
    float amount; // in the ingredient's serving unit
};

// The four meal lists of a day, in this order.
enum Meal { Breakfast = 0, Lunch = 1, Supper = 2, MiniMeal = 3 };
constexpr int kMealsPerDay = 4;

// "Breakfast", "Lunch", "Supper", "Mini-Meal".
QString mealWord(Meal meal);

// The meal list that fills a planner meal type (1 Breakfast, 2 Lunch,
// 3 Supper, 4 Morning and 5 Afternoon Mini-Meal).
Meal mealForType(int mealType);

struct Day {
    QString planText;          // "Week 1 (Women): 1500 Calories"
    QString programme;         // "Brimlow" or "Sorvell"
    bool programmeInMealTexts; // the Sorvell weeks 5 to 7 leave it out of the meal texts
    std::vector<Food> meals[kMealsPerDay];

    // The daily planner's list text: plan text, " (", programme, ")".
    QString caption() const;
    // The comparison planner's list text of one meal: plan text, " ", the
    // meal word and, where shown, " (" programme ")".
    QString mealText(Meal meal) const;
    // The calorie level the caption states.
    int calories() const;
};

// The 22 days in the daily planner's list order.
const std::vector<Day> &days();
// The daily planner's 22 captions, in order.
QStringList dayCaptions();
// The day whose caption equals the text exactly, or nullptr.
const Day *findDay(const QString &caption);

// One example meal of the comparison planner's list.
struct MealRef {
    const Day *day;
    Meal meal;
    QString text;
    const std::vector<Food> &foods() const { return day->meals[meal]; }
};
// The 88 meals in list order: the days in order, each Breakfast, Lunch,
// Supper, Mini-Meal.
const std::vector<MealRef> &meals();
QStringList mealTexts();
// The meal whose list text equals the text exactly, or nullptr.
const MealRef *findMeal(const QString &text);

// The foods of a meal as a planner places them: for each ingredient list
// position 1..lastIngrPos in turn, every food whose record ID is at that
// position, each paired with the position. Foods whose record is not among
// the ingredients are left out.
struct Placed {
    int16_t position;
    Food food;
};
std::vector<Placed> inListOrder(const std::vector<Food> &foods, const Catalogue &cat, int lastIngrPos);

} // namespace examples
