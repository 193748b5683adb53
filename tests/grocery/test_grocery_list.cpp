// The grocery list without its window: merging lines and foods across
// units, containers needed and on-hand status, the table rewrite and the
// sheet, the placement of exported items, and the date-cooked record.
#include "fixture.h"
#include "catalogue/messages.h"
#include "grocery/grocery_list.h"
#include "planner/entree_dates.h"
#include "platform/db.h"

#include <QFile>
#include <sqlite3.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using namespace grocery;

namespace {

// A small catalogue built by hand: ingredient i at list position i,
// entrees made as a case needs them.
struct Kitchen {
    // Each Kitchen owns its catalogue. Collector, KanbanCheck, onHandStatus and rowCaption read it
    // through *cat, so every case that builds a Kitchen starts from arrays no earlier case has
    // written.
    std::unique_ptr<Catalogue> cat = std::make_unique<Catalogue>();
    // Entree ids count up from 10000 within one Kitchen, so two entreeRow calls never share an id.
    int nextEntree = 10000;
    Kitchen()
    {
        // Flour is 0.25 cup a serving, so three servings of it are 0.75 cup. The scaling case adds
        // that to 2 × 0.5 cup from an entree line to reach 1.75.
        food(1, "Flour", 0.25f, "cup");
        food(2, "Salt", 0.25f, "tsp");
        food(3, "Milk", 1, "cup");
        // Milk is the only liquid here, and the merge cases turn on it. For Milk, 1 cup and 4 oz
        // merge to 12 oz, while the same units on Flour stay as two entries.
        cat->gLiquid[3] = true;
        food(4, "Sugar", 1, "Tbs");
        // Chocolate's counted unit "Candy Bar" lets the merge cases show that counted units join
        // only on exact text.
        food(5, "Chocolate", 1, "Candy Bar");
        // Egg is the only food with serving unit "Unit" and a unit definition. Its merged entry
        // carries "large egg", not "Unit".
        food(6, "Egg", 1, "Unit", "large egg");
    }
    // Writes the same fields for any id: one serving, food type 1, and an alpha id and position
    // both equal to id, so a food row can name its item by id. Calling it again for an id
    // overwrites the earlier values, as the kanban cases do for item 7.
    void food(int id, const char *name, float size, const char *unit, const char *unitDef = "Not Unit")
    {
        Catalogue &c = *cat;
        c.gName[id] = c.gListName[id] = QString::fromLatin1(name);
        c.gServingSize[id] = size;
        c.gServingUnit[id] = QString::fromLatin1(unit);
        c.gUnitDef[id] = QString::fromLatin1(unitDef);
        c.gServings[id] = 1;
        c.gFoodType[id] = 1;
        c.gAlphaID[id] = int16_t(id);
        c.gAlphaPos[id] = int16_t(id);
    }
    // A one-line entree; returns the row that holds it.
    Row entreeRow(int item, const QString &amount, const QString &unit, const QString &recipes = "1")
    {
        // Reading the id before the increment makes the first entree 10000 and the next 10001.
        const int id = nextEntree++;
        // The position is id + 1, so a row's pos minus one gives back the entree id. The cases use
        // this to reach a row's lines and change them.
        const int pos = id + 1;
        Catalogue &c = *cat;
        c.gName[id] = QStringLiteral("Entree %1").arg(id);
        // Both lookups are set, so the position in the row leads to the entree and the entree back
        // to its position.
        c.gAlphaID[pos] = int16_t(id);
        c.gAlphaPos[id] = int16_t(pos);
        // Sets one ingredient line. Its columns 1 to 4, written below, are the amount, the unit,
        // the printed text and the item reference, all as text.
        c.gNumIngr[id] = 1;
        c.gEntreeIngr.set(id, 1, 1, amount);
        c.gEntreeIngr.set(id, 1, 2, unit);
        // The printed text is amount, unit and the item's name. For item 0 the name is empty, so a
        // case that needs a readable fallback overwrites this column.
        c.gEntreeIngr.set(id, 1, 3, amount + u' ' + unit + u' ' + c.gName[item]);
        // The item reference is stored as decimal text. Cases overwrite it with out-of-range or
        // non-numeric text to exercise the reader.
        c.gEntreeIngr.set(id, 1, 4, QString::number(item));
        // The row is ticked and has no caption. It takes its recipes text from the argument, and
        // its slot has kind 2, the kind every entree slot in these files uses.
        return Row{true, QString(), recipes, {int16_t(pos), 2, 4, c.gName[id]}};
    }
    // A food row has kind 1 and names its item by id, which is also its position in a Kitchen. Its
    // servings text multiplies the food's serving size.
    Row foodRow(int id, const QString &servings) { return Row{true, QString(), servings, {int16_t(id), 1, 1, {}}}; }
};

// One addRow call in a merge case: an entree line when food is false, otherwise a food row for
// item.
struct Step {
    bool food;
    int item;
    const char *amount; // line amount, or the food row's servings
    const char *unit;   // line unit (ignored for a food)
};
// what labels any failure. expected lists the entries in the order col.entries() must hold them.
struct MergeCase {
    const char *what;
    std::vector<Step> steps;
    std::vector<std::pair<float, const char *>> expected; // amount, unit per entry
};

} // namespace

