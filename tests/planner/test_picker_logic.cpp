// The food picker's filters, list contents, searches and pick captions.
#include "planner/picker_logic.h"

#include <gtest/gtest.h>
#include <ostream>

// Lets gtest show a QString in a failed expectation as quoted text; without a PrintTo overload for
// the type, gtest prints the object's raw bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
#include <memory>

using namespace picker;

namespace {

// Builds a Catalogue by hand. Entrees and ingredients each take the next position from their own
// counter, and gAlphaID and gAlphaPos are filled as a pair, position to id and id to position, so
// the lists come back in the order a test added things.
struct Cat {
    std::unique_ptr<Catalogue> c = std::make_unique<Catalogue>();
    // recencyTest compares gDaysSince against this threshold: at 30, an entree last eaten 30 days
    // ago fails and one at 31 passes.
    Cat() { c->gRecentDays = 30; }
    // The defaults, grades C and C at 100 days, pass the recency test but none of the grade
    // filters.
    int entree(int id, const QString &name, const QString &g1 = "C", const QString &g2 = "C", int days = 100)
    {
        const int pos = ++c->gLastEntreePos;
        // Both maps store int16_t, so ids and positions used here must stay at or below 32767.
        c->gAlphaID[pos] = int16_t(id);
        c->gAlphaPos[id] = int16_t(pos);
        c->gName[id] = name;
        c->gGrade[id][1] = g1;
        c->gGrade[id][2] = g2;
        c->gDaysSince[id] = days;
        // Lists show gEntreeLabel, not gName, so each expected entree text ends in " label", while
        // captions built from gName do not.
        c->gEntreeLabel[id] = name + " label";
        return id;
    }
    // gListName is what ingredient lists show, as the may-eat list that expects "Apple" bears out.
    int ingredient(int id, const QString &name)
    {
        const int pos = ++c->gLastIngrPos;
        c->gAlphaID[pos] = int16_t(id);
        c->gAlphaPos[id] = int16_t(pos);
        c->gName[id] = name;
        c->gListName[id] = name;
        return id;
    }
    // Adds a line using the ingredient: amount, unit.
    void line(int entreeId, int ingrId, const QString &amount, const QString &unit)
    {
        // Line numbers start at 1. Column 1 holds the amount, 2 the unit and 4 the ingredient id
        // as text; the mega search shows the first two as "[1-1/2 lb]".
        const int k = ++c->gNumIngr[entreeId];
        c->gEntreeIngr.set(entreeId, k, 1, amount);
        c->gEntreeIngr.set(entreeId, k, 2, unit);
        c->gEntreeIngr.set(entreeId, k, 4, QString::number(ingrId));
    }
};

// Reducing each list to its texts lets whole lists compare as QStringList, so a mismatch prints
// every entry.
QStringList texts(const EntryList &l)
{
    QStringList out;
    for (const ListEntry &e : l)
        out << e.text;
    return out;
}

} // namespace

TEST(PickerFilters, GradeTwoIAndRecencyTests)
{
    Cat k;
    const int aI = k.entree(10001, "AI", "A", "I");
    const int lowA = k.entree(10002, "lowA", "a", "I");
    const int aPlus = k.entree(10003, "A+", "A+", "C");
    const int b = k.entree(10004, "B", "C", "B");
    const int ii = k.entree(10005, "II", "I", "I");
    EXPECT_TRUE(gradeTest(*k.c, aI));
    EXPECT_FALSE(gradeTest(*k.c, lowA));
    EXPECT_FALSE(gradeTest(*k.c, aPlus));
    EXPECT_TRUE(gradeTest(*k.c, b));
    EXPECT_TRUE(twoITest(*k.c, ii));
    EXPECT_FALSE(twoITest(*k.c, aI));
    const int d30 = k.entree(10006, "d30", "C", "C", 30);
    const int d31 = k.entree(10007, "d31", "C", "C", 31);
    EXPECT_FALSE(recencyTest(*k.c, d30));
    EXPECT_TRUE(recencyTest(*k.c, d31));
}

// Each box alone gives its own code from 1 to 3, and the first and third together give 4.
TEST(PickerFilters, FilterCodeOfTheBoxes)
{
    EXPECT_EQ(filterCode(false, false, false), 0);
    EXPECT_EQ(filterCode(true, false, false), 1);
    EXPECT_EQ(filterCode(false, true, false), 2);
    EXPECT_EQ(filterCode(false, false, true), 3);
    EXPECT_EQ(filterCode(true, false, true), 4);
}

