/*
 * Holds a fixed table of example meal-plan days, each with a plan text, a programme name and four
 * meals of foods given as record ID and amount. Captions and meal texts are built from each day
 * and serve as the keys by which dayCaptions/findDay and mealTexts/findMeal show and find them.
 * meals() keeps pointers into the static days() table, which is built once and never changes.
 * inListOrder keeps a meal's foods that sit among the ingredient positions and sorts them by
 * alphabetical position.
 */
#include "example_meals.h"
#include "catalogue.h"

#include <QRegularExpression>
#include <algorithm>

namespace examples {

namespace {

// Builds one day of the table from plain ASCII literals.
Day day(const char *planText, const char *programme, bool programmeInMealTexts,
        std::initializer_list<std::vector<Food>> meals)
{
    Day d{QString::fromLatin1(planText), QString::fromLatin1(programme), programmeInMealTexts, {}};
    // The k-th list becomes meals[k], which is the Meal(m) indexing that meals() reads back; every
    // call below passes four lists.
    int k = 0;
    for (const auto &m : meals)
        d.meals[k++] = m;
    return d;
}

} // namespace

// MiniMeal breaks out to the shared return, so any value not named here also reads "Mini-Meal".
QString mealWord(Meal meal)
{
    switch (meal) {
    case Breakfast: return QStringLiteral("Breakfast");
    case Lunch: return QStringLiteral("Lunch");
    case Supper: return QStringLiteral("Supper");
    case MiniMeal: break;
    }
    return QStringLiteral("Mini-Meal");
}

// 1, 2 and 3 map to Breakfast, Lunch and Supper; every other number, 0 and 4 included, maps to
// MiniMeal.
Meal mealForType(int mealType)
{
    switch (mealType) {
    case 1: return Breakfast;
    case 2: return Lunch;
    case 3: return Supper;
    default: return MiniMeal;
    }
}

// The plan text with the programme in parentheses. Every caption in the table differs: the same
// plan text always comes with a different programme, so findDay's first match is the only one.
QString Day::caption() const
{
    return planText + QStringLiteral(" (") + programme + u')';
}

// The programme is appended only when the day's flag is set. For example, the week 5 women's day
// gives "Week 5 (Women): 1900 Calories Lunch". The flagged and unflagged texts in the table never
// collide, so each meal text is unique.
QString Day::mealText(Meal meal) const
{
    QString text = planText + u' ' + mealWord(meal);
    if (programmeInMealTexts)
        text += QStringLiteral(" (") + programme + u')';
    return text;
}

// Reads the digits before " Calories" in the plan text, so "Week 3 (Men): 2500 Calories" gives
// 2500. With no match the capture is empty and toInt gives 0.
int Day::calories() const
{
    static const QRegularExpression re(QStringLiteral("(\\d+) Calories"));
    return re.match(planText).captured(1).toInt();
}

// Entries as record ID x amount, each meal in its own order.
const std::vector<Day> &days()
{
    // Built on the first call and kept for the whole run. meals() and findDay hand out pointers
    // into this vector, which stay valid because it is const and never resized.
    static const std::vector<Day> list = {
        day("Week 1 (Women): 1500 Calories", "Brimlow", true,
            {{{77, 4}, {25, 0.67f}},
             {{120, 4}, {74, 8}, {239, 2}},
             {{120, 4}, {74, 8}, {239, 2}},
             {{35, 1}, {74, 4}}}),
        day("Week 2 (Women): 1600 Calories", "Brimlow", true,
            {{{77, 4}, {25, 1}},
             {{120, 4}, {74, 8}, {239, 2}},
             {{120, 4}, {74, 8}, {239, 2}},
             {{35, 1}, {74, 4}}}),
        day("Week 3 (Women): 1700 Calories", "Brimlow", true,
            {{{77, 4}, {25, 1}},
             {{120, 4}, {74, 8}, {239, 2}},
             {{120, 4}, {74, 8}, {239, 2}},
             {{35, 1}, {74, 8}}}),
        day("Week 4 (Women): 1800 Calories", "Brimlow", true,
            {{{77, 4}, {25, 1}},
             {{120, 4}, {74, 8}, {239, 2}},
             {{120, 7}, {74, 8}, {239, 2}},
             {{35, 1}, {74, 8}}}),
        day("Week 1 (Women): 1500 Calories", "Sorvell", true,
            {{{77, 3}, {25, 0.5f}, {182, 2}, {89, 0.5f}},
             {{120, 3}, {83, 0.33f}, {239, 2}, {52, 0.5f}},
             {{222, 3}, {74, 8}, {13, 3}, {15, 0.5f}, {64, 4}},
             {{125, 2}}}),
        day("Week 2 (Women): 1600 Calories", "Sorvell", true,
            {{{77, 3}, {83, 0.33f}},
             {{222, 4}, {83, 0.33f}, {161, 0.5f}, {146, 0.5f}},
             {{120, 4}, {74, 10}, {239, 1}, {61, 1}},
             {{277, 4}, {125, 1}}}),
        day("Week 3 (Women): 1700 Calories", "Sorvell", true,
            {{{77, 4}, {25, 0.5f}, {182, 2}},
             {{120, 3}, {74, 8}, {239, 2}, {134, 0.5f}},
             {{222, 3}, {83, 0.33f}, {239, 2}},
             {{28, 8}, {277, 4}}}),
        day("Week 4 (Women): 1800 Calories", "Sorvell", true,
            {{{35, 1}, {25, 1}, {125, 1}},
             {{120, 4}, {74, 6}, {239, 2}},
             {{120, 4}, {83, 0.33f}, {239, 2}, {13, 2}},
             {{125, 2}}}),
        day("Week 5 (Women): 1900 Calories", "Sorvell", false,
            {{{77, 3}, {25, 1}},
             {{120, 3}, {74, 10}, {239, 2}, {83, 0.33f}},
             {{222, 3}, {51, 2}, {61, 1}, {13, 1}, {153, 0.5f}, {64, 4}},
             {{125, 2}}}),
        day("Week 6 (Women): 2000 Calories", "Sorvell", false,
            {{{270, 2}, {35, 1}, {124, 1}},
             {{120, 4}, {74, 10}, {161, 1}, {239, 2}},
             {{77, 3}, {74, 12}, {52, 2}, {61, 1}},
             {{66, 2}, {129, 0.5f}, {104, 0.5f}}}),
        day("Week 7 (Women): 2100 Calories", "Sorvell", false,
            {{{25, 1}, {35, 1}},
             {{222, 4}, {194, 12}, {62, 1}, {13, 1.5f}},
             {{120, 4}, {74, 12}, {239, 2}},
             {{125, 2}}}),
        day("Week 1 (Men): 2100 Calories", "Brimlow", true,
            {{{77, 4}, {25, 1}},
             {{120, 6}, {74, 16}, {239, 2}},
             {{120, 6}, {74, 16}, {239, 2}},
             {{35, 1}, {74, 8}}}),
        day("Week 2 (Men): 2300 Calories", "Brimlow", true,
            {{{77, 4}, {25, 1.33f}},
             {{120, 6}, {74, 16}, {239, 2}},
             {{120, 6}, {74, 16}, {239, 2}},
             {{35, 1}, {74, 8}}}),
        day("Week 3 (Men): 2500 Calories", "Brimlow", true,
            {{{77, 4}, {25, 1.67f}},
             {{120, 6}, {74, 16}, {239, 2}},
             {{120, 6}, {74, 16}, {239, 2}},
             {{35, 1}, {74, 8}}}),
        day("Week 4 (Men): 2700 Calories", "Brimlow", true,
            {{{77, 4}, {25, 1.67f}},
             {{120, 8}, {74, 16}, {239, 3}},
             {{120, 8}, {74, 16}, {239, 3}},
             {{35, 1}, {74, 8}}}),
        day("Week 1 (Men): 2300 Calories", "Sorvell", true,
            {{{25, 1}, {28, 6}, {89, 1.75f}},
             {{120, 6}, {129, 0.67f}, {62, 1}, {61, 1}},
             {{222, 4}, {74, 10}, {13, 1.5f}, {61, 1}},
             {{66, 2}, {129, 0.5f}, {104, 0.5f}}}),
        day("Week 2 (Men): 2500 Calories", "Sorvell", true,
            {{{25, 1}, {77, 3}, {35, 1}, {89, 1}},
             {{222, 4}, {129, 0.67f}, {239, 1}, {161, 1}},
             {{120, 5}, {74, 16}, {61, 2}, {239, 2}},
             {{66, 2}, {129, 0.5f}, {104, 0.5f}}}),
        day("Week 3 (Men): 2700 Calories", "Sorvell", true,
            {{{74, 14}, {77, 4}, {35, 1}, {89, 2}},
             {{120, 6}, {74, 12}, {61, 1}, {51, 0.5f}},
             {{121, 8}, {129, 1}, {239, 3}, {51, 1}},
             {{66, 2}, {129, 0.5f}, {104, 0.5f}}}),
        day("Week 4 (Men): 2900 Calories", "Sorvell", true,
            {{{25, 1}, {77, 4}, {28, 4}, {89, 1}},
             {{120, 6}, {194, 8}, {51, 2}, {61, 1.5f}, {89, 2}},
             {{120, 6}, {129, 0.67f}, {161, 1}, {146, 1.5f}},
             {{66, 2}, {129, 0.5f}, {104, 0.5f}}}),
        day("Week 5 (Men): 3100 Calories", "Sorvell", false,
            {{{25, 1}, {77, 3}, {125, 2}, {89, 1}},
             {{120, 4}, {129, 0.67f}, {51, 2}, {239, 2}, {89, 1}},
             {{125, 2}, {222, 6}, {194, 16}, {61, 1}, {15, 0.5f}, {13, 2}, {89, 1}},
             {{222, 2}, {74, 10}, {28, 4}}}),
        day("Week 6 (Men): 3300 Calories", "Sorvell", false,
            {{{25, 1.33f}, {77, 4}, {182, 2}, {89, 2}},
             {{120, 8}, {74, 16}, {239, 2}, {62, 1}, {89, 2}},
             {{222, 8}, {239, 2}, {129, 1}, {13, 1.5f}, {89, 1}},
             {{125, 2}}}),
        day("Week 7 (Men): 3500 Calories", "Sorvell", false,
            {{{25, 1}, {77, 3}, {35, 1}, {89, 1}},
             {{120, 6}, {194, 16}, {161, 1}, {146, 1}, {89, 1}},
             {{120, 4}, {125, 2}, {129, 0.67f}, {51, 2}, {61, 2}, {89, 2}},
             {{125, 2}, {124, 1}}}),
    };
    return list;
}

// The captions in table order, which is also the order findDay searches.
QStringList dayCaptions()
{
    QStringList out;
    for (const Day &d : days())
        out << d.caption();
    return out;
}

// A linear search over the table; returns nullptr when no caption matches.
const Day *findDay(const QString &caption)
{
    for (const Day &d : days())
        if (d.caption() == caption)
            return &d;
    return nullptr;
}

const std::vector<MealRef> &meals()
{
    // Runs once, giving one entry per day and meal: days in table order, and within a day meals
    // 0..kMealsPerDay-1.
    static const std::vector<MealRef> list = [] {
        std::vector<MealRef> out;
        for (const Day &d : days())
            for (int m = 0; m < kMealsPerDay; ++m)
                out.push_back({&d, Meal(m), d.mealText(Meal(m))});
        return out;
    }();
    return list;
}

QStringList mealTexts()
{
    QStringList out;
    for (const MealRef &m : meals())
        out << m.text;
    return out;
}

// Returns the first entry whose text matches, or nullptr; the texts are unique, so at most one can
// match.
const MealRef *findMeal(const QString &text)
{
    for (const MealRef &m : meals())
        if (m.text == text)
            return &m;
    return nullptr;
}

std::vector<Placed> inListOrder(const std::vector<Food> &foods, const Catalogue &cat, int lastIngrPos)
{
    std::vector<Placed> out;
    for (const Food &f : foods) {
        // Skips IDs outside 0..30000 before they are used to index gAlphaPos.
        if (f.id < 0 || f.id > kMaxRecordID)
            continue;
        const int p = cat.gAlphaPos[f.id];
        // Keeps only foods whose position lies among the ingredients (1..lastIngrPos) and maps
        // back to the same ID, so a food whose position no longer points to it is dropped.
        if (p >= 1 && p <= lastIngrPos && cat.gAlphaID[p] == f.id)
            out.push_back({int16_t(p), f});
    }
    // A stable sort keeps a food listed twice in its given order. For example, IDs 120 and 25 at
    // positions 40 and 7 come out as 25, then 120.
    std::stable_sort(out.begin(), out.end(),
                     [](const Placed &a, const Placed &b) { return a.position < b.position; });
    return out;
}

} // namespace examples
