/*
 * Declares three Form windows built over the shared AppState: a quit window with three option
 * buttons, an exit button and a flag that records a chosen quit, a help window whose text is set
 * after construction, and a drive chooser.
 */
#pragma once
// The quit window, the help text window and the CD-drive chooser.
#include "form.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QPlainTextEdit;
class QComboBox;

class frmQuit : public Form {
    Q_OBJECT
public:
    explicit frmQuit(AppState &st);

private:
    void onOption(int index);
    void onExit();
    QRadioButton *m_opt[3] = {};
    QPushButton *m_exit = nullptr;
    bool quitChosen = false;
};

class frmHelp : public Form {
    Q_OBJECT
public:
    explicit frmHelp(AppState &st);
    void setText(const QString &text);

private:
    QPlainTextEdit *m_text = nullptr;
};

class frmLoadVideo : public Form {
    Q_OBJECT
public:
    explicit frmLoadVideo(AppState &st);

private:
    void onDriveChanged(const QString &drive);
    void onOK();
    QComboBox *m_drives = nullptr;
};
