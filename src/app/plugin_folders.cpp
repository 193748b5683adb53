#include "plugin_folders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

void leaveProgramFolderOutOfPluginPaths()
{
    // The folder as Qt finds it: that of the running program file.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (program.isEmpty())
        return;
    const QString folder = QFileInfo(program).path();
    // Qt keeps a path taken out before the application is made out of its
    // list afterwards only when the path was in its list before: the folder
    // is put in that list first, through the variable Qt builds it from,
    // and taken out. It is named there by a descriptor, as its own name may
    // hold the list's ':'; a descriptor of a path only, as the user may be
    // allowed to pass through the folder without listing it.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const char *const variable = "QT_PLUGIN_PATH";
    const bool given = qEnvironmentVariableIsSet(variable);
    const QByteArray paths = qgetenv(variable);
    qputenv(variable, paths + ":/proc/self/fd/" + QByteArray::number(fd));
    QStringList search = QCoreApplication::libraryPaths();
    if (given)
        qputenv(variable, paths);
    else
        qunsetenv(variable);
    ::close(fd);
    search.removeAll(folder);
    QCoreApplication::setLibraryPaths(search);
}
