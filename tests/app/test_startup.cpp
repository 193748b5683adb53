// Start-up over a database that cannot be read: a clear message, the
// program ends, and the file is left byte for byte as it was.
#include "fixture.h"
#include "app/frm_splash.h"
#include "app/registry.h"
#include "app/window_host.h"

#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct Startup {
    explicit Startup(const TestDb &db) : app(db), host(*app.st)
    {
        registerAllForms(host);
        host.modalBlocks = false;
    }
    // Shows the main menu as the program does; true when the program ends.
    bool start()
    {
        host.show(FormId::Splash);
        return host.ending();
    }
    TestApp app;
    WindowHost host;
};

TEST(Startup, UnreadableDatabasesEndTheStartWithAMessage)
{
    enum Kind { Missing, Empty, Corrupt, Damaged, ReadOnly, NoAccess, Locked };
    for (Kind kind : {Missing, Empty, Corrupt, Damaged, ReadOnly, NoAccess, Locked}) {
        TestDb db;
        db.setSettings(QString(), false);
        db.addEntree(10001, QStringLiteral("Stew"));
        sqlite3 *locker = nullptr;
        // As shipped: one self-contained file with a rollback journal.
        sqlite3_open(db.path().toUtf8().constData(), &locker);
        sqlite3_exec(locker, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(locker);
        locker = nullptr;
        switch (kind) {
        case Missing: QFile::remove(db.path()); break;
        case Empty: QFile(db.path()).open(QIODevice::WriteOnly | QIODevice::Truncate); break;
        case Corrupt: {
            QFile f(db.path());
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            QByteArray junk(8192, 0);
            for (char &c : junk)
                c = char(QRandomGenerator::global()->generate());
            f.write(junk);
            break;
        }
        case Damaged: {
            // A sound header and settings table, a ruined entree table.
            const qint64 page = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Entree'")).toLongLong();
            QFile f(db.path());
            f.open(QIODevice::ReadWrite);
            f.seek((page - 1) * 4096);
            f.write(QByteArray(4096, char(0x5a)));
            break;
        }
        case ReadOnly: QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::ReadGroup); break;
        case NoAccess: QFile::setPermissions(db.path(), {}); break; // mode 0000
        case Locked:
            sqlite3_open(db.path().toUtf8().constData(), &locker);
            sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            break;
        }
        const QByteArray before = bytes(db.path());
        Startup s(db);
        EXPECT_TRUE(s.start()) << kind;
        ASSERT_EQ(s.app.dialogs.messages.size(), 1) << kind;
        EXPECT_TRUE(s.app.dialogs.messages[0].startsWith(QStringLiteral("Reading the database"))) << kind;
        EXPECT_TRUE(s.app.dialogs.messages[0].contains(QStringLiteral("ingredient.mdb"))) << kind;
        // A file the user may not read is not called read-only.
        EXPECT_EQ(s.app.dialogs.messages[0].contains(QStringLiteral("read-only")), kind == ReadOnly) << kind;
        EXPECT_EQ(s.app.dialogs.messages[0].contains(QStringLiteral("cannot be read")), kind == NoAccess) << kind;
        if (locker) {
            sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(locker);
        }
        EXPECT_EQ(bytes(db.path()), before) << kind;
        QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST(Startup, TheMenuShowsFirstAndEveryOtherWindowWaitsForTheWholeStart)
{
    // A first start: the menu shows before the lines are read and the
    // fix-up stored; a tool opened from it finds both done, the fix-up
    // committed.
    TestDb db;
    db.setSettings(QString(), false);
    db.addIngredient(1, QStringLiteral("Rice"));
    db.addEntree(10001, QStringLiteral("Stew"), {{QStringLiteral("Number of Ingredients"), 1},
                                                 {QStringLiteral("Ingredient Name 1"), QStringLiteral("1 cup Rice")},
                                                 {QStringLiteral("Ingredient 1"), QStringLiteral("1")},
                                                 {QStringLiteral("I3"), 2025}});
    Startup s(db);
    bool ready = false;
    s.host.registerForm(FormId::Cookbook, [&](AppState &st) -> Form * {
        ready = !st.startPending() && st.cat.gEntreeIngr(10001, 1, 3) == u"1 cup Rice" &&
                db.scalar(QStringLiteral("SELECT Updated FROM WhoAmI")).toInt() != 0 &&
                db.scalar(QStringLiteral("SELECT I3 FROM Entree")).toInt() == 2000;
        return new Form(st, FormId::Cookbook);
    });
    ASSERT_FALSE(s.start());
    EXPECT_TRUE(s.app.st->startPending());
    EXPECT_EQ(s.app.st->cat.gLastMade[10001][3], 2000); // as the fix-up leaves it
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Updated FROM WhoAmI")).toInt(), 0);
    s.host.find(FormId::Splash)->findChild<QPushButton *>(QStringLiteral("cmdCookbook"))->click();
    EXPECT_TRUE(ready);
    EXPECT_TRUE(s.app.dialogs.messages.isEmpty());
}

TEST(Startup, TheMenuFinishesTheStartOnceItIsPainted)
{
    TestDb db;
    db.setSettings(QString(), false);
    db.addEntree(10001, QStringLiteral("Stew"), {{QStringLiteral("I3"), 2025}});
    Startup s(db);
    ASSERT_FALSE(s.start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.app.st->startPending(); }));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT I3 FROM Entree")).toInt(), 2000);
    EXPECT_FALSE(s.host.ending());
}

TEST(Startup, ALineRefusedAfterTheMenuEndsTheProgramBeforeAnyToolOpens)
{
    TestDb db;
    db.setSettings(QString(), false);
    db.addEntree(10001, QStringLiteral("Stew"), {{QStringLiteral("Number of Ingredients"), 1},
                                                 {QStringLiteral("Ingredient 1"), QStringLiteral("40000")}});
    const QByteArray before = bytes(db.path());
    Startup s(db);
    ASSERT_FALSE(s.start()); // the main pass has nothing to refuse
    s.host.find(FormId::Splash)->findChild<QPushButton *>(QStringLiteral("cmdCookbook"))->click();
    EXPECT_TRUE(s.host.ending());
    EXPECT_TRUE(s.host.startFailed());
    EXPECT_FALSE(s.host.find(FormId::Cookbook));
    ASSERT_EQ(s.app.dialogs.messages.size(), 1);
    EXPECT_TRUE(s.app.dialogs.messages[0].startsWith(QStringLiteral("Reading the database")));
    EXPECT_TRUE(s.app.dialogs.messages[0].contains(QStringLiteral("Ingredient 1")));
    EXPECT_EQ(bytes(db.path()), before);
}

TEST(Startup, LaterLoadsOfTheMainMenuReadNothing)
{
    TestDb db;
    db.setSettings();
    Startup s(db);
    ASSERT_FALSE(s.start());
    s.host.close(FormId::Splash);
    QFile::remove(db.path());
    s.app.st->gHandOverBusy = true;
    s.host.show(FormId::Splash);
    EXPECT_FALSE(s.host.ending());
    EXPECT_TRUE(s.app.dialogs.messages.isEmpty());
    EXPECT_FALSE(s.app.st->gHandOverBusy);
}

} // namespace
