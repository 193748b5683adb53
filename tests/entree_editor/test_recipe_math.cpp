// The recipe arithmetic: fraction texts, line texts, unit factors, the
// multiplier and the per-serving sum with its rounding.
#include "stored_numbers.h"
#include "entree_editor/recipe_math.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>

using namespace recipe;

namespace {

// A catalogue with a handful of items and one entree (ID 10030) whose lines
// the tests fill.
struct Kitchen {
    std::unique_ptr<Catalogue> owner = std::make_unique<Catalogue>();
    Catalogue &cat = *owner;
    static constexpr int kEntree = 10030;

    void item(int id, const char *unit, float size = 1, int servings = 1, float cupToGram = 0, bool liquid = false,
              const char *container = "", const char *unitDef = "Not Unit")
    {
        cat.gServingUnit[id] = QString::fromLatin1(unit);
        cat.gServingSize[id] = size;
        cat.gServings[id] = int16_t(servings);
        cat.gCupToGram[id] = cupToGram;
        cat.gLiquid[id] = liquid;
        cat.gContainer[id] = QString::fromLatin1(container);
        cat.gUnitDef[id] = QString::fromLatin1(unitDef);
    }
    void line(int k, const QString &amount, const QString &unit, int id)
    {
        cat.gEntreeIngr.set(kEntree, k, 1, amount);
        cat.gEntreeIngr.set(kEntree, k, 2, unit);
        cat.gEntreeIngr.set(kEntree, k, 4, QString::number(id));
        cat.gNumIngr[kEntree] = std::max<int16_t>(cat.gNumIngr[kEntree], int16_t(k));
    }
    double one(const QString &amount, const QString &unit, int id, float size = 1, float total = 1,
               ServingUnitMatch m = ServingUnitMatch::IgnoreCase)
    {
        line(1, amount, unit, id);
        return multiplier(cat, kEntree, id, 1, size, total, m);
    }
};

} // namespace

TEST(RecipeMath, FractionTextsBothWays)
{
    EXPECT_EQ(amountChoices().size(), 47);
    EXPECT_EQ(amountChoices().first(), QStringLiteral("Dash"));
    EXPECT_EQ(amountChoices().last(), QStringLiteral("7"));

    struct Case { const char *text; float value; const char *shown; };
    const Case cases[] = {
        {"Dash", 0.0625f, "Dash"}, {"1/7", 0.143f, "1/7"},  {"1/3", 0.33f, "1/3"},   {"2/3", 0.67f, "2/3"},
        {"1-1/3", 1.33f, "1-1/3"}, {"2-3/4", 2.75f, "2-3/4"}, {"3-1/3", 3.33f, "3.33"}, {"6-3/4", 6.75f, "6.75"},
        {"2", 2.0f, "2"},          {"7", 7.0f, "7"},
    };
    for (const Case &c : cases) {
        const float v = fractionValue(QString::fromLatin1(c.text));
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
        // The line takes the amount as its Single text and shows it back.
        const double typed = QString::number(v, 'g', 7).toDouble();
        EXPECT_EQ(fractionText(typed), QString::fromLatin1(c.shown)) << c.text;
    }
    EXPECT_EQ(fractionText(3.25), QStringLiteral("3.25"));
    EXPECT_EQ(fractionText(0.0625), QStringLiteral("Dash")); // typed by hand, shown the same way
    // The ingredient editor's list has no "Dash": the text is read as a number.
    EXPECT_FLOAT_EQ(fractionValue(QStringLiteral("Dash"), false), 0.0f);
    EXPECT_FLOAT_EQ(fractionValue(QStringLiteral("1-2/3"), false), 1.67f);
}

TEST(RecipeMath, LineTexts)
{
    LineParts p;
    p.amountText = QStringLiteral("1-1/2");
    p.unit = QStringLiteral("cup");
    p.name = QStringLiteral("Flour");
    EXPECT_EQ(lineText(p), QStringLiteral("1-1/2 cup Flour"));

    p.special = QStringLiteral("Sifted");
    p.divided = true;
    EXPECT_EQ(lineText(p), QStringLiteral("1-1/2 cup Flour, Sifted, divided"));

    LineParts unit;
    unit.amountText = QStringLiteral("2");
    unit.unit = QStringLiteral("unit");
    unit.name = QStringLiteral("Eggs");
    EXPECT_EQ(lineText(unit), QStringLiteral("2  Eggs")); // no unit word, both blanks stay

    LineParts sameAsEntry = unit;
    sameAsEntry.unit = QStringLiteral("Apple");
    sameAsEntry.pickedEntry = QStringLiteral("apple");
    EXPECT_EQ(lineText(sameAsEntry), QStringLiteral("2 Eggs"));

    LineParts spice;
    spice.spice = true;
    spice.amountText = QStringLiteral("Dash");
    spice.unit = QStringLiteral("tsp");
    spice.name = QStringLiteral("Salt");
    spice.special = QStringLiteral("ignored for spices");
    EXPECT_EQ(lineText(spice), QStringLiteral("Dash Salt"));
    spice.amountText = QStringLiteral("1/2");
    spice.divided = true;
    EXPECT_EQ(lineText(spice), QStringLiteral("1/2 tsp Salt, divided"));
    spice.name = QStringLiteral("Bay leaf");
    spice.amountText = QStringLiteral("2");
    spice.divided = false;
    EXPECT_EQ(lineText(spice), QStringLiteral("2 Bay leaf"));
}

