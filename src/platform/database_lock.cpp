#include "database_lock.h"
#include "db.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// How long a start waits for a copy that is just ending (or just writing
// its lock) before it says that the database is in use, and how often it
// looks at the lock meanwhile.
constexpr int kWaitMs = 500;
constexpr int kLookMs = 20;
// How often a lock that is gone once the wait is over is tried again.
constexpr int kLooksAfter = 3;

// The system's reason why the lock file cannot be made (0 when a file
// beside it can be made now), found by making a file of another name, as
// the lock is made, and removing it again: the lock file itself never
// appears for a moment with nothing in it.
int whyNotMade(const QString &file)
{
    QByteArray name = QFile::encodeName(file + QStringLiteral("-XXXXXX"));
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return errno;
    const QByteArray probe(64, '\n'); // about the size of a lock's contents
    const ssize_t written = ::write(fd, probe.constData(), size_t(probe.size()));
    const int err = written == probe.size() ? 0 : written < 0 ? errno : ENOSPC;
    ::close(fd);
    ::unlink(name.constData());
    return err;
}

// What the lock file says, as far as it can be read.
struct Seen {
    enum Kind {
        Gone,      // there is no lock file
        Unnamed,   // it names no copy (or cannot be read)
        Here,      // it was made on this computer
        Elsewhere, // it was made on another computer
    } kind = Gone;
    qint64 pid = 0;
    QString host;
};

Seen look(const QString &file)
{
    struct stat st;
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0 && errno == ENOENT)
        return {};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {Seen::Unnamed};
    // The process's number, the program, the computer's name and its
    // unique ID, a line each (the ID may be missing).
    const QList<QByteArray> lines = f.read(4096).split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (!ok || pid <= 0)
        return {Seen::Unnamed};
    const QString host = QString::fromUtf8(lines.value(2));
    const QByteArray machine = lines.value(3);
    // Two computers may share a name, and computers cloned from one image
    // share their unique ID: only the two together tell this computer.
    const bool here = (host.isEmpty() || host == QSysInfo::machineHostName()) &&
                      (machine.isEmpty() || machine == QSysInfo::machineUniqueId());
    return {here ? Seen::Here : Seen::Elsewhere, pid, host};
}

// The process runs on this computer (as this user or another).
bool runsHere(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// This user may not open the file for writing, as taking a lock over does.
bool mayNotWrite(const QString &file)
{
    return ::access(QFile::encodeName(file).constData(), W_OK) != 0 && (errno == EACCES || errno == EPERM);
}

const QString &ends()
{
    static const QString text = QStringLiteral("This copy ends now without changing anything.");
    return text;
}

// The lock file could not be made: the file and the reason.
QString notMadeText(const QString &database, const QString &file, int err)
{
    return QStringLiteral("The lock file of the database \"%1\" could not be made:\n%2\n\nWhile Mensaro runs, this "
                          "file beside the database keeps other copies of Mensaro from using it. %3")
        .arg(database, err ? fileNotMade(file, err) : QStringLiteral("The file \"%1\" could not be created.").arg(file),
             ends());
}

// Another copy holds the lock: which, as far as can be known, and what to do.
QString heldText(const QString &database, const QString &file, const Seen &seen)
{
    const QString pid = QString::number(seen.pid);
    if (seen.kind == Seen::Gone || seen.kind == Seen::Unnamed)
        return QStringLiteral("The database \"%1\" is locked by the file \"%2\", which does not say which copy of "
                              "Mensaro holds it.\n\nOnly one copy of Mensaro can use a database at a time. If no "
                              "copy is running with this database, delete the lock file and start Mensaro again. %3")
            .arg(database, file, ends());
    if (seen.kind == Seen::Here && runsHere(seen.pid))
        return QStringLiteral("Mensaro is already running with the database \"%1\" (process %2 on this computer, "
                              "\"%3\").\n\nOnly one copy of Mensaro can use a database at a time: switch to the copy "
                              "that is running. %4")
            .arg(database, pid, QSysInfo::machineHostName(), ends());
    if (seen.kind == Seen::Here && mayNotWrite(file)) {
        // Left by a copy of another user that ended without removing it:
        // this user may not take it over.
        const QFileInfo info(file);
        const QString owner = info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner();
        return QStringLiteral("The database \"%1\" is locked by the file \"%2\", left behind on this computer by a "
                              "copy of Mensaro that no longer runs (process %3 of the user \"%4\"). This user may "
                              "not write that file, and so cannot take it over.\n\nDelete the lock file (or ask the "
                              "user \"%4\" or the computer's administrator to delete it) and start Mensaro again. %5")
            .arg(database, file, pid, owner, ends());
    }
    // Another computer (or one of the same name) holds it: whether that
    // copy still runs cannot be known from here, so the user decides.
    return QStringLiteral("Mensaro is already running with the database \"%1\" on the computer \"%2\" (process "
                          "%3 there).\n\nOnly one copy of Mensaro can use a database at a time, and this one "
                          "cannot tell whether that copy is still running. If it is not (that computer was "
                          "switched off while Mensaro ran, say), delete the lock file \"%4\" and start Mensaro "
                          "again. %5")
        .arg(database, seen.host.isEmpty() ? QSysInfo::machineHostName() : seen.host, pid, file, ends());
}

} // namespace

DatabaseLock::DatabaseLock(const QString &databasePath) : m_database(databasePath) {}

DatabaseLock::~DatabaseLock() = default;

QString DatabaseLock::fileFor(const QString &databasePath)
{
    // Beside the file itself, whatever folder or link it was reached by.
    const QString real = QFileInfo(databasePath).canonicalFilePath();
    return (real.isEmpty() ? QFileInfo(databasePath).absoluteFilePath() : real) + QStringLiteral(".lock");
}

DatabaseLock::Outcome DatabaseLock::take()
{
    const QString file = fileFor(m_database);
    m_lock = std::make_unique<QLockFile>(file);
    // Only a copy that no longer runs gives its lock up, however long it has held it.
    m_lock->setStaleLockTime(0);
    const QDeadlineTimer wait(kWaitMs);
    for (int freed = 0;;) {
        const bool over = wait.hasExpired();
        // QLockFile takes over the lock of a process that has ended when the
        // lock carries this computer's unique ID, whatever computer's name
        // it carries: a lock of another computer is never handed to it.
        if (look(file).kind != Seen::Elsewhere) {
            if (m_lock->tryLock(0))
                return Outcome::Taken;
            if (m_lock->error() != QLockFile::LockFailedError) {
                const int err = whyNotMade(file);
                if (err || over) {
                    m_why = notMadeText(m_database, file, err);
                    return Outcome::NotMade;
                }
            }
        }
        if (!over) {
            QThread::msleep(kLookMs);
            continue;
        }
        // The copy that held it has ended since it was tried: its lock is
        // free, and nobody is told to delete a file that is gone. A lock
        // that keeps coming and going is told as it was last seen.
        const Seen seen = look(file);
        if (seen.kind == Seen::Gone && ++freed <= kLooksAfter)
            continue;
        m_why = heldText(m_database, file, seen);
        return Outcome::Held;
    }
}

} // namespace db
