#pragma once
// The date-cooked record shared by the planners: today becomes the date the
// given entrees were last cooked, in the database and in the catalogue.
#include <vector>

class AppState;

class EntreeDates {
public:
    // Writes today's month, day and year into [I1], [I2], [I3] of every
    // entree in entreeIDs, in one transaction, then into gLastMade, and shows
    // "Updated". A database failure shows the failed-write message and dates
    // nothing (database and gLastMade stay as they were). Returns success.
    static bool UpdateDates(AppState &st, const std::vector<int> &entreeIDs);
};
