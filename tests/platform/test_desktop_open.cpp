// Opening files and addresses on the desktop: the verdict from what the
// desktop answers, and the real xdg-utils on a desktop of the test's own
// (its own PATH, data and config folders, no display server needed), where
// the only programs are the test's stand-ins, so that nothing real is ever
// started on a developer's desktop.
#include "platform/desktop_open.h"
#include "platform/workbook.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>

#include <csignal>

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
        {"none named, the desktop's tool failed", {true, true, {}, Run::Ended, 4}, true, Verdict::ActionFailed},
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

TEST(DesktopOpen, ADefaultNamesAProgramOnlyWhileItsDesktopFileIsThere)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath(QStringLiteral("home")), system = root.filePath(QStringLiteral("system"));
    for (const QString &dir : {home + QStringLiteral("/applications"), system + QStringLiteral("/applications/kde4")})
        ASSERT_TRUE(QDir().mkpath(dir));
    for (const QString &file : {home + QStringLiteral("/applications/viewer.desktop"),
                                system + QStringLiteral("/applications/kde4/okular.desktop")}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList dirs{home, system};
    const struct {
        const char *name;
        bool installed;
    } cases[] = {
        {"viewer.desktop", true},
        {"kde4-okular.desktop", true}, // below a folder of "applications"
        {"okular.desktop", false},
        {"gone.desktop", false}, // left behind by a program since removed
        {"", false},
        {"viewer", false},
        {"../applications/viewer.desktop", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(desktop::desktopFileInstalled(QString::fromUtf8(c.name), dirs), c.installed) << c.name;

    // The folders: the user's first, as xdg-utils reads them.
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), QStringLiteral("/home/u"));
    EXPECT_EQ(desktop::dataDirs(env),
              QStringList({"/home/u/.local/share", "/usr/local/share", "/usr/share"}));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_DIRS"), system + QStringLiteral(":/opt/share:"));
    EXPECT_EQ(desktop::dataDirs(env), QStringList({home, system, "/opt/share"}));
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

    // A stand-in program that adds what it was given to "opened", a line a
    // run; one that stays open runs until the test ends (at most a minute);
    // one that fails ends with 1.
    enum class Program { Quick, StaysOpen, Fails };
    QString program(const char *name, Program kind)
    {
        const QString file = path("programs/") + QLatin1String(name);
        QByteArray text = "#!/bin/sh\necho \"$@\" >>'" + path("opened").toUtf8() + "'\n";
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
    void keepProgramFor(const char *mimeType, Program kind = Program::Quick)
    {
        write(path("data/applications/stand-in.desktop"),
              "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" + program("stand-in", kind).toUtf8() +
                  " %f\nMimeType=" + mimeType + ";\n");
        write(path("config/mimeapps.list"),
              QByteArray("[Default Applications]\n") + mimeType + "=stand-in.desktop\n");
    }
    // What the stand-ins were given, once one has run (they run on their own).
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

    // What the shell told of one target: nothing (opened), or why not, and
    // whether it was told before open returned.
    struct Told {
        std::optional<QString> reason;
        bool atOnce = false;
        bool returned = false;
    };
    static Told open(DesktopShell &shell, const QString &target, const QString &dir = {})
    {
        auto told = std::make_shared<Told>();
        shell.open(target, dir, [told](const QString &why) {
            told->reason = why;
            told->atOnce = !told->returned;
        });
        told->returned = true;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.awaiting(); }, 10000));
        return *told;
    }

    QTemporaryDir root;
    QProcessEnvironment env;
    QString pdf, workbook;
    const QString page = QStringLiteral("https://updates.example.invalid/updates/");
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
        {page, "The desktop has no web browser to open it."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // The answer is xdg-open's, told once it ends: open returns before.
        const Told told = open(shell, c.target);
        EXPECT_EQ(told.reason, QString::fromLatin1(c.reason));
        EXPECT_FALSE(told.atOnce);
    }

    // xdg-open runs the program $BROWSER names for an address, even with
    // none kept for its scheme: its own answer counts.
    env.insert(QStringLiteral("BROWSER"), program("browser", Program::Fails));
    DesktopShell failingBrowser(env);
    EXPECT_EQ(open(failingBrowser, page).reason, QStringLiteral("The desktop has no web browser to open it."));
    QFile::remove(path("opened"));
    env.insert(QStringLiteral("BROWSER"), program("browser", Program::Quick));
    DesktopShell browser(env);
    EXPECT_EQ(open(browser, page).reason, std::nullopt);
    EXPECT_EQ(opened(), page);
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
        keepProgramFor(c.type, Program::StaysOpen);
        // The program is left to run: nothing waits for it, though it
        // stays open and the shell would wait a minute for xdg-open.
        DesktopShell shell(env, 60000);
        EXPECT_EQ(open(shell, QFileInfo(c.file).fileName(), root.path()).reason, std::nullopt);
        EXPECT_EQ(opened(), c.file);
    }
}

