// Opening files and addresses on the desktop: the verdict from what the
// desktop answers, and the real xdg-utils on a desktop of the test's own
// (its own PATH, data and config folders, no display server needed), where
// the only programs are the test's stand-ins, so that nothing real is ever
// started on a developer's desktop.
#include "platform/desktop_open.h"
#include "platform/workbook.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

using desktop::Answers;
using desktop::Verdict;

TEST(DesktopOpen, VerdictFromTheDesktopsAnswers)
{
    using Run = Answers::Run;
    struct Case {
        const char *what;
        Answers answers;
        bool awaited;
        Verdict verdict;
    } cases[] = {
        {"no xdg-open", {false, true, {}, Run::NotStarted, 0}, true, Verdict::NoOpener},
        {"no file", {true, false, {}, Run::NotStarted, 0}, true, Verdict::NotFound},
        {"a program named, started", {true, true, "viewer.desktop", Run::Started, 0}, false, Verdict::Opened},
        {"a program named, not started", {true, true, "viewer.desktop", Run::NotStarted, 0}, false,
         Verdict::OpenerFailed},
        {"none named, xdg-open found one", {true, true, {}, Run::Ended, 0}, true, Verdict::Opened},
        {"none named, one still open", {true, true, {}, Run::StillRunning, 0}, true, Verdict::Opened},
        {"none named, no method", {true, true, {}, Run::Ended, 3}, true, Verdict::NoProgram},
        {"none named, the desktop's tool failed", {true, true, {}, Run::Ended, 4}, true, Verdict::NoProgram},
        {"none named, the file went", {true, true, {}, Run::Ended, 2}, true, Verdict::NotFound},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(desktop::awaitOpener(c.answers), c.awaited);
        EXPECT_EQ(desktop::judge(c.answers), c.verdict);
    }
}

TEST(DesktopOpen, TheKindOfProgramATargetNeeds)
{
    const struct {
        const char *target, *dir, *location, *program;
    } cases[] = {
        {"https://updates.example.invalid/updates/", "", "https://updates.example.invalid/updates/", "web browser"},
        {"HTTP://example.invalid", "", "HTTP://example.invalid", "web browser"},
        {"help1.pdf", "/opt/mensaro/", "/opt/mensaro/help1.pdf", "PDF viewer"},
        {"/home/u/Documents/Mensaro/Grocery List.xlsx", "", "/home/u/Documents/Mensaro/Grocery List.xlsx",
         "spreadsheet program"},
        {"ingredientfinder.csv", "/opt/mensaro", "/opt/mensaro/ingredientfinder.csv", "spreadsheet program"},
        {"Video3.AVI", "/media/cd", "/media/cd/Video3.AVI", "video player"},
        {"/tmp/notes.xyz", "", "/tmp/notes.xyz", "program for this kind of file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        const desktop::Target t = desktop::describe(QString::fromUtf8(c.target), QString::fromUtf8(c.dir));
        EXPECT_EQ(t.location, QString::fromUtf8(c.location));
        EXPECT_EQ(t.program, QString::fromUtf8(c.program));
        EXPECT_EQ(t.isAddress, QString::fromUtf8(c.target).startsWith(u"http", Qt::CaseInsensitive));
    }
    const desktop::Target pdf = desktop::describe(QStringLiteral("/x/help1.pdf"), {});
    EXPECT_EQ(desktop::reason(Verdict::NoProgram, pdf), QStringLiteral("The desktop has no PDF viewer to open it."));
    EXPECT_EQ(desktop::reason(Verdict::Opened, pdf), QString());
    EXPECT_TRUE(desktop::reason(Verdict::NoOpener, pdf).contains(QStringLiteral("xdg-open (package xdg-utils)")));
}

namespace {

// A desktop of the test's own with the real xdg-open and xdg-mime: no
// program for anything until the test adds a stand-in.
class PrivateDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
            GTEST_SKIP() << "xdg-utils is not installed (scripts/test installs it)";
        ASSERT_TRUE(root.isValid());
        for (const char *d : {"bin", "home", "data/applications", "config", "sysdata", "sysconfig", "programs"})
            ASSERT_TRUE(QDir().mkpath(path(d)));
        // The tools xdg-utils runs, and nothing else: no browser or viewer
        // of the machine is found.
        for (const char *tool : {"xdg-open", "xdg-mime", "sed", "grep", "egrep", "cut", "which", "basename", "dirname",
                                 "awk", "readlink", "head", "tr", "uname", "cat", "mkdir", "sleep"}) {
            const QString real = QStandardPaths::findExecutable(QString::fromLatin1(tool));
            if (!real.isEmpty())
                ASSERT_TRUE(QFile::link(real, path("bin/") + QLatin1String(tool))) << tool;
        }
        env.insert(QStringLiteral("PATH"), path("bin"));
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), path("sysdata"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), path("sysconfig"));
        // A desktop that xdg-open knows no tool of, where it asks xdg-mime
        // and runs the program itself.
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":mensaro-test"));

        pdf = path("help1.pdf");
        write(pdf, "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
        wb::Workbook book;
        book.sheet().setValue(QStringLiteral("A1"), QStringLiteral("Grocery List"));
        workbook = path("Grocery List.xlsx");
        QString error;
        ASSERT_TRUE(wb::writeXlsx(book, workbook, &error)) << error.toStdString();
    }
    void TearDown() override { QFile::remove(path("hold")); } // ends a stand-in that stays open

    QString path(const char *name) const { return root.filePath(QString::fromLatin1(name)); }
    static void write(const QString &file, const QByteArray &text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A stand-in program that records what it was given in "opened"; one
    // that stays open runs until the test ends (at most a minute); one that
    // fails ends with 1.
    enum class Program { Quick, StaysOpen, Fails };
    QString program(const char *name, Program kind)
    {
        const QString file = path("programs/") + QLatin1String(name);
        QByteArray text = "#!/bin/sh\necho \"$@\" >'" + path("opened").toUtf8() + "'\n";
        if (kind == Program::StaysOpen) {
            write(path("hold"), "");
            text += "i=0\nwhile [ -e '" + path("hold").toUtf8() + "' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n";
        }
        if (kind == Program::Fails)
            text += "exit 1\n";
        write(file, text);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }
    // A program of the desktop for a type, chosen as its default.
    void keepProgramFor(const char *mimeType)
    {
        write(path("data/applications/stand-in.desktop"),
              "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" + program("stand-in", Program::Quick).toUtf8() +
                  " %f\nMimeType=" + mimeType + ";\n");
        write(path("config/mimeapps.list"),
              QByteArray("[Default Applications]\n") + mimeType + "=stand-in.desktop\n");
    }
    // What the stand-in was given, once it has run (it runs on its own).
    QString opened(int waitMs = 10000) const
    {
        const QDeadlineTimer deadline(waitMs);
        do {
            QFile f(path("opened"));
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray text = f.readAll();
                if (text.endsWith('\n'))
                    return QString::fromUtf8(text).trimmed();
            }
            QThread::msleep(20);
        } while (!deadline.hasExpired());
        return {};
    }

    QTemporaryDir root;
    QProcessEnvironment env;
    QString pdf, workbook;
};

} // namespace

