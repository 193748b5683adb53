#include "database_lock.h"
#include "db.h"
#include "plain_file.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace db {

namespace {

// How long a start waits for a copy that is just ending (or just writing
// its lock) before it says that the database is in use, and how often it
// looks at the lock meanwhile.
constexpr int kWaitMs = 500;
constexpr int kLookMs = 20;
// How often a lock that is gone once the wait is over is tried again.
constexpr int kLooksAfter = 3;
// A copy writes its lock file the moment it has made and locked it. An
// empty lock file older than this (by its time of change) is one that a
// copy left as it made it, and ended (it crashed or was killed); a younger
// one may be one that another copy has only just made.
constexpr qint64 kJustMadeMs = 2000;
// The largest lock file a copy of Mensaro makes is a few hundred bytes
// (its process number, its program file's name, the computer's name and
// two IDs). A file larger than this is no lock of Mensaro, and is never
// read.
constexpr qint64 kLargestLock = 4096;

// A file kept open, closed when its holder lets it go.
class OpenFile {
public:
    OpenFile() = default;
    explicit OpenFile(int fd) : m_fd(fd) {}
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(OpenFile &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    OpenFile &operator=(OpenFile &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int fd() const { return m_fd; }
    // Gives the file up, open, to the caller.
    int release() { return std::exchange(m_fd, -1); }

    // Whether both are open on one file. A file kept open keeps its number
    // on the disk, which no file made meanwhile can get.
    bool sameAs(const OpenFile &other) const
    {
        struct stat a{}, b{};
        return m_fd >= 0 && other.m_fd >= 0 && ::fstat(m_fd, &a) == 0 && ::fstat(other.m_fd, &b) == 0 &&
               a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }

private:
    int m_fd = -1;
};

// Whether the path still leads to the file kept open: it keeps its number
// on the disk, which no file made meanwhile can get.
bool stillAt(int fd, const char *path)
{
    struct stat open{}, there{};
    return ::fstat(fd, &open) == 0 && ::lstat(path, &there) == 0 && open.st_dev == there.st_dev &&
           open.st_ino == there.st_ino;
}

// Whether a process has the lock file locked. A copy keeps the lock file
// it holds locked (flock) from the moment it has made it, before it writes
// it, until it has deleted it (copies built on QLockFile did the same, but
// let it go just before they deleted it); the lock of a copy that ended,
// however it ended, went with it. Locks of that kind reach every process
// of this computer, whatever container or sandbox it runs in. Unknown where
// the disk keeps no such locks.
enum class Hold { Locked, Free, Unknown };

Hold holdOf(int fd)
{
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return Hold::Free;
    }
    return errno == EWOULDBLOCK ? Hold::Locked : Hold::Unknown;
}

// What the lock file says, as far as it can be read.
struct Seen {
    enum Kind {
        Gone,       // there is no lock file
        Unnamed,    // it names no copy (or cannot be read as a lock)
        Unreadable, // this user may not read it
        Runs,       // made on this computer by a copy that still runs
        Ended,      // made on this computer by a copy that no longer runs (or left empty by one)
        Elsewhere,  // it was made on another computer
    } kind = Gone;
    qint64 pid = 0; // Ended: 0 where the file is empty
    QString host;
    bool sameName = false; // Elsewhere: that computer has this one's name
    uid_t owner = 0;       // the file's owner
    bool garbled = false;  // Unnamed: it holds something other than a lock
    Hold hold = Hold::Unknown;
    // What lies at its path instead of a lock, which is never read ("is a
    // named pipe (FIFO), not a file"), and what to do with it.
    QString notALock;
    QString removeIt;
    // Ended, where nobody keeps it locked: the file itself, kept open, so
    // that the file taken over is the one judged.
    OpenFile file;
};

using plainfile::userName;

// The name the system keeps for a process (the name of the file it was
// started as, cut to 15 bytes) and whether it has ended without its parent
// having been told yet; nothing is known where /proc does not show it.
struct Process {
    bool known = false;
    bool ended = false;
    QByteArray name;
};

Process processOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    Process p;
    if (!stat.open(QIODevice::ReadOnly))
        return p;
    // "pid (name) state ...": the name may hold spaces and parentheses.
    const QByteArray line = stat.readAll();
    const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
    if (open < 0 || close < open || close + 2 >= line.size())
        return p;
    p.known = true;
    p.name = line.mid(open + 1, close - open - 1);
    p.ended = line.at(close + 2) == 'Z' || line.at(close + 2) == 'X';
    return p;
}

// The name of the program file a process runs; empty where this user may
// not see it (a process of another user) or it runs none (it has ended).
QString programOf(qint64 pid)
{
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(QStringLiteral("/proc/%1/exe").arg(pid).toLatin1().constData(), target.data(),
                                 size_t(target.size()));
    if (n <= 0)
        return {};
    target.truncate(n);
    const QByteArray deleted = " (deleted)"; // replaced by a newer build while it runs
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return QFileInfo(QFile::decodeName(target)).fileName();
}

// Whether the copy of Mensaro that made a lock of this computer still
// runs. The lock itself tells first: a copy that runs keeps it locked,
// whoever's it is, whatever name it was started as and whether or not its
// process can be seen from here (one in another container or sandbox of
// this computer cannot); a lock that nobody keeps locked is one of a copy
// that no longer runs, whatever process has its number now (another
// program, or another copy of Mensaro with another database).
//
// Only where the disk keeps no such locks does the process of its number
// tell, as QLockFile judges a lock: the process exists, runs the program the
// lock names, and the lock was made since this computer last started. A
// lock naming this copy's own process (as a copy alone in a container of
// its own gets at every start) or one that has ended without its parent
// having been told is one of a copy that no longer runs. Where this user
// may not see which program file a process of another user runs, the name
// it was started as tells; where the system shows nothing of it (a /proc
// that hides other users' processes), the copy is taken to run.
bool copyRuns(qint64 pid, const QString &program, const QByteArray &boot, Hold hold)
{
    if (hold != Hold::Unknown)
        return hold == Hold::Locked;
    const QByteArray thisBoot = QSysInfo::bootUniqueId();
    if (!boot.isEmpty() && !thisBoot.isEmpty() && boot != thisBoot)
        return false;
    if (pid > std::numeric_limits<pid_t>::max() || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
        return false;
    if (pid == ::getpid())
        return false;
    const Process process = processOf(pid);
    if (!process.known)
        return true;
    if (process.ended)
        return false;
    const QString named = QFileInfo(program).fileName();
    const QString runs = programOf(pid);
    if (!runs.isEmpty())
        return runs == named;
    return process.name == named.toUtf8().left(15);
}

// What is said of a file at the lock's path far larger than any lock.
QString tooLarge(qint64 size)
{
    return QStringLiteral("is no lock of Mensaro: it is a file of %1 bytes, far larger than any lock file Mensaro "
                          "makes")
        .arg(size);
}

// Reads the lock file. Nothing but a file is opened (a link is named, as
// at every file the program makes beside the database), and that without
// waiting: opening a named pipe would wait for a writer. Of a file no
// larger than any lock, all is read; of a larger one, nothing.
Seen look(const QString &file)
{
    const QByteArray native = QFile::encodeName(file);
    struct stat st{};
    QString what;
    const int fd = plainfile::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0, &what);
    if (!what.isEmpty()) {
        Seen seen{Seen::Unnamed};
        seen.notALock = what + QStringLiteral(", not a file");
        seen.removeIt = QStringLiteral("remove");
        return seen;
    }
    if (fd < 0) {
        const int err = errno;
        if (::lstat(native.constData(), &st) != 0)
            return errno == ENOENT ? Seen{} : Seen{Seen::Unnamed};
        Seen seen{err == EACCES ? Seen::Unreadable : Seen::Unnamed};
        seen.owner = st.st_uid;
        return seen;
    }
    OpenFile open(fd);
    ::fstat(fd, &st);
    QByteArray text(st.st_size > kLargestLock ? 0 : kLargestLock + 1, '\0');
    ssize_t got = 0;
    for (ssize_t n; got < text.size() && (n = ::read(fd, text.data() + got, size_t(text.size() - got))) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        got += n;
    }
    if (st.st_size > kLargestLock || got > kLargestLock) { // or it grew as it was read
        ::fstat(fd, &st);
        Seen seen{Seen::Unnamed};
        seen.notALock = tooLarge(std::max<qint64>(st.st_size, got));
        seen.removeIt = QStringLiteral("delete");
        return seen;
    }
    text.truncate(got);
    if (text.isEmpty()) {
        // Whether an empty file is locked is looked at only once it is
        // older than any file a copy has only just made: a copy locks its
        // lock file before it writes it, and a look at one it has only just
        // made could keep it from locking it. One that nobody keeps locked
        // then is one of a copy that ended as it made it.
        Seen seen{Seen::Unnamed};
        seen.owner = st.st_uid;
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const qint64 ageMs = (qint64(now.tv_sec) - qint64(st.st_mtim.tv_sec)) * 1000 +
                             (qint64(now.tv_nsec) - qint64(st.st_mtim.tv_nsec)) / 1000000;
        if (ageMs >= kJustMadeMs && (seen.hold = holdOf(fd)) == Hold::Free) {
            seen.kind = Seen::Ended;
            seen.file = std::move(open);
        }
        return seen;
    }
    // The process's number, the program, the computer's name, its unique
    // ID and the ID of its start, a line each (the IDs may be missing). A
    // copy writes no NUL byte: a file holding one (the rest of a lock that
    // was never written, say) is not read as a lock at all.
    const QList<QByteArray> lines = text.split('\n');
    bool ok = !text.contains('\0');
    const qint64 pid = ok ? lines.value(0).toLongLong(&ok) : 0;
    if (!ok || pid <= 0) {
        Seen seen{Seen::Unnamed};
        seen.garbled = true;
        seen.hold = holdOf(fd);
        return seen;
    }
    const Hold hold = holdOf(fd);
    const QString host = QString::fromUtf8(lines.value(2));
    const QByteArray machine = lines.value(3);
    // Two computers may share a name, and computers cloned from one image
    // share their unique ID: only the two together tell this computer.
    const bool sameName = host == QSysInfo::machineHostName();
    const bool here = (host.isEmpty() || sameName) && (machine.isEmpty() || machine == QSysInfo::machineUniqueId());
    const bool runs = here && copyRuns(pid, QString::fromUtf8(lines.value(1)), lines.value(4), hold);
    const Seen::Kind kind = !here ? Seen::Elsewhere : runs ? Seen::Runs : Seen::Ended;
    Seen seen{kind, pid, host, sameName};
    seen.owner = st.st_uid;
    seen.hold = hold;
    if (kind == Seen::Ended && hold == Hold::Free)
        seen.file = std::move(open);
    return seen;
}

// Deletes the lock file of a copy that no longer runs, found free and kept
// open since: under a lock of its own, so that no other start takes the
// same file over at once, and only while its path still leads to that
// file, where another start may have taken it over and made its own lock
// since. Closes the file either way.
bool takeOver(const QByteArray &path, OpenFile &found)
{
    // A disk that lends such locks only to a writer (a network disk) is
    // given the file opened for writing, where this user may write it.
    OpenFile writable;
    bool locked = ::flock(found.fd(), LOCK_EX | LOCK_NB) == 0;
    if (!locked && errno == EBADF) {
        writable = OpenFile(plainfile::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0));
        locked = writable.sameAs(found) && ::flock(writable.fd(), LOCK_EX | LOCK_NB) == 0;
    }
    const bool taken = locked && stillAt(found.fd(), path.constData()) && ::unlink(path.constData()) == 0;
    found = OpenFile();
    return taken;
}

