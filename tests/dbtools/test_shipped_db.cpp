// The shipped starter database (data/seed) as the program loads it.
#include "fixture.h"
#include "catalogue/example_meals.h"
#include "catalogue/loader.h"
#include "dbtools/builder.h"
#include "entree_editor/recipe_math.h"
#include "platform/db.h"
#include "platform/numbers.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

namespace {

class ShippedDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDb(TestDb::Seeded);
        settingsName = db->scalar(QStringLiteral("SELECT [Name] FROM WhoAmI")).toString();
        settingsUpdated = db->scalar(QStringLiteral("SELECT [Updated] FROM WhoAmI")).toInt();
        settingsVideo = db->scalar(QStringLiteral("SELECT [Video] FROM WhoAmI")).toInt();
        settingsCD = db->scalar(QStringLiteral("SELECT [CD] FROM WhoAmI")).toString();
        // Last-cooked dates as shipped, before the first start resets them.
        firstCooked =
            db->scalar(QStringLiteral("SELECT min([I3] * 10000 + [I1] * 100 + [I2]) FROM Entree")).toInt();
        app = new TestApp(*db);
        app->load();
    }
    static void TearDownTestSuite()
    {
        delete app;
        delete db;
    }
    static const Catalogue &cat() { return app->st->cat; }
    static QString str(const QString &sql) { return db->scalar(sql).toString(); }

    static TestDb *db;
    static TestApp *app;
    static QString settingsName, settingsCD;
    static int settingsUpdated, settingsVideo, firstCooked;
};
TestDb *ShippedDb::db = nullptr;
TestApp *ShippedDb::app = nullptr;
QString ShippedDb::settingsName, ShippedDb::settingsCD;
int ShippedDb::settingsUpdated = 0, ShippedDb::settingsVideo = 0, ShippedDb::firstCooked = 0;

int lineItem(const Catalogue &c, int id, int k) { return c.gEntreeIngr.item(id, k); }

bool isIngredient(const Catalogue &c, int id)
{
    const int p = c.gAlphaPos[id];
    return id > 0 && id < 5000 && p >= 1 && p <= c.gLastIngrPos && c.gAlphaID[p] == id;
}
bool isSpice(const Catalogue &c, int id)
{
    const int p = c.gAlphaPos[id];
    return id >= 25000 && id < 26000 && p > 25000 && p <= c.gLastSpicePos && c.gAlphaID[p] == id;
}
bool isEntree(const Catalogue &c, int id)
{
    const int p = c.gAlphaPos[id];
    return id >= 10030 && id < 15000 && p > 10000 && p <= c.gLastEntreePos && c.gAlphaID[p] == id;
}

} // namespace

TEST_F(ShippedDb, EveryLineNamesAnItemInAUnitTheArithmeticConverts)
{
    const Catalogue &c = cat();
    for (int p = kFirstEntreePos; p <= c.gLastEntreePos; ++p) {
        const int e = c.gAlphaID[p];
        ASSERT_GE(c.gNumIngr[e], 1) << c.gName[e].toStdString();
        ASSERT_LE(c.gNumIngr[e], kMaxLines);
        for (int k = 1; k <= c.gNumIngr[e]; ++k) {
            const int item = lineItem(c, e, k);
            const QString where = c.gName[e] + QStringLiteral(" line ") + QString::number(k);
            ASSERT_TRUE(isIngredient(c, item) || isSpice(c, item) || (isEntree(c, item) && item != e))
                << where.toStdString();
            EXPECT_TRUE(recipe::unitConverts(c, item, c.gEntreeIngr(e, k, 2))) << where.toStdString();
            EXPECT_TRUE(num::isNumber(c.gEntreeIngr(e, k, 1))) << where.toStdString();

            // The line text begins as the entree editor composes it.
            recipe::LineParts parts;
            parts.amountText = recipe::fractionText(num::val(c.gEntreeIngr(e, k, 1)));
            parts.unit = c.gEntreeIngr(e, k, 2);
            parts.spice = isSpice(c, item);
            parts.name = isEntree(c, item) ? c.gName[item] + QStringLiteral(" (See Recipe)")
                         : parts.spice     ? c.gName[item]
                                           : c.gListName[item];
            EXPECT_TRUE(c.gEntreeIngr(e, k, 3).startsWith(recipe::lineText(parts))) << where.toStdString();
        }
    }
}