// Trace: code 1 keeps Old A and New A, code 2 keeps Twice I, code 3 drops New A at 5 days, and
// code 4 needs both, which leaves only Old A.
TEST(PickerFilters, ListsInPositionOrderUnderEachCode)
{
    Cat k;
    k.entree(10001, "Old A", "A", "C", 100);
    k.entree(10002, "New A", "A", "C", 5);
    k.entree(10003, "Old C", "C", "C", 100);
    k.entree(10004, "Twice I", "I", "I", 100);
    EXPECT_EQ(texts(allEntrees(*k.c)).size(), 4);
    EXPECT_EQ(texts(entreesByCode(*k.c, 1)), QStringList({"Old A label", "New A label"}));
    EXPECT_EQ(texts(entreesByCode(*k.c, 2)), QStringList({"Twice I label"}));
    EXPECT_EQ(texts(entreesByCode(*k.c, 3)), QStringList({"Old A label", "Old C label", "Twice I label"}));
    EXPECT_EQ(texts(entreesByCode(*k.c, 4)), QStringList({"Old A label"}));
    EXPECT_EQ(entreesByCode(*k.c, 1)[1].pos, 10002);

    // The lists a picker opens with, made in one pass, are those same lists.
    k.c->gMayEat[k.ingredient(1, "Apple")] = true;
    k.ingredient(2, "Flour");
    // ASSERT_EQ returns only from this lambda, so when the lengths differ the index loop is
    // skipped and never reads past the shorter list.
    const auto same = [](const EntryList &a, const EntryList &b) {
        ASSERT_EQ(texts(a), texts(b));
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i].pos, b[i].pos) << a[i].text.toStdString();
    };
    // Each of the six lists built in one pass must match its own builder's list entry by entry, in
    // both text and pos.
    const OpeningLists opening = openingLists(*k.c);
    same(opening.entrees, allEntrees(*k.c));
    same(opening.twoI, entreesByCode(*k.c, 2));
    same(opening.recent, entreesByCode(*k.c, 3));
    same(opening.gradedRecent, entreesByCode(*k.c, 4));
    same(opening.ingredients, ingredients(*k.c, false));
    same(opening.mayEat, ingredients(*k.c, true));
    // Only Apple is marked in gMayEat, so Flour appears in the full ingredient list but not here.
    EXPECT_EQ(texts(opening.mayEat), QStringList({"Apple"}));
}

// The third argument applies a filter code, so 1 keeps only the A-graded Beef. Category 15 gives
// the gCrockPot entrees even though no gEntreeCat flag is set at 15, and the flag pointer may be
// left out. The flag comes back true for a category with entrees and false for category 2, which
// has none.
TEST(PickerFilters, CategoriesAndCrockPot)
{
    Cat k;
    const int beef = k.entree(10001, "Beef", "A", "C");
    const int stew = k.entree(10002, "Stew");
    k.c->gEntreeCat[beef][1] = true;
    k.c->gEntreeCat[stew][1] = true;
    k.c->gCrockPot[stew] = true;
    bool any = false;
    EXPECT_EQ(texts(categoryEntrees(*k.c, 1, 0, &any)), QStringList({"Beef label", "Stew label"}));
    EXPECT_EQ(texts(categoryEntrees(*k.c, 1, 1, &any)), QStringList({"Beef label"}));
    EXPECT_TRUE(any);
    EXPECT_EQ(texts(categoryEntrees(*k.c, 15, 0)), QStringList({"Stew label"}));
    EXPECT_TRUE(categoryEntrees(*k.c, 2, 0, &any).empty());
    EXPECT_FALSE(any);
}

// Format: name, colon, three spaces, size and unit, then "out of" the servings and unit. A whole
// size prints with no decimals.
TEST(PickerCaptions, PicksAndServingsCaptions)
{
    Cat k;
    const int e = k.entree(10001, "Name");
    k.c->gServingSize[e] = 1;
    k.c->gServingUnit[e] = "cup";
    k.c->gServings[e] = 6;
    EXPECT_EQ(entreePickCaption(*k.c, e, k.c->gName[e]), "Name:   1 cup out of 6 cup");
    k.c->gServingSize[e] = 1.5f;
    EXPECT_EQ(entreePickCaption(*k.c, e, k.c->gName[e]), "Name:   1.5 cup out of 6 cup");

    const int f = k.ingredient(5, "Egg");
    k.c->gServingSize[f] = 2;
    // A serving unit spelled UNIT in any case is replaced by gUnitDef; oz, below, prints as
    // stored.
    for (const char *unit : {"UNIT", "Unit", "uNiT"}) {
        k.c->gServingUnit[f] = QString::fromLatin1(unit);
        k.c->gUnitDef[f] = "large egg";
        EXPECT_EQ(foodPickCaption(*k.c, f, "Egg"), "Egg:   2 large egg") << unit;
    }
    k.c->gServingUnit[f] = "oz";
    EXPECT_EQ(foodPickCaption(*k.c, f, "Egg"), "Egg:   2 oz");

    // Rebuilt from the servings: amount = servings x serving size, snapped.
    FoodSlotData food{k.c->gAlphaPos[f], 1, 1, "Egg"};
    // Trace: 1.4975 servings times a 2 oz serving is 2.995 oz, which snaps to 3.
    EXPECT_EQ(servingsCaption(*k.c, food, "1.4975"), "Egg:   3 oz");
    FoodSlotData dish{k.c->gAlphaPos[e], 2, 8, "Name"};
    // 2 servings of 1.5 cup give 3 cup. The 8 comes from the slot, not from gServings, which is 6.
    EXPECT_EQ(servingsCaption(*k.c, dish, "2"), "Name:   3 cup out of 8 cup");
}

