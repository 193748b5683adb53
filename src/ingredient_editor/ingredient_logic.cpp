/*
 * Converts one ingredient's catalogue record into the editor's form and back, checks a form before
 * it is saved, and writes it to the database. showForm reads the in-memory Catalogue arrays into
 * the boxes; valuesOf and rowFields go the other way, and they expect a form that errorCheck has
 * accepted. A save first puts the form's values into the catalogue so that recipe::recount sums
 * the entrees with them. It then writes the Table1 row and the entrees' totals on one connection,
 * and puts the old values back on any exception. IngredientEditor holds the change flags and the
 * used-in list that decide whether a save runs and which entrees it recomputes.
 */
#include "ingredient_logic.h"
#include "catalogue/record_keys.h"
#include "catalogue/state.h"
#include "entree_editor/recipe_math.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/text_cut.h"

#include <algorithm>
#include <cmath>

namespace ingr {

// exitRecord and enterNew show this when a database write throws, passing it to db::failureText as
// the fallback text.
const char *const kSaveFailedMessage =
    "Error!!!  Either close the database or make sure there are no single quotes (') in any field.  "
    "Correct and save again.";
// addIngredient throws this text and enterNew compares against it, so that the limit message is
// shown unchanged rather than through db::failureText. Both uses depend on this one string.
const char *const kAddLimitMessage =
    "There is no room for another ingredient (the ingredient list is full).  Nothing was added.";

namespace {

// The ingredients' table. Both the full-row update and the append write here, and rows are keyed
// by the ID field.
const QString kTable1 = QStringLiteral("Table1");

// Boxes 10..33 in order.
constexpr std::array<Nutrient, 24> kBoxNutrient = {
    nFat, nSatFat, nCarbs, nFiber, nSugars, nProtein, nCholesterol, nSodium, nPotassium, nVitA, nVitC, nCalcium,
    nIron, nVitB, nVitB12, nVitD, nFolate, nRiboflavin, nZinc, nMagnesium, nThiamin, nNiacin, nPhosphorous, nCopper,
};

// The catalogue's values of one ingredient, so that a save can put its new
// facts in place for the recomputation and take them back on a failure.
struct IngredientValues {
    QString listName, name, brand, container, servingUnit, unitDef, upc;
    float servingSize = 0, cupToGram = 0;
    int16_t servings = 0, calories = 0, caloriesFromFat = 0, foodType = 0;
    // Indexed by Nutrient, the same first index as gNutrient, and not in box order.
    std::array<float, kNutrientCount> nutrient{};
    std::array<QString, 4> special;
    bool liquid = false, mayEat = false, kanbanYN = false, yn2 = false;
    // Only indices 1 and 2, the minimum and maximum on-hand levels, are filled from the form and
    // read back by showForm.
    std::array<QVariant, 3> kanban;
    std::array<bool, 6> category{};
};

// Copies every per-ingredient entry at id. apply writes the same set back, so together they
// round-trip every field that a save can change.
IngredientValues capture(const Catalogue &c, int id)
{
    IngredientValues v;
    v.listName = c.gListName[id]; v.name = c.gName[id]; v.brand = c.gBrand[id]; v.container = c.gContainer[id];
    v.servingUnit = c.gServingUnit[id]; v.unitDef = c.gUnitDef[id]; v.upc = c.gUPC[id];
    v.servingSize = c.gServingSize[id]; v.cupToGram = c.gCupToGram[id];
    v.servings = c.gServings[id]; v.calories = c.gCalories[id]; v.caloriesFromFat = c.gCaloriesFromFat[id];
    v.foodType = c.gFoodType[id];
    for (int n = 0; n < kNutrientCount; ++n)
        v.nutrient[n] = c.gNutrient[n][id];
    v.special = c.gSpecialOption[id];
    v.liquid = c.gLiquid[id]; v.mayEat = c.gMayEat[id]; v.kanbanYN = c.gKanbanYN[id]; v.yn2 = c.gYN2[id];
    v.kanban = c.gKanban[id];
    v.category = c.gCategory[id];
    return v;
}

// Writes each field of v into slot id, including the whole special, kanban and category arrays.
void apply(Catalogue &c, int id, const IngredientValues &v)
{
    c.gListName[id] = v.listName; c.gName[id] = v.name; c.gBrand[id] = v.brand; c.gContainer[id] = v.container;
    c.gServingUnit[id] = v.servingUnit; c.gUnitDef[id] = v.unitDef; c.gUPC[id] = v.upc;
    c.gServingSize[id] = v.servingSize; c.gCupToGram[id] = v.cupToGram;
    c.gServings[id] = v.servings; c.gCalories[id] = v.calories; c.gCaloriesFromFat[id] = v.caloriesFromFat;
    c.gFoodType[id] = v.foodType;
    for (int n = 0; n < kNutrientCount; ++n)
        c.gNutrient[n][id] = v.nutrient[n];
    c.gSpecialOption[id] = v.special;
    c.gLiquid[id] = v.liquid; c.gMayEat[id] = v.mayEat; c.gKanbanYN[id] = v.kanbanYN; c.gYN2[id] = v.yn2;
    c.gKanban[id] = v.kanban;
    c.gCategory[id] = v.category;
}

// True for a cup, tablespoon or teaspoon unit in any case, unless the liquid box type[5] is
// ticked. The same flag goes to the catalogue's gYN2 and to the YN2 field.
bool yn2Of(const IngredientForm &f)
{
    const QString u = f.box[7].toUpper();
    return (u == u"CUP" || u == u"TBS" || u == u"TSP") && !f.type[5];
}

// The form's values as the catalogue takes them (strict conversions: the
// check has refused boxes that are no numbers).
IngredientValues valuesOf(const IngredientForm &f)
{
    IngredientValues v;
    v.listName = f.box[1]; v.name = f.box[2]; v.brand = f.box[3]; v.container = f.box[4];
    v.servingSize = float(num::val(f.box[5]));
    v.servings = num::toInteger(num::val(f.box[6]));
    // A counted unit stores the literal "Unit" as the serving unit and the box text as its
    // definition. Otherwise the box text is the unit and the definition is "Not Unit". showForm
    // undoes this by testing for "UNIT".
    v.servingUnit = f.counted ? QStringLiteral("Unit") : f.box[7];
    v.unitDef = f.counted ? f.box[7] : QStringLiteral("Not Unit");
    v.calories = num::toInteger(num::val(f.box[8]));
    v.caloriesFromFat = num::toInteger(num::val(f.box[9]));
    // The boxes run in window order and nutrientOfBox maps each one to its slot; for example, box
    // 10 lands in nutrient[nFat].
    for (int b = 10; b <= 33; ++b)
        v.nutrient[nutrientOfBox(b)] = float(num::val(f.box[b]));
    v.foodType = int16_t(f.foodType);
    v.upc = f.box[34];
    // Boxes 36..38 feed special options 1..3; special[0] is not filled from the form.
    for (int k = 1; k <= 3; ++k)
        v.special[k] = f.box[35 + k];
    v.liquid = f.type[5];
    v.mayEat = f.mayBeEaten != 0;
    v.cupToGram = float(f.gramsPerCup);
    v.kanbanYN = f.kanbanYes;
    v.kanban[1] = f.kanbanMin;
    v.kanban[2] = f.kanbanMax;
    v.category = f.type;
    v.yn2 = yn2Of(f);
    return v;
}

// Every field the save writes, as one row update.
QVector<std::pair<QString, QVariant>> rowFields(const IngredientForm &f)
{
    QVector<std::pair<QString, QVariant>> out;
    auto put = [&](const QString &field, const QVariant &value) { out.push_back({field, value}); };
    // Text boxes and number boxes alike are put as their raw text. Only the grams per cup, the
    // on-hand levels, the food type and the flags go in as numbers or booleans.
    put(QStringLiteral("List Name"), f.box[1]);
    put(QStringLiteral("Name"), f.box[2]);
    put(QStringLiteral("BrandName"), f.box[3]);
    put(QStringLiteral("Container type"), f.box[4]);
    put(QStringLiteral("Serving Size"), f.box[5]);
    put(QStringLiteral("Can Servings"), f.box[6]);
    put(QStringLiteral("Calories"), f.box[8]);
    put(QStringLiteral("Calories from Fat"), f.box[9]);
    for (int b = 10; b <= 33; ++b)
        put(QString::fromLatin1(kNutrientField[nutrientOfBox(b)]), f.box[b]);
    put(QStringLiteral("UPC Code"), f.box[34]);
    put(QStringLiteral("cup to g"), f.gramsPerCup);
    for (int k = 1; k <= 3; ++k)
        put(QStringLiteral("Special Option %1").arg(k), f.box[35 + k]);
    put(QStringLiteral("May be eaten"), f.mayBeEaten != 0);
    put(QStringLiteral("Liquid"), f.type[5]);
    put(QStringLiteral("Serving Measurement"), f.counted ? QStringLiteral("Unit") : f.box[7]);
    put(QStringLiteral("Unit definition"), f.counted ? f.box[7] : QStringLiteral("Not Unit"));
    put(QStringLiteral("FoodType"), f.foodType);
    put(QStringLiteral("kanban YN1"), f.kanbanYes);
    // The on-hand levels are read leniently: the table takes the numbers.
    put(QStringLiteral("kanban min"), num::strD(num::val(f.kanbanMin)));
    put(QStringLiteral("kanban max"), num::strD(num::val(f.kanbanMax)));
    // Category 0..5 mirror the six food-type checkboxes; type[5] was also written above as Liquid.
    for (int k = 0; k < 6; ++k)
        put(QStringLiteral("Category %1").arg(k), f.type[size_t(k)]);
    put(QStringLiteral("YN2"), yn2Of(f));
    return out;
}

// The recomputed nutrition of one entree as one bound UPDATE. The values
// are whole numbers and shown Singles already; one that is not finite is
// refused.
const QString &entreeUpdate()
{
    // Built once, on the first call. The placeholders are, in order: calories, calories from fat,
    // each nutrient by index, then the entree ID. entreeValues appends its values in exactly this
    // order.
    static const QString sql = [] {
        QStringList sets{QStringLiteral("[Calories] = ?"), QStringLiteral("[Calories from Fat] = ?")};
        for (int n = 0; n < kNutrientCount; ++n)
            sets << db::bracket(QString::fromLatin1(kNutrientField[n])) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE [Entree] SET %1 WHERE [Entree ID] = ?").arg(sets.join(QStringLiteral(", ")));
    }();
    return sql;
}

QVariantList entreeValues(const recipe::StoredTotals &s, int entreeID)
{
    // Calories go in as int. Each nutrient is narrowed to float before being widened to double, so
    // the bound value is the float the catalogue holds.
    QVariantList values{int(s.calories()), int(s.caloriesFromFat())};
    for (int n = 0; n < kNutrientCount; ++n) {
        const float shown = float(s.nutrient(Nutrient(n)));
        if (!std::isfinite(shown))
            throw db::Error(QStringLiteral("Overflow."), QStringLiteral("Entree"), 0,
                            QString::fromLatin1(kNutrientField[n]));
        values << double(shown);
    }
    values << entreeID;
    return values;
}

// Writes the row and the recomputed entrees' totals on conn.
void writeIngredient(db::Connection &conn, int id, const IngredientForm &f, const std::vector<int> &recompute,
                     const std::vector<recipe::StoredTotals> &sums)
{
    // The ingredient row is written before any entree row. An exception from a later update leaves
    // this function, and saveIngredient, before conn.close() is reached.
    conn.updateFields(kTable1, rowFields(f), QStringLiteral("ID"), id);
    // Rows are written in record order, which keeps the writes close together in the file.
    std::vector<size_t> order(recompute.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    // Sorts indices rather than IDs, so recompute[k] and sums[k] stay paired. For example,
    // recompute {40, 12} gives order {1, 0}: entree 12 is written with sums[1], then 40 with
    // sums[0].
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return recompute[a] < recompute[b]; });
    for (size_t k : order)
        conn.changeRecord(entreeUpdate(), entreeValues(sums[k], recompute[k]), QStringLiteral("Entree"),
                          QStringLiteral("Entree ID"), recompute[k]);
}

} // namespace

