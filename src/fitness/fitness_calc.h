#pragma once
// Arithmetic of the fitness tools, apart from their windows: the target
// heart rate range, and the weight-loss calculator (daily calorie
// requirement, body fat, the day-by-day projection to a goal weight and the
// date it is reached). The windows show the texts these functions return.
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace fitness {

// --- Target heart rate ------------------------------------------------------

extern const char *const kTooOld;       // age of 224 or more
extern const char *const kTimeMachine;  // negative age

struct HeartRateRange {
    QString max;     // caption of the upper bound
    QString min;     // caption of the lower bound
    QString message; // shown before the captions change; empty for none
};

// The range for an age in years (fractions allowed): 60% to 80% of
// 225 minus the age, each taken downward to a whole number.
HeartRateRange targetHeartRate(double age);

// --- Weight loss --------------------------------------------------------------

extern const char *const kDangerousIntake;
extern const char *const kFillInAllData;
extern const char *const kBelowMinimumMen;
extern const char *const kBelowMinimumWomen;
extern const char *const kRequirementCaption;
extern const char *const kOverLimitCaption;
extern const char *const kDaysCaption;

// The day count after which the projection gives up.
constexpr int kDayLimit = 10000;

struct ExerciseRow {
    double minutes = 0;
    bool weekly = false; // the minutes are per week, not per day
};

// What the calculator's boxes and options hold, the boxes read as numbers.
struct WeightLossInput {
    bool male = true;
    bool requirementMode = false; // only the daily calorie requirement
    bool knownBodyFat = true;     // the body fat is typed, not measured
    double age = 0;               // years
    double heightFt = 0, heightIn = 0;
    double weightLb = 0, targetLb = 0;
    double intake = 2000;         // kcal per day
    double bodyFat = 0;           // percent, when known
    double abdomenIn = 0, neckIn = 0, hipsIn = 0; // inches, when measured
    std::array<ExerciseRow, 3> exercise{};        // walking, strength training, cardiovascular
};

struct GoalDate {
    int month = 0, day = 0, year = 0;
    bool operator==(const GoalDate &) const = default;
};

struct WeightLossResult {
    enum class End {
        Refused,      // intake below 1200: message, nothing written
        Failed,       // unusable input, a body no one has among it (a weight, height or
                      // age of 0 or less; a body fat outside 0..100 %, typed, measured or
                      // reached on a day of the projection): message
        BelowMinimum, // the body fat would fall below the safe minimum: message
        Requirement,  // caption and value hold the daily requirement
        OverLimit,    // caption and value hold the weight after the day limit
        GoalReached,  // caption and value hold the days; finalBodyFat, date
    };
    End end = End::Failed;
    QString message;                     // the message to show, for the first three
    std::optional<QString> bodyFatToday; // written once a usable body fat is known, whatever follows
    QString caption, value;              // result caption and value
    QString finalBodyFat;                // body fat on the goal day, cut to one decimal
    std::optional<GoalDate> date;        // goal date; none when no day was needed

    // The figures behind the texts.
    double requirement = 0; // kcal per day at the starting weight (0 when no day was projected)
    int days = 0;
    float weightKg = 0;    // weight at the end of the projection
    float bodyFat = 0;     // body fat at the end of the projection (percent)
};

// One press of "Calculate".
WeightLossResult calculate(const WeightLossInput &in, const QDate &today);

// Kilocalories per day burnt by exercise: walking 4 per minute, strength
// training and cardiovascular exercise 8; weekly minutes count one seventh.
float exerciseCalories(const std::array<ExerciseRow, 3> &rows);

// The calendar date that lies `days` days after today, leap days included;
// none when days is 0 or less.
std::optional<GoalDate> goalDate(const QDate &today, int days);

} // namespace fitness
