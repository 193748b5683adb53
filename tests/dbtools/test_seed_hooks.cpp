// The builder's hook computes each seeded entree's nutrition per serving
// with the recipe arithmetic, recipes used inside other recipes first.
#include "fixture.h"
#include "dbtools/builder.h"
#include "dbtools/seed_hooks.h"
#include "platform/db.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

struct SeedFolder {
    QTemporaryDir dir;
    QStringList files;
    void write(const QString &table, const QStringList &lines)
    {
        const QString path = dir.filePath(table + QStringLiteral(".tsv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream out(&f);
        for (const QString &l : lines)
            out << l << '\n';
        files << path;
    }
    // Builds with the hook; returns the database path, or empty with the error.
    QString build(QString *error)
    {
        const QString path = dir.filePath(QStringLiteral("ingredient.mdb"));
        if (!builder::build(path, dataDir() + QStringLiteral("/schema.sql"), files, error, seedhooks::afterSeed))
            return {};
        return path;
    }
};

QVariant field(const QString &path, int entree, const QString &name)
{
    db::Connection conn(path);
    QVariant v;
    {
        db::Recordset rs(conn, QStringLiteral("Entree"));
        for (; !rs.eof(); rs.moveNext())
            if (rs.integer(QStringLiteral("Entree ID")) == entree)
                v = rs.variant(name);
    }
    conn.close();
    return v;
}

const QString kEntreeHeader = QStringLiteral(
    "Entree ID\tName\tServing Size\tServing Descriptor\tTotal Servings\tNumber of Ingredients\t"
    "Ingredient Serving 1\tIngredient Unit 1\tIngredient 1\t"
    "Ingredient Serving 2\tIngredient Unit 2\tIngredient 2\t"
    "Ingredient Serving 3\tIngredient Unit 3\tIngredient 3\t"
    "Ingredient Serving 4\tIngredient Unit 4\tIngredient 4");

void writePantry(SeedFolder &s)
{
    s.write(QStringLiteral("Table1"),
            {QStringLiteral("ID\tName\tServing Size\tServing Measurement\tUnit definition\tCalories\tFat\tSodium Grams"),
             QStringLiteral("1\tFlour\t0.25\tcup\tNot Unit\t114\t0.3\t0"),
             QStringLiteral("2\tApple\t1\tUnit\tmedium\t95\t0.3\t2"),
             QStringLiteral("3\tSugar\t1\ttsp\tNot Unit\t16\t0\t0"),
             QStringLiteral("4\tButter\t1\tTbs\tNot Unit\t102\t11.5\t91")});
    s.write(QStringLiteral("Spices"), {QStringLiteral("ID\tName\tSodiumPerTsp"), QStringLiteral("25000\tCinnamon\t0.3")});
}

} // namespace

TEST(SeedHook, ComputesRecipesUsedByOthersFirst)
{
    SeedFolder s;
    writePantry(s);
    // "Apple Pie" sorts before the crust it uses.
    s.write(QStringLiteral("Entree"),
            {kEntreeHeader,
             QStringLiteral("10030\tApple Pie\t1\tslice\t8\t4\t1\tcrust\t10031\t6\tmedium\t2\t2\tTbs\t3\t1\ttsp\t25000"),
             QStringLiteral("10031\tPie Crust\t1\tcrust\t1\t2\t1.25\tcup\t1\t0.5\tcup\t4\t0\t0\t0\t0\t0\t0")});
    QString error;
    const QString path = s.build(&error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();

    // Crust: 5 servings of flour (570) and 8 Tbs of butter (816).
    EXPECT_EQ(field(path, 10031, QStringLiteral("Calories")).toInt(), 1386);
    EXPECT_FLOAT_EQ(field(path, 10031, QStringLiteral("Fat")).toFloat(), 93.5f);
    // A slice is an eighth: 173.25 + 71.25 + 12 = 256.5, rounded once.
    EXPECT_EQ(field(path, 10030, QStringLiteral("Calories")).toInt(), 257);
    EXPECT_FLOAT_EQ(field(path, 10030, QStringLiteral("Fat")).toFloat(), 11.9f); // 11.9125 cut to one digit
    EXPECT_FLOAT_EQ(field(path, 10030, QStringLiteral("Sodium Grams")).toFloat(), 93.0f); // 91 + 1.5 + 0.04
}

// A recipe the build cannot compute, or whose totals its fields cannot
// hold, stops the build with the recipe named: no database is left.
TEST(SeedHook, RefusesRecipesItCannotStore)
{
    const struct {
        const char *what;
        QStringList rows;
        QString error;
    } cases[] = {
        {"a recipe that uses itself",
         {QStringLiteral("10030\tLoop A\t1\tcup\t1\t1\t1\tcup\t10031\t0\t0\t0\t0\t0\t0\t0\t0\t0"),
          QStringLiteral("10031\tLoop B\t1\tcup\t1\t1\t1\tcup\t10030\t0\t0\t0\t0\t0\t0\t0\t0\t0")},
         QStringLiteral("uses itself")},
        // 100 cups of flour are 400 servings of 114 calories: 45600.
        {"calories beyond their field",
         {QStringLiteral("10030\tFlour Heap\t1\tcup\t1\t1\t100\tcup\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0")},
         QStringLiteral("One serving of the entree \"Flour Heap\" would come to a \"Calories\" total beyond what "
                        "that field holds (from 0 to 32767).")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SeedFolder s;
        writePantry(s);
        s.write(QStringLiteral("Entree"), QStringList{kEntreeHeader} + c.rows);
        QString error;
        EXPECT_TRUE(s.build(&error).isEmpty());
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(s.dir.filePath(QStringLiteral("ingredient.mdb"))));
    }
}
