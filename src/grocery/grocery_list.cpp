/*
 * Turns the ticked rows of the grocery planner into a shopping list and a workbook. Collector
 * merges each entree line or single-food amount into an existing entry for the same ingredient,
 * either by matching unit text or through the tsp/Tbs/cup/oz/lb merge table. GenerateList then
 * works out each entry's on-hand status through KanbanCheck and onHandStatus. It computes every
 * stored value before it touches the database, rewrites the "GroceryList" table and reads it back
 * through "Sorted Grocery List". Finally writeSheet lays out the entree block and the list.
 * Failure and AmountBeyond stop the generation.
 */
#include "grocery_list.h"
#include "catalogue/textproc.h"
#include "planner/day_totals.h"
#include "planner/picker_logic.h"
#include "platform/db.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace grocery {

const char *const kFailureMessage =
    "Close the Data Base!!!  If it is closed, please seek technical assistance, as there is an error.";

namespace {
constexpr int kMaxCollected = 1000;
enum { kNone = 0, kTsp = 1, kTbs = 2, kCup = 3, kOz = 4, kLb = 5 };

// The unit merge table: the entry (amount e, unit text) takes the incoming
// amount l of class `in`. Returns false where no row applies.
bool merge(double &e, QString &unit, int entry, int in, double l, bool liquid, bool spoons)
{
    // Returns true so each case can be written as `condition && set(...)`: when the condition is
    // false, short-circuiting leaves e and unit untouched and merge reports false. A null text
    // keeps the entry's unit text as it was.
    auto set = [&](double v, const char *text) {
        e = v;
        if (text)
            unit = QString::fromLatin1(text);
        return true;
    };
    // The key combines the entry's class and the incoming class. For example, an entry of 2 Tbs
    // taking 3 tsp (spoons set) becomes 2 + 3/3 = 3 Tbs. An entry of 4 Tbs taking 1 cup becomes
    // 4/16 + 1 = 1.25 and switches its text to "cup".
    switch (entry * 10 + in) {
    case kTbs * 10 + kTsp: return spoons && set(e + l / 3, "Tbs");
    case kTsp * 10 + kTbs: return spoons && set(e + 3 * l, "tsp");
    case kCup * 10 + kTbs: return set(e + l / 16, nullptr);
    case kCup * 10 + kTsp: return set(e + l / 48, nullptr);
    case kTbs * 10 + kCup: return set(e / 16 + l, "cup");
    case kTsp * 10 + kCup: return set(e / 48 + l, "cup");
    case kLb * 10 + kOz: return set(e + l / 16, nullptr);
    case kOz * 10 + kLb: return set(e / 16 + l, "lb");
    // Ounces are mixed with spoon or cup measures only for liquids, reading oz as fluid ounces: 1
    // cup = 8 oz, 1 Tbs = 1/2 oz and 1 tsp = 1/6 oz.
    case kOz * 10 + kTbs: return liquid && set(e + l / 2, nullptr);
    case kOz * 10 + kCup: return liquid && set(e + 8 * l, nullptr);
    case kOz * 10 + kTsp: return liquid && set(e + l / 6, nullptr);
    case kTbs * 10 + kOz: return liquid && set(e / 2 + l, "oz");
    case kCup * 10 + kOz: return liquid && set(8 * e + l, "oz");
    case kTsp * 10 + kOz: return liquid && set(e / 6 + l, "oz");
    default: return false;
    }
}

// A kanban level as stored: a number, or missing.
bool level(const QVariant &v, double &out)
{
    // A null, invalid or non-numeric value counts as missing, and out keeps its previous value.
    if (v.isNull() || !v.isValid())
        return false;
    const QString t = v.toString();
    if (!num::isNumber(t))
        return false;
    out = num::val(t);
    return true;
}
} // namespace

QString rowCaption(const Catalogue &cat, const FoodSlotData &row, const QString &servings)
{
    // Clamping keeps gAlphaID's index in range for any stored position, including 0 and negative
    // values.
    const int id = cat.gAlphaID[size_t(std::clamp<int>(row.pos, 0, kMaxRecordID))];
    const double n = num::val(servings);
    if (row.kind == 2) {
        const QString &d = cat.gServingUnit[size_t(id)];
        return row.name + QStringLiteral(":   ") + num::strD(ShownAmount(n, row.permServing)) + u' ' + d +
               QStringLiteral(" out of ") + num::str(row.permServing) + u' ' + d;
    }
    return row.name + QStringLiteral(":   ") + num::strD(ShownAmount(n, cat.gServingSize[size_t(id)])) + u' ' +
           picker::unitOf(cat, id);
}

