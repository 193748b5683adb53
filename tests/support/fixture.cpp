/*
 * Builds a temporary program folder holding a database made from the schema, plus the shipped seed
 * when asked, and gives tests ways to change and read it. Writes go through a db::Connection
 * opened and closed per call, while scalar and dumpRecords read through read-only SQLite
 * connections of their own. TestApp makes a fresh AppState over that folder, with scripted
 * dialogs, a recording shell and a temporary output folder. load runs the start-up load and turns
 * a db::Error into a test failure.
 */
#include "fixture.h"
#include "catalogue/loader.h"
#include "dbtools/builder.h"
#include "dbtools/seed_hooks.h"
#include "platform/db.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

QString dataDir() { return QStringLiteral(MENSARO_DATA_DIR); }

QString dumpRecords(const QString &path)
{
    sqlite3 *h = nullptr;
    // Opened read-only, so dumping cannot change the file it checks.
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    QString out;
    // Each table is sorted by Key, which keeps the dump the same from run to run. Every value is
    // followed by '|' and each row by a newline, so a row of 1 and "Salt" becomes "1|Salt|" and a
    // line break. A NULL reads as empty, the same as an empty string.
    for (const char *t : {"Table1", "Entree", "Spices", "WhoAmI"}) {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QByteArray("SELECT * FROM [") + t + "] ORDER BY [Key]";
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "dump: " << sqlite3_errmsg(h);
            // A table that cannot be read fails the test and ends the dump, leaving out the tables
            // after it.
            break;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                out += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))) + u'|';
            out += u'\n';
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, just as an empty file does.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TestDb::TestDb(Content content)
{
    QString error;
    // m_dir has been created by this point, so path() names a file inside it.
    const QStringList seed = content == Seeded ? builder::seedFiles(dataDir()) : QStringList();
    // A seeded database is built exactly as the shipped one is.
    const auto afterSeed = content == Seeded ? std::function<void(db::Connection &)>(seedhooks::afterSeed)
                                             : std::function<void(db::Connection &)>();
    // A failed build fails the test but does not stop it; the test goes on with whatever file is
    // there.
    if (!builder::build(path(), dataDir() + QStringLiteral("/schema.sql"), seed, &error, afterSeed))
        ADD_FAILURE() << "test database: " << error.toStdString();
}

void TestDb::exec(const QString &sql, const QVariantList &params)
{
    // A new connection per call, closed at once, so no connection stays open between steps.
    db::Connection c(path());
    c.execute(sql, params);
    c.close();
}

QVariant TestDb::scalar(const QString &sql, const QVariantList &params)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(path().toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    QVariant out;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        for (int i = 0; i < params.size(); ++i) {
            const QByteArray u = params[i].toString().toUtf8();
            // Only QStrings bind as text. Every other value, an int or a bool included, binds as a
            // double, so 3 is bound as 3.0.
            if (params[i].typeId() == QMetaType::QString)
                sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_double(st, i + 1, params[i].toDouble());
        }
        // Only the first column of the first row is read; no row, or a NULL there, leaves an
        // invalid QVariant.
        if (sqlite3_step(st) == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER: out = qlonglong(sqlite3_column_int64(st, 0)); break;
            case SQLITE_FLOAT: out = sqlite3_column_double(st, 0); break;
            case SQLITE_NULL: break;
            default:
                // Text and blobs both come back as strings.
                out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            }
        }
    } else {
        ADD_FAILURE() << "scalar: " << sqlite3_errmsg(h);
    }
    // Also reached after a failed prepare, where st is still null, which sqlite3_finalize accepts.
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

void TestDb::addRow(const QString &table, const QVariantMap &fields)
{
    db::Connection c(path());
    QVector<std::pair<QString, QVariant>> values;
    // QVariantMap iterates in key order, so the columns are passed sorted by name.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        values.push_back({it.key(), it.value()});
    c.addRow(table, values);
    c.close();
}

void TestDb::addIngredient(int id, const QString &name, const QVariantMap &fields)
{
    QVariantMap f = fields;
    // ID and Name replace any given in fields, while List Name only defaults to the name.
    f.insert(QStringLiteral("ID"), id);
    f.insert(QStringLiteral("Name"), name);
    if (!f.contains(QStringLiteral("List Name")))
        f.insert(QStringLiteral("List Name"), name);
    addRow(QStringLiteral("Table1"), f);
}

void TestDb::addSpice(int id, const QString &name, double sodium)
{
    addRow(QStringLiteral("Spices"),
           {{QStringLiteral("ID"), id}, {QStringLiteral("Name"), name}, {QStringLiteral("SodiumPerTsp"), sodium}});
}

void TestDb::addEntree(int id, const QString &name, const QVariantMap &fields)
{
    QVariantMap f = fields;
    f.insert(QStringLiteral("Entree ID"), id);
    f.insert(QStringLiteral("Name"), name);
    addRow(QStringLiteral("Entree"), f);
}

void TestDb::setSettings(const QString &name, bool updated, bool video, const QString &cd)
{
    // Clearing the table first leaves exactly one settings row.
    exec(QStringLiteral("DELETE FROM WhoAmI"));
    addRow(QStringLiteral("WhoAmI"), {{QStringLiteral("ID"), 1},
                                      {QStringLiteral("Name"), name},
                                      {QStringLiteral("Updated"), updated},
                                      {QStringLiteral("Video"), video},
                                      {QStringLiteral("CD"), cd}});
}

TestApp::TestApp(const TestDb &db)
{
    // dialogs and shell are declared before st, so they exist when AppState is built over them and
    // are destroyed after it.
    st = std::make_unique<AppState>(dialogs, shell, db.dir());
    // Workbooks go to outDir rather than to the database folder.
    st->output.setFolder(outDir.path());
}

TestApp::~TestApp() = default;

void loadAsStarted(AppState &st)
{
    // An exception from either step reaches the caller.
    loader::StartLoad load(st);
    load.finish();
}

void TestApp::load()
{
    try {
        loadAsStarted(*st);
    } catch (const db::Error &e) {
        ADD_FAILURE() << "load failed: " << e.describe().toStdString();
    }
}
