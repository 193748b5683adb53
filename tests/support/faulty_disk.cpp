/*
 * Puts a counting layer (a SQLite VFS) over the default one. Each file opened through it is a
 * header holding this layer's methods, followed by the system's own file. Every method passes on
 * to that system file, with two exceptions: syncs return success at once, and reads, memory-mapped
 * fetches and writes are first counted, so that the chosen call can fail instead. The counters are
 * one pair for the whole process, shared by every open file and every FaultyDisk, and failAt
 * resets both. The constructor sets the layer up and makes it the default for new connections; the
 * destructor makes the system's layer the default again.
 */
#include "faulty_disk.h"

#include <sqlite3.h>
#include <array>
#include <cstring>

namespace {

sqlite3_vfs *g_system = nullptr; // the layer wrapped
sqlite3_vfs g_faulty{};

// One counter per kind of call. It holds the calls counted since the last failAt, the number of
// the call that fails, the result that call gives (0 gives the call's own I/O error), and whether
// it has happened.
struct Counter {
    int count = 0, failAt = 0, result = 0;
    bool failed = false;
    // Counts one call; true when it is the one to fail.
    bool fails()
    {
        // count reaches 1 on the first call, so failAt 0 never matches. With failAt 3, calls 1 and
        // 2 pass and the third fails; calls 4 on pass again, since the count only grows.
        if (++count != failAt)
            return false;
        failed = true;
        return true;
    }
    // The result the failing call gives.
    int failure(int ioError) const { return result ? result : ioError; }
};
// Indexed by Op value: Read at 0, Write at 1.
std::array<Counter, 2> g_ops; // by FaultyDisk::Op

// A file of the layer: its own header, then the system's file.
struct File {
    // Must come first, so that a pointer to the File is also the pointer to the sqlite3_file that
    // SQLite handed over.
    sqlite3_file base;
    // The system's file starts right after this header, in the space that szOsFile reserves for
    // both.
    sqlite3_file *system() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

sqlite3_file *sys(sqlite3_file *f) { return reinterpret_cast<File *>(f)->system(); }

int xClose(sqlite3_file *f) { return sys(f)->pMethods->xClose(sys(f)); }
int xRead(sqlite3_file *f, void *buf, int n, sqlite3_int64 at)
{
    // A read that fails never reaches the system, so buf is left as it was.
    if (g_ops[FaultyDisk::Read].fails())
        return g_ops[FaultyDisk::Read].failure(SQLITE_IOERR_READ);
    return sys(f)->pMethods->xRead(sys(f), buf, n, at);
}
int xWrite(sqlite3_file *f, const void *buf, int n, sqlite3_int64 at)
{
    // A write that fails never reaches the system, so the file is left unchanged.
    if (g_ops[FaultyDisk::Write].fails())
        return g_ops[FaultyDisk::Write].failure(SQLITE_IOERR_WRITE);
    return sys(f)->pMethods->xWrite(sys(f), buf, n, at);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size) { return sys(f)->pMethods->xTruncate(sys(f), size); }
// Nothing is made durable (no test here cuts the power): a run takes no
// wait for the disk.
int xSync(sqlite3_file *, int) { return SQLITE_OK; }
int xFileSize(sqlite3_file *f, sqlite3_int64 *size) { return sys(f)->pMethods->xFileSize(sys(f), size); }
int xLock(sqlite3_file *f, int lock) { return sys(f)->pMethods->xLock(sys(f), lock); }
int xUnlock(sqlite3_file *f, int lock) { return sys(f)->pMethods->xUnlock(sys(f), lock); }
int xCheckReservedLock(sqlite3_file *f, int *out) { return sys(f)->pMethods->xCheckReservedLock(sys(f), out); }
int xFileControl(sqlite3_file *f, int op, void *arg) { return sys(f)->pMethods->xFileControl(sys(f), op, arg); }
int xSectorSize(sqlite3_file *f) { return sys(f)->pMethods->xSectorSize(sys(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return sys(f)->pMethods->xDeviceCharacteristics(sys(f)); }
int xShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return sys(f)->pMethods->xShmMap(sys(f), region, size, extend, out);
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags) { return sys(f)->pMethods->xShmLock(sys(f), offset, n, flags); }
void xShmBarrier(sqlite3_file *f) { sys(f)->pMethods->xShmBarrier(sys(f)); }
int xShmUnmap(sqlite3_file *f, int deleteFlag) { return sys(f)->pMethods->xShmUnmap(sys(f), deleteFlag); }
// A page read through the memory map is a read as well.
int xFetch(sqlite3_file *f, sqlite3_int64 at, int n, void **out)
{
    *out = nullptr;
    // out is cleared first, so a failing fetch hands back no page.
    if (g_ops[FaultyDisk::Read].fails())
        return g_ops[FaultyDisk::Read].failure(SQLITE_IOERR_READ);
    return sys(f)->pMethods->xFetch(sys(f), at, n, out);
}
int xUnfetch(sqlite3_file *f, sqlite3_int64 at, void *p) { return sys(f)->pMethods->xUnfetch(sys(f), at, p); }

// Version 3 covers the shared-memory methods used by the write-ahead log and the memory-mapped
// fetches. The fields follow the order of sqlite3_io_methods.
const sqlite3_io_methods kMethods = {
    3,     xClose,    xRead,         xWrite,  xTruncate,      xSync,    xFileSize,   xLock,  xUnlock,
    xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier,
    xShmUnmap, xFetch, xUnfetch,
};

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    sqlite3_file *s = sys(f);
    // Zeroed, so that the system's pMethods stays null when its open fails before setting it.
    std::memset(s, 0, size_t(g_system->szOsFile));
    const int rc = g_system->xOpen(g_system, name, s, flags, outFlags);
    // SQLite calls xClose on any file whose pMethods is set, even after a failed open. Following
    // the system's pointer therefore passes close on to exactly the files the system needs closed.
    f->pMethods = s->pMethods ? &kMethods : nullptr; // as the system's file: closed when it has methods
    return rc;
}

int xDelete(sqlite3_vfs *, const char *name, int) { return g_system->xDelete(g_system, name, 0); }

// Everything else is the system's own.
int xAccess(sqlite3_vfs *, const char *name, int flags, int *out) { return g_system->xAccess(g_system, name, flags, out); }
int xFullPathname(sqlite3_vfs *, const char *name, int n, char *out)
{
    return g_system->xFullPathname(g_system, name, n, out);
}
void *xDlOpen(sqlite3_vfs *, const char *name) { return g_system->xDlOpen(g_system, name); }
void xDlError(sqlite3_vfs *, int n, char *msg) { g_system->xDlError(g_system, n, msg); }
void (*xDlSym(sqlite3_vfs *, void *h, const char *sym))(void) { return g_system->xDlSym(g_system, h, sym); }
void xDlClose(sqlite3_vfs *, void *h) { g_system->xDlClose(g_system, h); }
int xRandomness(sqlite3_vfs *, int n, char *out) { return g_system->xRandomness(g_system, n, out); }
int xSleep(sqlite3_vfs *, int us) { return g_system->xSleep(g_system, us); }
int xCurrentTime(sqlite3_vfs *, double *out) { return g_system->xCurrentTime(g_system, out); }
int xGetLastError(sqlite3_vfs *, int n, char *out) { return g_system->xGetLastError(g_system, n, out); }
int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out) { return g_system->xCurrentTimeInt64(g_system, out); }

} // namespace

