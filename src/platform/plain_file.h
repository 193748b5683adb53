#pragma once
// The files Mensaro opens beside its database lie in a folder that others
// may write as well. Whatever lies at such a path that is not a file (a
// named pipe, a socket, a device, a folder, or a link to one) is named and
// never opened: opening a named pipe waits for a writer for ever, and a
// device may do anything at all when it is opened. Where a file is made or
// written there, a link at its path is named as well, whatever it leads to:
// it could lead to any file of the user who writes, or to a path another
// user chose.
#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

namespace plainfile {

// How a link at the path counts: followed to what it leads to (a file
// reached through a link, as the database itself may be, passes), or named
// as something that is not a file, whatever it leads to.
enum class Links { Followed, Named };

// What lies at the path when it is not a file ("is a named pipe (FIFO)",
// "is a link to "/x/pipe", which is a named pipe (FIFO)"; with Links::Named
// also "is a link to "/x/file"" and "is a link to "/x/gone", which does
// not exist"); empty for a file, nothing at all, and with Links::Followed a
// link to a file or a link that leads nowhere. Never opens it.
QString notAFile(const QString &path, Links links = Links::Followed);

// ::open(path, flags, mode), for a file only (or a file it creates). What
// notAFile names is refused before anything opens it (with O_NOFOLLOW among
// the flags, a link too, as Links::Named names it); what is put there in
// between is neither waited for (the open does not block) nor kept open.
// Either way the result is -1 with errno ENXIO and *found says what lies
// there; on any other failure *found is left empty and errno is open's.
int open(const char *path, int flags, mode_t mode, QString *found = nullptr);

// Writes all the bytes at the start of the file open in `fd`; 0, or the
// error (ENOSPC where the disk takes no more).
int writeAll(int fd, const QByteArray &bytes);
// Has the disk take what was written to the file; 0, or the error. A disk
// that takes data only as it is flushed (a network disk that is full)
// refuses it then; one that keeps nothing to flush took it.
int flush(int fd);

// The name of a user, or the user's number where the system has no name.
QString userName(uid_t uid);

// Whether a folder with the sticky bit (a shared folder such as /tmp), of
// which `folder` is the status, keeps this user from deleting or replacing
// a file of the user `fileOwner` in it: only the file's owner and the
// folder's owner may, as the permission bits go (root is not asked about).
bool stickyKeepsFrom(const struct stat &folder, uid_t fileOwner);

// Puts `bytes` at the path as a whole, or changes nothing: they are written
// to a new file beside it, which then takes the place of the file there
// (keeping that file's permissions, and its owner and group where this user
// may give them). Nothing is ever written through a link, and nothing but
// a file (or nothing) at the path is replaced. Returns why the file could
// not be written, named as every file of the program is ("The file "X"
// could not be written: there is no space left on the disk."); empty when
// it was. A failure leaves the file that was there as it was, and nothing
// beside it.
QString replace(const QString &path, const QByteArray &bytes);

} // namespace plainfile
