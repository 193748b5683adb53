/*
 * Exercises the db layer over an SQLite database file that each test gets from its own TestDb, and
 * checks results through TestDb::scalar as well as through the layer's own reads. The writes of a
 * Connection form one operation: the tests expect them kept once close() runs, and a throw before
 * that leaves the file as it was. Values are converted, or refused by field type, size and range,
 * before anything is written. Recordset reads rows and converts columns, addRow and InsertPlan
 * reuse prepared statements, and each db::Error carries a cause, a message and, for a refused
 * value, the field.
 */
#include "fixture.h"
#include "platform/db.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// The names carry quotes, brackets, a semicolon, a comment marker and non-ASCII letters. Each must
// come back unchanged, whether it went in through addEntree or updateField. The expected list
// assumes the Entree recordset yields rows in the order they were added.
TEST(Database, TextIsStoredExactlyAsTyped)
{
    TestDb db;
    const QStringList names = {QStringLiteral("Mom's \"Best\" Stew"), QStringLiteral("a]b; DROP TABLE Entree; --"),
                               QStringLiteral("Crème brûlée ünd Æble"), QStringLiteral("''double''")};
    int id = 10030;
    for (const QString &n : names)
        db.addEntree(id++, n);
    {
        db::Connection c(db.path());
        c.updateField(QStringLiteral("Entree"), QStringLiteral("Grade 1"), names[1], QStringLiteral("Entree ID"), 10030);
        c.close();
    }
    db::Connection c(db.path());
    db::Recordset rs(c, QStringLiteral("Entree"));
    QStringList read;
    for (; !rs.eof(); rs.moveNext())
        read << rs.string(QStringLiteral("Name"));
    EXPECT_EQ(read, names);
    // Reading with plain SQL confirms the stored text itself, not just what the wrapper's reads
    // return.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT [Grade 1] FROM Entree WHERE [Entree ID] = 10030")).toString(), names[1]);
}

TEST(Database, WritesAreRefusedTheWayTheDataRulesRefuseThem)
{
    TestDb db;
    db.addIngredient(7, QStringLiteral("Flour"));
    // ok marks whether a write of that value must be accepted.
    struct Case { const char *field; QString value; bool ok; };
    const Case cases[] = {
        {"Calories", QStringLiteral("120"), true},
        {"Calories", QStringLiteral("12.5"), true}, // rounds to 12
        {"Calories", QStringLiteral("abc"), false},
        {"Calories", QString(), false},
        {"Calories", QStringLiteral("32768"), false},
        {"Serving Size", QStringLiteral("0.5"), true},
        {"Serving Size", QStringLiteral("half"), false},
        {"Liquid", QStringLiteral("-1"), true},
        {"Liquid", QStringLiteral("True"), true},
        {"Liquid", QStringLiteral("maybe"), false},
        {"BrandName", QString(255, u'x'), true},
        {"BrandName", QString(256, u'x'), false},
    };
    // Each case gets its own connection, so a refusal cannot undo or block the next case. close()
    // sits inside the try, so a refused value never reaches it.
    for (const Case &k : cases) {
        db::Connection c(db.path());
        bool ok = true;
        try {
            c.updateField(QStringLiteral("Table1"), QString::fromLatin1(k.field), k.value, QStringLiteral("ID"), 7);
            c.close();
        } catch (const db::Error &) {
            ok = false;
        }
        // left(20) keeps the 256-character values from flooding the failure message.
        EXPECT_EQ(ok, k.ok) << k.field << " = " << k.value.left(20).toStdString();
    }
    // Trace: the last accepted Calories write was "12.5", stored as 12. The three refused writes
    // after it left it unchanged, and 32768 lies past the 16-bit limit of 32767.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Calories FROM Table1 WHERE ID = 7")).toInt(), 12);
    // "True" was the last accepted Liquid value and reads back as -1, the same as the "-1" before
    // it.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Liquid FROM Table1 WHERE ID = 7")).toInt(), -1);
}

