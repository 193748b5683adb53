/*
 * Tests the catalogue loader against a temporary database built by TestDb. Each test seeds tables
 * and saved views, pins the clock through Loaded, and then runs a load. The load is one of
 * app.load, loadAsStarted, loader::loadCatalogue with a chosen read order, or the two-step
 * loader::StartLoad followed by finish. The tests then check the Catalogue fields, the db::Error
 * place and cause, and what the one-time fix-up left in the database. digest hashes everything a
 * load fills, so two loads can be compared as wholes. fixUpState captures the three database
 * values the fix-up changes.
 */
#include "fixture.h"
#include "catalogue/loader.h"
#include "platform/db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Fixed "today" for every load, so day counts are stable. Beef Stew's date fields (2, 8, 2026) lie
// 35 days before 15 March 2026, and Apple Pie's (3, 15, 2026) lie 0 days before it.
const QDate kToday(2026, 3, 15);

// Two ingredients (listed out of ID order), a spice, two entrees with lines
// pointing at an ingredient, a spice, an entree and an unknown ID.
void addKitchen(TestDb &db)
{
    // The true second argument marks the settings row as already updated. Loads of this kitchen
    // therefore skip the fix-up and keep the date and day values seeded below.
    db.setSettings(QString(), true);
    db.addIngredient(2, QStringLiteral("Apple"), {{QStringLiteral("FoodType"), 6}, {QStringLiteral("Calories"), 65}});
    // Ingredient 1's I3 is read as gRecentDays (45 here, 30 after a fix-up). Its "kanban min" text
    // lands in gKanban[1][1] still as a string QVariant.
    db.addIngredient(1, QStringLiteral("Zucchini"), {{QStringLiteral("I3"), 45}, {QStringLiteral("FoodType"), 7},
                                                     {QStringLiteral("kanban min"), QStringLiteral("2")}});
    // The spice gets its sodium from this value. Its serving unit "tsp", food type 5 and gMayEat
    // false are set by the loader, not stored here.
    db.addSpice(25000, QStringLiteral("Salt"), 2325);
    // The four lines point at an ingredient (2), a spice (25000), an entree (10041) and an ID with
    // no record (777). Part 0 then reads 6, 5, 0 and 0. The -1 in Crock Pot loads as gCrockPot
    // true.
    db.addEntree(10040, QStringLiteral("Beef Stew"),
                 {{QStringLiteral("Number of Ingredients"), 4},
                  {QStringLiteral("Ingredient Serving 1"), QStringLiteral("1.5")},
                  {QStringLiteral("Ingredient Unit 1"), QStringLiteral("cup")},
                  {QStringLiteral("Ingredient Name 1"), QStringLiteral("1-1/2 cup Apple")},
                  {QStringLiteral("Ingredient 1"), QStringLiteral("2")},
                  {QStringLiteral("Ingredient 2"), QStringLiteral("25000")},
                  {QStringLiteral("Ingredient 3"), QStringLiteral("10041")},
                  {QStringLiteral("Ingredient 4"), QStringLiteral("777")},
                  {QStringLiteral("Grade 1"), QStringLiteral("A")},
                  {QStringLiteral("Grade 2"), QStringLiteral("B")},
                  {QStringLiteral("I1"), 2}, {QStringLiteral("I2"), 8}, {QStringLiteral("I3"), 2026},
                  {QStringLiteral("Crock Pot"), -1}, {QStringLiteral("Entree Soup"), -1}});
    // A negative line count is kept as it stands in gNumIngr, and no line of this entree is read.
    db.addEntree(10041, QStringLiteral("Apple Pie"), {{QStringLiteral("Number of Ingredients"), -2},
                                                      {QStringLiteral("I1"), 3}, {QStringLiteral("I2"), 15},
                                                      {QStringLiteral("I3"), 2026}});
    // The categories are added with 7 before 6. The loader orders sections by description, so
    // Fruit (6) comes first in gGroceryCatID.
    db.addRow(QStringLiteral("Category"), {{QStringLiteral("CategoryID"), 7}, {QStringLiteral("Description"), QStringLiteral("Produce")}});
    db.addRow(QStringLiteral("Category"), {{QStringLiteral("CategoryID"), 6}, {QStringLiteral("Description"), QStringLiteral("Fruit")}});
    db.addRow(QStringLiteral("Special Description"), {{QStringLiteral("Description"), QStringLiteral("Low Carb")}});
}

// Wraps a TestApp whose state the loads fill, and replaces its clock before any load can read it.
struct Loaded {
    explicit Loaded(TestDb &db) : app(db) { app.st->today = [] { return kToday; }; }
    TestApp app;
    Catalogue &cat() { return app.st->cat; }
};

