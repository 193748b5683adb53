#include "loader.h"
#include "record_checks.h"
#include "state.h"
#include "platform/db.h"
#include "platform/numbers.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace loader {

namespace {

using db::Recordset;

// What the one-time fix-up stores: the days filter, and every entree's
// last-cooked date (month, day, year).
constexpr int16_t kFixedUpDays = 30;
constexpr std::array<int16_t, 3> kFixedUpDate = {1, 1, 2000};

// The catalogue's texts are made in bulk: each text read is widened into a
// large shared block and the QString only points at it, so loading tens of
// thousands of records costs no allocation per text. The blocks live for
// the rest of the process (the catalogue is loaded once per run); a text
// that is later changed gets ordinary storage of its own.
class TextArena {
public:
    static QString text(std::string_view v)
    {
        for (char ch : v)
            if (static_cast<unsigned char>(ch) >= 0x80)
                return QString::fromUtf8(v.data(), qsizetype(v.size()));
        if (v.empty())
            return QString();
        char16_t *p = reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            p[i] = char16_t(static_cast<unsigned char>(v[i]));
        return QString::fromRawData(reinterpret_cast<const QChar *>(p), qsizetype(v.size()));
    }

private:
    static constexpr size_t kBlock = 1 << 18; // characters
    static char16_t *reserve(size_t n)
    {
        static std::vector<std::unique_ptr<char16_t[]>> blocks;
        static char16_t *current = nullptr; // the shared block being filled
        static size_t used = kBlock;
        if (n > kBlock / 4) {
            // A long text gets a block of its own; the shared one stays current.
            blocks.push_back(std::unique_ptr<char16_t[]>(new char16_t[n]));
            return blocks.back().get();
        }
        if (!current || used + n > kBlock) {
            blocks.push_back(std::unique_ptr<char16_t[]>(new char16_t[kBlock]));
            current = blocks.back().get();
            used = 0;
        }
        char16_t *p = current + used;
        used += n;
        return p;
    }
};

struct StringPool {
    QString get(const Recordset &rs, int col) const { return TextArena::text(rs.utf8(col)); }
};

// The loading connection reads the file through a memory map (no copy of
// each page into the page cache); SQLite reads it as before where the
// system refuses the map.
void mapForReading(db::Connection &conn) { conn.execute(QStringLiteral("PRAGMA mmap_size = 268435456")); }

// The map is let go again (the pages it holds count as the program's own
// memory): what follows reads through the connection's small page cache.
void unmap(db::Connection &conn) { conn.execute(QStringLiteral("PRAGMA mmap_size = 0")); }

// Record IDs already taken in this load, across the three kinds.
struct IdGuard {
    std::vector<bool> seen = std::vector<bool>(kRecordSlots);
};

QString text(const Recordset &rs, int col) { return TextArena::text(rs.utf8(col)); }

int readRecordID(const Recordset &rs, int col, const QString &keyField)
{
    const int id = rs.integer(col);
    recordcheck::recordID(id, rs.source(), rs.row(), keyField);
    return id;
}

void claim(IdGuard &g, int id, const Recordset &rs, const QString &field)
{
    if (g.seen[id])
        throw db::Error(QStringLiteral("The record ID %1 is used twice.").arg(id), rs.source(), rs.row(), field);
    g.seen[id] = true;
}

void tooMany(const Recordset &rs, int limit)
{
    throw db::Error(QStringLiteral("More than %1 rows.").arg(limit), rs.source(), rs.row());
}

// The rows of one record pass. The saved queries list a table in name
// order, which is random over the table's pages; so the query's order is
// read from its key column alone (the name index covers it), and the rows
// themselves are then read in the table's storage order, each page once,
// and placed by their key. Where the saved query is not plainly the whole
// table in another order (no key column, rows left out or repeated), the
// rows are read through the query itself.
class PassRows {
public:
    PassRows(db::Connection &conn, const QString &query, const QString &table, ReadOrder order)
        : rs(conn, query, Recordset::SelectFields), m_conn(conn), m_query(query), m_table(table), m_order(order)
    {
    }
    Recordset rs;

