/*
 * Tests the merge of an update file (update.mdb, next to the own database) into the own database,
 * and the rules that give new records their IDs. Each test builds a SynchSetup, which holds the
 * own TestDb and its AppState st. It writes the update file with makeUpdate() and then
 * update(sql), in that order, and runs Synchronizer(st).run(). It then checks r.ok and r.messages,
 * and compares dumpRecords snapshots of the own database with the file bytes of the update. A
 * failed run must leave both files as they were and give a single message. The last tests load a
 * fresh TestApp as the next start and add records through the editors, checking that each new ID
 * is one no record holds.
 */
#include "synch_fixture.h"
#include "faulty_disk.h"
#include "catalogue/loader.h"
#include "catalogue/record_keys.h"
#include "dbtools/synchronizer.h"
#include "entree_editor/entree_store.h"
#include "ingredient_editor/ingredient_logic.h"
#include "ingredient_editor/spice_logic.h"
#include "platform/db.h"

#include <QFile>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The last message of every successful run, after the three count lines.
const QString kDone = QStringLiteral("Databases are synchronized.  Re-start program to work with updates");

// The update file as makeUpdate() writes it, with no extra rows, imports nothing: all three counts
// are 0, and the own records dump the same before and after.
TEST(Synchronizer, NothingAboveTheThresholdsAddsNothing)
{
    SynchSetup s;
    s.makeUpdate();
    const QString before = dumpRecords(s.db.path());
    const synch::Result r = synch::Synchronizer(s.st).run();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.messages, QStringList({QStringLiteral("0 Ingredients Updated"), QStringLiteral("0 Entrees Added"),
                                       QStringLiteral("0 Spices Added"), kDone}));
    EXPECT_EQ(dumpRecords(s.db.path()), before);
}

