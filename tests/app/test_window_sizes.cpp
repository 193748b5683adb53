// Every window opens within the free area of its screen, less a title bar.
// On the 1366x768 desktop (less its 40-pixel panel) or a larger one, it
// shows all it holds, with each of its panels shown in turn: no scroll bar.
// On a smaller screen, what does not fit scrolls, and every control can be
// scrolled to. The test runs offscreen and, once more for each screen size,
// on an X server (xvfb), where users see the windows; MENSARO_WINDOW_SHOTS
// names a folder for a picture of each state.
#include "fixture.h"
#include "window_test.h"
#include "app/form.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "app/window_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

namespace {

// A window's title bar takes about 30 pixels of the free area on top of
// what the window itself measures.
constexpr int kTitleBar = 30;

// The free area of the desktop the windows are made for: 1366x768 less its panel.
bool roomy(const QRect &free) { return free.width() >= 1366 && free.height() >= 768 - 40; }

struct Program {
    Program() : app(db), host(*app.st)
    {
        app.load();
        app.st->host = &host;
        host.modalBlocks = false;
        registerAllForms(host);
    }
    ~Program() { app.st->host = nullptr; }
    TestDb db{TestDb::Seeded};
    TestApp app;
    WindowHost host;
};

// Opens each window of the program in turn (the quit window too, where
// withQuit), hands it to check and closes it.
void forEachWindow(Program &p, const std::function<void(Form *)> &check, bool withQuit = true)
{
    for (int id = int(FormId::Splash); id <= int(FormId::Reconcile); ++id) {
        const auto form = FormId(id);
        if (!p.host.isBuilt(form) || (form == FormId::Quit && !withQuit))
            continue;
        if (Form *w = p.host.show(form))
            check(w);
        p.host.close(form);
    }
}

// Lets the window and the window system settle after a change.
void settle(QWidget *w)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        if (w->layout())
            w->layout()->activate();
        QTest::qWait(QGuiApplication::platformName() == u"offscreen" ? 0 : 30);
    }
}

// A picture of the window as the screen shows it (with the window
// manager's frame, where there is one), named by the screen's free area.
void saveShot(QWidget *w, const QString &what)
{
    const QString dir = qEnvironmentVariable("MENSARO_WINDOW_SHOTS");
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    const QRect free = w->screen()->availableGeometry(), frame = w->frameGeometry();
    const QPixmap shot = QGuiApplication::platformName() == u"offscreen"
                             ? w->grab()
                             : w->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    shot.save(dir + QStringLiteral("/%1x%2_").arg(free.width()).arg(free.height()) +
              QString(what).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".png"));
}

// The content widget of the innermost scroll area c lies in; none for a
// control outside every scroll area.
QWidget *scrolledContent(QWidget *c)
{
    for (QWidget *p = c->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p); area && area->widget() && area->widget()->isAncestorOf(c))
            return area->widget();
    return nullptr;
}

// The content widget of a scroll area (it may be larger than its view).
bool isScrolledContent(QWidget *c)
{
    QWidget *viewport = c->parentWidget();
    auto *area = viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == c;
}

// A control can be seen: it lies within the window, or within the content
// of the scroll area holding it, which scrolls to every part of it.
void expectReachable(QWidget *w, QWidget *c, const std::string &name)
{
    QWidget *frame = scrolledContent(c);
    if (!frame)
        frame = w;
    const QRect r(c->mapTo(frame, QPoint(0, 0)), c->size());
    EXPECT_TRUE(frame->rect().contains(r)) << name << ": " << c->metaObject()->className() << " "
                                           << c->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                                           << r.width() << "x" << r.height() << " outside " << frame->width() << "x"
                                           << frame->height();
}

