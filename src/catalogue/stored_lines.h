#pragma once
// A line change rewrites an entree's lines from the copy this program holds
// in memory. Another program (or a copy of this one on another computer)
// may have changed the stored lines since this one loaded them: writing
// then would remove or overwrite its lines. Each line change therefore checks, inside its
// operation (which holds the write lock), that the stored lines are the ones
// it holds, and writes nothing when they are not.
#include "catalogue.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace db { class Connection; }

namespace storedlines {

// The entree's stored lines are not those this copy holds.
struct Changed : std::runtime_error {
    Changed();
    QString message;
};

// Reads entree id's stored line count and lines 1..count and throws Changed
// unless the count is `count` and each line equals line(k) (the amount, unit,
// text and item; the grocery category is the catalogue's own).
void require(db::Connection &conn, int id, int count, const std::function<EntreeLines::Line(int)> &line);

// The same against the lines the catalogue holds for the entree.
void require(db::Connection &conn, const Catalogue &cat, int id);

} // namespace storedlines
