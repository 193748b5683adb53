#pragma once
// The start-up loader: the settings record, the one-time fix-up and the
// seven passes that fill the catalogue from the database.
#include <QString>

class AppState;
struct Catalogue;
namespace db { class Connection; }

namespace loader {

// The whole first load, as one operation: settings, record-number bases,
// one-time fix-up and the catalogue. Throws db::Error; on failure the
// database is left as it was.
void firstLoad(AppState &st);

// The program's first load, in two steps around the first paint of the main
// menu. beginLoad does what firstLoad does but read the entree lines and
// store the one-time fix-up (the catalogue already holds what the fix-up
// leaves: the days filter 30 and every entree cooked on 1/1/2000); it leaves
// those, in the same operation, to st.finishStart(), which the first reader
// or writer of the lines runs too. Both throw db::Error; a start that fails
// in either step leaves the database as it was.
void beginLoad(AppState &st);

// Reads the settings record; returns whether the one-time fix-up has been
// applied and the ID of the settings row (-1 when the table has no row).
struct SettingsRow { bool updated = false; int id = -1; };
SettingsRow readSettings(AppState &st, db::Connection &conn);

// The one-time fix-up, as one operation: marks the settings row updated
// (adding the row when there is none), sets the days filter to 30 and every
// entree's last-cooked date to 1/1/2000.
void applyFixUp(AppState &st, const SettingsRow &row);
// The same inside an operation the caller commits.
void applyFixUp(AppState &st, const SettingsRow &row, db::Connection &conn);

// The order in which the record passes read their rows: the tables' storage
// order, each saved query's order taken from its key column (the default),
// or the saved queries row by row. The catalogue is the same either way.
enum class ReadOrder { Storage, Query };

// The seven passes in their order, over one connection.
void loadCatalogue(AppState &st, db::Connection &conn, ReadOrder order = ReadOrder::Storage);

// The passes one by one (the editors re-read a lookup list after adding to it).
void loadIngredients(AppState &st, db::Connection &conn);
void loadSpices(Catalogue &cat, db::Connection &conn);
void loadEntrees(AppState &st, db::Connection &conn);
void loadFoodCategories(Catalogue &cat, db::Connection &conn);
void loadStoreSections(Catalogue &cat, db::Connection &conn);
void loadSpecialInstructions(Catalogue &cat, db::Connection &conn);
void loadSpecialDescriptions(Catalogue &cat, db::Connection &conn);

} // namespace loader
