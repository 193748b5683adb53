/*
 * Builds the benchmark database. makeBigDb lays down the schema through builder::build, then opens
 * the file with sqlite3 and, inside one transaction, inserts the settings row, 40 categories, 150
 * rows in each of three lookup tables, then the ingredients, spices and entrees. The row values
 * come from a generator with a fixed seed, so each build with the same size fills the same rows.
 * Stmt prepares one insert that is rebound and rerun for every row. sharedBigDb builds the file
 * once per process, in a temporary folder that lives until the process exits.
 */
#include "bigdb.h"
#include "dbtools/builder.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace bench {

namespace {

const char *const kWords[] = {"Beef", "Chicken", "Tomato", "Garlic", "Onion", "Pepper", "Rice", "Bean",
                              "Cheese", "Lemon", "Basil", "Potato", "Carrot", "Apple", "Honey", "Mushroom",
                              "Spinach", "Corn", "Pasta", "Salmon", "Pork", "Ginger", "Oat", "Almond"};

// n words drawn at random, joined by spaces, then " i": with n = 2 and i = 7, two picked words
// followed by " 7". The number keeps names apart when the same words are drawn twice.
QString name(QRandomGenerator &r, int n, int i)
{
    QStringList w;
    for (int k = 0; k < n; ++k)
        w << QString::fromLatin1(kWords[r.bounded(int(std::size(kWords)))]);
    return w.join(u' ') + QStringLiteral(" %1").arg(i);
}

// One prepared statement, freed when the Stmt goes out of scope. Positions passed to text(),
// number() and integer() count from 1, as SQLite's bind calls do.
struct Stmt {
    Stmt(sqlite3 *h, const QString &sql) { sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr); }
    ~Stmt() { sqlite3_finalize(st); }
    void text(int i, const QString &s)
    {
        const QByteArray u = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because u is destroyed when text() returns.
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void number(int i, double v) { sqlite3_bind_double(st, i, v); }
    void integer(int i, int v) { sqlite3_bind_int(st, i, v); }
    bool run()
    {
        // A row counts as inserted only when the step ends with SQLITE_DONE. The reset lets the
        // same statement take the next row; its bindings stay until they are bound again.
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        return ok;
    }
    sqlite3_stmt *st = nullptr;
};

} // namespace