// What keeps this user from deleting a file, as the folder it lies in
// decides: a folder on a disk mounted read-only, one this user may not
// change, or one with the sticky bit (a shared folder such as /tmp), where
// only the file's owner and the folder's owner may delete a file.
struct Removal {
    enum Block { None, ReadOnlyDisk, Folder, Sticky } block = None;
    QString folder;
    uid_t folderOwner = 0;
    uid_t fileOwner = 0;
};

Removal removalOf(const QString &file)
{
    Removal r;
    r.folder = QFileInfo(file).absolutePath();
    const QByteArray folder = QFile::encodeName(r.folder);
    struct stat dir{}, f{};
    ::stat(folder.constData(), &dir);
    ::lstat(QFile::encodeName(file).constData(), &f);
    r.folderOwner = dir.st_uid;
    r.fileOwner = f.st_uid;
    struct statvfs disk{};
    if (::statvfs(folder.constData(), &disk) == 0 && (disk.f_flag & ST_RDONLY))
        r.block = Removal::ReadOnlyDisk;
    else if (::access(folder.constData(), W_OK | X_OK) != 0)
        r.block = errno == EROFS ? Removal::ReadOnlyDisk : Removal::Folder;
    else if (::geteuid() != 0 && plainfile::stickyKeepsFrom(dir, f.st_uid)) // root may delete any file
        r.block = Removal::Sticky;
    return r;
}