    // Opens the rows once every field is named; at most `limit` rows.
    void open(int limit)
    {
        m_limit = limit;
        if (m_order == ReadOrder::Storage && readOrder()) {
            rs.openFrom(m_table);
            return;
        }
        m_byKey.clear();
        rs.open();
    }
    // The current row's place in the saved query's order, from 0.
    int place()
    {
        if (m_byKey.empty()) {
            if (rs.row() > m_limit)
                tooMany(rs, m_limit);
            return rs.row() - 1;
        }
        const long long key = rs.wholeNumber(m_keyCol);
        // The table's rows come in key order, as the list is sorted.
        if (m_next >= m_byKey.size() || m_byKey[m_next].first != key) {
            const auto it = std::lower_bound(m_byKey.begin(), m_byKey.end(), std::make_pair(key, 0));
            if (it == m_byKey.end() || it->first != key)
                throw db::Error(QStringLiteral("The row is missing from the saved query."), rs.source(), rs.row(),
                                QStringLiteral("Key"));
            m_next = size_t(it - m_byKey.begin());
        }
        const int place = m_byKey[m_next++].second;
        rs.setRow(place + 1); // failures name the row as the saved query lists it
        return place;
    }
    // Rows read so far (all of them once the last is read).
    int count() const { return m_byKey.empty() ? rs.row() : int(m_byKey.size()); }
    // The rows come from the table in its storage order (not through the query).
    bool inStorageOrder() const { return !m_byKey.empty(); }

private:
    bool readOrder()
    {
        try {
            m_keyCol = rs.column(QStringLiteral("Key"));
        } catch (const db::Error &) {
            return false; // a saved query without the key: read it as it is
        }
        Recordset order(m_conn, m_query, Recordset::SelectFields);
        const int k = order.column(QStringLiteral("Key"));
        order.open();
        for (int place = 0; !order.eof(); order.moveNext(), ++place) {
            if (place + 1 > m_limit)
                tooMany(order, m_limit);
            m_byKey.emplace_back(order.wholeNumber(k), place);
        }
        std::sort(m_byKey.begin(), m_byKey.end());
        if (std::adjacent_find(m_byKey.begin(), m_byKey.end(),
                               [](const auto &x, const auto &y) { return x.first == y.first; }) != m_byKey.end())
            return false;
        return !m_byKey.empty() && m_conn.rowCount(m_table) == (long long)m_byKey.size();
    }

