/*
 * Tests the recipe_lines helpers. ScaleLine rewrites one ingredient line in kitchen measures for a
 * multiplier. DetermineIngredients runs it over an entree's lines in a Catalogue and records each
 * line's ingredient position. Also covered are the two servings labels and JoinedInstructions.
 * ScaleLine is driven by the kCases table, and the Recipe fixture gives each test a fresh
 * Catalogue filled with the cook_fixture.h helpers, whose results are read back by position and
 * ID.
 */
#include "cook_fixture.h"
#include "cookbook/recipe_lines.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// One ScaleLine call: the line as stored, its serving figure and unit, the multiplier, which copy
// asks, and the text and changed flag expected back.
struct ScaleCase {
    const char *what;
    // The unit is matched case-sensitively: 0.33 x 2 = 0.66 reads 1/2 for tsp but 2/3 for TSP.
    const char *text, *serving, *unit;
    // 999999 x 17 = 16999983 is above 2^24, so a float cannot hold it, yet the expected text is
    // exact. 1e300 x 3e38 is beyond any double, so that line is shown as stored.
    float multiplier;
    // The copies differ on teaspoons: 0.75 x 0.5 = 0.375 tsp reads 1/4 + 1/8 in the cookbook and
    // 1/4 in the multi-recipe tool, while 2.75 x 0.5 = 1.375 drops the eighth in both.
    RecipeCopy copy;
    const char *expected;
    // True in rows whose amount text is not what the serving reads as (1.50 against 1.5, 3 against
    // 1, Dash against 0.0625, an empty serving), and where the amount 3/8 is absent from the
    // fraction table.
    bool changed;
};

