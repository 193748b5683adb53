// The fitness arithmetic: heart-rate range, daily calorie requirement, body
// fat, the projection to a goal weight and the goal date.
#include "fitness/fitness_calc.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>

using namespace fitness;
using End = WeightLossResult::End;

namespace {

const QDate kToday(2026, 3, 15);

// A 30-year-old man of 180 lb and 5 ft 10 in, no exercise.
WeightLossInput man()
{
    WeightLossInput in;
    in.age = 30;
    in.heightFt = 5;
    in.heightIn = 10;
    in.weightLb = 180;
    in.targetLb = 170;
    in.intake = 1500;
    in.bodyFat = 25;
    return in;
}

WeightLossInput requirementOf(WeightLossInput in)
{
    in.requirementMode = true;
    return in;
}

} // namespace

// --- heart rate -----------------------------------------------------------------

TEST(TargetHeartRate, RangeAndMessagesByAge)
{
    struct Case {
        double age;
        const char *max, *min;
        const char *message;
    } cases[] = {
        {40, "148", "111", nullptr},
        {30.5, "155", "116", nullptr},
        {223.5, "1", "0", nullptr},
        {224, "0", "0", kTooOld},
        {300, "0", "0", kTooOld},
        {0, "0", "0", nullptr},
        {-5, "0", "0", kTimeMachine},
        {-0.5, "0", "0", kTimeMachine},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.age);
        const HeartRateRange r = targetHeartRate(c.age);
        EXPECT_EQ(r.max, QLatin1String(c.max));
        EXPECT_EQ(r.min, QLatin1String(c.min));
        EXPECT_EQ(r.message, c.message ? QString::fromLatin1(c.message) : QString());
    }
}

// --- daily calorie requirement ------------------------------------------------------

TEST(WeightLoss, RequirementOfManAndWoman)
{
    WeightLossResult r = calculate(requirementOf(man()), kToday);
    ASSERT_EQ(r.end, End::Requirement);
    EXPECT_NEAR(r.requirement, 1878.54, 0.01);
    EXPECT_EQ(r.value, "1878");
    EXPECT_EQ(r.caption, "Your daily calorie requirement (to maintain your current weight) is:");
    EXPECT_FALSE(r.bodyFatToday);

    WeightLossInput woman = requirementOf(man());
    woman.male = false;
    r = calculate(woman, kToday);
    EXPECT_EQ(r.value, "1626");

    // The age is rounded to a whole number, ties to even: 30.5 counts as 30.
    woman.age = 30.5;
    EXPECT_EQ(calculate(woman, kToday).value, "1626");

    // The requirement is taken downward from the sum itself: 1824.99995 is
    // 1824, though its single-precision copy would read 1825.
    WeightLossInput close = requirementOf(man());
    close.weightLb = 181.6;
    close.heightIn = 5;
    r = calculate(close, kToday);
    EXPECT_NEAR(r.requirement, 1824.99995, 0.00001);
    EXPECT_EQ(r.value, "1824");
}

TEST(WeightLoss, IntakeBelow1200IsRefusedInBothModes)
{
    for (bool requirementMode : {false, true}) {
        for (double intake : {1199.0, 1199.9, 0.0, 1200.0}) {
            SCOPED_TRACE(testing::Message() << requirementMode << " " << intake);
            WeightLossInput in = man();
            in.requirementMode = requirementMode;
            in.intake = intake;
            const WeightLossResult r = calculate(in, kToday);
            if (intake < 1200) {
                EXPECT_EQ(r.end, End::Refused);
                EXPECT_EQ(r.message,
                          "This is a dangerous amount of calories. Please enter a value greater than 1200!");
                EXPECT_FALSE(r.bodyFatToday);
            } else {
                EXPECT_NE(r.end, End::Refused);
            }
        }
    }
}