TEST(GroceryMerge, LinesAndFoodsMergeAcrossUnits)
{
    // Worked merges: 1 cup + 4 Tbs is 1.25 cup at 16 Tbs to the cup, and 1 tsp + 2 Tbs is 7 tsp. 8
    // Tbs + 1 cup is 1.5 cup, so the result does not always keep the first line's unit. For liquid
    // Milk, 1 cup + 4 oz is 12 oz at 8 oz to the cup, and 4 oz + 2 Tbs is 5 oz. Order matters: a
    // tsp line then a Tbs food stay two entries, but a Tbs food first takes in 3 tsp as 2 Tbs.
    const MergeCase cases[] = {
        {"cup + Tbs", {{false, 1, "1", "cup"}, {false, 1, "4", "Tbs"}}, {{1.25f, "cup"}}},
        {"tsp + Tbs", {{false, 2, "1", "tsp"}, {false, 2, "2", "Tbs"}}, {{7, "tsp"}}},
        {"Tbs + tsp", {{false, 2, "1", "Tbs"}, {false, 2, "3", "tsp"}}, {{2, "Tbs"}}},
        {"Tbs + cup", {{false, 1, "8", "Tbs"}, {false, 1, "1", "cup"}}, {{1.5f, "cup"}}},
        {"lb + oz", {{false, 1, "1", "lb"}, {false, 1, "8", "oz"}}, {{1.5f, "lb"}}},
        {"liquid cup + oz", {{false, 3, "1", "cup"}, {false, 3, "4", "oz"}}, {{12, "oz"}}},
        {"liquid oz + Tbs", {{false, 3, "4", "oz"}, {false, 3, "2", "Tbs"}}, {{5, "oz"}}},
        {"solid cup + oz", {{false, 1, "1", "cup"}, {false, 1, "4", "oz"}}, {{1, "cup"}, {4, "oz"}}},
        {"line tsp, then food in Tbs", {{false, 4, "2", "tsp"}, {true, 4, "1", ""}}, {{2, "tsp"}, {1, "Tbs"}}},
        {"food in Tbs, then line tsp", {{true, 4, "1", ""}, {false, 4, "3", "tsp"}}, {{2, "Tbs"}}},
        {"cup and Cup stay apart; a later Tbs adds to the first only",
         {{false, 1, "1", "cup"}, {false, 1, "1", "Cup"}, {false, 1, "4", "Tbs"}},
         {{1.25f, "cup"}, {1, "Cup"}}},
        {"counted units by exact text",
         {{false, 5, "1", "Candy Bar"}, {false, 5, "2", "Candy Bar"}, {false, 5, "1", "candy bar"}},
         {{3, "Candy Bar"}, {1, "candy bar"}}},
        {"foods ignore the case of the unit, lines do not",
         {{true, 4, "2", ""}, {false, 4, "1", "tbs"}, {true, 4, "1", ""}},
         {{3, "Tbs"}, {1, "tbs"}}},
        {"a counted food takes its unit definition", {{true, 6, "2", ""}, {true, 6, "1.5", ""}},
         {{3.5f, "large egg"}}},
        {"a line of no known amount adds 0", {{false, 1, "some", "cup"}, {false, 1, "1/2", "cup"}}, {{1, "cup"}}},
    };
    // A new Kitchen and Collector for each case keep entries from earlier cases out of this one's
    // merges.
    for (const MergeCase &c : cases) {
        Kitchen k;
        Collector col(*k.cat);
        // Food steps become food rows whose servings are the amount text. Their unit field is
        // never read.
        for (const Step &s : c.steps)
            col.addRow(s.food ? k.foodRow(s.item, QString::fromLatin1(s.amount))
                              : k.entreeRow(s.item, QString::fromLatin1(s.amount), QString::fromLatin1(s.unit)));
        const auto &e = col.entries();
        // ASSERT_EQ ends the test on a count mismatch, so the loop below never indexes past either
        // vector.
        ASSERT_EQ(e.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < e.size(); ++i) {
            // Amounts are float sums such as 1 + 4/16, so they are compared within 1e-5 rather
            // than exactly.
            EXPECT_NEAR(e[i].amount, c.expected[i].first, 1e-5) << c.what << " entry " << i;
            EXPECT_EQ(e[i].unit, QString::fromLatin1(c.expected[i].second)) << c.what << " entry " << i;
        }
    }
}

TEST(GroceryMerge, RecipesAndServingsScaleTheAmounts)
{
    Kitchen k;
    Collector col(*k.cat);
    // Two recipes of a 0.5 cup line give 1 cup. The food row below adds 0.75 cup, for one Flour
    // entry of 1.75.
    col.addRow(k.entreeRow(1, "0.5", "cup", "2"));
    col.addRow(k.foodRow(1, "3")); // 3 servings of 0.25 cup
    ASSERT_EQ(col.entries().size(), 1u);
    EXPECT_FLOAT_EQ(col.entries()[0].amount, 1.75f);
    EXPECT_EQ(col.entries()[0].name, "Flour");
    // Section 1 matches the food type that food() sets on every ingredient.
    EXPECT_EQ(col.entries()[0].section, 1);
}

