// The program's start for the fresh-process benchmark: the same start-up as
// the program itself (plugin folders, application, dialogs, shell, window host, every
// window registered, the main menu with its load), with the program folder
// given as the first argument; it returns as soon as the main menu has been
// painted (with a third argument "lines": once the rest of the start, the
// entree lines, has been read after that paint), and writes its peak
// resident size (the process's own, in kB) to the file named by the second
// argument, when given. Exit status 0 = main menu shown, 1 = the load
// failed, 3 = the menu never appeared, 4 = the lines were read before the
// process ended at its painted menu.
#include "app/plugin_folders.h"
#include "app/registry.h"
#include "app/startup.h"
#include "app/window_host.h"
#include "catalogue/state.h"
#include "platform/qt_platform.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <clocale>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    leaveProgramFolderOutOfPluginPaths();
    QApplication app(argc, argv);
    QCoreApplication::removeLibraryPath(QCoreApplication::applicationDirPath());
    setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Mensaro"));
    QtDialogs dialogs;
    DesktopShell shell;
    AppState st(dialogs, shell, QString::fromLocal8Bit(argv[1]));
    WindowHost host(st);
    registerAllForms(host);
    host.onEndProgram = [] { QCoreApplication::exit(1); };
    Startup &start = host.startup();
    const bool lines = argc > 3 && QByteArray(argv[3]) == "lines";
    // Ends the process at once: the rest of the start, queued after the
    // paint, does not run.
    QObject::connect(&start, &Startup::menuPainted, &app, [lines] {
        if (!lines)
            QCoreApplication::exit(0);
    });
    QObject::connect(&start, &Startup::ready, &app, [] { QCoreApplication::exit(0); });
    if (!start.run() || host.ending())
        return 1;
    QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });
    int status = app.exec();
    if (status == 0 && !lines && !start.pending())
        status = 4; // the lines were read before the process ended: not the start to the menu alone
    if (argc > 2) {
        QFile in(QStringLiteral("/proc/self/status")), out(QString::fromLocal8Bit(argv[2]));
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            for (const QByteArray &line : in.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    out.write(line.mid(6).trimmed().split(' ').value(0));
    }
    return status;
}
