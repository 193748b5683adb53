// The week plan's rules, the left side's and the week's totals, and the
// weekly menu sheet, without a window.
#include "stored_numbers.h"
#include "weekly/week_menu.h"
#include "weekly/week_plan.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Writes a saved meal of the given foods (position, servings, perm serving).
struct Food {
    int pos;
    float servings;
    float perm;
    const char *name;
};
void save(WeekPlan &w, int m, int e, std::initializer_list<Food> foods, int days)
{
    std::array<week::MealRow, 8> rows;
    int r = 1;
    for (const Food &f : foods)
        rows[size_t(r++)] = {true, {int16_t(f.pos), 1, f.perm, QString::fromLatin1(f.name)}, f.servings};
    week::writeMeal(w, m, e, rows);
    w.gWeekDays[m][e] = int16_t(days);
}

// A catalogue with records at positions equal to their IDs.
struct Cat {
    std::unique_ptr<Catalogue> cat = std::make_unique<Catalogue>();
    void food(int id, int16_t servings, float size, int16_t calories,
              std::initializer_list<std::pair<Nutrient, float>> n = {}, int16_t caloriesFromFat = 0)
    {
        cat->gAlphaID[id] = int16_t(id);
        cat->gAlphaPos[id] = int16_t(id);
        cat->gServings[id] = servings;
        cat->gServingSize[id] = size;
        cat->gCalories[id] = calories;
        cat->gCaloriesFromFat[id] = caloriesFromFat;
        for (auto [k, v] : n)
            cat->gNutrient[k][id] = v;
    }
};

} // namespace

TEST(WeekPlan, SaveMergesIntoTheFirstEqualPresentMeal)
{
    struct Case {
        const char *what;
        Food second;
        bool merged;
    };
    const Case cases[] = {
        {"same foods and servings", {5, 2, 4, "Toast"}, true},
        {"other servings, same servings x perm serving", {5, 4, 2, "Toast"}, true},
        {"other servings x perm serving", {5, 3, 4, "Toast"}, false},
        {"other food of the same name", {6, 2, 4, "Toast"}, false},
    };
    for (const Case &c : cases) {
        WeekPlan w;
        save(w, 2, 1, {{5, 2, 4, "Toast"}}, 3);
        save(w, 2, 3, {c.second}, 2);
        EXPECT_EQ(week::mergeWeekMeals(w, 2, week::MergeForm::Save, 3), c.merged ? 1 : 0) << c.what;
        EXPECT_EQ(w.gWeekDays[2][1], c.merged ? 5 : 3) << c.what;
        EXPECT_EQ(w.gWeekUsed[2][3], !c.merged) << c.what;
        EXPECT_EQ(w.gWeekMealName[2][3].isEmpty(), c.merged) << c.what;
    }
}

TEST(WeekPlan, ASaveOverALongerMealClearsTheItemsBeyondItsCount)
{
    WeekPlan w;
    save(w, 1, 1, {{5, 1, 1, "Egg"}}, 2);
    save(w, 1, 2, {{5, 1, 1, "Egg"}, {7, 2, 3, "Jam"}, {8, 1, 1, "Tea"}}, 1);
    save(w, 1, 2, {{5, 1, 1, "Egg"}}, 1); // overwritten by one item
    EXPECT_EQ(w.gWeekItemCount[1][2], 1);
    EXPECT_EQ(w.gWeekMealName[1][2], "Egg");
    for (int i = 2; i <= 7; ++i) {
        EXPECT_EQ(w.gWeekItem[1][2][i], 0);
        EXPECT_EQ(w.gWeekItemServings[1][2][i], 0.0f);
        EXPECT_TRUE(w.gWeekItemName[1][2][i].isEmpty());
    }
    EXPECT_EQ(week::mergeWeekMeals(w, 1, week::MergeForm::Save, 2), 1);
    EXPECT_EQ(w.gWeekDays[1][1], 3);
}

