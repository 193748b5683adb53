// Shared main of every test program: window tests need a QApplication, and
// test discovery runs this program without the test environment, so the
// offscreen platform is chosen here when none is set. The offscreen screen
// is the free area of the 1366x768 desktop the windows are made for, less
// its panel (the platform's own screen is 800x600).
#include "child_process.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>

// The program's font in every test, whatever face the machine's fontconfig
// prefers for its sans serif: DejaVu Sans (fonts-dejavu-core, which the
// scripts install) at Qt's own 9 points, so that a test of a window's fit
// measures the same font on every machine.
// Where it is missing, the tests that measure a fit say why they fail.
static void pinFont()
{
    const QFont font(QStringLiteral("DejaVu Sans"), 9);
    if (QFontInfo(font).family() != font.family())
        std::fprintf(stderr, "DejaVu Sans is not installed (fonts-dejavu-core): the tests of a window's fit measure "
                             "%s instead and may fail\n",
                     qPrintable(QFontInfo(font).family()));
    QApplication::setFont(font);
}

// The offscreen platform reports what it cannot do (raise a window, size
// hints); that is noise here. Every other message goes to Qt's own handler.
static QtMessageHandler qtHandler = nullptr;
static void quietHandler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (msg.startsWith(QLatin1String("This plugin does not support")) || msg.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    if (qtHandler)
        qtHandler(type, ctx, msg);
    else
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

int main(int argc, char **argv)
{
    qtHandler = qInstallMessageHandler(quietHandler);
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strcmp(platform, "offscreen") == 0)
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" MENSARO_OFFSCREEN_SCREEN, 1);
    QApplication app(argc, argv);
    pinFont();
    setlocale(LC_NUMERIC, "C"); // as the program does
    int roleResult = 0;
    if (runChildRole(&roleResult))
        return roleResult;

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