// The first write on its own would succeed. Because the second is refused in the same operation,
// the first must be undone too, and Calories stays at 0.
TEST(Database, AnOperationThatFailsLeavesNothingHalfWritten)
{
    TestDb db;
    db.addIngredient(7, QStringLiteral("Flour"));
    try {
        db::Connection c(db.path());
        c.updateField(QStringLiteral("Table1"), QStringLiteral("Calories"), QStringLiteral("100"), QStringLiteral("ID"), 7);
        c.updateField(QStringLiteral("Table1"), QStringLiteral("Fat"), QStringLiteral("lots"), QStringLiteral("ID"), 7);
        c.close();
        // This line is reached only if neither write threw.
        FAIL() << "the second write should fail";
    } catch (const db::Error &) {
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Calories FROM Table1 WHERE ID = 7")).toInt(), 0);
}

// Both fields, including text with quotes, are stored together by one updateFields call.
TEST(Database, AMultiFieldUpdateWritesAllOrRefusesBeforeWriting)
{
    TestDb db;
    db.addIngredient(7, QStringLiteral("Flour"));
    {
        db::Connection c(db.path());
        c.updateFields(QStringLiteral("Table1"),
                       {{QStringLiteral("Calories"), QStringLiteral("110")}, {QStringLiteral("Name"), QStringLiteral("Rye's \"best\"")}},
                       QStringLiteral("ID"), 7);
        c.close();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Calories FROM Table1 WHERE ID = 7")).toInt(), 110);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM Table1 WHERE ID = 7")).toString(), QStringLiteral("Rye's \"best\""));
    db::Connection c(db.path());
    // close() still runs after this refusal and Calories stays at 110, so "lots" must be refused
    // before 120 is written, not rolled back at close.
    EXPECT_THROW(c.updateFields(QStringLiteral("Table1"),
                                {{QStringLiteral("Calories"), QStringLiteral("120")}, {QStringLiteral("Fat"), QStringLiteral("lots")}},
                                QStringLiteral("ID"), 7),
                 db::Error);
    c.close();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Calories FROM Table1 WHERE ID = 7")).toInt(), 110);
}

// A change of one record by its key that finds no such record, or more than
// one, undoes the whole operation and names the record.
TEST(Database, AChangeOfOneRecordThatFindsItNotThereOnceStoresNothing)
{
    // Loose has its own primary key, so ID is not unique: rows 5 and 5 share one ID, and 7 has
    // none.
    TestDb db;
    db.exec(QStringLiteral("CREATE TABLE [Loose] ([Key] INTEGER PRIMARY KEY, [ID] INTEGER, [V] INTEGER)"));
    db.exec(QStringLiteral("INSERT INTO [Loose] (ID, V) VALUES (1, 0), (5, 0), (5, 0)"));
    struct Case { long long id; const char *named; };
    for (const Case k : {Case{7, "The record with \"ID\" 7 in the table \"Loose\" is no longer in the database"},
                         Case{5, "The record with \"ID\" 5 in the table \"Loose\" is held by 2 records"}}) {
        try {
            db::Connection c(db.path());
            // This write to ID 1 succeeds first, so a sum of 0 afterwards proves the failed second
            // step undid it as well.
            c.updateField(QStringLiteral("Loose"), QStringLiteral("V"), QStringLiteral("1"), QStringLiteral("ID"), 1);
            c.updateFields(QStringLiteral("Loose"), {{QStringLiteral("V"), 1}}, QStringLiteral("ID"), k.id);
            c.close();
            ADD_FAILURE() << k.id << " was taken as one record";
        } catch (const db::Error &e) {
            // Both "not there" and "more than one" report Cause::Gone, told apart only by the
            // message.
            EXPECT_EQ(e.cause(), db::Error::Cause::Gone);
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(k.named))) << e.message().toStdString();
        }
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(V) FROM [Loose]")).toInt(), 0) << k.id;
    }
}