// One load of addKitchen. Positions are 1-based within each kind's range, counting up from that
// range's base.
TEST(Loader, FillsTheCatalogueInAlphabeticalOrder)
{
    TestDb db;
    addKitchen(db);
    Loaded l(db);
    l.app.load();
    Catalogue &c = l.cat();
    // Two ingredients, so the last ingredient position is 2.
    EXPECT_EQ(c.gLastIngrPos, 2);
    EXPECT_EQ(c.gAlphaID[1], 2); // Apple before Zucchini
    EXPECT_EQ(c.gAlphaID[2], 1);
    EXPECT_EQ(c.gAlphaPos[1], 2);
    EXPECT_EQ(c.gRecentDays, 45);
    EXPECT_EQ(c.gKanban[1][1], QVariant(QStringLiteral("2")));
    // Spice positions start above 25000: one spice gives 25001. Entrees start above 10000, so two
    // entrees give 10002.
    EXPECT_EQ(c.gLastSpicePos, 25001);
    EXPECT_EQ(c.gServingUnit[25000], QStringLiteral("tsp"));
    EXPECT_EQ(c.gListName[25000], QStringLiteral("Salt"));
    EXPECT_FLOAT_EQ(c.gSodium[25000], 2325);
    EXPECT_EQ(c.gFoodType[25000], 5);
    EXPECT_FALSE(c.gMayEat[25000]);
    EXPECT_EQ(c.gLastEntreePos, 10002);
    EXPECT_EQ(c.gAlphaID[10001], 10041); // Apple Pie before Beef Stew

    // Line parts: amount, unit, text, item; part 0 is the item's food type.
    EXPECT_EQ(c.gNumIngr[10040], 4);
    // Parts 1 and 3 keep the stored text exactly, so "1.5" is not reformatted as a number.
    EXPECT_EQ(c.gEntreeIngr(10040, 1, 1), QStringLiteral("1.5"));
    EXPECT_EQ(c.gEntreeIngr(10040, 1, 3), QStringLiteral("1-1/2 cup Apple"));
    EXPECT_EQ(c.gEntreeIngr(10040, 1, 0), QStringLiteral("6"));
    EXPECT_EQ(c.gEntreeIngr(10040, 2, 0), QStringLiteral("5")); // a spice
    EXPECT_EQ(c.gEntreeIngr(10040, 3, 0), QStringLiteral("0")); // an entree
    EXPECT_EQ(c.gEntreeIngr(10040, 4, 0), QStringLiteral("0")); // no such record
    EXPECT_EQ(c.gNumIngr[10041], -2);                          // no lines read
    EXPECT_TRUE(c.gEntreeIngr(10041, 1, 3).isEmpty());

    // Days since last made, traced from I1=2, I2=8, I3=2026 against kToday: 35.
    EXPECT_EQ(c.gDaysSince[10040], 35);
    // The label is the name, the two grades in parentheses and the day count. Apple Pie has no
    // grades, so it shows "(, )".
    EXPECT_EQ(c.gEntreeLabel[10040], QStringLiteral("Beef Stew (A, B) - 35 days"));
    EXPECT_EQ(c.gEntreeLabel[10041], QStringLiteral("Apple Pie (, ) - 0 days"));
    EXPECT_TRUE(c.gCrockPot[10040]);
    EXPECT_TRUE(c.gEntreeCat[10040][7]);
    // gMaxStockID holds the highest ID seen for each kind: ingredient 2, entree 10041, spice
    // 25000.
    EXPECT_EQ(c.gMaxStockID[1], 2);
    EXPECT_EQ(c.gMaxStockID[2], 10041);
    EXPECT_EQ(c.gMaxStockID[3], 25000);

    // Store sections in description order; the description by number.
    EXPECT_EQ(c.gNumGroceryCats, 2);
    // Section numbers are held as QVariant in description order. gGroceryCatDesc is indexed by the
    // category number itself.
    EXPECT_EQ(c.gGroceryCatID[1].toInt(), 6);
    EXPECT_EQ(c.gGroceryCatDesc[7], QStringLiteral("Produce"));
    EXPECT_EQ(c.gNumSD, 1);
    EXPECT_EQ(c.gNumFoodCats, 0);
}

// With no records, each last position stays at its kind's base (0, 10000, 25000), and a missing
// ingredient 1 gives 0 recent days.
TEST(Loader, EmptyDatabaseGivesEmptyRanges)
{
    TestDb db;
    db.setSettings();
    Loaded l(db);
    l.app.load();
    EXPECT_EQ(l.cat().gLastIngrPos, 0);
    EXPECT_EQ(l.cat().gLastEntreePos, 10000);
    EXPECT_EQ(l.cat().gLastSpicePos, 25000);
    EXPECT_EQ(l.cat().gRecentDays, 0);
    EXPECT_EQ(l.cat().gMaxStockID[2], 0);
}

// Only the exact name, with the same case and no surrounding spaces, yields the first set of ID
// bases. Any other name yields the second.
TEST(Loader, DeveloperIdentityIsExact)
{
    for (const auto &[name, developer] : {std::pair{QStringLiteral("Vuve Ver Odero"), true},
                                          std::pair{QStringLiteral("vuve ver odero"), false},
                                          std::pair{QStringLiteral(" Vuve Ver Odero"), false}}) {
        TestDb db;
        db.setSettings(name);
        Loaded l(db);
        l.app.load();
        const std::array<int16_t, 4> expected =
            developer ? std::array<int16_t, 4>{0, 0, 10000, 25000} : std::array<int16_t, 4>{0, 5000, 15000, 26000};
        EXPECT_EQ(l.app.st->gIDBase, expected) << name.toStdString();
    }
}