TEST_F(ShippedDb, StoredNutritionIsTheRecipeArithmetic)
{
    const Catalogue &c = cat();
    for (int p = kFirstEntreePos; p <= c.gLastEntreePos; ++p) {
        const int e = c.gAlphaID[p];
        const recipe::StoredTotals saved = recipe::recount(c, e, recipe::kAllFields, {});
        const std::string name = c.gName[e].toStdString();
        EXPECT_EQ(c.gCalories[e], saved.calories()) << name;
        EXPECT_EQ(c.gCaloriesFromFat[e], saved.caloriesFromFat()) << name;
        for (int n = 0; n < kNutrientCount; ++n)
            EXPECT_EQ(c.gNutrient[n][e], float(saved.nutrient(Nutrient(n)))) << name << " " << kNutrientField[n];
        EXPECT_GT(c.gCalories[e] + c.gNutrient[nSodium][e], 0) << name;
    }
}

TEST_F(ShippedDb, SeedCarriesTheComputedNutrition)
{
    // The builder computes every recipe's nutrition again (the catalogue of
    // this fixture); the values written in the seed itself must be the same,
    // so that a changed ingredient cannot leave a stale recipe in the files.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ingredient.mdb"));
    QString error;
    ASSERT_TRUE(builder::build(path, dataDir() + QStringLiteral("/schema.sql"), builder::seedFiles(dataDir()),
                               &error))
        << error.toStdString();
    db::Connection conn(path);
    {
        db::Recordset rs(conn, QStringLiteral("Entree"));
        int rows = 0;
        for (; !rs.eof(); rs.moveNext(), ++rows) {
            const int id = rs.integer(QStringLiteral("Entree ID"));
            EXPECT_EQ(rs.integer(QStringLiteral("Calories")), cat().gCalories[id]) << id;
            EXPECT_EQ(rs.integer(QStringLiteral("Calories from Fat")), cat().gCaloriesFromFat[id]) << id;
            for (int n = 0; n < kNutrientCount; ++n)
                EXPECT_EQ(rs.single(QString::fromLatin1(kNutrientField[n])), cat().gNutrient[n][id])
                    << id << " " << kNutrientField[n];
        }
        EXPECT_EQ(rows, cat().gLastEntreePos - 10000);
    }
    conn.close();
}

TEST_F(ShippedDb, ExampleDaysComeWithinTenPercentOfTheirCaptions)
{
    // Summed as the daily planner sums a loaded plan: each food's servings are
    // amount / serving size, its factor servings x total servings / perm
    // serving (the item's total servings), calories rounded after every slot;
    // the Mini-Meal fills both mini-meals.
    const Catalogue &c = cat();
    ASSERT_EQ(examples::days().size(), 22u);
    for (const examples::Day &day : examples::days()) {
        int calories = 0;
        for (int type = 1; type <= 5; ++type) {
            const auto &foods = day.meals[examples::mealForType(type)];
            const auto placed = examples::inListOrder(foods, c, c.gLastIngrPos);
            ASSERT_EQ(placed.size(), foods.size()) << day.caption().toStdString();
            for (const examples::Placed &f : placed) {
                const int id = f.food.id;
                ASSERT_GT(c.gServings[id], 0) << id;
                ASSERT_GT(c.gServingSize[id], 0) << id;
                const double servings = num::val(num::str(f.food.amount / c.gServingSize[id]));
                const float factor = float(servings * c.gServings[id] / c.gServings[id]);
                calories = int(num::roundHalfEven(calories + double(c.gCalories[id] * factor)));
            }
        }
        EXPECT_NEAR(calories, day.calories(), day.calories() * 0.10) << day.caption().toStdString();
    }
}

