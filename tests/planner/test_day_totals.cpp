// Day totals: the sum over ticked rows, points, percentages, the display
// texts and the warning colours.
#include "stored_numbers.h"
#include "planner/day_totals.h"
#include "planner/journal.h"
#include "platform/numbers.h"
#include "platform/workbook.h"

#include <gtest/gtest.h>
#include <cmath>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
#include <memory>

namespace {

// A catalogue holding ingredients at positions 1.. with one serving per
// container, so that one serving of a slot adds the record's values once.
struct Day {
    std::unique_ptr<Catalogue> cat = std::make_unique<Catalogue>();
    std::vector<FoodSlotData> data = std::vector<FoodSlotData>(28);
    std::vector<SumSlot> rows;
    int next = 1;

    // Adds a food and ticks it in the next slot with the given servings.
    int add(int calories, std::initializer_list<std::pair<Nutrient, float>> n = {}, const QString &servings = "1")
    {
        const int id = next, pos = next;
        cat->gAlphaID[pos] = int16_t(id);
        cat->gAlphaPos[id] = int16_t(pos);
        cat->gServings[id] = 1;
        cat->gServingSize[id] = 1;
        cat->gCalories[id] = int16_t(calories);
        for (auto [k, v] : n)
            cat->gNutrient[k][id] = v;
        data[size_t(next)] = {int16_t(pos), 1, 1.0f, QStringLiteral("x")};
        rows.push_back({true, servings, &data[size_t(next)]});
        return next++;
    }
    DayTotals sum() { return SumSlots(*cat, rows); }
};

} // namespace

TEST(Points, ValuesOfTheRule)
{
    EXPECT_DOUBLE_EQ(Points(300, 10, 2), 6.658346415489272);
    EXPECT_DOUBLE_EQ(Points(300, 10, 8), 6.0583464154892726);
    EXPECT_DOUBLE_EQ(Points(300, 10, 20), 5.958346415489273);
    EXPECT_DOUBLE_EQ(Points(490, 13, 5), 10.166666666666666);
    EXPECT_NEAR(Points(0, 0, 0), 0.1, 1e-12);
}

TEST(Trunc, SnapsTheDecimalWithinAHundredth)
{
    const std::pair<double, double> cases[] = {
        {2.995, 3}, {2.005, 2}, {2.5, 2.5}, {-0.005, 0}, {7, 7},
        {2.01, 2.01}, {2.99, 3},               // a fraction of exactly 0.01 stays, 0.99 goes up
        {double(2.01f), 2.01},                 // whatever side of 2.01 the Single lies
        {num::widen(0.67f) * 7, 4.69},         // 4.6899999999999995
        {double(10.42222f) * double(0.45f), 4.689999}, // a real digit, not noise
    };
    for (auto [in, out] : cases) {
        double x = in;
        Trunc(x);
        EXPECT_EQ(x, out) << in;
    }
}

TEST(DayTotals, StoredNumbersAreSummedAsTheirDecimals)
{
    // The comparison planner sums its listings the same way.
    for (const StoredNumberCase &c : kStoredNumberCases) {
        SCOPED_TRACE(c.stored);
        Day d;
        const int id = d.add(100, {{nFat, c.stored}, {nSodium, c.stored}}, QString::fromLatin1(c.amount));
        d.data[size_t(id)].permServing = c.size;
        const DayTotals t = d.sum();
        EXPECT_EQ(num::snap(t.n[nFat]), c.decimal);
        const DayDisplay s = ShowTotals(t);
        EXPECT_EQ(s.fat, QString::fromLatin1(c.tenths));
        EXPECT_EQ(s.sodium, QString::fromLatin1(c.whole));
        EXPECT_EQ(s.sodiumColour, num::val(QString::fromLatin1(c.whole)) >= 2400 ? kColourRed : kColourWindow);
    }
}

TEST(DayTotals, NothingTickedShowsZeroAndNormalColours)
{
    Day d;
    const DayDisplay s = ShowTotals(d.sum());
    EXPECT_EQ(s.calories, "0");
    EXPECT_EQ(s.fatPct, "0");
    EXPECT_EQ(s.points, "0");
    EXPECT_EQ(s.sodiumColour, kColourWindow);
    EXPECT_EQ(s.fiberColour, kColourWindow);
}

