/*
 * Builds menu entries named like control arrays and wires each Help menu entry to its action.
 * Documents open from the program folder, videos open from the chosen CD drive, and the drive
 * entry shows the CD-drive chooser modally. Index 0 of each entry vector is a null slot, so entry
 * i sits at position i. The video and drive entries start unavailable, and offerVideos makes them
 * available together.
 */
#include "help_menu.h"
#include "window_host.h"
#include "catalogue/state.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

const char *const kVideoReminder =
    "Be sure your CD is in the drive. If you do not see the video, go to the last option in the 'Help' menu, "
    "called 'Re-locate CD drive (for finding videos)' and click it.  Select your CD drive from the list and then "
    "try to view the video again.";

void openHelpDocument(AppState &st, const QString &fileName)
{
    // The path is built by plain concatenation, so gAppPath must end in a separator for this path
    // to resolve.
    const QString path = st.gAppPath + fileName;
    if (!QFileInfo::exists(path)) {
        st.dialogs.message(QStringLiteral("The help document \"%1\" was not found in %2.").arg(fileName, st.gAppPath));
        return;
    }
    // The failure callback keeps the full path by value, so its message can name the native path
    // after this function has returned.
    st.shell.open(fileName, st.gAppPath, [&dialogs = st.dialogs, path](const QString &why) {
        dialogs.message(
            QStringLiteral("The help document %1 could not be opened. %2").arg(QDir::toNativeSeparators(path), why));
    });
}

void playVideo(AppState &st, int number)
{
    // gVideoHintShown limits the reminder to once per run, shown before the first video only.
    if (!st.gVideoHintShown) {
        st.gVideoHintShown = true;
        st.dialogs.message(QString::fromLatin1(kVideoReminder));
    }
    // For example, number 3 gives Video3.avi, which is opened from the folder held in gCD.
    const QString file = QStringLiteral("Video%1.avi").arg(number);
    st.shell.open(file, st.gCD, [&dialogs = st.dialogs, path = QDir(st.gCD).filePath(file)](const QString &why) {
        dialogs.message(
            QStringLiteral("The video %1 could not be opened. %2").arg(QDir::toNativeSeparators(path), why));
    });
}

// For example, idx("opt", 2) gives "opt(2)".
QString idx(const char *name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

namespace {
QAction *addEntry(QMenu *menu, const QString &arrayName, int index, const QString &caption)
{
    // A caption of "-" becomes a separator, which still receives its indexed object name.
    QAction *a = caption == u"-" ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(QStringLiteral("%1(%2)").arg(arrayName).arg(index));
    return a;
}
} // namespace

QVector<QAction *> addMenuEntries(QMenu *menu, const QString &arrayName, std::initializer_list<const char *> captions,
                                  const std::function<void(int)> &onClick)
{
    // Starts with a null slot so each entry's index equals its position; the first caption
    // therefore gets index 1.
    QVector<QAction *> entries{nullptr};
    for (const char *c : captions) {
        const int index = int(entries.size());
        QAction *a = addEntry(menu, arrayName, index, QString::fromLatin1(c));
        if (onClick && !a->isSeparator())
            QObject::connect(a, &QAction::triggered, menu, [onClick, index] { onClick(index); });
        entries.push_back(a);
    }
    return entries;
}

HelpMenu::HelpMenu(AppState &st, QMenu *menu, const QString &arrayName, const QVector<HelpEntry> &entries,
                   Unavailable unavailable)
    : m_unavailable(unavailable)
{
    // A null slot again, so operator[] can use 1-based indices directly.
    m_entries.push_back(nullptr);
    for (const HelpEntry &e : entries) {
        QAction *a = addEntry(menu, arrayName, int(m_entries.size()), QString::fromLatin1(e.caption));
        m_entries.push_back(a);
        switch (e.kind) {
        case HelpEntry::Document: {
            const QString file = QString::fromLatin1(e.file);
            QObject::connect(a, &QAction::triggered, menu, [&st, file] { openHelpDocument(st, file); });
            break;
        }
        case HelpEntry::Video: {
            const int number = e.videoNumber;
            QObject::connect(a, &QAction::triggered, menu, [&st, number] { playVideo(st, number); });
            break;
        }
        case HelpEntry::Drive:
            QObject::connect(a, &QAction::triggered, menu, [&st] {
                if (st.host)
                    st.host->show(FormId::LoadVideo, true);
            });
            break;
        case HelpEntry::Separator:
            break;
        }
        // Video and drive entries are collected and made unavailable here, waiting for
        // offerVideos.
        if (e.kind == HelpEntry::Video || e.kind == HelpEntry::Drive) {
            m_videoEntries.push_back(a);
            setAvailable(a, false);
        }
    }
}

HelpMenu plannerHelpMenu(AppState &st, QMenu *menu, const HelpEntry &ownDocument,
                         std::initializer_list<HelpEntry> videos)
{
    // The shared document comes first and the window's own second, so the window's document is
    // always mnu2(2).
    QVector<HelpEntry> entries{HelpEntry::document("Help: How to Select a Meal", "help5-0.pdf"), ownDocument,
                               HelpEntry::separator()};
    entries.append(QVector<HelpEntry>(videos));
    entries << HelpEntry::separator() << HelpEntry::drive();
    return HelpMenu(st, menu, QStringLiteral("mnu2"), entries);
}

void HelpMenu::offerVideos(const AppState &st) const
{
    // Without videos nothing changes, so the entries keep the state the constructor gave them.
    if (!st.gVideo)
        return;
    for (QAction *a : m_videoEntries)
        setAvailable(a, true);
}

void HelpMenu::setAvailable(QAction *a, bool on) const
{
    // Only one property changes, depending on the mode: visibility for Hidden, the enabled state
    // for Disabled.
    if (m_unavailable == Hidden)
        a->setVisible(on);
    else
        a->setEnabled(on);
}
