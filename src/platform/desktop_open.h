#pragma once
// Opening a file or a web address with the program the desktop keeps for
// it, through the freedesktop.org tools: xdg-mime names the program the
// desktop keeps for a type, xdg-open starts it. Started alone, xdg-open
// cannot tell whether anything opened: it is running at once, whatever it
// then finds, and on a desktop it knows no tool of it runs the program
// itself and ends only when that program is closed. So the desktop is asked
// first; where it names no program, xdg-open may still find one (a browser
// named by $BROWSER, say), and its own answer is awaited for a bounded
// time, in the background: a failure ends it quickly, a program it started
// keeps it running.
#include "shell.h"

#include <QProcessEnvironment>
#include <QTimer>

#include <memory>
#include <vector>

namespace desktop {

// What a target asks of the desktop.
struct Target {
    QString location;       // the address, or the file's absolute path
    bool isAddress = false; // an http(s) address
    QString program;        // the kind of program that opens it, as the user calls it ("PDF viewer")
};
Target describe(const QString &target, const QString &dir);

// What the desktop answered about one target.
struct Answers {
    bool openerInstalled = false; // xdg-open lies on the PATH
    bool targetFound = true;      // the file is there (an address always is)
    QString defaultProgram;       // the desktop file the desktop keeps for the type; empty: none
    enum class Run {
        NotStarted,   // xdg-open could not be started
        Started,      // started and left to it (the desktop named a program)
        Ended,        // ended within the wait, with exitCode
        StillRunning, // still running when the wait was over: it runs what it found
    };
    Run run = Run::NotStarted;
    int exitCode = 0;
};

enum class Verdict {
    Opened,
    NoOpener,
    NotFound,
    NoProgram,
    OpenerFailed,
    Refused,      // xdg-open refused how it was called
    ActionFailed, // xdg-open tried, and the desktop's tool or program failed
    NotReadable,  // this user may not read the file
    Killed,       // xdg-open was ended by a signal
    OtherStatus,  // an exit status xdg-open does not document
};

// xdg-open's own answer is awaited only where the desktop names no program.
bool awaitOpener(const Answers &a);
Verdict judge(const Answers &a);

// Why the target did not open, as one sentence (empty for Opened); `opener`
// is xdg-open's path, where it was found, and `status` its exit status as
// the shell that awaited it tells it (128 + the signal's number for one
// ended by a signal).
QString reason(Verdict v, const Target &t, const QString &opener = {}, int status = 0);

// The folders the desktop's program files lie in ("applications" below
// each), as xdg-utils reads them from `env`.
QStringList dataDirs(const QProcessEnvironment &env);
// Whether the desktop file xdg-mime named lies in one of them; a default
// left behind by a program since removed names one that does not.
bool desktopFileInstalled(const QString &name, const QStringList &dataDirs);

} // namespace desktop

// The opener of the running program. Its tools and the programs they start
// see `env` (tests give a desktop of their own); `waitMs` bounds the wait
// for xdg-open's answer. The desktop is asked, and the answer awaited,
// without holding up the windows: they answer as usual meanwhile.
class DesktopShell : public Shell {
public:
    explicit DesktopShell(QProcessEnvironment env = QProcessEnvironment::systemEnvironment(), int waitMs = 3000);
    ~DesktopShell() override;
    // A target asked for again while it is under way (a second click) is
    // neither opened again nor told again.
    void open(const QString &target, const QString &dir, Failed failed) override;
    // Whether some target is under way: the desktop is being asked about
    // it, or xdg-open's answer is awaited.
    bool awaiting() const { return !m_requests.empty(); }

private:
    struct Request;
    QString findTool(const QString &name) const;
    void ask(Request *r, const QStringList &args);
    void answered(Request *r, const QString &answer);
    void proceed(Request *r);
    bool startDetached(const QString &program, const QStringList &args) const;
    bool startAwaited(Request &r);
    void poll();
    static void tell(const std::vector<std::unique_ptr<Request>> &done);

    QProcessEnvironment m_env;
    int m_waitMs;
    std::vector<std::unique_ptr<Request>> m_requests;
    QTimer m_poll;
};
