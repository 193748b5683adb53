// The ingredient editor's logic: showing, checking, saving with the
// recomputation of the entrees, adding, and the lookup lists.
#include "kitchen.h"
#include "stored_numbers.h"
#include "entree_editor/recipe_math.h"
#include "ingredient_editor/ingredient_logic.h"
#include "ingredient_editor/lookup_lists.h"
#include "ingredient_editor/spice_logic.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>

using namespace kitchen;
using namespace ingr;

namespace {

// Tests the ingredient editor's show, check, save and add paths, the spice save and the lookup
// lists, against a test database and the in-memory catalogue. SetUp fills the database, lets a
// subclass add rows through extra(), loads the catalogue and then zeroes the commit counter. Most
// tests follow the same path: showing() gives a form as the window would hold it, edit() changes
// boxes and tells the editor, and exitRecord() saves. Each test then compares database fields,
// catalogue arrays, dialog texts and commits(). The box numbers used throughout are the form's
// positions: 2 the name, 3 the brand, 5 the serving size, 7 the unit, 8 calories, 10 fat and 17
// sodium.
class IngredientLogic : public testing::Test, protected TestProgram {
protected:
    // The order matters: extra() must add its rows before app.load() so the catalogue sees them.
    // resetCommits() comes last so that commits() counts only what the test itself does.
    void SetUp() override
    {
        fill(db);
        extra();
        app.load();
        resetCommits();
    }
    // Default adds nothing; the LargeServings and UsedInLists fixtures add entrees and ingredients
    // here.
    virtual void extra() {}

    // The editor showing id, as the window would hold it.
    IngredientForm showing(int id)
    {
        // Setting currentID before show() mirrors the window. Grams per cup is rebuilt from the
        // unit, the grams text and the serving size, and the rounding is half to even. The last
        // argument 0 is what calculateG2C returns when the size is zero. For butter, "Tbs" with
        // 14.1875 g gives 14.1875 × 16 = 227.
        ed.currentID = id;
        Shown s = ed.show(id);
        s.form.gramsPerCup = int(num::roundHalfEven(calculateG2C(s.form.box[7], s.gramsText, s.form.box[5], 0)));
        return s.form;
    }
    // boxChanged() gets the box number after the text is stored, so the editor sees the new value
    // when it reacts.
    void edit(IngredientForm &f, int box, const QString &text)
    {
        f.box[size_t(box)] = text;
        ed.boxChanged(box);
    }
    QVariant field(const QString &table, const QString &field, const QString &key, int id)
    {
        // Table, field and key names are bracketed because several contain spaces, such as "Entree
        // ID". The id is appended as a plain number.
        return db.scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = %4").arg(field, table, key).arg(id));
    }
    QVariant entree(int id, const QString &f) { return field(QStringLiteral("Entree"), f, QStringLiteral("Entree ID"), id); }
    // Ingredient rows live in Table1, keyed by ID.
    QVariant row(int id, const QString &f) { return field(QStringLiteral("Table1"), f, QStringLiteral("ID"), id); }

    // Built over the same shared state st that the catalogue helpers and lookup functions use.
    IngredientEditor ed{st};
};

} // namespace

TEST_F(IngredientLogic, ShowingFillsTheFormAndFindsTheEntrees)
{
    Shown s = ed.show(kButter);
    EXPECT_EQ(s.form.box[2], QStringLiteral("Butter"));
    EXPECT_EQ(s.form.box[7], QStringLiteral("Tbs"));
    // Box 10 is the fat, as the nutrition test below edits it.
    EXPECT_EQ(s.form.box[10], QStringLiteral("11.5"));
    EXPECT_EQ(s.form.box[17], QStringLiteral("90"));   // sodium, in the box order
    EXPECT_EQ(s.groceryText, QStringLiteral("Dairy"));
    EXPECT_EQ(s.gramsText, QStringLiteral("14.1875")); // 227 g per cup, one tablespoon
    // 14.1875 g per tablespoon × 16 tablespoons per cup = 227, so the grams text round-trips to
    // the stored figure.
    EXPECT_DOUBLE_EQ(calculateG2C(s.form.box[7], s.gramsText, s.form.box[5], 0), 227);
    // The cake and the sauce (two butter lines, listed once) and the toast, in list order.
    EXPECT_EQ(ed.used.counted, (std::vector<int>{kToast, kCake, kSauce}));
    EXPECT_EQ(ed.unitKind, QStringLiteral("Not Unit"));
    EXPECT_FALSE(ed.recordChanged);

    // Zero divisor: grams per cup stays; an unknown section and record 150 show the prompt.
    EXPECT_DOUBLE_EQ(calculateG2C(QStringLiteral("tsp"), QStringLiteral("10"), QStringLiteral("0"), 77), 77);
    // A teaspoon of 10 g over a size of 2 gives 5 g, times 48 teaspoons per cup = 240.
    EXPECT_DOUBLE_EQ(calculateG2C(QStringLiteral("tsp"), QStringLiteral("10"), QStringLiteral("2"), 0), 240);
    // An ounce is not a volume, so the grams come back as given whatever the size.
    EXPECT_DOUBLE_EQ(calculateG2C(QStringLiteral("oz"), QStringLiteral("31"), QStringLiteral("2"), 0), 31);
    cat.gFoodType[kFlour] = 1001;
    EXPECT_EQ(showForm(cat, kFlour).groceryText, QStringLiteral("Make a Selection"));
    // Record 150 has a valid food type yet still shows the prompt, unlike a known ingredient.
    cat.gFoodType[150] = 1;
    EXPECT_EQ(showForm(cat, 150).groceryText, QStringLiteral("Make a Selection"));
    // Kept on hand with both levels 0 shows 1 and 2; otherwise the stored texts.
    cat.gKanbanYN[kFlour] = true;
    EXPECT_EQ(showForm(cat, kFlour).form.kanbanMax, QStringLiteral("2"));
    cat.gKanban[kFlour][1] = QStringLiteral("3 boxes");
    EXPECT_EQ(showForm(cat, kFlour).form.kanbanMin, QStringLiteral("3 boxes"));
    cat.gServings[kFlour] = 100;
    EXPECT_TRUE(showForm(cat, kFlour).redServings);
}

