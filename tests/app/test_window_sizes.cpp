// Every window opens at the size that shows all it holds on a 1366x768
// screen less a 40-pixel panel, and keeps showing it all, with each of its
// panels shown in turn: no scroll bar, nothing outside the screen. The test
// runs offscreen and, once more, on an X server (xvfb), where users see the
// windows; MENSARO_WINDOW_SHOTS names a folder for a picture of each state.
#include "fixture.h"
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
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

// The screen less its panel; a window's title bar takes about 30 pixels of
// it on top of what the window itself measures.
constexpr int kScreenWidth = 1366, kScreenHeight = 768 - 40, kTitleBar = 30;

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

void saveShot(QWidget *w, const QString &what)
{
    const QString dir = qEnvironmentVariable("MENSARO_WINDOW_SHOTS");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        w->grab().save(dir + QLatin1Char('/') + QString(what).replace(QLatin1Char(' '), QLatin1Char('_')) +
                       QStringLiteral(".png"));
}

// Where each control the window shows lies in it.
std::map<QWidget *, QRect> places(QWidget *w)
{
    std::map<QWidget *, QRect> out;
    for (QWidget *c : w->findChildren<QWidget *>())
        if (c->isVisible() && !qobject_cast<QGroupBox *>(c) && !c->isWindow())
            out[c] = QRect(c->mapTo(w, QPoint(0, 0)), c->size());
    return out;
}

void expectShowsAll(QWidget *w, const QString &what, bool opening = false)
{
    settle(w);
    saveShot(w, what);
    const std::string name = what.toStdString();
    EXPECT_LE(w->width(), kScreenWidth) << name << " is " << w->width() << " wide";
    EXPECT_LE(w->height() + kTitleBar, kScreenHeight) << name << " is " << w->height() << " tall";
    const QRect screen = w->screen()->geometry();
    EXPECT_TRUE(screen.contains(w->frameGeometry()))
        << name << " lies at " << w->frameGeometry().x() << "," << w->frameGeometry().y() << " size "
        << w->frameGeometry().width() << "x" << w->frameGeometry().height();
    for (QScrollArea *area : w->findChildren<QScrollArea *>()) {
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << name << ": a scroll bar across";
        EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << name << ": a scroll bar down";
        const QSize content = area->widget()->size(), room = area->viewport()->size();
        EXPECT_TRUE(content.width() <= room.width() && content.height() <= room.height())
            << name << ": content " << content.width() << "x" << content.height() << " in a view of " << room.width()
            << "x" << room.height();
    }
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
        const QRect r(notice->mapTo(w, QPoint(0, 0)), notice->size());
        EXPECT_TRUE(w->rect().contains(r)) << name << ": notice line at " << r.y() << ".." << r.bottom()
                                           << " outside " << w->height();
        notice->setVisible(!hidden);
    }
}

TEST(WindowSizes, EveryWindowShowsAllItHoldsWithEachPanelShown)
{
    Program p;
    for (int id = int(FormId::Splash); id <= int(FormId::Reconcile); ++id) {
        const auto form = FormId(id);
        if (!p.host.isBuilt(form) || form == FormId::Quit)
            continue;
        Form *w = p.host.show(form);
        if (!w)
            continue;
        const QString name = QString::fromLatin1(w->metaObject()->className());
        expectShowsAll(w, name, true);
        // Each panel the window keeps hidden until the user asks for it:
        // it opens in room kept for it, so that the window keeps its size
        // and nothing outside the panel moves.
        for (QGroupBox *panel : w->findChildren<QGroupBox *>()) {
            if (!panel->isHidden())
                continue;
            settle(w);
            const QSize size = w->size();
            const auto before = places(w);
            const QString what = name + QLatin1Char(' ') + panel->objectName();
            panel->setVisible(true);
            expectShowsAll(w, what);
            EXPECT_EQ(w->size(), size) << what.toStdString();
            for (const auto &[c, place] : places(w))
                if (!panel->isAncestorOf(c) && before.count(c))
                    EXPECT_EQ(place, before.at(c))
                        << what.toStdString() << " moves " << c->objectName().toStdString();
            panel->setVisible(false);
        }
        p.host.close(form);
    }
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
    for (int id = int(FormId::Splash); id <= int(FormId::Reconcile); ++id) {
        const auto form = FormId(id);
        if (!p.host.isBuilt(form))
            continue;
        Form *w = p.host.show(form);
        if (!w)
            continue;
        for (QWidget *c : w->findChildren<QWidget *>()) {
            const QString face = QFontInfo(c->font()).family();
            EXPECT_TRUE(faces.contains(face)) << w->metaObject()->className() << " "
                                              << c->objectName().toStdString() << ": " << face.toStdString();
        }
        p.host.close(form);
    }
}

} // namespace