QString boxCaption(int i)
{
    // Indexed directly by box number. Entries 0 and 35 are null, and isBox excludes both, so
    // fromLatin1 is never given a null pointer.
    static const char *const kCaptions[kBoxCount] = {
        nullptr, "Name", "Search Name", "Brand", "Container Type", "Serving Size", "Total Servings", "Unit",
        "Calories", "Calories from Fat", "Total Fat (g)", "Saturated Fat (g)", "Total Carbohydrates (g)",
        "Dietary Fiber (g)", "Sugars (g)", "Protein (g)", "Cholesterol (mg)", "Sodium (mg)", "Potassium (mg)",
        "Vitamin A (%)", "Vitamin C (%)", "Calcium (%)", "Iron (%)", "Vitamin B6 (%)", "Vitamin B12 (%)",
        "Vitamin D (%)", "Folate (%)", "Riboflavin (%)", "Zinc (%)", "Magnesium (%)", "Thiamin (%)",
        "Niacin (%)", "Phosphorous (%)", "Copper (%)", "UPC Code", nullptr, "Special Option 1",
        "Special Option 2", "Special Option 3"};
    return isBox(i) ? QString::fromLatin1(kCaptions[i]) : QString();
}

Nutrient nutrientOfBox(int box)
{
    // Precondition: box is in 10..33. Box 10 reads kBoxNutrient[0], nFat, and box 33 reads
    // nCopper.
    return kBoxNutrient[size_t(box - 10)];
}

