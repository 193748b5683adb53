// The example meal plans as the daily and the comparison planner list them.
#include "catalogue/catalogue.h"
#include "catalogue/example_meals.h"

#include <gtest/gtest.h>
#include <memory>

TEST(ExampleMeals, DayCaptionsAndMealTexts)
{
    const QStringList captions = examples::dayCaptions();
    ASSERT_EQ(captions.size(), 22);
    EXPECT_EQ(captions[0], QStringLiteral("Week 1 (Women): 1500 Calories (Brimlow)"));
    EXPECT_EQ(captions[8], QStringLiteral("Week 5 (Women): 1900 Calories (Sorvell)"));
    EXPECT_EQ(captions[21], QStringLiteral("Week 7 (Men): 3500 Calories (Sorvell)"));

    const QStringList texts = examples::mealTexts();
    ASSERT_EQ(texts.size(), 88);
    EXPECT_EQ(texts[0], QStringLiteral("Week 1 (Women): 1500 Calories Breakfast (Brimlow)"));
    // 88 texts are 22 days times 4 meals, listed day by day. So meal m of day d sits at d*4+m: day
    // 18's Mini-Meal is at 75, and the Lunch of day 9 is at 37.
    EXPECT_EQ(texts.indexOf(QStringLiteral("Week 4 (Men): 2900 Calories Mini-Meal (Sorvell)")), 18 * 4 + 3);
    EXPECT_EQ(texts.indexOf(QStringLiteral("Week 6 (Women): 2000 Calories Lunch")), 9 * 4 + 1);
    // removeDuplicates, run on a copy, returns how many it removed, so 0 means every text is
    // distinct.
    EXPECT_EQ(QStringList(texts).removeDuplicates(), 0);

    const examples::MealRef *supper = examples::findMeal(QStringLiteral("Week 5 (Men): 3100 Calories Supper"));
    ASSERT_NE(supper, nullptr);
    EXPECT_EQ(supper->foods().size(), 7u);
    EXPECT_EQ(supper->foods()[0].id, 125);
    // Lookup is case-sensitive.
    EXPECT_EQ(examples::findMeal(QStringLiteral("week 5 (men): 3100 calories supper")), nullptr);

    const examples::Day *day = examples::findDay(QStringLiteral("Week 1 (Women): 1500 Calories (Sorvell)"));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->calories(), 1500);
    EXPECT_EQ(day->meals[examples::mealForType(4)].size(), 1u);
    // Meal types 4 and 5 lead to the very same list.
    EXPECT_EQ(&day->meals[examples::mealForType(4)], &day->meals[examples::mealForType(5)]);
    EXPECT_FLOAT_EQ(day->meals[examples::Lunch][1].amount, 0.33f);
    // A caption is only found with its suffix in parentheses.
    EXPECT_EQ(examples::findDay(QStringLiteral("Week 1 (Women): 1500 Calories")), nullptr);

    int entries = 0;
    for (const examples::MealRef &m : examples::meals())
        entries += int(m.foods().size());
    EXPECT_EQ(entries, 277);
}

TEST(ExampleMeals, FoodsArePlacedInListOrder)
{
    auto owner = std::make_unique<Catalogue>();
    Catalogue &cat = *owner;
    // Positions: 1 -> ID 77, 2 -> ID 25, 3 -> ID 120; ID 239 is not loaded.
    const int ids[] = {77, 25, 120};
    // Positions start at 1; gAlphaID maps a position to an ID and gAlphaPos maps back.
    for (int p = 1; p <= 3; ++p) {
        cat.gAlphaID[p] = int16_t(ids[p - 1]);
        cat.gAlphaPos[ids[p - 1]] = int16_t(p);
    }
    const std::vector<examples::Food> meal = {{120, 4}, {239, 2}, {25, 0.67f}, {77, 4}};
    // 239 has no position and is dropped; the rest follow position order 77, 25, 120 and keep
    // their amounts.
    const auto placed = examples::inListOrder(meal, cat, 3);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].position, 1);
    EXPECT_EQ(placed[0].food.id, 77);
    EXPECT_EQ(placed[1].food.id, 25);
    EXPECT_FLOAT_EQ(placed[1].food.amount, 0.67f);
    EXPECT_EQ(placed[2].food.id, 120);
    // Only ingredient positions up to the last one the window knows count.
    EXPECT_EQ(examples::inListOrder(meal, cat, 2).size(), 2u);
}
