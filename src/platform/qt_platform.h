#pragma once
// The Qt-backed message boxes used by the program, and its desktop opener.
#include "desktop_open.h"
#include "dialogs.h"

class QWidget;

class QtDialogs : public Dialogs {
public:
    void message(const QString &text) override;
    bool askYesNo(const QString &text, Default preset = Default::Yes) override;
    QString input(const QString &prompt, const QString &title = {},
                  const QString &defaultText = {}) override;
};