const ScaleCase kCases[] = {
    {"standard size shows the stored text", "1-1/2 cup Flour", "9", "cup", 1.0f, RecipeCopy::Cookbook,
     "1-1/2 cup Flour", false},
    {"fraction doubled to a mixed number", "3/4 cup Milk", "0.75", "cup", 2, RecipeCopy::Cookbook,
     " 1-1/2 cup Milk", false},
    {"a third doubled", "1/3 cup Sugar", "0.33", "cup", 2, RecipeCopy::Cookbook, "2/3 cup Sugar", false},
    {"two thirds of a teaspoon is a half", "1/3 tsp Cumin", "0.33", "tsp", 2, RecipeCopy::Cookbook,
     "1/2 tsp Cumin", false},
    {"whole number", "1 cup Rice", "1", "cup", 2, RecipeCopy::Cookbook, " 2 cup Rice", false},
    {"a whole number beyond a Single's digits", "999999 cup Rice", "999999", "cup", 17, RecipeCopy::Cookbook,
     " 16999983 cup Rice", false},
    {"0.95 is the next whole", "0.475 cup Oats", "0.475", "cup", 2, RecipeCopy::Cookbook, "1 cup Oats", false},
    {"multiplier 0", "2 cup Rice", "2", "cup", 0, RecipeCopy::Cookbook, " 0 cup Rice", false},
    {"fraction table reaches the serving", "1-1/2 cup Flour", "1.5", "cup", 2, RecipeCopy::Cookbook,
     " 3 cup Flour", false},
    {"own amount text differs from serving", "1.50 cup Flour", "1.5", "cup", 2, RecipeCopy::Cookbook,
     " 3 cup Flour", true},
    {"own amount text is the value used", "3 cup Flour", "1", "cup", 2, RecipeCopy::Cookbook, " 6 cup Flour", true},
    {"2.05 keeps its whole number", "4.1 cup Flour", "4.1", "cup", 0.5f, RecipeCopy::Cookbook, " 2 cup Flour",
     false},
    {"a dash below one", "0.025 cup Flour", "0.025", "cup", 2, RecipeCopy::Cookbook, "Dash Flour", false},
    {"mixed teaspoon drops the eighth", "2-3/4 tsp Salt", "2.75", "tsp", 0.5f, RecipeCopy::Cookbook,
     " 1-1/4 tsp Salt", false},
    {"mixed teaspoon, multi-recipe tool", "2-3/4 tsp Salt", "2.75", "tsp", 0.5f, RecipeCopy::MultiTask,
     " 1-1/4 tsp Salt", false},
    {"quarter and eighth teaspoon", "3/4 tsp Salt", "0.75", "tsp", 0.5f, RecipeCopy::Cookbook,
     "1/4 + 1/8 tsp Salt", false},
    {"quarter teaspoon, multi-recipe tool", "3/4 tsp Salt", "0.75", "tsp", 0.5f, RecipeCopy::MultiTask,
     "1/4 tsp Salt", false},
    {"TSP is not tsp (thirds)", "1/6 TSP Salt", "0.167", "TSP", 2, RecipeCopy::Cookbook, "1/3 TSP Salt", false},
    {"TSP is not tsp (two thirds)", "1/3 TSP Salt", "0.33", "TSP", 2, RecipeCopy::Cookbook, "2/3 TSP Salt", false},
    {"a bound belongs to the higher bin", "0.1 cup Oil", "0.1", "cup", 2, RecipeCopy::Cookbook, "1/4 cup Oil",
     false},
    {"eighths", "1/8 cup Oil", "0.125", "cup", 1.5f, RecipeCopy::Cookbook, "1/8 cup Oil", false},
    {"mixed thirds", "2/3 cup Oil", "0.67", "cup", 2, RecipeCopy::Cookbook, " 1-1/3 cup Oil", false},
    {"mixed two thirds", "1-1/3 cup Oil", "1.33", "cup", 2, RecipeCopy::Cookbook, " 2-2/3 cup Oil", false},
    {"dash is read from the serving as a pinch", "Dash tsp Salt", "0.0625", "tsp", 2, RecipeCopy::Cookbook,
     "Pinch Salt", true},
    {"no split point: shown as stored", "Saltandpepper", "1", "tsp", 2, RecipeCopy::Cookbook, "Saltandpepper",
     false},
    {"amount of seven characters: shown as stored", "1.23456 cup Milk", "1.23456", "cup", 2,
     RecipeCopy::Cookbook, "1.23456 cup Milk", false},
    {"fraction missing from the table: shown as stored", "3/8 cup Milk", "0.375", "cup", 2,
     RecipeCopy::Cookbook, "3/8 cup Milk", true},
    {"serving that is no number: shown as stored", "Some cup Milk", "Some", "cup", 2, RecipeCopy::Cookbook,
     "Some cup Milk", false},
    {"empty serving, amount read instead", "2 cup Milk", "", "cup", 2, RecipeCopy::Cookbook, " 4 cup Milk", true},
    {"a multiple no number holds: shown as stored", "1e300 cup Rice", "1e300", "cup", 3e38f, RecipeCopy::Cookbook,
     "1e300 cup Rice", false},
};

TEST(ScaleLine, KitchenMeasures)
{
    for (const ScaleCase &c : kCases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, so the expected flag is only what this call sets.
        bool changed = false;
        const QString text = QString::fromLatin1(c.text);
        // The item is named by the last word of the line.
        const LineParts parts{text, QString::fromLatin1(c.serving), QString::fromLatin1(c.unit),
                              text.section(u' ', -1)};
        EXPECT_EQ(ScaleLine(parts, c.multiplier, c.copy, changed).toStdString(), std::string(c.expected));
        EXPECT_EQ(changed, c.changed);
    }
}

TEST(ScaleLine, StandardSizeLeavesTheMarkAlone)
{
    // Starts true: at multiplier 1 ScaleLine returns the stored text and does not clear the flag.
    bool changed = true;
    ScaleLine({QStringLiteral("1.50 cup Flour"), QStringLiteral("1.5"), QStringLiteral("cup"), {}}, 1.0f,
              RecipeCopy::Cookbook, changed);
    EXPECT_TRUE(changed);
}

class Recipe : public ::testing::Test {
protected:
    // owned is declared before cat, so it is built first and cat binds to a live Catalogue.
    // Swapping the two would bind cat through an empty pointer.
    std::unique_ptr<Catalogue> owned = std::make_unique<Catalogue>();
    Catalogue &cat = *owned;
};