// A first start (Updated false) runs the fix-up. It sets Updated to -1, ingredient 1's day count
// to 30, and both entrees' dates to 1, 1, 2000. The catalogue from that same load sees the fixed
// values.
TEST(FixUp, RunsOnceAsOneOperation)
{
    TestDb db;
    addKitchen(db);
    db.setSettings(QString(), false);
    Loaded l(db);
    l.app.load();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Updated FROM WhoAmI")).toInt(), -1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT I3 FROM Table1 WHERE ID = 1")).toInt(), 30);
    EXPECT_EQ(l.cat().gRecentDays, 30);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Entree WHERE I1 = 1 AND I2 = 1 AND I3 = 2000")).toInt(), 2);
    EXPECT_EQ(l.cat().gLastMade[10040][3], 2000);

    // The next start leaves the dates alone.
    db.exec(QStringLiteral("UPDATE Entree SET I3 = 2025"));
    Loaded again(db);
    again.app.load();
    EXPECT_EQ(again.cat().gLastMade[10040][3], 2025);
}

// With no settings row, the load inserts one marked as updated. A second load finds it and inserts
// no other, leaving one row.
TEST(FixUp, AddsTheSettingsRowWhenThereIsNone)
{
    TestDb db;
    db.exec(QStringLiteral("DELETE FROM WhoAmI"));
    Loaded l(db);
    l.app.load();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM WhoAmI WHERE Updated <> 0")).toInt(), 1);
    Loaded again(db);
    again.app.load();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM WhoAmI")).toInt(), 1);
}

// Each case must leave Updated 0, day count 45 and no entree dated 2000. The first fails inside
// the fix-up through a trigger. The second fails later, on Calories. So the fix-up and the load
// commit or roll back together.
TEST(FixUp, AFailureLeavesTheDatabaseAsItWas)
{
    // A refused fix-up statement, and a fix-up followed by a loading failure:
    // the fix-up is stored only with a complete load.
    for (const char *sql : {"CREATE TRIGGER refuse BEFORE UPDATE OF I1 ON Entree BEGIN SELECT RAISE(ABORT, 'refused'); END",
                            "UPDATE Table1 SET Calories = 'lots' WHERE ID = 2"}) {
        TestDb db;
        addKitchen(db);
        db.setSettings(QString(), false);
        db.exec(QString::fromLatin1(sql));
        Loaded l(db);
        EXPECT_THROW(loadAsStarted(*l.app.st), db::Error) << sql;
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Updated FROM WhoAmI")).toInt(), 0) << sql;
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT I3 FROM Table1 WHERE ID = 1")).toInt(), 45) << sql;
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Entree WHERE I3 = 2000")).toInt(), 0) << sql;
    }
}

// Each case breaks one value. It checks that the error names the saved view, the column and a
// positive row: a spice ID outside the spice range, an ingredient ID above 30000, a negative
// entree ID, 25 lines, line items 40000 and -7, FoodType 1001, non-numeric Calories, and a
// CategoryID of 1001.
TEST(Loader, BadRecordsAreLoadingFailuresThatNameTheirPlace)
{
    struct Case { const char *sql; const char *source; const char *field; };
    const Case cases[] = {
        {"INSERT INTO Spices (ID, Name) VALUES (2, 'Dup')", "Alphabetized Spices", "ID"},
        {"INSERT INTO Table1 (ID, Name) VALUES (30001, 'Far')", "Alphabetized Ingredient", "ID"},
        {"UPDATE Entree SET [Entree ID] = -3 WHERE [Entree ID] = 10041", "Alphabetized Entree", "Entree ID"},
        {"UPDATE Entree SET [Number of Ingredients] = 25 WHERE [Entree ID] = 10040", "Alphabetized Entree",
         "Number of Ingredients"},
        {"UPDATE Entree SET [Ingredient 4] = '40000' WHERE [Entree ID] = 10040", "Alphabetized Entree", "Ingredient 4"},
        {"UPDATE Entree SET [Ingredient 2] = '-7' WHERE [Entree ID] = 10040", "Alphabetized Entree", "Ingredient 2"},
        {"UPDATE Table1 SET FoodType = 1001 WHERE ID = 2", "Alphabetized Ingredient", "FoodType"},
        {"UPDATE Table1 SET Calories = 'lots' WHERE ID = 2", "Alphabetized Ingredient", "Calories"},
        {"INSERT INTO Category (CategoryID, Description) VALUES (1001, 'Far')", "Alphabetized Grocery", "CategoryID"},
    };
    for (const Case &k : cases) {
        TestDb db;
        addKitchen(db);
        db.exec(QString::fromLatin1(k.sql));
        Loaded l(db);
        try {
            loadAsStarted(*l.app.st);
            ADD_FAILURE() << "no failure for " << k.sql;
        } catch (const db::Error &e) {
            EXPECT_EQ(e.source(), QString::fromLatin1(k.source)) << k.sql;
            EXPECT_EQ(e.field(), QString::fromLatin1(k.field)) << k.sql;
            EXPECT_GT(e.row(), 0) << k.sql;
        }
        // Read in storage order or through the saved queries, the failure
        // names the same row: the row as the saved query lists it.
        QString failures[2];
        for (loader::ReadOrder order : {loader::ReadOrder::Query, loader::ReadOrder::Storage}) {
            Loaded again(db);
            db::Connection conn(again.app.st->dbPath());
            try {
                loader::loadCatalogue(*again.app.st, conn, order);
            } catch (const db::Error &e) {
                failures[order == loader::ReadOrder::Storage] = e.describe();
            }
            // The connection is closed before the next Loaded opens the same file.
            conn.close();
        }
        EXPECT_FALSE(failures[0].isEmpty()) << k.sql;
        EXPECT_EQ(failures[0].toStdString(), failures[1].toStdString()) << k.sql;
    }
}

