#include "record_checks.h"
#include "catalogue.h"
#include "platform/db.h"
#include "platform/numbers.h"

namespace recordcheck {

int lineItem(std::string_view v)
{
    size_t i = 0;
    while (i < v.size() && v[i] == ' ')
        ++i;
    long n = 0;
    bool digits = false;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        digits = true;
        if (n > kMaxRecordID)
            return -1;
    }
    if (i == v.size())
        return digits ? int(n) : 0;
    // Anything unusual (a sign, a fraction, an exponent): the general reading.
    const double d = num::roundHalfEven(num::val(QString::fromUtf8(v.data(), qsizetype(v.size()))));
    return d < 0 || d > kMaxRecordID ? -1 : int(d);
}

void recordID(int id, const QString &source, int row, const QString &field)
{
    if (id < 0 || id > kMaxRecordID)
        throw db::Error(QStringLiteral("The record ID %1 is outside 0..30000.").arg(id), source, row, field);
}

void storeSection(int section, const QString &source, int row, const QString &field)
{
    if (section < 0 || section > kMaxStoreSection)
        throw db::Error(QStringLiteral("The store section %1 is outside 0..1000.").arg(section), source, row, field);
}

void lineCount(int lines, const QString &source, int row, const QString &field)
{
    if (lines > kMaxLines)
        throw db::Error(QStringLiteral("%1 ingredient lines; an entree holds at most 24.").arg(lines), source, row,
                        field);
}

int lineItemOf(std::string_view text, const QString &source, int row, int line)
{
    const int ref = lineItem(text);
    if (ref < 0)
        throw db::Error(QStringLiteral("The line item %1 is outside 0..30000.")
                            .arg(QString::fromUtf8(text.data(), qsizetype(text.size()))),
                        source, row, QStringLiteral("Ingredient %1").arg(line));
    return ref;
}

} // namespace recordcheck