TEST_F(IngredientLogic, AnUnchangedRecordWritesNothingAndABrandChangeRecomputesNothing)
{
    IngredientForm f = showing(kButter);
    // Preset to true so the next check shows that an unchanged exit returns before it would clear
    // the flag.
    ed.saveFailed = true;
    ed.exitRecord(kButter, f);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(commits(), 0);
    EXPECT_TRUE(ed.saveFailed);

    const QVariant cakeBefore = entree(kCake, QStringLiteral("Calories"));
    db.exec(QStringLiteral("UPDATE Entree SET Calories = 1 WHERE [Entree ID] = %1").arg(kCake));
    resetCommits();
    // A brand-only change must still save the row and the catalogue, with exactly one commit.
    edit(f, 3, QStringLiteral("Dairy Farm"));
    ed.exitRecord(kButter, f);
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Database updated")});
    EXPECT_FALSE(ed.saveFailed);
    EXPECT_EQ(row(kButter, QStringLiteral("BrandName")).toString(), QStringLiteral("Dairy Farm"));
    EXPECT_EQ(cat.gBrand[kButter], QStringLiteral("Dairy Farm"));
    EXPECT_EQ(entree(kCake, QStringLiteral("Calories")).toInt(), 1);
    EXPECT_EQ(commits(), 1);
    (void)cakeBefore;
}

TEST_F(IngredientLogic, ANutritionChangeRecomputesEveryUsingEntreeInOneCommit)
{
    IngredientForm f = showing(kButter);
    // Calories and sodium both change, so entrees need both an integer field and a single field
    // rewritten.
    edit(f, 8, QStringLiteral("110"));
    edit(f, 17, QStringLiteral("95.5"));
    ed.exitRecord(kButter, f);
    EXPECT_EQ(dialogs.shown,
              (QStringList{QStringLiteral("Database updated"),
                           QStringLiteral("The 3 entree(s) that use this ingredient (see box in upper right-hand "
                                          "corner) have been updated.")}));
    // The ingredient row and all three entrees go through a single commit.
    EXPECT_EQ(commits(), 1);
    EXPECT_EQ(cat.gCalories[kButter], 110);
    for (int e : {kToast, kCake, kSauce}) {
        // Stored as the entree editor shows them: the sodium as a whole number.
        const recipe::StoredTotals t = recipe::recount(cat, e, recipe::kAllFields, {});
        EXPECT_EQ(cat.gCalories[e], t.calories()) << e;
        EXPECT_EQ(entree(e, QStringLiteral("Calories")).toInt(), t.calories()) << e;
        EXPECT_FLOAT_EQ(cat.gSodium[e], t.nutrient(nSodium)) << e;
        EXPECT_FLOAT_EQ(entree(e, QStringLiteral("Sodium Grams")).toFloat(), t.nutrient(nSodium)) << e;
    }
    EXPECT_EQ(cat.gCalories[kToast], 110);
    // The cake: 2 cups of flour and half a cup (8 Tbs) of butter for 8 servings.
    EXPECT_EQ(cat.gCalories[kCake], int(num::roundHalfEven((910 + 880) / 8.0)));
    EXPECT_EQ(cat.gCalories[kSalad], 0); // untouched

    // After a restart the entrees carry the same nutrition.
    TestApp again{db};
    again.load();
    for (int e : {kToast, kCake, kSauce}) {
        EXPECT_EQ(again.st->cat.gCalories[e], cat.gCalories[e]) << e;
        EXPECT_FLOAT_EQ(again.st->cat.gSodium[e], cat.gSodium[e]) << e;
    }
}

TEST_F(IngredientLogic, TheRecomputationIgnoresTheCaseOfTheServingUnitAndCountsZeroDivisorsAsNothing)
{
    // Butter stored per "Cup": one Tbs in the toast is 1/16 of it, as the entree editor computes.
    cat.gServingUnit[kButter] = QStringLiteral("Cup");
    // Zero servings for the sauce must give 0 rather than a division fault.
    cat.gServings[kSauce] = 0;
    IngredientForm f = showing(kButter);
    // The unit text is shown and written back exactly as stored, capital C included.
    EXPECT_EQ(f.box[7], QStringLiteral("Cup"));
    edit(f, 8, QStringLiteral("1600"));
    ed.exitRecord(kButter, f);
    EXPECT_FALSE(ed.saveFailed);
    // One tablespoon of a cup holding 1600 calories is 1600 / 16 = 100.
    EXPECT_EQ(cat.gCalories[kToast], 100);
    EXPECT_EQ(row(kButter, QStringLiteral("Serving Measurement")).toString(), QStringLiteral("Cup"));
    EXPECT_EQ(cat.gCalories[kSauce], 0); // no servings: every line counts 0
}

