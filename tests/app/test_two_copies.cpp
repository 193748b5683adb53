// Two running copies of the program over one database: this test program
// and a second process of it, each with its own catalogue and connections.
// A second start of the program over a database that a running copy uses
// is refused; a copy that crashed leaves nothing in the way. The writers
// of two processes (a tool, or another program, beside the program) that
// run at the same moment both succeed (the later one waits for the earlier
// one's lock); a lock held past the wait is reported with its cause.
#include "child_process.h"
#include "fixture.h"
#include "window_test.h"
#include "app/registry.h"
#include "app/startup.h"
#include "app/window_host.h"
#include "catalogue/loader.h"
#include "catalogue/stored_lines.h"
#include "dbtools/reconcile.h"
#include "entree_editor/entree_store.h"
#include "grocery/grocery_list.h"
#include "ingredient_editor/ingredient_logic.h"
#include "ingredient_editor/lookup_lists.h"
#include "ingredient_editor/spice_logic.h"
#include "planner/entree_dates.h"
#include "planner/saved_plans.h"
#include "platform/database_lock.h"
#include "platform/db.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <poll.h>
#include <sqlite3.h>
#include <string>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Each copy writes records of its own (copy 0 and copy 1): entree lines it
// holds are then never ones the other copy changed.
constexpr int kEntree[2] = {10001, 10002};
constexpr int kIngredient[2] = {1, 2};
constexpr int kSpice[2] = {25000, 25001};

void fillKitchen(TestDb &db)
{
    db.setSettings();
    db.addIngredient(1, QStringLiteral("Flour"), {{QStringLiteral("Calories"), 400}});
    db.addIngredient(2, QStringLiteral("Sugar"), {{QStringLiteral("Calories"), 700}});
    db.addSpice(25000, QStringLiteral("Salt"), 2325);
    db.addSpice(25001, QStringLiteral("Pepper"), 1);
    for (int copy : {0, 1}) {
        QVariantMap f{{QStringLiteral("Number of Ingredients"), 3}};
        for (int k = 1; k <= 3; ++k) {
            f.insert(QStringLiteral("Ingredient Serving %1").arg(k), QStringLiteral("1"));
            f.insert(QStringLiteral("Ingredient Unit %1").arg(k), QStringLiteral("cup"));
            f.insert(QStringLiteral("Ingredient Name %1").arg(k), QStringLiteral("line %1").arg(k));
            f.insert(QStringLiteral("Ingredient %1").arg(k), QString::number(k == 3 ? kSpice[copy] : k));
        }
        db.addEntree(kEntree[copy], copy ? QStringLiteral("Stew") : QStringLiteral("Pie"), f);
    }
}

entree::EntreeForm entreeForm(const Catalogue &cat, int id, int round)
{
    entree::EntreeForm f;
    f.title = cat.gName[size_t(id)];
    f.servingsTotal = QString::number(1 + round % 5);
    return f;
}

entree::Store::Line lineFor(int copy, int round)
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("cup"),
            QStringLiteral("round %1").arg(round), QString::number(kIngredient[copy])};
}

using Writer = std::function<void(AppState &, int copy, int round)>;

// Every writer of the program that the two copies share the database with.
const std::vector<std::pair<const char *, Writer>> &writers()
{
    static const std::vector<std::pair<const char *, Writer>> w = {
        {"entree save",
         [](AppState &st, int c, int r) { entree::Store(st).save(kEntree[c], entreeForm(st.cat, kEntree[c], r)); }},
        {"entree addition",
         [](AppState &st, int c, int r) {
             entree::EntreeForm f;
             f.title = QStringLiteral("Copy %1 round %2").arg(c).arg(r);
             st.cat.gNumIngr[kScratchEntreeID] = 0;
             entree::Store(st).add(f);
         }},
        {"line edit", [](AppState &st, int c, int r) { entree::Store(st).setLine(kEntree[c], 1, lineFor(c, r), true); }},
        {"line insertion and deletion",
         [](AppState &st, int c, int r) {
             entree::Store s(st);
             s.insertLine(kEntree[c], 2, lineFor(c, r), true);
             s.deleteLine(kEntree[c], 2, true);
         }},
        {"line retyped", [](AppState &st, int c, int r) {
             entree::Store(st).renameLine(kEntree[c], 3, QStringLiteral("retyped %1").arg(r), true);
         }},
        {"ingredient save with the recomputation",
         [](AppState &st, int c, int r) {
             ingr::IngredientForm f = ingr::showForm(st.cat, kIngredient[c]).form;
             f.box[8] = QString::number(100 + r);
             ingr::saveIngredient(st, kIngredient[c], f, ingr::usedIn(st.cat, kIngredient[c]).counted);
         }},
        {"ingredient addition",
         [](AppState &st, int c, int r) {
             ingr::IngredientForm f = ingr::clearedForm();
             f.box[1] = f.box[2] = QStringLiteral("Food %1-%2").arg(c).arg(r);
             ingr::addIngredient(st, f);
         }},
        {"spice save", [](AppState &st, int c, int r) {
             spice::saveEdit(st, kSpice[c], st.cat.gName[size_t(kSpice[c])], QString::number(r),
                             spice::usedIn(st.cat, kSpice[c]));
         }},
        {"spice addition", [](AppState &st, int c, int r) {
             spice::addSpice(st, QStringLiteral("Spice %1-%2").arg(c).arg(r), QStringLiteral("1"));
         }},
        {"saved meal plan",
         [](AppState &st, int c, int r) {
             std::vector<PlanSlot> rows(2);
             rows[1].ticked = true;
             rows[1].servings = 1;
             rows[1].target = int16_t(kEntree[c]);
             rows[1].data = {st.cat.gAlphaPos[size_t(kEntree[c])], 2, 1, st.cat.gName[size_t(kEntree[c])]};
             SavePlanRow(st, QStringLiteral("Plan %1-%2").arg(c).arg(r), rows);
         }},
        {"date cooked",
         [](AppState &st, int c, int) {
             if (!EntreeDates::UpdateDates(st, {kEntree[c]}))
                 throw std::runtime_error(static_cast<ScriptedDialogs &>(st.dialogs).messages.constLast().toStdString());
         }},
        {"grocery list",
         [](AppState &st, int c, int) {
             const int id = kIngredient[c];
             grocery::GenerateList(st.cat, st.dbPath(),
                                   {{true, QStringLiteral("food"), QStringLiteral("2"),
                                     {st.cat.gAlphaPos[size_t(id)], 1, 1, st.cat.gListName[size_t(id)]}}});
         }},
        {"lookup list entry",
         [](AppState &st, int c, int r) {
             const QString failed =
                 lookup::addEntry(st, lookup::List::FoodCategory, QStringLiteral("Kind %1-%2").arg(c).arg(r));
             if (!failed.isEmpty())
                 throw std::runtime_error(failed.toStdString());
         }},
        {"line re-pointed",
         [](AppState &st, int c, int r) {
             const QString failed = reconcile::repoint(st, kEntree[c], 2, kIngredient[(c + r) % 2]);
             if (!failed.isEmpty())
                 throw std::runtime_error(failed.toStdString());
         }},
        {"first-start fix-up",
         [](AppState &st, int, int) {
             db::Connection conn(st.dbPath()); // as a first start writes it: with its write lock
             loader::applyFixUp(st, loader::SettingsRow{false, 1}, conn);
             conn.close();
         }},
    };
    return w;
}

// "ok", or what the writer's failure said.
std::string runWriter(AppState &st, size_t writer, int copy, int round)
{
    try {
        writers()[writer].second(st, copy, round);
        return "ok";
    } catch (const std::exception &e) {
        return std::string(writers()[writer].first) + ": " + e.what();
    }
}

