#include "sqlite_open_guard.h"
#include "plain_file.h"

#include <QFile>
#include <fcntl.h>
#include <sqlite3.h>

namespace openguard {

void keep(const Refusal &refusal);

namespace {
thread_local Watch *t_innermost = nullptr;

using SystemOpen = int (*)(const char *, int, int);
SystemOpen g_systemOpen = nullptr;

int openFilesOnly(const char *path, int flags, int mode)
{
    if (!(flags & O_NOFOLLOW))
        return g_systemOpen(path, flags, mode);
    QString what;
    const int fd = plainfile::open(path, flags, mode_t(mode), &what);
    if (!what.isEmpty())
        keep({QFile::decodeName(path), what});
    return fd;
}

[[maybe_unused]] const bool kInPlace = [] {
    sqlite3_vfs *system = sqlite3_vfs_find("unix");
    if (!system || system->iVersion < 3 || !system->xGetSystemCall)
        return false;
    g_systemOpen = reinterpret_cast<SystemOpen>(system->xGetSystemCall(system, "open"));
    return g_systemOpen &&
           system->xSetSystemCall(system, "open", reinterpret_cast<sqlite3_syscall_ptr>(openFilesOnly)) == SQLITE_OK;
}();
} // namespace

void keep(const Refusal &refusal)
{
    if (t_innermost)
        t_innermost->m_met = refusal;
}

Watch::Watch() : m_outer(t_innermost) { t_innermost = this; }

Watch::~Watch() { t_innermost = m_outer; }

Refusal Watch::met() { return t_innermost ? t_innermost->m_met : Refusal{}; }

} // namespace openguard