bool rowHolds(const Catalogue &cat, const FoodSlotData &row, const QString &servings)
{
    const int id = cat.gAlphaID[size_t(std::clamp<int>(row.pos, 0, kMaxRecordID))];
    const double n = num::val(servings);
    // The caption's own amount is tested first, so that a row whose caption figure overflows is
    // refused before any lines are collected.
    if (!num::fitsSingle(ShownAmount(n, row.kind == 2 ? row.permServing : cat.gServingSize[size_t(id)])))
        return false;
    // A throwaway Collector runs on this row alone, so the amounts checked are the ones this row
    // would bring to the list by itself.
    Collector alone(cat);
    try {
        alone.addRow({true, QString(), servings, row});
    } catch (const AmountBeyond &) {
        return false;
    } catch (const Failure &) {
        // A row the list cannot take for another reason: the generation says so.
    }
    for (const Entry &e : alone.entries())
        if (!num::fitsSingle(e.amount))
            return false;
    return true;
}

Placement placeExport(const std::vector<bool> &ticked, const std::vector<int16_t> &held, int16_t pos)
{
    // A position below 1 means there is no item, so the result is None.
    if (pos < 1)
        return {}; // no item
    // The scan stops at whichever is shortest: kRows or either vector (element 0 is unused). A
    // short vector therefore limits the rows searched.
    const int n = std::min<int>({kRows, int(ticked.size()) - 1, int(held.size()) - 1});
    for (int r = 1; r <= n; ++r)
        if (ticked[size_t(r)] && held[size_t(r)] == pos)
            return {Placement::AddTo, r};
    for (int r = 1; r <= n; ++r)
        if (!ticked[size_t(r)])
            return r <= kBufferRows ? Placement{Placement::Fill, r} : Placement{};
    return {};
}

int unitClass(const QString &unit)
{
    // The comparison is exact after upper-casing, so texts such as "Tbsp" or "cups" give kNone and
    // never merge across units.
    const QString u = unit.toUpper();
    if (u == u"TSP") return kTsp;
    if (u == u"TBS") return kTbs;
    if (u == u"CUP") return kCup;
    if (u == u"OZ") return kOz;
    if (u == u"LB") return kLb;
    return kNone;
}

void Collector::take(int id, double amount, const QString &unit, bool entreeLine, const QString &lineName)
{
    // The amount is refused before it can be added to any entry, so no sum is ever built from an
    // amount a Single cannot hold.
    if (!num::fitsSingle(amount))
        throw AmountBeyond();
    const bool liquid = m_cat.gLiquid[size_t(id)];
    for (Entry &e : m_entries) {
        if (e.id != id)
            continue;
        bool same;
        // Entree lines match only on identical unit text. A single food matches on its serving
        // unit or its unit definition, ignoring case, regardless of the unit passed in.
        if (entreeLine)
            same = e.unit == unit;
        else
            same = e.unit.compare(m_cat.gServingUnit[size_t(id)], Qt::CaseInsensitive) == 0 ||
                   e.unit.compare(m_cat.gUnitDef[size_t(id)], Qt::CaseInsensitive) == 0;
        if (same) {
            e.amount += amount;
            return;
        }
        // If the units are neither the same nor convertible, the search continues, so one
        // ingredient can hold several entries with different units. The first entry that takes the
        // amount wins.
        if (merge(e.amount, e.unit, unitClass(e.unit), unitClass(unit), amount, liquid, entreeLine))
            return;
    }
    // The limit is checked only when a new entry is about to be created. Amounts merged into
    // existing entries never trip it.
    if (int(m_entries.size()) >= kMaxCollected)
        throw Failure("more than 1000 list entries");
    Entry e;
    e.id = int16_t(id);
    e.section = m_cat.gFoodType[size_t(id)];
    e.amount = amount;
    if (entreeLine) {
        // An entree line's name falls back to the line's own name when the record is 0 or has no
        // list name.
        e.name = id != 0 ? m_cat.gListName[size_t(id)] : QString();
        if (e.name.isEmpty())
            e.name = lineName;
        e.unit = unit;
    } else {
        e.name = m_cat.gListName[size_t(id)];
        e.unit = picker::unitOf(m_cat, id);
    }
    m_entries.push_back(std::move(e));
}

