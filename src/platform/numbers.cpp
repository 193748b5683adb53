#include "numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace num {

namespace {

// The C library's printf and strtod follow the user's locale (a decimal
// comma in many); these never do.
int printG(char *buf, size_t size, int precision, double v)
{
    const auto r = std::to_chars(buf, buf + size - 1, v, std::chars_format::general, precision);
    *r.ptr = '\0';
    return int(r.ptr - buf);
}

int printF(char *buf, size_t size, int decimals, double v)
{
    const auto r = std::to_chars(buf, buf + size - 1, v, std::chars_format::fixed, decimals);
    *r.ptr = '\0';
    return int(r.ptr - buf);
}

double readDouble(const char *s)
{
    if (*s == '+')
        ++s;
    double v = 0;
    const char *end = s + std::char_traits<char>::length(s);
    const auto r = std::from_chars(s, end, v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: what strtod gives.
        const bool negative = *s == '-';
        const char *e = s;
        while (e < end && *e != 'e' && *e != 'E')
            ++e;
        const bool tiny = e < end && e[1] == '-';
        v = tiny ? 0.0 : HUGE_VAL;
        if (negative)
            v = -v;
    }
    return v;
}

// Length of the number at the start of s (after blanks), 0 when none.
int scanNumber(const QString &s, int from, int *endOut)
{
    int i = from;
    const int n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    int digits = 0;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) { ++i; ++digits; }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) { ++i; ++digits; }
    }
    if (digits == 0)
        return 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        int expDigits = 0;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) { ++j; ++expDigits; }
        if (expDigits > 0)
            i = j;
    }
    *endOut = i;
    return i - from;
}

QString trimmedExponent(const char *buf)
{
    // printf's %g writes "1e-05"; keep the shorter "1E-05" style of the data.
    QString s = QString::fromLatin1(buf);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

QString shortest(double v, int maxDigits)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (v == 0)
        return QStringLiteral("0");
    char buf[64];
    // Use the fewest digits that give back the same value at this precision.
    for (int p = 1; p <= maxDigits; ++p) {
        printG(buf, sizeof buf, p, v);
        const double back = readDouble(buf);
        const bool same = maxDigits <= 7 ? float(back) == float(v) : back == v;
        if (same)
            break;
    }
    const double a = std::fabs(v);
    if (a >= 1e-5 && a < 1e15) {
        // Plain decimal form.
        const double back = readDouble(buf);
        int sig = 0;
        for (const char *c = buf; *c && *c != 'e' && *c != 'E'; ++c)
            if (*c >= '0' && *c <= '9') ++sig;
        const int intDigits = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 0;
        int decimals = std::max(0, sig - intDigits);
        if (a < 1) {
            // Leading zeros after the point do not count as significant.
            const int lead = -int(std::floor(std::log10(a))) - 1;
            decimals = lead + sig;
        }
        printF(buf, sizeof buf, std::min(decimals, 20), back);
        QString s = QString::fromLatin1(buf);
        if (s.contains(u'.')) {
            while (s.endsWith(u'0')) s.chop(1);
            if (s.endsWith(u'.')) s.chop(1);
        }
        if (s == QLatin1String("-0"))
            s = QStringLiteral("0");
        return s;
    }
    return trimmedExponent(buf);
}

} // namespace

double val(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    int end = 0;
    if (scanNumber(text, i, &end) == 0)
        return 0;
    return readDouble(text.mid(i, end - i).toLatin1().constData());
}

bool isNumber(const QString &text)
{
    const QString t = text.trimmed();
    int end = 0;
    return !t.isEmpty() && scanNumber(t, 0, &end) == t.size();
}

QString str(float value) { return shortest(double(value), 7); }
QString strD(double value) { return shortest(value, 15); }
QString str(int value) { return QString::number(value); }

QString signedStr(double value, bool single)
{
    const QString s = single ? str(float(value)) : strD(value);
    return value >= 0 ? QLatin1Char(' ') + s : s;
}

