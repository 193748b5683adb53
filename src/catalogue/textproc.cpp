#include "textproc.h"
#include "platform/numbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

bool EscapeQuotes(QString &text)
{
    if (!text.contains(u'\''))
        return false;
    QString out;
    out.reserve(text.size() + 8);
    bool changed = false;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        out += c;
        if (c != u'\'')
            continue;
        const bool before = i > 0 && text[i - 1] == u'\'';
        const bool after = i + 1 < n && text[i + 1] == u'\'';
        if (!before && !after) {
            out += u'\'';
            changed = true;
        }
    }
    if (changed)
        text = out;
    return changed;
}

void RemoveWord(QString &text, const QString &word)
{
    if (word.isEmpty() || text.isEmpty())
        return;
    const int p = text.indexOf(word, 0, Qt::CaseInsensitive);
    if (p < 0)
        return;
    const QString before = text.left(p);
    if (p + word.size() < text.size()) {
        text = before + text.mid(p + word.size());
    } else {
        text = before.endsWith(u' ') ? before.chopped(1) : before;
    }
}

// Calendar day number of month/day/year. A month outside 1..12 is carried
// into the year and the day is counted on from the first of that month, so
// every input has a number. The calendar repeats every 400 years, which lets
// any year be counted through a year that QDate holds.
static long long dayNumber(long long month, long long day, long long year)
{
    long long m0 = month - 1;
    long long y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    m0 -= (y - year) * 12;
    constexpr long long kCycleYears = 400, kCycleDays = 146097;
    const long long offset = y - 2000;
    const long long cycles = offset >= 0 ? offset / kCycleYears : -((kCycleYears - 1 - offset) / kCycleYears);
    const QDate first(int(2000 + offset - cycles * kCycleYears), int(m0 + 1), 1);
    return first.toJulianDay() + cycles * kCycleDays + day - 1;
}

int32_t DaysSince(int month, int day, int year, const QDate &today)
{
    const long long d = today.toJulianDay() - dayNumber(month, day, year);
    return int32_t(std::clamp<long long>(d, INT32_MIN, INT32_MAX));
}

double CutTo(double value, int digits)
{
    const double v = num::snap(value);
    if (!std::isfinite(v))
        return v;
    // v is the double nearest to its decimal: scaled by 10^digits it is a
    // whole number up to the last bits exactly when that decimal has no more
    // digits than kept; otherwise it is cut towards minus infinity.
    const double scale = std::pow(10.0, std::max(digits, 0));
    const double x = v * scale;
    const double whole = std::nearbyint(x);
    const double kept = std::fabs(x - whole) <= std::fabs(x) * 0x1p-50 ? whole : std::floor(x);
    return kept / scale + 0.0; // a zero has no sign
}

double RoundTo(double value, int digits)
{
    if (digits > 0)
        return CutTo(value, digits);
    const double v = num::snap(value);
    const double whole = std::floor(v);
    return (v - whole >= 0.5 ? whole + 1 : whole) + 0.0; // a zero has no sign
}

double RestOfShares(double a, double b)
{
    // Whole numbers of tenths, which doubles add and subtract exactly.
    auto tenths = [](double share) { return std::nearbyint(CutTo(share, 1) * 10); };
    return (1000 - tenths(a) - tenths(b)) / 10 + 0.0;
}