TEST(WeightLoss, ExerciseCalories)
{
    // 70 weekly walking minutes are 10 a day: 40 kcal.
    EXPECT_FLOAT_EQ(exerciseCalories({{{70, true}, {0, false}, {0, false}}}), 40);
    EXPECT_FLOAT_EQ(exerciseCalories({{{70, false}, {0, false}, {0, false}}}), 280);
    EXPECT_FLOAT_EQ(exerciseCalories({{{0, false}, {10, false}, {14, true}}}), 96);

    WeightLossInput in = requirementOf(man());
    in.exercise[0] = {70, true};
    EXPECT_EQ(calculate(in, kToday).value, "1918");
}

// --- projection -------------------------------------------------------------------

TEST(WeightLoss, GoalReached)
{
    const WeightLossResult r = calculate(man(), kToday);
    ASSERT_EQ(r.end, End::GoalReached);
    EXPECT_EQ(r.caption, "Number of days it will take to reach your goal");
    EXPECT_EQ(r.value, "101");
    EXPECT_EQ(r.days, 101);
    EXPECT_LE(r.weightKg, 170 / 2.2f);
    EXPECT_EQ(r.bodyFatToday, QString("25"));
    EXPECT_EQ(r.finalBodyFat, "22");
    EXPECT_NEAR(r.requirement, 1878.54, 0.01);
    ASSERT_TRUE(r.date);
    EXPECT_EQ(*r.date, (GoalDate{6, 24, 2026}));
}

TEST(WeightLoss, TargetNotBelowWeightTakesNoDay)
{
    for (double target : {180.0, 190.0}) {
        WeightLossInput in = man();
        in.targetLb = target;
        in.bodyFat = 25.37;
        const WeightLossResult r = calculate(in, kToday);
        ASSERT_EQ(r.end, End::GoalReached);
        EXPECT_EQ(r.value, "0");
        EXPECT_EQ(r.bodyFatToday, QString("25.37"));
        EXPECT_EQ(r.finalBodyFat, "25.3"); // cut, not rounded
        EXPECT_FALSE(r.date);
    }
}

TEST(WeightLoss, IntakeAboveRequirementStopsAfterTheDayLimit)
{
    WeightLossInput in = man();
    in.intake = 2500;
    const WeightLossResult r = calculate(in, kToday);
    ASSERT_EQ(r.end, End::OverLimit);
    EXPECT_EQ(r.days, 10001);
    EXPECT_EQ(r.caption, "After 10000 days you will weigh");
    EXPECT_EQ(r.value, "279.4");
    EXPECT_GT(num::val(r.value), 180);
    EXPECT_TRUE(r.finalBodyFat.isEmpty());
    EXPECT_FALSE(r.date);
}

TEST(WeightLoss, BodyFatFloorForMenAndWomen)
{
    WeightLossInput in = man();
    in.targetLb = 150;
    in.bodyFat = 5;
    WeightLossResult r = calculate(in, kToday);
    ASSERT_EQ(r.end, End::BelowMinimum);
    EXPECT_EQ(r.message,
              "This goal is not achievable because your body fat will drop below the minimum safe value of 3%");
    EXPECT_EQ(r.bodyFatToday, QString("5")); // written before the projection stopped
    EXPECT_EQ(r.days, 49);
    EXPECT_TRUE(r.value.isEmpty());

    WeightLossInput woman;
    woman.male = false;
    woman.age = 30;
    woman.heightFt = 5;
    woman.heightIn = 5;
    woman.weightLb = 140;
    woman.targetLb = 120;
    woman.intake = 1300;
    woman.bodyFat = 14;
    r = calculate(woman, kToday);
    ASSERT_EQ(r.end, End::BelowMinimum);
    EXPECT_EQ(r.message,
              "This goal is not achievable because your body fat will drop below the minimum safe value of 12%");
    EXPECT_EQ(r.days, 131);

    // A woman's 12% floor is not applied to a man with the same figures.
    woman.male = true;
    EXPECT_EQ(calculate(woman, kToday).end, End::GoalReached);
}