double widen(float value)
{
    if (!std::isfinite(value) || value == 0)
        return double(value);
    // Sums read the same stored numbers over and over (a week of meals, the
    // entrees that use one ingredient): the decimals found last are kept by
    // the Single's bits, which are never 0 here, so 0 marks an empty place.
    struct Known {
        uint32_t bits = 0;
        double decimal = 0;
    };
    static thread_local std::array<Known, 4096> known{};
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    Known &k = known[(bits * 2654435761u) >> 20];
    if (k.bits == bits)
        return k.decimal;
    // The shortest text that reads back as the same Single, read as a double.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, value);
    *r.ptr = '\0';
    k = {bits, readDouble(buf)};
    return k.decimal;
}

namespace {

// The shortest decimal within `near` of the value (near > 0, value finite
// and not 0).
double shortestWithin(double value, double near)
{
    // The fewest significant digits whose rounding lies that near are found
    // by arithmetic; the decimal of that many digits is then read exactly.
    static const std::array<double, 23> tens = [] {
        std::array<double, 23> t{};
        double x = 1;
        for (double &v : t) {
            v = x;
            x *= 10;
        }
        return t;
    }();
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    for (int p = 1; p <= 17; ++p) {
        const int decimals = p - 1 - exponent;
        const double scale = std::abs(decimals) < int(tens.size())
                                 ? (decimals >= 0 ? tens[size_t(decimals)] : 1 / tens[size_t(-decimals)])
                                 : std::pow(10.0, decimals);
        if (std::fabs(std::nearbyint(value * scale) / scale - value) <= near) {
            char buf[64];
            printG(buf, sizeof buf, p, value);
            return readDouble(buf);
        }
    }
    return value;
}

} // namespace

double snap(double value)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    return shortestWithin(value, std::fabs(value) * kSingleStep);
}

double snap(double value, double size)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    const double near = std::max(std::fabs(value), std::fabs(size)) * kSingleStep;
    if (std::fabs(value) <= near)
        return 0;
    return shortestWithin(value, near);
}

double intPart(double value) { return std::floor(value); }

double roundHalfEven(double value) { return std::nearbyint(value); }

bool fitsInteger(double value)
{
    const double r = roundHalfEven(value);
    return std::isfinite(r) && r >= -32768.0 && r <= 32767.0;
}

bool fitsSingle(double value)
{
    return std::isfinite(value) && std::fabs(value) <= double(std::numeric_limits<float>::max());
}

bool takes(Field field, double value)
{
    return value >= 0 && (field == Field::Integer ? fitsInteger(value) : fitsSingle(value));
}

namespace {

// True when the number text is below 0 as it is written: a minus sign and
// a digit other than 0 before any exponent. "-1e-400" is below 0 though it
// is too small for a double and reads as -0, which compares equal to 0;
// "-0" and "-0.00" are not below 0.
bool writtenBelowZero(const QString &number)
{
    if (!number.startsWith(u'-'))
        return false;
    for (const QChar c : number) {
        if (c == u'e' || c == u'E')
            break;
        if (c >= u'1' && c <= u'9')
            return true;
    }
    return false;
}

} // namespace

bool holds(Field field, const QString &text)
{
    if (!isNumber(text))
        return false;
    const QString number = text.trimmed();
    return !writtenBelowZero(number) && takes(field, val(number));
}

QString range(Field field)
{
    const QString most = field == Field::Integer ? str(32767) : str(std::numeric_limits<float>::max());
    return QStringLiteral("from 0 to %1").arg(most);
}

int16_t toInteger(double value)
{
    if (!fitsInteger(value))
        throw Overflow();
    return int16_t(roundHalfEven(value));
}

static int16_t checked(long v)
{
    if (v < -32768 || v > 32767)
        throw Overflow();
    return int16_t(v);
}

int16_t add16(int a, int b) { return checked(long(a) + b); }
int16_t mul16(int a, int b) { return checked(long(a) * b); }

} // namespace num
