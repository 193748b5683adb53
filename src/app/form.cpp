#include "form.h"
#include "help_menu.h"
#include "window_host.h"
#include "window_layout.h"
#include "catalogue/state.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {
// Room a window manager's title bar and borders take around a window: at
// least a 30-pixel title bar and 2-pixel borders, or what one of the
// program's windows already shown has around it, where that is more.
QMargins frameAround()
{
    constexpr int kTitleBar = 30, kBorder = 2;
    QMargins m(kBorder, kTitleBar, kBorder, kBorder);
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        const QRect outer = w->frameGeometry(), inner = w->geometry();
        m = QMargins(std::max(m.left(), inner.left() - outer.left()), std::max(m.top(), inner.top() - outer.top()),
                     std::max(m.right(), outer.right() - inner.right()),
                     std::max(m.bottom(), outer.bottom() - inner.bottom()));
    }
    return m;
}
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
        fitToScreen();
    }
    QMainWindow::showEvent(event);
}

void Form::returnTo(QPoint at, bool onFreeArea)
{
    m_placeKept = onFreeArea;
    // `at` is the inside's corner: the frame a window manager draws round a
    // window is known only once it has drawn it (on X11, after the window
    // shows), and a frame's corner given before that would bring the window
    // back shifted by its frame. move() takes the frame's corner as Qt knows
    // the frame now, on the window's own native window.
    winId();
    move(at - (geometry().topLeft() - pos()));
    // Also where it is already: the window manager then keeps it there
    // instead of placing it anew as it shows again.
    windowHandle()->setPosition(at);
}

void Form::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous() && st.host)
        st.host->remember(this);
    QMainWindow::hideEvent(event);
}

QPushButton *Form::buttonEnterPresses(const QKeyEvent *event) const
{
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) ||
        (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return nullptr;
    return qobject_cast<QPushButton *>(focusWidget());
}

bool Form::event(QEvent *event)
{
    // The focused button keeps the key from the window's shortcuts (a panel
    // whose Enter runs its default command): the key press comes to it.
    if (event->type() == QEvent::ShortcutOverride && buttonEnterPresses(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QMainWindow::event(event);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // A push button leaves Enter and Return to its window (outside a
    // dialog, where it would take them itself); the key comes here.
    if (QPushButton *button = buttonEnterPresses(event)) {
        if (!event->isAutoRepeat())
            button->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Form::fitToScreen()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect free = s->availableGeometry();
    const QMargins frame = frameAround();
    const QSize room = free.marginsRemoved(frame).size();
    const bool ownSize = testAttribute(Qt::WA_Resized);
    auto wanted = [&] {
        QSize all = sizeHint().expandedTo(minimumSizeHint());
        // Wide enough for the window manager to show the title whole.
        all.setWidth(std::max(all.width(), titleBarWidth(windowTitle())));
        return ownSize ? all.expandedTo(size()) : all;
    };
    QSize want = wanted();
    // A window that cannot show all it holds in that room scrolls it (its
    // least size may grow later, as a panel shows).
    WindowScrollArea *area = nullptr;
    if (want.width() > room.width() || want.height() > room.height())
        area = scrollContent();
    if (area) {
        want = wanted();
        // A scroll bar along one side takes its room from the other, which
        // may then need one too.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        bool down = want.height() > room.height();
        const bool across = want.width() + (down ? bar : 0) > room.width();
        down = down || (across && want.height() + bar > room.height());
        Qt::Orientations bars;
        if (down) {
            want.rwidth() += bar;
            bars |= Qt::Vertical;
        }
        if (across) {
            want.rheight() += bar;
            bars |= Qt::Horizontal;
        }
        area->keepRoomForBars(bars);
    }
    resize(want.boundedTo(room).expandedTo(minimumSize()));
    // A window the program placed itself, partly off the free area, moves
    // into it; one it did not place is left to the window manager, which
    // places it within the free area (moving it here would pin every window
    // to the corner of a desktop whose panel is at the top). A window back
    // where it lay wholly on the free area stays: the frame guessed here
    // before the window manager draws it may be larger than its own.
    if (!testAttribute(Qt::WA_Moved) || m_placeKept)
        return;
    const QSize outer = size().grownBy(frame);
    const QPoint at(std::clamp(x(), free.left(), std::max(free.left(), free.right() + 1 - outer.width())),
                    std::clamp(y(), free.top(), std::max(free.top(), free.bottom() + 1 - outer.height())));
    if (at != pos())
        move(at);
}

WindowScrollArea *Form::scrollContent()
{
    QWidget *content = centralWidget();
    if (auto *area = dynamic_cast<WindowScrollArea *>(content))
        return area; // the window scrolls its content itself
    if (!content || qobject_cast<QScrollArea *>(content))
        return nullptr;
    takeCentralWidget();
    auto *scroll = new WindowScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollContent"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    setCentralWidget(scroll);
    // The window is showing: its new child shows now, and its least size
    // is the scroll area's.
    scroll->show();
    layout()->activate();
    return scroll;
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
