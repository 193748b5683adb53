#pragma once
// A whole program for the tests that go from window to window: the starter
// database, every window registered in a host whose modal windows do not
// block, loaded as it starts on 12 December 2026.
#include "window_test.h"
#include "app/registry.h"
#include "app/window_host.h"

#include <QCoreApplication>
#include <QDate>

struct Program : TestProgram, WidgetHelpers {
    Program() : TestProgram(TestDb::Seeded), host(st)
    {
        st.today = [] { return QDate(2026, 12, 12); };
        app.load();
        host.modalBlocks = false;
        registerAllForms(host);
    }
    ~Program() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // What the database holds (for "nothing was written").
    QString stored() { return dumpRecords(db.path()); }
    WindowHost host;
};
