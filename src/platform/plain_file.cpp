#include "plain_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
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

} // namespace

QString notAFile(const QString &path, Links links) { return notAFile(QFile::encodeName(path).constData(), links); }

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

} // namespace plainfile