TEST(RecipeMath, UnitFactorTable)
{
    Kitchen k;
    k.item(1, "cup");
    k.item(2, "oz", 1, 1, 0, true);         // a liquid in ounces
    k.item(3, "oz", 1, 1, 120);             // a solid in ounces, 120 g per cup
    k.item(4, "lb", 1, 1, 0);               // no grams per cup
    k.item(5, "Tbs");
    k.item(6, "tsp");
    k.item(7, "lb", 1, 1, 226.75f);
    k.item(8, "cup", 0.5f, 3, 0, false, "15-oz can");

    struct Case { int id; const char *unit; float factor; };
    const Case cases[] = {
        {1, "Tbs", 1.0f / 16}, {1, "tsp", 1.0f / 48}, {1, "cup", 1},  {1, "oz", 1},
        {2, "cup", 8},         {3, "cup", float(120 / 28.35)},        {2, "oz", 1},
        {5, "cup", 16},        {5, "tsp", 1.0f / 3},  {6, "Tbs", 3},  {6, "cup", 48},
        {7, "cup", 0.5f},      {7, "oz", 1.0f / 16},  {3, "lb", 16},
        {4, "cup", 1},         {4, "lb", 1},          // no weight per cup: counted 1
        {8, "15-oz can", 1.5f}, {8, "15-OZ CAN", 1.5f}, {8, "handful", 1},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(unitFactor(k.cat, c.id, QString::fromLatin1(c.unit)), c.factor)
            << c.id << " " << c.unit;

    // The ounce-to-cup row looks at the line's own item.
    k.item(9, "cup", 1, 1, 0, true);
    EXPECT_FLOAT_EQ(unitFactor(k.cat, 9, QStringLiteral("oz")), 1.0f / 8);
    k.item(10, "cup", 1, 1, 240);
    EXPECT_FLOAT_EQ(unitFactor(k.cat, 10, QStringLiteral("oz")), float(28.35 / 240));
    // Solids without grams per cup never divide by zero.
    k.item(11, "cup");
    EXPECT_FLOAT_EQ(unitFactor(k.cat, 11, QStringLiteral("lb")), 1.0f);
    EXPECT_FLOAT_EQ(unitFactor(k.cat, 11, QStringLiteral("oz")), 1.0f);
}

TEST(RecipeMath, EditorsCopyComparesTheServingUnitExactly)
{
    Kitchen k;
    k.item(1, "Cup");
    EXPECT_FLOAT_EQ(unitFactor(k.cat, 1, QStringLiteral("Tbs"), ServingUnitMatch::IgnoreCase), 1.0f / 16);
    EXPECT_FLOAT_EQ(unitFactor(k.cat, 1, QStringLiteral("Tbs"), ServingUnitMatch::Exact), 1.0f);
    k.item(2, "cup");
    EXPECT_FLOAT_EQ(unitFactor(k.cat, 2, QStringLiteral("TBS"), ServingUnitMatch::Exact), 1.0f / 16);
}

TEST(RecipeMath, UnitsTheArithmeticConverts)
{
    Kitchen k;
    k.item(1, "cup", 1, 1, 125);
    k.item(2, "oz");                                       // no grams per cup
    k.item(3, "Unit", 1, 12, 0, false, "1 dozen", "large");
    k.item(4, "Tbs");
    EXPECT_TRUE(unitConverts(k.cat, 1, QStringLiteral("tsp")));
    EXPECT_TRUE(unitConverts(k.cat, 1, QStringLiteral("lb")));
    EXPECT_TRUE(unitConverts(k.cat, 2, QStringLiteral("lb")));
    EXPECT_FALSE(unitConverts(k.cat, 2, QStringLiteral("cup")));
    EXPECT_TRUE(unitConverts(k.cat, 3, QStringLiteral("Large")));
    EXPECT_TRUE(unitConverts(k.cat, 3, QStringLiteral("1 dozen")));
    EXPECT_FALSE(unitConverts(k.cat, 3, QStringLiteral("cup")));
    EXPECT_FALSE(unitConverts(k.cat, 4, QStringLiteral("oz"))); // no spoon-to-ounce row
}

TEST(RecipeMath, MultiplierTakesTheAmountAndTheServingShare)
{
    Kitchen k;
    k.item(1, "cup");
    EXPECT_DOUBLE_EQ(k.one(QStringLiteral("2"), QStringLiteral("Tbs"), 1), 0.125);
    // Serving size 1 out of 4: a quarter of every line.
    EXPECT_DOUBLE_EQ(k.one(QStringLiteral("2"), QStringLiteral("cup"), 1, 1, 4), 0.5);
    // 1.5 cups out of a recipe of 6 cups.
    EXPECT_DOUBLE_EQ(k.one(QStringLiteral("3"), QStringLiteral("cup"), 1, 1.5f, 6), 0.75);

    k.item(2, "oz", 4, 4, 0, false, "1-lb package");
    EXPECT_DOUBLE_EQ(k.one(QStringLiteral("1"), QStringLiteral("lb"), 2), 4.0);
    EXPECT_DOUBLE_EQ(k.one(QStringLiteral("1"), QStringLiteral("1-lb package"), 2), 4.0); // whole containers

    k.item(3, "cup", 1, 1, 0, true);
    EXPECT_DOUBLE_EQ(k.one(QStringLiteral("1"), QStringLiteral("oz"), 3), 1.0 / 8);

    // Nothing to divide by: the line counts nothing.
    k.item(4, "cup", 0);
    EXPECT_DOUBLE_EQ(k.one(QStringLiteral("1"), QStringLiteral("cup"), 4), 0.0);
    EXPECT_DOUBLE_EQ(k.one(QStringLiteral("1"), QStringLiteral("cup"), 1, 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(k.one(QStringLiteral("lots"), QStringLiteral("cup"), 1), 0.0);
    EXPECT_DOUBLE_EQ(multiplier(k.cat, Kitchen::kEntree, 1, 25, 1, 1), 0.0);
}

TEST(RecipeMath, SumRoundsTheCaloriesOnceAtTheEnd)
{
    Kitchen k;
    k.item(1, "cup");
    k.cat.gCalories[1] = 1;
    k.cat.gCaloriesFromFat[1] = 3;
    k.cat.gFat[1] = 0.3f;
    k.cat.gSodium[1] = 10;

    // Three lines of half a serving: calories 0.5 each make 1.5, rounded
    // up to 2; calories from fat 1.5 each make 4.5, rounded up to 5.
    for (int j = 1; j <= 3; ++j)
        k.line(j, QStringLiteral("0.5"), QStringLiteral("cup"), 1);
    k.line(4, QStringLiteral("5"), QStringLiteral("cup"), 0); // no item: adds nothing
    const Totals t = sumEntree(k.cat, Kitchen::kEntree, 1, 1);
    EXPECT_EQ(t.calories, 2);
    EXPECT_EQ(t.caloriesFromFat, 5);
    EXPECT_FLOAT_EQ(t.nutrient[nFat], 0.45f);
    EXPECT_FLOAT_EQ(t.nutrient[nSodium], 15.0f);

    // A recipe line may name another recipe: its stored totals count like an
    // ingredient's facts.
    const int sub = 10031;
    k.item(sub, "cup", 0.5f, 4);
    k.cat.gCalories[sub] = 100;
    k.line(5, QStringLiteral("1"), QStringLiteral("cup"), sub);
    // 2 servings of it, half of the recipe: 100, and 0.75 from the lines above.
    EXPECT_EQ(sumEntree(k.cat, Kitchen::kEntree, 1, 2).calories, 101);
}

TEST(RecipeMath, StoredNumbersAreSummedAsTheirDecimals)
{
    for (const StoredNumberCase &c : kStoredNumberCases) {
        SCOPED_TRACE(c.stored);
        Kitchen k;
        k.item(1, "cup", c.size);
        k.cat.gFat[1] = c.stored;
        k.cat.gSodium[1] = c.stored;
        k.line(1, QString::fromLatin1(c.amount), QStringLiteral("cup"), 1);
        // One serving of 0.7 out of 0.7 takes the whole recipe.
        const Totals t = sumEntree(k.cat, Kitchen::kEntree, 0.7f, 0.7f);
        EXPECT_EQ(num::snap(t.nutrient[nFat]), c.decimal);
        EXPECT_EQ(num::strD(shownValue(t, nFat)), QString::fromLatin1(c.tenths));
        EXPECT_EQ(num::strD(shownValue(t, nSodium)), QString::fromLatin1(c.whole));
    }
}

TEST(RecipeMath, ALineWhoseArithmeticLeavesTheRangeCountsNothing)
{
    // Texts the loader accepts, found by fuzzing: each unusable line adds
    // nothing, the usable one is counted, and no total is infinite or NaN.
    Kitchen k;
    k.item(1, "cup");
    k.cat.gCalories[1] = 10;
    k.cat.gSodium[1] = 5;
    k.item(2, "cup"); // 0 calories
    k.item(3, "cup");
    k.cat.gSodium[3] = 3e38f;
    k.line(1, QStringLiteral("1"), QStringLiteral("cup"), 1);
    k.line(2, QStringLiteral("1e999"), QStringLiteral("cup"), 2); // infinite amount of a 0-calorie item
    k.line(3, QStringLiteral("1e300"), QStringLiteral("cup"), 1); // beyond the Single range
    k.line(4, QStringLiteral("10"), QStringLiteral("cup"), 3);    // the sodium sum overflows
    k.line(5, QStringLiteral("1"), QStringLiteral("cup"), 1);
    k.cat.gEntreeIngr.set(Kitchen::kEntree, 5, 4, QStringLiteral("-1e20")); // no item
    const Totals t = sumEntree(k.cat, Kitchen::kEntree, 1, 1);
    EXPECT_EQ(t.calories, 10);
    EXPECT_FLOAT_EQ(t.nutrient[nSodium], 5.0f);
    for (float v : t.nutrient)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(t.cut); // the totals say they are not what the lines come to
    k.cat.gNumIngr[Kitchen::kEntree] = 1;
    EXPECT_FALSE(sumEntree(k.cat, Kitchen::kEntree, 1, 1).cut);
    // Amounts no Single holds count nothing at any serving, so they do not
    // cut the totals; a usable amount taken beyond the range by the serving
    // does.
    k.cat.gNumIngr[Kitchen::kEntree] = 3;
    EXPECT_FALSE(sumEntree(k.cat, Kitchen::kEntree, 1, 1).cut);
    EXPECT_TRUE(sumEntree(k.cat, Kitchen::kEntree, 3e38f, 1e-30f).cut);
}

TEST(RecipeMath, ShownAndSavedTotals)
{
    // One serving of one item: the totals are the item's figures.
    Kitchen k;
    k.item(1, "cup");
    k.line(1, QStringLiteral("1"), QStringLiteral("cup"), 1);
    k.cat.gCalories[1] = 250;
    k.cat.gCaloriesFromFat[1] = 90;
    k.cat.gFat[1] = 2.36f;      // one digit, cut off
    k.cat.gSugars[1] = 4.99f;
    k.cat.gCarbs[1] = 12.5f;    // whole numbers, half up
    k.cat.gProtein[1] = 12.4f;
    k.cat.gSodium[1] = 349.5f;
    k.cat.gVitC[1] = 0.49f;
    k.cat.gServingSize[Kitchen::kEntree] = 1;
    k.cat.gServings[Kitchen::kEntree] = 1;
    const Totals t = sumEntree(k.cat, Kitchen::kEntree, 1, 1);
    EXPECT_DOUBLE_EQ(shownValue(t, nFat), 2.3);
    EXPECT_DOUBLE_EQ(shownValue(t, nSugars), 4.9);
    EXPECT_DOUBLE_EQ(shownValue(t, nCarbs), 13);
    EXPECT_DOUBLE_EQ(shownValue(t, nProtein), 12);
    const StoredTotals s = recount(k.cat, Kitchen::kEntree, kAllFields, {});
    EXPECT_FLOAT_EQ(s.nutrient(nSodium), 350.0f);
    EXPECT_FLOAT_EQ(s.nutrient(nVitC), 0.0f);

    const auto fields = savedFields(s);
    ASSERT_EQ(fields.size(), 26);
    EXPECT_EQ(fields[0], std::make_pair(QStringLiteral("Calories"), QStringLiteral("250")));
    EXPECT_EQ(fields[1], std::make_pair(QStringLiteral("Calories from Fat"), QStringLiteral("90")));
    EXPECT_EQ(fields[2], std::make_pair(QStringLiteral("Sodium Grams"), QStringLiteral("350")));
    EXPECT_EQ(fields[3], std::make_pair(QStringLiteral("Fat"), QStringLiteral("2.3")));
    EXPECT_EQ(fields[25].first, QStringLiteral("Copper Percentage"));
}