TEST(Synchronizer, NewRecordsArriveWholeAndTheNextStartLoadsThem)
{
    SynchSetup s;
    s.makeUpdate();
    // 255 characters fill each Instructions field; the five fields give the 1275 checked below, so
    // a full-length text must not be cut.
    const QString longText(255, u'x');
    // Ingredient 2 lies at the threshold (changed, not copied); 3 above it.
    s.update(QStringLiteral("UPDATE Table1 SET Name = 'Changed' WHERE ID = 2;"
                            "INSERT INTO Table1 (ID, Name, [List Name], FoodType, Liquid, [Serving Measurement], "
                            " Calories, Fat, [Category 2], [kanban YN1]) "
                            "VALUES (3, 'Oats, rolled', 'Rolled oats', 7, 0, 'cup', 150, 2.5, -1, -1);"
                            "INSERT INTO Table1 (ID, Name, [List Name], Liquid, [Serving Measurement]) "
                            "VALUES (4, 'Milk', 'Milk', -1, 'Cup');"
                            "INSERT INTO Spices (ID, Name, SodiumPerTsp) VALUES (25001, 'Cumin', 3.5);"));
    // The stew has 4 lines: item 1 is an ingredient whose grocery text in the file is '99'; item 2
    // is the spice 25000; item 3 is an ingredient added by this same run; item 4 is 'abc'. The
    // '77' in [Ingredient 5] lies past [Number of Ingredients] and must not arrive.
    s.update(QStringLiteral("INSERT INTO Entree ([Entree ID], Name, [Number of Ingredients], "
                            " [Ingredient Serving 1], [Ingredient Unit 1], [Ingredient Name 1], [Ingredient 1], "
                            " [Ingredient Grocery 1], [Ingredient 2], [Ingredient 3], [Ingredient 4], [Ingredient 5], "
                            " [Instructions 1], [Instructions 2], [Instructions 3], [Instructions 4], [Instructions 5], "
                            " [Entree Soup], [Entree Misc], Oven, YN1, [Calories from MCT], I1, I2, I3) "
                            "VALUES (10002, 'Mom''s \"Best\" Stew', 4, '1.5', 'cup', '1-1/2 cup Apple', '1', '99', "
                            " '25000', '3', 'abc', '77', ?1, ?1, ?1, ?1, ?1, -1, -1, -1, -1, 9, 5, 5, 2021);"
                            "INSERT INTO Entree ([Entree ID], Name, [Number of Ingredients], [Instructions 1]) "
                            "VALUES (10003, 'Plain', 0, 'Serve.');")
                 .replace(QStringLiteral("?1"), QLatin1Char('\'') + longText + QLatin1Char('\'')));

    // Captured so the test can show that the run only reads the update file.
    const QByteArray updateBefore = fileBytes(s.updatePath());
    const synch::Result r = synch::Synchronizer(s.st).run();
    ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
    // Each added record has its own line before its kind's count. Ingredients are named by List
    // Name ("Rolled oats"), while entrees and spices are named by Name. ID 2, at the threshold, is
    // neither added nor renamed, as the next check shows.
    EXPECT_EQ(r.messages,
              QStringList({QStringLiteral("Rolled oats Added"), QStringLiteral("Milk Added"),
                           QStringLiteral("2 Ingredients Updated"), QStringLiteral("Mom's \"Best\" Stew Added"),
                           QStringLiteral("Plain Added"), QStringLiteral("2 Entrees Added"),
                           QStringLiteral("Cumin Added"), QStringLiteral("1 Spices Added"), kDone}));
    EXPECT_EQ(fileBytes(s.updatePath()), updateBefore);
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT Name FROM Table1 WHERE ID = 2")).toString(), QStringLiteral("Bread"));

    // The next start.
    TestApp next(s.db);
    next.load();
    const Catalogue &c = next.st->cat;
    EXPECT_EQ(c.gName[3], QStringLiteral("Oats, rolled"));
    EXPECT_EQ(c.gListName[3], QStringLiteral("Rolled oats"));
    EXPECT_EQ(c.gFoodType[3], 7);
    EXPECT_EQ(c.gCalories[3], 150);
    EXPECT_FLOAT_EQ(c.gFat[3], 2.5f);
    EXPECT_TRUE(c.gCategory[3][2]);
    // [kanban YN1] is -1 in the file, but the loaded value is false: that field is not copied.
    EXPECT_FALSE(c.gKanbanYN[3]); // not copied: the layout's default
    // Oats are measured in 'cup' and Liquid is 0, so gYN2 is true. Milk has Liquid -1, so gYN2 is
    // false even though its unit is 'Cup'.
    EXPECT_TRUE(c.gYN2[3]);       // measured by volume, not a liquid
    EXPECT_TRUE(c.gLiquid[4]);
    EXPECT_FALSE(c.gYN2[4]);
    EXPECT_FLOAT_EQ(c.gSodium[25001], 3.5f);

    const int stew = 10002;
    EXPECT_EQ(c.gName[stew], QStringLiteral("Mom's \"Best\" Stew"));
    EXPECT_EQ(c.gNumIngr[stew], 4);
    EXPECT_EQ(c.gEntreeIngr(stew, 1, 3), QStringLiteral("1-1/2 cup Apple"));
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT [Ingredient Grocery 1] FROM Entree WHERE [Entree ID] = 10002"))
                  .toString(),
              QStringLiteral("6")); // from the own catalogue, not the file
    for (auto [line, grocery] : {std::pair{2, "5"}, std::pair{3, "0"}, std::pair{4, "0"}})
        EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT [Ingredient Grocery %1] FROM Entree WHERE [Entree ID] = 10002")
                                  .arg(line))
                      .toString(),
                  QString::fromLatin1(grocery))
            << line; // a spice; an ingredient of the same run; no number
    EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT [Ingredient 5] FROM Entree WHERE [Entree ID] = 10002")).toString(),
              QStringLiteral("0")); // beyond the entree's lines: not copied
    QString instructions;
    for (int k = 1; k <= 5; ++k)
        instructions += c.gInstructions[stew][k];
    // 5 x 255 = 1275: none of the five instruction pieces was shortened.
    EXPECT_EQ(instructions.size(), 1275);
    EXPECT_TRUE(c.gEntreeCat[stew][7] && c.gEntreeCat[stew][14] && c.gOven[stew] && c.gMayEat[stew]);
    // The file's [Calories from MCT] of 9 is not carried over: the loaded value is 0.
    EXPECT_EQ(c.gCaloriesFromMCT[stew], 0);
    // The file's I1, I2 and I3 (5, 5, 2021) do not arrive; the loaded last-made date is 1/1/2000.
    EXPECT_EQ((std::array<int, 3>{c.gLastMade[stew][1], c.gLastMade[stew][2], c.gLastMade[stew][3]}),
              (std::array<int, 3>{1, 1, 2000}));
    EXPECT_EQ(c.gNumIngr[10003], 0);
    EXPECT_EQ(c.gInstructions[10003][1], QStringLiteral("Serve."));
}

// The own database holds none of the shipped ingredients, so gMaxStockID[1] is 0 and every update
// ingredient counts as new. IDs 5000 and 26000, which the own database already holds, are skipped
// with a message, and the own record keeps its name.
TEST(Synchronizer, NoShippedIngredientMeansEveryIngredientIsNewAndHeldIDsAreSkipped)
{
    TestDb own;
    own.addIngredient(5000, QStringLiteral("My own"));
    own.addSpice(26000, QStringLiteral("My spice"));
    own.setSettings();
    // This SynchSetup is used only to make the update file; the run works on app.st, the state of
    // `own`.
    SynchSetup s; // only for its update file maker
    TestApp app(own);
    app.load();
    ASSERT_EQ(app.st->cat.gMaxStockID[1], 0);
    s.makeUpdate();
    s.update(QStringLiteral("INSERT INTO Table1 (ID, Name, [List Name]) VALUES (5000, 'Theirs', 'Theirs');"
                            "INSERT INTO Spices (ID, Name) VALUES (26000, 'Their spice');"));
    // The update file must sit in the own database's folder under the name update.mdb for this run
    // to find it.
    QFile::copy(s.updatePath(), own.dir() + QStringLiteral("update.mdb"));

    const synch::Result r = synch::Synchronizer(*app.st).run();
    ASSERT_TRUE(r.ok);
    // Shipped records of each kind arrive here as new ones ("Apple Added", "Salt Added"). Messages
    // 4 and 5, between the ingredient and spice blocks, are not checked.
    EXPECT_EQ(r.messages.mid(0, 4),
              QStringList({QStringLiteral("Apple Added"), QStringLiteral("Bread Added"),
                           QStringLiteral("Theirs was not added: your database already holds the record ID 5000."),
                           QStringLiteral("2 Ingredients Updated")}));
    EXPECT_EQ(r.messages.mid(6, 3),
              QStringList({QStringLiteral("Salt Added"),
                           QStringLiteral("Their spice was not added: your database already holds the record ID 26000."),
                           QStringLiteral("1 Spices Added")}));
    EXPECT_EQ(own.scalar(QStringLiteral("SELECT Name FROM Table1 WHERE ID = 5000")).toString(), QStringLiteral("My own"));
    // Three rows: the user's own 5000, plus Apple and Bread from the file.
    EXPECT_EQ(own.scalar(QStringLiteral("SELECT COUNT(*) FROM Table1")).toInt(), 3);
}

