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

// Numbers worked out from stored Singles carry the Single's rounding: 7 x
// 0.67 comes out 4.6899996, 0.9 / 0.45 as 1.9999999. A person reading the
// same numbers works with their decimals and gets 4.69 and 2. Every amount
// or total the program shows, stores, cuts or compares is first taken back
// to that decimal:
//
// widen: a Single as the decimal it shows (0.45f is 0.45, not 0.449999988).
double widen(float value);
// snap: the decimal a worked-out number stands for, the shortest one within
// a few Single steps of it (2^-21 of the value): 4.6899996 is 4.69,
// 1.9999999 is 2, while 12.37, 1.4888889 or 0.3333333 keep their digits.
// Zero, infinities and NaN come back as they are.
double snap(double value);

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

// The number fields of the data, for the checks before a save.
enum class Field { Single, Integer };
// True when the whole text (blanks around it allowed) is one number that
// the field holds.
bool holds(Field field, const QString &text);
// What the field accepts: "from -32768 to 32767" and the like.
QString range(Field field);

// 16-bit arithmetic with the overflow check of the Integer type.
int16_t add16(int a, int b);
int16_t mul16(int a, int b);

} // namespace num
