#include "fitness_calc.h"
#include "platform/numbers.h"

#include <cmath>

namespace fitness {

const char *const kTooOld = "Which Biblical character are you?";
const char *const kTimeMachine = "So, you have a time machine, eh?";

const char *const kDangerousIntake = "This is a dangerous amount of calories. Please enter a value greater than 1200!";
const char *const kFillInAllData = "Please fill in all data (check body fat)";
const char *const kBelowMinimumMen =
    "This goal is not achievable because your body fat will drop below the minimum safe value of 3%";
const char *const kBelowMinimumWomen =
    "This goal is not achievable because your body fat will drop below the minimum safe value of 12%";
const char *const kRequirementCaption = "Your daily calorie requirement (to maintain your current weight) is:";
const char *const kOverLimitCaption = "After 10000 days you will weigh";
const char *const kDaysCaption = "Number of days it will take to reach your goal";

// --- Target heart rate ------------------------------------------------------

HeartRateRange targetHeartRate(double age)
{
    HeartRateRange r{QStringLiteral("0"), QStringLiteral("0"), {}};
    if (age >= 224) {
        r.message = QString::fromLatin1(kTooOld);
    } else if (age >= 0) {
        if (age != 0) {
            // Each product is a double before it is taken downward.
            const double upper = (225 - age) * 0.8;
            const double lower = (225 - age) * 0.6;
            r.max = num::str(int(std::floor(upper)));
            r.min = num::str(int(std::floor(lower)));
        }
    } else {
        r.message = QString::fromLatin1(kTimeMachine);
    }
    return r;
}

// --- Weight loss --------------------------------------------------------------

namespace {

// Input the sums cannot work with: a logarithm of a number that is not
// positive, a division by zero, a value beyond single precision, an age
// beyond the 16-bit range, a body no one has (a weight, height or age of 0
// or less, a body fat outside 0 to 100 %).
struct Unusable {};

// A value kept in single precision; one that a Single does not hold is
// unusable.
float sng(double v)
{
    if (!num::fitsSingle(v))
        throw Unusable{};
    return float(v);
}

float checked(float f)
{
    if (!std::isfinite(f))
        throw Unusable{};
    return f;
}

// Harris-Benedict with weight in kg and height in cm, exercise added.
double requirementAt(bool male, float w, float h, int16_t age, float exercise)
{
    if (male)
        return 66.473 + 13.7516 * w + 5.0033 * h - 6.755 * age + exercise;
    return 655.0955 + 9.5634 * w + 1.8496 * h - 4.6756 * age + exercise;
}

// The U.S. Navy body-fat formulas, measurements and height in centimetres.
float measuredBodyFat(const WeightLossInput &in, float height)
{
    const double hips = in.hipsIn * 2.54;
    const double abdomen = in.abdomenIn * 2.54;
    const double neck = in.neckIn * 2.54;
    const double girth = in.male ? abdomen - neck : abdomen + hips - neck;
    if (!(girth > 0) || !(height > 0))
        throw Unusable{};
    const double denominator = in.male
        ? 1.0324 - 0.19077 * std::log10(girth) + 0.15456 * std::log10(double(height))
        : 1.29579 - 0.35004 * std::log10(girth) + 0.221 * std::log10(double(height));
    if (denominator == 0 || !std::isfinite(denominator))
        throw Unusable{};
    return sng(495 / denominator - 450);
}

} // namespace

float exerciseCalories(const std::array<ExerciseRow, 3> &rows)
{
    double m[3];
    for (int k = 0; k < 3; ++k)
        m[k] = rows[k].weekly ? rows[k].minutes / 7 : rows[k].minutes;
    return float(4 * m[0] + 8 * m[1] + 8 * m[2]);
}

WeightLossResult calculate(const WeightLossInput &in, const QDate &today)
{
    WeightLossResult res;
    try {
        // Inputs: pounds to kilograms, feet and inches to centimetres.
        float w = sng(in.weightLb / 2.2);
        const float target = sng(in.targetLb / 2.2);
        const float height = sng((in.heightFt * 12 + in.heightIn) * 2.54);
        if (!num::fitsInteger(in.age))
            throw Unusable{};
        const int16_t age = num::toInteger(in.age);
        const float intake = sng(in.intake);
        const float minimumFat = in.male ? 3.0f : 12.0f;

        if (intake < 1200) {
            res.end = WeightLossResult::End::Refused;
            res.message = QString::fromLatin1(kDangerousIntake);
            return res;
        }

        const float exercise = checked(exerciseCalories(in.exercise));
        // No body weighs, measures or has lived 0 or less, as the sums take
        // them (a weight too small for a Single is 0, an age is whole years).
        if (!(w > 0) || !(height > 0) || age <= 0)
            throw Unusable{};
        res.weightKg = w;

        if (in.requirementMode) {
            // Taken downward straight from the sum, not from a single-precision
            // copy of it (which may round up to the next whole number); a sum
            // that a Single does not hold is no body's requirement.
            res.requirement = requirementAt(in.male, w, height, age, exercise);
            if (!num::fitsSingle(res.requirement))
                throw Unusable{};
            res.end = WeightLossResult::End::Requirement;
            res.caption = QString::fromLatin1(kRequirementCaption);
            res.value = num::strD(std::floor(res.requirement));
            return res;
        }

        float fat = in.knownBodyFat ? sng(in.bodyFat) : measuredBodyFat(in, height);
        // No body is 0 % fat or less, nor 100 % or more: nothing is
        // projected from such a figure, typed or measured.
        if (!(fat > 0 && fat < 100))
            throw Unusable{};
        res.bodyFatToday = num::str(fat);
        res.bodyFat = fat;

        float lean = checked((100.0f - fat) * w / 100.0f);
        int days = 0;
        bool overLimit = false;
        while (w > target) {
            ++days;
            const float r = sng(requirementAt(in.male, w, height, age, exercise));
            if (days == 1)
                res.requirement = r;
            const double lossLb = (double(r) - double(intake)) / 3500;
            const double lossKg = lossLb / 2.2;
            // A quarter of each loss comes from the lean mass.
            lean = sng(lean - 0.25 * lossKg);
            w = sng(w - lossKg);
            if (!(w > 0))
                throw Unusable{};
            fat = checked((w - lean) / w * 100.0f);
            // A day whose body fat no body has ends the projection: nothing
            // is shown from it, however the days went before.
            if (!(fat > 0 && fat < 100))
                throw Unusable{};
            res.days = days;
            res.weightKg = w;
            res.bodyFat = fat;
            if (fat < minimumFat) {
                res.end = WeightLossResult::End::BelowMinimum;
                res.message = QString::fromLatin1(in.male ? kBelowMinimumMen : kBelowMinimumWomen);
                return res;
            }
            if (days > kDayLimit) {
                overLimit = true;
                break;
            }
        }
        res.days = days;

        if (overLimit) {
            res.end = WeightLossResult::End::OverLimit;
            res.caption = QString::fromLatin1(kOverLimitCaption);
            // Pounds with one decimal, cut.
            res.value = num::strD(std::floor(double(w) * 2.2 * 10) / 10);
            return res;
        }
        res.end = WeightLossResult::End::GoalReached;
        res.caption = QString::fromLatin1(kDaysCaption);
        res.value = num::str(days);
        res.finalBodyFat = num::str(std::floor(fat * 10.0f) / 10.0f);
        res.date = goalDate(today, days);
        return res;
    } catch (const Unusable &) {
    } catch (const num::Overflow &) {
    }
    res.end = WeightLossResult::End::Failed;
    res.message = QString::fromLatin1(kFillInAllData);
    return res;
}

std::optional<GoalDate> goalDate(const QDate &today, int days)
{
    if (days <= 0)
        return std::nullopt;
    const QDate d = today.addDays(days);
    return GoalDate{d.month(), d.day(), d.year()};
}

} // namespace fitness