IngredientForm clearedForm()
{
    // Box 7 (the unit) stays empty, so errorCheck marks it until a unit is typed. The prompts in
    // boxes 1, 2 and 4 are not blank, so they pass the blank test.
    IngredientForm f;
    f.box[1] = QStringLiteral("Type the name as it would appear on a recipe card");
    f.box[2] = QStringLiteral("Type the name of the ingredient as it should appear in the list boxes");
    f.box[3] = QStringLiteral("None");
    f.box[4] = QStringLiteral("Container Type (ex: 'lb container', '16-oz can' '1 apple', etc)");
    f.box[5] = QStringLiteral("1");
    f.box[6] = QStringLiteral("1");
    for (int b = 8; b <= 33; ++b)
        f.box[b] = QStringLiteral("0");
    f.box[34] = QStringLiteral("00000000000");
    for (int b = 36; b <= 38; ++b)
        f.box[b] = QStringLiteral("0");
    f.groceryText = QStringLiteral("Make a Selection");
    return f;
}

Shown showForm(const Catalogue &c, int id)
{
    Shown s;
    IngredientForm &f = s.form;
    // Starting from the cleared form keeps its defaults for anything not read below, such as the
    // on-hand levels 1 and 2 when the kanban flag is off.
    f = clearedForm();
    f.box[1] = c.gListName[id];
    f.box[2] = c.gName[id];
    f.box[3] = c.gBrand[id];
    f.box[4] = c.gContainer[id];
    f.box[5] = num::str(c.gServingSize[id]);
    f.box[6] = num::str(c.gServings[id]);
    // Reverses valuesOf: a serving unit of "Unit" (any case) means box 7 shows the unit definition
    // instead.
    f.counted = c.gServingUnit[id].toUpper() == u"UNIT";
    f.box[7] = f.counted ? c.gUnitDef[id] : c.gServingUnit[id];
    f.box[8] = num::str(c.gCalories[id]);
    f.box[9] = num::str(c.gCaloriesFromFat[id]);
    for (int b = 10; b <= 33; ++b)
        f.box[b] = num::str(c.gNutrient[nutrientOfBox(b)][id]);
    f.box[34] = c.gUPC[id];
    for (int k = 1; k <= 3; ++k)
        f.box[35 + k] = c.gSpecialOption[id][size_t(k)];
    f.mayBeEaten = c.gMayEat[id] ? 1 : 0;
    f.foodType = c.gFoodType[id];
    const int ft = c.gFoodType[id];
    // The 0..1000 bounds match the 1001 entries of the store-section description array.
    s.groceryText = (id == 150 || ft < 0 || ft > 1000) ? QStringLiteral("Make a Selection") : c.gGroceryCatDesc[size_t(ft)];
    f.groceryText = s.groceryText;

    const QString u = f.box[7].toUpper();
    const double size = num::val(f.box[5]);
    const double g = num::widen(c.gCupToGram[id]);
    double grams = g;
    // For a volume unit the box shows grams per serving. With 240 g per cup and a 2-tablespoon
    // serving it shows 240 * 2 / 16 = 30. Any other unit shows grams per cup itself.
    if (u == u"TSP") grams = g * size / 48;
    else if (u == u"TBS") grams = g * size / 16;
    else if (u == u"CUP") grams = g * size;
    s.gramsText = num::strD(num::snap(grams));
    // A grams-per-cup value that does not fit an integer leaves the form's field at 0.
    f.gramsPerCup = num::fitsInteger(g) ? num::toInteger(g) : 0;
    s.redServings = c.gServings[id] == 100;
    f.type = c.gCategory[id];
    f.kanbanYes = c.gKanbanYN[id];
    if (f.kanbanYes) {
        const QVariant &lo = c.gKanban[id][1], &hi = c.gKanban[id][2];
        // If both stored levels read 0, the defaults 1 and 2 are shown; otherwise the stored texts
        // are shown as they are.
        if (num::val(lo.toString()) == 0 && num::val(hi.toString()) == 0) {
            f.kanbanMin = QStringLiteral("1");
            f.kanbanMax = QStringLiteral("2");
        } else {
            f.kanbanMin = lo.toString();
            f.kanbanMax = hi.toString();
        }
    }
    return s;
}

