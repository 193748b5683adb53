#pragma once
// Steps of a test that must run in another process: a second running copy
// of the program, or a process that sees a disk of its own. A test program
// started with MENSARO_TEST_ROLE set runs that role (registered with a
// static ChildRole in the test's own file) instead of its tests, and exits
// with the role's result.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class QProcess;

struct ChildRole {
    ChildRole(const char *name, int (*run)());
};

// Runs the role MENSARO_TEST_ROLE names, when it is set (the shared main
// calls this); false when no role is set. With MENSARO_TEST_NO_FILE_LOCKS
// set as well, the role runs as on a disk that keeps no file locks: every
// flock() it makes fails; with MENSARO_TEST_FULL_AT_FLUSH, as on a disk
// that is full and says so only when what was written is flushed: every
// fsync() and fdatasync() fails with ENOSPC.
bool runChildRole(int *exitCode);

// The running test program (to start it again in a role).
QString testProgram();

// The environment of a child in `role`, with the values given added.
QProcessEnvironment roleEnvironment(const QString &role, const QStringList &assignments = {});

// How a process that a test started ended.
struct Ending {
    enum How {
        Exited,     // it ended by itself, with `code`
        Crashed,    // a signal ended it: `code` is the signal
        Hung,       // it had not ended at its deadline, and was killed then
        NotStarted, // it could not be started
    } how = NotStarted;
    int code = 0;
    QString output; // what it wrote to its standard output and was not read before
    QString errors; // what it wrote to its standard error
};

// Waits for a started process to end, at most `deadlineMs`; one that has
// ended already (while the test read what it said) is judged as it ended.
Ending awaitEnding(QProcess &process, int deadlineMs = 30000);

// Passes when the process ended by itself with `code`; any other ending (a
// crash, a hang, another code) fails, saying which it was.
::testing::AssertionResult endedWith(const Ending &ending, int code);

// Whether the process set up in `setUp` (its program, arguments and
// environment: this test program in a role, perhaps started through
// setpriv or unshare) can run here at all: the same command runs first in a
// role that only says that it runs and that it can read the database of
// MENSARO_FOLDER, where that is set. A test decides with it, before a case
// starts, whether the case can run here; once the case has started, how it
// ends is the case's result. `why` says what stopped it.
bool canRun(const QProcess &setUp, QString *why);