// A malformed update file imports nothing: one message that names the
// place, both files unchanged.
TEST(Synchronizer, AMalformedUpdateFileImportsNothing)
{
    // One malformed file: the change made to it, and a piece of text the single failure message
    // must contain.
    struct Case {
        const char *what;
        const char *sql;     // applied to the update file (after a good record is added)
        const char *naming;  // part of the message
    };
    // The cases cover missing or wrong tables and fields, values out of range or too long for a
    // field, IDs outside their kind's range or repeated, and files built so that reading them
    // would not end. Each case expects nothing imported and the place named.
    const Case cases[] = {
        {"missing table", "DROP VIEW [Alphabetized Spices]; DROP TABLE Spices", "Spices"},
        {"missing field", "ALTER TABLE Table1 DROP COLUMN [UPC Code]", "UPC Code"},
        {"empty field", "UPDATE Table1 SET Calories = NULL WHERE ID = 3", "field \"Calories\""},
        {"empty key", "INSERT INTO Spices (ID, Name) VALUES (NULL, 'x')", "field \"ID\""},
        {"integer overflow", "UPDATE Table1 SET Calories = 40000 WHERE ID = 3", "Calories"},
        {"single overflow", "UPDATE Table1 SET Fat = 1e39 WHERE ID = 3", "Fat"},
        {"no number", "UPDATE Table1 SET [Can Servings] = 'some' WHERE ID = 3", "Can Servings"},
        {"long text", "UPDATE Table1 SET [BrandName] = printf('%.256c', 'b') WHERE ID = 3", "BrandName"},
        {"ingredient ID in the entree range", "INSERT INTO Table1 (ID, Name) VALUES (10000, 'far')", "field \"ID\""},
        {"entree ID in the spice range", "INSERT INTO Entree ([Entree ID], Name) VALUES (25000, 'far')", "Entree ID"},
        {"ID past the last", "INSERT INTO Spices (ID, Name) VALUES (30001, 'far')", "30001"},
        {"the entree editor's scratch ID", "INSERT INTO Spices (ID, Name) VALUES (30000, 'scratch')",
         "outside the spice range 25000..29999"},
        // A key at or below the threshold is still a key of its kind.
        {"an old row of ID 0", "INSERT INTO Entree ([Entree ID], Name) VALUES (0, 'cut')",
         "outside the entree range 10000..24999"},
        {"an old ingredient of ID 0", "INSERT INTO Table1 (ID, Name) VALUES (0, 'cut')",
         "outside the ingredient range 1..9999"},
        {"ID twice", "INSERT INTO Table1 (ID, Name) VALUES (3, 'again')", "used twice"},
        {"25 lines", "UPDATE Entree SET [Number of Ingredients] = 25 WHERE [Entree ID] = 10002",
         "Number of Ingredients"},
        {"negative lines", "UPDATE Entree SET [Number of Ingredients] = -1 WHERE [Entree ID] = 10002",
         "Number of Ingredients"},
        {"line item past the last", "UPDATE Entree SET [Ingredient 1] = '30001' WHERE [Entree ID] = 10002",
         "Ingredient 1"},
        {"negative line item", "UPDATE Entree SET [Ingredient 1] = '-4' WHERE [Entree ID] = 10002", "Ingredient 1"},
        {"store section", "UPDATE Table1 SET FoodType = 1001 WHERE ID = 3", "FoodType"},
        {"5001 new ingredients",
         "WITH RECURSIVE n(x) AS (SELECT 4 UNION ALL SELECT x + 1 FROM n WHERE x < 5004) "
         "INSERT INTO Table1 (ID, Name, [List Name]) SELECT x, 'I' || x, 'I' || x FROM n",
         "More than 5000"},
        // Only stored rows are read, and never more than a database holds,
        // skipped ones included: nothing in the file can keep it reading.
        {"an endless view in a table's place",
         "ALTER TABLE Table1 RENAME TO Stored; CREATE VIEW Table1 AS WITH RECURSIVE r(n) AS "
         "(SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT Stored.* FROM r, Stored WHERE Stored.ID <= 2",
         "\"Table1\" is a view"},
        {"a virtual table",
         "DROP VIEW [Alphabetized Spices]; DROP TABLE Spices; "
         "CREATE VIRTUAL TABLE Spices USING fts4(ID, Name, SodiumPerTsp)",
         "\"Spices\" is a virtual table"},
        {"a computed column", "ALTER TABLE Spices ADD COLUMN Twice AS (SodiumPerTsp * 2)",
         "\"Spices\" is a table with computed columns"},
        {"5001 rows, all skipped",
         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 5000) "
         "INSERT INTO Spices (ID, Name) SELECT 25000, 'Salt' FROM n",
         "more than 5000 records"},
        {"a value far beyond any field", "UPDATE Table1 SET [UPC Code] = printf('%.2000000c', 'u') WHERE ID = 3",
         "too big"},
    };
    SynchSetup s;
    s.makeUpdate();
    // A good ingredient and a good entree come first, so that each case spoils a file which would
    // otherwise import something.
    s.update(QStringLiteral("INSERT INTO Table1 (ID, Name, [List Name]) VALUES (3, 'Good', 'Good');"
                            "INSERT INTO Entree ([Entree ID], Name, [Number of Ingredients], [Ingredient 1]) "
                            "VALUES (10002, 'Soup', 1, '2');"));
    // good.mdb keeps the valid file; each case starts from a fresh copy of it, so no case's change
    // leaks into the next one.
    QTemporaryDir keep;
    const QString good = keep.filePath(QStringLiteral("good.mdb"));
    ASSERT_TRUE(QFile::copy(s.updatePath(), good));
    for (const Case &k : cases) {
        QFile::remove(s.updatePath());
        ASSERT_TRUE(QFile::copy(good, s.updatePath()));
        s.update(QString::fromLatin1(k.sql));
        const QString own = dumpRecords(s.db.path());
        const QByteArray update = fileBytes(s.updatePath());
        const synch::Result r = synch::Synchronizer(s.st).run();
        EXPECT_FALSE(r.ok) << k.what;
        ASSERT_EQ(r.messages.size(), 1) << k.what;
        // A malformed file yields exactly one message. It says nothing was imported, names the
        // update file and names the offending place.
        EXPECT_TRUE(r.messages[0].contains(QStringLiteral("nothing was imported"))) << k.what;
        EXPECT_TRUE(r.messages[0].contains(QString::fromLatin1(k.naming)) &&
                    r.messages[0].contains(QStringLiteral("update.mdb")))
            << k.what << ": " << r.messages[0].toStdString();
        EXPECT_EQ(dumpRecords(s.db.path()), own) << k.what;
        EXPECT_EQ(fileBytes(s.updatePath()), update) << k.what;
    }
}