TEST(WeekPlan, RowsArePackedInOrderAndNamed)
{
    WeekPlan w;
    std::array<week::MealRow, 8> rows;
    rows[2] = {true, {12, 2, 6, "Chili"}, 1.5f};
    rows[3] = {false, {13, 1, 1, "Skipped"}, 1};
    rows[5] = {true, {4, 1, 1, "Apple"}, 2};
    week::writeMeal(w, 3, 1, rows);
    EXPECT_TRUE(w.gWeekUsed[3][1]);
    EXPECT_EQ(w.gWeekItemCount[3][1], 2);
    EXPECT_EQ(w.gWeekMealName[3][1], "Chili, Apple");
    EXPECT_EQ(w.gWeekItem[3][1][1], 12);
    EXPECT_EQ(w.gWeekItemKind[3][1][1], 2);
    EXPECT_EQ(w.gWeekItemAmount[3][1][1], 6.0f);
    EXPECT_EQ(w.gWeekItemServings[3][1][1], 1.5f);
    EXPECT_EQ(w.gWeekItem[3][1][2], 4);
    EXPECT_EQ(w.gWeekItem[3][1][3], 0);
}

TEST(WeekPlan, ExportMergeLetsTheLowestEqualMealAbsorbTheOthers)
{
    WeekPlan w;
    save(w, 4, 2, {{5, 1, 1, "Nuts"}}, 1);
    save(w, 4, 3, {{6, 1, 1, "Pear"}}, 2);
    save(w, 4, 5, {{5, 1, 1, "Nuts"}}, 2);
    save(w, 4, 6, {{5, 1, 1, "Nuts"}}, 1);
    save(w, 4, 7, {{5, 1, 1, "Nuts"}}, 1);
    w.gWeekUsed[4][7] = false; // a day box set to 0: not present, not merged
    week::mergeWeekMeals(w, 4, week::MergeForm::Export);
    EXPECT_EQ(w.gWeekDays[4][2], 4);
    EXPECT_EQ(w.gWeekDays[4][3], 2);
    for (int e : {5, 6}) {
        EXPECT_FALSE(w.gWeekUsed[4][e]);
        EXPECT_EQ(w.gWeekDays[4][e], 0);
        EXPECT_EQ(w.gWeekItem[4][e][1], 0);
        EXPECT_EQ(w.gWeekItemServings[4][e][1], 0.0f);
    }
    EXPECT_EQ(w.gWeekDays[4][7], 1);
    EXPECT_EQ(w.gWeekItem[4][7][1], 5);
}

TEST(WeekPlan, DayBoxesCheck)
{
    struct Case {
        std::array<const char *, 8> boxes;
        int index;
        week::DaysVerdict verdict;
    };
    using V = week::DaysVerdict;
    const Case cases[] = {
        {{"", "3", "4", "0", "0", "0", "0", "0"}, 2, V::Accepted},
        {{"", "3", "9", "0", "0", "0", "0", "0"}, 2, V::OverSeven},
        {{"", "3", "5", "0", "0", "0", "0", "0"}, 2, V::OverSeven},
        {{"", "3", "abc", "0", "0", "0", "0", "0"}, 2, V::Accepted},
        {{"", "3", "-3", "0", "0", "0", "0", "0"}, 2, V::Negative},
        {{"", "3", "3.5", "0.5", "0", "0", "0", "0"}, 2, V::Accepted}, // 3, 6.5 -> 6, 6.5 -> 6
        {{"", "3", "4.5", "0", "0", "0", "0", "0"}, 2, V::OverSeven},  // 7.5 -> 8
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        std::array<QString, 8> b;
        for (int k = 0; k < 8; ++k)
            b[size_t(k)] = QString::fromLatin1(cases[n].boxes[size_t(k)]);
        EXPECT_EQ(week::checkDays(b, cases[n].index), cases[n].verdict) << n;
    }
}