TEST_F(IngredientLogic, CaloriesAreTheSumOfTheLinesRoundedOnce)
{
    // Half a tablespoon of butter per line, 1 or 3 calories per tablespoon:
    // 1.5 rounds up to 2, 3 stays 3.
    struct Case { int calories; int lines; int expected; };
    // First case: 3 lines × 0.5 Tbs × 1 calorie = 1.5, rounded once to 2. Second case: 2 × 0.5 × 3
    // = 3.
    for (Case c : {Case{1, 3, 2}, Case{3, 2, 3}}) {
        for (int k = 1; k <= c.lines; ++k) {
            cat.gEntreeIngr.set(kToast, k, 1, QStringLiteral("0.5"));
            cat.gEntreeIngr.set(kToast, k, 2, QStringLiteral("Tbs"));
            cat.gEntreeIngr.set(kToast, k, 4, QString::number(kButter));
        }
        // The line count is set after the lines themselves so that the second case reads only its
        // own 2 lines.
        cat.gNumIngr[kToast] = int16_t(c.lines);
        IngredientForm f = showing(kButter);
        edit(f, 8, QString::number(c.calories));
        ed.exitRecord(kButter, f);
        EXPECT_EQ(cat.gCalories[kToast], c.expected) << c.calories;
    }
}

TEST_F(IngredientLogic, TheRecountStoresTheDecimalsOfTheSums)
{
    // The toast: one line of butter, one serving out of one.
    cat.gEntreeIngr.set(kToast, 1, 2, QStringLiteral("Tbs"));
    cat.gEntreeIngr.set(kToast, 1, 4, QString::number(kButter));
    cat.gNumIngr[kToast] = 1;
    // Each case pairs an amount and a serving size with one stored figure. Fat and sodium get the
    // same figure, so the Entree row shows the fat to tenths and the sodium as a whole number side
    // by side.
    for (const StoredNumberCase &c : kStoredNumberCases) {
        SCOPED_TRACE(c.stored);
        cat.gEntreeIngr.set(kToast, 1, 1, QString::fromLatin1(c.amount));
        IngredientForm f = showing(kButter);
        // The serving size is edited through the form, so the share of the single line changes
        // with each case.
        edit(f, 5, num::str(c.size));
        edit(f, 10, num::str(c.stored)); // fat
        edit(f, 17, num::str(c.stored)); // sodium
        ed.exitRecord(kButter, f);
        // ASSERT stops the loop at the first refused save, since later cases would then read stale
        // totals.
        ASSERT_FALSE(ed.saveFailed);
        EXPECT_EQ(num::str(entree(kToast, QStringLiteral("Fat")).toFloat()), QString::fromLatin1(c.tenths));
        EXPECT_EQ(num::str(entree(kToast, QStringLiteral("Sodium Grams")).toFloat()), QString::fromLatin1(c.whole));
        EXPECT_EQ(num::str(cat.gFat[kToast]), QString::fromLatin1(c.tenths));
    }
}

TEST(GramsPerCup, TheGramsOfAnyMeasureAreTakenToTheirDecimal)
{
    struct Case {
        const char *unit, *grams, *size;
        double perCup;
    };
    // Doubles are compared exactly, so calculateG2C must return each result cut to the digits
    // shown; here that is seven significant digits.
    const Case cases[] = {
        {"cup", "0.35", "0.1", 3.5}, // 3.4999999999999996 from the doubles
        {"Tbs", "0.7", "0.3", 37.33333},
        {"tsp", "0.35", "0.7", 24},
        {"TSP", "0.1", "0.3", 16},
        {"cup", "1", "3", 0.3333333},
        {"oz", "31.7", "2", 31.7}, // not a measure of volume: the grams themselves
    };
    // Units are matched without regard to case: "TSP" gives 0.1 / 0.3 × 48 = 16.
    for (const Case &c : cases) {
        const double g =
            calculateG2C(QString::fromLatin1(c.unit), QString::fromLatin1(c.grams), QString::fromLatin1(c.size), 0);
        EXPECT_EQ(g, c.perCup) << c.unit << " " << c.grams;
    }
    // Rounded where a whole number is kept: 3.5 is 4.
    EXPECT_EQ(num::toInteger(calculateG2C(QStringLiteral("cup"), QStringLiteral("0.35"), QStringLiteral("0.1"), 0)), 4);
}

TEST_F(IngredientLogic, TheFlagsFollowTheUnitAndTheLiquidBox)
{
    IngredientForm f = showing(kFlour);
    edit(f, 3, QStringLiteral("Mill"));
    ed.exitRecord(kFlour, f);
    // YN2 is stored as -1 for true and 0 for false. Flour measured in cups gets it set.
    EXPECT_EQ(row(kFlour, QStringLiteral("YN2")).toInt(), -1);
    EXPECT_TRUE(cat.gYN2[kFlour]);
    // The unit is changed by assignment without edit(), and the save still rewrites YN2.
    f.box[7] = QStringLiteral("oz");
    ed.exitRecord(kFlour, f);
    EXPECT_EQ(row(kFlour, QStringLiteral("YN2")).toInt(), 0);
    EXPECT_FALSE(cat.gYN2[kFlour]);
    f.box[7] = QStringLiteral("cup");
    // The liquid box sets both Liquid and Category 5, and with it a cup ingredient no longer gets
    // YN2.
    f.type[5] = true;
    ed.exitRecord(kFlour, f);
    EXPECT_EQ(row(kFlour, QStringLiteral("Liquid")).toInt(), -1);
    EXPECT_EQ(row(kFlour, QStringLiteral("Category 5")).toInt(), -1);
    EXPECT_EQ(row(kFlour, QStringLiteral("YN2")).toInt(), 0);
    // A counted unit keeps its kind; on-hand levels are stored as numbers, kept as typed in memory.
    ed.unitKind = QStringLiteral("Unit");
    f.box[7] = QStringLiteral("slice");
    f.kanbanMin = QStringLiteral("3 boxes");
    ed.exitRecord(kFlour, f);
    EXPECT_EQ(row(kFlour, QStringLiteral("Serving Measurement")).toString(), QStringLiteral("Unit"));
    EXPECT_EQ(row(kFlour, QStringLiteral("Unit definition")).toString(), QStringLiteral("slice"));
    // Only the number is written to the database, while the catalogue keeps the typed text "3
    // boxes".
    EXPECT_EQ(row(kFlour, QStringLiteral("kanban min")).toString(), QStringLiteral("3"));
    EXPECT_EQ(cat.gKanban[kFlour][1].toString(), QStringLiteral("3 boxes"));
    EXPECT_EQ(showForm(cat, kFlour).form.box[7], QStringLiteral("slice"));
}

