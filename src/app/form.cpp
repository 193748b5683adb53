#include "form.h"
#include "help_menu.h"
#include "window_host.h"
#include "window_layout.h"
#include "catalogue/state.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {
// Room a window manager's title bar and borders take around a window, and
// the desktop every window is made to fit: 1366x768 less a 40-pixel panel.
constexpr int kTitleBar = 30, kBorder = 2;
constexpr QSize kDesktop(1366, 768 - 40);
} // namespace

Form::Form(AppState &state, FormId id, QWidget *parent) : QMainWindow(parent), st(state), m_id(id)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void Form::closeByCode()
{
    m_closingByCode = true;
    close();
}

void Form::returnToMainMenu(bool showMenu)
{
    if (showMenu && st.host)
        st.host->show(FormId::Splash);
    closeByCode();
}

void Form::closeEvent(QCloseEvent *event)
{
    if (m_closingByCode || (st.host && st.host->ending())) {
        event->accept();
        if (st.host)
            st.host->forget(this);
        return;
    }
    // The close box: run the window's own close command instead, once this
    // refused close request is over (a window cannot close itself from
    // inside the request it refuses).
    event->ignore();
    QTimer::singleShot(0, this, [this] { closeBox(); });
}

void Form::showEvent(QShowEvent *event)
{
    if (!m_sized && !event->spontaneous()) {
        m_sized = true;
        QSize want = sizeHint().expandedTo(minimumSizeHint());
        if (testAttribute(Qt::WA_Resized))
            want = want.expandedTo(size());
        // Wide enough for the window manager to show the title whole.
        want.setWidth(std::max(want.width(), titleBarWidth(windowTitle())));
        QSize free = kDesktop;
        if (const QScreen *s = screen())
            free = free.boundedTo(s->availableGeometry().size());
        want = want.boundedTo(free - QSize(2 * kBorder, kTitleBar + kBorder)).expandedTo(minimumSize());
        resize(want);
    }
    QMainWindow::showEvent(event);
}

void Form::addEndProgram(QMenu *menu, const QString &objectName)
{
    QAction *a = menu->addAction(QStringLiteral("&End Program"));
    a->setObjectName(objectName);
    connect(a, &QAction::triggered, this, [this] {
        if (st.host)
            st.host->show(FormId::Quit, true);
    });
}

QMenu *Form::addNamedMenu(const char *title, const char *objectName)
{
    QMenu *menu = menuBar()->addMenu(QString::fromLatin1(title));
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

QVector<QAction *> Form::addProgramEntries(QMenu *menu, const char *arrayName, const char *closeCaption,
                                           const std::function<void()> &onClose)
{
    QVector<QAction *> entries =
        addMenuEntries(menu, QString::fromLatin1(arrayName), {closeCaption, "-"}, [onClose](int) { onClose(); });
    addEndProgram(menu, idx(arrayName, 3));
    entries.push_back(menu->actions().last());
    return entries;
}

void Form::leavePlanner(int plannerFlag)
{
    st.gWindowOpen[size_t(plannerFlag)] = false;
    if (!st.anyPlannerOpenBut(plannerFlag) && st.host)
        st.host->show(FormId::Splash);
}