TEST(GroceryMerge, LinesWithoutARecordTakeTheirOwnTextOrEndTheList)
{
    Kitchen k;
    // Item 0 has no record. The line text built from its empty name is replaced just below, so the
    // entry's fallback name is readable.
    Row r = k.entreeRow(0, "2", "pinch");
    // pos - 1 is the entree id, since entreeRow places each entree at id + 1.
    k.cat->gEntreeIngr.set(r.data.pos - 1, 1, 3, QStringLiteral("2 pinch Love"));
    Collector col(*k.cat);
    col.addRow(r);
    ASSERT_EQ(col.entries().size(), 1u);
    EXPECT_EQ(col.entries()[0].name, "2 pinch Love"); // record 0 has no list name

    // Each of these item references makes addRow throw Failure instead of reading an ingredient.
    // The same collector takes every row in this case.
    for (const char *bad : {"30001", "-1", "1e999"}) {
        Row b = k.entreeRow(1, "1", "cup");
        k.cat->gEntreeIngr.set(b.data.pos - 1, 1, 4, QString::fromLatin1(bad));
        EXPECT_THROW(col.addRow(b), Failure) << bad;
    }
    // Item references are read as the loader reads them: text with no
    // number is record 0, a fraction rounds half to even.
    for (const char *read : {"abc", "1.5"}) {
        Row b = k.entreeRow(1, "1", "cup");
        k.cat->gEntreeIngr.set(b.data.pos - 1, 1, 4, QString::fromLatin1(read));
        // The catalogue's reading of the stored reference must match EntreeLines::readItem on the
        // same text. With that, "abc" and "1.5" name the same record both ways, and addRow accepts
        // them.
        EXPECT_EQ(k.cat->gEntreeIngr.item(b.data.pos - 1, 1), EntreeLines::readItem(std::string_view(read))) << read;
        EXPECT_NO_THROW(col.addRow(b)) << read;
    }
    // A recipes text that is empty, a word, a mixed fraction, or 1e39 (past the largest float)
    // makes addRow throw.
    for (const char *bad : {"", "two", "1-1/2", "1e39"}) {
        Row b = k.entreeRow(1, "1", "cup", QString::fromLatin1(bad));
        EXPECT_THROW(col.addRow(b), Failure) << bad;
    }
    // A food row's servings that are no number count 0.
    EXPECT_NO_THROW(col.addRow(k.foodRow(2, QStringLiteral("x"))));
}

TEST(GroceryKanban, ContainersNeededByUnit)
{
    struct Case {
        const char *unit;
        float amount, size;
        const char *serving;
        int servings;
        bool liquid;
        float gramsPerCup;
        int containers;
    };
    // Each expected count is the amount in the serving unit, divided by size × servings and
    // rounded half to even. For example, 3 cup over 0.5 × 8 = 0.75 gives 1, and 16 Tbs over 2 × 16
    // = 0.5 gives 0. 56.7 oz is about 1607 g, or 5.67 cups at 283.5 g a cup, giving 6. 30 large
    // egg over 12 is 2.5, giving 2.
    const Case cases[] = {
        {"cup", 3, 0.5f, "cup", 8, false, 0, 1},      // 0.75
        {"cup", 1, 2, "Tbs", 16, false, 0, 0},        // 0.5, half to even
        {"cup", 3, 1, "Tbs", 16, false, 0, 3},        // 48 / 16
        {"oz", 32, 1, "cup", 4, true, 0, 1},          // 8 oz to the cup of a liquid
        {"oz", 56.7f, 1, "cup", 1, false, 283.5f, 6}, // grams per cup for a solid
        {"cup", 1, 1, "oz", 1, false, 120, 4},        // 120 / 28.35
        {"lb", 2, 1, "oz", 16, false, 0, 2},
        {"tsp", 6, 1, "Tbs", 1, false, 0, 2},
        {"cup", 1, 100, "lb", 1, false, 0, 0},        // a factor of 0 counts 1
        {"pinch", 5, 1, "cup", 1, false, 0, 5},       // no rule: taken as the serving unit
        {"large egg", 30, 1, "Unit", 12, false, 0, 2}, // the unit definition is "UNIT"
    };
    // Each case rebuilds item 7 in a fresh Kitchen with its own serving, servings, liquid flag and
    // grams per cup. Its unit definition is always "large egg".
    for (const Case &c : cases) {
        Kitchen k;
        k.food(7, "Thing", c.size, c.serving, "large egg");
        k.cat->gServings[7] = int16_t(c.servings);
        k.cat->gLiquid[7] = c.liquid;
        k.cat->gCupToGram[7] = c.gramsPerCup;
        // KanbanCheck takes the item id, an amount and that amount's unit, and returns a whole
        // number of containers.
        EXPECT_EQ(KanbanCheck(*k.cat, 7, c.amount, QString::fromLatin1(c.unit)), c.containers)
            << c.unit << " to " << c.serving;
    }
}