TEST_F(IngredientLogic, AFailureMidRecomputationWritesNothingAndKeepsTheCatalogue)
{
    // The trigger aborts only the sauce's update, partway through the recomputation, after earlier
    // entrees may already have been written.
    db.exec(QStringLiteral("CREATE TRIGGER stop BEFORE UPDATE ON Entree WHEN NEW.[Entree ID] = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'locked'); END").arg(kSauce));
    const int toastBefore = cat.gCalories[kToast];
    IngredientForm f = showing(kButter);
    edit(f, 8, QStringLiteral("500"));
    ed.exitRecord(kButter, f);
    EXPECT_EQ(dialogs.shown, QStringList{QString::fromLatin1(kSaveFailedMessage)});
    EXPECT_TRUE(ed.saveFailed);
    // Butter's stored 100 calories stay, so the ingredient row is rolled back with the entrees.
    EXPECT_EQ(row(kButter, QStringLiteral("Calories")).toInt(), 100);
    EXPECT_EQ(entree(kToast, QStringLiteral("Calories")).toInt(), toastBefore);
    // The catalogue also stays unchanged, so memory is updated only after the commit succeeds.
    EXPECT_EQ(cat.gCalories[kButter], 100);
    EXPECT_EQ(cat.gCalories[kToast], toastBefore);
}

namespace {
// Entrees of one serving out of one, so that a large figure of their item
// comes to a total beyond the entree's fields.
class LargeServings : public IngredientLogic {
    // Each entree is added before the load, so the catalogue includes them; their stored totals
    // start at 0.
    void extra() override
    {
        addEntree(db, 10020, QStringLiteral("Big Bread"), {{"2", "cup", kFlour}});
        addEntree(db, 10021, QStringLiteral("Salt Lick"), {{"2", "tsp", kSalt}});
        // Two servings of a line of 3e38 cups: a share no number holds, left out of every sum.
        addEntree(db, 10022, QStringLiteral("Salty Stone"), {{"2", "tsp", kSalt}, {"3e38", "cup", kFlour}}, 2);
    }
};
} // namespace

// An ingredient or spice change that would take an entree's totals beyond
// what its fields hold is refused before anything is written, naming the
// entree and the field (or the line whose share no number holds).
TEST_F(LargeServings, AChangeWhoseTotalsAnEntreeCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    // Ranges of the Integer and Single fields, in the form the refusal messages print them.
    const QString integer = QStringLiteral("(from 0 to 32767)");
    const QString single = QStringLiteral("(from 0 to 3.402823E+38)");
    const struct {
        const char *what;
        int box; // of the flour; 0 for the salt's sodium
        const char *text;
        QString named;
    } cases[] = {
        {"40000 calories", 8, "20000", "\"Big Bread\" would come to a \"Calories\" total beyond what that field holds " + integer},
        {"40000 fat calories", 9, "20000", "\"Big Bread\" would come to a \"Fat Calories\" total beyond what that field holds " +
                                                       integer},
        {"6e38 g of fat", 10, "3e38", "\"Big Bread\" would come to a \"Total Fat\" total beyond what that field holds " + single},
        {"a share beyond a Single", 5, "1e-45", "\"Big Bread\" would take more of its line 1 (\"line 1\") than a number holds " + single},
        {"6e38 mg of sodium", 0, "3e38", "\"Salt Lick\" would come to a \"Sodium\" total beyond what that field holds " + single},
        {"a line the sodium would leave out", 0, "2400", "\"Salty Stone\" would take more of its line 2 (\"line 2\") than a number holds " + single},
    };
    // Concatenates four totals of every entree, so any write to any entree changes the string.
    auto entrees = [&] {
        return db.scalar(QStringLiteral("SELECT group_concat(Calories || ',' || [Calories from Fat] || ',' || Fat || "
                                        "',' || [Sodium Grams]) FROM Entree")).toString();
    };
    const QString stored = entrees();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        resetCommits();
        QString message;
        // A nonzero box goes through the ingredient editor on the flour; box 0 goes through the
        // spice save on the salt, which reports by throwing.
        if (c.box) {
            IngredientForm f = showing(kFlour);
            const QString before = f.box[size_t(c.box)];
            edit(f, c.box, QString::fromLatin1(c.text));
            // Flour at 20000 calories × 2 cups in one serving is 40000, past 32767. A serving size
            // of 1e-45 makes a share of 2 / 1e-45, beyond a Single.
            ed.exitRecord(kFlour, f);
            EXPECT_TRUE(ed.saveFailed);
            ASSERT_EQ(dialogs.shown.size(), 1);
            message = dialogs.shown[0];
            EXPECT_TRUE(message.endsWith(QStringLiteral("Nothing was saved: change this ingredient's figures, or that "
                                                        "entree's servings in the entree editor, and save again.")));
            // Re-showing from the catalogue gives the old box text, so nothing reached memory
            // either.
            EXPECT_EQ(showForm(cat, kFlour).form.box[size_t(c.box)], before);
            EXPECT_EQ(row(kFlour, QStringLiteral("Serving Size")).toDouble(), 1.0);
        } else {
            try {
                // "Salty Stone" already holds a 3e38-cup line over 2 servings. Any sodium figure
                // there makes its line-2 share unholdable, even a modest 2400.
                spice::saveEdit(st, kSalt, QStringLiteral("Salt"), QString::fromLatin1(c.text), spice::usedIn(cat, kSalt));
                ADD_FAILURE() << "saved";
            } catch (const recipe::TotalsRefused &r) {
                message = r.message;
            }
            // 2325 is the salt's stored sodium, left untouched by the refusal.
            EXPECT_FLOAT_EQ(cat.gSodium[kSalt], 2325);
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("One serving of the entree ") + c.named)) << message.toStdString();
        EXPECT_EQ(commits(), 0);
        EXPECT_EQ(entrees(), stored);
        // Flour's stored 455 calories stay after every refused case.
        EXPECT_EQ(row(kFlour, QStringLiteral("Calories")).toInt(), 455);
    }
    // The added entrees' catalogue totals stay at 0 through every refusal.
    EXPECT_EQ(cat.gCalories[10020], 0);
    EXPECT_EQ(cat.gSodium[10021], 0);
}