// Why this user may not delete `path`, a file of the folder, and who can,
// and how: two sentences.
QString whoCanDelete(const QString &path, const Removal &r)
{
    switch (r.block) {
    case Removal::None: break;
    case Removal::ReadOnlyDisk:
        return QStringLiteral("This user cannot delete \"%1\", because the folder \"%2\" lies on a disk mounted "
                              "read-only. Ask the computer's administrator to mount the disk for writing and to "
                              "delete it, then start Mensaro again.")
            .arg(path, r.folder);
    case Removal::Folder: {
        const QString why =
            QStringLiteral("This user cannot delete \"%1\", because this user may not change the folder \"%2\".")
                .arg(path, r.folder);
        if (r.folderOwner == ::geteuid())
            return why + QStringLiteral(" Make the folder \"%1\" writable again (this user owns it) and delete it, "
                                        "then start Mensaro again.")
                             .arg(r.folder);
        // Deleting the file alone would not do: Mensaro makes its own lock
        // file in that folder.
        return why + QStringLiteral(" Ask the user \"%1\", who owns the folder, or the computer's administrator to "
                                    "let this user write in it and to delete it, then start Mensaro again.")
                         .arg(userName(r.folderOwner));
    }
    case Removal::Sticky: {
        const QString why = QStringLiteral("This user cannot delete \"%1\", because the folder \"%2\" lets only a "
                                           "file's owner and the folder's owner delete it.")
                                .arg(path, r.folder);
        if (r.fileOwner == r.folderOwner)
            return why + QStringLiteral(" Ask the user \"%1\", who owns \"%2\" and the folder, or the computer's "
                                        "administrator to delete it, then start Mensaro again.")
                             .arg(userName(r.fileOwner), path);
        return why + QStringLiteral(" Ask the user \"%1\", who owns \"%2\", the user \"%3\", who owns the folder, "
                                    "or the computer's administrator to delete it, then start Mensaro again.")
                         .arg(userName(r.fileOwner), path, userName(r.folderOwner));
    }
    }
    return {};
}