// The second copy: loads the database of MENSARO_FOLDER, says "ready", then
// runs each writer named on its input ("writer round") the moment it reads
// the line, and answers with the outcome.
int otherCopy()
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    QTemporaryDir out;
    AppState st(dialogs, shell, qEnvironmentVariable("MENSARO_FOLDER"));
    st.output.setFolder(out.path());
    loadAsStarted(st);
    std::cout << "ready" << std::endl;
    size_t writer = 0;
    int round = 0;
    while (std::cin >> writer >> round)
        std::cout << runWriter(st, writer, 1, round) << std::endl;
    return 0;
}
const ChildRole kOtherCopy("other-copy", otherCopy);

TEST(TwoCopies, WritersAtTheSameMomentBothSucceed)
{
    TestDb db;
    fillKitchen(db);
    TestApp mine(db);
    mine.load();
    QProcess other;
    other.setProcessEnvironment(roleEnvironment(QStringLiteral("other-copy"), {QStringLiteral("MENSARO_FOLDER=") + db.dir()}));
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(testProgram(), {});
    const auto answer = [&] {
        while (!other.canReadLine())
            if (!other.waitForReadyRead(30000))
                return std::string("no answer");
        return other.readLine().trimmed().toStdString();
    };
    ASSERT_EQ(answer(), "ready");

    // Every writer against every other, each pair started together: the
    // other copy starts its writer as it reads the line, this one right
    // after sending it.
    const size_t n = writers().size();
    int pairs = 0;
    for (size_t a = 0; a < n; ++a) {
        for (size_t step : {size_t(0), size_t(3)}) {
            const size_t b = (a + step) % n;
            const int round = pairs++;
            other.write(QStringLiteral("%1 %2\n").arg(b).arg(round).toLatin1());
            other.waitForBytesWritten();
            EXPECT_EQ(runWriter(*mine.st, a, 0, round), "ok") << writers()[a].first;
            EXPECT_EQ(answer(), "ok") << writers()[b].first;
        }
    }
    EXPECT_GE(pairs, 20);
    other.closeWriteChannel();
    EXPECT_TRUE(endedWith(awaitEnding(other), 0));

    // Both copies' additions are there, each under its own ID.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Entree WHERE Name LIKE 'Copy %'")).toInt(), 4);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM Table1 WHERE Name LIKE 'Food %'")).toInt(), 4);
}

// What a path holds: the records of a database, otherwise its kind and bytes.
QString heldAt(const QString &path)
{
    const QFileInfo f(path);
    if (f.isDir())
        return QStringLiteral("folder: ") +
               QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u',');
    if (!f.exists())
        return QStringLiteral("nothing");
    const QByteArray bytes = fileBytes(path);
    return bytes.startsWith("SQLite format 3") ? dumpRecords(path) : QString::fromLatin1(bytes.toHex());
}

// Puts `bytes` at path in place of whatever is there (a file or a folder).
void replaceWith(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).isDir())
        ASSERT_TRUE(QDir(path).removeRecursively());
    else
        QFile::remove(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The database moved, deleted or replaced by something that is no
// database, or a record deleted, while the program runs: every writer that
// a window reaches names the cause in the words its window shows, and
// writes nothing.
TEST(Writers, EachNamesWhyTheDatabaseDidNotTakeItsChange)
{
    TestDb db;
    fillKitchen(db);
    TestApp mine(db);
    mine.load();
    const QString path = db.path(), moved = db.dir() + QStringLiteral("moved.mdb");
    const QByteArray original = fileBytes(path);
    const QString replaced = QStringLiteral(" It was replaced while Mensaro was running: put back the database file "
                                            "Mensaro was started with and try again.");
    const auto gone = [&](const QString &record) {
        return QStringLiteral("%1 is no longer in the database \"%2\": another program deleted it, or the file was "
                              "replaced, while Mensaro was running. Nothing was saved; restart Mensaro to see what "
                              "the database holds now.")
            .arg(record, path);
    };
    const QString linesChanged = storedlines::Changed().message;
    const auto is = [](std::string_view writer, std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), writer) != names.end();
    };
    // The writers that change entree 10001 (or, by the recount, its totals).
    const auto changesEntree = [&](std::string_view w) {
        if (is(w, {"line edit", "line insertion and deletion", "line retyped", "line re-pointed"}))
            return linesChanged;
        if (is(w, {"entree save", "date cooked", "ingredient save with the recomputation", "spice save"}))
            return gone(QStringLiteral("Entree %1").arg(kEntree[0]));
        return QString(); // not concerned
    };
    struct Case {
        const char *what;
        std::function<void()> make;
        std::function<QString(std::string_view writer)> shown; // empty: the writer is not concerned
    };
    const auto everyWriter = [](const QString &text) { return [text](std::string_view) { return text; }; };
    const Case cases[] = {
        {"moved away", [&] { ASSERT_TRUE(QFile::rename(path, moved)); },
         everyWriter(QStringLiteral("The database file \"%1\" was not found. It was moved or deleted while "
                                    "Mensaro was running: put it back and try again.")
                         .arg(path))},
        {"a folder",
         [&] {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QDir().mkdir(path));
         },
         everyWriter(QStringLiteral("\"%1\" is a folder, not a database file.").arg(path) + replaced)},
        {"an empty file", [&] { replaceWith(path, {}); },
         everyWriter(QStringLiteral("The database file \"%1\" is empty.").arg(path) + replaced)},
        {"random bytes",
         [&] {
             QByteArray noise(8192, '\0');
             QRandomGenerator rng(40);
             for (char &c : noise)
                 c = char(rng.bounded(256));
             replaceWith(path, noise);
         },
         everyWriter(QStringLiteral("\"%1\" is not a database file.").arg(path) + replaced)},
        {"an entree deleted by another program",
         [&] { db.exec(QStringLiteral("DELETE FROM Entree WHERE [Entree ID] = ?"), {kEntree[0]}); }, changesEntree},
        {"an ingredient and a spice deleted by another program",
         [&] {
             db.exec(QStringLiteral("DELETE FROM Table1 WHERE ID = ?"), {kIngredient[0]});
             db.exec(QStringLiteral("DELETE FROM Spices WHERE ID = ?"), {kSpice[0]});
         },
         [&](std::string_view w) {
             if (w == "ingredient save with the recomputation")
                 return gone(QStringLiteral("Ingredient %1").arg(kIngredient[0]));
             if (w == "spice save")
                 return gone(QStringLiteral("Spice %1").arg(kSpice[0]));
             return QString();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        for (const auto &[what, writer] : writers()) {
            const QString cause = c.shown(what);
            if (QByteArrayView(what) == "first-start fix-up" || cause.isEmpty())
                continue; // the start's, not a window's; or a writer the case does not concern
            const QString before = heldAt(path) + heldAt(moved);
            QString shown;
            try {
                writer(*mine.st, 0, 0);
            } catch (const std::exception &e) {
                // A window shows a failure's cause in its words (otherwise its
                // own text); a message a writer returns, as it stands.
                shown = dynamic_cast<const db::Error *>(&e) ? db::failureText(e, QStringLiteral("the window's text"))
                                                            : QString::fromUtf8(e.what());
            }
            EXPECT_TRUE(shown.contains(cause)) << what << ": " << shown.toStdString();
            EXPECT_EQ(heldAt(path) + heldAt(moved), before) << what << " wrote";
        }
        QFile::remove(moved);
        replaceWith(path, original);
    }
}