TEST_F(IngredientLogic, TextsRoundTripAndBadNumbersAreRefused)
{
    // Quotes, brackets, an SQL comment marker and accented letters must be stored and read back
    // unchanged.
    const QString name = QStringLiteral("O'Brien's \"best\" ]; -- Crème brûlée ü");
    IngredientForm f = showing(kFlour);
    edit(f, 1, name);
    edit(f, 2, name);
    ed.exitRecord(kFlour, f);
    EXPECT_FALSE(ed.saveFailed);
    // The form box is not altered by whatever quoting the save applies.
    EXPECT_EQ(f.box[1], name); // no doubling in the box
    EXPECT_EQ(row(kFlour, QStringLiteral("Name")).toString(), name);
    EXPECT_EQ(cat.gName[kFlour], name);
    EXPECT_EQ(cat.gListName[kFlour], name);

    struct Case { int box; QString text; const char *message; };
    const Case cases[] = {
        {5, "1/2", "Type a number, such as 2 or 0.5, into: Serving Size (See Yellow)"},
        {12, "abc", "Type a number, such as 2 or 0.5, into: Total Carbohydrates (g) (See Yellow)"},
        {8, "40000", "Type a number from 0 to 32767 into: Calories (See Yellow)"},
        {6, "-40000", "Type a number from 0 to 32767 into: Total Servings (See Yellow)"},
        {36, QString(256, QLatin1Char('x')), "Shorten to at most 255 characters the text of: Special Option 1 (See Yellow)"},
        {3, "", "You must make a selection / This cannot be blank! (See Yellow)"},
        // Numbers a Single or an Integer cannot hold.
        {5, "1e999", "Type a number from 0 to 3.402823E+38 into: Serving Size (See Yellow)"},
        {10, "-1e999", "Type a number from 0 to 3.402823E+38 into: Total Fat (g) (See Yellow)"},
        {17, "3.5e38", "Type a number from 0 to 3.402823E+38 into: Sodium (mg) (See Yellow)"},
        {9, "1e999", "Type a number from 0 to 32767 into: Calories from Fat (See Yellow)"},
        {21, "NaN", "Type a number, such as 2 or 0.5, into: Calcium (%) (See Yellow)"},
        {33, "inf", "Type a number, such as 2 or 0.5, into: Copper (%) (See Yellow)"},
    };
    // Each case starts from a freshly shown flour form, so only one box is wrong per case.
    for (const Case &c : cases) {
        dialogs.clear();
        resetCommits();
        IngredientForm g = showing(kFlour);
        edit(g, c.box, c.text);
        ed.exitRecord(kFlour, g);
        EXPECT_EQ(dialogs.shown, QStringList{QString::fromLatin1(c.message)}) << c.box;
        EXPECT_TRUE(ed.saveFailed);
        EXPECT_EQ(commits(), 0);
        // errorCheck marks exactly the refused box and no other.
        EXPECT_EQ(errorCheck(g).yellow, std::set<int>{c.box});
    }
    // On-hand levels are read leniently, but what is read must be finite.
    const struct { QString min, max; std::set<int> marked; } levels[] = {
        {"1e999", "2", {1}}, {"1", "-1e999", {2}}, {"1e999", "1e999 boxes", {1, 2}}};
    for (const auto &c : levels) {
        dialogs.clear();
        resetCommits();
        IngredientForm g = showing(kFlour);
        g.kanbanMin = c.min;
        g.kanbanMax = c.max;
        // The name change makes the record changed, so the save actually reaches the level check.
        edit(g, 2, QStringLiteral("Flour, changed"));
        ed.exitRecord(kFlour, g);
        ASSERT_EQ(dialogs.shown.size(), 1) << c.min.toStdString();
        EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("Type a number of containers, such as 1 or 12, into the "
                                                               "on-hand box: ")));
        EXPECT_TRUE(ed.saveFailed);
        EXPECT_EQ(commits(), 0);
        EXPECT_EQ(errorCheck(g).kanbanMark, c.marked);
        // The name is still the one saved above, since the refused save wrote nothing.
        EXPECT_EQ(cat.gName[kFlour], name);
    }
    // Every refused box is marked and named.
    IngredientForm g = showing(kFlour);
    edit(g, 9, QStringLiteral("x"));
    // A comma is not accepted as a decimal point, so "1,5" is refused like "x".
    edit(g, 33, QStringLiteral("1,5"));
    EXPECT_EQ(errorCheck(g).message,
              QStringLiteral("Type a number, such as 2 or 0.5, into: Calories from Fat, Copper (%) (See Yellow)"));
    EXPECT_EQ(errorCheck(g).yellow, (std::set<int>{9, 33}));
    // No food type: only that is reported, but the blank options already read "0".
    g = showing(kFlour);
    g.type = {};
    // errorCheck fills the blank option with "0" in the form it is given, even though it reports
    // only the food type.
    g.box[37] = QString();
    const Check c = errorCheck(g);
    EXPECT_TRUE(c.typeMark);
    EXPECT_EQ(c.message, QStringLiteral("You must select a food type!"));
    EXPECT_EQ(g.box[37], QStringLiteral("0"));
    g = showing(kFlour);
    g.groceryText = QStringLiteral("Make a Selection");
    EXPECT_TRUE(errorCheck(g).groceryMark);
}

