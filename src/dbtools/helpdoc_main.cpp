// mensaro-helpdoc <text.md> <document.pdf>
// Lays out one help text (markdown) on A4 pages and writes it as a PDF whose
// document title is the text's first heading. Runs without a display.
#include "helpdoc.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: mensaro-helpdoc <text.md> <document.pdf>\n");
        return 2;
    }
    QString error;
    if (!helpdoc::write(args[1], args[2], &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
