#pragma once
// Recipe arithmetic: an entree's nutrition per serving from its lines.
//
// Plain functions over the catalogue, shared by the entree editor (which
// shows and saves what sumEntree computes), by the ingredient and spice
// editors (which recompute the entrees that use a changed item) and by the
// database builder (which computes the shipped entrees' nutrition), so that
// a stored entree always carries exactly what the editor computes.
//
// The pieces:
// - fraction texts: the amount list the user picks from ("Dash", "1/8" ..
//   "6-3/4", "7") with the value each stands for, and the way back from a
//   value to the text a line shows;
// - lineText: the display text of an entree line;
// - unitFactor: converts a line's unit into the item's serving unit;
// - multiplier: the part of one serving of the item that one serving of the
//   entree holds through one line;
// - sumEntree: the nutrient record of one serving of the entree, summed over
//   its lines, and shownValue: a total as the editor shows and saves it;
// - recount and storeTotals: an entree summed again from the catalogue,
//   rounded as the editor saves it, and those totals put back there, for
//   the editors that change its items and the database builder.
#include "catalogue/catalogue.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace recipe {

// ---- Fraction texts -------------------------------------------------------

// The 47 entries of the entree editor's amount list, in their order.
const QStringList &amountChoices();

// Value of an amount-list text: the fractions by table ("1/3" is 0.33,
// "1-2/3" 1.67, "Dash" 0.0625), any other text read leniently as a number.
// withDash = false is the ingredient editor's list, which has no "Dash".
float fractionValue(const QString &text, bool withDash = true);

// The amount text of a line: the fraction text of the 20 values 0.0625 ..
// 2.75 that have one ("Dash", "1/8", .., "2-3/4"), compared exactly;
// any other value (every whole number, everything from 3 on) as its plain
// number text.
QString fractionText(double value);

// ---- Line text ------------------------------------------------------------

// What the line shows: amount text, unit, item name, special text and the
// "divided" mark, composed as the line editor composes it.
struct LineParts {
    QString amountText;   // fractionText of the amount
    QString unit;         // the unit chosen; "unit" stands for no unit word
    QString name;         // pick name: list name, spice name, or entree name & " (See Recipe)"
    bool spice = false;   // the item is a spice or extract
    QString pickedEntry;  // the text of the ingredient pick list; a unit equal to it is left out
    QString special;      // special option or instruction word, empty for none
    bool divided = false;
};
QString lineText(const LineParts &p);

// ---- Unit factor and multiplier -------------------------------------------

// How the item's serving unit is compared with the unit table: the entree
// editor upper-cases it; the ingredient and spice editors' copy compares it
// exactly with "cup", "tsp", "Tbs", "lb" and "oz".
enum class ServingUnitMatch { IgnoreCase, Exact };

// Factor from one lineUnit to the item's serving unit (cups, spoons,
// pounds, ounces; a liquid has 8 ounces to the cup, a solid its grams per
// cup; the container type counts whole containers; anything else 1), in
// double precision; a factor of exactly 0 is 1. A solid with no grams per
// cup on the pound-to-cup or ounce-to-cup rows also counts 1 rather than
// dividing by zero. The item's stored Singles enter as their decimals.
double unitFactor(const Catalogue &cat, int itemID, const QString &lineUnit,
                 ServingUnitMatch match = ServingUnitMatch::IgnoreCase);

// True when the arithmetic really converts lineUnit for the item: the same
// unit, a pair of the unit table it can compute (grams per cup known where
// needed), the item's container, or the unit word of a counted item. False
// where unitFactor would only fall back to 1.
bool unitConverts(const Catalogue &cat, int itemID, const QString &lineUnit);

// The part of one serving of item itemID that one serving of entree
// entreeID holds through its line `line`:
//   (amount / item serving size) x unit factor x (servingSize / totalServings)
// in double precision, every Single as the decimal it shows. servingSize
// and totalServings are the entree's (the editor passes what its boxes
// hold). An ID or line out of range, an item serving size of 0 or total
// servings of 0 give 0: the line counts nothing.
double multiplier(const Catalogue &cat, int entreeID, int itemID, int line, float servingSize,
                  float totalServings, ServingUnitMatch match = ServingUnitMatch::IgnoreCase);

// ---- Entree totals --------------------------------------------------------

// The fields of the totals as bits: nutrient n, then the three calorie
// totals.
constexpr uint32_t fieldBit(Nutrient n) { return 1u << unsigned(n); }
constexpr uint32_t kCaloriesBit = 1u << kNutrientCount;
constexpr uint32_t kFatCaloriesBit = kCaloriesBit << 1;
constexpr uint32_t kMctCaloriesBit = kCaloriesBit << 2;
constexpr uint32_t kAllFields = (kMctCaloriesBit << 1) - 1;