TEST(Database, RecordsetConversions)
{
    // The row is read back through "Alphabetized Ingredient", and a name that is neither table nor
    // query throws at construction.
    TestDb db;
    db.exec(QStringLiteral("INSERT INTO Table1 (ID, Name, [Can Servings], [kanban min], Calories) VALUES (3, 'x', 2.5, '', '7')"));
    db::Connection c(db.path());
    db::Recordset rs(c, QStringLiteral("Alphabetized Ingredient"));
    ASSERT_FALSE(rs.eof());
    // Each conversion: 2.5 rounds to the even 2, the text '7' reads as 7, an empty text stays an
    // empty QString, and text that is not a number or a missing column throws.
    EXPECT_EQ(rs.integer(QStringLiteral("Can Servings")), 2); // half to even
    EXPECT_EQ(rs.integer(QStringLiteral("Calories")), 7);     // number text
    EXPECT_EQ(rs.variant(QStringLiteral("kanban min")), QVariant(QString()));
    EXPECT_THROW(rs.column(QStringLiteral("No Such Field")), db::Error);
    EXPECT_THROW(rs.integer(QStringLiteral("Name")), db::Error);
    EXPECT_THROW(db::Recordset(c, QStringLiteral("No Such Query")), db::Error);
}

// Consecutive addRow calls on Spices get consecutive autonumber keys.
TEST(Database, AddRowReturnsTheAutonumberKey)
{
    TestDb db;
    db::Connection c(db.path());
    const auto k1 = c.addRow(QStringLiteral("Spices"), {{QStringLiteral("ID"), 25000}, {QStringLiteral("Name"), QStringLiteral("Salt")}});
    const auto k2 = c.addRow(QStringLiteral("Spices"), {{QStringLiteral("ID"), 25001}, {QStringLiteral("Name"), QStringLiteral("Dill")}});
    c.close();
    EXPECT_EQ(k2, k1 + 1);
}

// Rows of one shape share one prepared statement: a refused row leaves it
// ready for the next.
TEST(Database, ARefusedRowDoesNotSpoilTheNextOfTheSameShape)
{
    // The duplicate 25000 is refused by the table, and the shared statement must be reset so that
    // 25001 still goes in, making the count 2.
    TestDb db;
    db::Connection c(db.path());
    const auto row = [](int id) {
        return QVector<std::pair<QString, QVariant>>{{QStringLiteral("ID"), id}, {QStringLiteral("Name"), QStringLiteral("S")}};
    };
    c.addRow(QStringLiteral("Spices"), row(25000));
    EXPECT_THROW(c.addRow(QStringLiteral("Spices"), row(25000)), db::Error); // the ID is taken
    c.addRow(QStringLiteral("Spices"), row(25001));
    c.close();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Spices")).toInt(), 2);
}

