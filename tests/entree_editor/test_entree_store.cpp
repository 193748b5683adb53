// Saving, adding and line changes of the entree editor, over a real
// database file and the catalogue loaded from it.
#include "fixture.h"
#include "catalogue/stored_lines.h"
#include "entree_editor/entree_store.h"
#include "entree_editor/recipe_math.h"
#include "platform/db.h"

#include <QStringList>
#include <array>
#include <set>
#include <vector>
#include <gtest/gtest.h>
#include <sqlite3.h>

using entree::EntreeForm;
using entree::Refused;
using entree::Store;

namespace {

// SQLite commit hook: it adds one to the int it is given for every transaction that commits on the
// connection it is installed on. Returning 0 lets the commit go ahead, where a nonzero return
// would turn it into a rollback.
int countCommit(void *commits)
{
    ++*static_cast<int *>(commits);
    return 0;
}

// Entree 10030 "Pie" with lines "1 cup A", "2 cup B", "3 cup C" of items 101..103.
void addPie(TestDb &db)
{
    // The line texts sit in "Ingredient Name k" and the item numbers in "Ingredient k". After
    // loading, the catalogue gives the texts back in column 3 of each line, which is what
    // lineTexts and the expected lists in later tests read.
    db.addEntree(10030, QStringLiteral("Pie"),
                 {{QStringLiteral("Number of Ingredients"), 3},
                  {QStringLiteral("Ingredient Name 1"), QStringLiteral("1 cup A")},
                  {QStringLiteral("Ingredient 1"), QStringLiteral("101")},
                  {QStringLiteral("Ingredient Name 2"), QStringLiteral("2 cup B")},
                  {QStringLiteral("Ingredient 2"), QStringLiteral("102")},
                  {QStringLiteral("Ingredient Name 3"), QStringLiteral("3 cup C")},
                  {QStringLiteral("Ingredient 3"), QStringLiteral("103")}});
}

// Every test starts from a fresh database holding entree 10029 and the Pie. The db, app, cat and
// st it uses come from TestProgram. The Store under test works on st, and commits counts the
// transactions the store commits.
class EntreeStore : public testing::Test, protected TestProgram {
protected:
    // Rows must be added before app.load, because the catalogue only reflects what was in the file
    // when it loaded.
    void SetUp() override
    {
        db.addEntree(10029, QStringLiteral("Old Stew"));
        addPie(db);
        app.load();
        // The hook is placed only on connections the store passes to opened. Writes made through
        // db.exec, such as adding or dropping the trigger, therefore never change commits, and the
        // exact counts in later tests depend on that.
        store.opened = [this](db::Connection &c) { sqlite3_commit_hook(c.handle(), countCommit, &commits); };
    }

