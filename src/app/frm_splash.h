#pragma once
// The main menu: the program's first window, shown by the start once the
// catalogue is read (Startup); every later showing is instant.
#include "form.h"
#include "help_menu.h"

#include <QMap>

class QPushButton;
class QAction;

class frmSplash : public Form {
    Q_OBJECT
public:
    explicit frmSplash(AppState &st);
    QPushButton *button(const QString &name) const { return m_buttons.value(name); }
    QAction *helpItem(int index) const { return m_mnu1[index]; }

protected:
    // The close box asks whether to quit, as "&End Program" does.
    void closeBox() override;

private:
    void buildWindow();
    void load();
    // Opens a tool and closes the main menu (sets the planner flag k when k > 0).
    void openTool(FormId id, int plannerFlag = 0);
    void onButton(const QString &name);

    QMap<QString, QPushButton *> m_buttons;
    HelpMenu m_mnu1;
};