    db::Connection &m_conn;
    QString m_query, m_table;
    ReadOrder m_order;
    int m_limit = 0, m_keyCol = -1;
    std::vector<std::pair<long long, int>> m_byKey; // key, place; sorted by key
    size_t m_next = 0;
};

// One record pass's start of a row: position, ID, maps, highest shipped ID.
int startRecord(Catalogue &cat, IdGuard &g, const Recordset &rs, int col, const QString &keyField, int pos,
                int kind, int userBase)
{
    const int id = readRecordID(rs, col, keyField);
    claim(g, id, rs, keyField);
    cat.gAlphaID[pos] = int16_t(id);
    cat.gAlphaPos[id] = int16_t(pos);
    if (id > cat.gMaxStockID[kind] && id < userBase)
        cat.gMaxStockID[kind] = int16_t(id);
    return id;
}

// What a pass reads besides the fields every start reads.
struct PassPlan {
    ReadOrder order = ReadOrder::Storage;
    // The one-time fix-up is still to be stored: the days filter and the
    // entrees' dates are taken as it leaves them (30, 1/1/2000), not read.
    bool fixUpPending = false;
    bool lines = true; // the entree lines (else read later by linesPass)
};

void ingredientPass(AppState &st, db::Connection &conn, IdGuard &g, const PassPlan &plan)
{
    const ReadOrder order = plan.order;
    Catalogue &c = st.cat;
    PassRows rows(conn, QStringLiteral("Alphabetized Ingredient"), QStringLiteral("Table1"), order);
    Recordset &rs = rows.rs;
    const int cID = rs.column(QStringLiteral("ID")), cI3 = rs.column(QStringLiteral("I3")),
              cList = rs.column(QStringLiteral("List Name")), cName = rs.column(QStringLiteral("Name")),
              cSize = rs.column(QStringLiteral("Serving Size")),
              cUnit = rs.column(QStringLiteral("Serving Measurement")),
              cServ = rs.column(QStringLiteral("Can Servings")), cCal = rs.column(QStringLiteral("Calories")),
              cBrand = rs.column(QStringLiteral("BrandName")),
              cFatCal = rs.column(QStringLiteral("Calories from Fat")),
              cMct = rs.column(QStringLiteral("Calories from MCT")),
              cType = rs.column(QStringLiteral("FoodType")), cUdef = rs.column(QStringLiteral("Unit definition")),
              cCont = rs.column(QStringLiteral("Container type")), cMay = rs.column(QStringLiteral("May be eaten")),
              cKyn = rs.column(QStringLiteral("kanban YN1")), cKmin = rs.column(QStringLiteral("kanban min")),
              cKmax = rs.column(QStringLiteral("kanban max")), cLiq = rs.column(QStringLiteral("Liquid")),
              cCup = rs.column(QStringLiteral("cup to g")), cYN2 = rs.column(QStringLiteral("YN2")),
              cUpc = rs.column(QStringLiteral("UPC Code"));
    std::array<int, kNutrientCount> cNut;
    for (int n = 0; n < kNutrientCount; ++n)
        cNut[n] = rs.column(QString::fromLatin1(kNutrientField[n]));
    std::array<int, 4> cOpt{};
    for (int k = 1; k <= 3; ++k)
        cOpt[k] = rs.column(QStringLiteral("Special Option %1").arg(k));
    std::array<int, 6> cCat{};
    for (int k = 0; k <= 5; ++k)
        cCat[k] = rs.column(QStringLiteral("Category %1").arg(k));

    rows.open(kLastIngrPosMax);
    StringPool pool;
    c.gMaxStockID[1] = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const int pos = 1 + rows.place();
        const int id = startRecord(c, g, rs, cID, QStringLiteral("ID"), pos, 1, 5000);
        if (id == 1)
            c.gRecentDays = plan.fixUpPending ? kFixedUpDays : rs.integer(cI3);
        c.gListName[id] = text(rs, cList);
        const std::string_view name = rs.utf8(cName);
        c.gName[id] = name == rs.utf8(cList) ? c.gListName[id] : TextArena::text(name); // kept once
        c.gServingSize[id] = rs.single(cSize);
        c.gServingUnit[id] = pool.get(rs, cUnit);
        c.gServings[id] = rs.integer(cServ);
        c.gCalories[id] = rs.integer(cCal);
        c.gBrand[id] = pool.get(rs, cBrand);
        c.gCaloriesFromFat[id] = rs.integer(cFatCal);
        c.gCaloriesFromMCT[id] = rs.integer(cMct);
        for (int n = 0; n < kNutrientCount; ++n)
            c.gNutrient[n][id] = rs.single(cNut[n]);
        const int type = rs.integer(cType);
        recordcheck::storeSection(type, rs.source(), rs.row(), QStringLiteral("FoodType"));
        c.gFoodType[id] = int16_t(type);
        c.gUnitDef[id] = pool.get(rs, cUdef);
        c.gContainer[id] = pool.get(rs, cCont);
        c.gMayEat[id] = rs.boolean(cMay);
        c.gKanbanYN[id] = rs.boolean(cKyn);
        c.gKanban[id][1] = rs.variant(cKmin);
        c.gKanban[id][2] = rs.variant(cKmax);
        for (int k = 1; k <= 3; ++k)
            c.gSpecialOption[id][k] = pool.get(rs, cOpt[k]);
        c.gLiquid[id] = rs.boolean(cLiq);
        c.gCupToGram[id] = rs.single(cCup);
        c.gYN2[id] = rs.boolean(cYN2);
        c.gUPC[id] = pool.get(rs, cUpc);
        for (int k = 0; k <= 5; ++k)
            c.gCategory[id][k] = rs.boolean(cCat[k]);
    }
    c.gLastIngrPos = int16_t(rows.count());
}

void spicePass(Catalogue &c, db::Connection &conn, IdGuard &g, ReadOrder order)
{
    PassRows rows(conn, QStringLiteral("Alphabetized Spices"), QStringLiteral("Spices"), order);
    Recordset &rs = rows.rs;
    const int cID = rs.column(QStringLiteral("ID")), cName = rs.column(QStringLiteral("Name")),
              cSod = rs.column(QStringLiteral("SodiumPerTsp"));
    rows.open(kLastSpicePosMax - 25000);
    c.gMaxStockID[3] = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const int pos = 25001 + rows.place();
        const int id = startRecord(c, g, rs, cID, QStringLiteral("ID"), pos, 3, 26000);
        c.gName[id] = text(rs, cName);
        c.gListName[id] = c.gName[id];
        c.gSodium[id] = rs.single(cSod);
        c.gServingSize[id] = 1;
        c.gServingUnit[id] = QStringLiteral("tsp");
        c.gFoodType[id] = 5;
    }
    c.gLastSpicePos = int16_t(25000 + rows.count());
}