TEST(WeekPlan, ErasingAndClosingEmptyTheWeek)
{
    WeekPlan w;
    save(w, 2, 1, {{5, 2, 4, "Toast"}}, 3);
    WeekPlan closed = w;
    week::emptyOnClose(closed);
    EXPECT_FALSE(closed.gWeekUsed[2][1]);
    EXPECT_EQ(closed.gWeekDays[2][1], 0);
    EXPECT_EQ(closed.gWeekItem[2][1][1], 0);
    EXPECT_EQ(week::firstFreeEntry(closed, 2), 1);
    week::eraseWeek(w);
    EXPECT_EQ(w.gWeekItemCount[2][1], 0);
    EXPECT_EQ(w.gWeekItemServings[2][1][1], 1.0f);
    EXPECT_EQ(week::daysUsed(w, 2), 0);
}

// --- totals of the left side ---

TEST(MealTotals, SharesDivideByTheCaloriesOfFatCarbsAndProtein)
{
    Cat c;
    c.food(1, 1, 1, 400, {{nFat, 10}, {nCarbs, 50}, {nProtein, 25}}, 90);
    std::vector<FoodSlotData> d{{}, {1, 1, 1, "x"}};
    const MealTotals t = SumMealSlots(*c.cat, {{true, "1", &d[1]}});
    EXPECT_EQ(t.calories, 390);
    const MealDisplay s = ShowMealTotals(t);
    EXPECT_EQ(s.calories, "400");
    EXPECT_EQ(s.fat, "10");
    EXPECT_EQ(s.carbs, "50");
    EXPECT_EQ(s.protein, "25");
    EXPECT_EQ(s.fatPct, "23");
    EXPECT_EQ(s.proteinPct, "25.6");
    EXPECT_EQ(s.carbPct, "51.2");
}

TEST(MealTotals, RoundingRepairsAndFactor)
{
    Cat c;
    c.food(1, 1, 1, 0, {{nFat, 12.38f}, {nSodium, 1234.5f}, {nCarbs, 40.6f}});
    c.food(2, 8, 0, 100); // serving size 0: repaired to 1
    std::vector<FoodSlotData> d{{}, {1, 1, 1, "a"}, {2, 1, 4, "b"}, {0, 0, 0, ""}};
    MealDisplay s = ShowMealTotals(SumMealSlots(*c.cat, {{true, "1", &d[1]}, {false, "1", &d[2]}}));
    EXPECT_EQ(s.fat, "12.3");
    EXPECT_EQ(s.sodium, "1235");
    EXPECT_EQ(s.carbs, "41");
    // 2 servings of a food of 8 servings whose perm serving became 4: factor 4.
    const MealTotals t = SumMealSlots(*c.cat, {{true, "2", &d[2]}, {true, "1", &d[3]}});
    EXPECT_EQ(t.caloriesSum, 400.0f);
    EXPECT_EQ(c.cat->gServingSize[2], 1.0f);
    EXPECT_EQ(d[3].permServing, 1.0f); // a ticked slot without a food counts nothing
    s = ShowMealTotals(SumMealSlots(*c.cat, {}));
    EXPECT_EQ(s.calories, "0");
    EXPECT_EQ(s.fatPct, "0");
}

// --- the week and its sheet ---

TEST(WeekMenu, StoredNumbersAreSummedAsTheirDecimals)
{
    for (const StoredNumberCase &c : kStoredNumberCases) {
        SCOPED_TRACE(c.stored);
        Cat k;
        k.food(1, 1, 1, 100, {{nFat, c.stored}, {nSodium, c.stored}});
        // The planner's left side: a slot of the amount against its perm serving.
        std::vector<FoodSlotData> d{{}, {1, 1, c.size, "x"}};
        const MealDisplay m = ShowMealTotals(SumMealSlots(*k.cat, {{true, QString::fromLatin1(c.amount), &d[1]}}));
        EXPECT_EQ(m.fat, QString::fromLatin1(c.tenths));
        EXPECT_EQ(m.sodium, QString::fromLatin1(c.whole));
        // The week: the servings saved as a Single too.
        WeekPlan w;
        save(w, 1, 1, {{1, float(num::val(QString::fromLatin1(c.amount))), c.size, "x"}}, 1);
        EXPECT_EQ(num::snap(week::SumItAllUp(*k.cat, w, 1).n[nFat]), c.decimal);
        wb::Workbook book;
        week::WriteWeekSheet(book.sheet(1), *k.cat, w, 1, "d");
        EXPECT_EQ(book.sheet(1).value("D9").toDouble(), c.cutWhole); // sodium, cut
    }
}