TEST(GroceryKanban, ContainersThatCannotBeCountedEndTheList)
{
    Kitchen k;
    k.food(7, "Thing", 0, "cup");
    EXPECT_THROW(KanbanCheck(*k.cat, 7, 1, QStringLiteral("cup")), Failure); // serving size 0
    k.food(8, "Heavy", 1, "cup");
    EXPECT_THROW(KanbanCheck(*k.cat, 8, 1, QStringLiteral("lb")), Failure); // no grams per cup to divide by
    EXPECT_THROW(KanbanCheck(*k.cat, 8, 40000, QStringLiteral("cup")), Failure); // beyond 16 bits
    // 32767, the largest int16 value, comes back unchanged, while the 40000 above throws.
    EXPECT_EQ(KanbanCheck(*k.cat, 8, 32767, QStringLiteral("cup")), 32767);
}

TEST(GroceryKanban, StatusAgainstMinAndMax)
{
    struct Case {
        bool kept;
        QVariant min, max;
        int containers, status;
    };
    // The cases fix the status codes. 0 means not kept, no max, or neither bound a number. 1 is
    // below min (1 container against min 2), 2 is within min..max, and 3 is above max (1 against
    // max 0, or 9 against max 5 with no min).
    const Case cases[] = {
        {true, "1", "2", 1, 2},       {true, "2", "2", 1, 1}, {true, "1", "0", 1, 3},
        {false, "1", "2", 1, 0},      {true, "1", QVariant(), 1, 0}, // a missing max fails its tests
        {true, QVariant(), "5", 9, 3}, {true, "3", "1", 2, 3},       // min above max: the last test wins
        {true, "x", "y", 5, 0},
    };
    for (const Case &c : cases) {
        Kitchen k;
        // For item 1, gKanbanYN is the kept flag, gKanban[1][1] the minimum and gKanban[1][2] the
        // maximum, each as a QVariant.
        k.cat->gKanbanYN[1] = c.kept;
        k.cat->gKanban[1][1] = c.min;
        k.cat->gKanban[1][2] = c.max;
        EXPECT_EQ(onHandStatus(*k.cat, 1, int16_t(c.containers)), c.status)
            << c.min.toString().toStdString() << ".." << c.max.toString().toStdString() << " n " << c.containers;
    }
}

TEST(GroceryRows, ExportedItemsGoToATickedHolderOrTheFirstFreeBufferRow)
{
    // Index 0 is unused; rows 1..60 are the window's rows.
    std::vector<bool> ticked(61, false);
    std::vector<int16_t> held(61, 0);
    // With nothing ticked, row 1 is the first free row and gets filled. The next call still gives
    // row 1, so placeExport only reports a placement, and this case ticks rows itself.
    EXPECT_EQ(placeExport(ticked, held, 7).kind, Placement::Fill);
    EXPECT_EQ(placeExport(ticked, held, 7).row, 1);
    held[3] = 7; // held but unticked: not added to
    ticked[1] = ticked[2] = true;
    // Rows 1 and 2 are ticked, so row 3 is the first free one. It is filled afresh even though it
    // already holds item 7.
    EXPECT_EQ(placeExport(ticked, held, 7).row, 3);
    EXPECT_EQ(placeExport(ticked, held, 7).kind, Placement::Fill);
    ticked[3] = true;
    // Once row 3 is ticked and holds item 7, the item is added to that row instead of filling
    // another.
    EXPECT_EQ(placeExport(ticked, held, 7).kind, Placement::AddTo);
    EXPECT_EQ(placeExport(ticked, held, 7).row, 3);
    EXPECT_EQ(placeExport(ticked, held, 0).kind, Placement::None); // no item
    // Ticking rows 1..50 leaves no free row in the buffer, but item 7 still has its ticked holder
    // at row 3.
    for (int r = 1; r <= 50; ++r)
        ticked[size_t(r)] = true;
    EXPECT_EQ(placeExport(ticked, held, 7).kind, Placement::AddTo);
    EXPECT_EQ(placeExport(ticked, held, 9).kind, Placement::None); // rows 51..60 lie beyond the buffer
}

TEST(GroceryRows, CaptionsFromTheAmount)
{
    Kitchen k;
    // Position 10001 maps to entree 10000, whose serving unit "cup" ends the caption.
    k.cat->gServingUnit[10000] = QStringLiteral("cup");
    k.cat->gAlphaID[10001] = 10000;
    // 1.5 recipes of 6 servings each give 9, printed against the one-recipe total of 6.
    EXPECT_EQ(rowCaption(*k.cat, {10001, 2, 6, "Chili"}, "1.5"), "Chili:   9 cup out of 6 cup");
    k.food(7, "Rice", 0.5f, "cup");
    // Rice's 0.5 cup serving times 3 servings gives 1.5 cup. A food caption has no "out of" part.
    EXPECT_EQ(rowCaption(*k.cat, {7, 1, 1, "Rice"}, "3"), "Rice:   1.5 cup");
    // The Kitchen's Egg has serving size 1 and unit "Unit", so the caption names its unit
    // definition "large egg".
    EXPECT_EQ(rowCaption(*k.cat, {6, 1, 1, "Egg"}, "2.999"), "Egg:   3 large egg"); // snapped by Trunc
}

