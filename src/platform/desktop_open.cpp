#include "desktop_open.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace desktop {

namespace {

QString programFor(const QString &location, bool isAddress)
{
    if (isAddress)
        return QStringLiteral("web browser");
    const QString suffix = QFileInfo(location).suffix().toLower();
    if (suffix == u"pdf")
        return QStringLiteral("PDF viewer");
    if (suffix == u"xlsx" || suffix == u"xls" || suffix == u"ods" || suffix == u"csv")
        return QStringLiteral("spreadsheet program");
    if (suffix == u"avi" || suffix == u"mp4" || suffix == u"mpg" || suffix == u"mpeg")
        return QStringLiteral("video player");
    return QStringLiteral("program for this kind of file");
}

} // namespace

Target describe(const QString &target, const QString &dir)
{
    Target t;
    t.isAddress = target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                  target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    t.location = t.isAddress ? target : QFileInfo(dir.isEmpty() ? target : QDir(dir).filePath(target)).absoluteFilePath();
    t.program = programFor(t.location, t.isAddress);
    return t;
}

bool awaitOpener(const Answers &a) { return a.defaultProgram.isEmpty(); }

Verdict judge(const Answers &a)
{
    if (!a.openerInstalled)
        return Verdict::NoOpener;
    if (!a.targetFound)
        return Verdict::NotFound;
    switch (a.run) {
    case Answers::Run::NotStarted:
        return Verdict::OpenerFailed;
    case Answers::Run::Started:
    case Answers::Run::StillRunning:
        return Verdict::Opened;
    case Answers::Run::Ended:
        break;
    }
    // xdg-open's exit status: 1 it refused its command line; 2 the file is
    // missing; 3 it found no method for the target (the desktop has no
    // program for it); 4 the desktop's tool, or the program it started,
    // failed; 5 this user may not read the file. 126 and 127 are the
    // shell's: it could not run xdg-open; above 128, a signal ended it.
    switch (a.exitCode) {
    case 0: return Verdict::Opened;
    case 1: return Verdict::Refused;
    case 2: return Verdict::NotFound;
    case 3: return Verdict::NoProgram;
    case 4: return Verdict::ActionFailed;
    case 5: return Verdict::NotReadable;
    case 126:
    case 127: return Verdict::OpenerFailed;
    default: break;
    }
    return a.exitCode > 128 && a.exitCode <= 128 + SIGRTMAX ? Verdict::Killed : Verdict::OtherStatus;
}

QString reason(Verdict v, const Target &t, const QString &opener, int status)
{
    // xdg-open, with the file it was run from where that is known.
    const QString xdgOpen = opener.isEmpty() ? QStringLiteral("xdg-open") : QStringLiteral("xdg-open (\"%1\")").arg(opener);
    switch (v) {
    case Verdict::Opened:
        return {};
    case Verdict::NoOpener:
        return QStringLiteral("The desktop's opener xdg-open (package xdg-utils), which hands files and web "
                              "addresses to the desktop's programs, is not installed.");
    case Verdict::NotFound:
        return QStringLiteral("The file is not there.");
    case Verdict::NoProgram:
        return QStringLiteral("The desktop has no %1 to open it.").arg(t.program);
    case Verdict::OpenerFailed:
        return QStringLiteral("The desktop's opener %1 could not be run.").arg(xdgOpen);
    case Verdict::Refused:
        return QStringLiteral("The desktop's opener %1 refused the request as wrongly made: it is not the one of "
                              "the package xdg-utils, or it is damaged. Reinstalling xdg-utils puts it right.")
            .arg(xdgOpen);
    case Verdict::ActionFailed:
        return QStringLiteral("The desktop tried to open it, and that failed: it may have no %1 for it, or its "
                              "program reported an error.")
            .arg(t.program);
    case Verdict::NotReadable:
        return QStringLiteral("You have no permission to read the file.");
    case Verdict::Killed: {
        const int signal = status - 128;
        const char *name = ::strsignal(signal);
        return QStringLiteral("The desktop's opener %1 was ended by signal %2 (%3) before it opened it; try again.")
            .arg(xdgOpen)
            .arg(signal)
            .arg(name ? QString::fromLocal8Bit(name) : QStringLiteral("unknown"));
    }
    case Verdict::OtherStatus:
        return QStringLiteral("The desktop's opener %1 ended with the exit status %2 without opening it.")
            .arg(xdgOpen)
            .arg(status);
    }
    return {};
}

