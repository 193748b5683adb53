#pragma once
// The checks a stored record must pass to be loaded: record IDs, store
// sections, line counts and line items. The loader refuses a database with
// them, and whatever adds records checks them the same way first, so that
// nothing it writes can make the next start fail.
#include <QString>
#include <string_view>

namespace db { class Recordset; }

namespace recordcheck {

constexpr int kMaxStoreSection = 1000;

// A line's item reference read as a whole number (leniently, as the lines
// are typed: "12", " 12", "12.0"); -1 when outside 0..30000.
int lineItem(std::string_view text);

// Each of these throws db::Error naming the source, row and field when the
// value is refused.
void recordID(int id, const QString &source, int row, const QString &field);       // 0..30000
void storeSection(int section, const QString &source, int row, const QString &field); // 0..1000
void lineCount(int lines, const QString &source, int row, const QString &field);   // at most 24
// The line item of line k, checked; returns it (0..30000).
int lineItemOf(std::string_view text, const QString &source, int row, int line);

} // namespace recordcheck