// The program's start over the folder MENSARO_FOLDER, all of it: says
// "running" once its lines are read and then runs until its input ends;
// says what it was told, and ends, when its start fails.
int runningCopy()
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    AppState st(dialogs, shell, qEnvironmentVariable("MENSARO_FOLDER"));
    WindowHost host(st);
    registerAllForms(host);
    host.modalBlocks = false;
    if (!host.startup().run() || !host.startup().finish()) {
        std::cout << dialogs.messages.value(0).toStdString() << std::endl;
        return 1;
    }
    std::cout << "running" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
const ChildRole kRunningCopy("running-copy", runningCopy);

// A start of the program here, as the program starts.
struct ProgramStart {
    explicit ProgramStart(const TestDb &db) : app(db), host(*app.st)
    {
        registerAllForms(host);
        host.modalBlocks = false;
    }
    // True when the start got as far as its lines.
    bool run() { return host.startup().run() && host.startup().finish(); }
    TestApp app;
    WindowHost host;
};

// All a folder holds, each file with its bytes and time of change.
QStringList folderState(const QString &dir)
{
    QStringList state;
    for (const QFileInfo &f : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        QFile file(f.filePath());
        file.open(QIODevice::ReadOnly);
        state << QStringLiteral("%1 %2 %3")
                     .arg(f.fileName(), QString::fromLatin1(file.readAll().toHex()),
                          f.lastModified().toString(Qt::ISODateWithMs));
    }
    return state;
}

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Dates the file's last change the hours given back.
void setAge(const QString &path, int hours)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * hours), QFileDevice::FileModificationTime));
}

TEST(TwoCopies, ASecondStartIsRefusedWhileTheFirstRunsAndFollowsOnceItIsKilled)
{
    TestDb db;
    fillKitchen(db);
    const auto startCopy = [&db](QProcess &copy) {
        copy.setProcessEnvironment(
            roleEnvironment(QStringLiteral("running-copy"), {QStringLiteral("MENSARO_FOLDER=") + db.dir()}));
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(testProgram(), {});
        return copy.waitForReadyRead(30000) && copy.readLine().trimmed() == "running";
    };
    QProcess first;
    ASSERT_TRUE(startCopy(first));
    const QString lockFile = db::DatabaseLock::fileFor(db.path());
    ASSERT_TRUE(QFileInfo::exists(lockFile));
    setAge(lockFile, 24); // however long the first copy has run

    // The second start, from the same folder or from one where a link
    // leads to the same database: one message naming the database and the
    // first copy, and not a byte written.
    const QStringList before = folderState(db.dir());
    QTemporaryDir linked;
    ASSERT_TRUE(QFile::link(db.path(), linked.filePath(QStringLiteral("ingredient.mdb"))));
    for (const QString &folder : {db.dir(), linked.path() + QLatin1Char('/')}) {
        ProgramStart second(db);
        second.app.st->gAppPath = folder;
        EXPECT_FALSE(second.host.startup().run()) << folder.toStdString();
        EXPECT_TRUE(second.host.startFailed());
        ASSERT_EQ(second.app.dialogs.messages.size(), 1);
        const QString shown = second.app.dialogs.messages[0];
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Mensaro is already running with the database \"%1\"")
                                         .arg(second.app.st->dbPath())) &&
                    shown.contains(QStringLiteral("process %1 on this computer, \"%2\"")
                                       .arg(first.processId())
                                       .arg(QSysInfo::machineHostName())))
            << shown.toStdString();
    }
    EXPECT_EQ(folderState(db.dir()), before);
    EXPECT_EQ(QDir(linked.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("ingredient.mdb")});

    // Killed, the first copy leaves its lock file behind; the next start
    // takes it over.
    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(lockFile));
    {
        ProgramStart next(db);
        EXPECT_TRUE(next.run());
        EXPECT_TRUE(next.app.dialogs.messages.isEmpty());
        QLockFile held(lockFile);
        qint64 pid = 0;
        QString host, program;
        ASSERT_TRUE(held.getLockInfo(&pid, &host, &program));
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
    }

    // A copy that ends as the program ends gives its lock file up.
    EXPECT_FALSE(QFileInfo::exists(lockFile));
    QProcess last;
    ASSERT_TRUE(startCopy(last));
    EXPECT_TRUE(QFileInfo::exists(lockFile));
    last.closeWriteChannel();
    EXPECT_TRUE(endedWith(awaitEnding(last), 0));
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}

// A program that is not Mensaro, running until the test ends.
struct NotMensaro : QProcess {
    NotMensaro() { start(QStringLiteral("sleep"), {QStringLiteral("600")}); }
    ~NotMensaro() override
    {
        kill();
        waitForFinished();
    }
};

// The lock a copy of this program on this computer makes: with the number
// of its process and the ID of the computer's start.
QString lockOf(qint64 pid, const QByteArray &boot = QSysInfo::bootUniqueId())
{
    return QStringLiteral("%1\n%2\n%3\n%4\n%5\n")
        .arg(QString::number(pid), QFileInfo(testProgram()).fileName(), QSysInfo::machineHostName(),
             QString::fromLatin1(QSysInfo::machineUniqueId()), QString::fromLatin1(boot));
}

// A lock file that this computer cannot judge is never taken over: one of
// another computer (whether or not a process of its number runs here, and
// whether or not that computer has this one's name). The message names
// what there is to name and the lock file to delete; nothing is written.
// One of this computer whose copy has ended is taken over: its process is
// gone, its number is now that of a program that is not Mensaro, or it was
// made before the computer last started; so is an empty one that nobody
// keeps locked, left by a copy that ended as it made it.
TEST(TwoCopies, ALockOfAnotherComputerIsNeverTakenOver)
{
    const QString here = QSysInfo::machineHostName();
    NotMensaro notMensaro;
    ASSERT_TRUE(notMensaro.waitForStarted());
    struct Case {
        const char *what;
        QString lock;
        QStringList shown; // empty: the start goes on
    };
    const Case cases[] = {
        {"another computer", QStringLiteral("999999\nmensaro\nother-host.example\n"),
         {QStringLiteral("on the computer \"other-host.example\" (process 999999 there)")}},
        {"another computer, a process of that number here", QStringLiteral("1\nmensaro\nother-host.example\n"),
         {QStringLiteral("on the computer \"other-host.example\" (process 1 there)")}},
        {"another computer cloned from this one (its machine ID)",
         QStringLiteral("999999\nmensaro\nother-host.example\n%1\n").arg(QString::fromLatin1(QSysInfo::machineUniqueId())),
         {QStringLiteral("on the computer \"other-host.example\" (process 999999 there)")}},
        {"another computer of this one's name, a process of that number here",
         QStringLiteral("%1\nmensaro\n%2\nanother-machine-id\n").arg(QCoreApplication::applicationPid()).arg(here),
         {QStringLiteral("on another computer of the same name, \"%1\" (process %2 there)")
              .arg(here)
              .arg(QCoreApplication::applicationPid())}},
        {"an empty lock file, left a day ago", QString(), {}},
        {"this computer, its copy ended", QStringLiteral("999999\nmensaro\n%1\n").arg(here), {}},
        {"this computer, its number now a program's that is not Mensaro", lockOf(notMensaro.processId()), {}},
        {"this computer before it last started, its number now a copy's of this program",
         lockOf(QCoreApplication::applicationPid(), "00000000-0000-0000-0000-000000000000"), {}},
    };
    for (const Case &k : cases) {
        TestDb db;
        fillKitchen(db);
        const QString lockFile = db::DatabaseLock::fileFor(db.path());
        QFile lock(lockFile);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(k.lock.toUtf8());
        lock.close();
        setAge(lockFile, 24);
        const QStringList before = folderState(db.dir());
        ProgramStart start(db);
        EXPECT_EQ(start.run(), k.shown.isEmpty()) << k.what;
        if (k.shown.isEmpty()) {
            EXPECT_TRUE(start.app.dialogs.messages.isEmpty()) << k.what;
            continue;
        }
        ASSERT_EQ(start.app.dialogs.messages.size(), 1) << k.what;
        const QString shown = start.app.dialogs.messages[0];
        for (const QString &part : k.shown + QStringList{db.path(), lockFile, QStringLiteral("delete the lock file")})
            EXPECT_TRUE(shown.contains(part)) << k.what << ": " << shown.toStdString();
        EXPECT_EQ(folderState(db.dir()), before) << k.what;
    }
}