void Collector::addRow(const Row &row)
{
    const int id = m_cat.gAlphaID[size_t(std::clamp<int>(row.data.pos, 0, kMaxRecordID))];
    // Entree rows are recognised by a record ID of 10000 or above, not by data.kind. Each line's
    // amount is multiplied by the number of recipes: a line of "2" cup at 1.5 recipes takes 3 cup.
    if (id >= 10000) {
        if (!num::isNumber(row.servings))
            throw Failure("an entree row's servings are no number");
        const double recipes = num::val(row.servings);
        const EntreeLines &lines = m_cat.gEntreeIngr;
        for (int k = 1; k <= std::min<int>(m_cat.gNumIngr[size_t(id)], kMaxLines); ++k) {
            const int item = lines.item(id, k);
            if (item < 0)
                throw Failure("an entree line names no record");
            take(item, num::val(lines(id, k, 1)) * recipes, lines(id, k, 2), true, lines(id, k, 3));
        }
        return;
    }
    // A single food brings its serving size times its servings: a size of 0.5 at 4 servings takes
    // 2, in the serving unit.
    take(id, num::widen(m_cat.gServingSize[size_t(id)]) * num::val(row.servings), m_cat.gServingUnit[size_t(id)],
         false, QString());
}

int16_t KanbanCheck(const Catalogue &cat, int id, double amount, const QString &entryUnit)
{
    // An entry in the unit definition's text is renamed "UNIT", which never matches a conversion
    // pair, so it counts with a factor of 1 unless the serving unit is also "UNIT".
    const QString unit = (entryUnit == cat.gUnitDef[size_t(id)] ? QStringLiteral("UNIT") : entryUnit).toUpper();
    const QString serving = cat.gServingUnit[size_t(id)].toUpper();
    const bool liquid = cat.gLiquid[size_t(id)];
    const double g = num::widen(cat.gCupToGram[size_t(id)]);
    double factor = 1;
    if (unit != serving) {
        const QString pair = unit + u'>' + serving;
        if (pair == u"CUP>TSP") factor = 48;
        else if (pair == u"CUP>TBS") factor = 16;
        else if (pair == u"CUP>LB") factor = g / 453.5;
        else if (pair == u"CUP>OZ") factor = liquid ? 8 : g / 28.35;
        else if (pair == u"TSP>CUP") factor = 1.0 / 48;
        else if (pair == u"TSP>TBS") factor = 1.0 / 3;
        else if (pair == u"TBS>CUP") factor = 1.0 / 16;
        else if (pair == u"TBS>TSP") factor = 3;
        else if (pair == u"LB>CUP") factor = 453.5 / g;
        else if (pair == u"LB>OZ") factor = 16;
        else if (pair == u"OZ>CUP") factor = liquid ? 1.0 / 8 : 28.35 / g;
        else if (pair == u"OZ>LB") factor = 1.0 / 16;
        // A factor of 0, as when the cup-to-gram figure is 0 for CUP>LB, falls back to 1. Unknown
        // pairs also keep 1.
        if (factor == 0)
            factor = 1;
    }
    // For example, 3 cup with a serving unit of Tbs gives 3 × 16 = 48 Tbs. With 2 Tbs per serving
    // and 12 servings per container, that is 48 / 24 = 2 containers.
    const double containers =
        amount * factor / (num::widen(cat.gServingSize[size_t(id)]) * double(cat.gServings[size_t(id)]));
    // A non-finite value skips rounding so that the next test refuses it. With half-to-even
    // rounding, 2.5 rounds to 2 and 3.5 to 4.
    const double n = std::isfinite(containers) ? num::roundHalfEven(num::snap(containers)) : containers;
    if (!std::isfinite(n) || !num::fitsInteger(n))
        throw Failure("containers needed cannot be counted");
    return int16_t(n);
}