// The view is rebuilt without SodiumPerTsp, and no spice rows exist at all. The failure still
// names the column, so a missing column is found without a row being read.
TEST(Loader, AMissingFieldIsALoadingFailure)
{
    TestDb db;
    db.setSettings();
    db.exec(QStringLiteral("DROP VIEW [Alphabetized Spices]"));
    db.exec(QStringLiteral("CREATE VIEW [Alphabetized Spices] AS SELECT ID, Name FROM Spices"));
    Loaded l(db);
    try {
        loadAsStarted(*l.app.st);
        FAIL();
    } catch (const db::Error &e) {
        EXPECT_EQ(e.field(), QStringLiteral("SodiumPerTsp"));
    }
}

TEST(Loader, TextsComeBackExactlyAsStored)
{
    // Awkward names, and a text far longer than any field should hold next
    // to short ones: each keeps its own characters.
    TestDb db;
    db.setSettings();
    // Quotes, a bracket, SQL-like text and accented letters must come back unchanged as gName.
    const QString odd = QStringLiteral("Mom's \"Best\" ]; DROP TABLE Entree; -- Crème brûlée");
    db.addIngredient(3, odd);
    db.addEntree(10001, QStringLiteral("Long Stew"), {{QStringLiteral("Grade 1"), QStringLiteral("A")}});
    const QString longText(1100000, u'x');
    // The long text is bound as a parameter instead of being built into the SQL. Instructions and
    // grades are indexed from 1.
    db.exec(QStringLiteral("UPDATE Entree SET [Instructions 1] = ?, [Instructions 2] = 'Stir.' WHERE [Entree ID] = 10001"),
            {longText});
    Loaded l(db);
    l.app.load();
    EXPECT_EQ(l.cat().gName[3], odd);
    EXPECT_TRUE(l.cat().gInstructions[10001][1] == longText); // (not printed: a million characters)
    EXPECT_EQ(l.cat().gInstructions[10001][2], QStringLiteral("Stir."));
    EXPECT_EQ(l.cat().gGrade[10001][1], QStringLiteral("A"));
}

// A digest of everything the load fills.
QByteArray digest(const Catalogue &c)
{
    // SHA-1 over every field a load fills, across all IDs of every kind, so any difference between
    // two catalogues changes the result.
    QCryptographicHash h(QCryptographicHash::Sha1);
    // Each text is hashed as its UTF-16 bytes followed by a 0x1f separator. Without the separator,
    // "ab"+"c" and "a"+"bc" would hash alike.
    auto add = [&](const QString &t) {
        h.addData(QByteArrayView(reinterpret_cast<const char *>(t.utf16()), t.size() * 2));
        h.addData("\x1f");
    };
    // Every numeric field is widened to double first, so all go through one fixed 8-byte form.
    auto num = [&](double v) { h.addData(QByteArrayView(reinterpret_cast<const char *>(&v), sizeof v)); };
    for (int id = 0; id <= kMaxRecordID; ++id) {
        for (const QString *t : {&c.gName[id], &c.gListName[id], &c.gServingUnit[id], &c.gBrand[id], &c.gUnitDef[id],
                                 &c.gContainer[id], &c.gUPC[id], &c.gEntreeLabel[id]})
            add(*t);
        for (double v : {double(c.gServingSize[id]), double(c.gServings[id]), double(c.gCalories[id]),
                         double(c.gCaloriesFromFat[id]), double(c.gCaloriesFromMCT[id]), double(c.gMayEat[id]),
                         double(c.gFoodType[id]), double(c.gKanbanYN[id]), double(c.gLiquid[id]),
                         double(c.gCupToGram[id]), double(c.gYN2[id]), double(c.gNumIngr[id]),
                         double(c.gCrockPot[id]), double(c.gNuWave[id]), double(c.gForeman[id]),
                         double(c.gMarinade[id]), double(c.gStove[id]), double(c.gMicrowave[id]), double(c.gOven[id]),
                         double(c.gDaysSince[id]), double(c.gAlphaID[id]), double(c.gAlphaPos[id])})
            num(v);
        for (const auto &n : c.gNutrient)
            num(n[id]);
        // The QVariant type ID is appended, so a kanban "2" stored as text and 2 stored as a
        // number hash differently.
        for (const QVariant &v : c.gKanban[id])
            add(v.toString() + QString::number(v.typeId()));
        for (const QString &t : c.gSpecialOption[id]) add(t);
        for (const QString &t : c.gInstructions[id]) add(t);
        for (const QString &t : c.gGrade[id]) add(t);
        for (bool b : c.gCategory[id]) num(b);
        for (bool b : c.gEntreeCat[id]) num(b);
        for (int v : c.gEntreeTime[id]) num(v);
        for (int v : c.gLastMade[id]) num(v);
        for (int k = 0; k <= std::max<int>(c.gNumIngr[id], 0) + 1; ++k) {
            for (int p = 0; p < 5; ++p)
                add(c.gEntreeIngr(id, k, p));
            num(c.gEntreeIngr.item(id, k));
        }
    }
    for (double v : {double(c.gLastIngrPos), double(c.gLastEntreePos), double(c.gLastSpicePos),
                     double(c.gNumFoodCats), double(c.gNumGroceryCats), double(c.gNumSI), double(c.gNumSD),
                     double(c.gRecentDays)})
        num(v);
    for (int v : c.gMaxStockID) num(v);
    for (const QString &t : c.gFoodCatName) add(t);
    for (const QString &t : c.gGroceryCatDesc) add(t);
    for (const QVariant &v : c.gGroceryCatID) add(v.toString());
    for (const QString &t : c.gSI) add(t);
    for (const QString &t : c.gSD) add(t);
    return h.result();
}

