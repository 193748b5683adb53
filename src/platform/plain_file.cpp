#include "plain_file.h"
#include "db.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plainfile {

namespace {

// What lies at a path that is not a file: "a named pipe (FIFO)" and the like.
QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    return QStringLiteral("something other than a file");
}

QString notAFile(const char *native, Links links)
{
    struct stat st;
    if (::lstat(native, &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (!S_ISLNK(st.st_mode))
        return QStringLiteral("is %1").arg(kindOf(st.st_mode));
    const QString link =
        QStringLiteral("is a link to \"%1\"").arg(QFileInfo(QFile::decodeName(native)).symLinkTarget());
    const bool named = links == Links::Named;
    if (::stat(native, &st) != 0)
        return !named ? QString() : errno == ENOENT ? link + QStringLiteral(", which does not exist") : link;
    if (S_ISREG(st.st_mode))
        return named ? link : QString();
    return QStringLiteral("%1, which is %2").arg(link, kindOf(st.st_mode));
}

QString notAFileText(const QString &path, const QString &what)
{
    return QStringLiteral("The file \"%1\" could not be written: it %2, not a file, and was not opened. Delete or "
                          "move it and try again; nothing was changed.")
        .arg(path, what);
}

// A new file of its own name beside `path` ("ingredientfinder.csv.Xk3b9Q"),
// made with `mode` (as the umask leaves it); -1 with errno where none can
// be made.
int makeBeside(const QByteArray &path, mode_t mode, QByteArray *name)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0;; ++tries) {
        *name = path + '.';
        for (int i = 0; i < 6; ++i)
            *name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        // Never anything that is there already, a link among them.
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST || tries == 99)
            return fd;
    }
}

// Flushes and closes the file; 0, or the error. A disk that refuses the
// data only as the file is closed says so then.
int flushAndClose(int fd, int err)
{
    if (!err)
        err = flush(fd);
    if (::close(fd) != 0 && !err && errno != EINTR)
        err = errno;
    return err;
}

// Writes the bytes over the file at the path where the folder lets this
// user write it but not put another file in its place (another user's list
// in a shared folder that lets only a file's owner replace it, a folder this
// user may not write in). The disk first sets aside room for the whole
// list, so that a disk without it refuses before a byte of the earlier list
// changes; a disk that cannot set room aside leaves it as it was too, and
// `notReplaced` says why it could not be replaced instead.
QString overwrite(const QString &path, const QByteArray &bytes, const QString &notReplaced)
{
    QString what;
    const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0, &what);
    if (!what.isEmpty())
        return notAFileText(path, what);
    if (fd < 0)
        return errno == ENOENT ? notReplaced : db::fileNotWritten(path, errno);
    int err = 0;
    if (!bytes.isEmpty()) {
        int rc;
        while ((rc = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size()))) != 0 && errno == EINTR) {
        }
        err = rc != 0 ? errno : 0;
    }
    if (err) {
        ::close(fd);
        return err == EOPNOTSUPP || err == ENOSYS ? notReplaced : db::fileNotWritten(path, err);
    }
    err = writeAll(fd, bytes);
    if (!err && ::ftruncate(fd, off_t(bytes.size())) != 0)
        err = errno;
    err = flushAndClose(fd, err);
    return err ? db::fileNotWritten(path, err) : QString();
}

} // namespace

QString notAFile(const QString &path, Links links) { return notAFile(QFile::encodeName(path).constData(), links); }

int writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

int flush(int fd)
{
    if (::fdatasync(fd) != 0 && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    return 0;
}

QString userName(uid_t uid)
{
    struct passwd entry;
    struct passwd *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

bool stickyKeepsFrom(const struct stat &folder, uid_t fileOwner)
{
    const uid_t me = ::geteuid();
    return (folder.st_mode & S_ISVTX) && me != fileOwner && me != folder.st_uid;
}

int open(const char *path, int flags, mode_t mode, QString *found)
{
    const auto refuse = [found](const QString &what) {
        if (found)
            *found = what;
        errno = ENXIO;
        return -1;
    };
    const Links links = flags & O_NOFOLLOW ? Links::Named : Links::Followed;
    if (const QString what = notAFile(path, links); !what.isEmpty())
        return refuse(what);
    const int fd = ::open(path, flags | O_NONBLOCK, mode);
    if (fd < 0) {
        // A link put there in between, which the open did not follow.
        const int err = errno;
        if (err == ELOOP && links == Links::Named)
            if (const QString what = notAFile(path, links); !what.isEmpty())
                return refuse(what);
        errno = err;
        return fd;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(QStringLiteral("is %1").arg(kindOf(st.st_mode)));
    }
    if (!(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QString replace(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    // The file there: whether this user may write it, as the system judges
    // (its permissions, a disk mounted read-only), and what its
    // replacement keeps of it. Opening it changes nothing.
    QString what;
    struct stat old{};
    const int there = open(native.constData(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0, &what);
    if (!what.isEmpty())
        return notAFileText(path, what);
    if (there < 0 && errno != ENOENT)
        return db::fileNotWritten(path, errno);
    const bool existed = there >= 0;
    if (existed) {
        ::fstat(there, &old);
        ::close(there);
    }
    // Why the folder would not let the file there be replaced: a shared
    // folder such as /tmp lets only a file's owner and its own replace a
    // file.
    const auto notReplaced = [&](int err) {
        const QString folder = QFileInfo(path).absolutePath();
        struct stat dir{};
        if ((err == EPERM || err == EACCES) && ::stat(QFile::encodeName(folder).constData(), &dir) == 0 &&
            stickyKeepsFrom(dir, old.st_uid))
            return QStringLiteral("The file \"%1\" could not be written: it belongs to the user \"%2\", and the folder "
                                  "\"%3\" lets only a file's owner and the folder's owner replace it.")
                .arg(path, userName(old.st_uid), folder);
        return db::fileNotReplaced(path, err);
    };
    // A file the folder will not let this user replace, though the user may
    // write it, is written where it is.
    const auto folderRefused = [&](int err) { return existed && (err == EPERM || err == EACCES); };

    // Made for this user alone until it has the permissions of the file it
    // replaces: no one who may not read that list opens it in between, and
    // reads the new list through it.
    QByteArray name;
    const int fd = makeBeside(native, existed ? 0600 : 0666, &name);
    if (fd < 0) {
        const int err = errno;
        if (folderRefused(err))
            return overwrite(path, bytes, notReplaced(err));
        return existed ? notReplaced(err) : db::fileNotMade(path, err);
    }
    if (existed) {
        // Root's list stays the user's whose list it replaces; another user
        // keeps its group where that user belongs to it.
        struct stat made{};
        if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), old.st_gid);
        ::fchmod(fd, old.st_mode & 0777);
    }
    int err = flushAndClose(fd, writeAll(fd, bytes));
    if (!err && ::rename(name.constData(), native.constData()) == 0)
        return {};
    const bool written = !err;
    if (written)
        err = errno;
    ::unlink(name.constData());
    if (!written)
        return db::fileNotWritten(path, err);
    // What was put at the path since it was looked at (a folder), as before.
    if (const QString put = notAFile(native.constData(), Links::Named); !put.isEmpty())
        return notAFileText(path, put);
    if (folderRefused(err))
        return overwrite(path, bytes, notReplaced(err));
    return existed ? notReplaced(err) : db::fileNotMade(path, err);
}

} // namespace plainfile
