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
// cuts off towards minus infinity at that many decimals, working on the
// value's shortest decimal text (a Single's at 7 digits, a Double's at 15),
// so RoundTo(0.29, 2) is 0.29 and 12.37 at 1 digit is 12.3.
double RoundTo(float value, int digits);
double RoundTo(double value, int digits);