double calculateG2C(const QString &unitText, const QString &gramsText, const QString &sizeText, double current)
{
    const QString u = unitText.toUpper();
    const double g = num::val(gramsText);
    const double s = num::val(sizeText);
    // Undoes showForm: 30 g for a 2-tablespoon serving gives 30 / 2 * 16 = 240 grams per cup.
    const bool volume = u == u"TSP" || u == u"TBS" || u == u"CUP";
    // For any other unit the box already holds grams per cup, so its number is returned unchanged.
    if (!volume)
        return g;
    // Returning current avoids dividing by zero and leaves the field as it was.
    if (s == 0)
        return current;
    // Grams per cup as the decimals work out (0.35 g a 0.1 cup is 3.5).
    const double perCup = u == u"TSP" ? g / s * 48 : u == u"TBS" ? g / s * 16 : g / s;
    return num::snap(perCup);
}

UsedIn usedIn(const Catalogue &c, int id)
{
    UsedIn out;
    // Only ingredients 152 and 201 get a related record to look for; any other ID uses -2.
    const int related = id == 152 ? 25070 : id == 201 ? 25071 : -2;
    // The lines lie in record order: one pass over the listed entrees by ID
    // marks those that use the ingredient (1 on a line of their own, 2 by the
    // related record only), then the marks are read in list order.
    constexpr uint8_t kOwn = 1, kRelated = 2;
    std::vector<uint8_t> mark(size_t(kLastEntreeID - kFirstEntreeID + 1), 0);
    for (int e = kFirstEntreeID; e <= kLastEntreeID; ++e) {
        const int p = c.gAlphaPos[e];
        // Skips an ID that has no valid list position, or whose position points back to a
        // different ID, so only entrees in the list are marked.
        if (p < kFirstEntreePos || p > c.gLastEntreePos || c.gAlphaID[p] != e)
            continue;
        // The line count is capped at kMaxLines, so a larger stored count is not followed.
        const int lines = std::min<int>(c.gNumIngr[e], kMaxLines);
        uint8_t m = 0;
        for (int j = 1; j <= lines; ++j) {
            const int item = c.gEntreeIngr.item(e, j);
            if (item == id) {
                // A line holding the item itself wins and ends the scan. A related line only marks
                // 2, and the scan goes on looking for the item.
                m = kOwn;
                break;
            }
            if (item == related)
                m = kRelated;
        }
        mark[size_t(e - kFirstEntreeID)] = m;
    }
    // Walking the positions gives the list order. counted takes only own uses; listed takes both
    // kinds.
    for (int p = kFirstEntreePos; p <= c.gLastEntreePos; ++p) {
        const int e = c.gAlphaID[p];
        if (e < kFirstEntreeID || e > kLastEntreeID)
            continue;
        const uint8_t m = mark[size_t(e - kFirstEntreeID)];
        if (m == kOwn)
            out.counted.push_back(e);
        if (m)
            out.listed.push_back(e);
    }
    return out;
}