// A lock of this computer naming the start's own process, as a copy that
// runs alone in a container of its own gets the same number at every
// start: the start has made no lock yet, so the copy that made it no
// longer runs, and nobody keeps it locked, though its number is that of a
// running copy of this program: the start takes it over.
TEST(TwoCopies, ALockNamingTheStartsOwnProcessIsOneOfACopyThatNoLongerRuns)
{
    TestDb db;
    fillKitchen(db);
    const QString lockFile = db::DatabaseLock::fileFor(db.path());
    QFile lock(lockFile);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(lockOf(QCoreApplication::applicationPid()).toUtf8());
    lock.close();
    ProgramStart start(db);
    EXPECT_TRUE(start.run());
    EXPECT_TRUE(start.app.dialogs.messages.isEmpty()) << start.app.dialogs.messages.value(0).toStdString();
}

// The user of no rights the lock cases run as, where the tests run as root
// (whom the permission bits do not stop).
constexpr uid_t kNobody = 65534;

// Sets up the program's start over `folder` in a process of its own, as a
// user of no rights where this one is root.
void setUpAsUserOfNoRights(QProcess &start, const QString &folder)
{
    start.setProcessEnvironment(
        roleEnvironment(QStringLiteral("running-copy"), {QStringLiteral("MENSARO_FOLDER=") + folder}));
    if (geteuid() == 0) {
        start.setProgram(QStringLiteral("setpriv"));
        start.setArguments({QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                            QStringLiteral("--clear-groups"), testProgram()});
    } else {
        start.setProgram(testProgram());
    }
}

// A lock file left on this computer by a copy of another user that no
// longer runs, in a folder both users write (without the sticky bit): this
// user may delete it, though it may only read it, and the start takes it
// over. Root, whom the permission bits do not stop, starts as a user of no
// rights; another user meets a lock file it may only read.
TEST(TwoCopies, ALockOfAnotherUsersEndedCopyIsTakenOverWhereThisUserMayDeleteIt)
{
    TestDb db;
    fillKitchen(db);
    const QString lockFile = db::DatabaseLock::fileFor(db.path());
    QFile lock(lockFile);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QStringLiteral("999999\nmensaro\n%1\n%2\n")
                   .arg(QSysInfo::machineHostName(), QString::fromLatin1(QSysInfo::machineUniqueId()))
                   .toUtf8());
    lock.close();
    const bool root = geteuid() == 0;
    lock.setPermissions(root ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther
                             : QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                     QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(db.dir(), all));
    // The database as well, which the start goes on to read and write.
    ASSERT_TRUE(QFile::setPermissions(db.path(), all & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));

    QProcess start;
    setUpAsUserOfNoRights(start, db.dir());
    if (QString why; !canRun(start, &why))
        GTEST_SKIP() << "a user of no rights cannot run this program here: " << why.toStdString();
    start.start();
    ASSERT_TRUE(start.waitForReadyRead(30000));
    const std::string said = start.readLine().trimmed().toStdString();
    EXPECT_EQ(said, "running") << start.readAllStandardOutput().toStdString();
    QLockFile held(lockFile);
    qint64 pid = 0;
    QString host, program;
    EXPECT_TRUE(held.getLockInfo(&pid, &host, &program));
    EXPECT_EQ(pid, start.processId()); // setpriv becomes the program
    start.closeWriteChannel();
    EXPECT_TRUE(endedWith(awaitEnding(start), 0));
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}

