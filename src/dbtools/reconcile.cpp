#include "reconcile.h"
#include "catalogue/state.h"
#include "catalogue/stored_lines.h"
#include "platform/db.h"
#include "platform/numbers.h"

#include <cmath>

namespace reconcile {

int ingredientPos(const Catalogue &cat, double id)
{
    if (id < 0 || id > kMaxRecordID || id != std::floor(id))
        return 0;
    const int p = cat.gAlphaPos[size_t(id)];
    return p >= kFirstIngrPos && p <= cat.gLastIngrPos && cat.gAlphaID[size_t(p)] == int(id) ? p : 0;
}

LineView showLine(const Catalogue &cat, int entreeID, int line, bool spiceLists)
{
    LineView v;
    v.idText = cat.gEntreeIngr(entreeID, line, 4);
    v.lineNumber = QStringLiteral("0");
    // A stored ID that is no number reads as 0: an unmatched line.
    const double id = num::val(v.idText);
    v.listShown = spiceLists ? id == 0 : id > 0;
    if (id == 0)
        return v;
    if (spiceLists) {
        v.lineNumber = num::strD(id);
        return v;
    }
    if (id > 25000) { // a spice (25000 itself is looked for among the ingredients)
        v.lineNumber = num::strD(id);
        const int item = cat.gEntreeIngr.item(entreeID, line);
        if (item >= 0)
            v.name = cat.gName[size_t(item)];
        return v;
    }
    if (const int p = ingredientPos(cat, id)) {
        v.lineNumber = QString::number(p);
        v.name = cat.gName[size_t(cat.gAlphaID[size_t(p)])];
    }
    return v;
}

QString repoint(AppState &st, int entreeID, int line, int newID)
{
    const QString text = QString::number(newID);
    try {
        db::Connection conn(st.dbPath());
        // The line must still be where this copy holds it.
        storedlines::require(conn, st.cat, entreeID);
        conn.updateField(QStringLiteral("Entree"), linePartField(4, line), text,
                         QStringLiteral("Entree ID"), entreeID);
        conn.close();
    } catch (const storedlines::Changed &e) {
        return e.message;
    } catch (const db::Error &e) {
        // Memory keeps what the file holds, so that the stored-lines check
        // of a later change still finds this copy's lines in the file.
        return QStringLiteral("Line %1 could not be stored in the database \"%2\": %3\n"
                              "The line keeps its stored record; choose the name again to store it.")
            .arg(line)
            .arg(st.dbPath(), db::failureText(e, e.describe()));
    }
    st.cat.gEntreeIngr.set(entreeID, line, 4, text);
    return {};
}

} // namespace reconcile