TEST_F(ShippedDb, RecipesCountWhatIsEaten)
{
    const Catalogue &c = cat();
    auto lineOf = [&](int entree, int item) {
        for (int k = 1; k <= c.gNumIngr[entree]; ++k)
            if (lineItem(c, entree, k) == item)
                return k;
        return 0;
    };
    // Wings are counted by the bag, whose servings weigh only the meat and skin.
    const int wings = lineOf(10061, 3);
    ASSERT_GT(wings, 0);
    EXPECT_EQ(c.gEntreeIngr(10061, wings, 2), c.gContainer[3]);
    EXPECT_LT(c.gServings[3] * c.gServingSize[3], 0.6 * 48); // ounces eaten of a 3-lb bag
    // Teriyaki: of 6 Tbs of marinade, the 4 the chicken sits in are thrown away.
    EXPECT_EQ(num::val(c.gEntreeIngr(10059, lineOf(10059, 10034), 1)), 2.0);
    // Lemonade is made of the juice, not of whole lemons; so is every line
    // that juices a lemon, a lime or an orange.
    EXPECT_EQ(lineOf(10127, 137), 0);
    EXPECT_GT(lineOf(10127, 255), 0);
    for (int p = kFirstEntreePos; p <= c.gLastEntreePos; ++p) {
        const int e = c.gAlphaID[p];
        for (int k = 1; k <= c.gNumIngr[e]; ++k) {
            const int item = lineItem(c, e, k);
            if (item == 122 || item == 137 || item == 138)
                EXPECT_FALSE(c.gEntreeIngr(e, k, 3).contains(QStringLiteral("Juiced"))) << c.gName[e].toStdString();
        }
    }
    EXPECT_EQ(c.gEntreeIngr(10036, lineOf(10036, 319), 3), QStringLiteral("3 Tbs Lime Juice, squeezed from 1 lime"));
    // A recipe's total servings is its yield in its serving's unit: the
    // marinara makes 3 cups, and the lasagna asks for one and a half batches.
    EXPECT_EQ(c.gServings[10033], 3);
    EXPECT_EQ(c.gServingUnit[10033], c.gEntreeIngr(10048, lineOf(10048, 10033), 2));
    const double sauce = num::val(c.gEntreeIngr(10048, lineOf(10048, 10033), 1));
    EXPECT_DOUBLE_EQ(sauce, 1.5 * c.gServings[10033]);
    // Cooked, not raw: a pound of elbows and its sauce bake to 9 cups;
    // 390 g of sweet potatoes roast to 2 cups, 7-1/2 cups of vegetables to 5.
    const std::pair<int, int> yields[] = {{10083, 9}, {10086, 2}, {10091, 5}};
    for (const auto &[e, cups] : yields) {
        EXPECT_EQ(c.gServingUnit[e], QStringLiteral("cup")) << e;
        EXPECT_EQ(c.gServings[e], cups) << e;
    }
    // 300 g of raw spinach cooks down to about 1-1/2 cups: three servings of
    // 1/2 cup, each a third of the pan.
    EXPECT_EQ(num::val(c.gEntreeIngr(10098, lineOf(10098, 154), 1)) * c.gCupToGram[154], 300);
    EXPECT_FLOAT_EQ(c.gServings[10098] / c.gServingSize[10098], 3.0f);
    // The casserole's hour in the refrigerator is part of its time.
    EXPECT_GE(c.gEntreeTime[10082][2], c.gEntreeTime[10082][1] + 60 + 45);
    EXPECT_STREQ(kEntreeCatField[4], "Entree Pork");
    EXPECT_TRUE(c.gEntreeCat[10118][4]); // pepperoni is pork
}