TEST_F(PrivateDesktop, WithoutAProgramForTheTypeEachTargetSaysWhatIsMissing)
{
    DesktopShell shell(env);
    const struct {
        QString target;
        const char *reason;
    } cases[] = {
        {pdf, "The desktop has no PDF viewer to open it."},
        {workbook, "The desktop has no spreadsheet program to open it."},
        {QStringLiteral("https://updates.example.invalid/updates/"), "The desktop has no web browser to open it."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const OpenResult r = shell.open(c.target);
        EXPECT_FALSE(r.opened);
        EXPECT_EQ(r.reason, QString::fromLatin1(c.reason));
    }

    // xdg-open runs the program $BROWSER names for an address, even with
    // none kept for its scheme: its own answer counts.
    env.insert(QStringLiteral("BROWSER"), program("browser", Program::Fails));
    EXPECT_FALSE(DesktopShell(env).open(QStringLiteral("https://updates.example.invalid/updates/")).opened);
    QFile::remove(path("opened"));
    env.insert(QStringLiteral("BROWSER"), program("browser", Program::Quick));
    EXPECT_TRUE(DesktopShell(env).open(QStringLiteral("https://updates.example.invalid/updates/")).opened);
    EXPECT_EQ(opened(), QStringLiteral("https://updates.example.invalid/updates/"));
}

TEST_F(PrivateDesktop, TheProgramTheDesktopKeepsForTheTypeOpensTheFile)
{
    struct {
        const QString &file;
        const char *type;
    } cases[] = {{pdf, "application/pdf"},
                 {workbook, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        QFile::remove(path("opened"));
        keepProgramFor(c.type);
        const OpenResult r = DesktopShell(env).open(QFileInfo(c.file).fileName(), root.path());
        EXPECT_TRUE(r.opened) << r.reason.toStdString();
        EXPECT_EQ(opened(), c.file);
    }
}

TEST_F(PrivateDesktop, AProgramThatStaysOpenDoesNotHoldTheWindowUp)
{
    // No program is kept for the scheme, so xdg-open's answer is awaited;
    // the browser it starts keeps it running, which counts as opened once
    // the wait is over, and the browser stays open.
    env.insert(QStringLiteral("BROWSER"), program("browser", Program::StaysOpen));
    const OpenResult r = DesktopShell(env, 300).open(QStringLiteral("https://updates.example.invalid/updates/"));
    EXPECT_TRUE(r.opened) << r.reason.toStdString();
    EXPECT_EQ(opened(), QStringLiteral("https://updates.example.invalid/updates/"));
}

TEST_F(PrivateDesktop, AMissingFileOrAMissingOpenerIsTold)
{
    EXPECT_EQ(DesktopShell(env).open(path("Video1.avi")).reason, QStringLiteral("The file is not there."));

    QFile::remove(path("bin/xdg-open"));
    const OpenResult r = DesktopShell(env).open(pdf);
    EXPECT_FALSE(r.opened);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("xdg-open (package xdg-utils)"))) << r.reason.toStdString();
    EXPECT_FALSE(QFile::exists(path("opened")));
}
