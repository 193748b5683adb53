#include "fixture.h"
#include "dbtools/reconcile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Ingredients Apple (ID 7, position 1) and Bread (ID 3, position 2), spices
// Salt (25000) and Cumin (25001), and an entree whose lines point at them.
struct Kitchen : TestProgram {
    Kitchen()
    {
        db.addIngredient(7, QStringLiteral("Apple"));
        db.addIngredient(3, QStringLiteral("Bread"));
        db.addSpice(25000, QStringLiteral("Salt"));
        db.addSpice(25001, QStringLiteral("Cumin"));
        const QStringList items = {QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("25001"),
                                   QStringLiteral("77"), QStringLiteral("25000"), QStringLiteral("abc")};
        QVariantMap f{{QStringLiteral("Number of Ingredients"), int(items.size())}};
        for (int k = 1; k <= items.size(); ++k) {
            f.insert(QStringLiteral("Ingredient %1").arg(k), items[k - 1]);
            f.insert(QStringLiteral("Ingredient Name %1").arg(k), QStringLiteral("line %1").arg(k));
        }
        db.addEntree(10001, QStringLiteral("Stew"), f);
        db.setSettings();
        app.load();
    }
};

TEST(Reconcile, EachLineShowsWhatItsStoredIDMatches)
{
    Kitchen k;
    struct Case { int line; bool spices; const char *id, *number, *name; bool shown; };
    const Case cases[] = {
        {1, false, "3", "2", "Bread", true},        // an ingredient: its list position
        {2, false, "0", "0", "", false},            // unmatched: repaired with the spice lists only
        {2, true, "0", "0", "", true},
        {3, false, "25001", "25001", "Cumin", true}, // a spice shown among the ingredient lists
        {3, true, "25001", "25001", "", false},
        {4, false, "77", "0", "", true},            // no such ingredient
        {5, false, "25000", "0", "", true},         // 25000 is looked for among the ingredients
        {6, false, "abc", "0", "", false},          // no number reads as 0
    };
    for (const Case &c : cases) {
        const reconcile::LineView v = reconcile::showLine(k.st.cat, 10001, c.line, c.spices);
        EXPECT_EQ(v.idText, QString::fromLatin1(c.id)) << c.line;
        EXPECT_EQ(v.lineNumber, QString::fromLatin1(c.number)) << c.line << c.spices;
        EXPECT_EQ(v.name, QString::fromLatin1(c.name)) << c.line << c.spices;
        EXPECT_EQ(v.listShown, c.shown) << c.line << c.spices;
    }
}

TEST(Reconcile, ANewIDIsStoredInMemoryAndInTheEntreeRow)
{
    Kitchen k;
    EXPECT_TRUE(reconcile::repoint(k.st, 10001, 4, 7).isEmpty());
    EXPECT_EQ(k.st.cat.gEntreeIngr(10001, 4, 4), QStringLiteral("7"));
    EXPECT_EQ(k.db.scalar(QStringLiteral("SELECT [Ingredient 4] FROM Entree WHERE [Entree ID] = 10001")).toString(),
              QStringLiteral("7"));
    EXPECT_EQ(k.db.scalar(QStringLiteral("SELECT [Ingredient Name 4] FROM Entree WHERE [Entree ID] = 10001")).toString(),
              QStringLiteral("line 4"));
    EXPECT_EQ(reconcile::showLine(k.st.cat, 10001, 4, false).name, QStringLiteral("Apple"));
}

TEST(Reconcile, ALockedDatabaseLeavesTheLineAsStoredAndTheSameChoiceWritesItLater)
{
    // A write refused by another connection's lock must not leave the new
    // ID in memory: the stored-lines check of every later change would then
    // blame another program.
    struct Case { int line, newID; const char *stored; };
    const Case cases[] = {{2, 25000, "0"}, {4, 7, "77"}};
    for (const Case &c : cases) {
        Kitchen k;
        sqlite3 *h = nullptr;
        sqlite3_open(k.db.path().toUtf8().constData(), &h);
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const QString failure = reconcile::repoint(k.st, 10001, c.line, c.newID);
        EXPECT_TRUE(failure.contains(QStringLiteral("Line %1").arg(c.line)) &&
                    failure.contains(QStringLiteral("ingredient.mdb")) && failure.contains(QStringLiteral("in use")))
            << failure.toStdString();
        EXPECT_EQ(k.st.cat.gEntreeIngr(10001, c.line, 4), QString::fromLatin1(c.stored)) << c.line;
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(h);

        EXPECT_TRUE(reconcile::repoint(k.st, 10001, c.line, c.newID).isEmpty()) << c.line;
        EXPECT_EQ(k.st.cat.gEntreeIngr(10001, c.line, 4), QString::number(c.newID));
        EXPECT_EQ(k.db.scalar(QStringLiteral("SELECT [Ingredient %1] FROM Entree WHERE [Entree ID] = 10001").arg(c.line))
                      .toString(),
                  QString::number(c.newID));
        // Nor is a later change of another line blamed on another copy.
        EXPECT_TRUE(reconcile::repoint(k.st, 10001, 6, 25001).isEmpty());
    }
}

TEST(Reconcile, LinesAnotherCopyMovedAreNotRepointed)
{
    // Another running copy added a line: the stored lines are no longer
    // the ones this copy shows.
    Kitchen k;
    k.db.exec(QStringLiteral("UPDATE Entree SET [Number of Ingredients] = 7, [Ingredient Name 7] = 'line 6', "
                             "[Ingredient 7] = 'abc' WHERE [Entree ID] = 10001"));
    const QString failure = reconcile::repoint(k.st, 10001, 4, 7);
    EXPECT_TRUE(failure.contains(QStringLiteral("changed by another program"))) << failure.toStdString();
    EXPECT_EQ(k.db.scalar(QStringLiteral("SELECT [Ingredient 4] FROM Entree WHERE [Entree ID] = 10001")).toString(),
              QStringLiteral("77"));
    EXPECT_EQ(k.st.cat.gEntreeIngr(10001, 4, 4), QStringLiteral("77"));
}

} // namespace
