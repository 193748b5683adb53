#include "child_process.h"

#include <QCoreApplication>
#include <QHash>
#include <cstdlib>

namespace {
QHash<QString, int (*)()> &roles()
{
    static QHash<QString, int (*)()> r;
    return r;
}
} // namespace

ChildRole::ChildRole(const char *name, int (*run)()) { roles().insert(QString::fromLatin1(name), run); }

bool runChildRole(int *exitCode)
{
    const char *role = std::getenv("MENSARO_TEST_ROLE");
    if (!role)
        return false;
    const auto run = roles().value(QString::fromLatin1(role));
    *exitCode = run ? run() : 2;
    return true;
}

QString testProgram() { return QCoreApplication::applicationFilePath(); }

QProcessEnvironment roleEnvironment(const QString &role, const QStringList &assignments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MENSARO_TEST_ROLE"), role);
    for (const QString &a : assignments)
        env.insert(a.section(u'=', 0, 0), a.section(u'=', 1));
    return env;
}