namespace {
// The captions of the marked boxes, in box order.
QString captionsOf(const std::set<int> &boxes)
{
    QStringList names;
    for (int b : boxes)
        names << boxCaption(b);
    return names.join(QStringLiteral(", "));
}
} // namespace

// Stops at the first failing stage and returns its marks and message. refused is set at the start
// and cleared only once every stage passes. The stages run in this order: food type, blank boxes
// 1..34, store section, numbers, ranges, length, grams, on-hand levels.
Check errorCheck(IngredientForm &f)
{
    Check r;
    // Blank special options become "0" before any check runs, and the caller's form keeps this
    // change.
    for (int b = 36; b <= 38; ++b)
        if (f.box[b].isEmpty())
            f.box[b] = QStringLiteral("0");
    r.refused = true;
    if (std::none_of(f.type.begin(), f.type.end(), [](bool t) { return t; })) {
        r.message = QStringLiteral("You must select a food type!");
        r.typeMark = true;
        return r;
    }
    for (int b = 1; b <= 34; ++b)
        if (f.box[b].isEmpty())
            r.yellow.insert(b);
    if (!r.yellow.empty()) {
        r.message = QStringLiteral("You must make a selection / This cannot be blank! (See Yellow)");
        return r;
    }
    if (f.groceryText == u"Make a Selection" || f.groceryText.isEmpty() || f.groceryText == u"0") {
        r.groceryMark = true;
        r.message = QStringLiteral("You must select a location or store!");
        return r;
    }
    for (int b = 1; b < kBoxCount; ++b) {
        if (!isBox(b))
            continue;
        if (isNumberBox(b) && !num::isNumber(f.box[b]))
            r.yellow.insert(b);
    }
    if (!r.yellow.empty()) {
        r.message = QStringLiteral("Type a number, such as 2 or 0.5, into: %1 (See Yellow)").arg(captionsOf(r.yellow));
        return r;
    }
    // Integer boxes 6, 8 and 9 are range-checked first. If any of them fail, the Single boxes are
    // not checked in this run.
    for (const num::Field field : {num::Field::Integer, num::Field::Single}) {
        for (int b = 1; b < kBoxCount; ++b)
            if (isBox(b) && isNumberBox(b) && isIntegerBox(b) == (field == num::Field::Integer) &&
                !num::holds(field, f.box[b]))
                r.yellow.insert(b);
        if (!r.yellow.empty()) {
            r.message = QStringLiteral("Type a number %1 into: %2 (See Yellow)").arg(num::range(field), captionsOf(r.yellow));
            return r;
        }
    }
    // Covers every box, text or number, including the special options.
    for (int b = 1; b < kBoxCount; ++b)
        if (isBox(b) && f.box[b].size() > textcut::kFieldLimit)
            r.yellow.insert(b);
    if (!r.yellow.empty()) {
        r.message = QStringLiteral("Shorten to at most %1 characters the text of: %2 (See Yellow)")
                        .arg(textcut::kFieldLimit)
                        .arg(captionsOf(r.yellow));
        return r;
    }
    // The grams box is read leniently too, but the grams per cup it gives
    // must be a whole number the table takes.
    if (f.gramsBeyondRange) {
        r.gramsMark = true;
        r.message = QStringLiteral("Type a number of grams that gives %1 grams per cup into: Grams per serving (See Yellow)")
                        .arg(num::range(num::Field::Integer));
        return r;
    }
    // The on-hand levels are read leniently ("3 boxes" is 3), but what is
    // read must be a number the grocery list can compare.
    for (int k = 1; k <= 2; ++k)
        if (!std::isfinite(num::val(k == 1 ? f.kanbanMin : f.kanbanMax)))
            r.kanbanMark.insert(k);
    if (!r.kanbanMark.empty()) {
        QStringList names;
        for (int k : r.kanbanMark)
            names << (k == 1 ? QStringLiteral("Minimum") : QStringLiteral("Maximum"));
        r.message = QStringLiteral("Type a number of containers, such as 1 or 12, into the on-hand box: %1 (See Yellow)")
                        .arg(names.join(QStringLiteral(", ")));
        return r;
    }
    r.refused = false;
    return r;
}