// Many rows through one plan: a row gives its first n fields (the others
// keep the table's defaults), each value converted and refused as a single
// write refuses it; a refused row writes nothing and the next goes in. A
// field the table lacks is refused only when a value for it comes.
TEST(Database, AnInsertPlanTakesRowsOfAnyLengthAndRefusesValuesAsAWriteDoes)
{
    // Spices has no Note field. The row {25001} gives only its ID, so Name and SodiumPerTsp take
    // their defaults, and " 2.5" with a leading space is accepted as 2.5.
    TestDb db;
    db::Connection c(db.path());
    db::InsertPlan plan(c, QStringLiteral("Spices"),
                        {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("SodiumPerTsp"),
                         QStringLiteral("Note")});
    plan.add({25000, QStringLiteral("Salt"), QStringLiteral(" 2.5")});
    plan.add({25001});
    // Returns the caught error, or a "written" error when add() did not throw, so a missed refusal
    // shows up as a failed field or message check.
    const auto refusal = [&](const QVariantList &row) -> db::Error {
        try {
            plan.add(row);
        } catch (const db::Error &e) {
            return e;
        }
        return db::Error(QStringLiteral("written"));
    };
    // At 256 characters, one over the 255 limit, Name is refused and the message names that limit.
    const db::Error tooLong = refusal({25002, QString(256, u'x')});
    EXPECT_TRUE(tooLong.message().contains(QStringLiteral("255"))) << tooLong.describe().toStdString();
    EXPECT_EQ(tooLong.field(), QStringLiteral("Name"));
    EXPECT_EQ(refusal({25003, QStringLiteral("S"), QStringLiteral("lots")}).field(), QStringLiteral("SodiumPerTsp"));
    // Only the fourth value reaches Note, so this is the first row to be refused for the missing
    // field.
    const db::Error missing = refusal({25004, QStringLiteral("S"), 1, QStringLiteral("x")});
    EXPECT_EQ(missing.message(), QStringLiteral("The field does not exist."));
    EXPECT_EQ(missing.field(), QStringLiteral("Note"));
    // A taken ID is refused by SQLite's UNIQUE constraint, whose wording passes through.
    EXPECT_TRUE(refusal({25000, QStringLiteral("Again")}).message().contains(QStringLiteral("UNIQUE"))); // ID taken
    plan.add({25005, QStringLiteral("Dill")});
    c.close();
    // Trace: only 25000, 25001 and 25005 were stored; 25001 has an empty Name and SodiumPerTsp
    // 0.0, and the refused rows 25002 to 25004 left nothing.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(ID || ':' || Name || ':' || SodiumPerTsp, ' ') "
                                       "FROM (SELECT * FROM Spices ORDER BY ID)"))
                  .toString(),
              QStringLiteral("25000:Salt:2.5 25001::0.0 25005:Dill:0.0"));

    db::Connection again(db.path());
    // A plan for an unknown table throws when it is built, not at its first row.
    EXPECT_THROW(db::InsertPlan(again, QStringLiteral("No Such Table"), {QStringLiteral("ID")}), db::Error);
}

// A change of a table's layout within one operation: the kept statements
// and the known field types follow it.
TEST(Database, KeptStatementsAndFieldTypesFollowALayoutChange)
{
    // addRow and updateField prepare and keep statements before the ALTER. Both must still work
    // afterwards, and the new column's VARCHAR(3) must be enforced: "abc" is accepted and "abcd"
    // refused.
    TestDb db;
    db::Connection c(db.path());
    const auto row = [](int id) {
        return QVector<std::pair<QString, QVariant>>{{QStringLiteral("ID"), id}, {QStringLiteral("Name"), QStringLiteral("S")}};
    };
    c.addRow(QStringLiteral("Spices"), row(25000));
    c.updateField(QStringLiteral("Spices"), QStringLiteral("Name"), QStringLiteral("Salt"), QStringLiteral("ID"), 25000);
    c.execute(QStringLiteral("ALTER TABLE [Spices] ADD COLUMN [Note] VARCHAR(3) NOT NULL DEFAULT ''"));
    c.addRow(QStringLiteral("Spices"), row(25001)); // the kept insert, prepared before the change
    c.updateField(QStringLiteral("Spices"), QStringLiteral("Note"), QStringLiteral("abc"), QStringLiteral("ID"), 25001);
    EXPECT_THROW(c.updateField(QStringLiteral("Spices"), QStringLiteral("Note"), QStringLiteral("abcd"),
                               QStringLiteral("ID"), 25001),
                 db::Error); // the new field's own limit
    c.close();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Note FROM Spices WHERE ID = 25001")).toString(), QStringLiteral("abc"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Spices")).toInt(), 2);
}