// What the user is to do about the file at `path` before Mensaro can use
// the database: where this user may delete it, `ifSo` (a condition, or
// nothing), then to `removeIt` (delete or remove) `it` and start Mensaro
// again; otherwise that `it` has to be deleted (if so), why this user may
// not, and who can.
QString whatToDo(const QString &path, const QString &ifSo, const QString &removeIt, const QString &it)
{
    const Removal removal = removalOf(path);
    if (removal.block != Removal::None)
        return ifSo.isEmpty() ? whoCanDelete(path, removal)
                              : QStringLiteral("%1, %2 has to be deleted. %3").arg(ifSo, it, whoCanDelete(path, removal));
    const QString act = QStringLiteral("%1 %2 and start Mensaro again.").arg(removeIt, it);
    return ifSo.isEmpty() ? act.at(0).toUpper() + act.mid(1) : ifSo + QStringLiteral(", ") + act;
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
        .arg(database, fileNotMade(file, err), ends());
}

// Something that is no lock lies where the lock file belongs: what, and
// that it has to go.
QString notALockText(const QString &database, const QString &path, const QString &what, const QString &removeIt)
{
    return QStringLiteral("The lock file of the database \"%1\" could not be made: \"%2\" %3.\n\nWhile Mensaro runs, "
                          "its lock file beside the database keeps other copies of Mensaro from using it, and only "
                          "files that Mensaro makes belong at that path. %4 %5")
        .arg(database, path, what, whatToDo(path, {}, removeIt, QStringLiteral("\"%1\"").arg(path)), ends());
}

