#pragma once
// A loaded program over an empty database whose catalogue the tests fill
// by hand, with every window registered and modal windows not blocking.
#include "cook_fixture.h"
#include "fixture.h"
#include "app/registry.h"
#include "app/window_host.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        app.load();
        host.modalBlocks = false;
        registerAllForms(host);
    }
    void TearDown() override
    {
        for (FormId id : {FormId::Cookbook, FormId::MultiTask, FormId::IngredientFinder, FormId::Splash, FormId::MainEdit,
                          FormId::Quit, FormId::LoadVideo})
            host.close(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename T> T *child(QWidget *w, const QString &name)
    {
        T *c = w->findChild<T *>(name);
        EXPECT_TRUE(c) << name.toStdString();
        return c;
    }
    QString text(QWidget *w, const QString &label) { return child<QLabel>(w, label)->text(); }
    QString edit(QWidget *w, const QString &box) { return child<QLineEdit>(w, box)->text(); }
    bool hidden(QWidget *w, const QString &name) { return child<QWidget>(w, name)->isHidden(); }
    void click(QWidget *w, const QString &name) { child<QAbstractButton>(w, name)->click(); }
    void trigger(QWidget *w, const QString &name) { child<QAction>(w, name)->trigger(); }
    // Picks an item of a drop-down as the user would (by its item data).
    void pick(QWidget *w, const QString &combo, int data)
    {
        auto *c = child<QComboBox>(w, combo);
        const int i = c->findData(data);
        ASSERT_GE(i, 0) << combo.toStdString() << " has no item " << data;
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    void hover(QWidget *w, const QString &name)
    {
        QWidget *target = child<QWidget>(w, name);
        QMouseEvent ev(QEvent::MouseMove, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &ev);
    }
    bool isRed(QWidget *w, const QString &label)
    {
        return child<QLabel>(w, label)->palette().color(QPalette::WindowText) == QColor(Qt::red);
    }

    TestDb db;
    TestApp app{db};
    AppState &st = *app.st;
    Catalogue &cat = st.cat;
    WindowHost host{st};
};
