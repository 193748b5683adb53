/*
 * Checks that RecipeWorkbook lays a RecipeCard out on sheet 1 of a workbook as a printable card.
 * The title is on row 1, grades, times, categories and equipment run down column A, and ingredient
 * lines fill column C from row 4. Below them come a nutrition grid and an instructions block
 * merged across columns 1 to 8. Every test starts from the card stew() builds and changes only the
 * fields it probes, so the expected rows show how longer lists push the lower blocks down.
 * CutToTenths, whose truncation the nutrition cells show, is tested on its own.
 */
#include "cookbook/recipe_card.h"

#include <gtest/gtest.h>

namespace {

// Fills the fields the sheet prints. Carbs is left empty and no fiber or potassium figure is set,
// so those cells show the 0 written for a missing figure.
RecipeCard stew()
{
    RecipeCard c;
    c.name = QStringLiteral("Beef Stew");
    // Two lines only, so C4 and C5 are filled and C6 stays empty.
    c.lines = {QStringLiteral("2 lb Beef"), QStringLiteral("1/2 cup Flour")};
    c.grade1 = QStringLiteral("A");
    c.grade2 = QStringLiteral("B");
    c.prepTime = QStringLiteral("15");
    c.totalTime = QStringLiteral("120");
    // Two ticked categories take A10 and A11. A blank row follows them, so the equipment heading
    // lands on A13 and the two tools on A14 and A15.
    c.category[1] = true;  // Beef Dish?
    c.category[7] = true;  // Soup Dish?
    c.equipment[1] = true; // Crock Pot?
    c.equipment[3] = true; // Grilll/ Foreman?
    c.servings = QStringLiteral("8 Servings");
    c.calories = QStringLiteral("250");
    c.fatCalories = QStringLiteral("90");
    // Two decimals here, so the Protein cell shows the cut to tenths: 12.38 becomes 12.3, not
    // 12.4.
    c.protein = QStringLiteral("12.38");
    // An empty string, not a number: the sheet shows Carbs = 0 g.
    c.carbs = QString();
    c.totalFat = QStringLiteral("10");
    c.satFat = QStringLiteral("2.3");
    // 450.99 is shown as 450.9, again cut rather than rounded.
    c.sodium = QStringLiteral("450.99");
    c.instructions = QStringLiteral("Brown the beef. Simmer two hours.");
    return c;
}

// Reads a cell by its A1-style address. An empty cell reads as an empty QString, so tests that
// must tell a blank cell from an empty string use isValid instead.
QString cell(const wb::Sheet &s, const char *address) { return s.value(QString::fromLatin1(address)).toString(); }

TEST(RecipeCard, HeaderListsAndNutrition)
{
    const wb::Workbook book = RecipeWorkbook(stew());
    const wb::Sheet &s = book.sheet(1);
    EXPECT_EQ(cell(s, "A1"), QStringLiteral("Beef Stew"));
    EXPECT_EQ(cell(s, "A3"), QStringLiteral("Grades"));
    // The two grades are joined by two spaces.
    EXPECT_EQ(cell(s, "A4"), QStringLiteral("A  B"));
    EXPECT_EQ(cell(s, "A6"), QStringLiteral("Prep Time = 15 min"));
    EXPECT_EQ(cell(s, "A7"), QStringLiteral("Total Time = 120 min"));
    EXPECT_EQ(cell(s, "C3"), QStringLiteral("Ingredients"));
    EXPECT_EQ(cell(s, "C4"), QStringLiteral("2 lb Beef"));
    EXPECT_EQ(cell(s, "C5"), QStringLiteral("1/2 cup Flour"));
    EXPECT_EQ(cell(s, "C6"), QString());
    EXPECT_EQ(cell(s, "A9"), QStringLiteral("Classification"));
    EXPECT_EQ(cell(s, "A10"), QStringLiteral("Beef Dish"));
    EXPECT_EQ(cell(s, "A11"), QStringLiteral("Soup Dish"));
    EXPECT_EQ(cell(s, "A13"), QStringLiteral("Cooking Equipment"));
    EXPECT_EQ(cell(s, "A14"), QStringLiteral("Crock Pot"));
    EXPECT_EQ(cell(s, "A15"), QStringLiteral("Grilll/ Foreman"));
    // On a short card servings sit at row 28. Calories follow at +1 and fat calories at +2 in
    // column A, protein to sat. fat at +1..+4 in column C, fiber, sodium and potassium at +1, +3
    // and +5 in column E, and instructions at +7 (A35).
    EXPECT_EQ(cell(s, "A28"), QStringLiteral("8 Servings"));
    EXPECT_EQ(cell(s, "A29"), QStringLiteral("Calories = 250"));
    EXPECT_EQ(cell(s, "A30"), QStringLiteral("Fat Calories = 90"));
    EXPECT_EQ(cell(s, "C29"), QStringLiteral("Protein = 12.3 g"));
    EXPECT_EQ(cell(s, "C30"), QStringLiteral("Carbs = 0 g"));
    EXPECT_EQ(cell(s, "C31"), QStringLiteral("Fat = 10 g"));
    EXPECT_EQ(cell(s, "C32"), QStringLiteral("Sat. Fat = 2.3 g"));
    EXPECT_EQ(cell(s, "E29"), QStringLiteral("Fiber = 0 g"));
    EXPECT_EQ(cell(s, "E31"), QStringLiteral("Sodium = 450.9 mg"));
    EXPECT_EQ(cell(s, "E33"), QStringLiteral("Potassium = 0 mg"));
    EXPECT_EQ(cell(s, "A35"), QStringLiteral("Brown the beef. Simmer two hours."));
    // The title and each heading must be bold. A format with no bold set counts as not bold here,
    // so a missing flag fails the check.
    for (const char *bold : {"A1", "A3", "A9", "C3", "A13", "A28"}) {
        const wb::Range r = wb::parseRange(QString::fromLatin1(bold));
        EXPECT_TRUE(s.format(r.top, r.left).bold.value_or(false)) << bold;
    }
}

TEST(RecipeCard, Layout)
{
    const wb::Workbook book = RecipeWorkbook(stew());
    const wb::Sheet &s = book.sheet(1);
    // Exactly two merges: the title across row 1, and the instructions block, 17 rows from 35 to
    // 51, both over columns 1 to 8.
    ASSERT_EQ(s.merges().size(), 2);
    const wb::Range title = s.merges()[0], block = s.merges()[1];
    EXPECT_EQ(std::tuple(title.top, title.left, title.bottom, title.right), std::tuple(1, 1, 1, 8));
    EXPECT_EQ(std::tuple(block.top, block.left, block.bottom, block.right), std::tuple(35, 1, 51, 8));
    const wb::Format t = s.format(1, 1);
    EXPECT_EQ(t.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(t.fontSize, 20.0);
    EXPECT_EQ(t.bold, true);
    EXPECT_EQ(t.hAlign, wb::HAlign::Center);
    const wb::Format i = s.format(35, 1);
    EXPECT_EQ(i.wrap, true);
    EXPECT_EQ(i.vAlign, wb::VAlign::Top);
    // Column 2 is the narrow column between the A lists and the C ingredient lines.
    EXPECT_EQ(s.columnWidth(1), 18.0);
    EXPECT_EQ(s.columnWidth(2), 3.29);
    EXPECT_EQ(s.columnWidth(3), 17.71);
    // A title row tall enough for its 20-point title; printed one page wide.
    EXPECT_GE(s.rowHeight(1).value_or(15), 26.0);
    EXPECT_EQ(s.pageSetup().orientation, wb::Orientation::Portrait);
    EXPECT_EQ(s.pageSetup().fitWidth, 1);
    EXPECT_EQ(s.pageSetup().fitHeight, 0);
}

TEST(RecipeCard, NoLinesNoCategoriesNoEquipment)
{
    RecipeCard c = stew();
    c.lines.clear();
    c.category = {};
    c.equipment = {};
    const wb::Sheet s = RecipeWorkbook(c).sheet(1);
    // isValid, not an empty string: with no lines, every C cell from 4 to 27 must hold no value at
    // all.
    for (int row = 4; row <= 27; ++row)
        EXPECT_FALSE(s.value(row, 3).isValid()) << row;
    // The heading row is 10 + categories + 1: none gives A11, two give A13, ten give A21, fourteen
    // give A25.
    EXPECT_EQ(cell(s, "A10"), QString());
    EXPECT_EQ(cell(s, "A11"), QStringLiteral("Cooking Equipment"));
    EXPECT_EQ(cell(s, "A12"), QString());
}

TEST(RecipeCard, TwentyFourLinesAndLongLists)
{
    RecipeCard c = stew();
    c.lines.clear();
    // Twenty-four lines fill C4 to C27, the rows between the ingredients heading and servings on a
    // short card.
    for (int k = 1; k <= 24; ++k)
        c.lines << QStringLiteral("%1 cup Item").arg(k);
    c.category = {};
    for (int k = 1; k <= 10; ++k)
        c.category[k] = true;
    // Every tool is ticked, and the sheet lists seven of them, A22 to A28.
    c.equipment.fill(true);
    const wb::Sheet s = RecipeWorkbook(c).sheet(1);
    EXPECT_EQ(cell(s, "C4"), QStringLiteral("1 cup Item"));
    EXPECT_EQ(cell(s, "C27"), QStringLiteral("24 cup Item"));
    EXPECT_EQ(cell(s, "C28"), QString());
    // Ten categories end at A19, equipment heading A21, seven tools A22..A28.
    EXPECT_EQ(cell(s, "A19"), QStringLiteral("Unhealthy"));
    EXPECT_EQ(cell(s, "A21"), QStringLiteral("Cooking Equipment"));
    EXPECT_EQ(cell(s, "A27"), QStringLiteral("Oven"));
    // The lists reach row 28: the blocks below move down two rows past them.
    EXPECT_EQ(cell(s, "A28"), QStringLiteral("Microwave"));
    // Servings move from A28 to A30, and the rest of the block keeps its offsets from them.
    EXPECT_EQ(cell(s, "A30"), QStringLiteral("8 Servings"));
}

TEST(RecipeCard, EveryCategoryAndToolTickedOverwritesNothing)
{
    RecipeCard c = stew();
    // Every category gives fourteen rows, A10 to A23, so the heading is at A25 and the tools reach
    // A32.
    c.category.fill(true);
    c.equipment.fill(true);
    const wb::Sheet s = RecipeWorkbook(c).sheet(1);
    // Categories A10..A23, heading A25, tools A26..A32; everything else
    // starts six rows lower than on a short card.
    EXPECT_EQ(cell(s, "A23"), QStringLiteral("Misc"));
    EXPECT_EQ(cell(s, "A25"), QStringLiteral("Cooking Equipment"));
    EXPECT_EQ(cell(s, "A32"), QStringLiteral("Microwave"));
    EXPECT_EQ(cell(s, "A33"), QString());
    // Servings at A34 are six rows below A28. Potassium at E39 = 34+5 and instructions at A41 =
    // 34+7 keep their offsets.
    EXPECT_EQ(cell(s, "A34"), QStringLiteral("8 Servings"));
    EXPECT_EQ(cell(s, "A35"), QStringLiteral("Calories = 250"));
    EXPECT_EQ(cell(s, "C35"), QStringLiteral("Protein = 12.3 g"));
    EXPECT_EQ(cell(s, "E39"), QStringLiteral("Potassium = 0 mg"));
    EXPECT_EQ(cell(s, "A41"), QStringLiteral("Brown the beef. Simmer two hours."));
    EXPECT_TRUE(s.format(34, 1).bold.value_or(false));
    // The instructions merge is still the last one, moved to rows 41 to 57 with its 17-row height
    // kept.
    const wb::Range block = s.merges().last();
    EXPECT_EQ(std::tuple(block.top, block.left, block.bottom, block.right), std::tuple(41, 1, 57, 8));
    EXPECT_TRUE(s.format(41, 1).wrap.value_or(false));
}

TEST(RecipeCard, CutToTenthsDoesNotRound)
{
    EXPECT_EQ(CutToTenths(QStringLiteral("12.38")), QStringLiteral("12.3"));
    EXPECT_EQ(CutToTenths(QStringLiteral("2.3")), QStringLiteral("2.3"));
    // Empty and non-numeric input both print as 0, the same 0 a missing nutrition figure shows.
    EXPECT_EQ(CutToTenths(QStringLiteral("")), QStringLiteral("0"));
    EXPECT_EQ(CutToTenths(QStringLiteral("abc")), QStringLiteral("0"));
    // A whole number gets no decimal point added.
    EXPECT_EQ(CutToTenths(QStringLiteral("7")), QStringLiteral("7"));
}

} // namespace