// Another copy holds the lock, or held it and no longer runs: which, as far
// as can be known, and what to do. Each kind of lock has its own sentences;
// where this user may not delete the lock file, why, and who can.
QString heldText(const QString &database, const QString &file, const Seen &seen)
{
    const QString pid = QString::number(seen.pid);
    const QString owner = userName(seen.owner);
    const QString deleteIt = QStringLiteral("delete"), lockFile = QStringLiteral("the lock file");
    switch (seen.kind) {
    case Seen::Runs:
        // Another user's copy is not one this user can switch to.
        if (seen.owner != ::geteuid())
            return QStringLiteral("Mensaro is already running with the database \"%1\" (process %2 of the user \"%3\" "
                                  "on this computer, \"%4\").\n\nOnly one copy of Mensaro can use a database at a time: "
                                  "start Mensaro again once the user \"%3\" has ended that copy. %5")
                .arg(database, pid, owner, QSysInfo::machineHostName(), ends());
        return QStringLiteral("Mensaro is already running with the database \"%1\" (process %2 on this computer, "
                              "\"%3\").\n\nOnly one copy of Mensaro can use a database at a time: switch to the copy "
                              "that is running. %4")
            .arg(database, pid, QSysInfo::machineHostName(), ends());
    case Seen::Ended:
        // Left by a copy that ended without removing it, which this user
        // could not take over.
        if (seen.pid == 0)
            return QStringLiteral("The database \"%1\" is locked by the file \"%2\" of the user \"%3\", which is "
                                  "empty: the copy of Mensaro that made it ended before it wrote it, and no copy "
                                  "keeps it locked. This copy could not take it over.\n\n%4 %5")
                .arg(database, file, owner, whatToDo(file, {}, deleteIt, lockFile), ends());
        return QStringLiteral("The database \"%1\" is locked by the file \"%2\", left behind on this computer by a "
                              "copy of Mensaro that no longer runs (process %3 of the user \"%4\"). This copy could "
                              "not take it over.\n\n%5 %6")
            .arg(database, file, pid, owner, whatToDo(file, {}, deleteIt, lockFile), ends());
    case Seen::Unreadable:
        return QStringLiteral("The database \"%1\" is locked by the file \"%2\" of the user \"%3\", which this user "
                              "may not read: it does not tell which copy of Mensaro holds it.\n\nOnly one copy of "
                              "Mensaro can use a database at a time. %4 %5")
            .arg(database, file, owner,
                 whatToDo(file,
                          QStringLiteral("If the user \"%1\" is not running Mensaro with this database").arg(owner),
                          deleteIt, lockFile),
                 ends());
    case Seen::Gone:
    case Seen::Unnamed:
        // A copy that keeps its lock file locked runs, whatever the file
        // says: one held up between locking it and writing it, say.
        if (seen.hold == Hold::Locked)
            return QStringLiteral("Mensaro is already running with the database \"%1\": a copy keeps its lock file "
                                  "\"%2\" locked, though the file %3.\n\nOnly one copy of Mensaro can use a database "
                                  "at a time: start Mensaro again once that copy has ended. %4")
                .arg(database, file,
                     seen.garbled ? QStringLiteral("cannot be read as a lock of Mensaro")
                                  : QStringLiteral("does not yet say which copy it is"),
                     ends());
        return QStringLiteral("The database \"%1\" is locked by the file \"%2\", which %3.\n\nOnly one copy of "
                              "Mensaro can use a database at a time. %4 %5")
            .arg(database, file,
                 seen.garbled ? QStringLiteral("cannot be read as a lock of Mensaro: it does not say which copy of "
                                               "Mensaro holds it")
                              : QStringLiteral("does not say which copy of Mensaro holds it"),
                 whatToDo(file, QStringLiteral("If no copy is running with this database"), deleteIt, lockFile),
                 ends());
    case Seen::Elsewhere: break;
    }
    // Another computer's copy, or one of another container of this computer
    // that has a name of its own.
    const QString held =
        seen.sameName ? QStringLiteral("Mensaro is already running with the database \"%1\" on another computer of "
                                       "the same name, \"%2\" (process %3 there).")
                            .arg(database, seen.host, pid)
        : seen.host.isEmpty() ? QStringLiteral("Mensaro is already running with the database \"%1\" on another "
                                               "computer, which the lock file does not name (process %2 there).")
                                    .arg(database, pid)
                              : QStringLiteral("Mensaro is already running with the database \"%1\" on the computer "
                                               "\"%2\" (process %3 there).")
                                    .arg(database, seen.host, pid);
    // A copy that keeps its lock file locked runs, wherever it runs.
    if (seen.hold == Hold::Locked)
        return QStringLiteral("%1\n\nOnly one copy of Mensaro can use a database at a time: start Mensaro again once "
                              "that copy has ended. %2")
            .arg(held, ends());
    // One nobody keeps locked may still run there: the locks of a copy on
    // another computer need not reach this one (a disk shared over the
    // network may keep them on each computer alone, and the computer that
    // shares its own disk does not see them as this copy looks), so whether
    // it still runs cannot be known from here, and the user decides.
    return QStringLiteral("%1\n\nOnly one copy of Mensaro can use a database at a time, and this one cannot tell "
                          "whether that copy is still running. %2 %3")
        .arg(held,
             whatToDo(file, QStringLiteral("If it is not (that computer was switched off while Mensaro ran, say)"),
                      deleteIt, QStringLiteral("the lock file \"%1\"").arg(file)),
             ends());
}

