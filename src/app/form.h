#pragma once
// Base of every window: holds the shared state, and routes the title-bar
// close box to the window's own close command so that the program never
// runs on with no window showing.
#include "forms.h"

#include <QMainWindow>
#include <QVector>

#include <functional>

class AppState;
class QAction;
class QKeyEvent;
class QMenu;
class QPushButton;
class WindowScrollArea;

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

    // Adds a menu titled title to the menu bar, with the object name objectName.
    QMenu *addNamedMenu(const char *title, const char *objectName);

    // Adds the entries of a window's Program menu to menu: closeCaption
    // (which runs onClose), a separator and "&End Program", named
    // "<arrayName>(1)" to "<arrayName>(3)". Returns them by index (entry 0
    // unused).
    QVector<QAction *> addProgramEntries(QMenu *menu, const char *arrayName, const char *closeCaption,
                                         const std::function<void()> &onClose);

    // The close steps every planner window shares: the planner no longer
    // counts as open (gWindowOpen[plannerFlag]), and the main menu shows when
    // no other planner is open.
    void leavePlanner(int plannerFlag);

    // Puts the window back where it was, its inside's top-left corner at
    // `at`, before it shows again. Its first showing keeps it within the
    // free area of its screen, unless it lay wholly there (`onFreeArea`):
    // then it stays exactly where the user put it, even against an edge.
    void returnTo(QPoint at, bool onFreeArea);

    // The program ends (End Program confirmed): no close step runs and
    // nothing typed is saved, but what the window already wrote is made
    // whole here (and said, when it cannot be).
    virtual void programEnding() {}

protected:
    // What the title-bar close box does: by default the same as closeByCode();
    // windows with a main-menu command run that command instead.
    virtual void closeBox() { closeByCode(); }
    void closeEvent(QCloseEvent *event) override;
    // The first showing opens the window at the size that shows all it
    // holds (Qt's own first size stops at two thirds of the screen), within
    // the free area of its screen less the window frame; a size the window
    // set itself is kept where it is larger. A window whose least size is
    // larger than that area scrolls its content.
    void showEvent(QShowEvent *event) override;
    // The program hiding or closing the window: the host keeps its place.
    void hideEvent(QHideEvent *event) override;
    // Enter or Return on the focused push button presses it, as Space does
    // (no shortcut of the window takes the key from it); in a text box, a
    // list or on a check box or option they do what they did.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    AppState &st;

private:
    // The push button Enter or Return presses: the window's focused one,
    // when the key is one of them.
    QPushButton *buttonEnterPresses(const QKeyEvent *event) const;
    void fitToScreen();
    // The scroll area of the window's content: the window's own where it
    // has one, else one the content is put into now; none where the
    // content is another kind of scroll area.
    WindowScrollArea *scrollContent();

    FormId m_id;
    bool m_closingByCode = false;
    bool m_sized = false;
    bool m_placeKept = false; // returning to a place wholly on the free area
};
