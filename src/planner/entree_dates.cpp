/*
 * Records today as the date the given entrees were last cooked, first in the database and then in
 * the catalogue.
 */
#include "entree_dates.h"
#include "catalogue/messages.h"
#include "catalogue/state.h"
#include "platform/db.h"

bool EntreeDates::UpdateDates(AppState &st, const std::vector<int> &entreeIDs)
{
    const QDate today = st.today();
    // Slot 0 is unused, so date[n] lines up with [In] and with gLastMade[id][n] for n = 1..3.
    const int16_t date[4] = {0, int16_t(today.month()), int16_t(today.day()), int16_t(today.year())};
    try {
        db::Connection conn(st.dbPath());
        for (int id : entreeIDs)
            conn.updateFields(QStringLiteral("Entree"),
                              {{QStringLiteral("I1"), int(date[1])},
                               {QStringLiteral("I2"), int(date[2])},
                               {QStringLiteral("I3"), int(date[3])}},
                              QStringLiteral("Entree ID"), id);
        conn.close();
    } catch (const db::Error &e) {
        st.dialogs.message(db::failureText(e, QString::fromLatin1(kWriteFailed)));
        return false;
    }
    // Reached only after close returned. An ID outside 0..kMaxRecordID is written to the database
    // but not to gLastMade.
    for (int id : entreeIDs)
        if (id >= 0 && id <= kMaxRecordID)
            for (int n = 1; n <= 3; ++n)
                st.cat.gLastMade[size_t(id)][size_t(n)] = date[n];
    st.dialogs.message(QStringLiteral("Updated"));
    return true;
}