// The lock's contents, as every copy of Mensaro writes them (QLockFile's
// own): the process's number, the name of its program file, the computer's
// name, its unique ID and the ID of its start, a line each.
QByteArray lockContents()
{
    const qint64 pid = ::getpid();
    return QByteArray::number(pid) + '\n' + programOf(pid).toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// Makes the lock file where there is none, and locks it before writing it,
// so that no start takes it for one of a copy that no longer runs; 0 with
// the file kept open in `held`, or why it could not be made (EEXIST:
// another copy made one first). Nothing at the path is ever opened.
int make(const QByteArray &path, OpenFile &held)
{
    OpenFile made(::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    if (made.fd() < 0)
        return errno;
    // Locked by another, or no longer at its path, only where a start took
    // it for one that a copy left empty as it ended (this copy was held up
    // for seconds between making and locking it): that start makes a lock
    // of its own in its place, which is looked at next. Where the disk
    // keeps no such locks, the lock is made without.
    if (::flock(made.fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return EEXIST;
    if (!stillAt(made.fd(), path.constData()))
        return EEXIST;
    // Readable by every user, whatever this user's umask: another user's
    // start tells this copy from one that no longer runs, and names it, only
    // by opening its lock. It holds nothing that user cannot see otherwise.
    struct stat mine{};
    if (::fstat(made.fd(), &mine) == 0 && (mine.st_mode & 0444) != 0444)
        ::fchmod(made.fd(), (mine.st_mode & 07777) | 0444);
    int err = plainfile::writeAll(made.fd(), lockContents());
    if (!err)
        err = plainfile::flush(made.fd());
    if (err) {
        ::unlink(path.constData()); // while it is still locked
        return err;
    }
    held = std::move(made);
    return 0;
}

} // namespace

DatabaseLock::DatabaseLock(const QString &databasePath) : m_database(databasePath) {}

DatabaseLock::~DatabaseLock()
{
    if (m_held < 0)
        return;
    // Deleted while it is still locked, and only while its path still leads
    // to it: a lock file that nobody keeps locked is taken over at once, as
    // one of a copy that no longer runs, and the lock made in its place
    // must not be deleted by the copy that is ending.
    const OpenFile held(m_held);
    if (stillAt(held.fd(), m_file.constData()))
        ::unlink(m_file.constData());
}

QString DatabaseLock::fileFor(const QString &databasePath)
{
    // Beside the file itself, whatever folder or link it was reached by.
    const QString real = QFileInfo(databasePath).canonicalFilePath();
    return (real.isEmpty() ? QFileInfo(databasePath).absoluteFilePath() : real) + QStringLiteral(".lock");
}

DatabaseLock::Outcome DatabaseLock::take()
{
    const QString file = fileFor(m_database);
    const QByteArray native = QFile::encodeName(file);
    const QDeadlineTimer wait(kWaitMs);
    // Something that is no lock at the lock file's path is named before
    // anything else is done.
    const auto refused = [&](const Seen &seen) {
        if (seen.notALock.isEmpty())
            return false;
        m_why = notALockText(m_database, file, seen.notALock, seen.removeIt);
        return true;
    };
    for (int freed = 0;;) {
        const bool over = wait.hasExpired();
        Seen seen = look(file);
        if (refused(seen))
            return Outcome::NotMade;
        // The lock is made where there is none, and in the place of one of
        // a copy that no longer runs that nobody keeps locked, once this
        // copy has deleted it (where this user may not, the user is told
        // who can). On a disk that keeps no file locks none is taken over:
        // nothing would keep two starts from deleting the lock file at once,
        // one of them the lock the other has just made.
        if (seen.kind == Seen::Gone ||
            (seen.kind == Seen::Ended && seen.hold == Hold::Free && takeOver(native, seen.file))) {
            OpenFile made;
            const int err = make(native, made);
            if (!err) {
                m_file = native;
                m_held = made.release();
                return Outcome::Taken;
            }
            // EEXIST: another copy made one first, which is looked at next.
            if (err != EEXIST) {
                m_why = notMadeText(m_database, file, err);
                return Outcome::NotMade;
            }
        }
        if (!over) {
            QThread::msleep(kLookMs);
            continue;
        }
        // The copy that held it has ended since it was tried: its lock is
        // free, and nobody is told to delete a file that is gone. A lock
        // that keeps coming and going is told as it was last seen.
        const Seen last = look(file);
        if (refused(last))
            return Outcome::NotMade;
        if (last.kind == Seen::Gone && ++freed <= kLooksAfter)
            continue;
        m_why = heldText(m_database, file, last);
        return Outcome::Held;
    }
}

} // namespace db
