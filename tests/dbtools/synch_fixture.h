#pragma once
// An own database with a few shipped records, loaded, and an "update.mdb"
// beside it made from the same layout without its NOT NULL and UNIQUE
// rules, so that malformed update files can be made with plain SQL.
#include "fixture.h"

#include <QString>
#include <QTemporaryDir>

// Runs SQL on a file directly; fails the test when it is refused.
void execOn(const QString &path, const QString &sql);

struct SynchSetup : TestProgram {
    SynchSetup();
    // Ingredients 1 (food type 6) and 2, spice 25000, entree 10001:
    // thresholds 2, 10001 and 25000.
    void addShipped(TestDb &target);
    QString updatePath() const { return db.dir() + QStringLiteral("update.mdb"); }
    // Makes "update.mdb" (a copy of the shipped records) once.
    void makeUpdate();
    void update(const QString &sql) { execOn(updatePath(), sql); }
};
