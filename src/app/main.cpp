// Mensaro: plan meals, keep a cookbook and track nutrition.
#include "registry.h"
#include "plugin_folders.h"
#include "startup.h"
#include "window_host.h"
#include "catalogue/state.h"
#include "platform/qt_platform.h"

#include <QApplication>
#include <clocale>

int main(int argc, char **argv)
{
    // Qt's plugins, and its qt.conf (compiled in), come from its own
    // installation, never from the program folder, which other users may
    // be able to write to (see plugin_folders.h).
    leaveProgramFolderOutOfPluginPaths();
    QApplication app(argc, argv);
    // Where the folder could not be kept out beforehand (a system without
    // /proc), the plugins Qt loads from now on (image formats, icon engines,
    // styles) still do not come from there.
    QCoreApplication::removeLibraryPath(QCoreApplication::applicationDirPath());
    // Qt takes the user's locale for the C library; the spreadsheet writer
    // writes numbers through it and must always write "." as the point.
    setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Mensaro"));
    QtDialogs dialogs;
    DesktopShell shell;
    // The program folder: where the program itself lies, never the current directory.
    AppState st(dialogs, shell, QCoreApplication::applicationDirPath());
    WindowHost host(st);
    registerAllForms(host);
    host.onEndProgram = [&host] { QCoreApplication::exit(host.startFailed() ? 1 : 0); };
    // The lock file, the catalogue and the main menu; the entree lines once
    // the menu is painted (see Startup).
    host.startup().run();
    if (host.ending())
        return 1; // the start failed and said why
    return app.exec();
}
