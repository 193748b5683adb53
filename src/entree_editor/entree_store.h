#pragma once
// Writing entrees: the entree editor's save, its new entrees and its line
// changes, as plain operations over the shared state's catalogue and its
// database. Each operation is one transaction; the catalogue changes only
// once the transaction is committed (a line change is undone in the
// catalogue when its write fails), so a failure leaves database and memory
// as they were.
#include "catalogue/catalogue.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

class AppState;
namespace db { class Connection; }
namespace recipe { struct RecountAdvice; }

namespace entree {

// The message of every failed write.
extern const char *const kSaveFailed; // "Error!!!  Make sure the database is closed.  Correct and save again."

// What the window holds for the shown entree: its boxes' texts and choices.
struct EntreeForm {
    QString title, servings = QStringLiteral("1"), servingsTotal = QStringLiteral("4"),
                   servingName = QStringLiteral("Servings");
    QString calories, caloriesFromFat;
    std::array<QString, kNutrientCount> nutrient; // the total boxes in nutrient order
    std::array<bool, 8> equipment{};              // [1..7] crock pot .. microwave
    std::array<bool, kEntreeCats + 1> category{}; // [1..14]
    QString prepTime, cookingTime;
    bool mayEat = true;
    QString grade1 = QStringLiteral("I"), grade2 = QStringLiteral("I");
    std::array<QString, 4> date;                  // [1] month, [2] day, [3] year
    std::array<QString, 6> instructions;          // pieces [1..5]
    QString instructionsRest;                     // what the pieces could not hold
};

// The instructions cut into five pieces ([1..5]) of at most 255 characters
// each, every cut between two characters; pieces 2 to 5 that are empty hold
// "0". What does not fit into the five goes to *rest: an entree with a rest
// is refused.
std::array<QString, 6> cutInstructions(const QString &text, QString *rest = nullptr);
// The pieces joined back, leaving out each "0".
QString joinInstructions(const std::array<QString, 6> &pieces);

// The defaults a save fills in first: a date box reading 0 (empty or no
// number) becomes 1, 1 and 2000.
void applyDefaults(EntreeForm &f);

// Why the form cannot be saved under that ID: the box and what it accepts;
// empty when it can.
QString refusal(const EntreeForm &f, int id);

// The servings boxes. A serving size is a number above 0 that a Single
// holds; a total is a whole number of servings from 1 to 32767. Each gives
// why its box's text cannot be stored (naming the box), or empty.
QString servingSizeRefusal(const QString &servings);
QString totalServingsRefusal(const QString &total);
// Why one serving of the entree whose lines are those of linesID, at that
// serving size out of that total, comes to totals that their fields cannot
// hold; empty when they fit (or when a box is refused for itself).
QString servingTotalsRefusal(const Catalogue &cat, int linesID, const QString &servings, const QString &total);
// True for the texts the boxes answer with their own message: empty, or a
// number equal to 0.
bool zeroOrBlank(const QString &box);

// Why the text of a line's amount box cannot be stored: "Amount" and what
// it accepts (a number from 0 up to what a Single holds; an empty box
// stands for 0); empty when it can.
QString amountRefusal(const QString &box);

// The stored title: entrees below 10030 carry "ZZZ" at the end (once).
QString storedName(const QString &title, int id);

// The row's fields as one save writes them (everything but the lines).
QVector<std::pair<QString, QVariant>> entreeFields(const EntreeForm &f, int id);

// A save, an addition or a line change refused before anything was written.
struct Refused : std::runtime_error {
    explicit Refused(const QString &why) : std::runtime_error(why.toStdString()), message(why) {}
    QString message;
};

// Opens connections for the operations below; tests watch them.
struct Store {
    explicit Store(AppState &st) : st(st) {}
    AppState &st;
    // Called with each connection the operations open (after it opened).
    std::function<void(db::Connection &)> opened;

    // Saves the entree's fields with one UPDATE (defaults applied, checked
    // first, the servings against the entree's lines), then patches the
    // catalogue. Throws Refused (nothing written) or db::Error (rolled back;
    // catalogue unchanged).
    void save(int id, EntreeForm f);

    // The entrees whose lines were written since their fields, and so their
    // nutrition figures, were last stored by this store: their stored
    // figures are still those of their earlier lines.
    const std::set<int> &staleTotals() const { return m_staleTotals; }
    // For an entree left without its save after lines were written: its
    // nutrition figures worked out again from its stored lines with its
    // stored serving size and total servings (recipe::recount, advice after
    // a refusal), written in one transaction that first checks the stored
    // lines are those the catalogue holds, then put into the catalogue.
    // Throws recipe::TotalsRefused (nothing written), storedlines::Changed
    // (nothing written; the entree leaves staleTotals) or db::Error
    // (nothing written; catalogue unchanged).
    void storeRecount(int id, const recipe::RecountAdvice &advice);

    // Adds a new entree with the lines of the scratch record at the end of
    // the entree list, in one transaction: the row, its ID (ID base + key),
    // instructions, lines and fields. Returns the new ID. Throws Refused or
    // db::Error; nothing is written and the catalogue is unchanged then.
    int add(EntreeForm f);

    // Line changes of entree id. Each changes the catalogue's lines, writes
    // the lines it moved (and the line count) in one transaction unless
    // `write` is false, and puts the lines back when the write fails
    // (rethrowing the db::Error). The write first checks that the stored
    // lines are those the catalogue held; when another program changed
    // them, nothing is written and storedlines::Changed is thrown. parts are
    // the five parts of a line, the amount (part 1) as typed in its box:
    // checked first (Refused, nothing changed), then stored as its number
    // text.
    using Line = EntreeLines::Line;
    // Line `line` (1..count, or count + 1 to add at the end) becomes parts.
    void setLine(int id, int line, const Line &parts, bool write);
    // parts goes in front of line `before` (1..count); count < 24.
    void insertLine(int id, int before, const Line &parts, bool write);
    // Line `line` goes; the lines after it move up; the last gets "0" parts.
    void deleteLine(int id, int line, bool write);
    // The text (part 3) of one line, retyped in its box.
    void renameLine(int id, int line, const QString &text, bool write);

private:
    void patch(int id, const EntreeForm &f);
    std::set<int> m_staleTotals;
};

} // namespace entree
