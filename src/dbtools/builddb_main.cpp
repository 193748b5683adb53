// mensaro-builddb <database path> <data folder>
// Creates the database from the layout and seed when there is none yet; an
// existing database is never touched.
#include "builder.h"
#include "seed_hooks.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: mensaro-builddb <database path> <data folder>\n");
        return 2;
    }
    const QString path = args[1], data = args[2];
    if (QFileInfo::exists(path)) {
        std::printf("%s already exists; left as it is.\n", qPrintable(path));
        return 0;
    }
    QString error;
    if (!builder::build(path, data + QStringLiteral("/schema.sql"), builder::seedFiles(data), &error,
                        seedhooks::afterSeed)) {
        std::fprintf(stderr, "The database could not be built: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("Built %s\n", qPrintable(path));
    return 0;
}