// Four ways the merge cannot read its inputs: no update file, a file of junk bytes, the own
// database moved away during the run, and the update file locked by another connection.
TEST(Synchronizer, AnUnreadableUpdateFileImportsNothing)
{
    SynchSetup s;
    const QString own = dumpRecords(s.db.path());
    synch::Result r = synch::Synchronizer(s.st).run(); // no file
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].contains(QStringLiteral("update.mdb")) && r.messages[0].contains(QStringLiteral("not found")));
    // The moved-or-deleted wording is kept for a file that disappears while the program runs, as
    // in the own-database case below; an update file that was never there does not get it.
    EXPECT_FALSE(r.messages[0].contains(QStringLiteral("moved or deleted"))); // it was never there

    QFile junk(s.updatePath());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'z'));
    junk.close();
    r = synch::Synchronizer(s.st).run();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.messages.value(0).contains(QStringLiteral("update.mdb")));
    EXPECT_EQ(dumpRecords(s.db.path()), own);
    EXPECT_TRUE(QFile::remove(s.updatePath()));

    // The own database moved away while the program ran.
    s.makeUpdate();
    // Renaming the own database away after the app state was built stands for its removal during
    // the run.
    ASSERT_TRUE(QFile::rename(s.db.path(), s.db.dir() + QStringLiteral("moved.mdb")));
    r = synch::Synchronizer(s.st).run();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.messages.value(0).contains(
        QStringLiteral("File \"%1\": The database file \"%1\" was not found. It was moved or deleted while Mensaro "
                       "was running").arg(s.db.path())))
        << r.messages.value(0).toStdString();
    // Put back so that the records can be compared and the next case can use the file.
    ASSERT_TRUE(QFile::rename(s.db.dir() + QStringLiteral("moved.mdb"), s.db.path()));
    EXPECT_EQ(dumpRecords(s.db.path()), own);

    // Locked by another program.
    s.update(QStringLiteral("INSERT INTO Table1 (ID, Name) VALUES (3, 'Good')"));
    sqlite3 *h = nullptr;
    sqlite3_open(s.updatePath().toUtf8().constData(), &h);
    // An exclusive transaction held by a second connection keeps the merge from reading the update
    // file; the lock is released only after run() returns.
    sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    r = synch::Synchronizer(s.st).run();
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.messages.value(0).contains(QStringLiteral("update.mdb")));
    EXPECT_EQ(dumpRecords(s.db.path()), own);
}

