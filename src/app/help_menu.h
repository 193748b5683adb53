#pragma once
// What every window's Help menu does.
#include <QString>

class AppState;
class QMenu;
class QAction;

// Opens a help document of the program folder with the desktop's viewer; a
// missing document gets a message that names it.
void openHelpDocument(AppState &st, const QString &fileName);

// Plays instruction video n (1..6) from the chosen CD drive, after the
// once-per-run reminder about the CD.
void playVideo(AppState &st, int number);

// The reminder shown before the first video of a run.
extern const char *const kVideoReminder;