// The columns of the 24 lines: [k][1..4] amount, unit, the line's text, item.
using LineColumns = std::array<std::array<int, 5>, kMaxLines + 1>;

LineColumns lineColumns(Recordset &rs)
{
    LineColumns cLine{};
    for (int k = 1; k <= kMaxLines; ++k)
        for (int p = 1; p <= 4; ++p)
            cLine[k][p] = rs.column(linePartField(p, k));
    return cLine;
}

// Lines 1..gNumIngr(id) of the entree in the current row.
void readLines(Catalogue &c, const Recordset &rs, const LineColumns &cLine, int id)
{
    const int lines = c.gNumIngr[id];
    if (lines > 0)
        c.gEntreeIngr.reserve(id, lines);
    for (int k = 1; k <= lines; ++k) {
        c.gEntreeIngr.setUtf8(id, k, 1, rs.utf8(cLine[k][1]));
        c.gEntreeIngr.setUtf8(id, k, 2, rs.utf8(cLine[k][2]));
        c.gEntreeIngr.setUtf8(id, k, 3, rs.utf8(cLine[k][3])); // the line's own text
        const std::string_view ref = rs.utf8(cLine[k][4]);
        c.gEntreeIngr.setUtf8(id, k, 4, ref);
        const int item = recordcheck::lineItemOf(ref, rs.source(), rs.row(), k);
        c.gEntreeIngr.setNumber(id, k, 0, c.gFoodType[item]); // the item's grocery category
    }
}

