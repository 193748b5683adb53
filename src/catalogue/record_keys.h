#pragma once
// A new ingredient, entree or spice is numbered as the ID base of its kind
// plus the autonumber key the database gives its new row. Records can hold
// IDs the counter has not reached yet (imported by a synchronization, or
// shipped on keys below their IDs): the counter is moved past them, so that
// the next row's ID is free and an add never fails on a taken ID.
#include <QString>

namespace db { class Connection; }

namespace recordkeys {

// The record IDs an addition (or a synchronization) may give a new record
// of a kind (1 ingredients, 2 entrees, 3 spices): ingredients 1..9999,
// entrees 10000..24999, spices 25000..29999. The entree editor's scratch
// record, 30000, is in none of them.
struct IDRange {
    int first, last;
    bool holds(long long id) const { return id >= first && id <= last; }
};
IDRange newIDs(int kind);

// Inside the caller's operation: moves the key counter of `table` forward
// while the ID the next row would get (base + key) is held by a row of the
// table. The next row appended then gets the first free such ID.
void skipTakenIDs(db::Connection &conn, const QString &table, const QString &idField, int base);

} // namespace recordkeys
