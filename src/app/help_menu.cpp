#include "help_menu.h"
#include "catalogue/state.h"

#include <QFileInfo>

const char *const kVideoReminder =
    "Be sure your CD is in the drive. If you do not see the video, go to the last option in the 'Help' menu, "
    "called 'Re-locate CD drive (for finding videos)' and click it.  Select your CD drive from the list and then "
    "try to view the video again.";

void openHelpDocument(AppState &st, const QString &fileName)
{
    const QString path = st.gAppPath + fileName;
    if (!QFileInfo::exists(path)) {
        st.dialogs.message(QStringLiteral("The help document \"%1\" was not found in %2.").arg(fileName, st.gAppPath));
        return;
    }
    st.shell.open(fileName, st.gAppPath);
}

void playVideo(AppState &st, int number)
{
    if (!st.gVideoHintShown) {
        st.gVideoHintShown = true;
        st.dialogs.message(QString::fromLatin1(kVideoReminder));
    }
    st.shell.open(QStringLiteral("Video%1.avi").arg(number), st.gCD);
}
