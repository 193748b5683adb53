// The multi-recipe tool's search and the ingredient finder's file.
#include "child_process.h"
#include "cook_fixture.h"
#include "cookbook/ingredient_finder.h"
#include "cookbook/multitask.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Tools : public ::testing::Test {
protected:
    std::unique_ptr<Catalogue> owned = std::make_unique<Catalogue>();
    Catalogue &cat = *owned;
};

TEST(SearchAmount, Forms)
{
    struct Case {
        const char *amount, *unit, *expected;
    } cases[] = {
        {"2", "cup", "2 cup"},
        {"2", "12-oz can", "Two 12-oz can"},
        {"1", "1-lb bag", "One 1-lb bag"},
        {"9", "9-inch crust", "Nine 9-inch crust"},
        {"2.5", "12-oz can", "[2.5]   12-oz can"},
        {"10", "12-oz can", "[10]   12-oz can"},
        {"0.5", "12-oz can", "0.5 12-oz can"},
        {"abc", "12-oz can", "abc 12-oz can"},
        {"2", "0-size", "2 0-size"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SearchAmountText(QString::fromLatin1(c.amount), QString::fromLatin1(c.unit)),
                  QString::fromLatin1(c.expected))
            << c.amount << " " << c.unit;
}

TEST(MultiTaskChoice, SixAtMost)
{
    MultiTaskChoice choice;
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(choice.add(10000 + i, 1));
    EXPECT_TRUE(choice.full());
    EXPECT_FALSE(choice.add(10007, 2));
    EXPECT_EQ(choice.count(), 6);
    EXPECT_EQ(choice.recipePos[6], 10006);
}

TEST_F(Tools, SearchResultsPerRecipeLine)
{
    addIngredient(cat, 152, QStringLiteral("Butter"));
    addIngredient(cat, 7, QStringLiteral("Flour"));
    addSpice(cat, 25070, QStringLiteral("Butter Spice"));
    const int cake = addEntree(cat, 10010, QStringLiteral("Cake"),
                               {{"0.5", "cup", "1/2 cup Butter", 152}, {"2", "cup", "2 cup Flour", 7},
                                {"2", "1-tbs pat", "2 1-tbs pat Butter", 152}});
    const int bread = addEntree(cat, 10011, QStringLiteral("Bread"),
                                {{"3", "cup", "3 cup Flour", 7}, {"1", "tsp", "1 tsp Butter Spice", 25070}});
    MultiTaskChoice choice;
    choice.add(cake, 1);
    choice.add(bread, 1.5f);

    EXPECT_EQ(SearchResults(cat, choice, 152),
              (QStringList{QStringLiteral("Cake: 0.5 cup"), QStringLiteral("Cake: Two 1-tbs pat")}));
    EXPECT_EQ(SearchResults(cat, choice, 7),
              (QStringList{QStringLiteral("Cake: 2 cup"), QStringLiteral("Bread: (1.5X ) 3 cup")}));

    // Ingredients only (the spice is not offered), each once, in list order.
    const EntryList offered = SearchableIngredients(cat, choice);
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0].text, QStringLiteral("Butter"));
    EXPECT_EQ(offered[0].pos, 1);
    EXPECT_EQ(offered[1].text, QStringLiteral("Flour"));
}

TEST_F(Tools, FinderRecordsByteForByte)
{
    addIngredient(cat, 152, QStringLiteral("Butter"));
    addIngredient(cat, 201, QStringLiteral("Garlic"));
    addSpice(cat, 25070, QStringLiteral("Butter Spice"));
    addSpice(cat, 25071, QStringLiteral("Garlic Powder"));
    const int a = cat.gAlphaID[addEntree(cat, 10010, QStringLiteral("Aunt \"Bea's\" Cake, Iced"),
                                         {{"0.5", "cup", "1/2 cup Butter", 152},
                                          {"1", "tsp", "1 tsp Butter Spice", 25070},
                                          {"2", "Tbs", "2 Tbs Butter", 152}})];
    cat.gGrade[a] = {QString(), "A", "B"};
    const int b = cat.gAlphaID[addEntree(cat, 10011, QStringLiteral("Bread"),
                                         {{"1", "tsp", "1 tsp Garlic Powder", 25071},
                                          {"0.25", "cup", "1/4 cup Butter", 152}})];
    cat.gEntreeIngr.set(b, 2, 4, QStringLiteral("one-five-two")); // no number: skipped

    EXPECT_EQ(FinderRecords(cat, 152), QByteArray("\"Aunt \"\"Bea's\"\" Cake, Iced (A, B)\",\"0.5\",\"cup\"\r\n"
                                                  "\"Aunt \"\"Bea's\"\" Cake, Iced (A, B)\",\"1\",\"tsp\"\r\n"
                                                  "\"Aunt \"\"Bea's\"\" Cake, Iced (A, B)\",\"2\",\"Tbs\"\r\n"));
    EXPECT_EQ(FinderRecords(cat, 201), QByteArray("\"Bread (, )\",\"1\",\"tsp\"\r\n"));
    EXPECT_EQ(FinderRecords(cat, 25071), QByteArray("\"Bread (, )\",\"1\",\"tsp\"\r\n"));
    EXPECT_EQ(FinderRecords(cat, 0), QByteArray());
}

