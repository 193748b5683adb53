#include "desktop_open.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    // xdg-open's exit status: 2 the file is missing; any other failure
    // (3 no method, 4 the desktop's tool failed) means nothing took it.
    if (a.exitCode == 0)
        return Verdict::Opened;
    return a.exitCode == 2 ? Verdict::NotFound : Verdict::NoProgram;
}

QString reason(Verdict v, const Target &t)
{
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
        return QStringLiteral("The desktop's opener xdg-open could not be started.");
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
// xdg-mime only reads the desktop's settings; it ends within this or is stopped.
constexpr int kQueryMs = 5000;
// How often an awaited answer is looked for.
constexpr int kPollMs = 25;
} // namespace

// xdg-open runs detached, so that a program it runs outlives this program;
// a shell around it writes its exit status to a file of its own folder.
struct DesktopShell::Awaited {
    desktop::Target target;
    desktop::Answers answers;
    QTemporaryDir dir;
    QDeadlineTimer deadline;
    Failed failed;
    QString statusFile() const { return dir.filePath(QStringLiteral("status")); }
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

QString DesktopShell::query(const QString &xdgMime, const QStringList &args) const
{
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(xdgMime, args);
    if (!p.waitForFinished(kQueryMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    // The first line that says something, without parameters ("text/plain;
    // charset=us-ascii").
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        if (const QString answer = line.section(QLatin1Char(';'), 0, 0).trimmed(); !answer.isEmpty())
            return answer;
    return {};
}

QString DesktopShell::defaultProgram(const desktop::Target &t) const
{
    // Without a display xdg-open passes over the desktop's programs.
    if (m_env.value(QStringLiteral("DISPLAY")).isEmpty() && m_env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return {};
    const QString xdgMime = findTool(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    // The type as xdg-open itself finds it: a file's from its contents, an
    // address's from its scheme.
    const QString type = t.isAddress ? QStringLiteral("x-scheme-handler/") + t.location.section(u':', 0, 0).toLower()
                                     : query(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), t.location});
    if (type.isEmpty())
        return {};
    const QString program = query(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    return desktop::desktopFileInstalled(program, desktop::dataDirs(m_env)) ? program : QString();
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

bool DesktopShell::startAwaited(const QString &xdgOpen, const desktop::Target &t, Failed &failed)
{
    auto w = std::make_unique<Awaited>();
    if (!w->dir.isValid())
        return false;
    const QString script = QStringLiteral("\"$0\" \"$1\"; echo $? >\"$2\"");
    if (!startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, xdgOpen, t.location, w->statusFile()}))
        return false;
    w->target = t;
    w->answers.openerInstalled = true;
    w->answers.run = desktop::Answers::Run::StillRunning;
    w->deadline = QDeadlineTimer(m_waitMs);
    w->failed = std::move(failed);
    m_awaited.push_back(std::move(w));
    m_poll.start();
    return true;
}

void DesktopShell::poll()
{
    // The answers that came, and the waits that are over, leave the list
    // before any failure is told: telling one shows a message, in whose
    // event loop more may be opened.
    std::vector<std::unique_ptr<Awaited>> due;
    for (auto it = m_awaited.begin(); it != m_awaited.end();) {
        Awaited &w = **it;
        QFile f(w.statusFile());
        const QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (text.endsWith('\n')) {
            w.answers.run = desktop::Answers::Run::Ended;
            w.answers.exitCode = text.trimmed().toInt();
        } else if (!w.deadline.hasExpired()) {
            ++it;
            continue;
        }
        due.push_back(std::move(*it));
        it = m_awaited.erase(it);
    }
    if (m_awaited.empty())
        m_poll.stop();
    for (const auto &w : due)
        if (const desktop::Verdict v = desktop::judge(w->answers); v != desktop::Verdict::Opened && w->failed)
            w->failed(desktop::reason(v, w->target));
}

void DesktopShell::open(const QString &target, const QString &dir, Failed failed)
{
    const desktop::Target t = desktop::describe(target, dir);
    // Asked again while awaited: the first request answers for both.
    for (const auto &w : m_awaited)
        if (w->target.location == t.location)
            return;
    desktop::Answers a;
    const QString xdgOpen = findTool(QStringLiteral("xdg-open"));
    a.openerInstalled = !xdgOpen.isEmpty();
    a.targetFound = t.isAddress || QFileInfo::exists(t.location);
    if (a.openerInstalled && a.targetFound) {
        a.defaultProgram = defaultProgram(t);
        if (desktop::awaitOpener(a) && startAwaited(xdgOpen, t, failed))
            return; // told when the answer comes
        // Where no answer can be awaited, xdg-open is left to it.
        a.run = startDetached(xdgOpen, {t.location}) ? desktop::Answers::Run::Started
                                                     : desktop::Answers::Run::NotStarted;
    }
    if (const desktop::Verdict v = desktop::judge(a); v != desktop::Verdict::Opened && failed)
        failed(desktop::reason(v, t));
}