bool makeBigDb(const QString &path, const BigDbSize &size, QString *error)
{
    const QString data = QStringLiteral(MENSARO_DATA_DIR);
    if (!builder::build(path, data + QStringLiteral("/schema.sql"), {}, error))
        return false;
    sqlite3 *h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    // One transaction around every insert, committed before the close.
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    QRandomGenerator r(1234);
    // Each insert ANDs its result into ok, so one refused row makes the build fail while the
    // remaining inserts still run.
    bool ok = true;

    sqlite3_exec(h, "INSERT INTO WhoAmI (ID, Name, Updated, Video, CD) VALUES (1, '', 0, 0, 'NONE')", nullptr,
                 nullptr, nullptr);
    for (int i = 1; i <= 40; ++i)
        ok &= sqlite3_exec(h, QStringLiteral("INSERT INTO Category (CategoryID, Description) VALUES (%1, 'Section %1')")
                                  .arg(i).toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = 1; i <= 150; ++i) {
        // Each string names a table with its column list; every one of the three tables gets
        // 'Entry 1' to 'Entry 150'.
        for (const char *t : {"[Food Title Categories] (Name)", "[Special Description] (Description)", "SI (si)"})
            ok &= sqlite3_exec(h, QStringLiteral("INSERT INTO %1 VALUES ('Entry %2')").arg(QLatin1String(t)).arg(i)
                                      .toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    {
        QStringList cols = {QStringLiteral("[ID]"), QStringLiteral("[List Name]"), QStringLiteral("[Name]"),
                            QStringLiteral("[Serving Size]"), QStringLiteral("[Calories]"), QStringLiteral("[FoodType]"),
                            QStringLiteral("[Fat]"), QStringLiteral("[Protein grams]"), QStringLiteral("[Sodium Grams]"),
                            QStringLiteral("[May be eaten]"), QStringLiteral("[cup to g]")};
        Stmt ins(h, QStringLiteral("INSERT INTO Table1 (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?)").arg(cols.join(u',')));
        for (int i = 0; i < size.ingredients; ++i) {
            const int id = size.firstIngredientID + i; // by default 0..9999: the whole ingredient range
            const QString n = name(r, 2, id);
            ins.integer(1, id);
            ins.text(2, n);
            ins.text(3, n);
            ins.number(4, 1 + r.bounded(4));
            ins.integer(5, r.bounded(400));
            ins.integer(6, 1 + r.bounded(40));
            ins.number(7, r.bounded(200) / 10.0);
            ins.number(8, r.bounded(300) / 10.0);
            ins.number(9, r.bounded(900));
            // By a coin toss, a row gets -1 or 0.
            ins.integer(10, r.bounded(2) ? -1 : 0);
            ins.number(11, 100 + r.bounded(200));
            ok &= ins.run();
        }
    }
    {
        Stmt ins(h, QStringLiteral("INSERT INTO Spices (ID, Name, SodiumPerTsp) VALUES (?,?,?)"));
        for (int i = 0; i < size.spices; ++i) {
            ins.integer(1, size.firstSpiceID + i);
            ins.text(2, name(r, 1, i));
            ins.number(3, r.bounded(2000));
            ok &= ins.run();
        }
    }
    {
        QStringList cols = {QStringLiteral("[Entree ID]"), QStringLiteral("[Name]"), QStringLiteral("[Number of Ingredients]"),
                            QStringLiteral("[Grade 1]"), QStringLiteral("[Grade 2]"), QStringLiteral("[Calories]"),
                            QStringLiteral("[Total Servings]"), QStringLiteral("[Instructions 1]"),
                            QStringLiteral("[I1]"), QStringLiteral("[I2]"), QStringLiteral("[I3]")};
        // One "?" per column. The marks list grows with the column list below, so with 24 lines
        // there are 11 + 24 × 4 = 107 of each.
        QStringList marks(cols.size(), QStringLiteral("?"));
        for (int k = 1; k <= size.linesPerEntree; ++k) {
            for (const char *part : {"Ingredient Serving ", "Ingredient Unit ", "Ingredient Name ", "Ingredient "}) {
                cols << QStringLiteral("[%1%2]").arg(QLatin1String(part)).arg(k);
                marks << QStringLiteral("?");
            }
        }
        Stmt ins(h, QStringLiteral("INSERT INTO Entree (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')));
        const char *units[] = {"cup", "Tbs", "tsp", "oz", "lb"};
        for (int i = 0; i < size.entrees; ++i) {
            // c is the bind position and walks the columns in the order the column list was built:
            // the 11 fixed ones, then four per line.
            int c = 1;
            ins.integer(c++, size.firstEntreeID + i);
            ins.text(c++, name(r, 3, i));
            ins.integer(c++, size.linesPerEntree);
            ins.text(c++, QString(QChar(u'A' + r.bounded(5))));
            ins.text(c++, QString(QChar(u'A' + r.bounded(5))));
            ins.integer(c++, r.bounded(900));
            ins.integer(c++, 1 + r.bounded(8));
            ins.text(c++, QStringLiteral("Mix everything together and cook until done."));
            // Last cooked some day of the past two years.
            ins.integer(c++, 1 + r.bounded(12));
            ins.integer(c++, 1 + r.bounded(28));
            ins.integer(c++, 2025 + r.bounded(2));
            for (int k = 1; k <= size.linesPerEntree; ++k) {
                // Picked from the IDs the ingredient loop inserted, so each line names an existing
                // ingredient.
                const int item = size.firstIngredientID + r.bounded(size.ingredients);
                const QString unit = QString::fromLatin1(units[r.bounded(5)]);
                ins.text(c++, QStringLiteral("1.5"));
                ins.text(c++, unit);
                ins.text(c++, QStringLiteral("1-1/2 %1 Item %2").arg(unit).arg(item));
                ins.text(c++, QString::number(item));
            }
            ok &= ins.run();
        }
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    // The reason is written only when the caller passed error, and it does not say which row was
    // refused.
    if (!ok && error)
        *error = QStringLiteral("a row was refused");
    return ok;
}

// The statics hold the folder and path for the whole run, so the first call builds the file and
// later calls return the same path. A failed build ends the process through qFatal.
QString sharedBigDb()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("big.mdb"));
        QString error;
        if (!makeBigDb(path, {}, &error))
            qFatal("full-size database: %s", qPrintable(error));
    }
    return path;
}

} // namespace bench
