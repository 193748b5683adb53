// What lies beside the database where a file of the program belongs (the
// database's working files, the update's, the ingredient finder's list):
// anything that is not a file is named, never opened (a named pipe would
// hold the program for ever), and the operation ends with nothing changed;
// so is a link, whatever it leads to (through it, another user could have
// the file of the user who writes replaced, or a file made where that
// other user chose).
#include "child_process.h"
#include "fixture.h"
#include "app/form.h"
#include "app/registry.h"
#include "app/startup.h"
#include "app/window_host.h"
#include "dbtools/synchronizer.h"
#include "platform/db.h"
#include "platform/plain_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

enum class Kind { Pipe, Socket, Folder, LinkToPipe, Device, LinkToFile, LinkToNothing };

const char *nameOf(Kind k)
{
    switch (k) {
    case Kind::Pipe: return "a named pipe";
    case Kind::Socket: return "a socket";
    case Kind::Folder: return "a folder";
    case Kind::LinkToPipe: return "a link to a named pipe";
    case Kind::Device: return "a device";
    case Kind::LinkToFile: return "a link to a file";
    case Kind::LinkToNothing: return "a link that leads nowhere";
    }
    return "";
}

// Makes something of the kind at the path; a link leads to "<path>.pipe",
// to the file "own.txt" beside it (which is there) or to "nowhere" beside
// it, where nothing is.
// False, having made nothing, where this user cannot make one (a device
// takes root's rights); a failure of the test where it should have worked.
bool make(Kind k, const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    switch (k) {
    case Kind::Pipe: EXPECT_EQ(::mkfifo(native.constData(), 0666), 0) << path.toStdString(); break;
    case Kind::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        EXPECT_LT(size_t(native.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, native.constData(), std::min(size_t(native.size()), sizeof address.sun_path - 1));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        break;
    }
    case Kind::Folder: EXPECT_TRUE(QDir().mkdir(path)); break;
    case Kind::LinkToPipe:
        EXPECT_EQ(::mkfifo(QFile::encodeName(path + QStringLiteral(".pipe")).constData(), 0666), 0);
        EXPECT_TRUE(QFile::link(path + QStringLiteral(".pipe"), path));
        break;
    case Kind::LinkToFile:
        EXPECT_TRUE(QFile::link(QFileInfo(path).absolutePath() + QStringLiteral("/own.txt"), path));
        break;
    case Kind::LinkToNothing:
        EXPECT_TRUE(QFile::link(QFileInfo(path).absolutePath() + QStringLiteral("/nowhere"), path));
        break;
    case Kind::Device:
        // One like /dev/null, which anyone may open.
        if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            EXPECT_TRUE(errno == EPERM || errno == EACCES) << std::strerror(errno);
            return false;
        }
        break;
    }
    return true;
}

// What a message says of the kind.
QString shownAs(Kind k, const QString &path)
{
    switch (k) {
    case Kind::Pipe: return QStringLiteral("is a named pipe (FIFO), not a file");
    case Kind::Socket: return QStringLiteral("is a socket, not a file");
    case Kind::Folder: return QStringLiteral("is a folder, not a file");
    case Kind::LinkToPipe:
        return QStringLiteral("is a link to \"%1.pipe\", which is a named pipe (FIFO), not a file").arg(path);
    case Kind::Device: return QStringLiteral("is a character device, not a file");
    case Kind::LinkToFile:
        return QStringLiteral("is a link to \"%1/own.txt\", not a file").arg(QFileInfo(path).absolutePath());
    case Kind::LinkToNothing:
        return QStringLiteral("is a link to \"%1/nowhere\", which does not exist, not a file")
            .arg(QFileInfo(path).absolutePath());
    }
    return {};
}

