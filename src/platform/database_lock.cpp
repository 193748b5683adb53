#include "database_lock.h"
#include "db.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {

// How long a start waits for a copy that is just ending (or just writing
// its lock) before it says that the database is in use.
constexpr int kWaitMs = 500;

// The system's reason why the lock file cannot be made, found by making it
// once more as the lock does (0 when that now succeeds); what is made is
// removed again.
int whyNotMade(const QString &file)
{
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    const QByteArray probe(64, '\n'); // about the size of a lock's contents
    const ssize_t written = ::write(fd, probe.constData(), size_t(probe.size()));
    const int err = written == probe.size() ? 0 : written < 0 ? errno : ENOSPC;
    ::close(fd);
    ::unlink(name.constData());
    return err;
}

// The process runs on this computer (as this user or another).
bool runsHere(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// The lock was made on this computer: its host name, and the computer's
// unique ID written on the line after it, are this one's (either may be
// missing). Two computers may share a name.
bool madeHere(const QString &file, const QString &host)
{
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false;
    QFile f(file);
    const QByteArray machine = f.open(QIODevice::ReadOnly) ? f.read(4096).split('\n').value(3).trimmed() : QByteArray();
    return machine.isEmpty() || machine == QSysInfo::machineUniqueId();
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
    if (m_lock->tryLock(kWaitMs))
        return Outcome::Taken;
    if (m_lock->error() != QLockFile::LockFailedError) {
        const int err = whyNotMade(file);
        if (err == 0 && m_lock->tryLock(0))
            return Outcome::Taken;
        m_why = err ? fileNotMade(file, err) : QStringLiteral("The file \"%1\" could not be created.").arg(file);
        return Outcome::NotMade;
    }
    const QString ends = QStringLiteral("This copy ends now without changing anything.");
    qint64 pid = 0;
    QString host, program;
    if (!m_lock->getLockInfo(&pid, &host, &program)) {
        m_why = QStringLiteral("The database \"%1\" is locked by the file \"%2\", which does not say which copy of "
                               "Mensaro holds it.\n\nOnly one copy of Mensaro can use a database at a time. If no "
                               "copy is running with this database, delete the lock file and start Mensaro again. %3")
                    .arg(m_database, file, ends);
        return Outcome::Held;
    }
    if (madeHere(file, host) && runsHere(pid)) {
        m_why = QStringLiteral("Mensaro is already running with the database \"%1\" (process %2 on this computer, "
                               "\"%3\").\n\nOnly one copy of Mensaro can use a database at a time: switch to the copy "
                               "that is running. %4")
                    .arg(m_database, QString::number(pid), QSysInfo::machineHostName(), ends);
        return Outcome::Held;
    }
    // Another computer (or one of the same name) holds it: whether that copy
    // still runs cannot be known from here, so the user decides.
    m_why = QStringLiteral("Mensaro is already running with the database \"%1\" on the computer \"%2\" (process %3 "
                           "there).\n\nOnly one copy of Mensaro can use a database at a time, and this one cannot "
                           "tell whether that copy is still running. If it is not (that computer was switched off "
                           "while Mensaro ran, say), delete the lock file \"%4\" and start Mensaro again. %5")
                .arg(m_database, host, QString::number(pid), file, ends);
    return Outcome::Held;
}

} // namespace db