// What lies at the lock file's path, and what this user may do with it,
// each with what the start says: something that is not a file (never
// opened, so that a named pipe holds nothing up; a link is named whatever
// it leads to, even a lock), a lock of another user
// that this one may not read (its owner named), the lock of a copy that no
// longer runs that this user may not delete because of its folder (why,
// and who may), among them one left empty, one whose process number a
// program that is not Mensaro has now (also where this user cannot see
// that program) and one whose number another copy of Mensaro has now
// (nobody keeps it locked),
// and another user's copy that runs, started through a link of another
// name (its lock file is locked), or with a umask that lets no other user
// read its files (its lock file is read all the same). Each start runs in a
// process of its own, as a user of no rights where the tests run as root
// or on a disk of its own, once it is known that such a process can run
// here; once started, it must end by itself within its deadline, with the
// message, having written nothing.
TEST(TwoCopies, ALockPathThisUserCannotUseIsNamedWithItsCause)
{
    const bool root = geteuid() == 0;
    const QByteArray staleLock = QStringLiteral("999999\nmensaro\n%1\n%2\n")
                                     .arg(QSysInfo::machineHostName(), QString::fromLatin1(QSysInfo::machineUniqueId()))
                                     .toUtf8();
    // The process numbers of a program that is not Mensaro and of a copy of
    // this program, both running all through the test.
    NotMensaro notMensaro;
    ASSERT_TRUE(notMensaro.waitForStarted());
    const qint64 otherProgram = notMensaro.processId(), thisCopy = QCoreApplication::applicationPid();
    const auto writeLock = [&](const QString &lock, mode_t mode, const QByteArray &contents) {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), mode), 0);
    };
    // A shared folder of root's, with the sticky bit, that the user of no
    // rights may write.
    const auto shareWithStickyBit = [](const QString &folder) {
        const QByteArray f = QFile::encodeName(folder);
        ASSERT_EQ(::chown(f.constData(), 0, kNobody), 0);
        ASSERT_EQ(::chmod(f.constData(), 03775), 0);
    };
    const auto fifo = [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0); };
    // A copy of this program that runs over the folder as the tests' user,
    // started through a link of another name, as a menu entry may start it.
    QTemporaryDir links;
    const QString link = links.filePath(QStringLiteral("meals"));
    ASSERT_TRUE(QFile::link(testProgram(), link));
    QProcess runningCopy;
    const auto startThroughLink = [&](const QString &folder) {
        runningCopy.setProcessEnvironment(
            roleEnvironment(QStringLiteral("running-copy"), {QStringLiteral("MENSARO_FOLDER=%1/").arg(folder)}));
        runningCopy.start(link, {});
        ASSERT_TRUE(runningCopy.waitForReadyRead(30000));
        ASSERT_EQ(runningCopy.readLine().trimmed(), "running");
    };
    const auto endRunningCopy = [&](const char *what) {
        if (runningCopy.state() == QProcess::NotRunning)
            return;
        runningCopy.closeWriteChannel();
        EXPECT_TRUE(endedWith(awaitEnding(runningCopy), 0)) << what;
    };
    // AsUserSeeingNoOtherProcess: as AsUser, where /proc hides every other
    // user's process (mounted with hidepid).
    enum Run { AsUser, AsUserSeeingNoOtherProcess, OnReadOnlyDisk };
    struct Case {
        const char *what;
        bool needsRoot; // another user's file, which only root can make
        Run run;
        std::function<void(const QString &folder, const QString &lock)> make;
        QStringList shown; // "%L" stands for the lock file, "%D" for its folder, "%P" for the running copy's process
        QStringList notShown;
    };
    const auto endedAs = [](qint64 pid) {
        return QStringLiteral("left behind on this computer by a copy of Mensaro that no longer runs (process %1 of "
                              "the user \"")
            .arg(pid);
    };
    const QStringList ended{endedAs(999999)};
    const QStringList wrongAdvice{QStringLiteral("already running"), QStringLiteral("switch to the copy"),
                                  QStringLiteral("Delete the lock file")};
    const QStringList sticky{
        QStringLiteral("the folder \"%D\" lets only a file's owner and the folder's owner delete it"),
        QStringLiteral("Ask the user \"root\", who owns \"%L\" and the folder, or the computer's administrator to "
                       "delete it")};
    // Root's copy that runs: this user cannot switch to it, and waits for root to end it.
    const auto runsAs = [](const QString &pid) {
        return QStringList{QStringLiteral("Mensaro is already running with the database"),
                           QStringLiteral("(process %1 of the user \"root\" on this computer").arg(pid),
                           QStringLiteral("start Mensaro again once the user \"root\" has ended that copy")};
    };
    const QStringList notRunning{QStringLiteral("no longer runs"), QStringLiteral("delete"),
                                 QStringLiteral("switch to the copy")};
    const Case cases[] = {
        {"a named pipe", false, AsUser, [&](const QString &, const QString &lock) { fifo(lock); },
         {QStringLiteral("\"%L\" is a named pipe (FIFO), not a file"), QStringLiteral("Remove \"%L\" and start")}},
        {"a socket", false, AsUser,
         [](const QString &, const QString &lock) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const QByteArray name = QFile::encodeName(lock);
             ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
             std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
             ::close(fd);
         },
         {QStringLiteral("\"%L\" is a socket, not a file")}},
        {"a folder", false, AsUser, [](const QString &, const QString &lock) { ASSERT_TRUE(QDir().mkdir(lock)); },
         {QStringLiteral("\"%L\" is a folder, not a file")}},
        {"a link to a named pipe", false, AsUser,
         [&](const QString &folder, const QString &lock) {
             fifo(folder + QStringLiteral("/pipe"));
             ASSERT_TRUE(QFile::link(folder + QStringLiteral("/pipe"), lock));
         },
         {QStringLiteral("\"%L\" is a link to \"%D/pipe\", which is a named pipe (FIFO), not a file")}},
        {"a link to a file, an ended copy's lock", false, AsUser,
         [&](const QString &folder, const QString &lock) {
             writeLock(folder + QStringLiteral("/elsewhere"), 0644, staleLock);
             ASSERT_TRUE(QFile::link(folder + QStringLiteral("/elsewhere"), lock));
         },
         {QStringLiteral("\"%L\" is a link to \"%D/elsewhere\", not a file"),
          QStringLiteral("Remove \"%L\" and start")}},
        {"another user's lock that this user may not read", true, AsUser,
         [&](const QString &, const QString &lock) { writeLock(lock, 0600, staleLock); },
         {QStringLiteral("is locked by the file \"%L\" of the user \"root\", which this user may not read"),
          QStringLiteral("If the user \"root\" is not running Mensaro with this database, delete the lock file")},
         {QStringLiteral("does not say which copy")}},
        {"another user's ended copy in a shared folder with the sticky bit", true, AsUser,
         [&](const QString &folder, const QString &lock) {
             writeLock(lock, 0666, staleLock);
             shareWithStickyBit(folder);
         },
         ended + sticky, wrongAdvice},
        {"another user's copy that ended as it made its lock, left empty a while ago, in a shared folder with the "
         "sticky bit",
         true, AsUser,
         [&](const QString &folder, const QString &lock) {
             writeLock(lock, 0666, {});
             setAge(lock, 1);
             shareWithStickyBit(folder);
         },
         QStringList{QStringLiteral("is locked by the file \"%L\" of the user \"root\", which is empty: the copy of "
                                    "Mensaro that made it ended before it wrote it, and no copy keeps it locked")} +
             sticky,
         wrongAdvice},
        {"another user's ended copy whose number a program that is not Mensaro has now, in a shared folder with "
         "the sticky bit",
         true, AsUser,
         [&](const QString &folder, const QString &lock) {
             writeLock(lock, 0666, lockOf(otherProgram).toUtf8());
             shareWithStickyBit(folder);
         },
         QStringList{endedAs(otherProgram)} + sticky, wrongAdvice},
        {"another user's ended copy whose number a program that is not Mensaro has now, in a shared folder with "
         "the sticky bit, where this user cannot see that program",
         true, AsUserSeeingNoOtherProcess,
         [&](const QString &folder, const QString &lock) {
             writeLock(lock, 0666, lockOf(otherProgram).toUtf8());
             shareWithStickyBit(folder);
         },
         QStringList{endedAs(otherProgram)} + sticky, wrongAdvice},
        {"another user's copy that runs, started through a link of another name, in a shared folder with the "
         "sticky bit",
         true, AsUser,
         [&](const QString &folder, const QString &) {
             startThroughLink(folder);
             shareWithStickyBit(folder);
         },
         runsAs(QStringLiteral("%P")), notRunning},
        {"another user's copy that runs with a umask that lets no other user read its files, in a shared folder "
         "with the sticky bit",
         true, AsUser,
         [&](const QString &folder, const QString &) {
             const mode_t umask = ::umask(077);
             startThroughLink(folder);
             ::umask(umask);
             shareWithStickyBit(folder);
         },
         runsAs(QStringLiteral("%P")), notRunning + QStringList{QStringLiteral("may not read")}},
        {"another user's ended copy whose number another copy of Mensaro has now (nobody keeps its lock locked), "
         "in a shared folder with the sticky bit",
         true, AsUser,
         [&](const QString &folder, const QString &lock) {
             writeLock(lock, 0644, lockOf(thisCopy).toUtf8());
             shareWithStickyBit(folder);
         },
         QStringList{endedAs(thisCopy)} + sticky, wrongAdvice + QStringList{QStringLiteral("has ended that copy")}},
        {"this user's ended copy in a folder it may not change", false, AsUser,
         [&](const QString &folder, const QString &lock) {
             writeLock(lock, 0644, staleLock);
             if (root)
                 ASSERT_EQ(::chown(QFile::encodeName(lock).constData(), kNobody, kNobody), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
         },
         ended + QStringList{QStringLiteral("this user may not change the folder \"%D\""),
                             root ? QStringLiteral("Ask the user \"root\", who owns the folder, or the computer's "
                                                   "administrator to let this user write in it and to delete it")
                                  : QStringLiteral("Make the folder \"%D\" writable again (this user owns it) and "
                                                   "delete it")},
         wrongAdvice},
        {"this user's ended copy on a disk mounted read-only", false, OnReadOnlyDisk,
         [&](const QString &, const QString &lock) { writeLock(lock, 0644, staleLock); },
         ended + QStringList{QStringLiteral("the folder \"%D\" lies on a disk mounted read-only"),
                             QStringLiteral("Ask the computer's administrator to mount the disk for writing and "
                                            "to delete it")},
         wrongAdvice},
    };
    int ran = 0;
    for (const Case &k : cases) {
        if (k.needsRoot && !root) {
            std::cout << "not run (" << k.what << "): only root can make another user's file\n";
            continue;
        }
        TestDb db;
        fillKitchen(db);
        const QString lockFile = db::DatabaseLock::fileFor(db.path());
        const QString folder = QFileInfo(lockFile).absolutePath();
        const QByteArray native = QFile::encodeName(folder);
        ASSERT_EQ(::chmod(native.constData(), 0777), 0);
        k.make(folder, lockFile);
        const auto entries = [&] {
            return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        const QStringList before = entries();
        const QByteArray database = bytes(db.path());

        QProcess start;
        if (k.run == AsUser) {
            setUpAsUserOfNoRights(start, db.dir());
        } else if (k.run == AsUserSeeingNoOtherProcess) {
            setUpAsUserOfNoRights(start, db.dir());
            start.setArguments(QStringList{QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                           QStringLiteral("mount -t proc -o hidepid=2 proc /proc && exec \"$@\""),
                                           QStringLiteral("sh"), start.program()} +
                               start.arguments());
            start.setProgram(QStringLiteral("unshare"));
        } else {
            start.setProcessEnvironment(
                roleEnvironment(QStringLiteral("running-copy"), {QStringLiteral("MENSARO_FOLDER=") + db.dir()}));
            start.setProgram(QStringLiteral("unshare"));
            start.setArguments(
                {QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && exec \"$2\""),
                 QStringLiteral("sh"), folder, testProgram()});
        }
        if (QString why; !canRun(start, &why)) {
            ::chmod(native.constData(), 0700);
            endRunningCopy(k.what);
            std::cout << "not run (" << k.what << "): " << why.toStdString() << "\n";
            continue;
        }
        ++ran;
        start.start();
        const Ending ending = awaitEnding(start);
        ::chmod(native.constData(), 0700);
        EXPECT_TRUE(endedWith(ending, 1)) << k.what;
        const QString shown = ending.output;
        const auto filled = [&](QString part) {
            return part.replace(QStringLiteral("%L"), lockFile)
                .replace(QStringLiteral("%D"), folder)
                .replace(QStringLiteral("%P"), QString::number(runningCopy.processId()));
        };
        for (const QString &part : k.shown + QStringList{db.path()})
            EXPECT_TRUE(shown.contains(filled(part))) << k.what << ": " << shown.toStdString();
        for (const QString &part : k.notShown)
            EXPECT_FALSE(shown.contains(filled(part))) << k.what << ": " << shown.toStdString();
        EXPECT_EQ(entries(), before) << k.what;
        EXPECT_EQ(bytes(db.path()), database) << k.what;
        endRunningCopy(k.what);
    }
    if (ran == 0)
        GTEST_SKIP() << "no start could be run as another user or on a disk of its own here";
}

