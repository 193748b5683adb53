// Where the builder builds the database before it puts it in place.
#include "fixture.h"
#include "dbtools/builder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A link at the file the database is built in, put there by another user
// of a shared folder that lets only a file's owner remove it: the builder
// names it and builds nothing, neither there nor where it leads. Root, whom
// the folder does not stop, builds as a user of no rights.
TEST(Builder, ALinkAtTheFileItBuildsInIsNamedAndNothingIsBuilt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "it takes root to put another user's link in a shared folder";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ingredient.mdb"));
    const QString chosen = dir.filePath(QStringLiteral("chosen.mdb")); // where the other user would have it
    const QString layout = dir.filePath(QStringLiteral("schema.sql"));
    ASSERT_TRUE(QFile::copy(dataDir() + QStringLiteral("/schema.sql"), layout));
    ASSERT_TRUE(QFile::link(chosen, path + QStringLiteral(".building")));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);

    QString error;
    ASSERT_EQ(::seteuid(65534), 0);
    const bool built = builder::build(path, layout, {}, &error);
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_FALSE(built);
    EXPECT_EQ(error, QStringLiteral("\"%1.building\" is a link to \"%2\", which does not exist, not a file, and was "
                                    "not opened. Delete or move it and try again; nothing was changed.")
                         .arg(path, chosen));
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