int16_t onHandStatus(const Catalogue &cat, int id, int16_t containers)
{
    if (!cat.gKanbanYN[size_t(id)])
        return 0;
    double lo = 0, hi = 0;
    const bool hasMin = level(cat.gKanban[size_t(id)][1], lo);
    const bool hasMax = level(cat.gKanban[size_t(id)][2], hi);
    int16_t s = 0;
    // The tests run in order and a later one overwrites an earlier one. With a min of 2 and a max
    // of 5, 1 container gives 1, 3 gives 2 and 6 gives 3. A missing min with a max present can
    // only give 0 or 3.
    if (hasMin && containers < lo)
        s = 1;
    if (hasMin && hasMax && lo <= containers && containers <= hi)
        s = 2;
    if (hasMax && containers > hi)
        s = 3;
    return s;
}

wb::Workbook GenerateList(const Catalogue &cat, const QString &dbPath, const std::vector<Row> &rows)
{
    std::vector<const Row *> entreeRows;
    Collector collector(cat);
    for (const Row &r : rows) {
        if (!r.ticked)
            continue;
        // Entree rows are checked and remembered for the sheet's entree block before collection,
        // so a non-numeric servings text fails here first.
        if (r.data.kind == 2) {
            if (!num::isNumber(r.servings))
                throw Failure("an entree row's servings are no number");
            entreeRows.push_back(&r);
        }
        collector.addRow(r);
    }
    const std::vector<Entry> &entries = collector.entries();
    // The Collector allows up to 1000 entries, but the list itself is refused beyond 200.
    if (int(entries.size()) > kMaxEntries)
        throw Failure("more than 200 list entries");

    // The rows as they are stored, each value worked out (and refused)
    // before the write begins.
    std::vector<QVariantList> stored;
    stored.reserve(entries.size());
    // Every value is checked, converted and truncated here, so any Failure is thrown before the
    // DELETE runs and the table stays as it was.
    for (const Entry &e : entries) {
        if (!num::fitsSingle(e.amount))
            throw AmountBeyond();
        int16_t status = 0;
        if (cat.gKanbanYN[size_t(e.id)])
            status = onHandStatus(cat, e.id, KanbanCheck(cat, e.id, e.amount, e.unit));
        double amount = e.amount;
        Trunc(amount);
        stored.push_back({int(e.section), e.name, amount, e.unit, int(status)});
    }

    std::vector<Entry> listed;
    try {
        db::Connection conn(dbPath);
        // The table is emptied and refilled, then read back through the "Sorted Grocery List"
        // query, so the sheet shows amounts and statuses as they were stored.
        conn.execute(QStringLiteral("DELETE FROM [GroceryList]"));
        for (const QVariantList &values : stored)
            conn.execute(QStringLiteral("INSERT INTO [GroceryList] ([Grocery Store Section], [Ingredient Name], "
                                        "[Amount], [Unit of measure], [Kanban]) VALUES (?, ?, ?, ?, ?)"),
                         values);
        db::Recordset rs(conn, QStringLiteral("Sorted Grocery List"), db::Recordset::SelectFields);
        // Column positions are resolved before rs.open() and are used for every record.
        const int cSection = rs.column(QStringLiteral("Grocery Store Section")),
                  cName = rs.column(QStringLiteral("Ingredient Name")), cAmount = rs.column(QStringLiteral("Amount")),
                  cUnit = rs.column(QStringLiteral("Unit of measure")), cStatus = rs.column(QStringLiteral("Kanban"));
        rs.open();
        for (; !rs.eof(); rs.moveNext()) {
            Entry e;
            e.section = rs.integer(cSection);
            e.name = rs.string(cName);
            e.amount = num::widen(rs.single(cAmount)); // the decimal the stored Single shows
            e.unit = rs.string(cUnit);
            e.status = rs.integer(cStatus);
            listed.push_back(std::move(e));
        }
        conn.close();
    } catch (const db::Error &e) {
        // A cause the user can act on reaches the window as it is.
        if (e.cause() != db::Error::Cause::Other)
            throw;
        throw Failure(e.describe().toStdString());
    }

    wb::Workbook book;
    writeSheet(book.sheet(1), cat, entreeRows, std::move(listed));
    return book;
}

