#include "catalogue/textproc.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {
// The Single `steps` steps of a Single away from v (below for a negative count).
double off(float v, int steps)
{
    for (int k = 0; k < std::abs(steps); ++k)
        v = std::nextafter(v, steps < 0 ? -INFINITY : INFINITY);
    return v;
}
} // namespace

TEST(EscapeQuotes, DoublesLoneApostrophesOnly)
{
    struct Case { const char *in; const char *out; bool changed; };
    const Case cases[] = {
        {"Mom's Beef", "Mom''s Beef", true},
        {"Mom''s", "Mom''s", false},
        {"a'b'c'd'e'f", "a''b''c''d''e''f", true},
        {"'start", "''start", true},
        {"end'", "end''", true},
        {"no quotes", "no quotes", false},
        {"'''", "'''", false},
        {"x''y'z", "x''y''z", true},
    };
    for (const Case &c : cases) {
        QString t = QString::fromUtf8(c.in);
        EXPECT_EQ(EscapeQuotes(t), c.changed) << c.in;
        EXPECT_EQ(t, QString::fromUtf8(c.out)) << c.in;
    }
    QString longText(6000, u'\'');
    longText[10] = u'x';
    EXPECT_FALSE(EscapeQuotes(longText)); // runs only, nothing to double
}

TEST(RemoveWord, FirstMatchIgnoringCase)
{
    struct Case { const char *text, *word, *out; };
    const Case cases[] = {
        {"Beef Stew Large", "stew", "Beef  Large"},
        {"Beef Stew", "STEW", "Beef"},
        {"Stew", "stew", ""},
        {"Stewed Beef Stew", "stew", "ed Beef Stew"},
        {"Beef", "pork", "Beef"},
        {"Beef", "", "Beef"},
    };
    for (const Case &c : cases) {
        QString t = QString::fromUtf8(c.text);
        RemoveWord(t, QString::fromUtf8(c.word));
        EXPECT_EQ(t, QString::fromUtf8(c.out)) << c.text << " - " << c.word;
    }
}

TEST(DaysSince, CountsCalendarDaysAndEveryInputReturns)
{
    struct Case { int m, d, y; QDate today; int32_t days; };
    const Case cases[] = {
        {1, 1, 2000, QDate(2026, 12, 13), 9843},
        {3, 1, 2023, QDate(2026, 12, 13), 1383},
        {1, 1, 2000, QDate(2000, 3, 15), 74},   // 2000 is a leap year
        {2, 28, 2024, QDate(2024, 3, 1), 2},
        {2, 29, 2024, QDate(2024, 3, 1), 1},
        {2, 29, 2024, QDate(2025, 2, 28), 365},
        {2, 28, 2100, QDate(2100, 3, 1), 1},    // 2100 is not
        {2, 28, 2026, QDate(2026, 3, 1), 1},
        {3, 10, 2026, QDate(2026, 3, 15), 5},
        {3, 15, 2026, QDate(2026, 3, 15), 0},
        {3, 20, 2026, QDate(2026, 3, 15), -5},  // later this month
        {12, 31, 2025, QDate(2026, 1, 1), 1},
        {1, 1, 2027, QDate(2026, 1, 1), -365},  // in the future
        {13, 1, 2025, QDate(2026, 1, 1), 0},    // month 13 is January of the next year
        {2, 30, 2026, QDate(2026, 3, 2), 0},    // a day past the month's end runs on
        {1, 1, 1600, QDate(2000, 1, 1), 146097},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DaysSince(c.m, c.d, c.y, c.today), c.days) << c.m << "/" << c.d << "/" << c.y;
    // Nonsense dates still return.
    EXPECT_GT(DaysSince(0, 0, 0, QDate(2026, 1, 1)), 700000);
    EXPECT_LT(DaysSince(-40, 99, 32767, QDate(2026, 1, 1)), 0);
    EXPECT_EQ(DaysSince(1, 1, -32768, QDate(2026, 1, 1)) - DaysSince(1, 1, -32767, QDate(2026, 1, 1)), 366);
}

