#include "plugin_folders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

// Qt adds the program folder to its plugin folders as the application is
// made, and loads the platform and its theme right then: taking the folder
// out afterwards is too late for those. A list of folders set before then
// still holds afterwards, but it keeps out only the folders that Qt's own
// list held when it was set, and Qt builds that list from QT_PLUGIN_PATH.
// So the variable names the program folder for a moment, Qt's list is read
// and set again without the folder, and the variable is put back exactly as
// it was (xdg-open and the programs it starts see it unchanged).
void leaveProgramFolderOutOfPluginPaths()
{
    // The folder as Qt finds it: that of the running program file, which
    // /proc shows. Without /proc (never so on the desktops the program is
    // made for) the folder is not kept out here; main still takes it out
    // once the application is made.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (program.isEmpty())
        return;
    const QString folder = QFileInfo(program).path();
    // The variable names the folder by a descriptor, as the folder's own
    // name may hold ':', which parts the list; a descriptor of a path only,
    // which can be had where the user may pass through the folder but not
    // list it.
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