// The operation a case runs, in a process of its own over MENSARO_FOLDER:
// the start, then "write" (a change of the database, the file named by
// MENSARO_AT made as MENSARO_KIND says once the database is open, before
// the change opens it), "synch" or "finder". Says
// each message shown, a line each, and "ended" once the operation is over.
int besideDatabase()
{
    const QString folder = qEnvironmentVariable("MENSARO_FOLDER");
    const QString run = qEnvironmentVariable("MENSARO_RUN");
    ScriptedDialogs dialogs;
    RecordingShell shell;
    AppState st(dialogs, shell, folder);
    {
        WindowHost host(st);
        registerAllForms(host);
        host.modalBlocks = false;
        if (host.startup().run() && host.startup().finish()) {
            if (run == u"write") {
                try {
                    db::Connection conn(st.dbPath());
                    make(Kind(qEnvironmentVariableIntValue("MENSARO_KIND")),
                         folder + qEnvironmentVariable("MENSARO_AT"));
                    conn.updateField(QStringLiteral("WhoAmI"), QStringLiteral("Name"), QStringLiteral("Changed"),
                                     QStringLiteral("ID"), 1);
                    conn.close();
                } catch (const db::Error &e) {
                    dialogs.message(db::failureText(e, QStringLiteral("The change was not stored.")));
                }
            } else if (run == u"synch") {
                for (const QString &m : synch::Synchronizer(st).run().messages)
                    dialogs.message(m);
            } else if (run == u"finder") {
                Form *finder = host.show(FormId::IngredientFinder);
                if (auto *find = finder ? finder->findChild<QPushButton *>(QStringLiteral("cmdEnter")) : nullptr)
                    find->click();
            }
        }
    }
    for (QString m : dialogs.messages)
        std::cout << m.replace(u'\n', u'|').toStdString() << std::endl;
    std::cout << "ended" << std::endl;
    return 0;
}
const ChildRole kBesideDatabase("beside-database", besideDatabase);

void setJournalMode(const QString &path, const char *mode)
{
    sqlite3 *h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, (QByteArray("PRAGMA journal_mode=") + mode).constData(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
}

// The folder's names, and a digest of the bytes of each file in it.
QStringList folderState(const QString &dir)
{
    QStringList state;
    for (const QFileInfo &f : QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                          QDir::NoDotAndDotDot,
                                                      QDir::Name))
        state << f.fileName() + QLatin1Char(' ') +
                     (f.isFile() && !f.isSymLink() ? QString::fromLatin1(
                                                       QCryptographicHash::hash(fileBytes(f.filePath()),
                                                                                QCryptographicHash::Sha256)
                                                           .toHex())
                                                   : QStringLiteral("(not a file)"));
    return state;
}