// Builds 30 extra rows of each kind. Names come from letters z, u, p, k, f, a with digit i%3.
// Because 6 is a multiple of 3, each name occurs five times. Every fourth row from i=1 is
// upper-cased.
TEST(Loader, StorageOrderAndTheSavedQueriesGiveTheSameCatalogue)
{
    // Rows added in reverse name order, so that storage order and name order
    // differ, with names that tie: the same name twice and names that differ
    // only in case. The saved queries as shipped, one that leaves a row out
    // (read through the query itself), and ones that order by the name
    // alone, so that the tied rows come in whatever order the query gives.
    enum Views { Shipped, Filtered, NameOnly };
    for (Views views : {Shipped, Filtered, NameOnly}) {
        TestDb db;
        addKitchen(db);
        for (int i = 0; i < 30; ++i) {
            // i=0 gives "z dish0" and i=5 gives "a dish2". Each run of six rows descends in name,
            // so storage order runs against name order.
            QString n = QStringLiteral("%1 dish").arg(QChar(u'z' - (i % 6) * 5)) + QString::number(i % 3);
            if (i % 4 == 1)
                n = n.toUpper();
            db.addIngredient(100 + i, n, {{QStringLiteral("Calories"), i}, {QStringLiteral("FoodType"), i % 5}});
            db.addSpice(25100 + i, n, i);
            db.addEntree(10100 + i, n,
                         {{QStringLiteral("Number of Ingredients"), 2},
                          {QStringLiteral("Ingredient 1"), QString::number(100 + (i * 7) % 30)},
                          {QStringLiteral("Ingredient Name 1"), QStringLiteral("1 cup ") + n},
                          {QStringLiteral("Ingredient Serving 1"), QStringLiteral("1")},
                          {QStringLiteral("Ingredient 2"), QStringLiteral(" 25%1.0").arg(100 + i)},
                          {QStringLiteral("Ingredient Unit 2"), QStringLiteral("tsp")},
                          {QStringLiteral("Grade 1"), QStringLiteral("A")}});
        }
        if (views == Filtered) {
            // The filtered view drops spice 25105, and both read orders must drop it alike.
            db.exec(QStringLiteral("DROP VIEW [Alphabetized Spices]"));
            db.exec(QStringLiteral("CREATE VIEW [Alphabetized Spices] AS SELECT * FROM Spices WHERE ID <> 25105 "
                                   "ORDER BY Name COLLATE NOCASE, Key"));
        }
        if (views == NameOnly) {
            // These views order by name alone, so tied names arrive in whatever order SQLite
            // returns them.
            for (const char *v : {"Alphabetized Ingredient|Table1", "Alphabetized Spices|Spices",
                                  "Alphabetized Entree|Entree"}) {
                const QStringList vt = QString::fromLatin1(v).split(u'|');
                db.exec(QStringLiteral("DROP VIEW [%1]").arg(vt[0]));
                db.exec(QStringLiteral("CREATE VIEW [%1] AS SELECT * FROM [%2] ORDER BY Name COLLATE NOCASE")
                            .arg(vt[0], vt[1]));
            }
        }
        QByteArray sums[2];
        for (loader::ReadOrder order : {loader::ReadOrder::Query, loader::ReadOrder::Storage}) {
            Loaded l(db);
            db::Connection conn(l.app.st->dbPath());
            loader::loadCatalogue(*l.app.st, conn, order);
            conn.close();
            // Every i with i%6 of 5 also has i%3 of 2, so all "a" names are "a dish2". That name
            // sorts before "Apple Pie", and the comparison ignores case.
            EXPECT_EQ(l.cat().gName[l.cat().gAlphaID[kFirstEntreePos]].toLower(), QStringLiteral("a dish2"));
            // Salt plus 30 spices gives position 25031, or 25030 with one filtered out.
            EXPECT_EQ(l.cat().gLastSpicePos, views == Filtered ? 25030 : 25031);
            sums[order == loader::ReadOrder::Storage] = digest(l.cat());
        }
        EXPECT_EQ(sums[0].toHex(), sums[1].toHex()) << views;
    }
}

