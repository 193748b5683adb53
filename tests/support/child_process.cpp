/*
 * Runs test steps in child processes. Test files register named roles through static ChildRole
 * objects, and the shared main calls runChildRole before any test, so a process started with
 * MENSARO_TEST_ROLE runs that role and exits with its result. Tests build the child's environment
 * with roleEnvironment, start testProgram in it, and judge the child with awaitEnding and
 * endedWith. canRun first starts the same command in the says-it-runs role, to tell whether a case
 * can run on this machine at all.
 */
#include "child_process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace {
// Built on first use inside a function, so ChildRole objects constructed during static
// initialisation of any translation unit find the table ready.
QHash<QString, int (*)()> &roles()
{
    static QHash<QString, int (*)()> r;
    return r;
}
} // namespace

// A later registration under the same name replaces the earlier one.
ChildRole::ChildRole(const char *name, int (*run)()) { roles().insert(QString::fromLatin1(name), run); }

namespace {
// The role of canRun's first run.
int saysItRuns()
{
    const QString folder = qEnvironmentVariable("MENSARO_FOLDER");
    const QString database = folder + QStringLiteral("/ingredient.mdb");
    // With MENSARO_FOLDER unset or empty the database is not checked. A database that cannot be
    // read ends the role with 1 and says so, and canRun then reports that line.
    if (!folder.isEmpty() && !QFileInfo(database).isReadable()) {
        std::cout << "cannot read " << database.toStdString() << std::endl;
        return 1;
    }
    std::cout << "runs" << std::endl;
    return 0;
}
const ChildRole kSaysItRuns("says-it-runs", saysItRuns);
} // namespace

namespace {
// Makes every call of this process to the system call `nr`, and to `nr2`,
// fail with `err`, for good.
bool failing(long nr, long nr2, int err)
{
    // Loads the system call number. If it equals nr, the filter jumps one step ahead, past the nr2
    // test, to the errno return. Otherwise, if it equals nr2, it falls through to that return, and
    // else it skips to allow. With nr == nr2, as for flock, only that one call fails.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(nr), 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(nr2), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<__u32>(err) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    // No-new-privileges must be set first, so that a process without extra privileges may install
    // a filter. The result is false when either step fails, with errno left for the caller.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
} // namespace

bool runChildRole(int *exitCode)
{
    // Unset means an ordinary test run, and main goes on to the tests.
    const char *role = std::getenv("MENSARO_TEST_ROLE");
    if (!role)
        return false;
    // As on a disk that keeps no file locks; as on a (network) disk that is
    // full and says so only as what was written is flushed.
    if ((std::getenv("MENSARO_TEST_NO_FILE_LOCKS") && !failing(__NR_flock, __NR_flock, ENOLCK)) ||
        (std::getenv("MENSARO_TEST_FULL_AT_FLUSH") && !failing(__NR_fsync, __NR_fdatasync, ENOSPC))) {
        // The role never runs without the filters it asked for; its exit code is 2, as for an
        // unknown role.
        std::cout << "system calls cannot be made to fail here: " << std::strerror(errno) << std::endl;
        *exitCode = 2;
        return true;
    }
    // An unregistered name gives a null function and ends the process with 2.
    const auto run = roles().value(QString::fromLatin1(role));
    *exitCode = run ? run() : 2;
    return true;
}

QString testProgram() { return QCoreApplication::applicationFilePath(); }

QProcessEnvironment roleEnvironment(const QString &role, const QStringList &assignments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MENSARO_TEST_ROLE"), role);
    // Each assignment splits at its first '=', so "A=b=c" sets A to "b=c". An assignment with no
    // '=' sets a variable named by its whole text to an empty value.
    for (const QString &a : assignments)
        env.insert(a.section(u'=', 0, 0), a.section(u'=', 1));
    return env;
}

Ending awaitEnding(QProcess &process, int deadlineMs)
{
    Ending ending;
    // A process that has ended already (while a test read what it said)
    // has started, and its ending is there to judge.
    if (process.state() == QProcess::Starting)
        process.waitForStarted(deadlineMs);
    // A process that could not start keeps the NotStarted ending, with Qt's reason in errors.
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart) {
        ending.errors = process.errorString();
        return ending;
    }
    // Only a process still running is waited for; one that has ended already goes straight to its
    // exit status.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(deadlineMs)) {
        ending.how = Ending::Hung;
        process.kill();
        // The killed process is waited for without a limit, so it has ended before its output is
        // read. A Hung ending keeps code 0.
        process.waitForFinished(-1);
    } else {
        ending.how = process.exitStatus() == QProcess::CrashExit ? Ending::Crashed : Ending::Exited;
        ending.code = process.exitCode();
    }
    // Read only after the end, so everything still buffered is included.
    ending.output = QString::fromUtf8(process.readAllStandardOutput());
    ending.errors = QString::fromUtf8(process.readAllStandardError());
    return ending;
}

::testing::AssertionResult endedWith(const Ending &ending, int code)
{
    if (ending.how == Ending::Exited && ending.code == code)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failed = ::testing::AssertionFailure();
    switch (ending.how) {
    case Ending::Exited: failed << "it ended with " << ending.code << ", not " << code; break;
    case Ending::Crashed:
        // For a crash, the code is printed as a signal number, together with strsignal's name for
        // it.
        failed << "it was killed by signal " << ending.code << " (" << strsignal(ending.code) << ")";
        break;
    case Ending::Hung: failed << "it had not ended at its deadline"; break;
    case Ending::NotStarted: failed << "it could not be started"; break;
    }
    // Every failure ends with the output and the errors, so a failing test shows what the child
    // said.
    return failed << "; its output: \"" << ending.output.toStdString() << "\", its errors: \""
                  << ending.errors.toStdString() << "\"";
}

bool canRun(const QProcess &setUp, QString *why)
{
    QProcess first;
    QProcessEnvironment env = setUp.processEnvironment();
    // Inserting the role into an empty environment would leave the role as the child's only
    // variable, so the system environment is copied first.
    if (env.isEmpty())
        env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MENSARO_TEST_ROLE"), QStringLiteral("says-it-runs"));
    first.setProcessEnvironment(env);
    first.start(setUp.program(), setUp.arguments());
    const Ending ending = awaitEnding(first);
    const ::testing::AssertionResult ran = endedWith(ending, 0);
    // Both an exit with 0 and the exact line "runs" are needed; an exit 0 with other output still
    // fails. In that case why gets the trimmed output. Otherwise it gets the assertion's message,
    // such as "it ended with 1, not 0; its output: …".
    if (ran && ending.output == u"runs\n")
        return true;
    *why = QStringLiteral("%1 %2: %3")
               .arg(setUp.program(), setUp.arguments().join(u' '),
                    ran ? ending.output.trimmed() : QString::fromUtf8(ran.message()));
    return false;
}