TEST(Synchronizer, MoreThanTheOwnSpiceRangeHoldsImportsNothing)
{
    // Spices 26000..30000 are 4001 rows. With the one shipped spice that makes 4002 of the 5000
    // IDs in 25000..29999, which leaves room for 998. The update brings 25001..25999, which is 999
    // new spices: one too many, so the whole merge is refused.
    SynchSetup s;
    // 1 shipped spice and 4001 of the user's: room for 998 more, 999 new.
    s.db.exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 26000 UNION ALL SELECT x + 1 FROM n WHERE x < 30000) "
                             "INSERT INTO Spices (ID, Name) SELECT x, 'S' || x FROM n"));
    TestApp app(s.db);
    app.load();
    app.st->gNumEntreeCats = 14;
    s.makeUpdate();
    s.update(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 25001 UNION ALL SELECT x + 1 FROM n WHERE x < 25999) "
                            "INSERT INTO Spices (ID, Name) SELECT x, 'New ' || x FROM n"));
    const QString own = dumpRecords(s.db.path());
    const synch::Result r = synch::Synchronizer(*app.st).run();
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.messages[0].contains(QStringLiteral("5000"))) << r.messages[0].toStdString();
    EXPECT_EQ(dumpRecords(s.db.path()), own);
}

TEST(Synchronizer, AWriteThatFailsAtThe500thRecordLeavesNothing)
{
    SynchSetup s;
    s.makeUpdate();
    // The file carries ingredients 3..700. The trigger aborts the insert of ID 502, the 500th of
    // them (3..502), well after many inserts have already succeeded.
    s.update(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 3 UNION ALL SELECT x + 1 FROM n WHERE x < 700) "
                            "INSERT INTO Table1 (ID, Name, [List Name]) SELECT x, 'I' || x, 'I' || x FROM n"));
    s.db.exec(QStringLiteral("CREATE TRIGGER [full] BEFORE INSERT ON Table1 WHEN NEW.ID = 502 "
                             "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    const QString own = dumpRecords(s.db.path());
    const synch::Result r = synch::Synchronizer(s.st).run();
    ASSERT_FALSE(r.ok);
    // The whole merge is undone: one message names the own database, the cause from the trigger
    // and the failing row, and the own records dump as before.
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].contains(QStringLiteral("ingredient.mdb")));
    EXPECT_TRUE(r.messages[0].contains(QStringLiteral("disk is full")));
    EXPECT_TRUE(r.messages[0].contains(QStringLiteral("row 502"))) << r.messages[0].toStdString();
    EXPECT_EQ(dumpRecords(s.db.path()), own);
}

// A disk that runs full at any write of the merge, an insert's included:
// the failure keeps its cause and is named as every window names it.
TEST(Synchronizer, AFullDiskAtAnyWriteIsNamedAndLeavesNothing)
{
    SynchSetup s;
    s.makeUpdate();
    s.update(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 3 UNION ALL SELECT x + 1 FROM n WHERE x < 60) "
                            "INSERT INTO Table1 (ID, Name, [List Name]) SELECT x, 'I' || x, 'I' || x FROM n"));
    const QString own = dumpRecords(s.db.path());
    const QString full = QStringLiteral("The synchronization failed and nothing was imported; both databases are "
                                        "unchanged.\n\nFile \"%1\": The file \"%1\" could not be written: there is no "
                                        "space left on the disk.")
                             .arg(s.db.path());
    // FaultyDisk makes the k-th write fail with SQLITE_FULL. k rises until a run finishes without
    // reaching the fault, which means every write of the merge has been made to fail once. That
    // last run must succeed and ends the loop.
    FaultyDisk disk;
    for (int k = 1;; ++k) {
        disk.failAt(FaultyDisk::Write, k, SQLITE_FULL);
        const synch::Result r = synch::Synchronizer(s.st).run();
        if (!disk.failed()) {
            EXPECT_TRUE(r.ok) << r.messages.value(0).toStdString();
            break;
        }
        ASSERT_FALSE(r.ok) << "write " << k;
        // Each failure, whichever write it strikes, gives the same single message naming the own
        // database and the full disk, and leaves no record changed.
        EXPECT_EQ(r.messages, QStringList{full}) << "write " << k;
        ASSERT_EQ(dumpRecords(s.db.path()), own) << "write " << k;
    }
}

