#include "desktop_open.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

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

} // namespace desktop

namespace {
// xdg-mime only reads the desktop's settings; it ends within this or is stopped.
constexpr int kQueryMs = 5000;
} // namespace

DesktopShell::DesktopShell(QProcessEnvironment env, int waitMs) : m_env(std::move(env)), m_waitMs(waitMs) {}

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
    // The first line, without parameters ("text/plain; charset=us-ascii").
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return out.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(';'), 0, 0).trimmed();
}

QString DesktopShell::defaultProgram(const desktop::Target &t) const
{
    const QString xdgMime = findTool(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    // The type as xdg-open itself finds it: a file's from its contents, an
    // address's from its scheme.
    const QString type = t.isAddress ? QStringLiteral("x-scheme-handler/") + t.location.section(u':', 0, 0).toLower()
                                     : query(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), t.location});
    if (type.isEmpty())
        return {};
    return query(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
}

void DesktopShell::run(const QString &xdgOpen, const QString &location, desktop::Answers &a) const
{
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    if (!desktop::awaitOpener(a)) {
        p.setProgram(xdgOpen);
        p.setArguments({location});
        a.run = p.startDetached() ? desktop::Answers::Run::Started : desktop::Answers::Run::NotStarted;
        return;
    }
    // Detached too, so that a program it runs outlives this call and this
    // program; a shell around it writes its exit status to a file, which is
    // read until the wait is over.
    QTemporaryDir dir;
    if (!dir.isValid())
        return;
    const QString status = dir.filePath(QStringLiteral("status"));
    p.setProgram(QStringLiteral("/bin/sh"));
    p.setArguments({QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\"; echo $? >\"$2\""), xdgOpen, location, status});
    if (!p.startDetached())
        return;
    a.run = desktop::Answers::Run::StillRunning;
    const QDeadlineTimer deadline(m_waitMs);
    do {
        QFile f(status);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray text = f.readAll();
            if (text.endsWith('\n')) {
                a.run = desktop::Answers::Run::Ended;
                a.exitCode = text.trimmed().toInt();
                return;
            }
        }
        QThread::msleep(20);
    } while (!deadline.hasExpired());
}

OpenResult DesktopShell::open(const QString &target, const QString &dir)
{
    const desktop::Target t = desktop::describe(target, dir);
    desktop::Answers a;
    const QString xdgOpen = findTool(QStringLiteral("xdg-open"));
    a.openerInstalled = !xdgOpen.isEmpty();
    a.targetFound = t.isAddress || QFileInfo::exists(t.location);
    if (a.openerInstalled && a.targetFound) {
        a.defaultProgram = defaultProgram(t);
        run(xdgOpen, t.location, a);
    }
    const desktop::Verdict v = desktop::judge(a);
    return v == desktop::Verdict::Opened ? OpenResult{} : OpenResult{false, desktop::reason(v, t)};
}