TEST(WeightLoss, BodyFatFromMeasurements)
{
    WeightLossInput in = man();
    in.knownBodyFat = false;
    in.targetLb = 180; // no day: the body fat stays today's
    in.abdomenIn = 34;
    in.neckIn = 15;
    in.hipsIn = 50; // a man's hips do not count
    WeightLossResult r = calculate(in, kToday);
    ASSERT_EQ(r.end, End::GoalReached);
    EXPECT_NEAR(r.bodyFat, 17.4347, 0.001);
    EXPECT_EQ(r.bodyFatToday, num::str(r.bodyFat));

    in.male = false;
    in.heightIn = 5;
    in.abdomenIn = 30;
    in.neckIn = 13;
    in.hipsIn = 38;
    r = calculate(in, kToday);
    ASSERT_EQ(r.end, End::GoalReached);
    EXPECT_NEAR(r.bodyFat, 28.2574, 0.001);
}

// Input the formulas cannot use ends in the message, never in a result made
// of infinities or not-a-number.
TEST(WeightLoss, UnusableInputIsReported)
{
    struct Case {
        const char *what;
        std::function<void(WeightLossInput &)> change;
        bool bodyFatWritten;
        bool inRequirementMode = true; // unusable for the requirement as well
    } cases[] = {
        {"zero measurements", [](WeightLossInput &in) { in.knownBodyFat = false; }, false},
        {"abdomen equal to neck",
         [](WeightLossInput &in) { in.knownBodyFat = false; in.abdomenIn = 15; in.neckIn = 15; }, false},
        {"abdomen below neck",
         [](WeightLossInput &in) { in.knownBodyFat = false; in.abdomenIn = 14; in.neckIn = 15; }, false},
        {"zero height",
         [](WeightLossInput &in) {
             in.knownBodyFat = false; in.abdomenIn = 34; in.neckIn = 15; in.heightFt = 0; in.heightIn = 0;
         }, false},
        {"negative height",
         [](WeightLossInput &in) { in.knownBodyFat = false; in.abdomenIn = 34; in.neckIn = 15; in.heightFt = -5; },
         false},
        {"woman without hips and abdomen",
         [](WeightLossInput &in) { in.male = false; in.knownBodyFat = false; in.neckIn = 13; }, false},
        {"age beyond 16 bits", [](WeightLossInput &in) { in.age = 40000; }, false},
        {"age rounding beyond 16 bits", [](WeightLossInput &in) { in.age = 32767.5; }, false},
        {"negative age beyond 16 bits", [](WeightLossInput &in) { in.age = -40000; }, false},
        {"weight beyond single precision", [](WeightLossInput &in) { in.weightLb = 1e39; }, false},
        // A weight a Single holds whose requirement it does not hold.
        {"requirement beyond single precision", [](WeightLossInput &in) { in.weightLb = 1e38; }, true},
        // No body weighs, measures or has lived 0 or less, as the sums take them.
        {"zero weight", [](WeightLossInput &in) { in.weightLb = 0; }, false},
        {"negative weight", [](WeightLossInput &in) { in.weightLb = -180; }, false},
        {"weight a Single takes as 0", [](WeightLossInput &in) { in.weightLb = 1e-50; }, false},
        {"zero height, body fat typed", [](WeightLossInput &in) { in.heightFt = 0; in.heightIn = 0; }, false},
        {"feet and inches that add up to less than 0",
         [](WeightLossInput &in) { in.heightFt = 1; in.heightIn = -13; }, false},
        {"zero age", [](WeightLossInput &in) { in.age = 0; }, false},
        {"negative age", [](WeightLossInput &in) { in.age = -30; }, false},
        {"age that rounds to 0 years", [](WeightLossInput &in) { in.age = 0.4; }, false},
        {"infinite intake", [](WeightLossInput &in) { in.intake = HUGE_VAL; }, false},
        {"exercise beyond single precision", [](WeightLossInput &in) { in.exercise[1].minutes = 1e38; }, false},
        // A body fat no body has, typed or measured, is projected from in
        // neither mode; the requirement needs no body fat.
        {"typed body fat of 150", [](WeightLossInput &in) { in.bodyFat = 150; }, false, false},
        {"typed body fat of 100", [](WeightLossInput &in) { in.bodyFat = 100; }, false, false},
        {"typed body fat of 0", [](WeightLossInput &in) { in.bodyFat = 0; }, false, false},
        {"typed body fat below 0", [](WeightLossInput &in) { in.bodyFat = -5; }, false, false},
        {"measured body fat of 226 %",
         [](WeightLossInput &in) { in.knownBodyFat = false; in.abdomenIn = 1000; in.neckIn = 16; }, false},
        {"measured body fat of -86 %",
         [](WeightLossInput &in) { in.knownBodyFat = false; in.abdomenIn = 16.5; in.neckIn = 16; }, false},
        // A projection whose body fat leaves 0..100 %: 99.9 % of 180 lb
        // passes 100 % on the way to 170 lb, as the lean mass runs out.
        {"body fat projected past 100 %", [](WeightLossInput &in) { in.bodyFat = 99.9; }, true, false},
        // A day's loss larger than the whole body.
        {"weight projected below 0",
         [](WeightLossInput &in) { in.bodyFat = 80; in.exercise[2].minutes = 1e6; }, true, false},
    };
    for (const Case &c : cases) {
        for (bool requirementMode : {false, true}) {
            WeightLossInput in = man();
            c.change(in);
            in.requirementMode = requirementMode;
            const WeightLossResult r = calculate(in, kToday);
            const bool measuring = !in.knownBodyFat;
            if (requirementMode && (measuring || !c.inRequirementMode))
                continue; // the requirement needs no body fat
            SCOPED_TRACE(testing::Message() << c.what << (requirementMode ? " (requirement)" : ""));
            EXPECT_EQ(r.end, End::Failed);
            EXPECT_EQ(r.message, "Please fill in all data (check body fat)");
            EXPECT_EQ(bool(r.bodyFatToday), c.bodyFatWritten && !requirementMode);
            EXPECT_TRUE(r.value.isEmpty());
        }
    }

    // Body fats just inside the bounds are body fats (here for a goal that
    // takes no day).
    for (double fat : {0.01, 99.9}) {
        WeightLossInput in = man();
        in.bodyFat = fat;
        in.targetLb = in.weightLb;
        EXPECT_EQ(calculate(in, kToday).end, End::GoalReached) << fat;
    }

    // The largest 16-bit ages, and the least age of a whole year, are still ages.
    WeightLossInput in = requirementOf(man());
    for (double age : {32767.0, 32766.5, 0.6}) {
        in.age = age;
        EXPECT_EQ(calculate(in, kToday).end, End::Requirement) << age;
    }
}