// --- the table and the sheet ---

namespace {

// Builds a small database file and loads it into the app. Its helpers make rows from the loaded
// catalogue, read back the written table, and hold the file unwritable while code runs.
class GroceryDb : public testing::Test {
protected:
    void SetUp() override
    {
        db.setSettings();
        // Three categories, whose ids the ingredients' FoodType values name. "baking" is in lower
        // case to show that sections sort ignoring case.
        for (auto [id, name] : {std::pair{1, "Produce"}, {2, "baking"}, {3, "Dairy"}})
            db.addRow("Category", {{"CategoryID", id}, {"Description", name}});
        // Flour holds 0.25 cup × 20 = 5 cups a container and is kept on hand between 1 and 2
        // containers.
        db.addIngredient(1, "Flour", {{"Serving Size", 0.25}, {"Serving Measurement", "cup"}, {"FoodType", 2},
                                      {"Can Servings", 20}, {"kanban YN1", 1}, {"kanban min", "1"},
                                      {"kanban max", "2"}});
        // Apples are counted in "Unit", defined as "apple", 6 to a container, and kept between 3
        // and 5.
        db.addIngredient(2, "apples", {{"Serving Size", 1}, {"Serving Measurement", "Unit"},
                                       {"Unit definition", "apple"}, {"FoodType", 1}, {"Can Servings", 6},
                                       {"kanban YN1", 1}, {"kanban min", "3"}, {"kanban max", "5"}});
        // Milk holds 4 cups a container. Its min and max are both 0, so a count of 0 containers is
        // within range.
        db.addIngredient(3, "Milk", {{"Serving Size", 1}, {"Serving Measurement", "cup"}, {"FoodType", 3},
                                     {"Liquid", 1}, {"Can Servings", 4}, {"kanban YN1", 1}, {"kanban min", "0"},
                                     {"kanban max", "0"}});
        // Bananas set no kanban fields, so their row gets no fill.
        db.addIngredient(4, "Bananas", {{"Serving Size", 1}, {"Serving Measurement", "each"}, {"FoodType", 1}});
        // Napkins have FoodType 0, which no category holds. Their entry goes into the table but
        // not onto the sheet.
        db.addIngredient(5, "Napkins", {{"Serving Size", 1}, {"Serving Measurement", "each"}, {"FoodType", 0}});
        // The name has quotes, a semicolon, a double dash and a non-ASCII letter, to check it
        // reaches the table and the sheet unchanged. Its 2.996 oz serving is snapped to 3.
        db.addIngredient(6, "O'Brien \"Hash\"; --Browns é", {{"Serving Size", 2.996}, {"Serving Measurement", "oz"},
                                                             {"FoodType", 1}});
        // Pancakes make 8 servings a recipe from two lines. At 2 recipes they give 2.512 cup Flour
        // and 1 cup Milk.
        db.addEntree(10000, "Pancakes", {{"Serving Descriptor", "cakes"}, {"Total Servings", 8},
                                         {"Number of Ingredients", 2},
                                         {"Ingredient Serving 1", "1.256"}, {"Ingredient Unit 1", "cup"},
                                         {"Ingredient Name 1", "Flour"}, {"Ingredient 1", "1"},
                                         {"Ingredient Serving 2", "0.5"}, {"Ingredient Unit 2", "cup"},
                                         {"Ingredient Name 2", "Milk"}, {"Ingredient 2", "3"}});
        // Apple Crisp uses 4 apples per recipe of 6. At 1.256 recipes that is 5.024 apples,
        // printed as 5.02.
        db.addEntree(10001, "Apple Crisp", {{"Serving Descriptor", "bowl"}, {"Total Servings", 6},
                                            {"Number of Ingredients", 1}, {"Ingredient Serving 1", "4"},
                                            {"Ingredient Unit 1", "apple"}, {"Ingredient Name 1", "Apple"},
                                            {"Ingredient 1", "2"}});
        // load reads the rows written above into app.st->cat, so every addRow, addIngredient and
        // addEntree must come before it.
        app.load();
    }
    const Catalogue &cat() { return app.st->cat; }
    Row entree(int id, const QString &recipes, const QString &caption)
    {
        return Row{true, caption, recipes, {cat().gAlphaPos[id], 2, float(cat().gServings[id]), cat().gName[id]}};
    }
    Row food(int id, const QString &servings)
    {
        return Row{true, QStringLiteral("food"), servings, {cat().gAlphaPos[id], 1, 1, cat().gListName[id]}};
    }
    // Reads one value back from the file, to check what GenerateList left in GroceryList.
    QVariant table(const char *sql) { return db.scalar(QString::fromLatin1(sql)); }
    // Runs f while the database cannot be written: read-only, or locked by
    // another program's transaction.
    enum Block { ReadOnly, Locked };
    template <class F> void blocked(Block how, F f)
    {
        // other stays null for ReadOnly, so only the Locked branch has a connection to roll back
        // and close.
        sqlite3 *other = nullptr;
        if (how == ReadOnly) {
            // Drops the owner's write permission while f runs.
            QFile::setPermissions(db.path(), QFile::ReadOwner);
        } else {
            // A second SQLite connection holding BEGIN EXCLUSIVE keeps other connections from
            // writing until its ROLLBACK below. If either ASSERT fails, blocked returns before f
            // runs.
            ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        f();
        if (other) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        // Write permission is restored in both modes, so later steps and table() reads find the
        // file writable again.
        QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::WriteOwner);
    }

