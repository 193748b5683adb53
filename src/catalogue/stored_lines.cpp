/*
 * Compares an entree's stored line count and lines with the copy held in memory, and throws
 * Changed at the first difference. The catalogue overload passes the catalogue's count and a
 * reader of its lines.
 */
#include "stored_lines.h"
#include "platform/db.h"

#include <array>

namespace storedlines {

namespace {
const char *const kMessage = "This entree was changed by another program (or by a copy of Mensaro on another "
                             "computer), so nothing was saved. Restart the program to see the change.";
} // namespace

Changed::Changed() : std::runtime_error(kMessage), message(QString::fromLatin1(kMessage)) {}

void require(db::Connection &conn, int id, int count, const std::function<EntreeLines::Line(int)> &line)
{
    // Only lines up to kMaxLines are compared, but the stored count is checked against the
    // unclamped count.
    const int lines = std::clamp(count, 0, kMaxLines);
    db::Recordset rs(conn, QStringLiteral("Entree"), db::Recordset::SelectFields);
    const int cCount = rs.column(QStringLiteral("Number of Ingredients"));
    // Column indices are looked up before the row is opened: col[k][p] is part p of line k, and
    // index 0 of both is unused.
    std::array<std::array<int, 5>, kMaxLines + 1> col{};
    for (int k = 1; k <= lines; ++k)
        for (int p = 1; p <= 4; ++p)
            col[size_t(k)][size_t(p)] = rs.column(linePartField(p, k));
    rs.openWhere(QStringLiteral("Entree ID"), id);
    // A missing entree row counts as changed too.
    if (rs.eof() || rs.integer(cCount) != count)
        throw Changed();
    for (int k = 1; k <= lines; ++k) {
        const EntreeLines::Line held = line(k);
        for (int p = 1; p <= 4; ++p)
            if (rs.string(col[size_t(k)][size_t(p)]) != held[size_t(p)])
                throw Changed();
    }
}

void require(db::Connection &conn, const Catalogue &cat, int id)
{
    require(conn, id, cat.gNumIngr[size_t(id)], [&](int k) { return cat.gEntreeIngr.line(id, k); });
}

} // namespace storedlines
