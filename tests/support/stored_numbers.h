#pragma once
// Stored Singles as every sum takes them, one table for the day, the
// weekly planner and its menu, the entree editor and the ingredient
// editor's recount of the entrees.
//
// Each case: a number stored in a record (its fat and its sodium), an
// amount of the record taken against a serving size (a Single as well),
// the decimal the sum stands for (amount / size x stored, worked out with
// the decimals a person reads), and the figures shown for it: fat cut to
// tenths, sodium rounded to a whole number, and a figure cut to a whole
// number (the weekly menu workbook).
struct StoredNumberCase {
    float stored;
    const char *amount;
    float size;
    double decimal;
    const char *tenths, *whole;
    double cutWhole;
};

inline constexpr StoredNumberCase kStoredNumberCases[] = {
    {799.833f, "3", 1, 2399.499, "2399.4", "2399", 2399}, // not 2400
    {29.99999f, "1", 1, 29.99999, "29.9", "30", 29},
    {4.999999f, "1", 1, 4.999999, "4.9", "5", 4},
    {5.000001f, "1", 1, 5.000001, "5", "5", 5},
    {2500.001f, "1", 1, 2500.001, "2500", "2500", 2500},
    {0.67f, "7", 1, 4.69, "4.6", "5", 4},
    {0.3333333f, "3", 1, 1, "1", "1", 1},       // a stored third, one step below 1
    {1.5f, "0.9", 0.45f, 3, "3", "3", 3},       // 0.9 / 0.45 is 2
    {2.1f, "2.1", 0.3f, 14.7, "14.7", "15", 14}, // 14.699998 from the Singles' binary values
};
