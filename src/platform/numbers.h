#pragma once
// Number reading and writing shared by every window and every sum.
//
// The program keeps the number rules of its data: "Integer" is a 16-bit
// signed value with overflow checks, "Single" a 32-bit float, texts typed by
// the user are read leniently (a leading number, else 0) and numbers are
// always written with "." as the decimal point, whatever the locale.
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace num {

// Thrown where a conversion or 16-bit sum leaves the Integer range.
struct Overflow : std::runtime_error {
    Overflow() : std::runtime_error("Overflow") {}
};

// Lenient reading: leading blanks, an optional sign, digits with at most one
// ".", an optional exponent. Text that starts with no number reads as 0.
double val(const QString &text);

// True when the whole text (blanks around it allowed) is one number.
bool isNumber(const QString &text);

// Shortest text of a Single (up to 7 significant digits) and of a Double
// (up to 15), "." as the decimal point, no exponent for ordinary magnitudes.
QString str(float value);
QString strD(double value);
QString str(int value);
inline QString str(int16_t value) { return str(int(value)); }
inline QString str(long value) { return QString::number(value); }

// The same with one leading space in front of a non-negative number.
QString signedStr(double value, bool single = true);

// Numbers worked out from stored Singles: a person reading the stored
// numbers works with their decimals, 7 x 0.67 is 4.69 and 0.9 / 0.45 is 2.
// So every stored Single that enters a sum, product or quotient is read
// once as the decimal it shows (widen), and every amount or total the
// program shows, stores, cuts or compares is taken to its decimal (snap):
// the double arithmetic on those decimals strays from it by far less than
// a Single's step, while a stored third (0.3333333) times 3 is 0.9999999,
// one step below 1.
//
// widen: a Single as the decimal it shows (0.45f is 0.45, not 0.449999988).
double widen(float value);

// One step of a Single, relative to the value it is the step of (at most):
// the rounding a worked-out number may carry.
constexpr double kSingleStep = 0x1p-23;

// snap: the decimal a worked-out number stands for, the shortest one within
// one Single step of it: 4.6899999999999995 is 4.69, 0.9999999 is 1, while
// 2399.499, 29.99999, 5.000001, 12.37 and 1.4888889 keep their digits.
// Zero, infinities and NaN come back as they are.
double snap(double value);
// The same for a sum whose terms partly cancel: the rounding it carries is
// that of its terms, whose magnitudes add up to `size`, so a sum within one
// Single step of that size from 0 is 0 (0.1 x 5 - 0.5 is 0, not -2.8E-17).
double snap(double value, double size);

// Largest whole number not above the value.
double intPart(double value);

// Nearest whole number, halves to even.
double roundHalfEven(double value);

// Conversion to Integer: rounded half to even, then checked against
// -32768..32767 (throws Overflow).
int16_t toInteger(double value);
bool fitsInteger(double value);

// True when a Single holds the value: finite and at most 3.402823E+38
// either way (smaller magnitudes round, down to 0).
bool fitsSingle(double value);

// The number fields of the data, for the checks before a save. What the
// editors take into them is a figure (an amount, a nutrition figure, a
// serving size, a time), and no figure is below 0: a field takes a value
// from 0 up to the largest it holds. Every check and every message that
// states a range follows this one rule.
enum class Field { Single, Integer };
// True when the field takes the value: 0 or more (never below 0, not even
// by a fraction that rounds to 0) and within what the field holds.
bool takes(Field field, double value);
// True when the whole text (blanks around it allowed) is one number that
// the field takes.
bool holds(Field field, const QString &text);
// What the field takes: "from 0 to 32767" and the like.
QString range(Field field);

// 16-bit arithmetic with the overflow check of the Integer type.
int16_t add16(int a, int b);
int16_t mul16(int a, int b);

} // namespace num
