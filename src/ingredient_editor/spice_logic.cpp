/*
 * Checks the spice editor's boxes and writes spices, keeping the catalogue in step with the
 * database. saveEdit puts the new sodium into gSodium first, so that each recount of an entree in
 * `recompute` sums with it. It works out all those totals before a connection opens, then writes
 * the spice and the entrees on one connection. Names and stored totals change only after close
 * returns, and any exception puts the old sodium back and is rethrown. addSpice writes the row,
 * builds the ID from the spice ID base and the row's key, and only then fills the catalogue.
 */
#include "spice_logic.h"

#include <cmath>
#include "ingredient_logic.h"
#include "catalogue/record_keys.h"
#include "catalogue/state.h"
#include "entree_editor/recipe_math.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/text_cut.h"

namespace spice {

const char *const kSaveFailedMessage =
    "Error!!! The spice did not save.  Make sure the database is closed and check your data.";

const char *const kFullMessage = "There is no room for another spice.  Nothing was added.";

// The first failing test decides the code, in this order: empty sodium, empty name, not a number,
// beyond a Single, name too long. Both boxes empty give 2; a name of "Salt" with sodium "abc"
// gives 3.
int check(const QString &name, const QString &sodium)
{
    if (sodium.isEmpty())
        return 2;
    if (name.isEmpty())
        return 1;
    if (!num::isNumber(sodium))
        return 3;
    if (!num::holds(num::Field::Single, sodium))
        return 4;
    if (name.size() > textcut::kFieldLimit)
        return 5;
    return 0;
}

QString message(int code)
{
    if (code == 1 || code == 2)
        return QStringLiteral("You must fill in all data");
    if (code == 3)
        return QStringLiteral("Type a number, such as 2325 or 0.5, into Sodium Content (mg per tsp).");
    if (code == 4)
        return QStringLiteral("Type a number %1 into Sodium Content (mg per tsp).").arg(num::range(num::Field::Single));
    if (code == 5)
        return QStringLiteral("\"Type in Name\" holds at most %1 characters: shorten the name.").arg(textcut::kFieldLimit);
    return {};
}

bool canEnter(bool editing, const QString &name, const QString &sodium, const QString &pickedName,
              const QString &pickedSodium)
{
    // An add needs only both boxes filled; an edit also needs a change. Editing with the picked
    // name and a sodium of "2.50" against a picked "2.5" gives false, since the sodiums compare as
    // numbers.
    if (name.isEmpty() || sodium.isEmpty())
        return false;
    return !editing || name != pickedName || num::val(sodium) != num::val(pickedSodium);
}

namespace {

// Only the sodium is written: a total of another field is not the spice's
// to refuse. A line left out of the sums (its share, or another of its
// figures, beyond what a number holds) would leave its sodium out too.
constexpr uint32_t kSodium = recipe::fieldBit(nSodium);

// Recounts entree e from the catalogue as it stands at the call and keeps only the sodium
// (kSodium). A caller changing a spice must therefore put its new sodium in gSodium first.
recipe::StoredTotals recount(const Catalogue &c, int e)
{
    static const recipe::RecountAdvice advice{
        QStringLiteral("Nothing was saved: change the sodium, or that entree's servings in the entree editor, and "
                       "save again."),
        QStringLiteral("Nothing was saved: correct that entree's servings or lines in the entree editor, then save "
                       "the spice again.")};
    return recipe::recount(c, e, kSodium, advice);
}

} // namespace

double entreeSodium(const Catalogue &c, int e)
{
    return recount(c, e).nutrient(nSodium);
}

std::vector<int> usedIn(const Catalogue &cat, int spiceID)
{
    return ingr::usedIn(cat, spiceID).counted;
}

void saveEdit(AppState &st, int s, const QString &name, const QString &sodium, const std::vector<int> &recompute)
{
    Catalogue &c = st.cat;
    const float before = c.gSodium[s];
    const float after = float(num::val(sodium));
    c.gSodium[s] = after; // the recomputation sums with the new sodium
    std::vector<recipe::StoredTotals> sums;
    try {
        // Every entree's new sodium is worked out, and checked, before the
        // operation starts.
        for (int e : recompute)
            sums.push_back(recount(c, e));
        // The connection opens only after every recount succeeded, so a refused entree throws
        // before anything reaches the database.
        db::Connection conn(st.dbPath());
        conn.updateFields(QStringLiteral("Spices"), {{QStringLiteral("Name"), name}, {QStringLiteral("SodiumPerTsp"), sodium}},
                          QStringLiteral("ID"), s);
        for (size_t k = 0; k < recompute.size(); ++k)
            conn.updateField(QStringLiteral("Entree"), QStringLiteral("Sodium Grams"),
                             num::strD(sums[k].nutrient(nSodium)), QStringLiteral("Entree ID"), recompute[k]);
        conn.close();
    } catch (...) {
        // The old sodium goes back before the exception leaves, so a failed save leaves gSodium as
        // it was; names and stored totals were not touched yet.
        c.gSodium[s] = before;
        throw;
    }
    c.gName[s] = name;
    c.gListName[s] = name;
    for (size_t k = 0; k < recompute.size(); ++k)
        recipe::storeTotals(c, recompute[k], sums[k], kSodium);
}

int addSpice(AppState &st, const QString &name, const QString &sodium)
{
    Catalogue &c = st.cat;
    // The new spice goes one position after the last one. The limit is checked before a connection
    // opens, so a full list writes nothing.
    const int pos = c.gLastSpicePos + 1;
    const QString full = QString::fromLatin1(kFullMessage);
    if (pos > kLastSpicePosMax)
        throw db::Error(full);
    db::Connection conn(st.dbPath());
    recordkeys::skipTakenIDs(conn, QStringLiteral("Spices"), QStringLiteral("ID"), st.gIDBase[3]);
    const long long key = conn.addRow(QStringLiteral("Spices"), {{QStringLiteral("Name"), name},
                                                                 {QStringLiteral("SodiumPerTsp"), sodium}});
    // The ID is the base plus the key the database gave the row: a base of 20000 and a key of 15
    // give 20015.
    const long long id = st.gIDBase[3] + key;
    if (!recordkeys::newIDs(3).holds(id))
        throw db::Error(full);
    conn.updateField(QStringLiteral("Spices"), QStringLiteral("ID"), QString::number(id), QStringLiteral("Key"), key);
    conn.close();
    const int n = int(id);
    // The two maps are set as inverses: gAlphaID takes the position to the ID and gAlphaPos takes
    // the ID back to the position.
    c.gLastSpicePos = int16_t(pos);
    c.gAlphaID[size_t(pos)] = int16_t(n);
    c.gAlphaPos[size_t(n)] = int16_t(pos);
    c.gSodium[n] = float(num::val(sodium));
    c.gName[n] = name;
    c.gListName[n] = name;
    c.gServingSize[n] = 1;
    c.gServingUnit[n] = QStringLiteral("tsp");
    c.gFoodType[n] = 5;
    return n;
}

} // namespace spice