    TestDb db;
    TestApp app{db};
};

} // namespace

// A list prints on one landscape page wide and, while it stays readable,
// one page tall: 38 rows on one page, a list of 90 rows over more.
TEST(GrocerySheet, PrintsOnOnePageWhileItStaysReadable)
{
    Kitchen k;
    const Row entree = k.entreeRow(1, "1", "cup");
    const std::vector<const Row *> entrees = {&entree, &entree};
    // Two entree rows fill the block above the list, which puts the list header at row 6. So rows
    // - 6 entries make the sheet end exactly at row rows.
    for (const auto &[rows, fitHeight] : {std::pair{38, 1}, std::pair{90, 0}}) {
        std::vector<Entry> listed;
        for (int i = 1; listed.size() + 6 < size_t(rows); ++i)
            listed.push_back({1, QStringLiteral("Item %1").arg(i), 1, 1, QStringLiteral("cup"), 0});
        wb::Sheet s;
        writeSheet(s, *k.cat, entrees, listed);
        ASSERT_EQ(s.lastRow(), rows);
        EXPECT_EQ(s.pageSetup().orientation, wb::Orientation::Landscape);
        EXPECT_EQ(s.pageSetup().fitWidth, 1) << rows;
        // 38 rows fit one page tall (fitHeight 1). At 90 rows, fitHeight 0 leaves the number of
        // pages tall unbounded.
        EXPECT_EQ(s.pageSetup().fitHeight, fitHeight) << rows;
    }
}

TEST_F(GroceryDb, NoRowsGiveTheEntreeBlockAndAnEmptyList)
{
    // A stale row in GroceryList shows that generating even an empty list clears the table.
    db.exec("INSERT INTO GroceryList ([Ingredient Name]) VALUES ('old')");
    const wb::Workbook book = GenerateList(cat(), db.path(), {});
    const wb::Sheet &s = book.sheet(1);
    EXPECT_EQ(s.text(1, 2), "Selected Entrees");
    EXPECT_EQ(s.text(1, 3), "Multiples");
    EXPECT_TRUE(s.format(1, 2).bold.value_or(false));
    // With no entrees, the list header sits at row 4 and is also the last row.
    EXPECT_EQ(s.text(4, 1), "Grocery Store Section");
    EXPECT_EQ(s.text(4, 4), "Unit of measure");
    EXPECT_EQ(s.text(4, 5), "Check Box");
    EXPECT_EQ(s.lastRow(), 4);
    EXPECT_EQ(s.format(5, 1).left, wb::Line::None); // no list rows, no list frame
    EXPECT_EQ(table("SELECT COUNT(*) FROM GroceryList").toInt(), 0);
}

