#pragma once
// A full-size database for the benchmarks: 10000 ingredients, 15000
// entrees of 24 lines each, 5000 spices and the lookup lists.
#include <QString>

namespace bench {

struct BigDbSize {
    int ingredients = 10000;
    int entrees = 15000;
    int spices = 5000;
    int linesPerEntree = 24;
    // First record ID of each kind (an update file's new records lie higher).
    int firstIngredientID = 0;
    int firstEntreeID = 10000;
    int firstSpiceID = 25000;
};

// Makes the database at path (from the real layout); the settings row says
// the one-time fix-up has not run yet. Returns false with a reason.
bool makeBigDb(const QString &path, const BigDbSize &size = {}, QString *error = nullptr);

// Makes it once per run in a temporary folder and returns its path; copy it
// before a benchmark that writes.
QString sharedBigDb();

} // namespace bench