    // Reads the value straight from the file, bypassing the catalogue, so tests can compare what
    // was written with what the catalogue shows. The column name is spliced in brackets because
    // names like "Prep Time (minutes)" contain spaces and cannot be bound. The id is bound as a
    // parameter.
    QVariant stored(int id, const QString &field)
    {
        return db.scalar(QStringLiteral("SELECT [%1] FROM Entree WHERE [Entree ID] = ?").arg(field), {id});
    }
    // A form that saves without refusal. In date, index 0 is unused and indexes 1, 2 and 3 are
    // month, day and year: the refusal cases put month 13 in [1] and day 45 in [2], and a save of
    // this form stores I3 = 2020.
    static EntreeForm form(const QString &title)
    {
        EntreeForm f;
        f.title = title;
        f.date = {QString(), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2020")};
        return f;
    }
    // Every save fails inside the database from now on.
    void breakUpdates()
    {
        // A BEFORE UPDATE trigger that raises ABORT makes SQLite fail the statement, so every code
        // path that updates Entree throws db::Error. Tests that need working writes again drop it
        // by its name, boom.
        db.exec(QStringLiteral("CREATE TRIGGER boom BEFORE UPDATE ON Entree BEGIN SELECT RAISE(ABORT, 'forced'); END"));
    }
    QStringList lineTexts(int id)
    {
        QStringList out;
        for (int k = 1; k <= cat.gNumIngr[id]; ++k)
            out << cat.gEntreeIngr(id, k, 3);
        return out;
    }

    // Bound to the same st the fixture loaded, so a store write and the catalogue it updates are
    // the ones the assertions read. The lambdas in later tests reach the catalogue again through
    // s.st.cat.
    Store store{st};
    int commits = 0;
};

// Shows how each box becomes a column. "1.50" is stored as 1.5, and an empty calories box as 0. A
// checked box is stored as -1 and an unchecked one as 0: Microwave comes from equipment[7], Entree
// Misc from category[14], and mayEat false gives YN1 = 0. An all-empty date is stored as I1 = 1,
// I2 = 1, I3 = 2000.
TEST_F(EntreeStore, BoxValuesAreStoredAsTheirFields)
{
    EntreeForm f = form(QStringLiteral("Pie"));
    f.servings = QStringLiteral("1.50");
    f.servingsTotal = QStringLiteral("6");
    f.calories = QString();
    f.caloriesFromFat = QStringLiteral("12");
    f.nutrient[nFat] = QStringLiteral("2.3");
    f.equipment[7] = true;
    f.category[14] = true;
    f.prepTime = QStringLiteral("15");
    f.mayEat = false;
    f.grade1 = QStringLiteral("B");
    f.date = {QString(), QString(), QString(), QString()};
    store.save(10030, f);

    // Fat is compared with double(2.3f) because the field holds a single-precision value, so 2.3
    // comes back widened from float and not as the double 2.3.
    const std::pair<const char *, QVariant> expected[] = {
        {"Serving Size", 1.5}, {"Total Servings", 6}, {"Calories", 0}, {"Calories from Fat", 12},
        {"Fat", double(2.3f)}, {"Microwave", -1},     {"Oven", 0},     {"Entree Misc", -1},
        {"Prep Time (minutes)", 15}, {"YN1", 0},      {"Grade 1", "B"}, {"I1", 1},
        {"I2", 1},             {"I3", 2000},          {"Name", "Pie"}};
    // Both sides are compared as strings, so an integer column and an expected 6, or a REAL 1.5
    // and an expected 1.5, match without caring about the column's type.
    for (const auto &[field, value] : expected)
        EXPECT_EQ(stored(10030, QString::fromLatin1(field)).toString(), value.toString()) << field;
    // The same save must also update the catalogue's arrays and the label. Exactly one commit
    // shows that the row and all its fields were written in a single transaction.
    EXPECT_EQ(cat.gServingSize[10030], 1.5f);
    EXPECT_TRUE(cat.gMicrowave[10030]);
    EXPECT_FALSE(cat.gMayEat[10030]);
    EXPECT_EQ(cat.gLastMade[10030][3], 2000);
    EXPECT_EQ(cat.gGrade[10030][1], "B");
    EXPECT_TRUE(cat.gEntreeLabel[10030].startsWith(QStringLiteral("Pie (B, I) - ")));
    EXPECT_EQ(commits, 1);
}

// For id 10029 the typed title "Stew" is stored as "StewZZZ", and an already-suffixed "StewZZZ" is
// not suffixed a second time. Id 10030 is stored as typed. The catalogue always keeps the title as
// it was typed.
TEST_F(EntreeStore, TitlesBelow10030CarryZZZOnce)
{
    struct Case {
        int id;
        const char *title, *name;
    } cases[] = {{10029, "Stew", "StewZZZ"}, {10029, "StewZZZ", "StewZZZ"}, {10030, "Pie", "Pie"}};
    for (const Case &c : cases) {
        store.save(c.id, form(QString::fromLatin1(c.title)));
        EXPECT_EQ(stored(c.id, QStringLiteral("Name")).toString(), c.name) << c.title;
        EXPECT_EQ(cat.gName[c.id], c.title);
    }
}

// Quotes, a closing bracket, SQL text and accented letters must come back unchanged from the
// title, descriptor and first instruction piece, and in the catalogue. Later reads of the Entree
// table succeeding shows that the SQL-like text did not run as SQL.
TEST_F(EntreeStore, TextsComeBackExactly)
{
    const QString texts[] = {QStringLiteral("Mom's \"best\" pie"), QStringLiteral("a]b; DROP TABLE Entree; --"),
                             QStringLiteral("Crème brûlée ''x'"), QStringLiteral("O'Brien's")};
    for (const QString &t : texts) {
        EntreeForm f = form(t);
        f.servingName = t;
        f.instructions = entree::cutInstructions(t);
        store.save(10030, f);
        EXPECT_EQ(stored(10030, QStringLiteral("Name")).toString(), t);
        EXPECT_EQ(stored(10030, QStringLiteral("Serving Descriptor")).toString(), t);
        EXPECT_EQ(stored(10030, QStringLiteral("Instructions 1")).toString(), t);
        EXPECT_EQ(cat.gName[10030], t);
    }
}

// Pieces are indexed 1 to 5, each up to 255 units, and an unused piece holds "0". So 255 units
// fill piece 1 exactly, and 256 put "b" alone in piece 2. Of 1276 units, 1275 fill all five pieces
// and the last unit goes to rest. Piece 5 holds units 1020 to 1274, the mid(1020, 255) checked
// against the stored row.
TEST_F(EntreeStore, InstructionsAreCutIntoFivePiecesOf255)
{
    const QString a255(255, u'a');
    const auto p255 = entree::cutInstructions(a255);
    EXPECT_EQ(p255[1], a255);
    for (int k = 2; k <= 5; ++k)
        EXPECT_EQ(p255[k], "0");
    const auto p256 = entree::cutInstructions(a255 + QStringLiteral("b"));
    EXPECT_EQ(p256[2], "b");
    EXPECT_EQ(p256[3], "0");
    QString long1276;
    for (int i = 0; i < 1276; ++i)
        long1276 += QChar(u'a' + i % 26);
    QString rest;
    const auto p1276 = entree::cutInstructions(long1276, &rest);
    EXPECT_EQ(entree::joinInstructions(p1276), long1276.left(1275));
    EXPECT_EQ(rest, long1276.right(1));
    EXPECT_EQ(entree::joinInstructions(entree::cutInstructions(QString(300, u'x'))).size(), 300);
    EXPECT_TRUE(entree::cutInstructions(QString())[1].isEmpty());

    EntreeForm f = form(QStringLiteral("Pie"));
    f.instructions = p1276;
    store.save(10030, f);
    EXPECT_EQ(stored(10030, QStringLiteral("Instructions 5")).toString(), long1276.mid(1020, 255));
}

// Instructions with a character across one of the nominal cuts (after 255,
// 510, 765 and 1020 units) are stored in pieces that each end between two
// characters, and come back exactly.
TEST_F(EntreeStore, InstructionsAreCutBetweenCharacters)
{
    // For cut n the text has 255n − 1 'a's, so the emoji's two UTF-16 units, or the e and its
    // combining accent, sit on units 255n − 1 and 255n, one on each side of the nominal cut. Each
    // piece must hold the whole character, which moves the cut back by one unit.
    const QString emoji = QStringLiteral("\U0001F372"), accent = QStringLiteral("e\u0301");
    struct Case {
        QString what, text;
    };
    std::vector<Case> cases;
    for (int cut = 1; cut <= 4; ++cut)
        for (const QString &c : {emoji, accent})
            cases.push_back({QStringLiteral("%1 across cut %2").arg(c == emoji ? "emoji" : "accent").arg(cut),
                             QString(255 * cut - 1, u'a') + c + QStringLiteral("bake at 350")});
    // A lone "0" after a cut would read back as an empty piece.
    cases.push_back({QStringLiteral("lone 0"), QString(255, u'a') + QStringLiteral("0")});
    // 253 'a's plus the two-unit emoji fill piece 1 exactly to 255, leaving "0" alone at the start
    // of piece 2.
    cases.push_back({QStringLiteral("lone 0 after an emoji"), QString(253, u'a') + emoji + QStringLiteral("0")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        EntreeForm f = form(QStringLiteral("Pie"));
        f.instructions = entree::cutInstructions(c.text, &f.instructionsRest);
        // Every case is far below five full pieces, so shifting cuts to character boundaries never
        // pushes text into rest.
        EXPECT_TRUE(f.instructionsRest.isEmpty());
        store.save(10030, f);
        // Index 0 is left unused so that back lines up with the 1-based pieces that
        // joinInstructions takes.
        std::array<QString, 6> back;
        for (int k = 1; k <= 5; ++k) {
            back[size_t(k)] = stored(10030, QStringLiteral("Instructions %1").arg(k)).toString();
            // Each stored piece must fit the 255-unit field even though its cut moved.
            EXPECT_LE(back[size_t(k)].size(), 255);
            // No piece begins inside a character: with a combining mark or
            // the second half of a surrogate pair.
            EXPECT_FALSE(back[size_t(k)].front().isMark() || back[size_t(k)].front().isLowSurrogate()) << k;
            EXPECT_EQ(back[size_t(k)], f.instructions[size_t(k)]);
            EXPECT_EQ(cat.gInstructions[10030][size_t(k)], f.instructions[size_t(k)]);
        }
        // Joining the stored pieces must give the typed text unit for unit, including the pieces
        // that hold only "0".
        EXPECT_EQ(entree::joinInstructions(back), c.text);
    }
}

// Each case changes one box of an otherwise storable form. The save must throw Refused, with a
// message naming the field, before anything is written, so the row and the catalogue both keep
// "Pie".
TEST_F(EntreeStore, RefusedValuesWriteNothing)
{
    struct Case {
        const char *what;
        std::function<void(EntreeForm &)> change;
        const char *mentions;
    } cases[] = {
        {"month 13", [](EntreeForm &f) { f.date[1] = QStringLiteral("13"); }, "Date Last Cooked"},
        {"day 45", [](EntreeForm &f) { f.date[2] = QStringLiteral("45"); }, "Date Last Cooked"},
        {"5abc", [](EntreeForm &f) { f.date[3] = QStringLiteral("5abc"); }, "Date Last Cooked"},
        {"1.5 as a day", [](EntreeForm &f) { f.date[2] = QStringLiteral("1.5"); }, "Date Last Cooked"},
        {"40000 calories", [](EntreeForm &f) { f.calories = QStringLiteral("40000"); }, "Calories"},
        {"prep time", [](EntreeForm &f) { f.prepTime = QStringLiteral("-40000"); }, "Prep Time"},
        {"300-character title", [](EntreeForm &f) { f.title = QString(300, u't'); }, "title"},
        {"long descriptor", [](EntreeForm &f) { f.servingName = QString(256, u's'); }, "serving descriptor"},
        // Numbers no field holds, and texts that are no number.
        {"1e999 servings", [](EntreeForm &f) { f.servings = QStringLiteral("1e999"); },
         "\"Serving Size\" accepts a number above 0, up to 3.402823E+38."},
        {"blank servings", [](EntreeForm &f) { f.servings = QString(); }, "\"Serving Size\""},
        {"0.4 total servings", [](EntreeForm &f) { f.servingsTotal = QStringLiteral("0.4"); }, "whole number"},
        {"-1e999 fat", [](EntreeForm &f) { f.nutrient[nFat] = QStringLiteral("-1e999"); }, "\"Total Fat\""},
        {"3.5e38 copper", [](EntreeForm &f) { f.nutrient[nCopper] = QStringLiteral("3.5e38"); }, "\"Copper\""},
        {"NaN sodium", [](EntreeForm &f) { f.nutrient[nSodium] = QStringLiteral("NaN"); }, "\"Sodium\""},
        {"inf protein", [](EntreeForm &f) { f.nutrient[nProtein] = QStringLiteral("inf"); }, "\"Protein\""},
        {"12abc calories", [](EntreeForm &f) { f.calories = QStringLiteral("12abc"); },
         "\"Calories\" accepts a number from 0 to 32767."},
        {"0x10 fat calories", [](EntreeForm &f) { f.caloriesFromFat = QStringLiteral("0x10"); }, "\"Fat Calories\""},
        {"1,5 servings", [](EntreeForm &f) { f.servings = QStringLiteral("1,5"); }, "\"Serving Size\""},
        {"1e999 total servings", [](EntreeForm &f) { f.servingsTotal = QStringLiteral("1e999"); }, "total of"},
        {"NaN cooking time", [](EntreeForm &f) { f.cookingTime = QStringLiteral("NaN"); }, "Total Time"},
        {"instructions beyond the five pieces",
         [](EntreeForm &f) { f.instructions = entree::cutInstructions(QString(1300, u'i'), &f.instructionsRest); },
         "Shorten them by 25 characters"},
    };
    // Each case starts from its own fresh form, so one refused box never carries into the next
    // case.
    for (const Case &c : cases) {
        EntreeForm f = form(QStringLiteral("Changed"));
        f.date[1] = QStringLiteral("2");
        c.change(f);
        try {
            store.save(10030, f);
            ADD_FAILURE() << c.what << " was saved";
        } catch (const Refused &r) {
            EXPECT_TRUE(r.message.contains(QLatin1String(c.mentions))) << c.what << ": " << r.message.toStdString();
        }
        EXPECT_EQ(stored(10030, QStringLiteral("Name")).toString(), "Pie") << c.what;
        EXPECT_EQ(cat.gName[10030], "Pie");
    }
    // The longest title that fits, with and without the suffix.
    EXPECT_NO_THROW(store.save(10030, form(QString(255, u't'))));
    EXPECT_THROW(store.save(10029, form(QString(253, u't'))), Refused);
    EXPECT_EQ(commits, 1);
    // The edges of the fields are stored; an empty box stands for 0.
    EntreeForm f = form(QStringLiteral("Pie"));
    // Edge values that are stored: surrounding spaces are trimmed, 3.4e38 is inside
    // single-precision range and comes back as the widened float, an empty sodium box becomes 0,
    // and 32767 is the largest calories value.
    f.servings = QStringLiteral(" 2.5 ");
    f.nutrient[nFat] = QStringLiteral("3.4e38");
    f.nutrient[nSodium] = QString();
    f.calories = QStringLiteral("32767");
    store.save(10030, f);
    EXPECT_EQ(stored(10030, QStringLiteral("Serving Size")).toDouble(), 2.5);
    EXPECT_EQ(stored(10030, QStringLiteral("Fat")).toDouble(), double(3.4e38f));
    EXPECT_EQ(stored(10030, QStringLiteral("Sodium Grams")).toDouble(), 0.0);
    EXPECT_EQ(stored(10030, QStringLiteral("Calories")).toInt(), 32767);
    // Instructions fill five pieces of 255 units; a character across a cut
    // takes room from the last piece, so the same length no longer fits.
    const QString full(1275, u'i');
    f.instructions = entree::cutInstructions(full, &f.instructionsRest);
    EXPECT_NO_THROW(store.save(10030, f));
    // 254 'i's, then the emoji on units 254 and 255, then 1019 'i's: 1275 units in total. Piece 1
    // has to stop before the emoji, so everything shifts by one unit and one 'i' is left in rest.
    // The save is refused, and piece 5 keeps the earlier full text.
    const QString straddling = QString(254, u'i') + QStringLiteral("\U0001F372") + QString(1019, u'i');
    f.instructions = entree::cutInstructions(straddling, &f.instructionsRest);
    EXPECT_EQ(f.instructionsRest, QStringLiteral("i"));
    EXPECT_THROW(store.save(10030, f), Refused);
    EXPECT_EQ(stored(10030, QStringLiteral("Instructions 5")).toString(), full.right(255));
    // A line amount no Single holds, stored by another program, counts
    // nothing: it does not hold back the save of the entree's other fields.
    cat.gServingSize[102] = 1;
    cat.gServingUnit[102] = QStringLiteral("cup");
    cat.gEntreeIngr.set(10030, 2, 1, QStringLiteral("1e999"));
    f.instructions = entree::cutInstructions(full, &f.instructionsRest);
    f.prepTime = QStringLiteral("25");
    EXPECT_NO_THROW(store.save(10030, f));
    EXPECT_EQ(stored(10030, QStringLiteral("Prep Time (minutes)")).toInt(), 25);
}

// A write that fails inside SQLite throws db::Error. The row keeps "Pie", the catalogue does not
// show "Changed" either, and nothing is committed.
TEST_F(EntreeStore, AFailedSaveLeavesRowAndCatalogue)
{
    breakUpdates();
    EXPECT_THROW(store.save(10030, form(QStringLiteral("Changed"))), db::Error);
    EXPECT_EQ(stored(10030, QStringLiteral("Name")).toString(), "Pie");
    EXPECT_EQ(cat.gName[10030], "Pie");
    EXPECT_EQ(commits, 0);
}

// A second raw SQLite connection holds an exclusive lock on the same file, so the store's write
// fails with db::Error. The lock is released and the connection closed before the fixture reads
// the row back.
TEST_F(EntreeStore, ALockedDatabaseLeavesRowAndCatalogue)
{
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THROW(store.save(10030, form(QStringLiteral("Changed"))), db::Error);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(stored(10030, QStringLiteral("Name")).toString(), "Pie");
    EXPECT_EQ(cat.gName[10030], "Pie");
}

// A Store::Line holds five strings by position: index 1 is the amount (the later tests replace it
// with the typed amount), index 2 the unit, index 3 the line's text and index 4 the item number.
Store::Line line(const QString &text, int item)
{
    return {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("cup"), text, QString::number(item)};
}

TEST_F(EntreeStore, LineChangesAreWrittenOneTransactionEach)
{
    store.insertLine(10030, 1, line(QStringLiteral("new"), 104), true);
    EXPECT_EQ(lineTexts(10030), (QStringList{"new", "1 cup A", "2 cup B", "3 cup C"}));
    EXPECT_EQ(stored(10030, QStringLiteral("Number of Ingredients")).toInt(), 4);
    EXPECT_EQ(stored(10030, QStringLiteral("Ingredient Name 4")).toString(), "3 cup C");
    EXPECT_EQ(stored(10030, QStringLiteral("Ingredient 1")).toString(), "104");
    EXPECT_EQ(commits, 1);

    store.deleteLine(10030, 2, true); // "1 cup A"
    EXPECT_EQ(lineTexts(10030), (QStringList{"new", "2 cup B", "3 cup C"}));
    EXPECT_EQ(stored(10030, QStringLiteral("Ingredient Name 2")).toString(), "2 cup B");
    EXPECT_EQ(stored(10030, QStringLiteral("Ingredient Name 4")).toString(), "0");
    EXPECT_EQ(stored(10030, QStringLiteral("Number of Ingredients")).toInt(), 3);
    EXPECT_EQ(commits, 2);

    store.setLine(10030, 4, line(QStringLiteral("O'Neil's \"salt\""), 105), true);
    EXPECT_EQ(stored(10030, QStringLiteral("Ingredient Name 4")).toString(), "O'Neil's \"salt\"");
    EXPECT_EQ(stored(10030, QStringLiteral("Number of Ingredients")).toInt(), 4);
    store.renameLine(10030, 1, QStringLiteral("first's"), true);
    EXPECT_EQ(stored(10030, QStringLiteral("Ingredient Name 1")).toString(), "first's");
    EXPECT_EQ(commits, 4);

    // Lines of an entree being composed stay in the catalogue.
    cat.gNumIngr[kScratchEntreeID] = 0;
    // With write set to false, the line changes only the catalogue: the scratch entree gains a
    // line and commits stays at 4.
    store.setLine(kScratchEntreeID, 1, line(QStringLiteral("x"), 101), false);
    EXPECT_EQ(cat.gNumIngr[kScratchEntreeID], 1);
    EXPECT_EQ(commits, 4);
}

TEST_F(EntreeStore, ALineAmountIsANumberItsSumsCanReadOrTheChangeIsRefused)
{
    // Add (after the last line), Change (line 2) and Insert (in front of
    // line 1), each of the shown entree and of one being composed; each
    // gives the line it changed.
    using Change = std::function<int(Store &, int id, const Store::Line &)>;
    // The scratch entree is never written, so each change writes the row only when id is not
    // kScratchEntreeID.
    const auto write = [](int id) { return id != kScratchEntreeID; };
    const std::pair<const char *, Change> changes[] = {
        {"add", [&](Store &s, int id, const Store::Line &l) {
             const int k = s.st.cat.gNumIngr[id] + 1;
             s.setLine(id, k, l, write(id));
             return k;
         }},
        {"change", [&](Store &s, int id, const Store::Line &l) { s.setLine(id, 2, l, write(id)); return 2; }},
        {"insert", [&](Store &s, int id, const Store::Line &l) { s.insertLine(id, 1, l, write(id)); return 1; }},
    };
    // The box's text and the amount stored; null where it is refused.
    const std::pair<const char *, const char *> amounts[] = {
        {"1,5", nullptr}, {"abc", nullptr},  {"1e999", nullptr},    {"3.5e38", nullptr}, {"-1e999", nullptr},
        {"NaN", nullptr}, {"inf", nullptr},  {"1/2", nullptr},      {"2 cups", nullptr}, {"0x10", nullptr},
        {"1.5", "1.5"},   {" 0.25 ", "0.25"}, {"1.33", "1.33"},     {"0.0625", "0.0625"}, {"3", "3"},
        {"", "0"},        {"3.4e38", "3.4E+38"},
        // Below 0, and 0 written with a minus.
        {"-3", nullptr},  {"-0.001", nullptr}, {"-0", "0"},
    };
    // Every refused amount must give this exact message, whichever kind of change was made.
    const QString refusal = QStringLiteral("\"Amount\" accepts a number from 0 to 3.402823E+38.");
    cat.gNumIngr[kScratchEntreeID] = 2;
    for (const auto &[what, change] : changes) {
        for (const auto &[typed, kept] : amounts) {
            for (const int id : {10030, int(kScratchEntreeID)}) {
                const QStringList before = lineTexts(id);
                // The row of entree 10030 is read even when the scratch entree is changed, which
                // also proves that scratch changes leave the stored entree alone.
                const QVariant storedBefore = stored(10030, QStringLiteral("Number of Ingredients"));
                const int commitsBefore = commits;
                Store::Line l = line(QStringLiteral("typed"), 104);
                l[1] = QString::fromLatin1(typed);
                if (!kept) {
                    try {
                        change(store, id, l);
                        ADD_FAILURE() << what << " stored " << typed;
                    } catch (const Refused &r) {
                        EXPECT_EQ(r.message, refusal);
                    }
                    EXPECT_EQ(lineTexts(id), before) << what << ' ' << typed;
                    EXPECT_EQ(commits, commitsBefore) << what << ' ' << typed;
                    EXPECT_EQ(stored(10030, QStringLiteral("Number of Ingredients")), storedBefore);
                    continue;
                }
                const int k = change(store, id, l);
                // An accepted amount is kept in normalised form. The trimmed " 0.25 " becomes
                // "0.25", an empty box "0", "-0" "0", and 3.4e38 is written "3.4E+38". The same
                // text goes to the catalogue and, for 10030, to "Ingredient Serving k".
                EXPECT_EQ(cat.gEntreeIngr(id, k, 1), QString::fromLatin1(kept)) << what << ' ' << typed;
                if (write(id))
                    EXPECT_EQ(stored(id, QStringLiteral("Ingredient Serving %1").arg(k)).toString(),
                              QString::fromLatin1(kept))
                        << what << ' ' << typed;
                // Accepted additions and insertions stay in place, so lines pile up over the loops
                // until they pass 20.
                if (cat.gNumIngr[id] > 20) // room for the next addition
                    store.deleteLine(id, k, write(id));
            }
        }
    }
}

TEST_F(EntreeStore, DeletingTheOnlyLineLeavesZeroes)
{
    // Deleting from the last line to the first leaves a count of 0, and all five columns of slot 1
    // are reset to "0" rather than left holding the old line.
    store.deleteLine(10030, 3, true);
    store.deleteLine(10030, 2, true);
    store.deleteLine(10030, 1, true);
    EXPECT_EQ(cat.gNumIngr[10030], 0);
    EXPECT_EQ(stored(10030, QStringLiteral("Number of Ingredients")).toInt(), 0);
    for (const char *f : {"Ingredient Grocery 1", "Ingredient Serving 1", "Ingredient Unit 1", "Ingredient Name 1",
                          "Ingredient 1"})
        EXPECT_EQ(stored(10030, QString::fromLatin1(f)).toString(), "0") << f;
}

TEST_F(EntreeStore, AFailedLineWritePutsTheLinesBack)
{
    breakUpdates();
    const QStringList before = lineTexts(10030);
    EXPECT_THROW(store.insertLine(10030, 1, line(QStringLiteral("new"), 104), true), db::Error);
    EXPECT_THROW(store.deleteLine(10030, 2, true), db::Error);
    EXPECT_THROW(store.setLine(10030, 4, line(QStringLiteral("new"), 104), true), db::Error);
    EXPECT_THROW(store.renameLine(10030, 1, QStringLiteral("x"), true), db::Error);
    EXPECT_EQ(lineTexts(10030), before);
    EXPECT_EQ(cat.gEntreeIngr.item(10030, 3), 103);
    EXPECT_EQ(commits, 0);
}

// Lines written since an entree's fields were last stored leave its stored
// nutrition figures behind. Left without its save, the entree gets the
// figures of its stored lines with its stored servings, in one
// transaction; refused, failed, or over lines another program changed, the
// recount writes nothing.
TEST_F(EntreeStore, AnEntreeLeftUnsavedGetsTheFiguresOfItsStoredLinesAndServings)
{
    // Item 104 is set so that the expected figures can be worked out. Two cups count 2 × 800 =
    // 1600 kcal and 20 mg, which over the 2 total servings saved below is 800 kcal and 10 mg a
    // serving.
    cat.gServingSize[104] = 1; // a cup of item 104: 800 kcal, 10 mg sodium
    cat.gServingUnit[104] = QStringLiteral("cup");
    cat.gCalories[104] = 800;
    cat.gSodium[104] = 10;
    EntreeForm pie = form(QStringLiteral("Pie"));
    pie.servingsTotal = QStringLiteral("2");
    // The save stores 0 for the figures, because no box is filled. Stored lines added after it
    // leave those figures stale until a recount.
    store.save(10030, pie);
    const auto figures = [&] {
        return QStringLiteral("%1 kcal, %2 mg")
            .arg(stored(10030, QStringLiteral("Calories")).toString(),
                 stored(10030, QStringLiteral("Sodium Grams")).toString());
    };
    const recipe::RecountAdvice advice{QStringLiteral("Correct it."), QStringLiteral("Correct it.")};
    const Store::Line twoCups{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("cup"),
                              QStringLiteral("2 cup D"), QStringLiteral("104")};
    store.setLine(10030, 4, twoCups, true);
    EXPECT_EQ(store.staleTotals(), std::set<int>{10030});
    EXPECT_EQ(figures(), "0 kcal, 0 mg");
    const int commitsBefore = commits;

    // 100 cups more: 40800 kcal a serving, beyond the field.
    Store::Line hundredCups = twoCups;
    hundredCups[1] = QStringLiteral("100");
    // A fifth line of 100 cups brings the entree to 102 cups: 102 × 800 / 2 = 40800 kcal, above
    // the 32767 the calories field holds.
    store.setLine(10030, 5, hundredCups, true);
    try {
        store.storeRecount(10030, advice);
        ADD_FAILURE() << "a recount beyond the calories field was stored";
    } catch (const recipe::TotalsRefused &r) {
        // The refusal ends with the advice, added after two spaces.
        EXPECT_TRUE(r.message.endsWith(QStringLiteral("  Correct it."))) << r.message.toStdString();
    }
    store.deleteLine(10030, 5, true);
    breakUpdates();
    EXPECT_THROW(store.storeRecount(10030, advice), db::Error);
    EXPECT_EQ(store.staleTotals(), std::set<int>{10030}); // tried again later
    db.exec(QStringLiteral("DROP TRIGGER boom"));
    // Lines another program changed since: no recount of the lines this
    // copy holds can be stored, now or later.
    db.exec(QStringLiteral("UPDATE Entree SET [Ingredient Name 1] = 'theirs' WHERE [Entree ID] = 10030"));
    // Once the stored lines differ from the ones this copy loaded, the recount throws
    // storedlines::Changed. It also drops 10030 from staleTotals, writes no figures, and leaves
    // the catalogue's calories at 0.
    EXPECT_THROW(store.storeRecount(10030, advice), storedlines::Changed);
    EXPECT_TRUE(store.staleTotals().empty());
    EXPECT_EQ(figures(), "0 kcal, 0 mg");
    EXPECT_EQ(cat.gCalories[10030], 0);
    EXPECT_EQ(commits, commitsBefore + 2); // the two line writes only

    // Putting the text back makes the stored lines match the catalogue again. The recount then
    // stores 800 kcal and 10 mg in one commit and clears the stale mark.
    db.exec(QStringLiteral("UPDATE Entree SET [Ingredient Name 1] = '1 cup A' WHERE [Entree ID] = 10030"));
    store.storeRecount(10030, advice);
    EXPECT_EQ(figures(), "800 kcal, 10 mg");
    EXPECT_EQ(cat.gCalories[10030], 800);
    EXPECT_EQ(cat.gSodium[10030], 10.0f);
    EXPECT_EQ(commits, commitsBefore + 3);
    EXPECT_TRUE(store.staleTotals().empty());

    // A save stores the figures its boxes summed from the lines.
    store.deleteLine(10030, 4, true);
    EXPECT_EQ(store.staleTotals(), std::set<int>{10030});
    store.save(10030, pie);
    EXPECT_TRUE(store.staleTotals().empty());
}

// A second running copy of the program (its own catalogue, loaded from the
// same file) changes the stored lines; this copy's line change, made from
// what it loaded earlier, then writes nothing and keeps the lines it shows.
// A change of the entree's other fields, or of the lines' grocery
// categories (which the catalogue takes from the items), is no obstacle.
TEST_F(EntreeStore, LinesAnotherCopyChangedAreNeverOverwritten)
{
    using Op = std::function<void(Store &)>;
    // other runs in the second copy and mine in the first, and refused says whether mine must
    // throw storedlines::Changed.
    struct Case {
        const char *what;
        Op other, mine;
        bool refused;
    };
    const Case cases[] = {
        {"it inserted a line, I delete one", [](Store &s) { s.insertLine(10030, 1, line("new", 104), true); },
         [](Store &s) { s.deleteLine(10030, 2, true); }, true},
        {"it deleted a line, I retype one", [](Store &s) { s.deleteLine(10030, 1, true); },
         [](Store &s) { s.renameLine(10030, 3, QStringLiteral("mine"), true); }, true},
        {"it retyped a line, I edit it", [](Store &s) { s.renameLine(10030, 2, QStringLiteral("theirs"), true); },
         [](Store &s) { s.setLine(10030, 2, line("mine", 105), true); }, true},
        {"it re-pointed a line, I add one", [](Store &s) { s.setLine(10030, 3, line("3 cup C", 109), true); },
         [](Store &s) { s.setLine(10030, 4, line("mine", 105), true); }, true},
        {"it added a line, I insert one", [](Store &s) { s.setLine(10030, 4, line("theirs", 104), true); },
         [](Store &s) { s.insertLine(10030, 1, line("mine", 105), true); }, true},
        {"it saved the other fields", [](Store &s) { s.save(10030, form(QStringLiteral("Their Pie"))); },
         [](Store &s) { s.deleteLine(10030, 2, true); }, false},
    };
    // Each case builds its own file and two catalogues loaded from it, so no case sees another
    // case's writes.
    for (const Case &k : cases) {
        TestProgram mine;
        addPie(mine.db);
        mine.app.load();
        TestApp theirs(mine.db);
        theirs.load();
        Store theirStore(*theirs.st), myStore(mine.st);
        k.other(theirStore);
        // Changing the grocery column of every row must not make the lines count as changed by
        // another program.
        mine.db.exec(QStringLiteral("UPDATE Entree SET [Ingredient Grocery 1] = '77'"));
        const auto row = [&] {
            return mine.db.scalar(QStringLiteral("SELECT quote([Number of Ingredients]) || group_concat("
                                                 "[Ingredient Name 1] || [Ingredient 1] || [Ingredient Name 2] || "
                                                 "[Ingredient 2] || [Ingredient Name 3] || [Ingredient 3] || "
                                                 "[Ingredient Name 4] || [Ingredient 4]) FROM Entree"));
        };
        const QVariant stored = row();
        QStringList shown;
        // The catalogue's text and item for each line, as this copy shows them, so a refused
        // change can be checked to leave them unchanged.
        for (int n = 1; n <= mine.cat.gNumIngr[10030]; ++n)
            shown << mine.cat.gEntreeIngr(10030, n, 3) + mine.cat.gEntreeIngr(10030, n, 4);
        try {
            k.mine(myStore);
            EXPECT_FALSE(k.refused) << k.what;
            // A change that is not refused must actually write: the row text has to differ
            // afterwards.
            EXPECT_NE(row(), stored) << k.what;
        } catch (const storedlines::Changed &e) {
            EXPECT_TRUE(k.refused) << k.what;
            EXPECT_EQ(e.message, "This entree was changed by another program (or by a copy of Mensaro on another "
                                 "computer), so nothing was saved. Restart the program to see the change.");
            // On refusal the file and my catalogue's lines both stay exactly as they were before
            // the attempt.
            EXPECT_EQ(row(), stored) << k.what;
            QStringList after;
            for (int n = 1; n <= mine.cat.gNumIngr[10030]; ++n)
                after << mine.cat.gEntreeIngr(10030, n, 3) + mine.cat.gEntreeIngr(10030, n, 4);
            EXPECT_EQ(after, shown) << k.what;
        }
    }
}

TEST_F(EntreeStore, AddingAppendsOneRowInOneTransaction)
{
    // The new entree takes its lines from the scratch entree, whose two lines live only in the
    // catalogue. One of them has a quote in its text.
    cat.gNumIngr[kScratchEntreeID] = 0;
    store.setLine(kScratchEntreeID, 1, line(QStringLiteral("1 cup A"), 101), false);
    store.setLine(kScratchEntreeID, 2, line(QStringLiteral("Bob's B"), 102), false);
    const long long lastKey = db.scalar(QStringLiteral("SELECT MAX([Key]) FROM Entree")).toLongLong();
    const int lastPos = cat.gLastEntreePos;

    EntreeForm f = form(QStringLiteral("New Soup"));
    f.instructions = entree::cutInstructions(QStringLiteral("Stir."));
    // A serving whose totals no field holds is refused before the row is appended.
    cat.gServingSize[101] = 1;
    cat.gCalories[101] = 30000;
    f.servings = QStringLiteral("8");
    EXPECT_THROW(store.add(f), Refused);
    f.servings = QStringLiteral("1");
    // A write that fails inside SQLite must leave gLastEntreePos unchanged, so no alphabetical
    // position is used up.
    breakUpdates();
    EXPECT_THROW(store.add(f), db::Error);
    EXPECT_EQ(cat.gLastEntreePos, lastPos);
    db.exec(QStringLiteral("DROP TRIGGER boom"));

    // A successful add commits once. It appends one row whose id is 15000 plus its Key, above
    // every earlier Key. It takes the next alphabetical position, with gAlphaID and gAlphaPos
    // pointing at each other, and stores the scratch lines, the instructions and the form's year.
    const int id = store.add(f);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Entree WHERE Name = 'New Soup'")).toInt(), 1);
    const long long key = db.scalar(QStringLiteral("SELECT [Key] FROM Entree WHERE Name = 'New Soup'")).toLongLong();
    EXPECT_GT(key, lastKey);
    EXPECT_EQ(id, 15000 + key);
    EXPECT_EQ(cat.gLastEntreePos, lastPos + 1);
    EXPECT_EQ(cat.gAlphaID[lastPos + 1], id);
    EXPECT_EQ(cat.gAlphaPos[id], lastPos + 1);
    EXPECT_EQ(lineTexts(id), (QStringList{"1 cup A", "Bob's B"}));
    EXPECT_EQ(stored(id, QStringLiteral("Number of Ingredients")).toInt(), 2);
    EXPECT_EQ(stored(id, QStringLiteral("Ingredient Name 2")).toString(), "Bob's B");
    EXPECT_EQ(stored(id, QStringLiteral("Instructions 1")).toString(), "Stir.");
    EXPECT_EQ(stored(id, QStringLiteral("I3")).toInt(), 2020);
    EXPECT_EQ(cat.gName[id], "New Soup");
}

TEST_F(EntreeStore, AddingStopsAtTheEndOfTheEntreeNumbers)
{
    // The row count taken here is checked at the end to show that neither refused add appended a
    // row.
    const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Entree")).toInt();
    // Ids are gIDBase[2] plus the new row's Key, so this base puts the new entree at 25000, which
    // add refuses.
    st.gIDBase[2] = 24997; // the third row would be entree 25000
    EXPECT_THROW(store.add(form(QStringLiteral("Too far"))), Refused);
    st.gIDBase[2] = 15000;
    // With the alphabetical list full, add is refused too, even though the ids are back in range.
    cat.gLastEntreePos = kLastEntreePosMax;
    EXPECT_THROW(store.add(form(QStringLiteral("No room"))), Refused);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Entree")).toInt(), rows);
    EXPECT_EQ(commits, 0);
}

} // namespace
