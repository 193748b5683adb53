/*
 * Builds the synchronize window, with a label that tells where to put the update file and shows
 * the program folder, and two buttons whose clicks reach onSynch with their index. Index 1 runs
 * the synchronizer under a wait cursor and shows each of its messages in turn. Any other index
 * returns to the main menu, and the close box uses that path too.
 */
#include "frm_synch.h"
#include "synchronizer.h"
#include "app/window_host.h"
#include "catalogue/state.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmSynch::frmSynch(AppState &state) : Form(state, FormId::Synch)
{
    setWindowTitle(QStringLiteral("Synchronize Data Bases"));
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    auto *label = new QLabel(QStringLiteral("To synchronize the databases, download the newest version from the "
                                            "website and stick it in this directory.  Press the button at the "
                                            "bottom to synchronize.\n\n%1")
                                 .arg(QDir::toNativeSeparators(st.gAppPath)),
                             central);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    // A minimum of about 60 average characters stops the wrapped text from squeezing into a narrow
    // column.
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 60);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outer->addWidget(label);
    // Entry 0 is empty so that the button indexes 1 and 2 match both the array and the
    // "cmdSynch(i)" object names.
    const char *captions[] = {"", "Synchronize", "Cancel / Return to Main Menu"};
    for (int i = 1; i <= 2; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(captions[i]), central);
        b->setObjectName(QStringLiteral("cmdSynch(%1)").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { onSynch(i); });
        outer->addWidget(b);
    }
    setCentralWidget(central);
}

void frmSynch::onSynch(int index)
{
    if (index != 1) {
        returnToMainMenu();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const synch::Result r = synch::Synchronizer(st).run();
    // The cursor is restored before any message appears, so the dialogs are not shown under the
    // wait cursor.
    QApplication::restoreOverrideCursor();
    for (const QString &m : r.messages)
        st.dialogs.message(m);
    // After a merge the program ends, so that the next start loads the new
    // records; after a failure the window stays.
    if (r.ok && st.host)
        st.host->endProgram();
}

// Closing the window acts as pressing "Cancel / Return to Main Menu" (index 2).
void frmSynch::closeBox() { onSynch(2); }
