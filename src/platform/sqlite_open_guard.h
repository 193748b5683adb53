#pragma once
// SQLite opens a database's own files (the file itself, its rollback
// journal, its write-ahead log and that log's index) whenever it needs
// them, long after the connection was opened, and with O_NOFOLLOW; only the
// folder it flushes and its source of random numbers without. The guard,
// put in place before SQLite opens anything, opens each of those files only
// when it is a file, or nothing is there yet (plainfile::open): anything
// else at such a path, a link to whatever it may lead, is never opened, and
// SQLite is told that it could not be opened.
//
// What SQLite met during a call (a file the guard refused, and the last
// system call that failed, which SQLite's log names with its file and error
// number where its own result names neither) is kept by the Watch standing
// on the thread, so that a failure is named by what its own call met: what
// is met where no Watch stands (a call whose failure is of no account, such
// as the removal of a write-ahead log as a connection closes) is kept by
// none.
#include <QString>

namespace openguard {

// A file SQLite was kept from opening: its path, and what lies there ("is
// a named pipe (FIFO)").
struct Refusal {
    QString path, what;
    bool isEmpty() const { return path.isEmpty(); }
};

// A system call that failed within SQLite: its error number and the file
// ("write(/folder/ingredient.mdb-shm) - No space left on device" gives
// ENOSPC and "/folder/ingredient.mdb-shm").
struct SystemFailure {
    int err = 0;
    QString file;
};

// Stands for one call into SQLite whose failure is reported (a statement, a
// commit, a connection's opening), for as long as it lives: what SQLite
// met on this thread meanwhile is its own, where it is the innermost Watch
// that stands.
class Watch {
public:
    Watch();
    ~Watch();
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    // What the innermost Watch standing on this thread has met; empty where
    // none stands, or it met nothing.
    static Refusal met();
    static SystemFailure failed();

private:
    friend void keep(const Refusal &);
    friend void keep(const SystemFailure &);
    Watch *m_outer;
    Refusal m_met;
    SystemFailure m_failed;
};

} // namespace openguard