TEST_F(IngredientLogic, ALockedDatabaseKeepsEverything)
{
    // Every update of Table1 aborts, so the ingredient row itself cannot be saved.
    db.exec(QStringLiteral("CREATE TRIGGER lock BEFORE UPDATE ON Table1 BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    IngredientForm f = showing(kButter);
    edit(f, 2, QStringLiteral("Sweet Butter"));
    ed.exitRecord(kButter, f);
    EXPECT_EQ(dialogs.shown, QStringList{QString::fromLatin1(kSaveFailedMessage)});
    EXPECT_TRUE(ed.saveFailed);
    EXPECT_EQ(cat.gName[kButter], QStringLiteral("Butter"));
    // Showing another ingredient clears the failure.
    showing(kFlour);
    EXPECT_FALSE(ed.saveFailed);
}

namespace {
class UsedInLists : public IngredientLogic {
    void extra() override
    {
        // Onion (152) and Onion Powder (25070) are related, so the scan for the onion passes
        // through entrees that use the powder.
        db.addIngredient(152, QStringLiteral("Onion"),
                         {{QStringLiteral("FoodType"), 1}, {QStringLiteral("Category 3"), true},
                          {QStringLiteral("BrandName"), QStringLiteral("None")},
                          {QStringLiteral("Container type"), QStringLiteral("1 onion")}});
        db.addSpice(25070, QStringLiteral("Onion Powder"), 2);
        // Powder before the onion: still found through the onion line.
        addEntree(db, 10010, QStringLiteral("Onion Soup"), {{"1", "tsp", 25070}, {"1", "cup", 152}});
        addEntree(db, 10011, QStringLiteral("Onion Dip"), {{"1", "tsp", 25070}});
        // 250 entrees from 11000, each with one tablespoon of butter, push the butter's users past
        // 250.
        addEntrees(db, 11000, 250, QStringLiteral("Toast "), {"1", "Tbs", kButter});
    }
};
} // namespace

TEST_F(UsedInLists, EveryUsingEntreeIsListedAndTheRelatedSpiceDoesNotEndTheScan)
{
    UsedIn onion = usedIn(cat, 152);
    // Only the soup has an onion line, so it alone is counted. The dip uses just the powder and is
    // listed only, with the list sorted by name.
    EXPECT_EQ(onion.counted, std::vector<int>{10010});
    EXPECT_EQ(onion.listed, (std::vector<int>{10011, 10010})); // "Onion Dip" sorts first
    // 250 added entrees plus the toast, cake and sauce make 253.
    EXPECT_EQ(usedIn(cat, kButter).counted.size(), 253u);

    IngredientForm f = showing(152);
    edit(f, 8, QStringLiteral("40"));
    ed.exitRecord(152, f);
    EXPECT_EQ(cat.gCalories[10010], 40);
    EXPECT_EQ(dialogs.last(), QStringLiteral("The 1 entree(s) that use this ingredient (see box in upper "
                                             "right-hand corner) have been updated."));
    f = showing(kButter);
    edit(f, 8, QStringLiteral("7"));
    ed.exitRecord(kButter, f);
    // 11249 is the last of the added entrees, so the recomputation reached the end of the long
    // list.
    EXPECT_EQ(cat.gCalories[11249], 7);
    EXPECT_EQ(entree(11249, QStringLiteral("Calories")).toInt(), 7);
}

TEST_F(IngredientLogic, AddingTakesTheNextPositionAndTheBasePlusKey)
{
    const int lastPos = cat.gLastIngrPos;
    const long long key = db.scalar(QStringLiteral("SELECT MAX(Key) FROM Table1")).toLongLong() + 1;
    IngredientForm f = clearedForm();
    f.box[1] = QStringLiteral("Kale");
    f.box[2] = QStringLiteral("Kale, fresh");
    f.box[7] = QStringLiteral("cup");
    f.box[8] = QStringLiteral("33");
    f.type[3] = true;
    f.groceryText = QStringLiteral("Baking");
    f.foodType = 2;
    ed.addingMode = true;
    ed.unitKind = QStringLiteral("Not Unit");

    // A failure first (the append is refused): nothing stays, still adding.
    db.exec(QStringLiteral("CREATE TRIGGER lock BEFORE INSERT ON Table1 BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    EXPECT_EQ(ed.enterNew(f), 0);
    EXPECT_EQ(dialogs.last(), QString::fromLatin1(kSaveFailedMessage));
    EXPECT_EQ(cat.gLastIngrPos, lastPos);
    db.exec(QStringLiteral("DROP TRIGGER lock"));

    const int id = ed.enterNew(f);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Table1 WHERE [List Name] = 'Kale'")).toInt(), 1);
    const long long newKey = db.scalar(QStringLiteral("SELECT Key FROM Table1 WHERE [List Name] = 'Kale'")).toLongLong();
    // The new ID is the new key plus 5000, so a key of 5000 would make ID 10000.
    EXPECT_EQ(id, 5000 + newKey);
    EXPECT_GE(newKey, key);
    EXPECT_EQ(cat.gLastIngrPos, lastPos + 1);
    // The alphabetic tables are updated both ways: position to ID and ID to position.
    EXPECT_EQ(cat.gAlphaID[size_t(lastPos + 1)], id);
    EXPECT_EQ(cat.gAlphaPos[size_t(id)], lastPos + 1);
    EXPECT_EQ(cat.gName[id], QStringLiteral("Kale, fresh"));
    EXPECT_EQ(cat.gCalories[id], 33);
    EXPECT_EQ(row(id, QStringLiteral("Calories")).toInt(), 33);
    EXPECT_EQ(row(id, QStringLiteral("Name")).toString(), QStringLiteral("Kale, fresh"));

    // The limits: an ID from 10000 and a position past 10000 are refused, nothing written.
    dialogs.clear();
    // The sequence at 4999 makes the next key 5000, an ID of 10000, which is refused before
    // anything is written.
    db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = 4999 WHERE name = 'Table1'"));
    EXPECT_EQ(ed.enterNew(f), 0);
    EXPECT_EQ(dialogs.last(), QString::fromLatin1(kAddLimitMessage));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Table1 WHERE [List Name] = 'Kale'")).toInt(), 1);
    // A position count already at the maximum is refused with the same limit message.
    cat.gLastIngrPos = kLastIngrPosMax;
    EXPECT_EQ(ed.enterNew(f), 0);
    EXPECT_EQ(dialogs.last(), QString::fromLatin1(kAddLimitMessage));
}

TEST(LookupLists, SearchNameSuggestions)
{
    using lookup::descriptionCode;
    EXPECT_EQ(descriptionCode(QString()), QString());
    // Known descriptions become short codes in parentheses with a leading space; several joined by
    // "+" are separated by " / ".
    EXPECT_EQ(descriptionCode(QStringLiteral("Fat Free")), QStringLiteral(" (FF)"));
    EXPECT_EQ(descriptionCode(QStringLiteral("whole wheat + low carb")), QStringLiteral(" (WW / LC)"));
    // A description without a code is kept as typed, in parentheses.
    EXPECT_EQ(descriptionCode(QStringLiteral("Organic")), QStringLiteral(" (Organic)"));
    // The category is moved to the front and taken out of the name: "Cream of Chicken Soup" with
    // "Soup" gives "Soup - Cream of Chicken (FF)".
    EXPECT_EQ(lookup::suggestSearchName(QStringLiteral("Cream of Chicken Soup"), QStringLiteral("Soup"),
                                        QStringLiteral(" (FF)")),
              QStringLiteral("Soup - Cream of Chicken (FF)"));
    EXPECT_EQ(lookup::suggestSearchName(QStringLiteral("Kale"), QString(), QStringLiteral(" (FF)")),
              QStringLiteral("Kale (FF)"));
}

TEST_F(IngredientLogic, LookupAdditionsReloadTheListsOrRefuse)
{
    // An empty return means success; any other text is the message that was shown.
    EXPECT_EQ(lookup::addEntry(st, lookup::List::StoreSection, QStringLiteral("Frozen Foods")), QString());
    ASSERT_EQ(cat.gNumGroceryCats, 4);
    QStringList sections;
    for (int k = 1; k <= cat.gNumGroceryCats; ++k)
        sections << cat.gGroceryCatDesc[size_t(cat.gGroceryCatID[size_t(k)].toInt())];
    // After the reload the sections come out in name order, so "Frozen Foods" lands between
    // "Dairy" and "Spices".
    EXPECT_EQ(sections, (QStringList{"Baking", "Dairy", "Frozen Foods", "Spices"}));

    EXPECT_EQ(lookup::addEntry(st, lookup::List::FoodCategory, QStringLiteral("Bread")), QString());
    EXPECT_EQ(cat.gNumFoodCats, 3);
    // The new category sorts first, so it takes index 1.
    EXPECT_EQ(cat.gFoodCatName[1], QStringLiteral("Bread"));
    EXPECT_EQ(lookup::addEntry(st, lookup::List::SpecialDescription, QStringLiteral("Low Carb")), QString());
    EXPECT_EQ(cat.gNumSD, 2);

    // A failure leaves the lists as they were; a full list is refused before writing.
    db.exec(QStringLiteral("CREATE TRIGGER lock BEFORE INSERT ON [Food Title Categories] "
                           "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    // The insert aborts, so a message comes back and the count stays 3.
    EXPECT_FALSE(lookup::addEntry(st, lookup::List::FoodCategory, QStringLiteral("Rice")).isEmpty());
    EXPECT_EQ(cat.gNumFoodCats, 3);
    // A full list is refused with a message that names it.
    const struct { lookup::List list; int16_t *count; int limit; const char *table; const char *message; } full[] = {
        {lookup::List::SpecialDescription, &cat.gNumSD, 200, "Special Description",
         "There is no room for another description (at most 200).  Nothing was added."},
        {lookup::List::FoodCategory, &cat.gNumFoodCats, 200, "Food Title Categories",
         "There is no room for another category (at most 200).  Nothing was added."},
        {lookup::List::StoreSection, &cat.gNumGroceryCats, 1000, "Category",
         "There is no room for another store location (at most 1000).  Nothing was added."},
    };
    // Each count is raised to its limit only for the call and restored afterwards, so later checks
    // see the real count.
    for (const auto &c : full) {
        const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(c.table))).toInt();
        const int16_t before = *c.count;
        *c.count = int16_t(c.limit);
        EXPECT_EQ(lookup::addEntry(st, c.list, QStringLiteral("Organic")), QString::fromLatin1(c.message));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(c.table))).toInt(), rows);
        *c.count = before;
    }
    // A text longer than its field is refused by name before anything is written.
    const struct { lookup::List list; const char *table, *message; } tooLong[] = {
        {lookup::List::StoreSection, "Category",
         "A store location holds at most 255 characters: shorten it.  Nothing was added."},
        {lookup::List::FoodCategory, "Food Title Categories",
         "A category holds at most 255 characters: shorten it.  Nothing was added."},
        {lookup::List::SpecialDescription, "Special Description",
         "A description holds at most 255 characters: shorten it.  Nothing was added."},
    };
    for (const auto &c : tooLong) {
        const QString count = QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(c.table));
        const int rows = db.scalar(count).toInt();
        EXPECT_EQ(lookup::addEntry(st, c.list, QString(256, u'x')), QString::fromLatin1(c.message));
        EXPECT_EQ(db.scalar(count).toInt(), rows);
    }
    EXPECT_EQ(cat.gNumFoodCats, 3);
    // 255 characters is the most a field holds and is accepted, where 256 was refused.
    EXPECT_EQ(lookup::addEntry(st, lookup::List::SpecialDescription, QString(255, u'x')), QString());
    // The sequence at 1000 makes the next section key 1001, which is refused; the row count and
    // the section count both stay 4.
    db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = 1000 WHERE name = 'Category'"));
    EXPECT_FALSE(lookup::addEntry(st, lookup::List::StoreSection, QStringLiteral("Deli")).isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Category")).toInt(), 4);
    EXPECT_EQ(cat.gNumGroceryCats, 4);
}

TEST(ShippedRecipes, SavingAnyIngredientOrSpiceUnchangedRewritesTheNumbersTheEntreesHold)
{
    // The re-sum of the ingredient and spice editors is the arithmetic the
    // builder stored the shipped recipes with: saving every ingredient and
    // every spice of the starter database as it is changes no entree.
    TestProgram p(TestDb::Seeded);
    // The seeded database holds the recipes the program ships with, not the small test fill.
    p.app.load();
    // Joins every nutrient column of every entree in ID order, so any change to any stored figure
    // changes the string.
    auto entrees = [&] {
        QStringList cols{QStringLiteral("[Calories]"), QStringLiteral("[Calories from Fat]")};
        for (int n = 0; n < kNutrientCount; ++n)
            cols << QStringLiteral("[%1]").arg(QLatin1String(kNutrientField[n]));
        return p.db.scalar(QStringLiteral("SELECT group_concat([Entree ID] || ':' || %1, ' ') FROM "
                                          "(SELECT * FROM Entree ORDER BY [Entree ID])")
                               .arg(cols.join(QStringLiteral(" || ',' || "))))
            .toString();
    };
    const QString before = entrees();
    ASSERT_FALSE(before.isEmpty());
    const Catalogue &c = p.cat;
    int resummed = 0;
    for (int pos = 1; pos <= c.gLastIngrPos; ++pos) {
        const int id = c.gAlphaID[pos];
        // Ingredients no entree uses are skipped, since saving them re-sums nothing.
        const std::vector<int> used = usedIn(c, id).counted;
        if (used.empty())
            continue;
        Shown s = showForm(c, id);
        // Grams per cup is computed as showing() does, so the save receives the same figure the
        // window would give.
        s.form.gramsPerCup = int(num::roundHalfEven(calculateG2C(s.form.box[7], s.gramsText, s.form.box[5], 0)));
        saveIngredient(p.st, id, s.form, used);
        resummed += int(used.size());
    }
    // Spices occupy positions from kFirstSpicePos, after the ingredients, in the same gAlphaID
    // table.
    for (int pos = kFirstSpicePos; pos <= c.gLastSpicePos; ++pos) {
        const int id = c.gAlphaID[pos];
        const std::vector<int> used = spice::usedIn(c, id);
        // The spice's own name and sodium are passed back unchanged, so only the re-sum can change
        // an entree.
        spice::saveEdit(p.st, id, c.gName[id], num::str(c.gSodium[id]), used);
        resummed += int(used.size());
    }
    // More than 500 re-summed entrees ensures the final comparison covered a real amount of
    // arithmetic.
    EXPECT_GT(resummed, 500);
    EXPECT_EQ(entrees(), before);
}