void expectShowsAll(QWidget *w, const QString &what, bool opening = false)
{
    settle(w);
    saveShot(w, what);
    const std::string name = what.toStdString();
    const QRect free = w->screen()->availableGeometry();
    EXPECT_LE(w->width(), free.width()) << name << " is " << w->width() << " wide";
    EXPECT_LE(w->height() + kTitleBar, free.height()) << name << " is " << w->height() << " tall";
    EXPECT_TRUE(free.contains(w->frameGeometry()))
        << name << " lies at " << w->frameGeometry().x() << "," << w->frameGeometry().y() << " size "
        << w->frameGeometry().width() << "x" << w->frameGeometry().height();
    for (QScrollArea *area : w->findChildren<QScrollArea *>()) {
        // The entree editor's lines scroll down in a view of their own,
        // which shows a few of them; where the screen has room for the
        // window, every other view shows all it holds.
        const bool scrollsDown = area->objectName() == u"linesView";
        const QSize content = area->widget()->size(), room = area->viewport()->size();
        if (scrollsDown) {
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << name << ": the lines scroll across";
            EXPECT_LE(content.width(), room.width()) << name << ": lines of " << content.width() << " in "
                                                     << room.width();
        } else if (roomy(free)) {
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << name << ": a scroll bar across";
            EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << name << ": a scroll bar down";
            EXPECT_TRUE(content.width() <= room.width() && content.height() <= room.height())
                << name << ": content " << content.width() << "x" << content.height() << " in a view of "
                << room.width() << "x" << room.height();
        }
        // The window scrolls only where its screen has no more room for it:
        // across only at the free area's width, down only at its height
        // (less a window manager's frame of some pixels, and the title bar).
        if (area == static_cast<QMainWindow *>(w)->centralWidget()) {
            constexpr int kFrames = 16;
            if (area->horizontalScrollBar()->isVisible())
                EXPECT_GE(w->width() + kFrames, free.width()) << name << ": scrolls across at " << w->width();
            if (area->verticalScrollBar()->isVisible())
                EXPECT_GE(w->height() + kTitleBar + kFrames, free.height()) << name << ": scrolls down at "
                                                                         << w->height();
        }
        // Content larger than its view scrolls to its last pixel.
        EXPECT_GE(area->horizontalScrollBar()->maximum(), content.width() - room.width()) << name;
        EXPECT_GE(area->verticalScrollBar()->maximum(), content.height() - room.height()) << name;
        EXPECT_TRUE(content.width() <= room.width() || area->horizontalScrollBar()->isVisible()) << name;
        EXPECT_TRUE(content.height() <= room.height() || area->verticalScrollBar()->isVisible()) << name;
        // The content is never squeezed below the least size its layout needs.
        EXPECT_TRUE(content.width() >= area->widget()->minimumSizeHint().width() &&
                    content.height() >= area->widget()->minimumSizeHint().height())
            << name;
    }
    for (QWidget *c : w->findChildren<QWidget *>())
        if (c->isVisible() && !c->isWindow() && !isScrolledContent(c))
            expectReachable(w, c, name);
    // A text the program writes into a box shows whole, and so does the
    // prompt of a list the window shows as it opens (a panel shown here by
    // force may lie in another place than the window gives it).
    for (QLineEdit *box : w->findChildren<QLineEdit *>())
        if (box->isVisible() && box->isReadOnly())
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), textRoom(box))
                << name << ": " << box->objectName().toStdString() << " cuts \"" << box->text().toStdString() << '"';
    for (QComboBox *list : w->findChildren<QComboBox *>()) {
        if (!opening || !list->isVisible() || list->currentIndex() >= 0 || list->placeholderText().isEmpty())
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(list);
        const int room =
            list->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, list).width();
        EXPECT_LE(list->fontMetrics().horizontalAdvance(list->placeholderText()), room)
            << name << ": " << list->objectName().toStdString() << " cuts \""
            << list->placeholderText().toStdString() << '"';
    }
    // The notice line, where a window tells the user where to look, lies
    // inside it once shown (a hidden one has no place to check).
    if (auto *notice = w->findChild<QWidget *>(QStringLiteral("lblPopUp"))) {
        const bool hidden = notice->isHidden();
        notice->setVisible(true);
        settle(w);
        expectReachable(w, notice, name + ": the notice line");
        notice->setVisible(!hidden);
    }
}