TEST_F(GroceryDb, TwoEntreesAndAFoodMakeASortedColouredList)
{
    // The third row is unticked and never reaches the list. Bananas still arrive from the ticked
    // food row of 3 servings.
    const std::vector<Row> rows = {
        entree(10000, "2", "Pancakes:   16 cakes out of 8 cakes"),
        food(6, "1"),
        Row{false, "skipped", "1", {cat().gAlphaPos[4], 1, 1, "Bananas"}},
        entree(10001, "1.256", "Apple Crisp:   7.536 bowl out of 6 bowl"),
        food(4, "3"),
        food(5, "2"),
    };
    const wb::Workbook book = GenerateList(cat(), db.path(), rows);
    const wb::Sheet &s = book.sheet(1);
    EXPECT_EQ(s.text(2, 2), "Pancakes:   16 cakes out of 8 cakes");
    EXPECT_EQ(s.value(2, 3).toDouble(), 2);
    EXPECT_EQ(s.text(3, 2), "Apple Crisp:   7.536 bowl out of 6 bowl");
    // The multiples cell shows 1.25 for a recipes text of 1.256, while the list amounts use 1.256
    // in full (5.024 apples).
    EXPECT_DOUBLE_EQ(s.value(3, 3).toDouble(), 1.25);
    EXPECT_EQ(s.text(6, 2), "Ingredient Name");
    EXPECT_TRUE(s.format(6, 5).bold.value_or(false));

    // Sections by name ignoring case (baking, Dairy, Produce), then names.
    const QStringList expected[] = {
        {"baking", "Flour", "2.51", "cup"},
        {"Dairy", "Milk", "1", "cup"},
        {"Produce", "apples", "5.02", "apple"},
        {"Produce", "Bananas", "3", "each"},
        {"Produce", "O'Brien \"Hash\"; --Browns é", "3", "oz"},
    };
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(s.text(7 + i, c + 1), expected[i][c]) << "row " << 7 + i << " col " << c + 1;
    EXPECT_EQ(s.lastRow(), 11); // Napkins (section 0) stay off the sheet
    // Flour: 2.512 cup of 5 cups per container = 1 container, within 1..2.
    // Milk: 1 cup of 4 = 0 containers, within 0..0. apples: 5.024 of 6 = 1,
    // below 3. Bananas are not kept on hand.
    EXPECT_EQ(s.format(7, 1).fill, 0xFFFF00u);
    EXPECT_EQ(s.format(7, 5).fill, 0xFFFF00u);
    EXPECT_EQ(s.format(8, 3).fill, 0xFFFF00u);
    EXPECT_EQ(s.format(9, 2).fill, 0x00FF00u);
    EXPECT_FALSE(s.format(10, 1).fill.has_value());
    // A thin frame runs from the first list row's top to the last list row's bottom. The entree
    // block has its own right and bottom lines.
    EXPECT_EQ(s.format(7, 1).top, wb::Line::Thin);
    EXPECT_EQ(s.format(11, 5).bottom, wb::Line::Thin);
    EXPECT_EQ(s.format(2, 3).right, wb::Line::Thin);
    EXPECT_EQ(s.format(3, 2).bottom, wb::Line::Thin);
    EXPECT_EQ(s.format(8, 3).hAlign, wb::HAlign::Center);
    EXPECT_EQ(s.pageSetup().orientation, wb::Orientation::Landscape);
    EXPECT_EQ(s.pageSetup().fitWidth, 1);

    // The table holds every entry in entry order, section 0 too; amounts
    // snapped by Trunc (2.996 -> 3), the rest as computed.
    EXPECT_EQ(table("SELECT COUNT(*) FROM GroceryList").toInt(), 6);
    // The quoted name is found with a doubled quote in the LIKE pattern, and its 2.996 serving
    // comes back as 3.
    EXPECT_FLOAT_EQ(table("SELECT Amount FROM GroceryList WHERE [Ingredient Name] LIKE 'O''Brien%'").toFloat(), 3);
    EXPECT_EQ(table("SELECT [Ingredient Name] FROM GroceryList WHERE [Grocery Store Section] = 1 "
                    "AND [Unit of measure] = 'oz'").toString(),
              QString::fromUtf8("O'Brien \"Hash\"; --Browns é"));
    EXPECT_NEAR(table("SELECT Amount FROM GroceryList WHERE [Ingredient Name] = 'Flour'").toDouble(), 2.512, 1e-5);
    // The Kanban column stores the container count, 1 for apples.
    EXPECT_EQ(table("SELECT Kanban FROM GroceryList WHERE [Ingredient Name] = 'apples'").toInt(), 1);
    EXPECT_EQ(table("SELECT [Grocery Store Section] FROM GroceryList WHERE [Ingredient Name] = 'Napkins'").toInt(), 0);
}

TEST_F(GroceryDb, TheSheetIsSortedWhateverOrderTheSavedQueryGives)
{
    // All the rows are foods, so the list header sits at row 4 and entries start at row 5. The
    // rows are given in neither sheet order nor id order.
    const std::vector<Row> rows = {food(4, "1"), food(6, "1"), food(3, "1"), food(2, "1"), food(1, "1")};
    const QStringList expected = {"Flour", "Milk", "apples", "Bananas", QString::fromUtf8("O'Brien \"Hash\"; --Browns é")};
    for (const char *order : {"[Grocery Store Section], [Ingredient Name]", "[Ingredient Name] DESC",
                              "[Grocery Store Section] DESC, [Ingredient Name] DESC", "[Key] DESC"}) {
        // Each pass replaces the saved view with a different ORDER BY, including orders opposite
        // to the sheet's. The sheet must come out the same every time.
        db.exec("DROP VIEW [Sorted Grocery List]");
        db.exec(QStringLiteral("CREATE VIEW [Sorted Grocery List] AS SELECT * FROM [GroceryList] ORDER BY %1")
                    .arg(QLatin1String(order)));
        const wb::Workbook book = GenerateList(cat(), db.path(), rows);
        const wb::Sheet &s = book.sheet(1);
        QStringList names;
        for (int r = 5; r <= s.lastRow(); ++r)
            names << s.text(r, 2);
        EXPECT_EQ(names, expected) << order;
    }
}