// What the week's protein and fat shares leave of 100 is worked out in the
// tenths they are shown with (the daily planner's protein share from the
// shares as worked out), and points that add up to 0 show 0: the doubles'
// rounding leaves no -0.1.
TEST(WeekMenu, ARestOfSharesAndPointsOfNothingShowNoNoise)
{
    struct Shares {
        double first, fat, rest, dayRest;
    };
    const Shares shares[] = {
        {64.4, 35.6, 0, 0}, {68.2, 31.8, 0, 0}, {33.3, 33.3, 33.4, 33.4}, {20, 30, 50, 50},
        // Shown as 30 and 20: the week's rest is of the shares shown, the
        // daily planner's of the shares as worked out (49.9).
        {30.05, 20.05, 50, 49.9},
    };
    for (const Shares &c : shares) {
        SCOPED_TRACE(c.first);
        // A day of 2000 kcal: the first share from protein (the week's
        // carbohydrates are the rest) or from carbohydrates (the daily
        // planner's protein is the rest).
        Cat k;
        const float grams = float(c.first * 20 / 4);
        k.food(1, 1, 1, 2000, {{nProtein, grams}, {nCarbs, grams}}, int16_t(std::lround(c.fat * 20)));
        WeekPlan w;
        save(w, 1, 1, {{1, 1, 1, "x"}}, 1);
        wb::Workbook book;
        week::WriteWeekSheet(book.sheet(1), *k.cat, w, 1, "d");
        const double rest = book.sheet(1).value("D5").toDouble();
        EXPECT_EQ(rest, c.rest);
        EXPECT_FALSE(std::signbit(rest));
        std::vector<FoodSlotData> d{{}, {1, 1, 1, "x"}};
        EXPECT_EQ(ShowTotals(SumSlots(*k.cat, {{true, "1", &d[1]}})).proteinPct, num::strD(c.dayRest));
    }

    // Points: a food of 0 kcal and 3 g fiber is -0.4, each ticked empty slot 0.1.
    for (int foods : {1, 2}) {
        Cat k;
        k.food(1, 1, 1, 0, {{nFiber, 3}});
        std::vector<FoodSlotData> d(13);
        std::vector<SumSlot> rows;
        for (int f = 1; f <= foods; ++f) {
            d[size_t(f)] = {1, 1, 1, "x"};
            rows.push_back({true, "1", &d[size_t(f)]});
        }
        for (int e = 0; e < 4 * foods; ++e)
            rows.push_back({true, "1", &d[size_t(foods + 1 + e)]});
        EXPECT_EQ(ShowTotals(SumSlots(*k.cat, rows)).points, "0") << foods;
    }
}

TEST(WeekMenu, DaysWarningNamesTheComparedAndTheSkippedMeal)
{
    struct Case {
        week::MealDays t;
        const char *compared; // "" = no warning
        int comparedDays;
        const char *skipped;
    };
    const Case cases[] = {
        {{0, 7, 7, 7, 0, 0}, "", 0, ""},
        {{0, 7, 5, 7, 0, 0}, "Lunch", 5, "Lunch"},
        {{0, 5, 7, 7, 0, 0}, "Lunch", 7, "Breakfast"},
        {{0, 7, 7, 6, 0, 0}, "Supper", 6, "Supper"},
        {{0, 7, 7, 7, 3, 0}, "Morning Mini-Meal", 3, "Morning Mini-Meal"},
        {{0, 7, 7, 7, 7, 3}, "Afternoon Mini-Meal", 3, "Afternoon Mini-Meal"},
        {{0, 7, 7, 7, 3, 3}, "Afternoon Mini-Meal", 3, "Afternoon Mini-Meal"},
        {{0, 7, 7, 7, 7, 7}, "", 0, ""},
    };
    for (const Case &c : cases) {
        const QString w = week::daysWarning(c.t);
        if (!*c.compared) {
            EXPECT_TRUE(w.isEmpty()) << w.toStdString();
            continue;
        }
        EXPECT_TRUE(w.startsWith(QStringLiteral("You do not have the same total number of days under every meal.  "
                                                "In this case, you have %1 under breakfast and %2 under %3. This is "
                                                "interpreted as skipping a %4.  If this is not true")
                                     .arg(c.t[1])
                                     .arg(c.comparedDays)
                                     .arg(QLatin1String(c.compared), QLatin1String(c.skipped))))
            << w.toStdString();
    }
    EXPECT_EQ(week::daysOfWeek({0, 5, 7, 6, 7, 7}), 7);
    EXPECT_EQ(week::daysOfWeek({0, 0, 0, 0, 3, 0}), 0);
}