TEST(WindowSizes, EveryWindowShowsAllItHoldsWithEachPanelShown)
{
    Program p;
    forEachWindow(p, [](Form *w) {
        const QString name = QString::fromLatin1(w->metaObject()->className());
        expectShowsAll(w, name, true);
        // Each panel the window keeps hidden until the user asks for it:
        // it opens in room kept for it, so that the window keeps its size
        // and, where the window shows all it holds, nothing outside the
        // panel moves (on a smaller screen a taller content may scroll).
        const bool showsAll = roomy(w->screen()->availableGeometry());
        for (QGroupBox *panel : w->findChildren<QGroupBox *>()) {
            if (!panel->isHidden())
                continue;
            settle(w);
            const QSize size = w->size();
            const ui::Places before = ui::placesOf(w);
            const QString what = name + QLatin1Char(' ') + panel->objectName();
            panel->setVisible(true);
            expectShowsAll(w, what);
            EXPECT_EQ(w->size(), size) << what.toStdString();
            if (showsAll)
                ui::expectNothingMoved(before, ui::placesOf(w), what.toStdString());
            panel->setVisible(false);
        }
    }, false);
}

// Where the text of a box starts: a text wider than its box is scrolled to
// show its end, so that its first digits lie left of the empty box's start.
int textStart(QLineEdit *box)
{
    box->setCursorPosition(box->text().size());
    box->grab(); // a line edit scrolls its text as it paints
    return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() - QFontMetrics(box->font()).horizontalAdvance(box->text());
}

TEST(WindowSizes, EveryTotalBoxShowsItsWholeValue)
{
    // Nine digits of calories (3,000,000 Tbs of oil) show at the window's
    // own size; the widest total, a single's limit in fifteen digits, shows
    // whole too, smaller where it must.
    const QString large = QStringLiteral("357000000"), widest = QStringLiteral("3.40282346638529E+38");
    QStringList totals = {"txtCalories", "txtFatCalories", "txtSugar",    "txtFatPct",
                          "txtCarbPct",  "txtProteinPct",  "txtMCTPct",   "txtpoints"};
    for (const NutrientBox &n : kNutrientBox)
        totals << QString::fromLatin1(n.name);
    const std::pair<FormId, int> windows[] = {
        {FormId::MealPlanner, 30}, {FormId::Weekly, 12}, {FormId::Compare, 24}, {FormId::Cookbook, 26},
        {FormId::MainEdit, 26}};
    Program p;
    for (const auto &[form, count] : windows) {
        Form *w = p.host.show(form);
        settle(w);
        const std::string name = w->metaObject()->className();
        int seen = 0;
        for (QLineEdit *box : w->findChildren<QLineEdit *>()) {
            if (!totals.contains(box->objectName().section(QLatin1Char('('), 0, 0)))
                continue;
            ++seen;
            const std::string what = name + " " + box->objectName().toStdString();
            box->clear();
            const int start = textStart(box);
            box->setText(large);
            EXPECT_EQ(textStart(box), start) << what;
            EXPECT_TRUE(box->font() == w->font()) << what;
            box->setText(widest);
            EXPECT_GE(textStart(box), start - 1) << what;
        }
        EXPECT_EQ(seen, count) << name;
        p.host.close(form);
    }
}

// No caption of any window is drawn in a face other than the program's own
// font, "Comic Sans MS" or its look-alike "Comic Neue" (never a script face
// fontconfig hands out for a missing family).
TEST(WindowFonts, EveryCaptionIsInTheProgramsFontOrAComicFace)
{
    const QStringList faces = {QFontInfo(QApplication::font()).family(), QStringLiteral("Comic Sans MS"),
                               QStringLiteral("Comic Neue")};
    Program p;
    forEachWindow(p, [&](Form *w) {
        for (QWidget *c : w->findChildren<QWidget *>()) {
            const QString face = QFontInfo(c->font()).family();
            EXPECT_TRUE(faces.contains(face)) << w->metaObject()->className() << " "
                                              << c->objectName().toStdString() << ": " << face.toStdString();
        }
    });
}

TEST(WindowSizes, EveryWindowOpensAsWideAsItsTitleNeeds)
{
    // The window manager cuts a title wider than the window; it draws it in
    // the desktop's title-bar font, beside the window's buttons.
    Program p;
    forEachWindow(p, [](Form *w) {
        settle(w);
        EXPECT_GE(w->width(), titleBarWidth(w->windowTitle()))
            << w->metaObject()->className() << " \"" << w->windowTitle().toStdString() << "\"";
    });
}

} // namespace