// An empty query finds nothing. Name text ignores case, and a leading space must match the space
// before a word, so " chili" hits but " beef" misses names that start with Beef. The time limit is
// strict: at 30 minutes, 29 passes and 30 does not.
TEST(MegaFilter, StagesNarrowInOrder)
{
    Cat k;
    const int chili = k.entree(10001, "Beef Chili", "A", "C", 100);
    const int stew = k.entree(10002, "Beef Stew", "I", "I", 100);
    const int soup = k.entree(10003, "Bean Soup", "B", "C", 5);
    k.c->gEntreeCat[chili][1] = k.c->gEntreeCat[stew][1] = true;
    k.c->gCrockPot[stew] = true;
    k.c->gEntreeTime[chili][2] = 29;
    k.c->gEntreeTime[stew][2] = 30;
    k.c->gEntreeTime[soup][2] = 10;

    MegaQuery none;
    EXPECT_TRUE(megaSearch(*k.c, none).empty());

    MegaQuery name;
    name.text = "beef";
    EXPECT_EQ(texts(megaSearch(*k.c, name)), QStringList({"Beef Chili label", "Beef Stew label"}));
    name.text = " chili";
    EXPECT_EQ(texts(megaSearch(*k.c, name)), QStringList({"Beef Chili label"}));
    name.text = " beef";
    EXPECT_TRUE(megaSearch(*k.c, name).empty());

    MegaQuery crock;
    crock.categoryChosen = true;
    crock.category = 15;
    EXPECT_EQ(texts(megaSearch(*k.c, crock)), QStringList({"Beef Stew label"}));

    MegaQuery time;
    time.timeLimit = true;
    time.minutes = "30";
    EXPECT_EQ(texts(megaSearch(*k.c, time)), QStringList({"Beef Chili label", "Bean Soup label"}));

    MegaQuery gradeRecent;
    gradeRecent.gradeAB = true;
    gradeRecent.recency = true;
    EXPECT_EQ(texts(megaSearch(*k.c, gradeRecent)), QStringList({"Beef Chili label"}));
    MegaQuery twoI;
    twoI.gradeII = true;
    EXPECT_EQ(texts(megaSearch(*k.c, twoI)), QStringList({"Beef Stew label"}));
}

// With one chosen ingredient, each hit shows its line's amount and unit; with two, an entree needs
// both and shows its bare label. Salad has no lines and never matches.
TEST(MegaFilter, IngredientsAndTheAmountForm)
{
    Cat k;
    const int beef = k.ingredient(3, "Beef");
    const int onion = k.ingredient(7, "Onion");
    const int chili = k.entree(10001, "Chili");
    const int stew = k.entree(10002, "Stew");
    k.entree(10003, "Salad");
    k.line(chili, onion, "1", "cup");
    k.line(chili, beef, "1-1/2", "lb");
    k.line(stew, beef, "2", "lb");
    MegaQuery one;
    one.ingrChosen[1] = true;
    one.ingrID[1] = beef;
    EXPECT_EQ(texts(megaSearch(*k.c, one)), QStringList({"Chili label: [1-1/2 lb]", "Stew label: [2 lb]"}));
    MegaQuery two = one;
    two.ingrChosen[2] = true;
    two.ingrID[2] = onion;
    EXPECT_EQ(texts(megaSearch(*k.c, two)), QStringList({"Chili label"}));
    // The amount form also follows the other stages.
    one.text = "stew";
    EXPECT_EQ(texts(megaSearch(*k.c, one)), QStringList({"Stew label: [2 lb]"}));
}

// Case is ignored. With true, entrees are searched under the filter code (1 keeps the pie, 2 the
// crisp); with false, ingredients are searched by list name.
TEST(NameSearch, EntreesUnderTheFilterOrIngredients)
{
    Cat k;
    k.entree(10001, "Apple Pie", "A", "C");
    k.entree(10002, "Apple Crisp", "I", "I");
    k.ingredient(1, "apple juice");
    k.ingredient(2, "Pear");
    EXPECT_EQ(texts(nameSearch(*k.c, "APPLE", true, 0)), QStringList({"Apple Pie label", "Apple Crisp label"}));
    EXPECT_EQ(texts(nameSearch(*k.c, "apple", true, 1)), QStringList({"Apple Pie label"}));
    EXPECT_EQ(texts(nameSearch(*k.c, "apple", true, 2)), QStringList({"Apple Crisp label"}));
    EXPECT_EQ(texts(nameSearch(*k.c, "APPLE", false, 1)), QStringList({"apple juice"}));
}
