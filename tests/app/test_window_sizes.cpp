// Every window fits a 1366x768 screen less a 40-pixel panel, with each of
// its panels shown in turn.
#include "fixture.h"
#include "app/form.h"
#include "app/registry.h"
#include "app/window_host.h"

#include <QApplication>
#include <QGroupBox>
#include <QLayout>
#include <gtest/gtest.h>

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

// The size the window takes once its layout has settled.
QSize settled(QWidget *w)
{
    QCoreApplication::processEvents();
    if (w->layout())
        w->layout()->activate();
    QCoreApplication::processEvents();
    return w->size().expandedTo(w->minimumSizeHint().isValid() ? w->minimumSizeHint() : QSize());
}

void expectFits(QWidget *w, const QString &what)
{
    const QSize s = settled(w);
    EXPECT_LE(s.width(), kScreenWidth) << what.toStdString() << " is " << s.width() << " wide";
    EXPECT_LE(s.height() + kTitleBar, kScreenHeight) << what.toStdString() << " is " << s.height() << " tall";
    // The notice line, where a window tells the user where to look, lies
    // inside it once shown (a hidden one has no place to check).
    if (auto *notice = w->findChild<QWidget *>(QStringLiteral("lblPopUp"))) {
        const bool hidden = notice->isHidden();
        notice->setVisible(true);
        const QSize withNotice = settled(w);
        const QRect r(notice->mapTo(w, QPoint(0, 0)), notice->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), withNotice).contains(r))
            << what.toStdString() << ": notice line at " << r.y() << ".." << r.bottom() << " outside "
            << withNotice.height();
        EXPECT_LE(withNotice.height() + kTitleBar, kScreenHeight) << what.toStdString() << " with its notice";
        notice->setVisible(!hidden);
        settled(w);
    }
}

TEST(WindowSizes, EveryWindowFitsWithEachPanelShown)
{
    Program p;
    for (int id = int(FormId::Splash); id <= int(FormId::Reconcile); ++id) {
        const auto form = FormId(id);
        if (!p.host.isBuilt(form) || form == FormId::Quit)
            continue;
        Form *w = p.host.show(form);
        if (!w)
            continue;
        const QString name = w->metaObject()->className();
        expectFits(w, name);
        // Each panel the window keeps hidden until the user asks for it.
        for (QGroupBox *panel : w->findChildren<QGroupBox *>()) {
            if (!panel->isHidden())
                continue;
            panel->setVisible(true);
            expectFits(w, name + QStringLiteral(" with ") + panel->objectName());
            panel->setVisible(false);
            settled(w);
        }
        p.host.close(form);
    }
}

} // namespace