// A field a spreadsheet would read as a formula starts with an apostrophe.
TEST(FinderRecords, FieldsThatLookLikeFormulasStayText)
{
    struct Case {
        QString name, amount, unit;
        QByteArray record;
    } cases[] = {
        {"=HYPERLINK(\"x\")", "1", "cup", "\"'=HYPERLINK(\"\"x\"\") (, )\",\"1\",\"cup\"\r\n"},
        {"+Sum", "-2", "@cup", "\"'+Sum (, )\",\"'-2\",\"'@cup\"\r\n"},
        {"\tTabbed", "1", "\rcup", "\"'\tTabbed (, )\",\"1\",\"'\rcup\"\r\n"},
        {"Stew = good", "0.5", "cup-ish", "\"Stew = good (, )\",\"0.5\",\"cup-ish\"\r\n"},
    };
    for (const Case &c : cases) {
        auto cat = std::make_unique<Catalogue>();
        addIngredient(*cat, 152, QStringLiteral("Butter"));
        addEntree(*cat, 10010, c.name, {{c.amount, c.unit, QStringLiteral("Butter"), 152}});
        EXPECT_EQ(FinderRecords(*cat, 152), c.record) << c.name.toStdString();
    }
}

// A list replaces the earlier one whole, and keeps its permissions (and,
// written by root, its owner): a list the user kept from others stays so.
// Nothing else is left in the folder.
TEST(FinderFile, ReplacesContentAndReportsFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ingredientfinder.csv"));
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(WriteFinderFile(path, "\"a\",\"1\",\"cup\"\r\n\"b\",\"2\",\"cup\"\r\n"), QString());
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root)
        ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
    ASSERT_EQ(WriteFinderFile(path, "\"c\",\"3\",\"tsp\"\r\n"), QString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\"c\",\"3\",\"tsp\"\r\n"));
    struct stat st{};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root)
        EXPECT_TRUE(st.st_uid == 65534 && st.st_gid == 65534) << st.st_uid << ":" << st.st_gid;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ingredientfinder.csv")});

    const QString blocked = dir.filePath(QStringLiteral("blocked.csv"));
    ASSERT_TRUE(QDir().mkdir(blocked));
    EXPECT_FALSE(WriteFinderFile(blocked, "x").isEmpty());
}

// On a full disk of its own (MENSARO_DISK), where an earlier list is:
// the message of a list that does not fit, then the earlier list and the
// folder's names, a line each.
int writeOnAFullDisk()
{
    const QString folder = qEnvironmentVariable("MENSARO_DISK");
    const QString path = folder + QStringLiteral("/ingredientfinder.csv");
    std::cout << WriteFinderFile(path, QByteArray(64 * 1024, 'y')).toStdString() << std::endl;
    QFile list(path);
    std::cout << (list.open(QIODevice::ReadOnly) ? list.readAll().trimmed().toStdString() : "(no list)") << std::endl;
    std::cout << QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString()
              << std::endl;
    return 0;
}
const ChildRole kWriteOnAFullDisk("finder-full-disk", writeOnAFullDisk);

// A list the disk has no room for leaves the earlier list whole, and
// nothing beside it: one written to a new file that would replace it, and
// one written where it is, over a list that this user may write in a folder
// it may not write in (as a user of no rights; root writes anywhere). The
// full disk is a small one mounted for a process of its own.
TEST(FinderFile, AFullDiskLeavesTheEarlierList)
{
    struct Case {
        const char *what;
        QStringList unshare;  // how the process gets a disk of its own
        const char *folder;   // the folder's mode once the disk is full
        QStringList asUser;   // how the process then runs
    };
    const Case cases[] = {
        {"replaced", {QStringLiteral("-Urm")}, "755", {}},
        {"written where it is, in a folder this user may not write in",
         {QStringLiteral("-m")},
         "555",
         {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
          QStringLiteral("--clear-groups")}},
    };
    for (const Case &k : cases) {
        if (!k.asUser.isEmpty() && ::geteuid() != 0) {
            std::cout << "not run (" << k.what << "): it takes root to run as another user\n";
            continue;
        }
        QTemporaryDir dir;
        QProcess child;
        child.setProgram(QStringLiteral("unshare"));
        child.setArguments(k.unshare + QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                                    QStringLiteral("d=\"$1\"; shift; mount -t tmpfs -o size=64k mensaro \"$d\" && "
                                                                   "printf '\"earlier\",\"1\",\"cup\"\\r\\n' > \"$d/ingredientfinder.csv\" && "
                                                                   "chmod 666 \"$d/ingredientfinder.csv\" && "
                                                                   "{ dd if=/dev/zero of=\"$d/fill\" bs=4k 2>/dev/null; "
                                                                   "chmod %1 \"$d\"; } && exec \"$@\"")
                                                        .arg(QLatin1String(k.folder)),
                                                    QStringLiteral("sh"), dir.path()} +
                           k.asUser + QStringList{testProgram()});
        child.setProcessEnvironment(
            roleEnvironment(QStringLiteral("finder-full-disk"), {QStringLiteral("MENSARO_DISK=") + dir.path()}));
        if (QString why; !canRun(child, &why)) {
            std::cout << "not run (" << k.what << "): no disk of its own can be had here: " << why.toStdString()
                      << "\n";
            continue;
        }
        child.start();
        const Ending ending = awaitEnding(child);
        ASSERT_TRUE(endedWith(ending, 0)) << k.what << ": " << ending.output.toStdString()
                                          << ending.errors.toStdString();
        const QString path = dir.path() + QStringLiteral("/ingredientfinder.csv");
        EXPECT_EQ(ending.output.toStdString(),
                  QStringLiteral("The file \"%1\" could not be written: there is no space left on the disk.\n"
                                 "\"earlier\",\"1\",\"cup\"\nfill ingredientfinder.csv\n")
                      .arg(path)
                      .toStdString())
            << k.what;
    }
}

} // namespace
