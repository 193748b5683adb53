#pragma once
// Base of every window: holds the shared state, and routes the title-bar
// close box to the window's own close command so that the program never
// runs on with no window showing.
#include "forms.h"

#include <QMainWindow>

class AppState;
class QMenu;

class Form : public QMainWindow {
    Q_OBJECT
public:
    Form(AppState &st, FormId id, QWidget *parent = nullptr);
    FormId formId() const { return m_id; }

    // Closes the window without running its close command (what the
    // window's own commands call once their steps are done).
    void closeByCode();

    // A tool's return: shows the main menu (when showMenu; a window opened by
    // another window returns to it instead) and closes this window.
    void returnToMainMenu(bool showMenu = true);

    // Adds the "&End Program" entry every window's menu carries: it shows
    // the quit window modal.
    void addEndProgram(QMenu *menu, const QString &objectName);

protected:
    // What the title-bar close box does: by default the same as closeByCode();
    // windows with a main-menu command run that command instead.
    virtual void closeBox() { closeByCode(); }
    void closeEvent(QCloseEvent *event) override;

    AppState &st;

private:
    FormId m_id;
    bool m_closingByCode = false;
};
