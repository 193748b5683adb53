// Start-up over a database that cannot be read: a clear message, the
// program ends, and the file is left byte for byte as it was.
#include "child_process.h"
#include "faulty_disk.h"
#include "fixture.h"
#include "app/frm_splash.h"
#include "app/registry.h"
#include "app/startup.h"
#include "app/window_host.h"
#include "platform/db.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <iostream>
#include <sqlite3.h>
#include <unistd.h>

namespace {

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A database file's bytes but for what its header says of its journal mode
// (the format's read and write versions, and the change counter and the
// version number that a switch of the mode advances): a first start
// switches a file on a local disk to write-ahead mode before anything else
// it writes, and a start that fails after that leaves the file so.
QByteArray butForJournalMode(QByteArray file)
{
    if (file.size() >= 100)
        for (int at : {18, 19, 24, 25, 26, 27, 92, 93, 94, 95})
            file[at] = 0;
    return file;
}

QString journalMode(TestDb &db) { return db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(); }

struct Start {
    explicit Start(const TestDb &db) : app(db), host(*app.st)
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
        Start s(db);
        EXPECT_TRUE(s.start()) << kind;
        ASSERT_EQ(s.app.dialogs.messages.size(), 1) << kind;
        EXPECT_TRUE(s.app.dialogs.messages[0].startsWith(QStringLiteral("Reading the database"))) << kind;
        EXPECT_TRUE(s.app.dialogs.messages[0].contains(QStringLiteral("ingredient.mdb"))) << kind;
        // A file the user may not read is not called read-only.
        EXPECT_EQ(s.app.dialogs.messages[0].contains(QStringLiteral("read-only")), kind == ReadOnly) << kind;
        EXPECT_EQ(s.app.dialogs.messages[0].contains(QStringLiteral("cannot be read")), kind == NoAccess) << kind;
        // A file another program holds past the wait says so.
        EXPECT_EQ(s.app.dialogs.messages[0].contains(QStringLiteral("in use by another program")), kind == Locked)
            << kind;
        if (locker) {
            sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(locker);
        }
        // A first start: the one whose tables fail to read has switched the
        // file to write-ahead mode first.
        if (kind == Damaged)
            EXPECT_EQ(butForJournalMode(bytes(db.path())), butForJournalMode(before)) << kind;
        else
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
    Start s(db);
    bool ready = false;
    s.host.registerForm(FormId::Cookbook, [&](AppState &st) -> Form * {
        ready = !s.host.startup().pending() && st.cat.gEntreeIngr(10001, 1, 3) == u"1 cup Rice" &&
                db.scalar(QStringLiteral("SELECT Updated FROM WhoAmI")).toInt() != 0 &&
                db.scalar(QStringLiteral("SELECT I3 FROM Entree")).toInt() == 2000;
        return new Form(st, FormId::Cookbook);
    });
    ASSERT_FALSE(s.start());
    EXPECT_TRUE(s.host.startup().pending());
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
    Start s(db);
    ASSERT_FALSE(s.start());
    // The paint itself, well before the fallback for a menu that is never painted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.host.startup().pending(); }, db::kBusyTimeoutMs / 4));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT I3 FROM Entree")).toInt(), 2000);
    EXPECT_FALSE(s.host.ending());
}

// Until the rest of the start has run, a first start holds the database's
// write lock, and a later start over a file with a rollback journal its read
// lock, which another program's commit waits for. A menu that is never
// painted (started minimised, or on a desktop not in view) finishes the
// start anyway, well within the wait of that write, which then goes through.
TEST(Startup, AMenuNeverPaintedKeepsNoOtherCopyWaiting)
{
    TestDb db;
    db.setSettings();
    db.addEntree(10001, QStringLiteral("Stew"));
    Start s(db);
    ASSERT_FALSE(s.start());
    s.host.find(FormId::Splash)->hide(); // before it is ever painted
    ASSERT_TRUE(s.host.startup().pending());
    const QByteArray path = db.path().toUtf8();
    auto otherCopy = std::async(std::launch::async, [path] {
        sqlite3 *h = nullptr;
        sqlite3_open(path.constData(), &h);
        sqlite3_busy_timeout(h, db::kBusyTimeoutMs);
        const int rc = sqlite3_exec(h, "BEGIN IMMEDIATE; UPDATE WhoAmI SET Name = 'Other'; COMMIT", nullptr,
                                    nullptr, nullptr);
        sqlite3_close(h);
        return rc;
    });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return otherCopy.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
    EXPECT_EQ(otherCopy.get(), SQLITE_OK);
    EXPECT_FALSE(s.host.startup().pending());
    EXPECT_FALSE(s.host.ending());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM WhoAmI")).toString(), QStringLiteral("Other"));
}

// Between its menu and its lines a later start only reads, from one state
// of the file: over a file in write-ahead mode (as a first start leaves it)
// another connection writes at once, and the lines still come from the
// state the rest of the catalogue was read from. A first start holds the
// write lock for its one-time fix-up; with a rollback journal the start's
// read holds the commit back.
TEST(Startup, OtherConnectionsWriteAtOnceWhileALaterStartIsBetweenItsMenuAndItsLines)
{
    enum Kind { Later, LaterRollbackJournal, First };
    struct Case {
        Kind kind;
        int writeAtOnce; // the other connection's write, with no wait at all
    };
    for (const Case k : {Case{Later, SQLITE_OK}, Case{LaterRollbackJournal, SQLITE_BUSY}, Case{First, SQLITE_BUSY}}) {
        TestDb db;
        // A later start follows a first one, which left the file in
        // write-ahead mode; a rollback journal is the file as built.
        db.setSettings(QString(), k.kind == LaterRollbackJournal);
        db.addIngredient(1, QStringLiteral("Rice"));
        db.addEntree(10001, QStringLiteral("Stew"), {{QStringLiteral("Number of Ingredients"), 1},
                                                     {QStringLiteral("Ingredient Name 1"), QStringLiteral("1 cup Rice")},
                                                     {QStringLiteral("Ingredient 1"), QStringLiteral("1")}});
        if (k.kind == Later) {
            TestApp before(db);
            before.load();
        }
        ASSERT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
                  k.kind == Later ? QStringLiteral("wal") : QStringLiteral("delete"))
            << k.kind;
        Start s(db);
        ASSERT_FALSE(s.start()) << k.kind;
        ASSERT_TRUE(s.host.startup().pending()) << k.kind;

        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 0);
        const char *write = "BEGIN IMMEDIATE; UPDATE Entree SET Name = 'Soup', [Ingredient Name 1] = '2 cup Rice'; "
                            "COMMIT";
        const int rc = sqlite3_exec(other, write, nullptr, nullptr, nullptr);
        EXPECT_EQ(rc, k.writeAtOnce) << k.kind << ": " << sqlite3_errmsg(other);
        if (rc != SQLITE_OK)
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);

        EXPECT_TRUE(s.host.startup().finish()) << k.kind;
        EXPECT_EQ(s.app.st->cat.gEntreeIngr(10001, 1, 3), QStringLiteral("1 cup Rice")) << k.kind;
        // Once the start is done, the write goes through.
        if (rc != SQLITE_OK)
            EXPECT_EQ(sqlite3_exec(other, write, nullptr, nullptr, nullptr), SQLITE_OK) << k.kind;
        sqlite3_close(other);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM Entree")).toString(), QStringLiteral("Soup")) << k.kind;
        EXPECT_NE(db.scalar(QStringLiteral("SELECT Updated FROM WhoAmI")).toInt(), 0) << k.kind;
        EXPECT_TRUE(s.app.dialogs.messages.isEmpty()) << k.kind;
    }
}