QStringList dataDirs(const QProcessEnvironment &env)
{
    QString home = env.value(QStringLiteral("XDG_DATA_HOME"));
    if (home.isEmpty())
        home = env.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    QString system = env.value(QStringLiteral("XDG_DATA_DIRS"));
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    return QStringList{home} + system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

bool desktopFileInstalled(const QString &name, const QStringList &dataDirs)
{
    if (!name.endsWith(QLatin1String(".desktop")) || name.contains(QLatin1Char('/')))
        return false;
    // A desktop file's name is its path below "applications", with a "-"
    // for each folder between ("kde4-okular.desktop": kde4/okular.desktop).
    QStringList paths{name};
    QString path = name;
    for (qsizetype i = path.indexOf(u'-'); i >= 0; i = path.indexOf(u'-', i + 1)) {
        path[i] = u'/';
        paths << path;
    }
    for (const QString &dir : dataDirs)
        for (const QString &p : paths)
            if (QFileInfo::exists(dir + QStringLiteral("/applications/") + p))
                return true;
    return false;
}

} // namespace desktop

namespace {
// xdg-mime only reads the desktop's settings; it ends within this or is
// stopped, which counts as no answer.
constexpr int kQueryMs = 5000;
// How often an awaited answer is looked for.
constexpr int kPollMs = 25;

// The first line of a query's answer that says something, without
// parameters ("text/plain; charset=us-ascii"); empty where it failed.
QString answerOf(QProcess &query)
{
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    const QStringList lines = QString::fromLocal8Bit(query.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        if (const QString answer = line.section(QLatin1Char(';'), 0, 0).trimmed(); !answer.isEmpty())
            return answer;
    return {};
}
} // namespace

// One target on its way to the desktop: first the desktop is asked, without
// waiting, which program it keeps for the target's type (each xdg-mime
// query answers through the event loop); then xdg-open is left to it, or,
// where no program was named, it runs detached, so that a program it runs
// outlives this program, and a shell around it writes its exit status to a
// file of its own folder, awaited for a bounded time.
struct DesktopShell::Request {
    desktop::Target target;
    desktop::Answers answers;
    Failed failed;
    QString xdgOpen, xdgMime;
    QString type;              // the target's type, once known
    QProcess *query = nullptr; // the xdg-mime query under way
    std::unique_ptr<QTemporaryDir> dir; // set once xdg-open's answer is awaited
    QDeadlineTimer deadline;
    QString statusFile() const { return dir->filePath(QStringLiteral("status")); }
    ~Request()
    {
        if (query) {
            QObject::disconnect(query, nullptr, nullptr, nullptr);
            query->kill();
            query->deleteLater();
        }
    }
};

DesktopShell::DesktopShell(QProcessEnvironment env, int waitMs) : m_env(std::move(env)), m_waitMs(waitMs)
{
    m_poll.setInterval(kPollMs);
    QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { poll(); });
}

DesktopShell::~DesktopShell() = default;

QString DesktopShell::findTool(const QString &name) const
{
    const QStringList path = m_env.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return path.isEmpty() ? QString() : QStandardPaths::findExecutable(name, path);
}

void DesktopShell::ask(Request *r, const QStringList &args)
{
    auto *query = new QProcess;
    r->query = query;
    query->setProcessEnvironment(m_env);
    query->setStandardInputFile(QProcess::nullDevice());
    query->setStandardErrorFile(QProcess::nullDevice());
    QTimer::singleShot(kQueryMs, query, [query] { query->kill(); });
    QObject::connect(query, &QProcess::finished, query, [this, r, query] { answered(r, answerOf(*query)); });
    QObject::connect(query, &QProcess::errorOccurred, query, [this, r](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            answered(r, {});
    });
    query->start(r->xdgMime, args);
}

void DesktopShell::answered(Request *r, const QString &answer)
{
    QObject::disconnect(r->query, nullptr, nullptr, nullptr);
    r->query->deleteLater(); // it is telling this now
    r->query = nullptr;
    if (r->type.isEmpty() && !answer.isEmpty()) {
        r->type = answer;
        ask(r, {QStringLiteral("query"), QStringLiteral("default"), r->type});
        return;
    }
    if (!r->type.isEmpty() && desktop::desktopFileInstalled(answer, desktop::dataDirs(m_env)))
        r->answers.defaultProgram = answer;
    proceed(r);
}