// Whether the copy that made a lock of this computer still runs is told by
// the lock itself before its process number: a lock that a copy keeps
// locked is one of a copy that runs, even where the start cannot see its
// process (from a process namespace of its own, as in a container), and
// even where it names another computer (a container with a host name of
// its own, another computer of this one's name sharing the disk); one
// that nobody keeps locked is taken over, though its number is now that of
// another copy of Mensaro, or of a copy that has ended and not yet been
// waited for. A lock file that another copy has only just made, not yet
// written, is neither taken over nor kept from that copy's own lock on it
// while the start looks; an empty one made a while ago is taken over only
// where nobody keeps it locked, and a copy held up that long between making
// and locking it, whose file a start took over meanwhile, does not run
// beside that start. Only on a disk that keeps no such locks does the
// process of its number tell: another copy of Mensaro runs, a copy not
// yet waited for does not. Each start runs in a process of its own.
TEST(TwoCopies, TheLockItselfTellsWhetherItsCopyRuns)
{
    const QString thisProcess = QString::number(QCoreApplication::applicationPid());
    // Each case makes what lies at the lock file's path and what holds it,
    // and gives back what it checks once the start has ended (holding
    // all of it until then).
    using Done = std::function<void()>;
    enum Run { Here, Unseen, WithoutLocks }; // Unseen: in a process namespace of its own
    struct Case {
        const char *what;
        Run run;
        // *pid: the number the lock names; an empty Done where the case
        // cannot run here, *pid then saying why.
        std::function<Done(const QString &lock, QString *pid)> make;
        QStringList shown; // empty: the start goes on; "%P" stands for the number the lock names
    };
    const auto writeLock = [](const QString &lock, qint64 pid) {
        QFile f(lock);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lockOf(pid).toUtf8());
    };
    // Another copy of Mensaro, running with a database of its own.
    const auto anotherCopy = [&](const QString &lock, QString *pid) -> Done {
        auto other = std::make_shared<std::pair<TestDb, QProcess>>();
        fillKitchen(other->first);
        QProcess &copy = other->second;
        copy.setProcessEnvironment(
            roleEnvironment(QStringLiteral("running-copy"), {QStringLiteral("MENSARO_FOLDER=") + other->first.dir()}));
        copy.start(testProgram(), {});
        EXPECT_TRUE(copy.waitForReadyRead(30000) && copy.readLine().trimmed() == "running");
        writeLock(lock, copy.processId());
        *pid = QString::number(copy.processId());
        return [other] {
            other->second.closeWriteChannel();
            EXPECT_TRUE(endedWith(awaitEnding(other->second), 0));
        };
    };
    // A copy that has ended, and that the test has not yet waited for.
    const auto endedCopy = [&](const QString &lock, QString *pid) -> Done {
        const pid_t ended = ::fork();
        if (ended == 0)
            ::_exit(0);
        QString state;
        for (QDeadlineTimer wait(10000); !state.contains(QStringLiteral(") Z ")) && !wait.hasExpired();
             QThread::msleep(5))
            state = QString::fromLatin1(bytes(QStringLiteral("/proc/%1/stat").arg(ended)));
        EXPECT_TRUE(state.contains(QStringLiteral(") Z "))) << state.toStdString();
        writeLock(lock, ended);
        *pid = QString::number(ended);
        return [ended] { ::waitpid(ended, nullptr, 0); };
    };
    // A copy of this program that runs over the case's folder and holds its
    // lock, started through `wrapper` (with another host name, say); an
    // empty Done where it cannot run here, *pid then saying why.
    const auto heldThrough = [](const QStringList &wrapper) {
        return [wrapper](const QString &lock, QString *pid) -> Done {
            auto copy = std::make_shared<QProcess>();
            copy->setProcessEnvironment(roleEnvironment(
                QStringLiteral("running-copy"),
                {QStringLiteral("MENSARO_FOLDER=%1/").arg(QFileInfo(lock).absolutePath())}));
            copy->setProgram(wrapper.first());
            copy->setArguments(wrapper.mid(1) + QStringList{testProgram()});
            if (!canRun(*copy, pid))
                return {};
            copy->start();
            EXPECT_TRUE(copy->waitForReadyRead(30000) && copy->readLine().trimmed() == "running");
            *pid = QString::number(copy->processId()); // each wrapper becomes the program
            return [copy] {
                copy->closeWriteChannel();
                EXPECT_TRUE(endedWith(awaitEnding(*copy), 0));
            };
        };
    };
    const QString otherName = QStringLiteral("mensaro-elsewhere");
    QTemporaryDir otherMachine; // the machine ID of another computer
    const QString otherId = otherMachine.filePath(QStringLiteral("machine-id"));
    {
        QFile id(otherId);
        ASSERT_TRUE(id.open(QIODevice::WriteOnly));
        id.write("0123456789abcdef0123456789abcdef\n");
    }
    const QStringList runsElsewhere{QStringLiteral("Mensaro is already running with the database"),
                                    QStringLiteral("Only one copy of Mensaro can use a database at a time: start "
                                                   "Mensaro again once that copy has ended.")};
    const QString ended = QStringLiteral("left behind on this computer by a copy of Mensaro that no longer runs "
                                         "(process %P of the user");
    const Case cases[] = {
        {"held by a copy whose process the start cannot see", Unseen,
         [&](const QString &lock, QString *pid) -> Done {
             auto held = std::make_shared<db::DatabaseLock>(lock.chopped(5)); // this test's process
             EXPECT_EQ(held->take(), db::DatabaseLock::Outcome::Taken);
             *pid = thisProcess;
             return [held] {};
         },
         {QStringLiteral("Mensaro is already running with the database"),
          QStringLiteral("(process %P on this computer")}},
        {"nobody holds it, its number another copy's of Mensaro", Here, anotherCopy, {}},
        {"nobody holds it, its number a copy's that has ended and not yet been waited for", Here, endedCopy, {}},
        {"just made by another copy, not yet written", Here,
         [](const QString &lock, QString *) -> Done {
             // That copy locks its file again and again while the start
             // looks, as it may at any of those moments, and the file stays
             // one just made however long the start takes to look at it.
             struct Maker {
                 int fd = -1;
                 std::atomic<bool> stop{false};
                 std::atomic<int> keptFromLocking{0};
                 std::thread locking;
             };
             auto maker = std::make_shared<Maker>();
             maker->fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
             EXPECT_GE(maker->fd, 0);
             maker->locking = std::thread([m = maker.get()] {
                 while (!m->stop) {
                     ::futimens(m->fd, nullptr);
                     if (::flock(m->fd, LOCK_EX | LOCK_NB) == 0)
                         ::flock(m->fd, LOCK_UN);
                     else
                         ++m->keptFromLocking;
                 }
             });
             return [maker, lock] {
                 maker->stop = true;
                 maker->locking.join();
                 EXPECT_EQ(maker->keptFromLocking, 0);
                 struct stat made{}, there{};
                 EXPECT_EQ(::fstat(maker->fd, &made), 0);
                 EXPECT_EQ(::stat(QFile::encodeName(lock).constData(), &there), 0);
                 EXPECT_EQ(made.st_ino, there.st_ino) << "the file was taken away";
                 ::close(maker->fd);
             };
         },
         {QStringLiteral("which does not say which copy of Mensaro holds it")}},
        {"empty, made a while ago, and kept locked", Here,
         [](const QString &lock, QString *) -> Done {
             const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
             EXPECT_EQ(::flock(fd, LOCK_EX), 0);
             setAge(lock, 1);
             return [fd] { ::close(fd); };
         },
         {QStringLiteral("Mensaro is already running with the database"),
          QStringLiteral("locked, though the file does not yet say which copy it is."),
          QStringLiteral("start Mensaro again once that copy has ended.")}},
        {"written with something other than a lock, and kept locked", Here,
         [](const QString &lock, QString *) -> Done {
             const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
             EXPECT_EQ(::write(fd, "12\0\0\0", 5), 5);
             EXPECT_EQ(::flock(fd, LOCK_EX), 0);
             return [fd] { ::close(fd); };
         },
         {QStringLiteral("locked, though the file cannot be read as a lock of Mensaro."),
          QStringLiteral("start Mensaro again once that copy has ended.")}},
        {"empty, of a copy held up for seconds between making and locking it, which the start takes over "
         "meanwhile",
         Here,
         [](const QString &lock, QString *why) -> Done {
             auto copy = std::make_shared<QProcess>();
             copy->setProcessEnvironment(roleEnvironment(
                 QStringLiteral("running-copy"),
                 {QStringLiteral("MENSARO_FOLDER=%1/").arg(QFileInfo(lock).absolutePath())}));
             copy->setProgram(QStringLiteral("strace"));
             copy->setArguments({QStringLiteral("-f"), QStringLiteral("--seccomp-bpf"), QStringLiteral("-qq"),
                                 QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-P"), lock,
                                 QStringLiteral("-e"), QStringLiteral("trace=flock"), QStringLiteral("-e"),
                                 QStringLiteral("inject=flock:delay_enter=4000000:when=1"), testProgram()});
             if (!canRun(*copy, why))
                 return {};
             copy->start();
             for (QDeadlineTimer wait(30000); !QFileInfo::exists(lock) && !wait.hasExpired();)
                 QThread::msleep(5);
             setAge(lock, 1); // as old as a file left by a copy that ended as it made it
             return [copy] {
                 copy->closeWriteChannel();
                 const Ending ending = awaitEnding(*copy);
                 EXPECT_TRUE(endedWith(ending, 1));
                 EXPECT_TRUE(ending.output.contains(QStringLiteral("Mensaro is already running with the database")))
                     << ending.output.toStdString();
             };
         },
         {}},
        {"held by a copy in a container with another host name", Here,
         heldThrough({QStringLiteral("unshare"), QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                      QStringLiteral("--uts"), QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("hostname \"$1\" && shift && exec \"$@\""), QStringLiteral("sh"), otherName}),
         runsElsewhere + QStringList{QStringLiteral("on the computer \"%1\" (process %P there).").arg(otherName)}},
        {"held by a copy on another computer of this one's name", Here,
         heldThrough({QStringLiteral("unshare"), QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                      QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("for f in /etc/machine-id /var/lib/dbus/machine-id; do [ ! -e $f ] || mount "
                                     "--bind \"$1\" $f || exit; done && shift && exec \"$@\""),
                      QStringLiteral("sh"), otherId}),
         runsElsewhere + QStringList{QStringLiteral("on another computer of the same name, \"%1\" (process %P there).")
                                         .arg(QSysInfo::machineHostName())}},
        {"on a disk without locks, its number another copy's of Mensaro", WithoutLocks, anotherCopy,
         {QStringLiteral("Mensaro is already running with the database"),
          QStringLiteral("(process %P on this computer")}},
        {"on a disk without locks, its number a copy's that has ended and not yet been waited for", WithoutLocks,
         endedCopy, {ended}},
    };
    for (const Case &k : cases) {
        TestDb db;
        fillKitchen(db);
        const QString lockFile = db::DatabaseLock::fileFor(db.path());
        QProcess start;
        QStringList assignments{QStringLiteral("MENSARO_FOLDER=") + db.dir()};
        if (k.run == WithoutLocks)
            assignments << QStringLiteral("MENSARO_TEST_NO_FILE_LOCKS=1");
        start.setProcessEnvironment(roleEnvironment(QStringLiteral("running-copy"), assignments));
        if (k.run == Unseen) {
            start.setProgram(QStringLiteral("unshare"));
            start.setArguments({QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--pid"),
                                QStringLiteral("--fork"), QStringLiteral("--mount-proc"), testProgram()});
        } else {
            start.setProgram(testProgram());
        }
        if (QString why; !canRun(start, &why)) {
            std::cout << "not run (" << k.what << "): " << why.toStdString() << "\n";
            continue;
        }
        QString pid;
        const Done done = k.make(lockFile, &pid);
        if (!done) {
            std::cout << "not run (" << k.what << "): " << pid.toStdString() << "\n";
            continue;
        }
        const QByteArray before = k.shown.isEmpty() ? QByteArray() : bytes(lockFile);
        start.start();
        if (k.shown.isEmpty()) {
            ASSERT_TRUE(start.waitForReadyRead(30000)) << k.what;
            const std::string said = start.readLine().trimmed().toStdString();
            EXPECT_EQ(said, "running") << k.what << ": " << start.readAllStandardOutput().toStdString();
            done(); // whatever the case does meanwhile is done, and the lock is still the start's
            QLockFile held(lockFile);
            qint64 holder = 0;
            QString host, program;
            EXPECT_TRUE(held.getLockInfo(&holder, &host, &program)) << k.what;
            EXPECT_EQ(holder, start.processId()) << k.what;
            start.closeWriteChannel();
            EXPECT_TRUE(endedWith(awaitEnding(start), 0)) << k.what;
        } else {
            const Ending ending = awaitEnding(start);
            EXPECT_TRUE(endedWith(ending, 1)) << k.what;
            for (QString part : k.shown)
                EXPECT_TRUE(ending.output.contains(part.replace(QStringLiteral("%P"), pid)))
                    << k.what << ": " << ending.output.toStdString();
            EXPECT_EQ(bytes(lockFile), before) << k.what;
            done();
        }
    }
}