void saveIngredient(AppState &st, int id, const IngredientForm &f, const std::vector<int> &recompute)
{
    Catalogue &c = st.cat;
    // The old values are taken before apply so that the catch below can restore them.
    const IngredientValues before = capture(c, id);
    const IngredientValues after = valuesOf(f);
    apply(c, id, after); // the recomputation sums with the new facts
    try {
        // Every entree's new totals are worked out, and checked, before the
        // operation starts.
        static const QString advice = QStringLiteral(
            "Nothing was saved: change this ingredient's figures, or that entree's servings in the entree editor, "
            "and save again.");
        std::vector<recipe::StoredTotals> sums;
        sums.reserve(recompute.size());
        // recount can refuse an entree with the advice text. This happens before any connection is
        // opened, so nothing has been written at that point.
        for (int e : recompute)
            sums.push_back(recipe::recount(c, e, recipe::kAllFields, {advice, advice}));
        // The row and every entree update go through this one connection. Entree totals reach the
        // catalogue only after close() returns.
        db::Connection conn(st.dbPath());
        writeIngredient(conn, id, f, recompute, sums);
        conn.close();
        for (size_t k = 0; k < recompute.size(); ++k)
            recipe::storeTotals(c, recompute[k], sums[k], recipe::kAllFields);
    } catch (...) {
        // Any exception, from recount, the connection or the store, puts the ingredient's old
        // values back before it is rethrown.
        apply(c, id, before);
        throw;
    }
}