TEST(RoundTo, HalfUpAtZeroDigitsAndCutsOnTheShortestText)
{
    EXPECT_EQ(RoundTo(2.5, 0), 3);
    EXPECT_EQ(RoundTo(2.49, 0), 2);
    EXPECT_EQ(RoundTo(-2.5, 0), -2);
    EXPECT_EQ(RoundTo(-2.3, 0), -2);
    EXPECT_EQ(RoundTo(12.6, 0), 13);
    EXPECT_DOUBLE_EQ(RoundTo(0.29, 2), 0.29);      // not 0.28
    EXPECT_DOUBLE_EQ(RoundTo(12.7f, 1), 12.7);     // a Single stays what it shows
    EXPECT_DOUBLE_EQ(RoundTo(12.37, 1), 12.3);
    EXPECT_DOUBLE_EQ(RoundTo(-1.25, 1), -1.3);
    EXPECT_DOUBLE_EQ(RoundTo(5.0, 2), 5.0);
    // The caller's variable is never changed.
    const double sum = 12.6;
    double copy = sum;
    RoundTo(copy, 0);
    EXPECT_EQ(copy, sum);
}

TEST(RoundTo, AValueOffItsDecimalBySingleNoiseIsCutAndRoundedAsThatDecimal)
{
    // Worked out from the decimals stored Singles show, a value strays from
    // the decimal a person works out by the doubles' rounding, or by one
    // Single step where a stored number was itself rounded (3 x 0.3333333
    // is 0.9999999); it is taken to that decimal. A value further off
    // carries real digits, which are kept and cut as they are.
    struct Case {
        double value, decimal;
        int digits;
        double rounded, cut;
    };
    const Case cases[] = {
        {off(4.69f, -1), 4.69, 2, 4.69, 4.69},
        {off(4.69f, -2), 4.689999, 2, 4.68, 4.68},                      // two steps: a digit
        {double(10.42222f) * double(0.45f), 4.689999, 2, 4.68, 4.68}, // 10.42222 x 0.45
        {num::widen(0.67f) * 7, 4.69, 2, 4.69, 4.69},
        {0.9 / num::widen(0.45f), 2, 0, 2, 2},
        {num::widen(0.3333333f) * 3, 1, 1, 1, 1},
        {num::widen(799.833f) * 3, 2399.499, 0, 2399, 2399},
        {num::widen(29.99999f), 29.99999, 0, 30, 29},
        {num::widen(5.000001f), 5.000001, 0, 5, 5},
        {num::widen(2500.001f), 2500.001, 2, 2500, 2500},
        {off(2, -1), 2, 0, 2, 2},                                  // 1.9999999
        {off(2.5f, -1), 2.5, 0, 3, 2},                             // half up, as 2.5
        {off(12.3f, -3), 12.299997, 1, 12.2, 12.2},
        {off(35, -2), 34.99999, 0, 35, 34},
        {-double(off(4.69f, 1)), -4.69, 2, -4.69, -4.69},
        {-double(off(4.69f, 2)), -4.690001, 2, -4.7, -4.7},
        {12.37, 12.37, 1, 12.3, 12.3},                             // a real digit is cut
        {1379.86, 1379.86, 0, 1380, 1379},
        {double(0.29f), 0.29, 2, 0.29, 0.29},
        {double(1.4888889f), 1.488889, 2, 1.48, 1.48},
        {1.0 / 3, 0.3333333, 2, 0.33, 0.33},
        {0, 0, 1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(num::snap(c.value), c.decimal);
        EXPECT_EQ(RoundTo(c.value, c.digits), c.rounded);
        EXPECT_EQ(CutTo(c.value, c.digits), c.cut);
    }
    EXPECT_EQ(num::widen(0.45f), 0.45);
    EXPECT_EQ(num::widen(4.689999f), 4.689999);
    // A zero has no sign.
    for (double zero : {CutTo(-0.0, 1), RoundTo(-0.0, 0), RoundTo(-0.3, 0), CutTo(-0.0, 0)})
        EXPECT_FALSE(std::signbit(zero));
}