// The entree pass, with the lines or without them (PassPlan::lines); returns
// whether its rows came in the table's storage order.
bool entreePass(AppState &st, db::Connection &conn, IdGuard &g, const PassPlan &plan)
{
    Catalogue &c = st.cat;
    PassRows rows(conn, QStringLiteral("Alphabetized Entree"), QStringLiteral("Entree"), plan.order);
    Recordset &rs = rows.rs;
    const int cID = rs.column(QStringLiteral("Entree ID")), cName = rs.column(QStringLiteral("Name")),
              cSize = rs.column(QStringLiteral("Serving Size")),
              cDesc = rs.column(QStringLiteral("Serving Descriptor")),
              cServ = rs.column(QStringLiteral("Total Servings")), cCal = rs.column(QStringLiteral("Calories")),
              cFatCal = rs.column(QStringLiteral("Calories from Fat")),
              cMct = rs.column(QStringLiteral("Calories from MCT")), cYN1 = rs.column(QStringLiteral("YN1")),
              cNum = rs.column(QStringLiteral("Number of Ingredients")),
              cPrep = rs.column(QStringLiteral("Prep Time (minutes)")),
              cTotal = rs.column(QStringLiteral("Total Time (minutes)")),
              cG1 = rs.column(QStringLiteral("Grade 1")), cG2 = rs.column(QStringLiteral("Grade 2")),
              cI1 = rs.column(QStringLiteral("I1")), cI2 = rs.column(QStringLiteral("I2")),
              cI3 = rs.column(QStringLiteral("I3"));
    std::array<int, kNutrientCount> cNut;
    for (int n = 0; n < kNutrientCount; ++n)
        cNut[n] = rs.column(QString::fromLatin1(kNutrientField[n]));
    const LineColumns cLine = plan.lines ? lineColumns(rs) : LineColumns{};
    std::array<int, 6> cInstr{};
    for (int k = 1; k <= 5; ++k)
        cInstr[k] = rs.column(QStringLiteral("Instructions %1").arg(k));
    std::array<int, 7> cEquip{};
    for (int k = 0; k < 7; ++k)
        cEquip[k] = rs.column(QString::fromLatin1(kEquipmentField[k]));
    std::array<int, kEntreeCats + 1> cCat{};
    for (int k = 1; k <= kEntreeCats; ++k)
        cCat[k] = rs.column(QString::fromLatin1(kEntreeCatField[k]));
    rows.open(kLastEntreePosMax - 10000);
    std::array<Catalogue::PerEntree<bool> *, 7> equip = {&c.gCrockPot, &c.gNuWave, &c.gForeman, &c.gMarinade,
                                                         &c.gStove,    &c.gOven,   &c.gMicrowave};
    const QDate today = st.today();
    StringPool pool;
    c.gMaxStockID[2] = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const int pos = 10001 + rows.place();
        const int id = startRecord(c, g, rs, cID, QStringLiteral("Entree ID"), pos, 2, 15000);
        c.gName[id] = text(rs, cName);
        c.gServingSize[id] = rs.single(cSize);
        c.gServingUnit[id] = pool.get(rs, cDesc);
        c.gServings[id] = rs.integer(cServ);
        c.gCalories[id] = rs.integer(cCal);
        c.gCaloriesFromFat[id] = rs.integer(cFatCal);
        c.gCaloriesFromMCT[id] = rs.integer(cMct);
        for (int n = 0; n < kNutrientCount; ++n)
            c.gNutrient[n][id] = rs.single(cNut[n]);
        c.gMayEat[id] = rs.boolean(cYN1);
        const int lines = rs.integer(cNum);
        recordcheck::lineCount(lines, rs.source(), rs.row(), QStringLiteral("Number of Ingredients"));
        c.gNumIngr[id] = int16_t(lines);
        if (plan.lines)
            readLines(c, rs, cLine, id);
        for (int k = 1; k <= 5; ++k)
            c.gInstructions[id][k] = pool.get(rs, cInstr[k]);
        for (int k = 0; k < 7; ++k)
            (*equip[k])[id] = rs.boolean(cEquip[k]);
        c.gEntreeTime[id][1] = rs.integer(cPrep);
        c.gEntreeTime[id][2] = rs.integer(cTotal);
        for (int k = 1; k <= kEntreeCats; ++k)
            c.gEntreeCat[id][k] = rs.boolean(cCat[k]);
        c.gGrade[id][1] = pool.get(rs, cG1);
        c.gGrade[id][2] = pool.get(rs, cG2);
        if (plan.fixUpPending) {
            c.gLastMade[id] = {0, kFixedUpDate[0], kFixedUpDate[1], kFixedUpDate[2]};
        } else {
            c.gLastMade[id][1] = rs.integer(cI1);
            c.gLastMade[id][2] = rs.integer(cI2);
            c.gLastMade[id][3] = rs.integer(cI3);
        }
        c.gDaysSince[id] = DaysSince(c.gLastMade[id][1], c.gLastMade[id][2], c.gLastMade[id][3], today);
        c.rebuildEntreeLabel(id);
    }
    c.gLastEntreePos = int16_t(10000 + rows.count());
    return rows.inStorageOrder();
}

// The entree lines of an entree pass made without them, read the same way
// (from the table in storage order, or through the saved query) within the
// same read of the file, so that every row is an entree that pass loaded.
// A line it refuses names the row and field the whole pass would have named.
void linesPass(Catalogue &c, db::Connection &conn, bool storageOrder)
{
    Recordset rs(conn, QStringLiteral("Alphabetized Entree"), Recordset::SelectFields);
    const int cID = rs.column(QStringLiteral("Entree ID"));
    const LineColumns cLine = lineColumns(rs);
    if (storageOrder)
        rs.openFrom(QStringLiteral("Entree"));
    else
        rs.open();
    for (; !rs.eof(); rs.moveNext()) {
        const int id = rs.integer(cID);
        if (storageOrder)
            rs.setRow(c.gAlphaPos[id] - 10000); // the row's place in the saved query
        readLines(c, rs, cLine, id);
    }
}

// A lookup pass: rows 1..count of one text field, at most `limit` rows.
template <typename Store>
int16_t lookupPass(db::Connection &conn, const QString &source, const QString &field, int limit, Store store)
{
    Recordset rs(conn, source);
    const int col = rs.column(field);
    int i = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (i + 1 > limit)
            tooMany(rs, limit);
        ++i;
        store(rs, col, i);
    }
    return int16_t(i);
}

} // namespace