// What keeps totals from being what the lines come to: the fields whose
// totals left their range (a calorie total stopped at a 16-bit limit, a
// line's sums beyond the Single range), and the first line left out of the
// sums because its share or its sums left the Single range (0 for none).
// False when nothing was cut.
struct Cut {
    uint32_t fields = 0;
    int line = 0;
    explicit operator bool() const { return fields != 0 || line != 0; }
};

struct Totals {
    int16_t calories = 0, caloriesFromFat = 0, caloriesFromMCT = 0;
    // The same three as the lines come to them, rounded to whole numbers
    // but not stopped at the 16-bit limits (the entree editor shows them
    // beside servings whose totals the fields cannot hold).
    std::array<double, 3> wholeCalories{};
    // The nutrient sums in the double precision they are summed in: a
    // Single's rounding of a sum would move the decimal it is shown as.
    std::array<double, kNutrientCount> nutrient{};
    Cut cut;
};

// An ingredient, spice or recipe change refused before anything was
// written, because an entree's totals would not fit their fields.
struct TotalsRefused : std::runtime_error {
    explicit TotalsRefused(const QString &why) : std::runtime_error(why.toStdString()), message(why) {}
    QString message;
};

// One serving of the entree summed over its lines, as a person adds up the
// lines' shares of the records' figures. A line whose item ID reads 0 adds
// nothing. The three calorie totals are the sums rounded once to a whole
// number (half up, as RoundTo); they stop at the 16-bit limits instead of
// overflowing.
Totals sumEntree(const Catalogue &cat, int entreeID, float servingSize, float totalServings,
                 ServingUnitMatch match = ServingUnitMatch::IgnoreCase);

// Digits each nutrient is shown with: 1 for fat, saturated fat, fiber and
// sugars (cut off after the first decimal), 0 for the rest (rounded half up).
int shownDigits(Nutrient n);

// A nutrient total as the editor shows it (and so saves it).
double shownValue(const Totals &t, Nutrient n);

// What a refused recount tells the user to do, after why it was refused:
// `field` when a total of the fields the caller stores is beyond its
// range, `line` when a line was left out of the sums.
struct RecountAdvice {
    QString field;
    QString line;
};

// An entree's totals as they are stored: the calorie totals as whole
// numbers, each nutrient as the editor shows it (shownValue), the decimal
// it saves. Only recount makes them, so the totals the editors and the
// builder store are always rounded that way, never the sums themselves.
class StoredTotals {
public:
    int16_t calories() const { return m_calories; }
    int16_t caloriesFromFat() const { return m_caloriesFromFat; }
    // The shown decimal; the catalogue keeps it as a Single.
    double nutrient(Nutrient n) const { return m_nutrient[size_t(n)]; }

private:
    explicit StoredTotals(const Totals &summed);
    friend StoredTotals recount(const Catalogue &, int, uint32_t, const RecountAdvice &);
    int16_t m_calories = 0, m_caloriesFromFat = 0;
    std::array<double, kNutrientCount> m_nutrient{};
};

// The entree's nutrition fields with the texts the editor saves, in the
// order it writes them: "Calories", "Calories from Fat", "Sodium Grams",
// "Fat", ... "Copper Percentage".
QVector<std::pair<QString, QString>> savedFields(const StoredTotals &t);

// Entree entreeID summed again from the catalogue alone, with its own
// serving size and total servings: how the ingredient and spice editors
// recount the entrees that use a changed item and the database builder the
// shipped ones, so that a stored entree always carries what the entree
// editor computes (re-summing an unchanged entree gives the numbers it
// holds). `fields` are the totals that count for the caller (bits as
// fieldBit, kAllFields for all). A total among them beyond what its field
// holds throws TotalsRefused naming the entree by its title and the first
// such field (as the entree editor captions its box), then advice.field; a
// line left out of the sums throws it naming the first field of any kind
// beyond its range, or else the line, then advice.line. Returns the totals
// rounded as they are stored (savedFields gives their texts).
StoredTotals recount(const Catalogue &cat, int entreeID, uint32_t fields, const RecountAdvice &advice);

// Entree entreeID's `fields` in the catalogue become the recounted totals
// s, as the entree editor's save leaves them. The calories from MCT are
// never stored: the entree keeps its own.
void storeTotals(Catalogue &cat, int entreeID, const StoredTotals &s, uint32_t fields);

} // namespace recipe