// What the fix-up changes in the database.
struct FixUpState {
    int updated, days, datesSet;
    bool operator==(const FixUpState &) const = default;
};
FixUpState fixUpState(TestDb &db)
{
    return {db.scalar(QStringLiteral("SELECT COALESCE(MAX(Updated), 0) FROM WhoAmI")).toInt(),
            db.scalar(QStringLiteral("SELECT I3 FROM Table1 WHERE ID = 1")).toInt(),
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM Entree WHERE I1 = 1 AND I2 = 1 AND I3 = 2000")).toInt()};
}

// whole is started once by first and read again by one. split is started in two steps. After the
// first step nothing may be stored and gCD must already match. After finish, the catalogue digest,
// the fix-up state and the single settings row must match whole.
TEST(Loader, TheProgramsStartInTwoStepsEndsAsOneLoad)
{
    // A later start, a first start (fix-up pending), a settings table with
    // no row, and entrees read through their saved query (it leaves one
    // out): the start's first step leaves the lines and the fix-up for the
    // second, which gives the catalogue and the file of one load: the
    // catalogue that the next start reads from a copy started the same way.
    enum Settings { Updated, NotUpdated, NoRow, QueryOrder };
    for (Settings settings : {Updated, NotUpdated, NoRow, QueryOrder}) {
        TestDb whole, split;
        for (TestDb *db : {&whole, &split}) {
            addKitchen(*db);
            db->addEntree(10042, QStringLiteral("Crumble"), {{QStringLiteral("Number of Ingredients"), 1},
                                                             {QStringLiteral("Ingredient 1"), QStringLiteral("1")}});
            if (settings == NotUpdated)
                db->setSettings(QStringLiteral("Cook"), false, false, QStringLiteral("D:"));
            if (settings == NoRow)
                db->exec(QStringLiteral("DELETE FROM WhoAmI"));
            if (settings == QueryOrder) {
                db->exec(QStringLiteral("DROP VIEW [Alphabetized Entree]"));
                db->exec(QStringLiteral("CREATE VIEW [Alphabetized Entree] AS SELECT * FROM Entree "
                                        "WHERE [Entree ID] <> 10041 ORDER BY Name COLLATE NOCASE, Key"));
            }
        }
        Loaded first(whole), one(whole), two(split);
        loadAsStarted(*first.app.st); // the reference copy's start, then what it left, read
        loadAsStarted(*one.app.st);
        const FixUpState before = fixUpState(split);
        loader::StartLoad load(*two.app.st);
        EXPECT_TRUE(load.pending()) << settings;
        EXPECT_EQ(fixUpState(split), before) << settings; // nothing stored yet
        EXPECT_EQ(two.app.st->gCD, one.app.st->gCD) << settings;
        load.finish();
        EXPECT_FALSE(load.pending()) << settings;
        EXPECT_EQ(digest(two.cat()).toHex(), digest(one.cat()).toHex()) << settings;
        EXPECT_EQ(fixUpState(split), fixUpState(whole)) << settings;
        EXPECT_EQ(split.scalar(QStringLiteral("SELECT COUNT(*) FROM WhoAmI")).toInt(), 1) << settings;
    }
}

// The journal mode a start leaves: a first start switches a file on a
// local disk to write-ahead mode, a later start keeps the mode it finds
// and writes nothing, and on a network disk (the one the file lies on, a
// link to it notwithstanding) every start leaves the file with a rollback
// journal.
TEST(Loader, TheFirstStartChoosesTheJournalModeAndANetworkDiskKeepsARollbackJournal)
{
    // first is the Updated flag the start finds, network is what the disk hook answers, mode is
    // the journal mode set beforehand, and left is the mode expected after the start.
    struct Case {
        bool first, network;
        const char *mode, *left;
    };
    const Case cases[] = {
        {true, false, "delete", "wal"},   {false, false, "delete", "delete"}, {false, false, "wal", "wal"},
        {true, true, "delete", "delete"}, {true, true, "wal", "delete"},      {false, true, "delete", "delete"},
        {false, true, "wal", "delete"},
    };
    for (const Case &k : cases) {
        const std::string what = std::string(k.first ? "first" : "later") + (k.network ? ", network, " : ", local, ") +
                                 k.mode;
        TestDb db;
        addKitchen(db);
        db.setSettings(QString(), !k.first);
        // The mode is set through a separate raw handle, which is closed before the load opens the
        // file.
        sqlite3 *h = nullptr;
        sqlite3_open(db.path().toUtf8().constData(), &h);
        sqlite3_exec(h, (std::string("PRAGMA journal_mode = ") + k.mode).c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(h);
        ASSERT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString().toStdString(), k.mode) << what;
        // The file's bytes are kept so that a later start that keeps its mode can be checked for
        // writing nothing.
        QFile file(db.path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        Loaded l(db);
        // Replaces the disk check, and checks that it is asked about the folder holding the
        // database.
        l.app.st->onNetworkDisk = [&](const QString &folder) {
            EXPECT_EQ(QDir(folder), QDir(db.dir())) << what;
            return k.network;
        };
        loadAsStarted(*l.app.st);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString().toStdString(), k.left) << what;
        if (!k.first && QByteArrayView(k.mode) == k.left) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll() == before) << what;
        }
    }
    // Another program reading the file as a first start switches it: the
    // start ends with that cause, having stored nothing and left the mode
    // as it was; the next start, once that read is over, switches it.
    {
        // A second connection holds a read transaction in rollback-journal mode. Switching to WAL
        // needs no other reader, so the first start must fail as Busy. It must leave the fix-up
        // unstored and the mode as delete.
        TestDb db;
        addKitchen(db);
        db.setSettings(QString(), false);
        sqlite3 *reader = nullptr;
        ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &reader), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "PRAGMA journal_mode = DELETE; BEGIN; SELECT COUNT(*) FROM Entree", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        const FixUpState before = fixUpState(db);
        Loaded l(db);
        try {
            loadAsStarted(*l.app.st);
            ADD_FAILURE() << "the start went on while another program read the file";
        } catch (const db::Error &e) {
            EXPECT_EQ(e.cause(), db::Error::Cause::Busy) << e.describe().toStdString();
        }
        EXPECT_EQ(fixUpState(db), before);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        // Once the reader commits and closes, the next start can switch to WAL and store the
        // fix-up, dating both entrees.
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        Loaded next(db);
        next.app.load();
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        EXPECT_EQ(fixUpState(db).datesSet, 2);
    }
    // A database reached through a link: the disk asked about is the one
    // the file itself lies on.
    {
        // The database is reached through a symbolic link in another folder. gAppPath needs its
        // trailing slash.
        TestDb db;
        addKitchen(db);
        QTemporaryDir linked;
        ASSERT_TRUE(QFile::link(db.path(), linked.filePath(QStringLiteral("ingredient.mdb"))));
        Loaded l(db);
        l.app.st->gAppPath = linked.path() + QLatin1Char('/');
        QString asked;
        l.app.st->onNetworkDisk = [&](const QString &folder) {
            asked = folder;
            return false;
        };
        loadAsStarted(*l.app.st);
        EXPECT_EQ(QDir(asked), QDir(db.dir())) << asked.toStdString();
    }
    // The test's own folders are on local disks (a tmpfs among them).
    EXPECT_FALSE(db::onNetworkDisk(TestDb().dir()));
    EXPECT_FALSE(db::onNetworkDisk(QStringLiteral("/dev/shm")));
}

