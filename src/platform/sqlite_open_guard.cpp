/*
 * Installs two hooks into SQLite while statics are initialised, before SQLite is first used, and
 * hands what they see to the innermost Watch on the current thread. The log hook parses SQLite's
 * operating-system error lines into a SystemFailure. openFilesOnly sends opens that carry
 * O_NOFOLLOW through plainfile::open and records any Refusal. Watches form a stack for each thread
 * through m_outer: each constructor pushes and each destructor pops, so they must end in the
 * reverse of the order they began. Each new record overwrites the last, so a Watch holds only the
 * latest of each kind.
 */
#include "sqlite_open_guard.h"
#include "plain_file.h"

#include <QFile>
#include <fcntl.h>
#include <sqlite3.h>
#include <string_view>

namespace openguard {

void keep(const Refusal &refusal);
void keep(const SystemFailure &failure);

namespace {
thread_local Watch *t_innermost = nullptr;

// "os_unix.c:4812: (28) write(/folder/ingredient.mdb-shm) - No space left on device"
void logHook(void *, int, const char *msg)
{
    // A null message counts as empty and fails the "os_" check.
    const std::string_view m(msg ? msg : "");
    if (m.substr(0, 3) != "os_")
        return;
    // For "os_unix.c:4812: (28) write(/folder/x-shm) - No space…", open is at ": (", close at the
    // ") " after 28, call at the "(" after "write", and end at the last ") - ".
    const size_t open = m.find(": (");
    const size_t close = open == std::string_view::npos ? open : m.find(") ", open);
    const size_t call = close == std::string_view::npos ? close : m.find('(', close + 2);
    const size_t end = call == std::string_view::npos ? call : m.rfind(") - ");
    // Also rejects a line whose last ") - " lies before the call's parenthesis.
    if (end == std::string_view::npos || end <= call)
        return;
    SystemFailure f;
    // Only digits are added up, so "(28)" gives 28.
    for (size_t i = open + 3; i < close; ++i)
        if (m[i] >= '0' && m[i] <= '9')
            f.err = f.err * 10 + (m[i] - '0');
    const std::string_view file = m.substr(call + 1, end - call - 1);
    f.file = QString::fromUtf8(file.data(), qsizetype(file.size()));
    keep(f);
}

// SQLite takes its log only before it is first used, and finding its
// system calls below is a use: the log is set first.
[[maybe_unused]] const bool kLogHooked = sqlite3_config(SQLITE_CONFIG_LOG, logHook, nullptr) == SQLITE_OK;

using SystemOpen = int (*)(const char *, int, int);
SystemOpen g_systemOpen = nullptr;

int openFilesOnly(const char *path, int flags, int mode)
{
    // Only SQLite's own database files are opened with O_NOFOLLOW; every other open goes straight
    // to the saved system call.
    if (!(flags & O_NOFOLLOW))
        return g_systemOpen(path, flags, mode);
    QString what;
    const int fd = plainfile::open(path, flags, mode_t(mode), &what);
    // The refusal is kept while fd stays -1; errno is ENXIO, so SQLite sees an ordinary open
    // failure.
    if (!what.isEmpty())
        keep({QFile::decodeName(path), what});
    return fd;
}

// xGetSystemCall and xSetSystemCall exist only from VFS version 3. Without them, or without a
// "unix" VFS, nothing is replaced and opens go unchecked. The original open is saved first so that
// forwarded calls reach it.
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
    // With no Watch standing, what SQLite met is dropped.
    if (t_innermost)
        t_innermost->m_met = refusal;
}

void keep(const SystemFailure &failure)
{
    if (t_innermost)
        t_innermost->m_failed = failure;
}

Watch::Watch() : m_outer(t_innermost) { t_innermost = this; }

Watch::~Watch() { t_innermost = m_outer; }

// Static: it reads the innermost Watch on the thread, not a particular object.
Refusal Watch::met() { return t_innermost ? t_innermost->m_met : Refusal{}; }

SystemFailure Watch::failed() { return t_innermost ? t_innermost->m_failed : SystemFailure{}; }

} // namespace openguard
