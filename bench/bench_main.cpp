#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

int main(int argc, char **argv)
{
    // Some benchmarks open windows: give them an application on the
    // offscreen platform unless a display platform was chosen, with the
    // free area of the 1366x768 desktop every window is made to fit (less
    // its 40-pixel panel), so that each opens at the size a user sees (the
    // platform's own screen is 800x600, on which the larger windows would
    // open with scroll bars to draw).
    QTemporaryDir config;
    if (!std::getenv("QT_QPA_PLATFORM")) {
        const QString file = config.filePath(QStringLiteral("screen.json"));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1366, "height": 728,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            f.close();
        }
        setenv("QT_QPA_PLATFORM", qPrintable(QStringLiteral("offscreen:configfile=") + file), 1);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