// After only the first step, reading the entree lines completes the start. It leaves nothing
// pending and stores the fix-up.
TEST(Loader, TheFirstReaderOfTheLinesFinishesTheStart)
{
    TestDb db;
    addKitchen(db);
    db.setSettings(QString(), false);
    Loaded l(db);
    loader::StartLoad load(*l.app.st);
    EXPECT_EQ(l.cat().gNumIngr[10040], 4);
    EXPECT_EQ(l.cat().gEntreeIngr(10040, 1, 3), QStringLiteral("1-1/2 cup Apple"));
    EXPECT_FALSE(load.pending());
    EXPECT_EQ(fixUpState(db).datesSet, 2);
}

TEST(Loader, ALineRefusedAfterTheMenuFailsAsOneLoadAndStoresNothing)
{
    // Two line values the loader refuses: an item above 30000, and one that overflows a double.
    for (const char *sql : {"UPDATE Entree SET [Ingredient 4] = '40000' WHERE [Entree ID] = 10040",
                            "UPDATE Entree SET [Ingredient 2] = '1e999' WHERE [Entree ID] = 10040"}) {
        TestDb db;
        addKitchen(db);
        db.setSettings(QString(), false);
        db.exec(QString::fromLatin1(sql));
        // One full load's failure serves as the reference. The split start's finish must fail with
        // the same description, store nothing and leave nothing pending.
        QString whole; // the failure of one load of everything, lines in the entree pass
        try {
            Loaded l(db);
            db::Connection conn(l.app.st->dbPath());
            loader::loadCatalogue(*l.app.st, conn);
        } catch (const db::Error &e) {
            whole = e.describe();
        }
        ASSERT_FALSE(whole.isEmpty()) << sql;
        const FixUpState before = fixUpState(db);
        Loaded l(db);
        loader::StartLoad load(*l.app.st);
        try {
            load.finish();
            ADD_FAILURE() << "no failure for " << sql;
        } catch (const db::Error &e) {
            EXPECT_EQ(e.describe().toStdString(), whole.toStdString());
        }
        EXPECT_EQ(fixUpState(db), before) << sql;
        EXPECT_FALSE(load.pending());
    }
}

// A field sized for one kind still accepts an ID of another kind. Here 25000 and 25001 go to an
// ingredient field and 5 and 6 to an entree field. Such an ID reads as empty or zero until
// written, and then keeps what was written.
TEST(Catalogue, AFieldOfAnotherKindReadsEmptyAndKeepsWhatIsWritten)
{
    // Ingredient fields have room for ingredient IDs, entree fields for
    // entree IDs; any other ID reads as the initial value until written.
    auto cat = std::make_unique<Catalogue>();
    const Catalogue &c = *cat;
    EXPECT_TRUE(c.gBrand[25000].isEmpty());
    EXPECT_FALSE(cat->gLiquid[25000]);
    cat->gBrand[9999] = QStringLiteral("Last");
    cat->gBrand[25000] = QStringLiteral("Aside");
    cat->gNumIngr[kScratchEntreeID] = 7;
    cat->gGrade[5][1] = QStringLiteral("A");
    EXPECT_EQ(c.gBrand[9999], QStringLiteral("Last"));
    EXPECT_EQ(c.gBrand[25000], QStringLiteral("Aside"));
    EXPECT_TRUE(c.gBrand[25001].isEmpty());
    EXPECT_EQ(c.gNumIngr[kScratchEntreeID], 7);
    EXPECT_EQ(c.gNumIngr[kLastEntreeID], 0);
    EXPECT_EQ(c.gGrade[5][1], QStringLiteral("A"));
    EXPECT_TRUE(c.gGrade[6][1].isEmpty());
}

