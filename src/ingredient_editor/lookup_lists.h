#pragma once
// The ingredient editor's lookup lists: store sections, food categories and
// special descriptions, which the user extends by typing a new entry, and
// the search-name suggestion made from a food category and a description.
#include <QString>

class AppState;

namespace lookup {

// The short code of a special description (" (FF)" for "Fat Free", ...;
// " (D)" for any other description D; empty for none).
QString descriptionCode(const QString &description);

// The search name proposed from the recipe-card name, the chosen category
// (removed from the name once, ignoring case) and the description code.
QString suggestSearchName(QString name, const QString &category, const QString &code);

enum class List { StoreSection, FoodCategory, SpecialDescription };

// Adds text to the list's table and reloads the list, as one operation.
// Returns the empty text on success, else the message to show; on a
// refusal or a failure nothing is written and the lists stay as they were.
QString addEntry(AppState &st, List list, const QString &text);

} // namespace lookup
