/*
 * Checks the num helpers that turn text into numbers and numbers into text, with '.' as the
 * decimal point. val reads leniently and isNumber strictly. str and strD write the shortest
 * decimal for float and double. toInteger, add16 and mul16 keep results in the 16-bit range
 * -32768..32767 and throw Overflow outside it. holds and range decide and describe what a field
 * accepts.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>
#include <clocale>
#include <string>

using namespace num;

TEST(Numbers, LenientReading)
{
    struct Case { const char *text; double value; };
    // val skips leading spaces and reads the longest leading number, ignoring the rest: "  3.5
    // cups" gives 3.5, and "1,5" stops at the comma and gives 1. Text with no number, even "-"
    // alone, gives 0 instead of failing.
    const Case cases[] = {
        {"12", 12},      {"  3.5 cups", 3.5}, {"-2.25", -2.25}, {".5", 0.5}, {"1e3", 1000},
        {"abc", 0},      {"", 0},             {"-", 0},         {"1,5", 1},  {"7.", 7},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(val(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_TRUE(isNumber(QStringLiteral(" 4.5 ")));
    EXPECT_FALSE(isNumber(QStringLiteral("4.5x")));
    EXPECT_FALSE(isNumber(QString()));
}

TEST(Numbers, ShortestTextNeverUsesTheLocale)
{
    EXPECT_EQ(str(12.7f), QStringLiteral("12.7"));
    EXPECT_EQ(str(0.1f), QStringLiteral("0.1"));
    // A float keeps seven significant digits and a double fifteen: 1/3 as a float writes
    // "0.3333333", 2/3 as a double writes "0.666666666666667", and 0.1 + 0.2 rounds to "0.3".
    EXPECT_EQ(str(1.0f / 3.0f), QStringLiteral("0.3333333"));
    EXPECT_EQ(str(0.0625f), QStringLiteral("0.0625"));
    EXPECT_EQ(str(-4.0f), QStringLiteral("-4"));
    EXPECT_EQ(str(1234567.0f), QStringLiteral("1234567"));
    EXPECT_EQ(strD(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(strD(2.0 / 3.0), QStringLiteral("0.666666666666667"));
    EXPECT_EQ(str(0.0f), QStringLiteral("0"));
    EXPECT_EQ(signedStr(3), QStringLiteral(" 3"));
    EXPECT_EQ(signedStr(-3), QStringLiteral("-3"));
}

TEST(Numbers, IntegerConversionRoundsHalfToEvenAndChecksTheRange)
{
    // Halves go to the even neighbour, so 2.5 and -2.5 give 2 and -2, and 32767.5 would round to
    // 32768 and throws. intPart floors instead: -2.5 gives -3.
    EXPECT_EQ(toInteger(2.5), 2);
    EXPECT_EQ(toInteger(3.5), 4);
    EXPECT_EQ(toInteger(-2.5), -2);
    EXPECT_EQ(toInteger(32767.4), 32767);
    EXPECT_THROW(toInteger(32767.5), Overflow);
    EXPECT_THROW(toInteger(-32769), Overflow);
    EXPECT_EQ(intPart(-2.5), -3);
    EXPECT_EQ(add16(32000, 767), 32767);
    EXPECT_THROW(add16(32000, 768), Overflow);
    EXPECT_THROW(mul16(200, 200), Overflow);
}

// What a field takes, and the range every refusal states: a figure from 0
// up to the field's largest, never below 0, not even by a fraction that
// would round or be held as 0.
TEST(Numbers, AFieldTakesFiguresFromZeroToItsLargest)
{
    struct Case { const char *text; Field field; bool taken; };
    const Case cases[] = {
        {"0", Field::Integer, true},       {"-0", Field::Integer, true},       {" 32767 ", Field::Integer, true},
        {"32767.5", Field::Integer, false}, {"-1", Field::Integer, false},      {"-0.4", Field::Integer, false},
        {"0.5", Field::Single, true},      {"3.4e38", Field::Single, true},    {"3.5e38", Field::Single, false},
        {"-5", Field::Single, false},      {"-1e-50", Field::Single, false},   {"-3", Field::Single, false},
        // Too small for a double, read as -0, but written below 0.
        {"-1e-400", Field::Single, false}, {"-1e-400", Field::Integer, false}, {"-0.00", Field::Single, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(holds(c.field, QString::fromLatin1(c.text)), c.taken) << c.text;
    EXPECT_EQ(range(Field::Integer), QStringLiteral("from 0 to 32767"));
    EXPECT_EQ(range(Field::Single), QStringLiteral("from 0 to 3.402823E+38"));
}

TEST(Numbers, ADecimalCommaLocaleChangesNothing)
{
    // The program runs under the user's locale; numbers must not follow it.
    struct Restore {
        std::string saved = std::setlocale(LC_NUMERIC, nullptr);
        ~Restore() { std::setlocale(LC_NUMERIC, saved.c_str()); }
    } restore;
    // setlocale returns null for a locale that is not installed. Restore puts the saved LC_NUMERIC
    // back on every exit, the skip included.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_DOUBLE_EQ(val(QStringLiteral("3.5")), 3.5);
    EXPECT_DOUBLE_EQ(val(QStringLiteral("-0.25 cup")), -0.25);
    EXPECT_EQ(str(12.7f), QStringLiteral("12.7"));
    EXPECT_EQ(strD(2.0 / 3.0), QStringLiteral("0.666666666666667"));
    EXPECT_EQ(str(1e-6f), QStringLiteral("1E-06"));
}
