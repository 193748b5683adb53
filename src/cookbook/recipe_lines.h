#pragma once
// The recipe texts the cookbook and the multi-recipe tool show for one
// entree: its ingredient lines at a given multiplier, its servings caption,
// its instructions and its place in the cookbook.
#include <QString>
#include <array>
#include <cstdint>

struct Catalogue;

// The two windows write a quarter-and-eighth teaspoon differently and only
// the multi-recipe tool tracks each line's ingredient.
enum class RecipeCopy { Cookbook, MultiTask };

// Per-line results, indexed by line 1..24 (element 0 unused).
struct RecipeLines {
    std::array<QString, 25> ingredientLine;
    // The line's amount text differs from its stored serving (painted red).
    std::array<bool, 25> lineChanged{};
    // List position of each line's ingredient (multi-recipe tool only).
    std::array<int32_t, 25> linePos{};

    void clearChanged() { lineChanged.fill(false); }
};

// One line scaled by the multiplier. changed carries the line's red mark in
// and out: it is left alone at the standard size (1.0).
struct LineParts {
    QString lineText; // "1-1/2 cup Flour"
    QString serving;  // "1.5"
    QString unit;     // "cup"
    QString itemName; // name of the line's ingredient or spice
};
QString ScaleLine(const LineParts &line, float multiplier, RecipeCopy copy, bool &changed);

// The multiplier a multiplier box's text stands for while it is typed, as
// the Single it is kept in, for the entree at list position pos: text that
// is no number reads as 0, and a number no Single holds (1e39), or one that
// makes servings or a line amount of the entree no Single holds (1e38 times
// 6 apples), is 1, what the box will say when it loses the focus.
float TypedMultiplier(const QString &text, const Catalogue &cat, int pos);
// Whether a multiplier box's text is a multiplier to work with for the
// entree at list position pos: a number that a Single holds, that is above
// 0 there (1e-50 is 0 in a Single), and whose servings and line amounts of
// the entree a Single holds. The box goes back to "1" when it loses the
// focus holding anything else.
bool UsableMultiplier(const QString &text, const Catalogue &cat, int pos);

// Fills ingredientLine, lineChanged (and linePos for the multi-recipe tool)
// for lines 1..N of the entree at list position pos; entries above N keep
// what they held. The caller clears lineChanged first.
void DetermineIngredients(const Catalogue &cat, int pos, float multiplier, RecipeCopy copy, RecipeLines &out);

// The servings label: "6 Servings". The cookbook cuts to two decimals
// (multiplied servings); the multi-recipe tool does not cut. A serving size
// of 0 counts as 1.
QString CookbookServings(const Catalogue &cat, int id, float multiplier);
QString MultiTaskServings(const Catalogue &cat, int id, float multiple);

// The five instruction texts joined, parts stored as "0" left out.
QString JoinedInstructions(const Catalogue &cat, int id);

// The record of a line's item, or 0 when its text names no record.
int LineItemID(const Catalogue &cat, int id, int line);

// Name and list name of the record (empty for an ID outside the catalogue).
QString RecordName(const Catalogue &cat, int id);
QString RecordListName(const Catalogue &cat, int id);

// Whether the cookbook holds any entree, and whether pos is one.
bool HasEntrees(const Catalogue &cat);
bool IsEntreePos(const Catalogue &cat, int pos);