// --- goal date -----------------------------------------------------------------------

TEST(GoalDate, CountsCalendarDaysWithLeapDays)
{
    struct Case {
        QDate today;
        int days;
        GoalDate expected;
    } cases[] = {
        {QDate(2025, 12, 20), 11, {12, 31, 2025}},
        {QDate(2025, 12, 20), 12, {1, 1, 2026}},    // across December
        {QDate(2025, 12, 1), 101, {3, 12, 2026}},
        {QDate(2026, 1, 31), 31, {3, 3, 2026}},
        {QDate(2026, 12, 13), 457, {3, 14, 2028}},  // across 2/29/2028
        {QDate(2024, 2, 20), 9, {2, 29, 2024}},
        {QDate(2024, 2, 20), 10, {3, 1, 2024}},
        {QDate(2024, 2, 29), 365, {2, 28, 2025}},
        {QDate(2100, 2, 28), 1, {3, 1, 2100}},      // a century year without 2/29
        {QDate(2000, 2, 28), 1, {2, 29, 2000}},     // one with it
        {QDate(2026, 3, 15), 10000, {7, 31, 2053}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.today.toString(Qt::ISODate).toStdString() << " + " << c.days);
        const std::optional<GoalDate> d = goalDate(c.today, c.days);
        ASSERT_TRUE(d);
        EXPECT_EQ(*d, c.expected);
    }
    EXPECT_FALSE(goalDate(kToday, 0));
}