TEST(DayTotals, TickedEmptySlotAddsOnlyTheTenthOfAPoint)
{
    Day d;
    FoodSlotData empty;
    d.rows.push_back({true, "1", &empty});
    const DayTotals t = d.sum();
    EXPECT_EQ(t.calories, 0);
    EXPECT_NEAR(t.points, 0.1, 1e-6);
    EXPECT_EQ(empty.permServing, 1.0f); // a perm serving of 0 is taken as 1
}

TEST(DayTotals, CaloriesAreTheExactSumRoundedOnceHalfUp)
{
    Day d;
    d.add(201, {}, "0.5"); // 100.5
    EXPECT_EQ(d.sum().calories, 101);
    d.add(201, {}, "0.5"); // 100.5 + 100.5, not 100 + 100.5 rounded again
    EXPECT_EQ(d.sum().calories, 201);
}

TEST(DayTotals, TotalsAreTheSumsOfTheDecimals)
{
    // Ten foods of 0.7 g fiber: 7 g, where Singles summed give 6.999999.
    Day d;
    for (int k = 0; k < 10; ++k)
        d.add(10, {{nFiber, 0.7f}});
    EXPECT_EQ(ShowTotals(d.sum()).fiber, "7");
}

TEST(DayTotals, UnticksAndFactorsAndBadServings)
{
    Day d;
    d.add(100, {}, "2");
    const int s = d.add(50, {}, "abc"); // no number: factor 0
    d.add(70);
    d.rows.back().ticked = false;
    d.data[size_t(s)].permServing = 0; // taken as 1
    EXPECT_EQ(d.sum().calories, 200);
    // An entree slot whose total was changed from 6 to 8 counts 6/8 of itself.
    Day e;
    const int x = e.add(80);
    e.cat->gServings[x] = 6;
    e.data[size_t(x)].permServing = 8;
    EXPECT_EQ(e.sum().calories, 60);
}

TEST(DayTotals, ZeroServingSizeIsRepairedInTheCatalogue)
{
    Day d;
    const int id = d.add(10);
    d.cat->gServingSize[id] = 0;
    d.sum();
    EXPECT_EQ(d.cat->gServingSize[id], 1.0f);
}

TEST(DayTotals, CaloriesBeyondSixteenBitsStillSum)
{
    Day d;
    for (int i = 0; i < 3; ++i)
        d.add(20000);
    const DayTotals t = d.sum();
    EXPECT_EQ(t.calories, 60000);
    EXPECT_EQ(ShowTotals(t).calories, "60000");
}

TEST(DayTotals, CarbPercentageUsesTheTrueTotal)
{
    Day d;
    d.add(1000, {{nCarbs, 50.5f}});
    const DayTotals t = d.sum();
    EXPECT_FLOAT_EQ(t.n[nCarbs], 50.5f); // the display does not raise it
    const DayDisplay s = ShowTotals(t);
    EXPECT_EQ(s.carbs, "51");
    EXPECT_EQ(s.carbPct, "20.2");
    EXPECT_EQ(s.proteinPct, "79.8");
}

