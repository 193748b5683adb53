// The program folder may be shared with users who can write to it. Qt
// plugins put there (in the folders Qt searches beside a program, or in a
// folder a qt.conf there points Qt at) never run in the program, which
// starts and shows its main menu as usual.
#include "child_process.h"
#include "fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Whether the start's fix-up is stored: false while the file cannot be read
// (the running start holds it).
bool fixedUp(const QString &database)
{
    sqlite3 *h = nullptr;
    sqlite3_stmt *st = nullptr;
    const bool done = sqlite3_open_v2(database.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                      sqlite3_prepare_v2(h, "SELECT I3 FROM Entree", -1, &st, nullptr) == SQLITE_OK &&
                      sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 2000;
    sqlite3_finalize(st);
    sqlite3_close(h);
    return done;
}

void plant(const QString &plugin, const QString &folder)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(plugin, folder + QStringLiteral("/libplanted.so"))) << folder.toStdString();
}

TEST(ProgramFolder, QtPluginsPlantedThereOrNamedByAQtConfThereNeverRun)
{
    // A first start: once its menu is painted (or a moment after, should
    // it never be), it stores its one-time fix-up (the dates cooked).
    TestDb db;
    db.setSettings(QString(), false);
    db.addEntree(10001, QStringLiteral("Stew"), {{QStringLiteral("I3"), 2025}});
    const QString folder = db.dir();
    const QString program = folder + QStringLiteral("mensaro");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MENSARO_PROGRAM), program));
    // Where Qt looks for plugins beside a program: a theme, which Qt asks
    // for as the application is made, and an image format, loaded as the
    // first icon is read.
    plant(QStringLiteral(MENSARO_PLANTED_THEME), folder + QStringLiteral("platformthemes"));
    plant(QStringLiteral(MENSARO_PLANTED_IMAGEFORMAT), folder + QStringLiteral("imageformats"));
    // A qt.conf pointing Qt's plugins at a folder with a platform of the
    // same name as the one started.
    plant(QStringLiteral(MENSARO_PLANTED_PLATFORM), folder + QStringLiteral("elsewhere/platforms"));
    QFile conf(folder + QStringLiteral("qt.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[Paths]\nPlugins=" + QFile::encodeName(folder) + "elsewhere\n");
    conf.close();
    QTemporaryDir marks;
    const QString mark = marks.filePath(QStringLiteral("ran"));

    // The next user to start it: where these tests run as root, a user of
    // no rights, who may write to the folder and pass through it but not
    // list it (where they do not, the folder is so to the user running
    // them, its owner).
    const auto write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const auto read = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto pass = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(db.path(), read | write));
    ASSERT_TRUE(QFile::setPermissions(marks.path(), read | write | pass));
    ASSERT_TRUE(QFile::setPermissions(folder, write | pass));
    QStringList asNextUser;
    if (geteuid() == 0)
        asNextUser = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                      QStringLiteral("--clear-groups")};
    QProcess run;
    const auto runAsNextUser = [&](const QString &file) {
        const QStringList command = asNextUser + QStringList{file};
        run.setProgram(command.first());
        run.setArguments(command.mid(1));
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MENSARO_FOLDER"), folder);
    env.insert(QStringLiteral("MENSARO_PLANTED_MARK"), mark);
    run.setProcessEnvironment(env);
    runAsNextUser(testProgram());
    if (QString why; !canRun(run, &why)) {
        QFile::setPermissions(folder, read | write | pass);
        GTEST_SKIP() << why.toStdString();
    }
    runAsNextUser(program);
    run.start();
    const bool started =
        QTest::qWaitFor([&] { return run.state() == QProcess::NotRunning || fixedUp(db.path()); }, 30000);
    const bool running = run.state() == QProcess::Running;
    run.kill();
    const Ending ending = awaitEnding(run);
    QFile::setPermissions(folder, read | write | pass);
    EXPECT_FALSE(QFile::exists(mark)) << "planted plugins that ran: " << fileBytes(mark).toStdString();
    EXPECT_TRUE(started && running) << "the program did not start: " << ending.errors.toStdString();
}

} // namespace
