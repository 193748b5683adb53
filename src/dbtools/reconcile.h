#pragma once
// Re-pointing entree lines to ingredient and spice records: how a line
// shows in the reconciliation window, and storing a line's new record ID.
#include <QString>

class AppState;
struct Catalogue;

namespace reconcile {

// Line k of an entree as the window shows it.
struct LineView {
    QString idText;     // the line's stored record ID text
    QString lineNumber; // ingredient list position (or the ID itself), "0" when nothing matched
    QString name;       // the name its list shows, empty when none
    bool listShown = false; // whether the current lists can re-point the line
};
LineView showLine(const Catalogue &cat, int entreeID, int line, bool spiceLists);

// The list position of an ingredient record ID, 0 when no loaded
// ingredient has it.
int ingredientPos(const Catalogue &cat, double id);

// Stores newID as line k's record ID: in field "Ingredient k" of the
// entree's row, in one transaction, then in memory. Returns the failure
// message (empty when stored). A failed write, and lines another program
// changed (nothing is written then), leave the line in memory as the file
// holds it.
QString repoint(AppState &st, int entreeID, int line, int newID);

} // namespace reconcile