TEST(Synchronizer, AnUpdateFileCutShortIsRefusedWholeOrImportedWhole)
{
    // An update file of the real layout (its unique keys too): the shipped
    // records and new ones of every kind, the spices written last so that
    // their rows fill the file's last pages.
    SynchSetup s;
    // A copy of the own database gives the update file the real layout, with its unique indexes.
    // The permissions are set so that the copy can be written.
    ASSERT_TRUE(QFile::copy(s.db.path(), s.updatePath()));
    QFile::setPermissions(s.updatePath(), QFile::ReadOwner | QFile::WriteOwner);
    s.update(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 3 UNION ALL SELECT x + 1 FROM n WHERE x < 150) "
        "INSERT INTO Table1 (ID, Name, [List Name]) SELECT x, 'Food ' || x, 'Food ' || x FROM n;"
        "WITH RECURSIVE n(x) AS (SELECT 10002 UNION ALL SELECT x + 1 FROM n WHERE x < 10060) "
        "INSERT INTO Entree ([Entree ID], Name, [Number of Ingredients], [Ingredient 1], [Ingredient Name 1]) "
        "SELECT x, 'Dish ' || x, 1, '2', '1 cup Bread' FROM n;"
        "WITH RECURSIVE n(x) AS (SELECT 25001 UNION ALL SELECT x + 1 FROM n WHERE x < 25400) "
        "INSERT INTO Spices (ID, Name, SodiumPerTsp) SELECT x, 'Spice number ' || x, x FROM n;"));
    const QByteArray whole = fileBytes(s.updatePath());
    const int page = s.db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    // At least 8 pages, so that the 4 cut-off pages below leave a file with its start intact.
    ASSERT_GE(whole.size(), 8 * page);

    const QByteArray own = fileBytes(s.db.path());
    // Writes the saved bytes of the own database back. Any -wal or -shm file left beside it is
    // removed first, so that SQLite cannot lay a stale log over the restored bytes.
    const auto restoreOwn = [&] {
        QFile::remove(s.db.path() + QStringLiteral("-wal"));
        QFile::remove(s.db.path() + QStringLiteral("-shm"));
        QFile f(s.db.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(own);
    };
    const QString ownRecords = dumpRecords(s.db.path());
    // One merge of the whole file gives `merged`, the only outcome a truncated file may produce if
    // it is accepted at all.
    ASSERT_TRUE(synch::Synchronizer(s.st).run().ok);
    const QString merged = dumpRecords(s.db.path());
    ASSERT_NE(merged, ownRecords);

    int refused = 0;
    // Cuts from 4 pages short of the end up to the full length, in 512-byte steps; the spice rows
    // written last fill these pages.
    for (qsizetype length = whole.size() - 4 * page; length < whole.size(); length += 512) {
        restoreOwn();
        {
            QFile f(s.updatePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(whole.left(length));
        }
        const synch::Result r = synch::Synchronizer(s.st).run();
        if (r.ok) {
            EXPECT_TRUE(dumpRecords(s.db.path()) == merged) << "imported in part, cut at " << length;
        } else {
            ++refused;
            const QString m = r.messages.value(0);
            EXPECT_TRUE(m.contains(QStringLiteral("update.mdb")) && m.contains(QStringLiteral("nothing was imported")) &&
                        (m.contains(QStringLiteral("The file is damaged: ")) || m.contains(QStringLiteral("malformed"))))
                << m.toStdString();
            // A refused file must name itself and the damage, and leave the own records exactly as
            // before, with nothing partly merged.
            EXPECT_TRUE(dumpRecords(s.db.path()) == ownRecords) << "refused but changed, cut at " << length;
        }
    }
    // A cut that takes away stored rows is never imported.
    EXPECT_GT(refused, 0);
}

// One bit of a new record's ID flipped in its table's row but not in the
// ID's unique index: each row still reads whole, with an ID at or below the
// highest shipped one, so that a merge would skip the record as an old one
// and report success. The file is refused, naming it; the intact file
// imports the record.
TEST(Synchronizer, AnUpdateFileWhoseTableDisagreesWithItsIndexIsRefused)
{
    // `flipped` differs from `id` by one bit: 321 (0x141) to 257 (0x101), 10136 (0x2798) to 10008
    // (0x2718), and 25072 (0x61F0) to 25008 (0x61B0). Each flipped ID is at or below the highest
    // shipped ID added below.
    struct Case {
        const char *name; // the new record's first text: an ingredient's list name, an entree's or spice's name
        int id, flipped;
    };
    const Case cases[] = {{"New food", 321, 257}, {"New dish", 10136, 10008}, {"New spice", 25072, 25008}};
    for (const Case &k : cases) {
        const QString name = QString::fromLatin1(k.name);
        const std::string what = std::string(k.name) + " " + std::to_string(k.id);
        // The highest shipped IDs of the starter database.
        SynchSetup s;
        // The highest shipped IDs (320, 10106, 25071) put the flipped IDs into the range a merge
        // treats as old records.
        s.db.addIngredient(320, QStringLiteral("Shipped food"));
        s.db.addEntree(10106, QStringLiteral("Shipped dish"));
        s.db.addSpice(25071, QStringLiteral("Shipped spice"));
        TestApp app(s.db);
        app.load();
        // Set on this app state before its runs below.
        app.st->gNumEntreeCats = 14;
        // The update file: the real layout, each new record's first text
        // right after its ID in the row.
        ASSERT_TRUE(QFile::copy(s.db.path(), s.updatePath()));
        QFile::setPermissions(s.updatePath(), QFile::ReadOwner | QFile::WriteOwner);
        s.update(QStringLiteral("INSERT INTO Table1 (ID, Name, [List Name]) VALUES (321, 'New food', 'New food');"
                                "INSERT INTO Entree ([Entree ID], Name) VALUES (10136, 'New dish');"
                                "INSERT INTO Spices (ID, Name) VALUES (25072, 'New spice');"));
        const auto rowBytes = [&](int id) {
            // The ID as a two-byte big-endian integer, followed by the name that comes right after
            // it in the row. Matching both finds the table row only, since the ID index holds the
            // key but not the name; the count of 1 checks this.
            const char key[2] = {char(id >> 8), char(id & 0xff)}; // as SQLite stores it
            return QByteArray(key, 2) + name.toUtf8();
        };
        QByteArray file = fileBytes(s.updatePath());
        ASSERT_EQ(file.count(rowBytes(k.id)), 1) << what;
        const QByteArray intact = file;
        file.replace(rowBytes(k.id), rowBytes(k.flipped));
        const auto write = [&](const QByteArray &bytes) {
            QFile f(s.updatePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
        write(file);
        // Every page and record reads whole: only the index disagrees.
        sqlite3 *h = nullptr;
        sqlite3_stmt *check = nullptr;
        // quick_check checks that pages and records are well formed but does not compare index
        // entries with table rows, so it reports "ok" on the flipped file.
        ASSERT_EQ(sqlite3_open_v2(s.updatePath().toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_prepare_v2(h, "PRAGMA quick_check", -1, &check, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok") << what;
        sqlite3_finalize(check);
        sqlite3_close(h);

        const QString own = dumpRecords(s.db.path());
        // The merge must find the disagreement itself: it refuses the file as damaged and changes
        // nothing.
        synch::Result r = synch::Synchronizer(*app.st).run();
        EXPECT_FALSE(r.ok) << what;
        ASSERT_EQ(r.messages.size(), 1) << what;
        EXPECT_TRUE(r.messages[0].contains(QStringLiteral("nothing was imported")) &&
                    r.messages[0].contains(QStringLiteral("File \"%1\": The file is damaged: ").arg(s.updatePath())))
            << r.messages[0].toStdString();
        EXPECT_EQ(dumpRecords(s.db.path()), own) << what;

        // The same file without the flip imports the record, so the refusal came from the flipped
        // bit alone.
        write(intact);
        r = synch::Synchronizer(*app.st).run();
        EXPECT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
        EXPECT_TRUE(r.messages.contains(name + QStringLiteral(" Added"))) << what;
    }
}

// The editors number a new record as its kind's ID base plus the new row's
// key. Records imported with the IDs the next additions would get (or
// lying ahead of the key counters, in a database whose counters were never
// moved past them) never block adding: each addition of the next start gets
// an ID no record holds.
struct Additions {
    // The IDs returned by one addition of each kind.
    int ingredient = 0, entree = 0, spice = 0;
};
// Adds an ingredient, an entree and a spice through the editors' own functions, and returns the
// IDs they were given.
Additions addOneOfEach(AppState &st)
{
    ingr::IngredientForm f = ingr::clearedForm();
    f.box[1] = QStringLiteral("Kale");
    f.box[2] = QStringLiteral("Kale");
    Additions a;
    a.ingredient = ingr::addIngredient(st, f);
    entree::EntreeForm e;
    e.title = QStringLiteral("Kale Soup");
    // The scratch entree's line count is cleared before the add, so the new entree begins with no
    // lines.
    st.cat.gNumIngr[kScratchEntreeID] = 0;
    a.entree = entree::Store(st).add(e);
    a.spice = spice::addSpice(st, QStringLiteral("Sumac"), QStringLiteral("1"));
    return a;
}

TEST(RecordKeys, EachKindIsGivenIDsUpToItsLastAndNeverTheScratchRecord)
{
    // The counter set so that the next addition gets the kind's last ID:
    // it is added; the one after it would leave the range (for spices, take
    // the entree editor's scratch record 30000) and is refused unwritten.
    struct Case { int kind; const char *table, *id; int last; std::function<int(AppState &)> add; };
    // One case per kind: the kind index into gIDBase, the table and its key field, the last ID of
    // the kind's range, and the addition to run.
    const Case cases[] = {
        {1, "Table1", "ID", 9999, [](AppState &st) {
             ingr::IngredientForm f = ingr::clearedForm();
             f.box[1] = f.box[2] = QStringLiteral("Kale");
             return ingr::addIngredient(st, f);
         }},
        {2, "Entree", "Entree ID", 24999, [](AppState &st) {
             entree::EntreeForm e;
             e.title = QStringLiteral("Kale Soup");
             st.cat.gNumIngr[kScratchEntreeID] = 0;
             return entree::Store(st).add(e);
         }},
        {3, "Spices", "ID", 29999,
         [](AppState &st) { return spice::addSpice(st, QStringLiteral("Sumac"), QStringLiteral("1")); }},
    };
    for (const Case &c : cases) {
        SynchSetup s;
        // With base B the counter is set to last - B - 1, so the next key is last - B and the next
        // addition gets exactly `last`.
        const int base = s.st.gIDBase[size_t(c.kind)];
        s.db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = %1 WHERE name = '%2'")
                      .arg(c.last - base - 1)
                      .arg(QLatin1String(c.table)));
        EXPECT_EQ(c.add(s.st), c.last) << c.table;
        // The row count before the second addition; it must not change after the addition is
        // refused.
        const int rows = s.db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(c.table))).toInt();
        EXPECT_ANY_THROW(c.add(s.st)) << c.table;
        EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(c.table))).toInt(), rows)
            << c.table;
        EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] > %3")
                                  .arg(QLatin1String(c.table), QLatin1String(c.id))
                                  .arg(c.last))
                      .toInt(),
                  0)
            << c.table;
    }
    // The spice kind's ID range does not reach the scratch record that the entree editor uses.
    EXPECT_FALSE(recordkeys::newIDs(3).holds(kScratchEntreeID));
}

