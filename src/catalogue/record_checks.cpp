/*
 * Range checks a stored record must pass before it is loaded. Each check throws db::Error naming
 * the source, row and field, so a refused value ends the load with a message that points at it.
 * lineItemOf wraps the lenient line reader and turns its -1 into such an error.
 */
#include "record_checks.h"
#include "catalogue.h"
#include "platform/db.h"
#include "platform/numbers.h"

namespace recordcheck {

int lineItem(std::string_view v) { return EntreeLines::readItem(v); }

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