TEST(Startup, ALineRefusedAfterTheMenuEndsTheProgramBeforeAnyToolOpens)
{
    TestDb db;
    db.setSettings(QString(), false);
    db.addEntree(10001, QStringLiteral("Stew"), {{QStringLiteral("Number of Ingredients"), 1},
                                                 {QStringLiteral("Ingredient 1"), QStringLiteral("40000")}});
    const QByteArray before = bytes(db.path());
    Start s(db);
    ASSERT_FALSE(s.start()); // the main pass has nothing to refuse
    s.host.find(FormId::Splash)->findChild<QPushButton *>(QStringLiteral("cmdCookbook"))->click();
    EXPECT_TRUE(s.host.ending());
    EXPECT_TRUE(s.host.startFailed());
    EXPECT_FALSE(s.host.find(FormId::Cookbook));
    ASSERT_EQ(s.app.dialogs.messages.size(), 1);
    EXPECT_TRUE(s.app.dialogs.messages[0].startsWith(QStringLiteral("Reading the database")));
    EXPECT_TRUE(s.app.dialogs.messages[0].contains(QStringLiteral("Ingredient 1")));
    EXPECT_EQ(butForJournalMode(bytes(db.path())), butForJournalMode(before)); // a first start
}

// What the one-time fix-up changes in the file.
struct FixUpState {
    int updated, days, datesSet, entrees;
    bool operator==(const FixUpState &) const = default;
    bool whole() const { return updated != 0 && days == 30 && datesSet == entrees; }
};
FixUpState fixUpState(TestDb &db)
{
    return {db.scalar(QStringLiteral("SELECT COALESCE(MAX(Updated), 0) FROM WhoAmI")).toInt(),
            db.scalar(QStringLiteral("SELECT I3 FROM Table1 WHERE ID = 1")).toInt(),
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM Entree WHERE I1 = 1 AND I2 = 1 AND I3 = 2000")).toInt(),
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM Entree")).toInt()};
}

// The program's start on the starter database, its first (the fix-up still
// to be stored) and a later one, with the K-th read or write of the start
// failing, for every K until the start ends before its K-th. Between the
// start's two steps another program writes at once: a first start holds
// the write lock, so the write waits; a later start only reads, so it goes
// through, and the lines still come from the state the catalogue was read
// from. Each run ends with its message and the file as it was (but for
// that write), or is a whole start; the next start then succeeds, with the
// fix-up stored whole or not at all.
TEST(Startup, AReadOrWriteThatFailsAtAnyPointEndsTheStartWithNothingStored)
{
    FaultyDisk disk;
    TestDb db(TestDb::Seeded);
    const auto put = [&](const QByteArray &file) {
        for (const char *beside : {"-wal", "-shm", "-journal"})
            QFile::remove(db.path() + QLatin1String(beside));
        QFile f(db.path());
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(file) == file.size();
    };
    const int entree =
        db.scalar(QStringLiteral("SELECT MIN([Entree ID]) FROM Entree WHERE [Number of Ingredients] > 0")).toInt();
    const QString line = db.scalar(QStringLiteral("SELECT [Ingredient Name 1] FROM Entree WHERE [Entree ID] = ?"),
                                   {entree}).toString();
    const QByteArray otherWrite = QStringLiteral("BEGIN IMMEDIATE; UPDATE Entree SET [Ingredient Name 1] = "
                                                 "'changed meanwhile' WHERE [Entree ID] = %1; COMMIT")
                                      .arg(entree)
                                      .toUtf8();
    const auto otherProgramWrites = [&] {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(db.path().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, FaultyDisk::systemLayer());
        const int rc = sqlite3_exec(h, otherWrite.constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        return rc;
    };
    // The file once everything in its write-ahead log is in it.
    const auto checkpointed = [&] {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(db.path().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, FaultyDisk::systemLayer());
        sqlite3_exec(h, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        return bytes(db.path());
    };
    const QByteArray starter = bytes(db.path());
    ASSERT_EQ(fixUpState(db).updated, 0);
    ASSERT_EQ(journalMode(db), QStringLiteral("delete")); // as shipped
    loadAsStarted(*TestApp(db).st);
    const QByteArray started = bytes(db.path()); // as its first start leaves it
    ASSERT_EQ(otherProgramWrites(), SQLITE_OK);
    const QByteArray startedAndWritten = bytes(db.path());

    struct Case {
        bool first;
        FaultyDisk::Op op;
    };
    for (const Case k : {Case{true, FaultyDisk::Read}, Case{true, FaultyDisk::Write}, Case{false, FaultyDisk::Read},
                         Case{false, FaultyDisk::Write}}) {
        const std::string what = std::string(k.first ? "first start" : "later start") +
                                 (k.op == FaultyDisk::Read ? ", read " : ", write ");
        const QByteArray &original = k.first ? starter : started;
        ASSERT_TRUE(put(original));
        const FixUpState before = fixUpState(db);
        for (int fault = 1;; ++fault) {
            ASSERT_TRUE(put(original));
            QStringList shown;
            bool reached = false, menu = false;
            {
                Start s(db);
                disk.failAt(k.op, fault);
                menu = !s.start();
                if (menu) {
                    EXPECT_EQ(otherProgramWrites(), k.first ? SQLITE_BUSY : SQLITE_OK) << what << fault;
                    if (s.host.startup().finish())
                        EXPECT_EQ(s.app.st->cat.gEntreeIngr(entree, 1, 3), line) << what << fault;
                }
                reached = disk.failed();
                disk.failAt(k.op, 0);
                shown = s.app.dialogs.messages;
            }
            if (!reached) {
                EXPECT_TRUE(shown.isEmpty()) << what << fault;
                break;
            }
            const FixUpState after = fixUpState(db);
            if (!shown.isEmpty()) {
                EXPECT_EQ(shown.size(), 1) << what << fault;
                EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Reading the database"))) << what << fault;
                EXPECT_EQ(after, before) << what << fault;
            } else {
                EXPECT_TRUE(after.whole()) << what << fault;
            }
            // A later start writes nothing (but the other program's write,
            // which its close may have moved out of the write-ahead log, or
            // left there); nor does a first start that fails, but for its
            // switch to write-ahead mode, where it got that far.
            if (!k.first || !shown.isEmpty())
                EXPECT_EQ(k.first ? butForJournalMode(bytes(db.path())) : checkpointed(),
                          k.first ? butForJournalMode(original) : menu ? startedAndWritten : original)
                    << what << fault << ": " << shown.value(0).toStdString();
            // The next start completes, in write-ahead mode whatever cut the
            // one before.
            TestApp next(db);
            next.load();
            EXPECT_TRUE(fixUpState(db).whole()) << what << fault;
            EXPECT_EQ(journalMode(db), QStringLiteral("wal")) << what << fault;
        }
    }
}

TEST(Startup, LaterLoadsOfTheMainMenuReadNothing)
{
    TestDb db;
    db.setSettings();
    Start s(db);
    ASSERT_FALSE(s.start());
    s.host.close(FormId::Splash);
    QFile::remove(db.path());
    s.app.st->gHandOverBusy = true;
    s.host.show(FormId::Splash);
    EXPECT_FALSE(s.host.ending());
    EXPECT_TRUE(s.app.dialogs.messages.isEmpty());
    EXPECT_FALSE(s.app.st->gHandOverBusy);
}

// The program's start over the folder MENSARO_FOLDER, in a process of its
// own: says "started", then prints each message shown (its line breaks as
// "|"). MENSARO_FILL fills up the disk that holds the folder: "start" before
// the start, "lock" once the start has taken its lock file. With
// MENSARO_HOLD set, the start says "locked" once it has its lock file and
// goes on when its input gives it a line.
int startInFolder()
{
    const QString folder = qEnvironmentVariable("MENSARO_FOLDER");
    std::cout << "started" << std::endl;
    const auto fillDisk = [&folder] {
        QFile fill(folder + QStringLiteral("/fill"));
        fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(4096, 'x');
        while (fill.write(block) == block.size()) {
        }
    };
    if (qEnvironmentVariable("MENSARO_FILL") == u"start")
        fillDisk();
    ScriptedDialogs dialogs;
    RecordingShell shell;
    AppState st(dialogs, shell, folder);
    WindowHost host(st);
    registerAllForms(host);
    host.modalBlocks = false;
    QObject::connect(&host.startup(), &Startup::locked, [&] {
        if (qEnvironmentVariable("MENSARO_FILL") == u"lock")
            fillDisk();
        if (qEnvironmentVariableIsSet("MENSARO_HOLD")) {
            std::cout << "locked" << std::endl;
            std::string go;
            std::getline(std::cin, go);
        }
    });
    host.startup().run();
    // The rest of the start (the lines, a first start's fix-up) runs once the
    // menu is painted; run it here as the first tool window would.
    if (!host.ending())
        host.startup().finish();
    for (QString m : dialogs.messages)
        std::cout << m.replace(u'\n', u'|').toStdString() << std::endl;
    return host.ending() ? 0 : 1;
}
const ChildRole kStart("start", startInFolder);

// A disk that cannot take what the start writes: the message names the
// file and why. The lock file is the start's first write; once it has
// been made, a database started before is in write-ahead mode (its first
// read already writes beside it), and a new one writes at the one-time
// fix-up. The full disk is a small one mounted for the child process
// alone; the folder that may not be written is one the child's user may
// only read; a disk that is full but says so only when what was written is
// flushed (a network disk) is one whose flushes all fail, and leaves no
// lock file behind. Whether the child can run here so is known before it
// starts.
TEST(Startup, AFileTheDiskWillNotTakeIsNamedWithTheReason)
{
    enum Disk { Full, ReadOnlyFolder, FullAtFlush };
    struct Case {
        Disk disk;
        bool afterLock; // the disk refuses only once the lock file is made
        bool startedBefore;
        const char *file, *why;
    };
    const Case cases[] = {
        {Full, false, true, "ingredient.mdb.lock\" could not be written", "there is no space left on the disk"},
        {FullAtFlush, false, true, "ingredient.mdb.lock\" could not be written",
         "there is no space left on the disk"},
        {ReadOnlyFolder, false, true, "ingredient.mdb.lock\" could not be created",
         "you have no permission to write in the folder"},
        {Full, true, true, "ingredient.mdb-shm\" could not be written", "there is no space left on the disk"},
        {Full, true, false, "ingredient.mdb\" could not be written", "there is no space left on the disk"},
        {ReadOnlyFolder, true, true, "ingredient.mdb-wal\" could not be created",
         "you have no permission to write in the folder"},
        {ReadOnlyFolder, true, false, "ingredient.mdb-journal\" could not be created",
         "you have no permission to write in the folder"},
    };
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto everyone = readOnly | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    int ran = 0;
    for (const Case &k : cases) {
        const std::string what = std::string(k.disk == Full          ? "full disk"
                                             : k.disk == FullAtFlush ? "disk full at the flush"
                                                                     : "read-only folder") +
                                 (k.afterLock ? " after the lock" : " from the start") +
                                 (k.startedBefore ? ", started before" : ", first start");
        TestDb db;
        db.setSettings(QString(), false);
        db.addEntree(10001, QStringLiteral("Stew"));
        if (k.startedBefore) { // its first start
            TestApp before(db);
            before.load();
        } else {
            sqlite3 *h = nullptr;
            sqlite3_open(db.path().toUtf8().constData(), &h);
            sqlite3_exec(h, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            sqlite3_close(h);
        }
        const QByteArray before = bytes(db.path());

        QProcess child;
        QTemporaryDir disk;
        QStringList env;
        if (k.disk == Full) {
            env = {QStringLiteral("MENSARO_FOLDER=") + disk.path(),
                   QStringLiteral("MENSARO_FILL=") + (k.afterLock ? QStringLiteral("lock") : QStringLiteral("start"))};
            child.setProgram(QStringLiteral("unshare"));
            child.setArguments({QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"),
                                QStringLiteral("mount -t tmpfs -o size=1m mensaro \"$1\" && "
                                               "cp \"$2\" \"$1/ingredient.mdb\" && exec \"$3\""),
                                QStringLiteral("sh"), disk.path(), db.path(), testProgram()});
        } else if (k.disk == FullAtFlush) {
            env = {QStringLiteral("MENSARO_FOLDER=") + db.dir(), QStringLiteral("MENSARO_TEST_FULL_AT_FLUSH=1")};
            child.setProgram(testProgram());
        } else {
            env = {QStringLiteral("MENSARO_FOLDER=") + db.dir()};
            QFile::setPermissions(db.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther);
            // The lock file may be made, and then nothing else.
            if (k.afterLock)
                env << QStringLiteral("MENSARO_HOLD=1");
            QFile::setPermissions(db.dir(), k.afterLock ? everyone : readOnly);
            // Root writes anywhere: the child then runs as a user of no rights.
            if (geteuid() == 0) {
                child.setProgram(QStringLiteral("setpriv"));
                child.setArguments({QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                    QStringLiteral("--clear-groups"), testProgram()});
            } else {
                child.setProgram(testProgram());
            }
        }
        child.setProcessEnvironment(roleEnvironment(QStringLiteral("start"), env));
        // Where no disk of its own (or no user of no rights) can be had, or
        // that user may not run this program, the case cannot run here.
        if (QString why; !canRun(child, &why)) {
            QFile::setPermissions(db.dir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            std::cout << "not run (" << what << "): " << why.toStdString() << "\n";
            continue;
        }
        ++ran;
        child.start();
        QStringList shown;
        const auto readLine = [&] {
            while (!child.canReadLine())
                if (!child.waitForReadyRead(30000))
                    return false;
            shown << QString::fromUtf8(child.readLine()).trimmed();
            return true;
        };
        if (k.disk == ReadOnlyFolder && k.afterLock && readLine() && shown[0] == u"started" && readLine() &&
            shown[1] == u"locked") {
            QFile::setPermissions(db.dir(), readOnly);
            child.write("go\n");
            child.waitForBytesWritten();
            shown.removeLast();
        }
        const Ending ending = awaitEnding(child, 60000);
        QFile::setPermissions(db.dir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        shown += ending.output.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_TRUE(endedWith(ending, 0)) << what;
        ASSERT_EQ(shown.value(0), u"started") << what;
        shown.removeFirst();
        ASSERT_EQ(shown.size(), 1) << what << ": " << shown.join(u'\n').toStdString() << ending.errors.toStdString();
        const bool lockFile = QString::fromLatin1(k.file).startsWith(u"ingredient.mdb.lock\"");
        EXPECT_TRUE(shown[0].startsWith(lockFile ? QStringLiteral("The lock file of the database")
                                                 : QStringLiteral("Reading the database")) &&
                    shown[0].contains(QString::fromLatin1(k.file)) && shown[0].contains(QString::fromLatin1(k.why)))
            << what << ": " << shown[0].toStdString();
        EXPECT_EQ(bytes(db.path()), before) << what;
        if (k.disk == FullAtFlush)
            EXPECT_FALSE(QFileInfo::exists(db.path() + QStringLiteral(".lock"))) << what;
    }
    if (ran == 0)
        GTEST_SKIP() << "neither a disk of its own nor a user of no rights can be had here";
}

} // namespace