// The protein share is what the fat and carbohydrate shares leave of 100 as
// they are worked out, cut to a tenth only when it is shown; the comparison
// planner's listings are summed and shown the same way, and the journal's
// "Protein %" cell is the shown share cut to a whole number.
TEST(DayTotals, ProteinShareIsTheRestOfTheSharesAsWorkedOut)
{
    struct Case {
        const char *what;
        int calories, fatCalories;
        float carbs;
        const char *fat, *carb, *protein;
        double journal;
        double held = -1; // the share as held, where it is a decimal the doubles' rounding must not stray from
    };
    const Case cases[] = {
        // 24.79 % and 51.80 % leave 23.41 %; the shown 24.7 and 51.8 would leave 23.5.
        {"a day", 710, 176, 91.95f, "24.7", "51.8", "23.4", 23},
        // 13.55 % and 68.18 % leave 18.27 %; the shown 13.5 and 68.1 would leave 18.4.
        {"a listing", 1100, 149, 187.5f, "13.5", "68.1", "18.2", 18},
        // 25.05 % and 50 % leave 24.95 %: 24 in the journal, not the 25 of 25.0 and 50 shown.
        {"a journal cell", 2000, 501, 250, "25", "50", "24.9", 24},
        // Shares that leave nothing, the doubles' rounding either side of 0.
        {"nothing left, a hair below 0", 1000, 278, 180.5f, "27.8", "72.2", "0", 0, 0},
        {"nothing left, a hair above 0", 1000, 282, 179.5f, "28.2", "71.8", "0", 0, 0},
        // 0.5 % and 99.4 % leave 0.09999999999999432 in doubles: a tenth.
        {"a tenth left, a hair below it", 1000, 5, 248.5f, "0.5", "99.4", "0.1", 0, 0.1},
        // 1049.2 g of carbohydrates in 4201 kcal (two foods of 2100 and 2101
        // kcal with 524.6 g each) are 99.900024 %: the rest, 0.099976, falls
        // short of a tenth by far more than the doubles' rounding.
        {"truly short of a tenth", 4201, 0, 1049.2f, "0", "99.9", "0", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Day d;
        const int id = d.add(c.calories, {{nCarbs, c.carbs}});
        d.cat->gCaloriesFromFat[id] = int16_t(c.fatCalories);
        const DayTotals t = d.sum();
        EXPECT_FALSE(std::signbit(t.proteinPct));
        if (c.held >= 0)
            EXPECT_EQ(t.proteinPct, c.held);
        const DayDisplay s = ShowTotals(t);
        EXPECT_EQ(s.fatPct, QLatin1String(c.fat));
        EXPECT_EQ(s.carbPct, QLatin1String(c.carb));
        EXPECT_EQ(s.proteinPct, QLatin1String(c.protein));

        JournalTotals shown;
        shown.proteinPct = s.proteinPct;
        wb::Workbook book;
        WriteJournal(book.sheet(1), *d.cat, std::vector<JournalSlot>(28), shown, QStringLiteral("d"));
        const double cell = book.sheet(1).value("D4").toDouble();
        EXPECT_EQ(cell, c.journal);
        EXPECT_FALSE(std::signbit(cell));
    }
}

TEST(DayTotals, InconsistentFatCaloriesCapThePercentages)
{
    Day d;
    const int id = d.add(100, {{nCarbs, 10}});
    d.cat->gCaloriesFromFat[id] = 150;
    d.cat->gCaloriesFromMCT[id] = 120;
    const DayTotals t = d.sum();
    EXPECT_FLOAT_EQ(t.fatPct, 100);
    EXPECT_FLOAT_EQ(t.mctPct, 120);
    EXPECT_FLOAT_EQ(t.proteinPct, 0);
}

TEST(DayTotals, WarningColoursFollowTheShownValue)
{
    struct Case {
        Nutrient n;
        float value;
        uint32_t colour;
        const char *shown;
    };
    const Case cases[] = {
        {nSodium, 2400, kColourRed, "2400"},       {nSodium, 2399.5f, kColourRed, "2400"},
        {nSodium, 2399.4f, kColourWindow, "2399"}, {nSodium, 2398.7f, kColourWindow, "2399"},
        {nCholesterol, 300, kColourRed, "300"},    {nCholesterol, 299.4f, kColourWindow, "299"},
        {nPotassium, 3500, kColourGreen, "3500"},  {nPotassium, 3499.4f, kColourWindow, "3499"},
        {nFiber, 35, kColourGreen, "35"},          {nFiber, 34.96f, kColourWindow, "34.9"},
    };
    for (const Case &c : cases) {
        Day d;
        d.add(100, {{c.n, c.value}});
        const DayTotals t = d.sum();
        const DayDisplay s = ShowTotals(t);
        const uint32_t colour = c.n == nSodium ? s.sodiumColour
                                : c.n == nCholesterol ? s.cholesterolColour
                                : c.n == nPotassium ? s.potassiumColour
                                                    : s.fiberColour;
        const QString text = c.n == nSodium ? s.sodium
                             : c.n == nCholesterol ? s.cholesterol
                             : c.n == nPotassium ? s.potassium
                                                 : s.fiber;
        EXPECT_EQ(colour, c.colour) << c.n << " " << c.value;
        EXPECT_EQ(text, QString::fromLatin1(c.shown)) << c.n << " " << c.value;
        EXPECT_FLOAT_EQ(t.n[c.n], c.value); // unchanged by the display
    }
}

TEST(DayTotals, PointsTextBelowAndFromTwenty)
{
    // 49 calories give one point; fiber 5 takes off 5/6.
    auto shown = [](int calories) {
        Day d;
        d.add(calories, {{nFiber, 5}});
        return ShowTotals(d.sum()).points;
    };
    EXPECT_EQ(shown(490), "9.1");  // 10 - 0.8333 = 9.1666, cut to one digit
    EXPECT_EQ(shown(1021), "20");  // 20.836 - 0.8333 = 20.003
    EXPECT_EQ(shown(1070), "21");  // 21.837 - 0.8333 = 21.003
}
