/*
 * Three small windows: a quit confirmation with a hidden no-choice option, a read-only text viewer
 * filled through setText, and a CD-drive chooser. The chooser stores the chosen volume in gCD and
 * writes it to the settings table on OK. Each window builds its widgets in its constructor and
 * closes itself through closeByCode.
 */
#include "small_forms.h"
#include "window_host.h"
#include "catalogue/messages.h"
#include "catalogue/state.h"
#include "platform/db.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QVBoxLayout>

// --- frmQuit -------------------------------------------------------------

frmQuit::frmQuit(AppState &state) : Form(state, FormId::Quit)
{
    setWindowTitle(QStringLiteral("Quit Program"));
    auto *central = new QWidget(this);
    auto *lay = new QVBoxLayout(central);
    auto *label = new QLabel(QStringLiteral("DO YOU REALLY WANT TO QUIT?"), central);
    label->setObjectName(QStringLiteral("label1"));
    lay->addWidget(label);
    auto *frame = new QGroupBox(central);
    frame->setObjectName(QStringLiteral("fraYesNo"));
    auto *fl = new QVBoxLayout(frame);
    auto *group = new QButtonGroup(this);
    // Option 0 has no caption and stands for the no-choice state, so option i is button id i in
    // the group and the index passed to onOption.
    const char *captions[] = {"", "No!  I do not want to quit.  Take me back!", "Yes!  I want to quit"};
    for (int i = 0; i < 3; ++i) {
        m_opt[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        m_opt[i]->setObjectName(QStringLiteral("optYesNo(%1)").arg(i));
        group->addButton(m_opt[i], i);
        fl->addWidget(m_opt[i]);
        connect(m_opt[i], &QRadioButton::clicked, this, [this, i] { onOption(i); });
    }
    // The captionless option stands for "no choice yet" and is never shown.
    m_opt[0]->setChecked(true);
    m_opt[0]->setVisible(false);
    lay->addWidget(frame);
    m_exit = new QPushButton(QStringLiteral("Make a selection and click here"), central);
    m_exit->setObjectName(QStringLiteral("cmdExit"));
    connect(m_exit, &QPushButton::clicked, this, &frmQuit::onExit);
    lay->addWidget(m_exit);
    setCentralWidget(central);
}

void frmQuit::onOption(int index)
{
    // quitChosen is cleared first so that only option 2 leaves it set; choosing Yes and then No,
    // for example, leaves it false.
    quitChosen = false;
    switch (index) {
    case 0:
        m_exit->setText(QStringLiteral("Make a selection and click here"));
        break;
    case 1:
        m_exit->setText(QStringLiteral("Take me back!"));
        break;
    case 2:
        m_exit->setText(QStringLiteral("Quit"));
        quitChosen = true;
        break;
    }
}

void frmQuit::onExit()
{
    // Without a host the window simply closes, even when Quit was chosen.
    if (quitChosen && st.host) {
        st.host->endProgram();
        return;
    }
    closeByCode();
}

// --- frmHelp -------------------------------------------------------------

frmHelp::frmHelp(AppState &state) : Form(state, FormId::Help)
{
    setWindowTitle(QStringLiteral("Form1"));
    auto *central = new QWidget(this);
    auto *lay = new QVBoxLayout(central);
    m_text = new QPlainTextEdit(central);
    m_text->setObjectName(QStringLiteral("txtText"));
    m_text->setReadOnly(true);
    lay->addWidget(m_text);
    auto *close = new QPushButton(QStringLiteral("Close Window"), central);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &Form::closeByCode);
    lay->addWidget(close);
    setCentralWidget(central);
    resize(420, 300);
}

// Replaces the whole text; the view is read-only, so setText is the only way its content changes.
void frmHelp::setText(const QString &text) { m_text->setPlainText(text); }

// --- frmLoadVideo --------------------------------------------------------

frmLoadVideo::frmLoadVideo(AppState &state) : Form(state, FormId::LoadVideo)
{
    setWindowTitle(QStringLiteral("Locate CD Drive"));
    auto *central = new QWidget(this);
    auto *lay = new QVBoxLayout(central);
    auto *label = new QLabel(QStringLiteral("Find your CD drive from the following drop-down box:"), central);
    label->setObjectName(QStringLiteral("lblLabel1"));
    lay->addWidget(label);
    m_drives = new QComboBox(central);
    m_drives->setObjectName(QStringLiteral("drvDriveBox"));
    // The mounted volumes, starting on the one the program runs from.
    const QString current = QStorageInfo(QDir::currentPath()).rootPath();
    // Only valid, ready volumes are listed. If the current volume is not among them, the list
    // keeps its first entry.
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            m_drives->addItem(v.rootPath());
    const int here = m_drives->findText(current);
    if (here >= 0)
        m_drives->setCurrentIndex(here);
    // Connected after the first selection is made, so building the window leaves gCD unchanged;
    // only later picks update it.
    connect(m_drives, &QComboBox::currentTextChanged, this, &frmLoadVideo::onDriveChanged);
    lay->addWidget(m_drives);
    auto *row = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), central);
    ok->setObjectName(QStringLiteral("cmdOK"));
    connect(ok, &QPushButton::clicked, this, &frmLoadVideo::onOK);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), central);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cancel, &QPushButton::clicked, this, &Form::closeByCode);
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row);
    setCentralWidget(central);
}

// gCD takes the root path text exactly as listed.
void frmLoadVideo::onDriveChanged(const QString &drive) { st.gCD = drive; }

void frmLoadVideo::onOK()
{
    try {
        // Stores gCD in the CD field of WhoAmI, keyed by ID equal to gSettingsID. On a db::Error,
        // the message combines the error with kWriteFailed.
        db::Connection conn(st.dbPath());
        conn.updateField(QStringLiteral("WhoAmI"), QStringLiteral("CD"), st.gCD, QStringLiteral("ID"),
                         st.gSettingsID);
        conn.close();
    } catch (const db::Error &e) {
        st.dialogs.message(db::failureText(e, QString::fromLatin1(kWriteFailed)));
    }
    // The window closes after either outcome. gCD already holds the pick even if the write failed.
    closeByCode();
}