TEST_F(ShippedDb, ExampleDaysShowTheMinerals)
{
    // Every planned example day reaches a share of each mineral, not 0%.
    const Catalogue &c = cat();
    const int minerals[] = {nCalcium, nIron, nZinc, nMagnesium, nPhosphorous, nCopper, nPotassium};
    for (const examples::Day &day : examples::days()) {
        for (int n : minerals) {
            double total = 0;
            for (int type = 1; type <= 5; ++type)
                for (const examples::Food &f : day.meals[examples::mealForType(type)])
                    total += c.gNutrient[n][f.id] * f.amount / c.gServingSize[f.id];
            EXPECT_GT(total, 0) << day.caption().toStdString() << " " << kNutrientField[n];
        }
    }
}

TEST_F(ShippedDb, IngredientCaloriesAgreeWithTheirMacronutrients)
{
    const Catalogue &c = cat();
    for (int p = 1; p <= c.gLastIngrPos; ++p) {
        const int id = c.gAlphaID[p];
        const double fromMacros = 9.0 * c.gFat[id] + 4.0 * (c.gCarbs[id] + c.gProtein[id]);
        const double slack = std::max(20.0, 0.2 * c.gCalories[id]);
        EXPECT_NEAR(c.gCalories[id], fromMacros, slack) << c.gName[id].toStdString();
        EXPECT_LE(c.gCaloriesFromFat[id], c.gCalories[id]) << c.gName[id].toStdString();
        EXPECT_LE(c.gSatFat[id], c.gFat[id]) << c.gName[id].toStdString();
    }
}

TEST_F(ShippedDb, RecordsLieInTheirRangesAndAreListed)
{
    const Catalogue &c = cat();
    // Every row of each table is reached through its saved query.
    EXPECT_EQ(c.gLastIngrPos, db->scalar(QStringLiteral("SELECT count(*) FROM Table1")).toInt());
    EXPECT_EQ(c.gLastSpicePos - 25000, db->scalar(QStringLiteral("SELECT count(*) FROM Spices")).toInt());
    EXPECT_EQ(c.gLastEntreePos - 10000, db->scalar(QStringLiteral("SELECT count(*) FROM Entree")).toInt());
    EXPECT_EQ(c.gNumGroceryCats, db->scalar(QStringLiteral("SELECT count(*) FROM Category")).toInt());

    QSet<int> sections;
    for (int k = 1; k <= c.gNumGroceryCats; ++k)
        sections.insert(c.gGroceryCatID[k].toInt());
    for (int p = 1; p <= c.gLastIngrPos; ++p) {
        const int id = c.gAlphaID[p];
        EXPECT_TRUE(isIngredient(c, id)) << id;
        EXPECT_TRUE(sections.contains(c.gFoodType[id])) << c.gName[id].toStdString();
        EXPECT_GT(c.gServingSize[id], 0) << c.gName[id].toStdString();
        EXPECT_GT(c.gServings[id], 0) << c.gName[id].toStdString();
        const QString unit = c.gServingUnit[id];
        const bool byVolume = unit == u"cup" || unit == u"Tbs" || unit == u"tsp";
        EXPECT_TRUE(byVolume || unit == u"oz" || unit == u"lb" || unit == u"Unit") << c.gName[id].toStdString();
        EXPECT_EQ(unit == u"Unit", c.gUnitDef[id] != u"Not Unit") << c.gName[id].toStdString();
        if (byVolume)
            EXPECT_GT(c.gCupToGram[id], 0) << c.gName[id].toStdString();
        EXPECT_EQ(c.gLiquid[id], c.gCategory[id][5]) << c.gName[id].toStdString();
        EXPECT_EQ(c.gYN2[id], byVolume && !c.gLiquid[id]) << c.gName[id].toStdString();
    }
    for (int p = kFirstSpicePos; p <= c.gLastSpicePos; ++p)
        EXPECT_TRUE(isSpice(c, c.gAlphaID[p])) << c.gAlphaID[p];
    for (int p = kFirstEntreePos; p <= c.gLastEntreePos; ++p)
        EXPECT_TRUE(isEntree(c, c.gAlphaID[p])) << c.gAlphaID[p];
    // Store section 5 takes the spice lines of a grocery list.
    EXPECT_TRUE(sections.contains(5));
}

