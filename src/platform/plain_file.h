#pragma once
// The files Mensaro opens beside its database lie in a folder that others
// may write as well. Whatever lies at such a path that is not a file (a
// named pipe, a socket, a device, a folder, or a link to one) is named and
// never opened: opening a named pipe waits for a writer for ever, and a
// device may do anything at all when it is opened.
#include <QString>
#include <sys/types.h>

namespace plainfile {

// What lies at the path when it is neither a file nor a link to one ("is a
// named pipe (FIFO)", "is a link to "/x/pipe", which is a named pipe
// (FIFO)"); empty for a file, a link to one, a link that leads nowhere or
// nothing at all. Never opens it.
QString notAFile(const QString &path);

// ::open(path, flags, mode), for a file only (or a file it creates). What
// notAFile names is refused before anything opens it; what is put there in
// between is neither waited for (the open does not block) nor kept open.
// Either way the result is -1 with errno ENXIO and *found says what lies
// there; on any other failure *found is left empty and errno is open's.
int open(const char *path, int flags, mode_t mode, QString *found = nullptr);

} // namespace plainfile