TEST_F(PrivateDesktop, ADefaultXdgOpenWouldNotUseCountsAsNone)
{
    // A default the desktop's cache still names after its program was
    // removed, and one kept while there is no display, where xdg-open
    // passes over the desktop's programs: xdg-open's answer is awaited, and
    // tells.
    write(path("data/applications/mimeinfo.cache"), "[MIME Cache]\napplication/pdf=gone.desktop;\n");
    DesktopShell staleDefault(env);
    EXPECT_EQ(open(staleDefault, pdf).reason, QStringLiteral("The desktop has no PDF viewer to open it."));

    keepProgramFor("application/pdf");
    env.remove(QStringLiteral("DISPLAY"));
    DesktopShell noDisplay(env);
    EXPECT_EQ(open(noDisplay, pdf).reason, QStringLiteral("The desktop has no PDF viewer to open it."));
    EXPECT_FALSE(QFile::exists(path("opened")));
}

TEST_F(PrivateDesktop, AProgramThatStaysOpenHoldsNothingUpAndASecondRequestOpensNothingMore)
{
    // No program is kept for the scheme, so xdg-open's answer is awaited;
    // the browser it starts keeps it running, which counts as opened once
    // the wait is over, and the browser stays open. The same page asked for
    // again meanwhile (a second click) is not opened again.
    env.insert(QStringLiteral("BROWSER"), program("browser", Program::StaysOpen));
    DesktopShell shell(env, 300);
    int told = 0;
    for (int click = 0; click < 2; ++click) {
        shell.open(page, {}, [&told](const QString &) { ++told; });
        EXPECT_TRUE(shell.awaiting());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.awaiting(); }, 10000));
    EXPECT_EQ(opened(), page); // one line: one browser
    EXPECT_EQ(told, 0);
}

TEST_F(PrivateDesktop, AMissingFileOrAMissingOpenerIsToldAtOnce)
{
    DesktopShell shell(env);
    Told told = open(shell, path("Video1.avi"));
    EXPECT_EQ(told.reason, QStringLiteral("The file is not there."));
    EXPECT_TRUE(told.atOnce);

    QFile::remove(path("bin/xdg-open"));
    told = open(shell, pdf);
    ASSERT_TRUE(told.reason);
    EXPECT_TRUE(told.reason->contains(QStringLiteral("xdg-open (package xdg-utils)"))) << told.reason->toStdString();
    EXPECT_TRUE(told.atOnce);
    EXPECT_FALSE(QFile::exists(path("opened")));
}

