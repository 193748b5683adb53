// Mensaro: plan meals, keep a cookbook and track nutrition.
#include "registry.h"
#include "window_host.h"
#include "catalogue/state.h"
#include "platform/qt_platform.h"

#include <QApplication>
#include <clocale>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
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
    host.show(FormId::Splash);
    if (host.ending())
        return 1; // the start-up load failed and said why
    return app.exec();
}