bool DesktopShell::startDetached(const QString &program, const QStringList &args) const
{
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setProgram(program);
    p.setArguments(args);
    return p.startDetached();
}

bool DesktopShell::startAwaited(Request &r)
{
    r.dir = std::make_unique<QTemporaryDir>();
    if (!r.dir->isValid())
        return false;
    const QString script = QStringLiteral("\"$0\" \"$1\"; echo $? >\"$2\"");
    if (!startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, r.xdgOpen, r.target.location,
                                                    r.statusFile()}))
        return false;
    r.answers.run = desktop::Answers::Run::StillRunning;
    r.deadline = QDeadlineTimer(m_waitMs);
    m_poll.start();
    return true;
}

void DesktopShell::proceed(Request *r)
{
    if (desktop::awaitOpener(r->answers) && startAwaited(*r))
        return; // told when the answer comes
    // Where no answer can be awaited, xdg-open is left to it.
    r->dir.reset();
    r->answers.run = startDetached(r->xdgOpen, {r->target.location}) ? desktop::Answers::Run::Started
                                                                     : desktop::Answers::Run::NotStarted;
    const auto it = std::find_if(m_requests.begin(), m_requests.end(), [r](const auto &q) { return q.get() == r; });
    std::vector<std::unique_ptr<Request>> done;
    done.push_back(std::move(*it));
    m_requests.erase(it);
    tell(done);
}

void DesktopShell::tell(const std::vector<std::unique_ptr<Request>> &done)
{
    // The requests told have left the list: telling one shows a message,
    // in whose event loop more may be opened.
    for (const auto &r : done)
        if (const desktop::Verdict v = desktop::judge(r->answers); v != desktop::Verdict::Opened && r->failed)
            r->failed(desktop::reason(v, r->target, r->xdgOpen, r->answers.exitCode));
}

void DesktopShell::poll()
{
    std::vector<std::unique_ptr<Request>> due;
    bool awaited = false;
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        Request &r = **it;
        if (!r.dir) { // the desktop is still being asked
            ++it;
            continue;
        }
        QFile f(r.statusFile());
        const QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (text.endsWith('\n')) {
            r.answers.run = desktop::Answers::Run::Ended;
            r.answers.exitCode = text.trimmed().toInt();
        } else if (!r.deadline.hasExpired()) {
            awaited = true;
            ++it;
            continue;
        }
        due.push_back(std::move(*it));
        it = m_requests.erase(it);
    }
    if (!awaited)
        m_poll.stop();
    tell(due);
}

void DesktopShell::open(const QString &target, const QString &dir, Failed failed)
{
    auto r = std::make_unique<Request>();
    r->target = desktop::describe(target, dir);
    // Asked again while under way: the first request answers for both.
    for (const auto &q : m_requests)
        if (q->target.location == r->target.location)
            return;
    r->failed = std::move(failed);
    r->xdgOpen = findTool(QStringLiteral("xdg-open"));
    r->answers.openerInstalled = !r->xdgOpen.isEmpty();
    r->answers.targetFound = r->target.isAddress || QFileInfo::exists(r->target.location);
    std::vector<std::unique_ptr<Request>> done;
    if (!r->answers.openerInstalled || !r->answers.targetFound) {
        done.push_back(std::move(r));
        tell(done); // at once
        return;
    }
    // Without a display xdg-open passes over the desktop's programs.
    if (!m_env.value(QStringLiteral("DISPLAY")).isEmpty() || !m_env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        r->xdgMime = findTool(QStringLiteral("xdg-mime"));
    Request *request = r.get();
    m_requests.push_back(std::move(r));
    if (request->xdgMime.isEmpty()) {
        proceed(request);
        return;
    }
    // The type as xdg-open itself finds it: a file's from its contents, an
    // address's from its scheme.
    if (request->target.isAddress) {
        request->type = QStringLiteral("x-scheme-handler/") + request->target.location.section(u':', 0, 0).toLower();
        ask(request, {QStringLiteral("query"), QStringLiteral("default"), request->type});
    } else {
        ask(request, {QStringLiteral("query"), QStringLiteral("filetype"), request->target.location});
    }
}