TEST(Database, AFileThatMayNoLongerBeWrittenIsNamedWithTheCause)
{
    // Each way a file the program opened earlier can turn read-only while
    // it runs; even as root (whom the permission bits do not stop), the
    // write is refused with words that name the file and the cause.
    struct Case {
        // what names the case in failure output, and cause is the expected end of the message.
        const char *what;
        std::function<void(const QString &)> write;
        const char *cause;
    };
    // close() is part of the write, so a refusal that only shows when the operation ends is caught
    // as well.
    const auto update = [](db::Connection &c) {
        c.execute(QStringLiteral("UPDATE Spices SET Name = 'Sea salt' WHERE ID = 25000"));
        c.close();
    };
    // In the last case, the other database is left in write-ahead mode with a named pipe where its
    // -wal log belongs. leaveWriteAheadLog on it fails without a report, and the later message
    // must still name the move, not that earlier failure.
    const Case cases[] = {
        {"its write permission taken away",
         [&](const QString &path) {
             QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             db::Connection c(path);
             update(c);
         },
         "could not be written: the file is read-only."},
        {"opened for reading only",
         [&](const QString &path) {
             db::Connection c(path, db::Connection::ReadOnly);
             update(c);
         },
         "could not be written: the file is read-only."},
        {"moved away while open",
         [&](const QString &path) {
             db::Connection c(path);
             QFile::rename(path, path + QStringLiteral(".moved"));
             update(c);
         },
         "could not be written: it was moved or deleted while it was open."},
        {"moved away after a failure no one was told of",
         [&](const QString &path) {
             db::Connection c(path);
             // Another database in write-ahead mode, with a named pipe
             // where its log belongs: leaving write-ahead mode fails there,
             // and is not reported.
             const QString other = path + QStringLiteral(".other");
             sqlite3 *h = nullptr;
             // The other database is opened with the plain SQLite API, so it is put in WAL mode
             // and given a table without the db layer.
             ASSERT_EQ(sqlite3_open(QFile::encodeName(other).constData(), &h), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(h, "PRAGMA journal_mode=WAL; CREATE TABLE t(x)", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(h);
             ASSERT_EQ(::mkfifo(QFile::encodeName(other + QStringLiteral("-wal")).constData(), 0666), 0);
             db::Connection::leaveWriteAheadLog(other);
             QFile::rename(path, path + QStringLiteral(".moved"));
             update(c);
         },
         "could not be written: it was moved or deleted while it was open."},
    };
    // Each case starts from a fresh TestDb holding Salt.
    for (const Case &k : cases) {
        TestDb db;
        db.addSpice(25000, QStringLiteral("Salt"));
        try {
            k.write(db.path());
            ADD_FAILURE() << k.what << ": written";
        } catch (const db::Error &e) {
            EXPECT_EQ(e.cause(), db::Error::Cause::Disk) << k.what << ": " << e.message().toStdString();
            // The exact text is the file's path in quotes, followed by the case's cause.
            EXPECT_EQ(e.message(), QStringLiteral("The file \"%1\" ").arg(db.path()) + QLatin1String(k.cause))
                << k.what << ": " << e.message().toStdString();
            // What a window says: these words, not its own guess.
            EXPECT_EQ(db::failureText(e, QStringLiteral("usual")), e.message());
        }
        // Moves the file back and restores owner read and write. Renaming does nothing where the
        // file was never moved. Salt must then still be the stored name, so no refused case wrote
        // anything.
        QFile::rename(db.path() + QStringLiteral(".moved"), db.path());
        QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM Spices")).toString(), QStringLiteral("Salt")) << k.what;
    }
}

TEST(Database, AReadOnlyOpenReadsAndNeverWrites)
{
    TestDb db;
    db.addSpice(25000, QStringLiteral("Salt"));
    // A copy of the file's bytes from before the read-only open; comparing against it after shows
    // the open left every byte as it was.
    QFile f(db.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    {
        db::Connection c(db.path(), db::Connection::ReadOnly);
        db::Recordset rs(c, QStringLiteral("Spices"));
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.string(QStringLiteral("Name")), QStringLiteral("Salt"));
        // A parameterised DELETE is refused just as a plain update would be.
        EXPECT_THROW(c.execute(QStringLiteral("DELETE FROM Spices WHERE ID = ?"), {25000}), db::Error);
        c.close();
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // A missing file opened read-only throws instead of being created.
    EXPECT_THROW(db::Connection(db.dir() + QStringLiteral("none.mdb"), db::Connection::ReadOnly), db::Error);
}

} // namespace