TEST(Synchronizer, ImportedIDsNeverBlockAdding)
{
    // The bases of the records this test imports.
    struct Kind { const char *table, *id; int base; };
    const Kind kinds[] = {{"Table1", "ID", 5000}, {"Entree", "Entree ID", 15000}, {"Spices", "ID", 26000}};
    // Two routes: records arriving through a merge, and records already written into the own
    // database, as after an earlier synchronization that left the key counters behind them.
    for (bool synchronizedEarlier : {false, true}) {
        SynchSetup s;
        // Three records of each kind on the IDs the additions after them
        // would compute: the counter's next key + 1 .. + 3.
        QStringList imported;
        QString rows;
        std::array<int, 3> expected{};
        for (size_t i = 0; i < 3; ++i) {
            const Kind &k = kinds[i];
            const int next = s.db.scalar(QStringLiteral("SELECT seq + 1 FROM sqlite_sequence WHERE name = '%1'")
                                             .arg(QLatin1String(k.table))).toInt();
            for (int n = 1; n <= 3; ++n) {
                // With next = 1 and base 5000, the imported IDs are 5002, 5003 and 5004, and the
                // first free ID expected is 5005.
                const int id = k.base + next + n;
                imported << QString::number(id);
                rows += QStringLiteral("INSERT INTO [%1] ([%2], Name) VALUES (%3, 'Imported %3');")
                            .arg(QLatin1String(k.table), QLatin1String(k.id))
                            .arg(id);
            }
            // They take the keys next .. next + 2; the first free ID after
            // the block is one past its last.
            expected[i] = k.base + next + 4;
        }
        if (synchronizedEarlier) {
            // Written straight into the own database; the counters are not moved.
            execOn(s.db.path(), rows);
        } else {
            s.makeUpdate();
            s.update(rows);
            // After a merge, each counter's next key must already point to an ID no record holds.
            ASSERT_TRUE(synch::Synchronizer(s.st).run().ok);
            // Right after it, each counter's next key gives a free ID.
            for (const Kind &k : kinds)
                EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = %3 + "
                                                     "(SELECT seq + 1 FROM sqlite_sequence WHERE name = '%1')")
                                          .arg(QLatin1String(k.table), QLatin1String(k.id))
                                          .arg(k.base))
                              .toInt(),
                          0)
                    << k.table;
        }
        TestApp next(s.db);
        next.load();
        // The next start adds one record of each kind: none lands on an imported ID, and each gets
        // the first ID past the block.
        const Additions a = addOneOfEach(*next.st);
        for (int id : {a.ingredient, a.entree, a.spice})
            EXPECT_FALSE(imported.contains(QString::number(id))) << id << " " << synchronizedEarlier;
        EXPECT_EQ((std::array<int, 3>{a.ingredient, a.entree, a.spice}), expected) << synchronizedEarlier;
        EXPECT_EQ(s.db.scalar(QStringLiteral("SELECT Name FROM Entree WHERE [Entree ID] = %1").arg(a.entree)).toString(),
                  QStringLiteral("Kale Soup"));
        // And the next additions after those.
        const Additions b = addOneOfEach(*next.st);
        EXPECT_EQ(b.ingredient, a.ingredient + 1);
        EXPECT_EQ(b.entree, a.entree + 1);
        EXPECT_EQ(b.spice, a.spice + 1);
    }
}

// The shipped database holds its entrees 10030..10135 on keys 1..106, so
// the developer identity's first entree (base 10000) would be 10107.
TEST(Synchronizer, TheDeveloperAddsToTheShippedDatabase)
{
    TestDb db(TestDb::Seeded);
    // This name in WhoAmI makes the loaded state a developer's, with 10000 as the entree base.
    db.exec(QStringLiteral("UPDATE WhoAmI SET Name = 'Vuve Ver Odero'"));
    TestApp app(db);
    app.load();
    ASSERT_TRUE(app.st->isDeveloper());
    const Additions a = addOneOfEach(*app.st);
    // Base 10000 plus the next key 107 is 10107, which a shipped entree holds. The addition gets
    // 10136 instead, the first ID past the shipped block, and the record is written under it.
    EXPECT_EQ(a.entree, 10136);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM Entree WHERE [Entree ID] = 10136")).toString(),
              QStringLiteral("Kale Soup"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM Table1 WHERE ID = %1").arg(a.ingredient)).toString(),
              QStringLiteral("Kale"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM Spices WHERE ID = %1").arg(a.spice)).toString(),
              QStringLiteral("Sumac"));
}

} // namespace
