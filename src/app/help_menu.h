#pragma once
// Menu entries as every window builds them, and what every window's Help
// menu does.
#include <QString>
#include <QVector>

#include <functional>
#include <initializer_list>

class AppState;
class QMenu;
class QAction;

// The object name of a control array's element: "name(i)".
QString idx(const char *name, int i);

// Adds one entry per caption to menu, named "<arrayName>(<index>)" with the
// indices 1, 2, ... in order; a caption "-" gives a separator, which still
// takes its index and its name. onClick (when given) runs with the entry's
// index when an entry other than a separator is chosen.
// Returns the entries by index: result[i] is entry i, result[0] is unused.
QVector<QAction *> addMenuEntries(QMenu *menu, const QString &arrayName, std::initializer_list<const char *> captions,
                                  const std::function<void(int)> &onClick = {});

// One entry of a Help menu.
struct HelpEntry {
    enum Kind { Document, Video, Drive, Separator };
    Kind kind;
    const char *caption;
    const char *file = nullptr; // Document: the PDF in the program folder
    int videoNumber = 0;        // Video: the n of "VideoN.avi"

    static HelpEntry document(const char *caption, const char *file) { return {Document, caption, file}; }
    static HelpEntry video(const char *caption, int number) { return {Video, caption, nullptr, number}; }
    static HelpEntry drive(const char *caption = "Re-locate CD drive (for finding videos)") { return {Drive, caption}; }
    static HelpEntry separator() { return {Separator, "-"}; }
};

// A window's Help menu: a document entry opens its PDF (openHelpDocument), a
// video entry plays its video (playVideo), the drive entry shows the CD-drive
// chooser modal. The video and drive entries are not available until the
// window's load step calls offerVideos.
class HelpMenu {
public:
    // How an entry that is not available looks: greyed, or (in the weight
    // loss calculator) not shown at all.
    enum Unavailable { Disabled, Hidden };

    HelpMenu() = default;
    // Adds the entries to menu, named "<arrayName>(<index>)" from 1.
    HelpMenu(AppState &st, QMenu *menu, const QString &arrayName, const QVector<HelpEntry> &entries,
             Unavailable unavailable = Disabled);

    // Makes the video and drive entries available when videos are
    // (gVideo); otherwise leaves them as they are.
    void offerVideos(const AppState &st) const;

    // Entry i (1-based), nullptr outside the menu.
    QAction *operator[](int index) const { return m_entries.value(index); }

private:
    void setAvailable(QAction *a, bool on) const;

    QVector<QAction *> m_entries;
    QVector<QAction *> m_videoEntries;
    Unavailable m_unavailable = Disabled;
};

// The Help menu of a planner window, named "mnu2(i)": "Help: How to Select a
// Meal", the window's own document, its videos between two separators, and
// the CD-drive entry.
HelpMenu plannerHelpMenu(AppState &st, QMenu *menu, const HelpEntry &ownDocument,
                         std::initializer_list<HelpEntry> videos);

// Opens a help document of the program folder with the desktop's viewer; a
// missing document gets a message that names it.
void openHelpDocument(AppState &st, const QString &fileName);

// Plays instruction video n (1..6) from the chosen CD drive, after the
// once-per-run reminder about the CD.
void playVideo(AppState &st, int number);

// The reminder shown before the first video of a run.
extern const char *const kVideoReminder;