FaultyDisk::FaultyDisk()
{
    // The library is initialised before the default layer is looked up.
    sqlite3_initialize();
    // The layer is filled in once per process; later FaultyDisks reuse it, together with the
    // wrapped layer found the first time.
    if (!g_system) {
        g_system = sqlite3_vfs_find(nullptr);
        // Version 2 adds xCurrentTimeInt64 to version 1; the system-call methods of version 3 are
        // not offered.
        g_faulty.iVersion = 2;
        // Room for the header plus the system's file behind it, as File::system expects.
        g_faulty.szOsFile = int(sizeof(File)) + g_system->szOsFile;
        g_faulty.mxPathname = g_system->mxPathname;
        g_faulty.zName = "faulty-disk";
        g_faulty.xOpen = xOpen;
        g_faulty.xDelete = xDelete;
        g_faulty.xAccess = xAccess;
        g_faulty.xFullPathname = xFullPathname;
        g_faulty.xDlOpen = xDlOpen;
        g_faulty.xDlError = xDlError;
        g_faulty.xDlSym = xDlSym;
        g_faulty.xDlClose = xDlClose;
        g_faulty.xRandomness = xRandomness;
        g_faulty.xSleep = xSleep;
        g_faulty.xCurrentTime = xCurrentTime;
        g_faulty.xGetLastError = xGetLastError;
        g_faulty.xCurrentTimeInt64 = xCurrentTimeInt64;
    }
    // Starts with zeroed counters and no failure set.
    failAt(Read, 0);
    // The 1 makes this layer the default, so connections opened without a named layer use it.
    sqlite3_vfs_register(&g_faulty, 1);
}

FaultyDisk::~FaultyDisk()
{
    // Clears the counters, so a failure set in one test does not reach a later one.
    failAt(Read, 0);
    sqlite3_vfs_unregister(&g_faulty);
    // Registering the system's layer with 1 again makes it the default once more.
    sqlite3_vfs_register(g_system, 1);
}

void FaultyDisk::failAt(Op op, int k, int result)
{
    // Both counters restart together, so only one kind of call can be set to fail at a time. For
    // example, failAt(Write, 2, SQLITE_FULL) lets the first write through and gives SQLITE_FULL
    // for the second.
    g_ops = {};
    g_ops[op].failAt = k;
    g_ops[op].result = result;
}

int FaultyDisk::count(Op op) const { return g_ops[op].count; }

// True once either counter's failing call has happened since the last failAt.
bool FaultyDisk::failed() const { return g_ops[Read].failed || g_ops[Write].failed; }

// The name of the layer that the first FaultyDisk found as the default.
const char *FaultyDisk::systemLayer() { return g_system->zName; }
