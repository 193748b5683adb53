#pragma once
// The start-up loader: the settings record, the one-time fix-up and the
// seven passes that fill the catalogue from the database.
#include <QString>
#include <exception>
#include <memory>

class AppState;
struct Catalogue;
namespace db { class Connection; }

namespace loader {

// Reads the settings record; returns whether the one-time fix-up has been
// applied and the ID of the settings row (-1 when the table has no row).
struct SettingsRow { bool updated = false; int id = -1; };
SettingsRow readSettings(AppState &st, db::Connection &conn);

// The one-time fix-up, inside an operation the caller commits: marks the
// settings row updated (adding the row when there is none), sets the days
// filter to 30 and every entree's last-cooked date to 1/1/2000.
void applyFixUp(AppState &st, const SettingsRow &row, db::Connection &conn);

// The program's load, in two steps around the first paint of its main menu,
// within one operation on the file: both steps read the same state of it,
// and a first start's one-time fix-up is stored with the second or not at
// all. The first step (the constructor) reads the settings and the
// catalogue without the entree lines; on a database whose fix-up is still
// to be stored, the catalogue holds what the fix-up leaves (the days filter
// 30 and every entree cooked on 1/1/2000). A later start reads in a read
// transaction, so that other connections write meanwhile; only a first
// start, which stores its fix-up, takes the database's write lock, as soon
// as the settings row shows the fix-up still to be stored, and reads that
// row again under it. The second step (finish) reads the lines and stores
// the fix-up; until it has run, the first reader or writer of a line runs
// it. Every statement's result is checked: a failed one ends the load with
// its message, and SQLite's own end of the transaction after a failed read
// or write is a failure too, so that no statement runs outside it. A first
// start on a local disk switches the file to write-ahead mode as it takes
// the write lock, before its fix-up, and a switch that fails ends the load
// (so that a start that completes leaves the file in that mode); on a
// network disk every start switches a file in write-ahead mode back to a
// rollback journal once the file has been read whole.
class StartLoad {
public:
    // Throws db::Error, having stored nothing.
    explicit StartLoad(AppState &st);
    // A load left unfinished stores nothing.
    ~StartLoad();
    StartLoad(const StartLoad &) = delete;
    StartLoad &operator=(const StartLoad &) = delete;

    // The second step; later calls do nothing, or throw the failure again.
    // Throws db::Error, having stored nothing.
    void finish();
    // The second step has not run yet.
    bool pending() const { return m_conn != nullptr; }

private:
    AppState &m_st;
    std::unique_ptr<db::Connection> m_conn;
    SettingsRow m_settings;
    bool m_storageOrder = true; // the entrees were read in the table's storage order
    bool m_networkDisk = false;  // the file lies on a network disk
    std::exception_ptr m_failure;
};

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