SettingsRow readSettings(AppState &st, db::Connection &conn)
{
    Recordset rs(conn, QStringLiteral("WhoAmI"));
    const int cID = rs.column(QStringLiteral("ID")), cName = rs.column(QStringLiteral("Name")),
              cUpd = rs.column(QStringLiteral("Updated")), cVideo = rs.column(QStringLiteral("Video")),
              cCD = rs.column(QStringLiteral("CD"));
    SettingsRow row;
    for (; !rs.eof(); rs.moveNext()) {
        row.id = rs.integer(cID);
        st.gUserName = text(rs, cName);
        row.updated = rs.boolean(cUpd);
        st.gVideo = rs.boolean(cVideo);
        st.gCD = text(rs, cCD);
    }
    return row;
}

void applyFixUp(AppState &st, const SettingsRow &row, db::Connection &conn)
{
    if (row.id < 0) {
        conn.addRow(QStringLiteral("WhoAmI"), {{QStringLiteral("ID"), 1},
                                               {QStringLiteral("Name"), st.gUserName},
                                               {QStringLiteral("Updated"), true},
                                               {QStringLiteral("Video"), false},
                                               {QStringLiteral("CD"), QStringLiteral("NONE")}});
        st.gCD = QStringLiteral("NONE");
    } else {
        conn.updateField(QStringLiteral("WhoAmI"), QStringLiteral("Updated"), QStringLiteral("1"),
                         QStringLiteral("ID"), row.id);
    }
    // The picker's number of recent days lives in ingredient 1's record. The
    // file was read within this transaction: when it has no ingredient 1,
    // there is nowhere to keep the number, and the start goes on without.
    conn.execute(QStringLiteral("UPDATE [Table1] SET [I3] = ? WHERE [ID] = 1"), {int(kFixedUpDays)});
    // Every entree's last-cooked date becomes 1 January 2000.
    conn.execute(QStringLiteral("UPDATE [Entree] SET [I1] = %1, [I2] = %2, [I3] = %3 "
                                "WHERE NOT ([I1] = %1 AND [I2] = %2 AND [I3] = %3)")
                     .arg(kFixedUpDate[0])
                     .arg(kFixedUpDate[1])
                     .arg(kFixedUpDate[2]));
}

void loadIngredients(AppState &st, db::Connection &conn)
{
    IdGuard g;
    ingredientPass(st, conn, g, PassPlan{});
}
void loadSpices(Catalogue &cat, db::Connection &conn)
{
    IdGuard g;
    spicePass(cat, conn, g, ReadOrder::Storage);
}
void loadEntrees(AppState &st, db::Connection &conn)
{
    IdGuard g;
    entreePass(st, conn, g, PassPlan{});
}

void loadFoodCategories(Catalogue &c, db::Connection &conn)
{
    c.gNumFoodCats = lookupPass(conn, QStringLiteral("Alphabetized Food Categories"), QStringLiteral("Name"), 200,
                                [&](const Recordset &rs, int col, int i) { c.gFoodCatName[i] = text(rs, col); });
}

void loadStoreSections(Catalogue &c, db::Connection &conn)
{
    Recordset rs(conn, QStringLiteral("Alphabetized Grocery"));
    const int cID = rs.column(QStringLiteral("CategoryID")), cDesc = rs.column(QStringLiteral("Description"));
    int i = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (i + 1 > 1000)
            tooMany(rs, 1000);
        ++i;
        c.gGroceryCatID[i] = rs.variant(cID);
        const int cat = rs.integer(cID);
        if (cat < 0 || cat > 1000)
            throw db::Error(QStringLiteral("The store section number %1 is outside 0..1000.").arg(cat), rs.source(),
                            rs.row(), QStringLiteral("CategoryID"));
        c.gGroceryCatDesc[cat] = text(rs, cDesc);
    }
    c.gNumGroceryCats = int16_t(i);
}

void loadSpecialInstructions(Catalogue &c, db::Connection &conn)
{
    c.gNumSI = lookupPass(conn, QStringLiteral("SI"), QStringLiteral("si"), 200,
                          [&](const Recordset &rs, int col, int i) { c.gSI[i] = text(rs, col); });
}

void loadSpecialDescriptions(Catalogue &c, db::Connection &conn)
{
    c.gNumSD = lookupPass(conn, QStringLiteral("SD"), QStringLiteral("Description"), 200,
                          [&](const Recordset &rs, int col, int i) { c.gSD[i] = text(rs, col); });
}