// The view lists spice 25001 twice through UNION ALL. Both read orders must fail with the same
// description, and that description names 25001.
TEST(Loader, ASavedQueryThatRepeatsARowFailsAlikeInEitherOrder)
{
    TestDb db;
    addKitchen(db);
    db.addSpice(25001, QStringLiteral("Pepper"), 0);
    db.exec(QStringLiteral("DROP VIEW [Alphabetized Spices]"));
    db.exec(QStringLiteral("CREATE VIEW [Alphabetized Spices] AS SELECT * FROM (SELECT * FROM Spices UNION ALL "
                           "SELECT * FROM Spices WHERE ID = 25001) ORDER BY Name COLLATE NOCASE, Key"));
    QString failures[2];
    for (loader::ReadOrder order : {loader::ReadOrder::Query, loader::ReadOrder::Storage}) {
        Loaded l(db);
        db::Connection conn(l.app.st->dbPath());
        try {
            loader::loadCatalogue(*l.app.st, conn, order);
            ADD_FAILURE() << "loaded";
        } catch (const db::Error &e) {
            failures[order == loader::ReadOrder::Storage] = e.describe();
        }
        conn.close();
    }
    EXPECT_TRUE(failures[0].contains(QStringLiteral("25001"))) << failures[0].toStdString();
    EXPECT_EQ(failures[0].toStdString(), failures[1].toStdString());
}

TEST(Loader, ALineItemIsReadOneWay)
{
    struct Case { const char *text; int item; };
    // Leading spaces, zeros and a plus sign are skipped, and trailing text is ignored. Fractions
    // round half to even, so 12.5 gives 12 and 13.5 gives 14. Text with no digits gives 0. Values
    // above 30000, negative values and values that overflow give -1.
    const Case cases[] = {{"12", 12},     {" 12", 12},    {"0012", 12},  {"12.5", 12},  {"13.5", 14},
                          {"+12", 12},    {"12abc", 12},  {"abc", 0},    {"", 0},       {"30000", 30000},
                          {"30001", -1},  {"-7", -1},     {"-1e20", -1}, {"1e999", -1}, {"99999999999", -1}};
    EntreeLines lines;
    for (const Case &k : cases) {
        const QString t = QString::fromLatin1(k.text);
        // The UTF-16 and byte-string overloads must agree on every case.
        EXPECT_EQ(EntreeLines::readItem(QStringView(t)), k.item) << k.text;
        EXPECT_EQ(EntreeLines::readItem(std::string_view(k.text)), k.item) << k.text;
        // item is derived from part 4 of a line, while the text itself is stored verbatim.
        lines.set(10001, 3, 4, t);
        EXPECT_EQ(lines.item(10001, 3), k.item) << k.text;
        EXPECT_EQ(lines(10001, 3, 4), t) << k.text; // the text itself is kept as written
    }
    // A line never written reads as the empty text, below or above the
    // lines written so far.
    EXPECT_EQ(lines.item(10001, 2), 0);
    EXPECT_EQ(lines.item(10001, 4), 0);
}

TEST(Loader, EntreeLinesKeepEveryTextAsWritten)
{
    EntreeLines lines;
    // Texts that number parsing would alter ("-0", "007", an overflowing integer), an empty text,
    // a 70000-character text and non-ASCII texts must all read back unchanged.
    const QString texts[] = {QStringLiteral("1.5"), QStringLiteral("-0"), QStringLiteral("007"), QStringLiteral("-12"),
                             QStringLiteral("2147483648"), QStringLiteral("Crème brûlée"), QString(),
                             QString(70000, u'y'), QStringLiteral("0"), QStringLiteral("½ cup 日本 rice")};
    int k = 1;
    for (const QString &t : texts)
        lines.set(10002, k++, 3, t);
    k = 1;
    for (const QString &t : texts)
        EXPECT_TRUE(lines(10002, k++, 3) == t) << k;
    lines.set(10002, 1, 3, QStringLiteral("changed"));
    // setUtf8 decodes the UTF-8 bytes, and setNumber stores 6 as the text "6". Neither touches the
    // other parts of the same line.
    lines.setUtf8(10002, 2, 1, "Crème");
    lines.setUtf8(10002, 3, 3, "Crème 日本");
    lines.setUtf8(10002, 4, 3, "1 cup rice");
    lines.setNumber(10002, 2, 0, 6);
    EXPECT_EQ(lines(10002, 1, 3), QStringLiteral("changed"));
    EXPECT_EQ(lines(10002, 2, 1), QStringLiteral("Crème"));
    EXPECT_EQ(lines(10002, 2, 0), QStringLiteral("6"));
    EXPECT_EQ(lines(10002, 2, 3), QStringLiteral("-0"));
    EXPECT_EQ(lines(10002, 3, 3), QStringLiteral("Crème 日本"));
    EXPECT_EQ(lines(10002, 4, 3), QStringLiteral("1 cup rice"));
    EXPECT_TRUE(lines(10002, 20, 3).isEmpty());
    EXPECT_TRUE(lines(10003, 1, 3).isEmpty());
    EXPECT_THROW(lines.set(10002, 25, 1, QStringLiteral("x")), std::out_of_range);
}

} // namespace