TEST(WeekMenu, SheetListsTheMealsAndTheAveragesPerDay)
{
    Cat c;
    // An entree of 8 servings, serving size 1 bowl; a counted food.
    c.food(12, 8, 1, 250, {{nProtein, 12.5f}, {nSodium, 100.7f}, {nVitC, 3.9f}}, 75);
    c.cat->gServingUnit[12] = "bowl";
    c.food(3, 1, 0.5f, 0);
    c.cat->gServingUnit[3] = "Unit";
    c.cat->gUnitDef[3] = "slice";
    WeekPlan w;
    std::array<week::MealRow, 8> rows;
    rows[1] = {true, {12, 2, 8, "Stew (A, B) - 3 days"}, 2};
    rows[2] = {true, {3, 1, 1, "Bread"}, 1};
    week::writeMeal(w, 2, 1, rows);
    w.gWeekDays[2][1] = 4;
    week::writeMeal(w, 2, 3, rows);
    w.gWeekDays[2][3] = 3;
    week::writeMeal(w, 1, 2, rows);
    w.gWeekDays[1][2] = 0; // typed 0: not listed, adds nothing
    w.gWeekUsed[1][2] = false;

    wb::Workbook book;
    week::WriteWeekSheet(book.sheet(1), *c.cat, w, 7, "3/15/26");
    const wb::Sheet &s = book.sheet(1);
    EXPECT_EQ(s.value("A1").toString(), "Date: 3/15/26");
    // Breakfast lists nothing: its empty row, then lunch from row 4.
    EXPECT_EQ(s.value("A4").toString(), "LUNCH #1 (x4)");
    EXPECT_EQ(s.value("A5").toString(), "Stew (A, B) - 3 days:  2 bowl out of 8");
    EXPECT_EQ(s.value("A6").toString(), "Bread:  0.5 slice");
    EXPECT_EQ(s.value("A8").toString(), "LUNCH #2 (x3)");
    EXPECT_EQ(s.value("C2").toString(), "Totals");
    EXPECT_EQ(s.value("C27").toString(), "Copper %");
    // 2 servings x 8 / 8 a day on 7 days: 500 kcal, 25 g protein, 150 kcal from fat.
    EXPECT_EQ(s.value("D3").toDouble(), 500);
    EXPECT_EQ(s.value("D4").toDouble(), 20);
    EXPECT_EQ(s.value("D6").toDouble(), 30);
    EXPECT_EQ(s.value("D5").toDouble(), 50);
    EXPECT_EQ(s.value("D9").toDouble(), 201); // sodium, cut
    EXPECT_EQ(s.value("D16").toDouble(), 7);  // vitamin C 7.8, cut
    EXPECT_EQ(s.format(10, 4).hAlign, wb::HAlign::Center);
    EXPECT_EQ(s.format(27, 3).bottom, wb::Line::Thin);
    // The separator cell above lunch's listing: no top line.
    const wb::Format sep = s.format(3, 1);
    EXPECT_EQ(sep.top, wb::Line::None);
    EXPECT_EQ(sep.bottom, wb::Line::Thin);
}