int addIngredient(AppState &st, const IngredientForm &f)
{
    Catalogue &c = st.cat;
    // A new ingredient takes the position after the last one, and the limit is checked before the
    // database is touched.
    const int pos = c.gLastIngrPos + 1;
    if (pos > kLastIngrPosMax)
        throw db::Error(QString::fromLatin1(kAddLimitMessage));
    const IngredientValues after = valuesOf(f);
    db::Connection conn(st.dbPath());
    // Skips keys whose resulting IDs are already taken. The new ID is the ingredient base plus the
    // row's key; for example, base 5000 and key 12 give 5012.
    recordkeys::skipTakenIDs(conn, kTable1, QStringLiteral("ID"), st.gIDBase[1]);
    // The row is created with only Name (from box 1); every field is written below once the ID is
    // known.
    const long long key = conn.addRow(kTable1, {{QStringLiteral("Name"), f.box[1]}});
    const long long newID = st.gIDBase[1] + key;
    // An ID outside the range allowed for new ingredients refuses the add with the limit message.
    if (!recordkeys::newIDs(1).holds(newID))
        throw db::Error(QString::fromLatin1(kAddLimitMessage));
    const int id = int(newID);
    // Stores the computed ID in the row found by its key, so the full update that follows can find
    // the row by ID.
    conn.updateField(kTable1, QStringLiteral("ID"), QString::number(id), QStringLiteral("Key"), key);
    conn.updateFields(kTable1, rowFields(f), QStringLiteral("ID"), id);
    conn.close();
    // Positions and catalogue change only after close() returns, so an earlier throw leaves the
    // catalogue as it was.
    c.gLastIngrPos = int16_t(pos);
    c.gAlphaID[size_t(pos)] = int16_t(id);
    c.gAlphaPos[size_t(id)] = int16_t(pos);
    apply(c, id, after);
    return id;
}

