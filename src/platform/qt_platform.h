#pragma once
// The Qt-backed message boxes and desktop opener used by the program.
#include "dialogs.h"
#include "shell.h"

class QWidget;

class QtDialogs : public Dialogs {
public:
    void message(const QString &text) override;
    bool askYesNo(const QString &text) override;
    QString input(const QString &prompt, const QString &title = {},
                  const QString &defaultText = {}) override;
};

class DesktopShell : public Shell {
public:
    bool open(const QString &target, const QString &dir = {}) override;
};