TEST(WeekMenu, TheAveragesRoundTheCaloriesAndCutTheOtherFigures)
{
    Cat c;
    c.food(1, 1, 1, 7349, {{nPotassium, 9659.02f}});
    c.food(2, 1, 1, 0, {{nFiber, 0.7f}});
    WeekPlan w;
    save(w, 1, 1, {{1, 1, 1, "Feast"}}, 1);
    // Ten items of 0.7 g fiber in the week: 1 g a day, where Singles summed
    // give 6.999999 / 7, cut to 0.
    save(w, 2, 1, {{2, 1, 1, "a"}, {2, 1, 1, "b"}, {2, 1, 1, "c"}, {2, 1, 1, "d"}, {2, 1, 1, "e"}}, 1);
    save(w, 3, 1, {{2, 1, 1, "f"}, {2, 1, 1, "g"}, {2, 1, 1, "h"}, {2, 1, 1, "i"}, {2, 1, 1, "j"}}, 1);
    wb::Workbook book;
    week::WriteWeekSheet(book.sheet(1), *c.cat, w, 7, "d");
    const wb::Sheet &s = book.sheet(1);
    EXPECT_EQ(s.value("D3").toDouble(), 1050);  // 7349 / 7 = 1049.86, rounded
    EXPECT_EQ(s.value("D10").toDouble(), 1379); // potassium 1379.86, cut
    EXPECT_EQ(s.value("D11").toDouble(), 1);
}

TEST(WeekMenu, WeekTotalsAreWideAndAWeekWithoutCaloriesHasNoShares)
{
    Cat c;
    c.food(1, 1, 1, 30000, {}, 20000);
    c.food(2, 1, 1, 0, {{nFat, 5}});
    WeekPlan w;
    std::array<week::MealRow, 8> rows;
    rows[1] = {true, {1, 1, 1, "Feast"}, 1};
    week::writeMeal(w, 1, 1, rows);
    w.gWeekDays[1][1] = 7;
    const DayTotals t = week::SumItAllUp(*c.cat, w, 1);
    EXPECT_EQ(t.calories, 210000);
    EXPECT_EQ(t.caloriesFromFat, 140000);

    WeekPlan lean;
    rows[1] = {true, {2, 1, 0, "Oil"}, 1}; // perm serving 0 counts as 1
    week::writeMeal(lean, 3, 1, rows);
    lean.gWeekDays[3][1] = 2;
    EXPECT_FLOAT_EQ(week::SumItAllUp(*c.cat, lean, 2).n[nFat], 5);
    wb::Workbook book;
    week::WriteWeekSheet(book.sheet(1), *c.cat, lean, 2, "d");
    for (const char *cell : {"D3", "D4", "D5", "D6"})
        EXPECT_EQ(book.sheet(1).value(cell).toDouble(), 0) << cell;
}

// The menu prints one page wide, its averages beside the listing; a week's
// menu one page tall, unless its listing is too long to read at that size.
TEST(WeekMenu, PrintsOnePageWideAndAWeekOnePageTall)
{
    Cat c;
    c.food(1, 1, 1, 100);
    c.cat->gServingUnit[1] = "cup";
    std::array<week::MealRow, 8> rows;
    for (size_t i = 1; i <= 7; ++i)
        rows[i] = {true, {1, 3, 1, "Chicken - Breast, Boneless Skinless"}, 1};
    const struct {
        const char *what;
        int mealsPerType, fitHeight;
    } cases[] = {
        {"a full week: a meal of 7 items per meal type on 7 days", 1, 1},
        {"the longest week: 7 meals of 7 items per meal type", 7, 0},
    };
    for (const auto &k : cases) {
        WeekPlan w;
        for (int m = 1; m <= 5; ++m)
            for (int e = 1; e <= k.mealsPerType; ++e) {
                week::writeMeal(w, m, e, rows);
                w.gWeekDays[m][e] = int16_t(7 / k.mealsPerType);
            }
        wb::Workbook book;
        week::WriteWeekSheet(book.sheet(1), *c.cat, w, 7, "d");
        const wb::PageSetup &page = book.sheet(1).pageSetup();
        EXPECT_EQ(page.orientation, wb::Orientation::Portrait) << k.what;
        EXPECT_EQ(page.fitWidth, 1) << k.what;
        EXPECT_EQ(page.fitHeight, k.fitHeight) << k.what;
    }
}