void writeSheet(wb::Sheet &sheet, const Catalogue &cat, const std::vector<const Row *> &entreeRows,
                std::vector<Entry> listed)
{
    sheet.setValue(QStringLiteral("B1"), QStringLiteral("Selected Entrees"));
    sheet.setValue(QStringLiteral("C1"), QStringLiteral("Multiples"));
    // Entrees fill rows 2 onward. The list header lands three rows below the last entree: with two
    // entrees on rows 2 and 3 it is on row 6, and with none it is on row 4.
    int counter = 1;
    for (const Row *r : entreeRows) {
        ++counter;
        double recipes = num::val(r->servings);
        Trunc(recipes);
        sheet.setValue(counter, 2, r->caption);
        sheet.setValue(counter, 3, RoundTo(recipes, 2));
    }
    const int header = counter + 3;
    const QString h = QString::number(header);
    sheet.setValue(header, 1, QStringLiteral("Grocery Store Section"));
    sheet.setValue(header, 2, QStringLiteral("Ingredient Name"));
    sheet.setValue(header, 3, QStringLiteral("Amount"));
    sheet.setValue(header, 4, QStringLiteral("Unit of measure"));
    sheet.setBold(QStringLiteral("A%1:E%1").arg(h));

    // Sorted by store section name, then ingredient name, ignoring case
    // (an empty name last); entries of section 0 are kept off the sheet.
    auto sectionName = [&](const Entry &e) {
        return e.section >= 0 && e.section < int(cat.gGroceryCatDesc.size()) ? cat.gGroceryCatDesc[size_t(e.section)]
                                                                             : QString();
    };
    // Section 0 entries were stored in the table but are dropped from the sheet.
    listed.erase(std::remove_if(listed.begin(), listed.end(), [](const Entry &e) { return e.section == 0; }),
                 listed.end());
    auto before = [](const QString &a, const QString &b) {
        // A non-empty name sorts before an empty one, whichever side it is on.
        if (a.isEmpty() != b.isEmpty())
            return b.isEmpty();
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    // The stable sort keeps the read-back order among entries whose section and name compare
    // equal.
    std::stable_sort(listed.begin(), listed.end(), [&](const Entry &a, const Entry &b) {
        const QString sa = sectionName(a), sb = sectionName(b);
        if (sa.compare(sb, Qt::CaseInsensitive) != 0)
            return before(sa, sb);
        return before(a.name, b.name);
    });
    // Indexed by status, so entry 0 is never used: status 0 gets no fill.
    static const uint32_t kFill[4] = {0, 0x00FF00, 0xFFFF00, 0xFF9900};
    int row = header;
    for (const Entry &e : listed) {
        ++row;
        sheet.setValue(row, 1, sectionName(e));
        sheet.setValue(row, 2, e.name);
        sheet.setValue(row, 3, RoundTo(e.amount, 2));
        sheet.setValue(row, 4, e.unit);
        if (e.status >= 1 && e.status <= 3)
            sheet.setFill(QStringLiteral("A%1:E%1").arg(row), kFill[e.status]);
    }
    sheet.autoFit(QStringLiteral("A:B"));
    sheet.setBold(QStringLiteral("B1"));
    sheet.setHAlign(QStringLiteral("C:D"), wb::HAlign::Center);
    sheet.setVAlign(QStringLiteral("C:D"), wb::VAlign::Bottom);
    sheet.setWrap(QStringLiteral("C:D"), false);
    sheet.autoFit(QStringLiteral("C:D"));
    // Borders are drawn only when at least one entry is listed below the header.
    if (row > header)
        sheet.setBorders(QStringLiteral("A%1:E%2").arg(header + 1).arg(row));
    wb::PageSetup &page = sheet.pageSetup();
    page.orientation = wb::Orientation::Landscape;
    page.marginLeft = 0.75;
    page.marginRight = 0.75;
    page.marginTop = 1;
    page.marginBottom = 1;
    page.gridlines = false;
    sheet.setValue(header, 5, QStringLiteral("Check Box"));
    sheet.autoFit(QStringLiteral("E"));
    // The border covers the entree block, from its title row to two rows above the header. With no
    // entrees, that is B1:C1.
    sheet.setBorders(QStringLiteral("B1:C%1").arg(header - 3));
    // One landscape page wide, and one page tall while it stays readable
    // (some 60 rows), as the weekly menu.
    sheet.fitOnePageWhileReadable();
}

} // namespace grocery
