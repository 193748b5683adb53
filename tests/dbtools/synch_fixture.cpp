#include "synch_fixture.h"
#include "dbtools/builder.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

QString dumpRecords(const QString &path)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    QString out;
    for (const char *t : {"Table1", "Entree", "Spices", "WhoAmI"}) {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QByteArray("SELECT * FROM [") + t + "] ORDER BY [Key]";
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "dump: " << sqlite3_errmsg(h);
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
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void execOn(const QString &path, const QString &sql)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    char *err = nullptr;
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK)
        ADD_FAILURE() << "exec: " << (err ? err : "") << " in " << sql.toStdString();
    sqlite3_free(err);
    sqlite3_close(h);
}

SynchSetup::SynchSetup()
{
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
    text.replace(QRegularExpression(QStringLiteral(",\\n\\s*UNIQUE\\(\\[[^\\]]+\\]\\)\\n")), QStringLiteral("\n"));
    QTemporaryDir tmp;
    const QString loose = tmp.filePath(QStringLiteral("schema.sql"));
    QFile out(loose);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();
    QString error;
    ASSERT_TRUE(builder::build(updatePath(), loose, {}, &error)) << error.toStdString();
    update(QStringLiteral(
        "INSERT INTO Table1 (ID, Name, [List Name], FoodType) VALUES (1, 'Apple', 'Apple', 6), (2, 'Bread', 'Bread', 3);"
        "INSERT INTO Spices (ID, Name, SodiumPerTsp) VALUES (25000, 'Salt', 2325);"
        "INSERT INTO Entree ([Entree ID], Name, [Number of Ingredients], [Ingredient 1]) VALUES (10001, 'Stew', 1, '1');"));
}