TEST_F(GroceryDb, AFailedGenerationLeavesThePreviousList)
{
    // A first list with one entry, Bananas at amount 1, which every later failure must leave in
    // place.
    GenerateList(cat(), db.path(), {food(4, "1")});
    ASSERT_EQ(table("SELECT COUNT(*) FROM GroceryList").toInt(), 1);

    // Containers that cannot be counted: nothing is written, the previous
    // list stays.
    Catalogue &c = app.st->cat;
    // Milk with 0 servings a container has no container size, so counting Milk's containers
    // throws.
    c.gServings[3] = 0;
    EXPECT_THROW(GenerateList(cat(), db.path(), {food(4, "2"), food(1, "1"), food(3, "1")}), Failure);
    EXPECT_EQ(table("SELECT COUNT(*) FROM GroceryList").toInt(), 1);
    EXPECT_FLOAT_EQ(table("SELECT Amount FROM GroceryList").toFloat(), 1);
    // They are found before the write begins: while another program holds
    // the database, the refusal is the same, and waits for nothing.
    blocked(Locked, [&] {
        EXPECT_THROW(GenerateList(cat(), db.path(), {food(4, "2"), food(1, "1"), food(3, "1")}), Failure);
    });
    // Milk's 4 servings are restored so later lists can count its containers.
    c.gServings[3] = 4;

    // A 201st entry: 9 entrees of 24 lines in distinct units.
    std::vector<Row> rows;
    // Every line names Bananas (id 4) in its own unit, so no two lines merge and each makes an
    // entry: 9 × 24 = 216 in all.
    for (int e = 0; e < 9; ++e) {
        // Here position and id are equal, unlike in entreeRow. gAlphaID and gAlphaPos are set in
        // both directions.
        const int id = 10100 + e, pos = 10100 + e;
        c.gAlphaID[pos] = int16_t(id);
        c.gAlphaPos[id] = int16_t(pos);
        c.gNumIngr[id] = 24;
        for (int line = 1; line <= 24; ++line) {
            c.gEntreeIngr.set(id, line, 1, QStringLiteral("1"));
            c.gEntreeIngr.set(id, line, 2, QStringLiteral("unit %1-%2").arg(e).arg(line));
            c.gEntreeIngr.set(id, line, 4, QStringLiteral("4"));
        }
        rows.push_back(Row{true, "x", "1", {int16_t(pos), 2, 1, "x"}});
    }
    // The oversized list throws, and the table keeps its single earlier entry.
    EXPECT_THROW(GenerateList(cat(), db.path(), rows), Failure);
    EXPECT_EQ(table("SELECT COUNT(*) FROM GroceryList").toInt(), 1);
    rows.pop_back(); // 192 entries fit
    EXPECT_NO_THROW(GenerateList(cat(), db.path(), rows));
    EXPECT_EQ(table("SELECT COUNT(*) FROM GroceryList").toInt(), 192);

    // A database that cannot be written (read-only) or that another running
    // copy holds past the wait reaches the window with its cause.
    for (Block how : {ReadOnly, Locked}) {
        blocked(how, [&] {
            // Reaching ADD_FAILURE means no error was raised. A Failure is accepted only for the
            // read-only file, and a db::Error must report Busy when locked and Disk when
            // read-only.
            try {
                GenerateList(cat(), db.path(), {food(4, "1")});
                ADD_FAILURE() << how;
            } catch (const Failure &) {
                EXPECT_EQ(how, ReadOnly);
            } catch (const db::Error &e) {
                EXPECT_EQ(e.cause(), how == Locked ? db::Error::Cause::Busy : db::Error::Cause::Disk);
            }
        });
        // The 192-entry list survives both refusals.
        EXPECT_EQ(table("SELECT COUNT(*) FROM GroceryList").toInt(), 192) << how;
    }
}

TEST_F(GroceryDb, UpdateDatesRecordsTodayInOneStep)
{
    AppState &st = *app.st;
    // A fixed today makes the stored date parts known: 12, 12 and 2026.
    st.today = [] { return QDate(2026, 12, 12); };
    ASSERT_TRUE(EntreeDates::UpdateDates(st, {10000, 10001}));
    EXPECT_EQ(app.dialogs.messages.last(), "Updated");
    // Both entrees get the date in columns I1, I2 and I3, and the catalogue's year for 10001 moves
    // too.
    EXPECT_EQ(table("SELECT COUNT(*) FROM Entree WHERE I1 = 12 AND I2 = 12 AND I3 = 2026").toInt(), 2);
    EXPECT_EQ(st.cat.gLastMade[10001][3], 2026);

    // Every part of this second date differs from the first, so any write would show.
    st.today = [] { return QDate(2027, 1, 2); };
    for (Block how : {ReadOnly, Locked}) {
        blocked(how, [&] { EXPECT_FALSE(EntreeDates::UpdateDates(st, {10000, 10001})) << how; });
        if (how == ReadOnly)
            EXPECT_EQ(app.dialogs.messages.last(),
                      QStringLiteral("The file \"%1\" could not be written: the file is read-only.").arg(db.path()));
        else
            EXPECT_TRUE(app.dialogs.messages.last().contains(QStringLiteral("in use by another program")));
        // The catalogue still holds 12 where the new date would differ, and the file still holds
        // year 2026, so a refused update changes neither.
        EXPECT_EQ(st.cat.gLastMade[10000][1], 12) << how;
        EXPECT_EQ(table("SELECT I3 FROM Entree WHERE [Entree ID] = 10000").toInt(), 2026) << how;
        EXPECT_EQ(table("SELECT COUNT(*) FROM Entree WHERE I3 = 2027").toInt(), 0) << how;
    }
}
