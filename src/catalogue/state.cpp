/*
 * Builds the shared state, adding a trailing slash to the program folder so that dbPath can append
 * the file name, and tells whether any planner other than k is open.
 */
#include "state.h"
#include "platform/db.h"

AppState::AppState(Dialogs &d, Shell &s, const QString &appPath)
    : gAppPath(appPath.endsWith(u'/') ? appPath : appPath + u'/'), dialogs(d), shell(s), output(d, s),
      onNetworkDisk(db::onNetworkDisk)
{
}

QString AppState::developerName() { return QStringLiteral("Vuve Ver Odero"); }

bool AppState::anyPlannerOpenBut(int k) const
{
    for (int i = 1; i <= 4; ++i)
        if (i != k && gWindowOpen[i])
            return true;
    return false;
}
