#pragma once
// The grocery list apart from the window: the rows as the generation reads
// them, the row captions, where an exported item goes, the collection of
// list entries merged across units, the on-hand status, the rewrite of the
// "GroceryList" table and the sheet sorted by store section.
#include "catalogue/catalogue.h"
#include "catalogue/state.h"
#include "platform/workbook.h"

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace grocery {

constexpr int kRows = 60;        // rows of the grocery planner
constexpr int kBufferRows = 50;  // rows the hand-over buffer can fill
constexpr int kMaxEntries = 200; // entries the list can hold

// One row of the grocery planner as the list reads it.
struct Row {
    bool ticked = false;
    QString caption;  // the row's check box caption
    QString servings; // recipes of an entree, servings of a single food
    FoodSlotData data;
};

// A row's caption from its servings text: a single food "name:   A unit"
// (A = servings x serving size), an entree "name:   A D out of Y D"
// (A = recipes x yield Y, D the serving descriptor); A as ShownAmount gives it.
QString rowCaption(const Catalogue &cat, const FoodSlotData &row, const QString &servings);

// Whether a Single holds every figure the row works out to on its own: the
// amount its caption shows and each amount its lines (an entree's) or its
// food bring to the list. A row's amount that gives any other is refused.
bool rowHolds(const Catalogue &cat, const FoodSlotData &row, const QString &servings);

// Where an exported item goes: the first ticked row holding its list
// position takes its quantity (AddTo); else the first unticked row, when it
// lies within the hand-over buffer's rows, is filled (Fill); else None.
struct Placement {
    enum Kind { None, AddTo, Fill } kind = None;
    int row = 0;
};
// ticked[r], held[r] (gGroceryItem) for rows 1..kRows; element 0 unused.
Placement placeExport(const std::vector<bool> &ticked, const std::vector<int16_t> &held, int16_t pos);

// Unit class of a unit text: 1 tsp, 2 Tbs, 3 cup, 4 oz, 5 lb (upper-cased
// exact comparison), 0 for anything else.
int unitClass(const QString &unit);

// The generation ends with this (the stage-0 message); the table is left
// as it was and no workbook is written.
struct Failure : std::runtime_error {
    explicit Failure(const std::string &why) : std::runtime_error(why) {}
};
// The failure of an amount no Single holds.
struct AmountBeyond : Failure {
    AmountBeyond() : Failure("an amount beyond the number range") {}
};
extern const char *const kFailureMessage;

struct Entry {
    int16_t id = 0;
    QString name;
    int16_t section = 0;
    double amount = 0; // the sum of the decimals taken, snapped where it is stored
    QString unit;
    int16_t status = 0;
};

// Collects ticked rows into list entries: a line or food adds to the first
// entry of its ingredient that takes it (same unit text, or a pair of units
// the merge table converts), else it becomes a new entry.
class Collector {
public:
    explicit Collector(const Catalogue &cat) : m_cat(cat) {}
    // Throws Failure: an entree row whose servings text is no number, a line
    // whose record ID is no whole number 0..30000, more than 1000 entries.
    void addRow(const Row &row);
    const std::vector<Entry> &entries() const { return m_entries; }

private:
    void take(int id, double amount, const QString &unit, bool entreeLine, const QString &lineName);
    const Catalogue &m_cat;
    std::vector<Entry> m_entries;
};

// Containers of the ingredient that the amount in the entry's unit text
// stands for, rounded half to even. Throws Failure when that is not a
// finite number within 16 bits.
int16_t KanbanCheck(const Catalogue &cat, int id, double amount, const QString &entryUnit);

// On-hand status: 0 not kept on hand, 1 below "kanban min", 2 from min to
// max, 3 above max (a missing min or max fails its tests).
int16_t onHandStatus(const Catalogue &cat, int id, int16_t containers);

// The whole generation: entree block, collection, status, the table
// emptied and refilled and read back through "Sorted Grocery List" in one
// transaction, and the sheet. Throws Failure, or db::Error where another
// program holds the database or a file could not be written (nothing
// written either way).
wb::Workbook GenerateList(const Catalogue &cat, const QString &dbPath, const std::vector<Row> &rows);

// Writes the sheet from the entries read back (entries of store section 0
// stay off the sheet); entreeRows are the ticked entree rows.
void writeSheet(wb::Sheet &sheet, const Catalogue &cat, const std::vector<const Row *> &entreeRows,
                std::vector<Entry> listed);

} // namespace grocery
