#pragma once
// The ingredient editor's logic, apart from its window: what the window
// shows for an ingredient, the check before a save, the save itself (the
// ingredient's row and the recomputed nutrition of every entree that uses
// it, in one operation), adding an ingredient and the grams-per-cup box.
#include "catalogue/catalogue.h"

#include <QString>
#include <QVariant>
#include <array>
#include <set>
#include <vector>

class AppState;

namespace ingr {

// Boxes of the window's text-box array Text1: 1..34 and 36..38 (no 35).
constexpr int kBoxCount = 39;
inline bool isBox(int i) { return i >= 1 && i < kBoxCount && i != 35; }
// Number boxes: serving size, total servings, calories and the nutrients.
inline bool isNumberBox(int i) { return i == 5 || i == 6 || (i >= 8 && i <= 33); }
// Boxes whose field is an Integer: total servings, calories, fat calories.
inline bool isIntegerBox(int i) { return i == 6 || i == 8 || i == 9; }
// Boxes whose edit changes nutrition: serving size, servings, nutrients.
inline bool isNutritionBox(int i) { return isNumberBox(i); }

// The caption beside box i, as the window shows it.
QString boxCaption(int i);

// The nutrient each of the boxes 10..33 holds (the boxes' order differs
// from the nutrient record's).
Nutrient nutrientOfBox(int box);

// What the window holds for one ingredient.
struct IngredientForm {
    std::array<QString, kBoxCount> box;  // Text1(1..38)
    std::array<bool, 6> type{};          // chkType(0..5)
    bool counted = false;                // the unit box names a counted unit
    int mayBeEaten = 1;                  // 1 Yes, 0 No
    bool kanbanYes = false;              // optKanBan(1)
    QString kanbanMin = QStringLiteral("1"), kanbanMax = QStringLiteral("2");
    int gramsPerCup = 0;
    // The grams box's last reading gave grams per cup below 0 or beyond a
    // whole number's range: gramsPerCup is not what the box shows.
    bool gramsBeyondRange = false;
    int foodType = 0;                    // CurrentFoodType
    QString groceryText;                 // the store-section list's text
};

// The empty new-record form (the window's Clear).
IngredientForm clearedForm();

// The form for ingredient id as the catalogue holds it. The grams box
// text (grams per serving for cup, Tbs, tsp; grams per cup otherwise) and
// the store-section text are returned beside it.
struct Shown {
    IngredientForm form;
    QString gramsText;
    QString groceryText;   // "Make a Selection" for record 150 or an unknown section
    bool redServings = false; // total servings exactly 100
};
Shown showForm(const Catalogue &cat, int id);

// Grams per cup from the grams box: the inverse of what showForm puts
// there. A serving size that reads 0 gives no result (current is kept).
double calculateG2C(const QString &unitText, const QString &gramsText, const QString &sizeText, double current);

// The entrees that use an item, in list order. `counted` are those whose
// lines hold the item itself (what a save recomputes); `listed` adds the
// entrees that hold the related spice of ingredients 152 and 201.
struct UsedIn {
    std::vector<int> counted;
    std::vector<int> listed;
};
UsedIn usedIn(const Catalogue &cat, int id);

// The check before a save. Marks (by box index) and one message; fills
// blank special options with "0".
struct Check {
    bool refused = false;
    QString message;
    std::set<int> yellow;   // Text1 boxes to mark
    std::set<int> kanbanMark; // on-hand boxes to mark: 1 minimum, 2 maximum
    bool typeMark = false;  // the food-type frame
    bool groceryMark = false;
    bool gramsMark = false; // the grams box
};
Check errorCheck(IngredientForm &f);

extern const char *const kSaveFailedMessage;
extern const char *const kAddLimitMessage;

// Writes ingredient id from the form as one operation, with the recomputed
// nutrition of every entree in `recompute` (recipe::recount: its lines
// summed with the catalogue's values and its own servings, shown as the
// entree editor shows and saves them). The catalogue changes only
// after the commit; a failure writes nothing, changes nothing and throws
// db::Error (or num::Overflow). An entree whose new totals its fields
// cannot hold refuses the whole change before the operation starts
// (recipe::TotalsRefused).
void saveIngredient(AppState &st, int id, const IngredientForm &f, const std::vector<int> &recompute);

// Appends a new ingredient from the form as one operation (row, record ID
// = base + key, every field); positions and catalogue change after the
// commit. Returns the new record ID. Throws db::Error on a failure or when
// a limit (position 10000, ID below 10000) would be passed.
int addIngredient(AppState &st, const IngredientForm &f);

// The editor's flags and the save with its messages, as the window uses it.
class IngredientEditor {
public:
    explicit IngredientEditor(AppState &st) : st(st) {}

    int currentID = 0;
    bool addingMode = false;
    bool saveFailed = false;
    bool skipErrorCheck = false;
    bool recordChanged = false;
    bool nutritionChanged = false;
    QString unitKind;      // "Unit", "Not Unit"
    UsedIn used;           // of the shown ingredient
    QString chosenCategory, descriptionCode;
    Check lastCheck;       // what the last check found (the window marks it)
    bool checkRan = false; // set by every check; the window clears it

    // A box of the window was edited.
    void boxChanged(int index)
    {
        recordChanged = true;
        if (isNutritionBox(index))
            nutritionChanged = true;
    }

    // The data part of showing an ingredient: used-in list, flags.
    Shown show(int id);

    // Runs the check, showing its message; false when refused.
    Check check(IngredientForm &f);

    // Saves the shown ingredient when something changed (ExitRecord).
    // The check may rewrite f (blank special options).
    void exitRecord(int id, IngredientForm &f);

    // The second press of adding: check, append, save. Returns the new
    // record ID, 0 when it stays adding.
    int enterNew(IngredientForm &f);

private:
    AppState &st;
};

} // namespace ingr