namespace {

// The seven passes; returns whether the entrees came in storage order.
bool loadPasses(AppState &st, db::Connection &conn, const PassPlan &plan)
{
    mapForReading(conn);
    IdGuard g;
    st.cat.gLastIngrPos = 0;
    st.cat.gLastEntreePos = 0;
    ingredientPass(st, conn, g, plan);
    spicePass(st.cat, conn, g, plan.order);
    const bool storageOrder = entreePass(st, conn, g, plan);
    loadFoodCategories(st.cat, conn);
    loadStoreSections(st.cat, conn);
    loadSpecialInstructions(st.cat, conn);
    loadSpecialDescriptions(st.cat, conn);
    return storageOrder;
}

// The first load's steps up to the passes: the settings record and the
// record-number bases. Returns the settings row.
SettingsRow startLoad(AppState &st, db::Connection &conn)
{
    st.gStarted = true;
    st.gVideoHintShown = false;
    mapForReading(conn);
    const SettingsRow row = readSettings(st, conn);
    st.gSettingsID = row.id < 0 ? 1 : row.id;
    if (st.isDeveloper())
        st.gIDBase = {0, 0, 10000, 25000};
    else
        st.gIDBase = {0, 5000, 15000, 26000};
    return row;
}

} // namespace

void loadCatalogue(AppState &st, db::Connection &conn, ReadOrder order)
{
    PassPlan plan;
    plan.order = order;
    loadPasses(st, conn, plan);
}

StartLoad::StartLoad(AppState &st) : m_st(st)
{
    m_conn = std::make_unique<db::Connection>(st.dbPath(), db::Connection::ReadTransaction);
    m_settings = startLoad(st, *m_conn);
    // The disk the file itself lies on, whatever link leads to it.
    const QFileInfo file(st.dbPath());
    const QString folder = file.canonicalPath();
    m_networkDisk = st.onNetworkDisk(folder.isEmpty() ? file.absolutePath() : folder);
    if (!m_settings.updated) {
        // A first start: the fix-up is stored with the lines, from the state
        // of the file read here, so nothing may change it in between. On a
        // local disk the file is switched to write-ahead mode first, before
        // anything is written: a start cut there, or one whose fix-up then
        // fails, stores no fix-up, so that the next start is a first start
        // again and makes the switch. A switch that fails ends the start.
        m_conn->takeWriteLock(m_networkDisk ? db::Connection::JournalMode::AsItIs
                                            : db::Connection::JournalMode::WriteAhead);
        m_settings = startLoad(st, *m_conn);
    }
    PassPlan plan;
    plan.fixUpPending = !m_settings.updated;
    plan.lines = false;
    if (plan.fixUpPending && m_settings.id < 0)
        st.gCD = QStringLiteral("NONE"); // the settings row the fix-up adds
    m_storageOrder = loadPasses(st, *m_conn, plan);
    st.cat.gEntreeIngr.awaitLines([this] { finish(); });
}

StartLoad::~StartLoad()
{
    if (pending())
        m_st.cat.gEntreeIngr.awaitLines(nullptr);
}

void StartLoad::finish()
{
    if (m_failure)
        std::rethrow_exception(m_failure);
    if (!m_conn)
        return;
    // Taken out first, so that it runs once even when it fails.
    const std::unique_ptr<db::Connection> conn = std::move(m_conn);
    m_st.cat.gEntreeIngr.awaitLines(nullptr);
    try {
        unmap(*conn); // the file's pages, mapped beside the lines, would add its size to the peak
        linesPass(m_st.cat, *conn, m_storageOrder);
        if (!m_settings.updated)
            applyFixUp(m_st, m_settings, *conn);
        conn->close();
    } catch (const db::Error &) {
        m_failure = std::current_exception();
        throw;
    }
    // On a local disk a first start has switched the file to write-ahead
    // mode before its fix-up; a later start leaves the mode as it finds it
    // (another program may have chosen a rollback journal). On a network
    // disk, where programs on other computers may open the file, every
    // start keeps it to a rollback journal, the only mode SQLite can share
    // there, once the file has been read whole.
    if (m_networkDisk)
        db::Connection::leaveWriteAheadLog(m_st.dbPath());
}

} // namespace loader
