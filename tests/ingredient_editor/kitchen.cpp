/*
 * Seeds a test database and counts SQLite commits made on any connection. The first call to
 * resetCommits registers installHook as an SQLite auto-extension, so each connection opened after
 * that call gets onCommit as its commit hook; onCommit increments gCommits, and commits() reads
 * it. Connections opened before that first call are never hooked. addEntreeOn turns a list of
 * lines into one Entree row on a connection it is given. addEntree, addEntrees and fill each open
 * their own connection on db.path() and close it when done, so every row they add goes through
 * that one connection.
 */
#include "kitchen.h"

#include "platform/db.h"

#include <sqlite3.h>
#include <atomic>

namespace kitchen {

namespace {
// Atomic so that commit hooks running on any thread add to one count without a data race.
std::atomic<int> gCommits{0};
// Returning 0 lets the commit go ahead; SQLite turns the commit into a rollback when a commit hook
// returns nonzero.
int onCommit(void *) { ++gCommits; return 0; }
// SQLite calls an auto-extension entry point for each connection it opens, and returning SQLITE_OK
// lets that open succeed.
int installHook(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    // A connection holds one commit hook, so this replaces any hook already set on db.
    sqlite3_commit_hook(db, onCommit, nullptr);
    return SQLITE_OK;
}
} // namespace

int commits() { return gCommits; }
void resetCommits()
{
    // A function-local static is initialised once, so only the first call registers the extension
    // and every later call just zeroes the count.
    static const bool installed = [] {
        // sqlite3_auto_extension takes a plain void(*)(void), so the entry point is cast to that
        // type and SQLite calls it with its real signature.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(installHook));
        return true;
    }();
    (void)installed;
    gCommits = 0;
}

static void addEntreeOn(db::Connection &conn, int id, const QString &name, std::initializer_list<Line> lines,
                       double servingSize, int totalServings)
{
    QVariantMap f{{QStringLiteral("Serving Size"), servingSize},
                  {QStringLiteral("Total Servings"), totalServings},
                  {QStringLiteral("Number of Ingredients"), int(lines.size())}};
    // The columns are numbered from 1, so k is incremented before its first use.
    int k = 0;
    for (const Line &l : lines) {
        ++k;
        f.insert(QStringLiteral("Ingredient Serving %1").arg(k), QString::fromLatin1(l.amount));
        f.insert(QStringLiteral("Ingredient Unit %1").arg(k), QString::fromLatin1(l.unit));
        // Each line gets the name "line k", not the item's name.
        f.insert(QStringLiteral("Ingredient Name %1").arg(k), QStringLiteral("line %1").arg(k));
        // The item ID is stored as text in the Ingredient k column.
        f.insert(QStringLiteral("Ingredient %1").arg(k), QString::number(l.item));
    }
    QVector<std::pair<QString, QVariant>> values{{QStringLiteral("Entree ID"), id}, {QStringLiteral("Name"), name}};
    for (auto it = f.begin(); it != f.end(); ++it)
        values.push_back({it.key(), it.value()});
    conn.addRow(QStringLiteral("Entree"), values);
}

void addEntree(TestDb &db, int id, const QString &name, std::initializer_list<Line> lines, double servingSize,
               int totalServings)
{
    db::Connection conn(db.path());
    addEntreeOn(conn, id, name, lines, servingSize, totalServings);
    conn.close();
}

void addEntrees(TestDb &db, int firstID, int count, const QString &prefix, Line line)
{
    db::Connection conn(db.path());
    for (int k = 0; k < count; ++k)
        addEntreeOn(conn, firstID + k, prefix + QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0')), {line}, 1, 1);
    conn.close();
}

void fill(TestDb &db)
{
    // The settings are written before the connection below is opened.
    db.setSettings();
    db::Connection conn(db.path());
    auto row = [&](const char *table, const char *field, const char *text) {
        conn.addRow(QString::fromLatin1(table), {{QString::fromLatin1(field), QString::fromLatin1(text)}});
    };
    for (const char *s : {"Dairy", "Baking", "Spices"})
        row("Category", "Description", s);
    row("Food Title Categories", "Name", "Soup");
    row("Food Title Categories", "Name", "Pasta");
    row("Special Description", "Description", "Fat Free");
    row("SI", "si", "chopped");
    // Appends the columns that every ingredient shares to the fields passed in; Name and List Name
    // both get the same name.
    auto ingredient = [&](int id, const char *name, QVector<std::pair<QString, QVariant>> fields) {
        fields.push_back({QStringLiteral("ID"), id});
        fields.push_back({QStringLiteral("Name"), QString::fromLatin1(name)});
        fields.push_back({QStringLiteral("List Name"), QString::fromLatin1(name)});
        fields.push_back({QStringLiteral("BrandName"), QStringLiteral("None")});
        fields.push_back({QStringLiteral("Container type"), QStringLiteral("1 box")});
        conn.addRow(QStringLiteral("Table1"), fields);
    };
    // ID 1 comes first in the ingredient order, so an editor that has just opened shows this row.
    ingredient(1, "Aaa settings row", {});
    ingredient(kButter, "Butter",
               {{QStringLiteral("Serving Measurement"), QStringLiteral("Tbs")}, {QStringLiteral("Calories"), 100},
                {QStringLiteral("Fat"), 11.5}, {QStringLiteral("Sodium Grams"), 90}, {QStringLiteral("FoodType"), 1},
                {QStringLiteral("Category 1"), true}, {QStringLiteral("cup to g"), 227}});
    ingredient(kFlour, "Flour",
               {{QStringLiteral("Serving Measurement"), QStringLiteral("cup")}, {QStringLiteral("Calories"), 455},
                {QStringLiteral("FoodType"), 2}, {QStringLiteral("Category 2"), true},
                {QStringLiteral("cup to g"), 125}});
    ingredient(kMilk, "Milk",
               {{QStringLiteral("Serving Measurement"), QStringLiteral("cup")}, {QStringLiteral("Calories"), 150},
                {QStringLiteral("Liquid"), true}, {QStringLiteral("Category 5"), true}, {QStringLiteral("FoodType"), 1}});
    auto spice = [&](int id, const char *name, double sodium) {
        conn.addRow(QStringLiteral("Spices"), {{QStringLiteral("ID"), id}, {QStringLiteral("Name"), QString::fromLatin1(name)},
                                               {QStringLiteral("SodiumPerTsp"), sodium}});
    };
    spice(kSalt, "Salt", 2325);
    spice(kPepper, "Pepper", 1);
    // Toast, Cake and Sauce use butter, and Sauce lists it twice, so three entrees use butter
    // across five lines. Cake and Sauce use salt, and Salad uses pepper.
    addEntreeOn(conn, kToast, QStringLiteral("Buttered Toast"), {{"1", "Tbs", kButter}}, 1, 1);
    addEntreeOn(conn, kCake, QStringLiteral("Cake"),
                {{"2", "cup", kFlour}, {"0.5", "cup", kButter}, {"1", "tsp", kSalt}}, 1, 8);
    addEntreeOn(conn, kSauce, QStringLiteral("Cream Sauce"),
                {{"2", "Tbs", kButter}, {"1", "cup", kMilk}, {"0.25", "tsp", kSalt}, {"1", "Tbs", kButter}}, 1, 4);
    addEntreeOn(conn, kSalad, QStringLiteral("Salad"), {{"1", "tsp", kPepper}}, 1, 2);
    conn.close();
}

} // namespace kitchen