TEST_F(PrivateDesktop, AnOpenerThatCannotBeRunIsNamed)
{
    // The shell runs xdg-open but cannot: 127 where its interpreter is
    // missing, 126 where it may not be run; or the program cannot start it.
    write(path("not-a-program"), "");
    const struct {
        const char *what;
        QByteArray interpreter;
        bool programKept; // xdg-open is then started alone, not awaited
    } cases[] = {
        {"its interpreter is missing", path("missing").toUtf8(), false},
        {"its interpreter may not be run", path("not-a-program").toUtf8(), false},
        {"its interpreter is missing, a program kept for the type", path("missing").toUtf8(), true},
    };
    const QString opener = path("bin/xdg-open");
    QFile::remove(opener);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write(opener, "#!" + c.interpreter + "\n");
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (c.programKept)
            keepProgramFor("application/pdf");
        DesktopShell shell(env);
        EXPECT_EQ(open(shell, pdf).reason,
                  QStringLiteral("The desktop's opener xdg-open (\"%1\") could not be run.").arg(opener));
    }
    EXPECT_FALSE(QFile::exists(path("opened")));
}

TEST_F(PrivateDesktop, EachAnswerOfTheOpenerIsNamed)
{
    // xdg-open's own answers where the desktop names no program: its exit
    // status, or the signal that ended it.
    const QString opener = path("bin/xdg-open");
    const struct {
        const char *what;
        QByteArray script;
        QString reason;
    } cases[] = {
        {"a call it refuses", "exit 1",
         QStringLiteral("The desktop's opener xdg-open (\"%1\") refused the request as wrongly made: it is not the "
                        "one of the package xdg-utils, or it is damaged. Reinstalling xdg-utils puts it right.")
             .arg(opener)},
        {"no method for the type", "exit 3", QStringLiteral("The desktop has no PDF viewer to open it.")},
        {"the desktop's tool failed", "exit 4",
         QStringLiteral("The desktop tried to open it, and that failed: it may have no PDF viewer for it, or its "
                        "program reported an error.")},
        {"the file may not be read", "exit 5", QStringLiteral("You have no permission to read the file.")},
        {"a status it does not document", "exit 6",
         QStringLiteral("The desktop's opener xdg-open (\"%1\") ended with the exit status 6 without opening it.")
             .arg(opener)},
        {"killed", "kill -KILL $$",
         QStringLiteral("The desktop's opener xdg-open (\"%1\") was ended by signal 9 (").arg(opener)},
    };
    QFile::remove(opener);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write(opener, "#!/bin/sh\n" + c.script + "\n");
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        DesktopShell shell(env);
        const Told told = open(shell, pdf);
        ASSERT_TRUE(told.reason);
        EXPECT_TRUE(told.reason->startsWith(c.reason)) << told.reason->toStdString();
    }
}

TEST_F(PrivateDesktop, TheWindowsAnswerWhileTheDesktopIsAsked)
{
    // An xdg-mime that does not answer: open returns while it runs, and
    // the windows answer meanwhile; once it is stopped, it counts as no
    // answer, and xdg-open's own answer tells.
    const QString real = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    write(path("hold"), "");
    QFile::remove(path("bin/xdg-mime"));
    // The first query hangs; those of xdg-open later do not.
    const QByteArray asked = path("asked").toUtf8(), hold = path("hold").toUtf8();
    write(path("bin/xdg-mime"), "#!/bin/sh\nif [ ! -e '" + asked + "' ]; then\necho $$ >'" + asked +
                                    "'\ni=0\nwhile [ -e '" + hold +
                                    "' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\nfi\nexec '" +
                                    real.toUtf8() + "' \"$@\"\n");
    QFile::setPermissions(path("bin/xdg-mime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    DesktopShell shell(env);
    std::optional<QString> told;
    shell.open(pdf, {}, [&told](const QString &why) { told = why; });
    EXPECT_TRUE(shell.awaiting());
    qint64 query = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile f(path("asked"));
            return f.open(QIODevice::ReadOnly) && (query = f.readAll().trimmed().toLongLong()) > 0;
        },
        10000));
    EXPECT_EQ(::kill(pid_t(query), 0), 0); // still asking
    EXPECT_EQ(told, std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.awaiting(); }, 20000));
    EXPECT_EQ(told, QStringLiteral("The desktop has no PDF viewer to open it."));
}