TEST_F(Recipe, LinesOfAnEntreeKeepTheirOwnParts)
{
    addIngredient(cat, 7, QStringLiteral("Flour"));
    const int flourPos = cat.gAlphaPos[7];
    addSpice(cat, 25003, QStringLiteral("Salt"));
    const int pos = addEntree(cat, 10005, QStringLiteral("Bread"),
                              {{"1.5", "cup", "1-1/2 cup Flour", 7},
                               {"1", "tsp", "Saltandpepper", 25003},
                               {"abc", "cup", "abc cup Flour", 99999}});
    RecipeLines out;
    // Slot 4 is preset because the entree has only three lines, and slots past them must be left
    // as they are.
    out.ingredientLine[4] = QStringLiteral("left alone");
    // At multiplier 2, 1.5 cup becomes " 3 cup Flour". The line with no split point and the one
    // whose serving is no number come back as stored.
    DetermineIngredients(cat, pos, 2, RecipeCopy::MultiTask, out);
    EXPECT_EQ(out.ingredientLine[1], QStringLiteral(" 3 cup Flour"));
    EXPECT_EQ(out.ingredientLine[2], QStringLiteral("Saltandpepper"));
    EXPECT_EQ(out.ingredientLine[3], QStringLiteral("abc cup Flour"));
    EXPECT_EQ(out.ingredientLine[4], QStringLiteral("left alone"));
    EXPECT_EQ(out.linePos[1], flourPos);
    // The one spice added is expected at position 25001, though its ID is 25003.
    EXPECT_EQ(out.linePos[2], 25001);
    EXPECT_EQ(out.linePos[3], 0); // an ID outside the catalogue points nowhere

    RecipeLines cook;
    // At multiplier 1 the lines come back as stored.
    DetermineIngredients(cat, pos, 1.0f, RecipeCopy::Cookbook, cook);
    EXPECT_EQ(cook.ingredientLine[1], QStringLiteral("1-1/2 cup Flour"));
    EXPECT_EQ(cook.linePos[1], 0); // the cookbook does not track positions
}

TEST_F(Recipe, ServingsLabels)
{
    // addEntree returns a position, and gAlphaID turns it into the ID the label functions take.
    // The label is the first trailing argument over the second, times the multiplier: 4/1 x 1.5 =
    // 6.
    const int stew = cat.gAlphaID[addEntree(cat, 10001, QStringLiteral("Stew"), {}, 4, 1)];
    const int pie = cat.gAlphaID[addEntree(cat, 10002, QStringLiteral("Pie"), {}, 1, 3)];
    const int odd = cat.gAlphaID[addEntree(cat, 10003, QStringLiteral("Odd"), {}, 4, 0)];
    EXPECT_EQ(CookbookServings(cat, stew, 1.5f), QStringLiteral("6 Servings"));
    // The cookbook shows 1/3 with two decimals, while the multi-recipe label prints float digits,
    // 2/3 as 0.6666667.
    EXPECT_EQ(CookbookServings(cat, pie, 1.0f), QStringLiteral("0.33 Servings"));
    // A second argument of 0 is not divided by: 4 and 0 give 4 Servings, and 4 x 0.5 gives 2.
    EXPECT_EQ(CookbookServings(cat, odd, 1.0f), QStringLiteral("4 Servings"));
    EXPECT_EQ(MultiTaskServings(cat, pie, 2.0f), QStringLiteral("0.6666667 Servings"));
    EXPECT_EQ(MultiTaskServings(cat, odd, 0.5f), QStringLiteral("2 Servings"));
}

TEST_F(Recipe, InstructionsSkipStoredZeros)
{
    const int id = 10001;
    addEntree(cat, id, QStringLiteral("Stew"));
    // Slot 0 is left as an empty QString. Slots 1 to 5 each hold a stored 0, and nothing comes
    // back.
    cat.gInstructions[id] = {QString(), "0", "0", "0", "0", "0"};
    EXPECT_EQ(JoinedInstructions(cat, id), QString());
    // Zeros and empty entries are skipped and the rest are joined with no separator, so the first
    // entry's trailing space is the only gap.
    cat.gInstructions[id] = {QString(), "Brown the meat. ", "0", "Simmer.", "", "0"};
    EXPECT_EQ(JoinedInstructions(cat, id), QStringLiteral("Brown the meat. Simmer."));
}

} // namespace