TEST_F(ShippedDb, ContentCoversThePantryAndTheCookbook)
{
    const Catalogue &c = cat();
    EXPECT_GE(c.gLastIngrPos, 280);
    EXPECT_GE(c.gLastSpicePos - 25000, 50);
    EXPECT_GE(c.gLastEntreePos - 10000, 80);
    EXPECT_TRUE(isIngredient(c, 1));
    EXPECT_EQ(c.gRecentDays, 30);
    // The ingredient / spice pairs of the ingredient finder.
    EXPECT_TRUE(isIngredient(c, 152) && isSpice(c, 25070));
    EXPECT_TRUE(isIngredient(c, 201) && isSpice(c, 25071));

    std::array<int, 6> foodTypes{};
    QSet<int> sectionsUsed;
    int mayEat = 0, onHand = 0;
    for (int p = 1; p <= c.gLastIngrPos; ++p) {
        const int id = c.gAlphaID[p];
        for (int k = 0; k < 6; ++k)
            foodTypes[k] += c.gCategory[id][k];
        sectionsUsed.insert(c.gFoodType[id]);
        mayEat += c.gMayEat[id];
        onHand += c.gKanbanYN[id];
    }
    for (int k = 0; k < 6; ++k)
        EXPECT_GT(foodTypes[k], 0) << kFoodCategoryName[k];
    for (int k = 1; k <= c.gNumGroceryCats; ++k)
        EXPECT_TRUE(sectionsUsed.contains(c.gGroceryCatID[k].toInt())) << c.gGroceryCatDesc[c.gGroceryCatID[k].toInt()].toStdString();
    EXPECT_GT(mayEat, 0);
    EXPECT_GT(onHand, 0);

    std::array<int, kEntreeCats + 1> perCategory{};
    int crockPot = 0;
    for (int p = kFirstEntreePos; p <= c.gLastEntreePos; ++p) {
        const int e = c.gAlphaID[p];
        for (int k = 1; k <= kEntreeCats; ++k)
            perCategory[k] += c.gEntreeCat[e][k];
        crockPot += c.gCrockPot[e];
        EXPECT_FALSE(c.gGrade[e][1].isEmpty());
        EXPECT_GT(c.gServings[e], 0);
        EXPECT_GT(c.gServingSize[e], 0);
        EXPECT_LE(c.gEntreeTime[e][1], c.gEntreeTime[e][2]);
        EXPECT_FALSE(c.gInstructions[e][1].isEmpty());
        for (int k = 1; k <= 5; ++k) {
            EXPECT_LE(c.gInstructions[e][k].size(), 255);
            if (k > 1)
                EXPECT_FALSE(c.gInstructions[e][k].isEmpty()); // an empty piece holds "0"
        }
    }
    for (int k = 1; k <= kEntreeCats; ++k)
        EXPECT_GE(perCategory[k], 4) << kEntreeCatField[k];
    EXPECT_GT(crockPot, 0);
}

TEST_F(ShippedDb, SettingsAndLookupLists)
{
    EXPECT_TRUE(settingsName.isEmpty());
    EXPECT_EQ(settingsUpdated, 0);
    EXPECT_EQ(settingsVideo, 0);
    EXPECT_EQ(settingsCD, QStringLiteral("NONE"));
    EXPECT_GE(firstCooked, 20251201); // cooked within the past year

    const Catalogue &c = cat();
    EXPECT_GT(c.gNumFoodCats, 0);
    EXPECT_GT(c.gNumSI, 0);
    QStringList descriptions;
    for (int k = 1; k <= c.gNumSD; ++k)
        descriptions << c.gSD[k];
    for (const char *d : {"Fat Free", "Fat Free + No Sugar Added", "Low Carb", "No Salt Added", "No Sugar Added",
                          "Whole Wheat", "Whole Wheat + Low Carb"})
        EXPECT_TRUE(descriptions.contains(QString::fromLatin1(d))) << d;
}
