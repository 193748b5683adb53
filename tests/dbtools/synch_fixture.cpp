/*
 * Builds the fixture for the synchronization tests. The constructor writes a few shipped records
 * and the settings into the test's own database and then loads the program. makeUpdate builds a
 * second database beside it from the shipped layout with its NOT NULL and UNIQUE rules removed,
 * and fills it with the same records. Later SQL from a test reaches that file through update and
 * execOn, so it has to come after makeUpdate has created the file.
 */
#include "synch_fixture.h"
#include "dbtools/builder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

void execOn(const QString &path, const QString &sql)
{
    // Each call opens its own connection and closes it before returning, so nothing holds the file
    // between calls. SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE makes the open fail rather
    // than make a file that does not yet exist.
    sqlite3 *h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    char *err = nullptr;
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK)
        ADD_FAILURE() << "exec: " << (err ? err : "") << " in " << sql.toStdString();
    // sqlite3_free accepts a null pointer, so this runs whether or not the SQL was refused.
    sqlite3_free(err);
    sqlite3_close(h);
}

SynchSetup::SynchSetup()
{
    // Records and settings go in before app.load, so the load sees them.
    addShipped(db);
    db.setSettings();
    app.load();
    st.gNumEntreeCats = 14; // as the main menu sets it
}

void SynchSetup::addShipped(TestDb &target)
{
    target.addIngredient(1, QStringLiteral("Apple"), {{QStringLiteral("FoodType"), 6}});
    target.addIngredient(2, QStringLiteral("Bread"), {{QStringLiteral("FoodType"), 3}});
    target.addSpice(25000, QStringLiteral("Salt"), 2325);
    target.addEntree(10001, QStringLiteral("Stew"), {{QStringLiteral("Number of Ingredients"), 1},
                                                     {QStringLiteral("Ingredient 1"), QStringLiteral("1")}});
}

void SynchSetup::makeUpdate()
{
    // The layout without the rules that would stop a malformed row.
    QFile schema(dataDir() + QStringLiteral("/schema.sql"));
    EXPECT_TRUE(schema.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(schema.readAll());
    text.replace(QStringLiteral("NOT NULL "), QString());
    // Cuts a table rule such as ",\n  UNIQUE([Name])\n" down to a newline, taking the comma before
    // it so that the column list stays valid SQL. Only a UNIQUE over one bracketed column followed
    // by a line end matches.
    text.replace(QRegularExpression(QStringLiteral(",\\n\\s*UNIQUE\\(\\[[^\\]]+\\]\\)\\n")), QStringLiteral("\n"));
    // The directory and the loose layout in it are removed when makeUpdate returns, which is after
    // the builder has read them.
    QTemporaryDir tmp;
    const QString loose = tmp.filePath(QStringLiteral("schema.sql"));
    QFile out(loose);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();
    QString error;
    // On failure ASSERT_TRUE returns from makeUpdate, so nothing is inserted into a file that was
    // never built.
    ASSERT_TRUE(builder::build(updatePath(), loose, {}, &error)) << error.toStdString();
    // Same IDs and values as addShipped, so the only rows that differ are those a test adds later.
    update(QStringLiteral(
        "INSERT INTO Table1 (ID, Name, [List Name], FoodType) VALUES (1, 'Apple', 'Apple', 6), (2, 'Bread', 'Bread', 3);"
        "INSERT INTO Spices (ID, Name, SodiumPerTsp) VALUES (25000, 'Salt', 2325);"
        "INSERT INTO Entree ([Entree ID], Name, [Number of Ingredients], [Ingredient 1]) VALUES (10001, 'Stew', 1, '1');"));
}
