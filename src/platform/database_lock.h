#pragma once
// The lock file beside a database, held by the one running copy of Mensaro
// that uses the database, for as long as it runs: the copy keeps it locked
// (flock) from the moment it has made it until it has deleted it again. A
// copy that keeps its lock file locked runs, wherever it runs: on this
// computer, whatever process number it has (or shows, from another
// container), or on another (another container of its own name, or a
// computer sharing the disk). A lock left behind by a copy that ended
// without deleting it (it crashed or was killed) on this computer is taken
// over, where its folder lets this user delete it; so is an empty one that
// nobody keeps locked, left by a copy that ended as it made it. A lock from
// another computer that nobody keeps locked never is (whatever unique ID it
// carries: cloned computers share one), as the locks of a copy there need
// not reach this one, and this one cannot tell whether that copy still
// runs. Whether the copy of a lock of this computer still runs is judged
// once, and both the takeover and what the user is told follow it: only on
// a disk that keeps no such locks does its process tell (it exists, runs
// the program the lock names, and was started since the computer last
// started), and no lock is taken over there. Nothing but a file at the
// lock's path is ever opened (a link is named), and a file far larger than
// any lock is never read.
#include <QByteArray>
#include <QString>

namespace db {

class DatabaseLock {
public:
    explicit DatabaseLock(const QString &databasePath);
    ~DatabaseLock(); // deletes the lock file when it was taken
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    enum class Outcome {
        Taken,
        Held,    // another copy holds it: why() names the database, that copy and what to do
        NotMade, // the lock file could not be made: why() names the database, the lock file and the reason
                 // (something that is not a file at its path among them: it is never opened)
    };
    // Takes the lock, writing nothing but the lock file; waits a moment for
    // a copy that is just ending.
    Outcome take();
    QString why() const { return m_why; }

    // The lock file of a database: "ingredient.mdb.lock" beside it.
    static QString fileFor(const QString &databasePath);

private:
    QString m_database;
    QByteArray m_file; // the lock file, once taken
    int m_held = -1;   // the lock file, kept open and locked while it is held
    QString m_why;
};

} // namespace db