// Each file beside the database that the program or SQLite opens, with
// each kind of thing that is not a file at its path (a link to a file and
// one that leads nowhere among them): the operation that
// opens it names it and ends with nothing changed. Each case runs in a
// process of its own that must end within its deadline, so that one the
// thing holds up fails rather than keeping the tests waiting.
TEST(BesideTheDatabase, WhatIsNotAFileIsNamedNeverOpenedAndNothingChanges)
{
    enum Start { Later, First };
    struct Path {
        const char *what;
        const char *file;    // beside the database
        const char *journal; // the database's journal mode
        Start start;
        const char *run;     // start, write, synch or finder
    };
    const Path paths[] = {
        {"the journal, at the start over a rollback journal", "ingredient.mdb-journal", "DELETE", Later, "start"},
        {"the journal, at the start in write-ahead mode", "ingredient.mdb-journal", "WAL", Later, "start"},
        {"the write-ahead log, at a first start", "ingredient.mdb-wal", "DELETE", First, "start"},
        {"the log's index, at a first start", "ingredient.mdb-shm", "DELETE", First, "start"},
        {"the log's index, at a later start", "ingredient.mdb-shm", "WAL", Later, "start"},
        {"the journal, made while a change is under way", "ingredient.mdb-journal", "DELETE", Later, "write"},
        {"the update's journal, at the synchronization", "update.mdb-journal", "DELETE", Later, "synch"},
        {"the update's log index, at the synchronization", "update.mdb-shm", "WAL", Later, "synch"},
        {"the ingredient finder's list", "ingredientfinder.csv", "WAL", Later, "finder"},
    };
    constexpr int kDeadlineMs = 15000;
    // One case; a failure ends it, and the next one runs.
    const auto check = [&](const Path &p, Kind kind) {
        const std::string what = std::string(p.what) + ", " + nameOf(kind);
        TestDb db;
        db.setSettings(QString(), p.start == Later);
        db.addIngredient(1, QStringLiteral("Apple"), {{"I3", 30}});
        db.addEntree(10001, QStringLiteral("Stew"));
        setJournalMode(db.path(), p.journal);
        if (p.run == std::string_view("synch")) // an update of the same records
            ASSERT_TRUE(QFile::copy(db.path(), db.dir() + QStringLiteral("update.mdb")));
        QFile own(db.dir() + QStringLiteral("own.txt")); // a file of the user's, which a link may lead to
        ASSERT_TRUE(own.open(QIODevice::WriteOnly) && own.write("the user's own file\n") == 20);
        own.close();
        const QString at = db.dir() + QString::fromLatin1(p.file);
        const bool later = p.run == std::string_view("write");
        // Only root can make a device: whether the case can run is decided before it starts.
        if (kind == Kind::Device) {
            const QString probe = db.dir() + QStringLiteral("device");
            if (!make(kind, probe)) {
                std::cout << "not run (" << what << "): this user cannot make a device\n";
                return;
            }
            ASSERT_TRUE(QFile::remove(probe));
        }
        if (!later)
            ASSERT_TRUE(make(kind, at)) << what;
        const QStringList before = folderState(db.dir());

        QProcess child;
        child.setProcessEnvironment(roleEnvironment(
            QStringLiteral("beside-database"),
            {QStringLiteral("MENSARO_FOLDER=") + db.dir(), QStringLiteral("MENSARO_RUN=") + QLatin1String(p.run),
             QStringLiteral("MENSARO_KIND=%1").arg(int(kind)), QStringLiteral("MENSARO_AT=") + QLatin1String(p.file)}));
        child.start(testProgram(), {});
        const bool ended = child.waitForFinished(kDeadlineMs);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        const QStringList shown = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_TRUE(ended) << what << ": still running after " << kDeadlineMs / 1000 << " s";
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << what;
        ASSERT_EQ(child.exitCode(), 0) << what << ": " << child.readAllStandardError().toStdString();
        ASSERT_EQ(shown.size(), 2) << what << ": " << shown.join(u'\n').toStdString();
        ASSERT_EQ(shown[1], QStringLiteral("ended")) << what;
        const QString &message = shown[0];
        for (const QString &part : {QLatin1Char('"') + at + QLatin1Char('"'), shownAs(kind, at),
                                    QStringLiteral("was not opened"), QStringLiteral("Delete or move it"),
                                    QStringLiteral("nothing was changed")})
            EXPECT_TRUE(message.contains(part)) << what << ": " << message.toStdString() << "\nlacks "
                                                << part.toStdString();
        // Still there, and all else as it was.
        EXPECT_FALSE(plainfile::notAFile(at, plainfile::Links::Named).isEmpty()) << what;
        const auto besides = [&](QStringList state) {
            if (later) // made by the operation itself, once the start was over
                state.removeIf([&](const QString &entry) { return entry.startsWith(QLatin1String(p.file)); });
            return state;
        };
        EXPECT_EQ(besides(folderState(db.dir())), besides(before)) << what;
    };
    for (const Path &p : paths)
        for (Kind kind : {Kind::Pipe, Kind::Socket, Kind::Folder, Kind::LinkToPipe, Kind::Device, Kind::LinkToFile,
                          Kind::LinkToNothing})
            check(p, kind);
}

} // namespace
