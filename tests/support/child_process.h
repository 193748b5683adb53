#pragma once
// Steps of a test that must run in another process: a second running copy
// of the program, or a process that sees a disk of its own. A test program
// started with MENSARO_TEST_ROLE set runs that role (registered with a
// static ChildRole in the test's own file) instead of its tests, and exits
// with the role's result.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ChildRole {
    ChildRole(const char *name, int (*run)());
};

// Runs the role MENSARO_TEST_ROLE names, when it is set (the shared main
// calls this); false when no role is set.
bool runChildRole(int *exitCode);

// The running test program (to start it again in a role).
QString testProgram();

// The environment of a child in `role`, with the values given added.
QProcessEnvironment roleEnvironment(const QString &role, const QStringList &assignments = {});
