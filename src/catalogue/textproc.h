#pragma once
// Shared text and date procedures used by several windows.
#include <QDate>
#include <QString>
#include <cstdint>

// Doubles each lone apostrophe of the text. Returns true (and rewrites the
// text) exactly when it doubled at least one; a run of two or more
// apostrophes is left as it is.
bool EscapeQuotes(QString &text);

// Removes the first occurrence of word from text, ignoring case. When the
// word ends the text, the one space before it goes too.
void RemoveWord(QString &text, const QString &word);

// Calendar days from month/day/year to today, leap days included.
// A date later than today gives a negative count; a month outside 1..12 is
// carried into the year. Always returns.
int32_t DaysSince(int month, int day, int year, const QDate &today);

// At 0 digits: rounds half up (2.5 -> 3, -2.5 -> -2). At 1 or more digits:
// cuts off towards minus infinity at that many decimals (12.37 at 1 digit
// is 12.3, -1.25 is -1.3). Both work on the decimal the value stands for
// (num::snap): 4.6899996 at 2 digits is 4.69, 0.29 is 0.29, and 1.4999999
// rounds as 1.5, while 2399.499 rounds to 2399. A zero comes back as 0,
// never -0.
double RoundTo(double value, int digits);

// Cuts off towards minus infinity at that many decimals, 0 included
// (1379.86 at 0 digits is 1379), on the value's decimal as RoundTo does.
double CutTo(double value, int digits);

// What is left of 100 percent after two shares, each cut to the tenths it
// is shown with, worked out in those tenths: 64.4 and 35.6 leave 0 (not
// -0.1 from the doubles' rounding), 20.05 and 30.05 leave 50. May be
// negative when the two shares add up to more than 100.
double RestOfShares(double a, double b);