// ---- The editor -------------------------------------------------------------

Shown IngredientEditor::show(int id)
{
    Shown s = showForm(st.cat, id);
    used = usedIn(st.cat, id);
    // exitRecord and enterNew read unitKind back to set counted.
    unitKind = s.form.counted ? QStringLiteral("Unit") : QStringLiteral("Not Unit");
    // Clearing the flags means that showing a record never triggers a save by itself; boxChanged
    // sets them again.
    saveFailed = false;
    recordChanged = false;
    nutritionChanged = false;
    return s;
}

Check IngredientEditor::check(IngredientForm &f)
{
    Check r = errorCheck(f);
    lastCheck = r;
    checkRan = true;
    if (r.refused)
        st.dialogs.message(r.message);
    return r;
}

void IngredientEditor::exitRecord(int id, IngredientForm &f)
{
    if (!recordChanged)
        return;
    // skipErrorCheck bypasses the check entirely. A refusal sets saveFailed and nothing is
    // written.
    if (!skipErrorCheck && check(f).refused) {
        saveFailed = true;
        return;
    }
    saveFailed = false;
    // counted is taken from unitKind, compared ignoring case, rather than from the form.
    f.counted = unitKind.compare(QStringLiteral("Unit"), Qt::CaseInsensitive) == 0;
    // Recomputes only when a nutrition box changed, some entree lists the ingredient, and the
    // editor is not adding. Only used.counted is passed, so entrees that hold just the related
    // record keep their totals.
    const bool recompute = nutritionChanged && !used.listed.empty() && !addingMode;
    try {
        saveIngredient(st, id, f, recompute ? used.counted : std::vector<int>{});
    } catch (const recipe::TotalsRefused &r) {
        st.dialogs.message(r.message);
        saveFailed = true;
        return;
    } catch (const std::exception &e) {
        st.dialogs.message(db::failureText(e, QString::fromLatin1(kSaveFailedMessage)));
        saveFailed = true;
        return;
    }
    if (!addingMode)
        st.dialogs.message(QStringLiteral("Database updated"));
    if (recompute)
        st.dialogs.message(QStringLiteral("The %1 entree(s) that use this ingredient (see box in upper right-hand "
                                          "corner) have been updated.")
                               .arg(used.counted.size()));
}

int IngredientEditor::enterNew(IngredientForm &f)
{
    // Returns 0 on a refusal or any failure, which keeps the editor adding.
    if (check(f).refused)
        return 0;
    f.counted = unitKind.compare(QStringLiteral("Unit"), Qt::CaseInsensitive) == 0;
    // The same limit that addIngredient enforces, checked here so the message can be shown without
    // opening the database.
    if (st.cat.gLastIngrPos + 1 > kLastIngrPosMax) {
        st.dialogs.message(QString::fromLatin1(kAddLimitMessage));
        return 0;
    }
    try {
        return addIngredient(st, f);
    } catch (const db::Error &e) {
        st.dialogs.message(e.message() == QString::fromLatin1(kAddLimitMessage)
                               ? e.message()
                               : db::failureText(e, QString::fromLatin1(kSaveFailedMessage)));
    } catch (const std::exception &) {
        st.dialogs.message(QString::fromLatin1(kSaveFailedMessage));
    }
    return 0;
}

} // namespace ingr
