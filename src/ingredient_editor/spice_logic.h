#pragma once
// The spice editor's logic: the check of its two boxes, the edit of a
// spice with the recomputed sodium of every entree that uses it, and the
// addition of a spice; each write is one operation.
#include <QString>
#include <vector>

class AppState;
struct Catalogue;

namespace spice {

extern const char *const kSaveFailedMessage;
extern const char *const kFullMessage; // an add past the limits

// 0 when the boxes may be saved; 1 the name is empty, 2 the sodium is
// empty, 3 the sodium is no number, 4 a number below 0 or one no Single
// holds, 5 the name is longer than its field. message() gives the text to
// show.
int check(const QString &name, const QString &sodium);
QString message(int code);

// Whether "Enter New Spice" or "Update Spice" may be pressed: both boxes
// hold something and, in an edit, the name or the sodium differs from what
// the boxes showed when the spice was picked (the sodium as a number, so
// that "2.50" is the 2.5 it showed).
bool canEnter(bool editing, const QString &name, const QString &sodium, const QString &pickedName,
              const QString &pickedSodium);

// Sodium of one serving of the entree from its lines, as every editor
// computes it (recipe::recount): the lines summed, the total shown as a
// whole number. A sodium total its field cannot hold, or a line left out of
// the sums (so that its sodium would be too), throws recipe::TotalsRefused,
// naming the entree.
double entreeSodium(const Catalogue &cat, int entreeID);

// The entrees whose lines hold the spice, in list order, each once.
std::vector<int> usedIn(const Catalogue &cat, int spiceID);

// Renames the spice and sets its sodium, and writes the recomputed sodium
// of the entrees in `recompute`. The catalogue changes after the commit;
// a failure writes nothing and throws. An entree whose new sodium its field
// cannot hold refuses the whole edit before the operation starts
// (recipe::TotalsRefused).
void saveEdit(AppState &st, int spiceID, const QString &name, const QString &sodium,
              const std::vector<int> &recompute);

// Appends a spice (ID = the spice base + the new row's key, position after
// the last spice). Throws when it fails or a limit (an ID past the
// spices' last, 29999, or a position above 30000) would be passed; nothing
// is written then. Returns the new ID.
int addSpice(AppState &st, const QString &name, const QString &sodium);

} // namespace spice