// A copy that ends deletes its lock file while it still keeps it locked,
// and only then lets it go: a lock file that nobody keeps locked is taken
// over at once, and the lock a start makes in its place must not be deleted
// by a copy that is ending, however long it takes between the two.
TEST(TwoCopies, ACopyThatEndsDeletesItsLockFileBeforeLettingItGo)
{
    TestDb db;
    const QByteArray lockFile = QFile::encodeName(db::DatabaseLock::fileFor(db.path()));
    auto held = std::make_unique<db::DatabaseLock>(db.path());
    ASSERT_EQ(held->take(), db::DatabaseLock::Outcome::Taken);
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(::inotify_add_watch(watch, lockFile.constData(), IN_ATTRIB | IN_CLOSE_WRITE), 0);
    held.reset();
    // Deleted: its links go (IN_ATTRIB); let go: the file it kept open for
    // writing is closed (IN_CLOSE_WRITE).
    QStringList seen;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (const char *at = buffer; at < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            if (event->mask & IN_ATTRIB)
                seen << QStringLiteral("deleted");
            if (event->mask & IN_CLOSE_WRITE)
                seen << QStringLiteral("let go");
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("deleted"), QStringLiteral("let go")}));
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(lockFile)));
}

// A file at the lock's path that no copy wrote: one far larger than any
// lock (a sparse file of 1 GiB here) is named as no lock of Mensaro within
// a second, without being read; a lock's first lines followed by NUL bytes
// cannot be read as a lock, and are not taken for one of another computer.
TEST(TwoCopies, AFileThatIsNoLockIsNamedWithoutBeingRead)
{
    struct Case {
        const char *what;
        bool header; // a lock's first lines, then NUL bytes up to the size
        qint64 size;
        QStringList shown; // "%L" stands for the lock file
    };
    const Case cases[] = {
        {"a sparse file of 1 GiB", false, qint64(1) << 30,
         {QStringLiteral("The lock file of the database"),
          QStringLiteral("could not be made: \"%L\" is no lock of Mensaro: it is a file of 1073741824 bytes, far "
                         "larger than any lock file Mensaro makes."),
          QStringLiteral("Delete \"%L\" and start Mensaro again.")}},
        {"a lock's first lines followed by NUL bytes", true, 2048,
         {QStringLiteral("is locked by the file \"%L\", which cannot be read as a lock of Mensaro"),
          QStringLiteral("delete the lock file and start Mensaro again")}},
    };
    for (const Case &k : cases) {
        TestDb db;
        fillKitchen(db);
        const QString lockFile = db::DatabaseLock::fileFor(db.path());
        QFile lock(lockFile);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        if (k.header)
            lock.write(QStringLiteral("999999\nmensaro\n%1\n").arg(QSysInfo::machineHostName()).toUtf8());
        ASSERT_TRUE(lock.resize(k.size));
        lock.close();
        ProgramStart start(db);
        QElapsedTimer took;
        took.start();
        EXPECT_FALSE(start.run()) << k.what;
        EXPECT_LT(took.elapsed(), 1000) << k.what;
        ASSERT_EQ(start.app.dialogs.messages.size(), 1) << k.what;
        const QString shown = start.app.dialogs.messages[0];
        for (QString part : k.shown + QStringList{db.path()})
            EXPECT_TRUE(shown.contains(part.replace(QStringLiteral("%L"), lockFile))) << k.what << ": "
                                                                                      << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("another computer"))) << k.what;
        EXPECT_EQ(QFileInfo(lockFile).size(), k.size) << k.what;
    }
}

