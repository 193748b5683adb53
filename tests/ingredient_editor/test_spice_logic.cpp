// The spice editor's logic: the check, the edit with the sodium of every
// using entree, and adding a spice.
#include "kitchen.h"
#include "entree_editor/recipe_math.h"
#include "ingredient_editor/spice_logic.h"
#include "platform/db.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>

using namespace kitchen;

namespace {

class SpiceLogic : public testing::Test, protected TestProgram {
protected:
    void SetUp() override
    {
        fill(db);
        addEntree(db, 10005, QStringLiteral("Salted Bread"), {{"2", "cup", kFlour}, {"0.5", "tsp", kSalt}}, 1, 3);
        // A spice row the catalogue has not loaded.
        app.load();
        db.addSpice(26040, QStringLiteral("Added elsewhere"), 0);
        resetCommits();
    }
    QVariant sodium(int e)
    {
        return db.scalar(QStringLiteral("SELECT [Sodium Grams] FROM Entree WHERE [Entree ID] = %1").arg(e));
    }
};

} // namespace

TEST(SpiceCheck, TheCheckNamesTheBoxToMark)
{
    const QString sage = QStringLiteral("Sage");
    const struct { QString name, sodium; int code; } cases[] = {
        {{}, {}, 2},
        {{}, "3", 1},
        {sage, "abc", 3},
        {sage, "NaN", 3},
        {sage, "inf", 3},
        {sage, "1e999", 4},
        {sage, "-1e999", 4},
        {sage, "3.5e38", 4},
        {QString(256, u's'), "1", 5},
        {QString(255, u's'), "3.4e38", 0},
        {sage, "0.5", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spice::check(c.name, c.sodium), c.code) << c.sodium.toStdString();
    EXPECT_EQ(spice::message(2), QStringLiteral("You must fill in all data"));
    EXPECT_EQ(spice::message(3), QStringLiteral("Type a number, such as 2325 or 0.5, into Sodium Content (mg per tsp)."));
    EXPECT_EQ(spice::message(4),
              QStringLiteral("Type a number from 0 to 3.402823E+38 into Sodium Content (mg per tsp)."));
    EXPECT_EQ(spice::message(5), QStringLiteral("\"Type in Name\" holds at most 255 characters: shorten the name."));
}

TEST(SpiceCheck, EnterIsOfferedOnceBothBoxesHoldSomethingAndAnEditChangesSomething)
{
    const QString sage = QStringLiteral("Sage");
    const struct {
        bool editing;
        QString name, sodium;
        bool on;
    } cases[] = {
        // Adding: both boxes must hold something.
        {false, {}, {}, false},
        {false, sage, {}, false},
        {false, {}, "0", false},
        {false, sage, "0", true},
        // Editing Sage, picked with the sodium 2.5: unchanged, as the box
        // showed it, is nothing to save; a sodium rounded would differ.
        {true, sage, "2.5", false},
        {true, sage, "2.50", false},
        {true, sage, "3", true},
        {true, sage, "2", true},
        {true, "Sage, rubbed", "2.5", true},
        {true, sage, {}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spice::canEnter(c.editing, c.name, c.sodium, sage, QStringLiteral("2.5")), c.on)
            << c.editing << ' ' << c.name.toStdString() << ' ' << c.sodium.toStdString();
}

TEST_F(SpiceLogic, AnEditRecomputesTheSodiumOfEveryUsingEntreeInOneCommit)
{
    const std::vector<int> used = spice::usedIn(cat, kSalt);
    EXPECT_EQ(used, (std::vector<int>{kCake, kSauce, 10005}));
    spice::saveEdit(st, kSalt, QStringLiteral("Sea Salt's"), QStringLiteral("2000"), used);
    EXPECT_EQ(commits(), 1);
    EXPECT_EQ(cat.gName[kSalt], QStringLiteral("Sea Salt's"));
    EXPECT_EQ(cat.gListName[kSalt], QStringLiteral("Sea Salt's"));
    EXPECT_FLOAT_EQ(cat.gSodium[kSalt], 2000);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM Spices WHERE ID = %1").arg(kSalt)).toString(),
              QStringLiteral("Sea Salt's"));
    // Bread: one third of half a teaspoon of salt; flour has no sodium.
    EXPECT_DOUBLE_EQ(sodium(10005).toDouble(), num::roundHalfEven(2000 * 0.5 / 3));
    for (int e : used) {
        EXPECT_EQ(sodium(e).toDouble(), double(cat.gSodium[e])) << e;
        EXPECT_EQ(cat.gSodium[e], std::round(cat.gSodium[e])) << e;
    }
    // The sauce: its butter's sodium counts as well.
    EXPECT_EQ(cat.gSodium[kSauce], spice::entreeSodium(cat, kSauce));
}

// A spice's change stores only the sodium of the entrees that use it, so
// only their sodium totals can refuse it: an entree whose calories are
// already beyond what their field holds still takes the new sodium, and
// keeps its calories.
TEST_F(SpiceLogic, ATotalOfAnotherFieldBeyondItsRangeDoesNotStopASodiumChange)
{
    // One serving of 200 out of 3: 2 cups of flour come to more than 32767 calories.
    cat.gServingSize[10005] = 200;
    ASSERT_TRUE(recipe::sumEntree(cat, 10005, 200, 3).cut.fields & recipe::kCaloriesBit);
    const int16_t calories = cat.gCalories[10005];
    spice::saveEdit(st, kSalt, QStringLiteral("Salt"), QStringLiteral("2000"), {10005});
    EXPECT_DOUBLE_EQ(sodium(10005).toDouble(), num::roundHalfEven(2000 * 0.5 * 200 / 3));
    EXPECT_EQ(double(cat.gSodium[10005]), sodium(10005).toDouble());
    EXPECT_EQ(cat.gCalories[10005], calories);
}

TEST_F(SpiceLogic, AFailedEditWritesNothing)
{
    db.exec(QStringLiteral("CREATE TRIGGER lock BEFORE UPDATE ON Entree BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const float before = cat.gSodium[kCake];
    EXPECT_THROW(spice::saveEdit(st, kSalt, QStringLiteral("Salt"), QStringLiteral("1"), spice::usedIn(cat, kSalt)),
                 db::Error);
    EXPECT_FLOAT_EQ(cat.gSodium[kSalt], 2325);
    EXPECT_FLOAT_EQ(cat.gSodium[kCake], before);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SodiumPerTsp FROM Spices WHERE ID = %1").arg(kSalt)).toDouble(), 2325);
}

TEST_F(SpiceLogic, AddingTakesTheBasePlusItsOwnKeyAfterTheLastPosition)
{
    const int lastPos = cat.gLastSpicePos;
    const int id = spice::addSpice(st, QStringLiteral("Cumin's"), QStringLiteral("4.5"));
    const long long key = db.scalar(QStringLiteral("SELECT Key FROM Spices WHERE Name = 'Cumin''s'")).toLongLong();
    EXPECT_EQ(key, 4); // after the row the catalogue lacks
    EXPECT_EQ(id, 26000 + key);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ID FROM Spices WHERE Key = %1").arg(key)).toInt(), id);
    EXPECT_EQ(cat.gLastSpicePos, lastPos + 1);
    EXPECT_EQ(cat.gAlphaID[size_t(lastPos + 1)], id);
    EXPECT_EQ(cat.gName[id], QStringLiteral("Cumin's"));
    EXPECT_EQ(cat.gServingUnit[id], QStringLiteral("tsp"));
    EXPECT_EQ(cat.gFoodType[id], 5);
    EXPECT_FLOAT_EQ(cat.gSodium[id], 4.5f);

    // Past 30000 (ID or position): refused, nothing written.
    db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = 4000 WHERE name = 'Spices'"));
    EXPECT_THROW(spice::addSpice(st, QStringLiteral("Mace"), QStringLiteral("1")), db::Error);
    cat.gLastSpicePos = kLastSpicePosMax;
    db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = 10 WHERE name = 'Spices'"));
    EXPECT_THROW(spice::addSpice(st, QStringLiteral("Mace"), QStringLiteral("1")), db::Error);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Spices WHERE Name = 'Mace'")).toInt(), 0);
}

TEST_F(SpiceLogic, AnEntreesSodiumReadsEachLineItemAsEveryOtherReaderDoes)
{
    // The bread's salt line with item texts the loader accepts, and an amount
    // out of the Single range: the sodium is the salt's where the line
    // names it, 0 where it does not, and never infinite.
    const double salted = num::roundHalfEven(2325 * 0.5 / 3);
    struct Case { const char *item, *amount; double sodium; };
    const Case cases[] = {{"26001", "0.5", salted}, {" 26001", "0.5", salted}, {"26001.4", "0.5", salted},
                          {"0.4", "0.5", 0},        {"abc", "0.5", 0},        {"26001", "1e999", 0}};
    for (const Case &k : cases) {
        cat.gEntreeIngr.set(10005, 2, 4, QString::fromLatin1(k.item));
        cat.gEntreeIngr.set(10005, 2, 1, QString::fromLatin1(k.amount));
        ASSERT_EQ(cat.gEntreeIngr.item(10005, 2), EntreeLines::readItem(QStringView(QString::fromLatin1(k.item))));
        EXPECT_EQ(spice::entreeSodium(cat, 10005), k.sodium) << k.item << ' ' << k.amount;
    }
}

TEST_F(SpiceLogic, AnEntreesSodiumIsRoundedOnceAsTheEntreeEditorShowsIt)
{
    // Two lines of salt that bring 0.4 mg each: 0.8 mg shows as 1, where
    // rounding after every line would leave 0.
    cat.gSodium[kSalt] = 2.4f;
    for (int k = 1; k <= 2; ++k) {
        cat.gEntreeIngr.set(10005, k, 1, QStringLiteral("0.5"));
        cat.gEntreeIngr.set(10005, k, 2, QStringLiteral("tsp"));
        cat.gEntreeIngr.set(10005, k, 4, QString::number(kSalt));
    }
    EXPECT_EQ(spice::entreeSodium(cat, 10005), 1.0);
    EXPECT_EQ(spice::entreeSodium(cat, 10005),
              recipe::shownValue(recipe::sumEntree(cat, 10005, cat.gServingSize[10005], float(cat.gServings[10005])),
                                 nSodium));
}
