#include "record_keys.h"
#include "catalogue.h"
#include "platform/db.h"

namespace recordkeys {

IDRange newIDs(int kind)
{
    static_assert(kLastSpiceID < kScratchEntreeID);
    switch (kind) {
    case 1: return {1, kLastIngredientID}; // 0 is no record: a line's item 0 is none
    case 2: return {kFirstEntreeID, kLastEntreeID};
    default: return {kFirstSpiceID, kLastSpiceID};
    }
}

void skipTakenIDs(db::Connection &conn, const QString &table, const QString &idField, int base)
{
    // The next key is one past the larger of the counter and the highest
    // key in use; each step past a taken ID needs a row holding it, so the
    // walk ends within the table's row count.
    conn.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, 0 "
                                "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)"),
                 {table});
    conn.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ("
                                "WITH RECURSIVE next(k) AS ("
                                "SELECT MAX(IFNULL((SELECT seq FROM sqlite_sequence WHERE name = ?1), 0), "
                                "IFNULL((SELECT MAX([Key]) FROM %1), 0)) "
                                "UNION ALL SELECT k + 1 FROM next WHERE EXISTS "
                                "(SELECT 1 FROM %1 WHERE %2 = ?2 + k + 1)) "
                                "SELECT MAX(k) FROM next) WHERE name = ?1")
                     .arg(db::bracket(table), db::bracket(idField)),
                 {table, base});
}

} // namespace recordkeys
