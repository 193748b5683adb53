#include "textproc.h"
#include "platform/numbers.h"

#include <QRegularExpression>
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

static long dayNumber(long month, long day, long year)
{
    // Carry a month outside 1..12 into the year.
    long m0 = month - 1;
    long y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    m0 -= (y - year) * 12;
    long days = y * 365 + day;
    for (int m = 1; m <= m0; ++m)
        days += kDaysInMonth[m];
    return days;
}

int32_t DaysSince(int month, int day, int year, const QDate &today)
{
    const long d = dayNumber(today.month(), today.day(), today.year()) - dayNumber(month, day, year);
    return int32_t(std::clamp<long>(d, INT32_MIN, INT32_MAX));
}

static double cutDecimalText(const QString &shortest, int digits)
{
    // shortest: plain decimal text (possibly with an exponent for extremes).
    if (shortest.contains(u'E') || shortest.contains(u'e')) {
        const double v = shortest.toDouble();
        const double scale = std::pow(10.0, digits);
        return std::floor(v * scale) / scale;
    }
    const bool negative = shortest.startsWith(u'-');
    const int dot = shortest.indexOf(u'.');
    if (dot < 0 || shortest.size() - dot - 1 <= digits)
        return shortest.toDouble();
    const QString kept = shortest.left(dot + 1 + digits);
    const QString dropped = shortest.mid(dot + 1 + digits);
    double v = kept.toDouble();
    const bool droppedNonZero = dropped.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (negative && droppedNonZero)
        v -= std::pow(10.0, -digits);
    // Back to the nearest double of the decimal result.
    return QString::number(v, 'f', digits).toDouble();
}

double CutTo(double value, int digits)
{
    return cutDecimalText(num::strD(num::snap(value)), std::max(digits, 0));
}

double RoundTo(double value, int digits)
{
    if (digits > 0)
        return CutTo(value, digits);
    const double v = num::snap(value);
    const double whole = std::floor(v);
    return v - whole >= 0.5 ? whole + 1 : whole;
}