// How the tests judge a copy of the program they started: only the ending
// its case expects passes, so that a start that crashes (as a stand-in that
// aborts does here), hangs or ends otherwise fails its case. Whether a copy
// can run at all as it is set up is known before the case starts.
TEST(StartedCopies, ACrashAHangOrAnotherEndingFailsTheCase)
{
    struct Case {
        const char *what, *script;
        int deadlineMs;
        const char *said; // nullptr: the case passes
        bool endedBefore = false; // it has ended before it is judged, as while a test reads what it says
    };
    const Case cases[] = {
        {"killed by SIGABRT", "ulimit -c 0; kill -ABRT $$", 30000, "it was killed by signal 6"},
        {"killed by SIGABRT before it is judged", "ulimit -c 0; kill -ABRT $$", 30000, "it was killed by signal 6",
         true},
        {"never ends", "exec sleep 600", 200, "it had not ended at its deadline"},
        {"ends with another code, saying nothing", "exit 0", 30000, "it ended with 0, not 1"},
        {"ends with the code expected", "echo said; exit 1", 30000, nullptr},
        {"ends with the code expected before it is judged", "echo said; exit 1", 30000, nullptr, true},
    };
    for (const Case &k : cases) {
        QProcess copy;
        copy.start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLatin1(k.script)});
        if (k.endedBefore)
            ASSERT_TRUE(copy.waitForFinished(30000)) << k.what;
        const ::testing::AssertionResult judged = endedWith(awaitEnding(copy, k.deadlineMs), 1);
        EXPECT_EQ(bool(judged), k.said == nullptr) << k.what;
        if (k.said)
            EXPECT_TRUE(std::string(judged.message()).starts_with(k.said)) << k.what << ": " << judged.message();
    }

    TestDb db;
    fillKitchen(db);
    QProcess copy, standIn;
    copy.setProcessEnvironment(
        roleEnvironment(QStringLiteral("running-copy"), {QStringLiteral("MENSARO_FOLDER=") + db.dir()}));
    copy.setProgram(testProgram());
    standIn.setProgram(QStringLiteral("sh"));
    standIn.setArguments({QStringLiteral("-c"), QStringLiteral("ulimit -c 0; kill -ABRT $$")});
    QString why;
    EXPECT_TRUE(canRun(copy, &why)) << why.toStdString();
    EXPECT_FALSE(canRun(standIn, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("killed by signal 6"))) << why.toStdString();
}

// Another program that holds the database longer than the wait: the user
// is told so, and nothing is written.
TEST(TwoCopies, ALockHeldPastTheWaitNamesTheOtherCopy)
{
    TestDb db;
    fillKitchen(db);
    TestApp mine(db);
    mine.load();
    WindowHost host(*mine.st);
    host.modalBlocks = false;
    registerAllForms(host);
    mine.st->gNumEntreeCats = 14;
    host.show(FormId::MainEdit);
    QWidget *editor = host.find(FormId::MainEdit);
    ASSERT_TRUE(editor);
    ui::child<QLineEdit>(editor, QStringLiteral("txtTitle"))->setText(QStringLiteral("Changed"));

    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ui::child<QAbstractButton>(editor, QStringLiteral("cmdNext"))->click();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    const QString shown = mine.dialogs.messages.value(0);
    EXPECT_TRUE(
        shown.contains(QStringLiteral("in use by another program (or by a copy of Mensaro on another computer)")) &&
        shown.contains(db.path()))
        << shown.toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name FROM Entree WHERE [Entree ID] = 10001")).toString(), "Pie");
    host.close(FormId::MainEdit);
}

} // namespace
