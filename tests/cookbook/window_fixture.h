#pragma once
// A loaded program over an empty database whose catalogue the tests fill
// by hand, with every window registered and modal windows not blocking.
#include "cook_fixture.h"
#include "window_test.h"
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

class WindowTest : public testing::Test, protected TestProgram, protected WidgetHelpers {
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

    // Picks an item of a drop-down as the user would (by its item data).
    void pick(QWidget *w, const QString &combo, int data) { ui::pickData(child<QComboBox>(w, combo), combo, data); }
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

    WindowHost host{st};
};
