#include "synchronizer.h"
#include "catalogue/record_checks.h"
#include "catalogue/record_keys.h"
#include "catalogue/state.h"
#include "platform/db.h"

#include <QVector>
#include <array>
#include <utility>
#include <vector>

namespace synch {

namespace {

enum class Kind { Text, Whole, Decimal, Flag };
struct FieldDef {
    QString name;
    Kind kind;
};

// The most records of one kind one synchronization takes.
constexpr int kMaxPerKind = 5000;

// No value of the layout comes near this (a text holds at most 255
// characters); a larger one in an update file is refused as it is read.
constexpr int kMaxValueBytes = 1 << 20;

struct Record {
    int id = 0;
    int row = 0;       // row of the update file's table
    QString shown;     // name for the messages
    bool held = false; // the own database already holds the ID: skipped
    QVariantList values; // converted, in the order of the kind's insert plan
};

struct KindDef {
    int kind;          // 1 ingredients, 2 entrees, 3 spices
    QString table, key, shownField;
    recordkeys::IDRange ids; // the kind's record IDs
    int rowLimit;        // rows the loader takes of this kind
    QString counted;     // " Ingredients Updated" ...
    const char *what;    // for the range message
};

const std::array<KindDef, 3> &kinds()
{
    static const std::array<KindDef, 3> k = {{
        {1, QStringLiteral("Table1"), QStringLiteral("ID"), QStringLiteral("List Name"), recordkeys::newIDs(1),
         kLastIngrPosMax, QStringLiteral(" Ingredients Updated"), "ingredient"},
        {2, QStringLiteral("Entree"), QStringLiteral("Entree ID"), QStringLiteral("Name"), recordkeys::newIDs(2),
         kLastEntreePosMax - 10000, QStringLiteral(" Entrees Added"), "entree"},
        {3, QStringLiteral("Spices"), QStringLiteral("ID"), QStringLiteral("Name"), recordkeys::newIDs(3),
         kLastSpicePosMax - 25000, QStringLiteral(" Spices Added"), "spice"},
    }};
    return k;
}

QVector<FieldDef> nutrientDefs()
{
    QVector<FieldDef> out;
    for (const char *n : kNutrientField)
        out.push_back({QString::fromLatin1(n), Kind::Decimal});
    return out;
}

QVector<FieldDef> ingredientFields()
{
    QVector<FieldDef> f;
    for (const char *n : {"List Name", "Name", "BrandName", "Container type"})
        f.push_back({QString::fromLatin1(n), Kind::Text});
    f.push_back({QStringLiteral("Serving Size"), Kind::Decimal});
    f.push_back({QStringLiteral("Can Servings"), Kind::Whole});
    f.push_back({QStringLiteral("Unit definition"), Kind::Text});
    f.push_back({QStringLiteral("Calories"), Kind::Whole});
    f.push_back({QStringLiteral("Calories from Fat"), Kind::Whole});
    f += nutrientDefs();
    f.push_back({QStringLiteral("UPC Code"), Kind::Text});
    f.push_back({QStringLiteral("cup to g"), Kind::Decimal});
    for (int k = 1; k <= 3; ++k)
        f.push_back({QStringLiteral("Special Option %1").arg(k), Kind::Text});
    f.push_back({QStringLiteral("May be eaten"), Kind::Flag});
    f.push_back({QStringLiteral("Liquid"), Kind::Flag});
    f.push_back({QStringLiteral("Serving Measurement"), Kind::Text});
    f.push_back({QStringLiteral("FoodType"), Kind::Whole});
    for (int k = 0; k <= 5; ++k)
        f.push_back({QStringLiteral("Category %1").arg(k), Kind::Flag});
    return f;
}

// The entree's plain fields; its categories, line count and lines are added as it is read.
QVector<FieldDef> entreeFields()
{
    QVector<FieldDef> f;
    f.push_back({QStringLiteral("Name"), Kind::Text});
    f.push_back({QStringLiteral("Serving Size"), Kind::Decimal});
    f.push_back({QStringLiteral("Serving Descriptor"), Kind::Text});
    for (const char *n : {"Total Servings", "Calories", "Calories from Fat"})
        f.push_back({QString::fromLatin1(n), Kind::Whole});
    f += nutrientDefs();
    for (const char *n : kEquipmentField)
        f.push_back({QString::fromLatin1(n), Kind::Flag});
    f.push_back({QStringLiteral("Prep Time (minutes)"), Kind::Whole});
    f.push_back({QStringLiteral("Total Time (minutes)"), Kind::Whole});
    f.push_back({QStringLiteral("Grade 1"), Kind::Text});
    f.push_back({QStringLiteral("Grade 2"), Kind::Text});
    f.push_back({QStringLiteral("YN1"), Kind::Flag});
    for (int k = 1; k <= 5; ++k)
        f.push_back({QStringLiteral("Instructions %1").arg(k), Kind::Text});
    return f;
}

QVector<FieldDef> copiedFields(int kind)
{
    if (kind == 1)
        return ingredientFields();
    if (kind == 2)
        return entreeFields();
    return {{QStringLiteral("Name"), Kind::Text}, {QStringLiteral("SodiumPerTsp"), Kind::Decimal}};
}

// Every field a record of the kind can write, in the order a record's
// values are kept: the key, the copied fields, then what is derived (an
// ingredient's YN2; an entree's categories, line count and its lines, each
// line's five parts). An entree of n lines gives the values of all but the
// lines beyond n.
QStringList writtenFields(const KindDef &def)
{
    QStringList out{def.key};
    for (const FieldDef &f : copiedFields(def.kind))
        out << f.name;
    if (def.kind == 1)
        out << QStringLiteral("YN2");
    if (def.kind == 2) {
        for (int k = 1; k <= kEntreeCats; ++k)
            out << QString::fromLatin1(kEntreeCatField[k]);
        out << QStringLiteral("Number of Ingredients");
        for (int j = 1; j <= kMaxLines; ++j)
            for (int p = 0; p < 5; ++p)
                out << linePartField(p, j);
    }
    return out;
}

// Reads and checks the selected records of one kind of the update file.
class KindReader {
public:
    KindReader(AppState &st, db::Connection &update, const db::InsertPlan &plan, const KindDef &def,
               std::vector<bool> &selected)
        : st(st), plan(plan), def(def), selected(selected),
          rs(update, def.table, db::Recordset::SelectFields)
    {
    }

    std::vector<Record> read(const std::vector<bool> &ownHeld, int ownRows)
    {
        const int cKey = rs.column(def.key);
        const QVector<FieldDef> defs = copiedFields(def.kind);
        std::vector<int> cols;
        for (const FieldDef &f : defs)
            cols.push_back(rs.column(f.name));
        const int cShown = rs.column(def.shownField);
        std::array<int, kEntreeCats + 1> cCat{};
        int cLines = -1;
        std::array<std::array<int, 5>, kMaxLines + 1> cLine{};
        if (def.kind == 2) {
            for (int k = 1; k <= kEntreeCats; ++k)
                cCat[k] = rs.column(QString::fromLatin1(kEntreeCatField[k]));
            cLines = rs.column(QStringLiteral("Number of Ingredients"));
            for (int j = 1; j <= kMaxLines; ++j)
                for (int p = 1; p <= 4; ++p)
                    cLine[j][p] = rs.column(linePartField(p, j));
        }
        rs.open();

        const int threshold = st.cat.gMaxStockID[def.kind];
        std::vector<Record> out;
        int added = 0;
        for (int rows = 1; !rs.eof(); rs.moveNext(), ++rows) {
            // Every row counts, those skipped too: no database of this layout
            // holds more, and the reading ends within that many rows.
            if (rows > def.rowLimit)
                fail(QStringLiteral("The table holds more than %1 records; a database holds at most %1 of this "
                                    "kind.").arg(def.rowLimit),
                     def.key);
            // Every key is checked, those of skipped rows too: a damaged
            // row can read as an old record of ID 0.
            const int id = rs.integer(cKey);
            recordcheck::recordID(id, rs.source(), rs.row(), def.key);
            if (!def.ids.holds(id))
                fail(QStringLiteral("The record ID %1 is outside the %2 range %3..%4.")
                         .arg(id)
                         .arg(QLatin1String(def.what))
                         .arg(def.ids.first)
                         .arg(def.ids.last),
                     def.key);
            if (id <= threshold)
                continue;
            if (selected[size_t(id)])
                fail(QStringLiteral("The record ID %1 is used twice.").arg(id), def.key);
            selected[size_t(id)] = true;
            if (int(out.size()) + 1 > kMaxPerKind)
                fail(QStringLiteral("More than %1 new records of this kind.").arg(kMaxPerKind), def.key);

            Record r;
            r.id = id;
            r.row = rs.row();
            r.shown = rs.string(cShown);
            r.held = ownHeld[size_t(id)];
            r.values.reserve(plan.fields().size());
            r.values.push_back(id);
            for (int i = 0; i < defs.size(); ++i)
                put(r.values, defs[i], cols[size_t(i)]);
            if (def.kind == 1)
                ingredientExtras(r.values);
            if (def.kind == 2)
                entreeExtras(r.values, cCat, cLines, cLine);
            if (!r.held && ownRows + ++added > def.rowLimit)
                fail(QStringLiteral("Your database cannot take more than %1 records of this kind.").arg(def.rowLimit),
                     def.key);
            out.push_back(std::move(r));
        }
        return out;
    }

private:
    [[noreturn]] void fail(const QString &why, const QString &field) const
    {
        throw db::Error(why, rs.source(), rs.row(), field);
    }

    // The value of the plan's next field, converted to what the own
    // database's field stores and refused the way a write would refuse it.
    void keep(QVariantList &out, const QVariant &value)
    {
        const int i = int(out.size());
        try {
            out.push_back(plan.convert(i, value));
        } catch (const db::Error &e) {
            throw db::Error(e.message(), rs.source(), rs.row(), plan.fields()[i]);
        }
    }

    void put(QVariantList &out, const FieldDef &f, int col)
    {
        switch (f.kind) {
        case Kind::Text: keep(out, rs.string(col)); break;
        case Kind::Whole: keep(out, int(rs.integer(col))); break;
        case Kind::Decimal: keep(out, double(rs.single(col))); break;
        case Kind::Flag: keep(out, rs.boolean(col)); break;
        }
    }

    const QVariant &kept(const QVariantList &values, const QString &field) const
    {
        return values[plan.fields().indexOf(field)];
    }

    // The store section must be one the loader takes; YN2 is derived as the
    // ingredient editor derives it: measured by volume and not a liquid.
    void ingredientExtras(QVariantList &v)
    {
        const QString type = QStringLiteral("FoodType");
        recordcheck::storeSection(kept(v, type).toInt(), rs.source(), rs.row(), type);
        const QString unit = kept(v, QStringLiteral("Serving Measurement")).toString().toUpper();
        const bool liquid = kept(v, QStringLiteral("Liquid")).toInt() != 0;
        const bool byVolume = unit == u"CUP" || unit == u"TBS" || unit == u"TSP";
        keep(v, byVolume && !liquid);
    }

    void entreeExtras(QVariantList &v, const std::array<int, kEntreeCats + 1> &cCat, int cLines,
                      const std::array<std::array<int, 5>, kMaxLines + 1> &cLine)
    {
        // Categories beyond the program's number of entree categories are not set.
        for (int k = 1; k <= kEntreeCats; ++k)
            keep(v, k <= st.gNumEntreeCats && rs.boolean(cCat[k]));
        const QString countField = QStringLiteral("Number of Ingredients");
        const int lines = rs.integer(cLines);
        recordcheck::lineCount(lines, rs.source(), rs.row(), countField);
        if (lines < 0)
            fail(QStringLiteral("%1 ingredient lines; an entree holds 0 to 24.").arg(lines), countField);
        keep(v, lines);
        for (int j = 1; j <= lines; ++j) {
            // The line's grocery category is the food type the catalogue
            // loaded at start-up holds for its item.
            const int item = recordcheck::lineItemOf(rs.utf8(cLine[j][4]), rs.source(), rs.row(), j);
            keep(v, QString::number(st.cat.gFoodType[size_t(item)]));
            for (int p = 1; p <= 4; ++p)
                keep(v, rs.string(cLine[j][p]));
        }
    }

    AppState &st;
    const db::InsertPlan &plan;
    const KindDef &def;
    std::vector<bool> &selected;
    db::Recordset rs;
};

// The record IDs the own database holds, over all three kinds, and the
// number of rows of each kind.
std::array<int, 4> ownRecords(db::Connection &own, std::vector<bool> &held)
{
    std::array<int, 4> rows{};
    for (const KindDef &k : kinds()) {
        db::Recordset rs(own, k.table, db::Recordset::SelectFields);
        const int col = rs.column(k.key);
        rs.open();
        for (; !rs.eof(); rs.moveNext()) {
            const int id = rs.integer(col);
            if (id >= 0 && id <= kMaxRecordID)
                held[size_t(id)] = true;
            ++rows[size_t(k.kind)];
        }
    }
    return rows;
}

// `own`: the failure is the own database's, which the start opened (a
// cause the user can act on is worded as every window words it).
QString failure(const QString &file, const db::Error &e, bool own)
{
    return QStringLiteral("The synchronization failed and nothing was imported; both databases are unchanged.\n\n"
                          "File \"%1\": %2")
        .arg(file, own ? db::failureText(e, e.describe()) : e.describe());
}

} // namespace

QString finishedMessage()
{
    return QStringLiteral("Databases are synchronized.  Re-start program to work with updates");
}

Synchronizer::Synchronizer(AppState &state) : st(state) {}

QString Synchronizer::updatePath() const { return st.gAppPath + QStringLiteral("update.mdb"); }

Result Synchronizer::run()
{
    Result res;
    std::array<std::vector<Record>, 4> records;
    QString file = updatePath();
    try {
        db::Connection update(updatePath(), db::Connection::ReadOnly);
        update.limitValueSize(kMaxValueBytes);
        // A damaged file can read a cut record, or a new record whose ID
        // lost a bit, as an old one, skipped without a word: the whole
        // file, its indexes too, is checked before anything is read.
        const QString damage = update.damage();
        if (!damage.isEmpty())
            throw db::Error(QStringLiteral("The file is damaged: %1.").arg(damage));
        file = st.dbPath();
        db::Connection own(st.dbPath());
        std::vector<bool> held(kRecordSlots), selected(kRecordSlots);
        const std::array<int, 4> ownRows = ownRecords(own, held);
        // Each kind's fields and their types are looked up once, for
        // checking the values as they are read and for writing them.
        std::vector<db::InsertPlan> plans;
        for (const KindDef &k : kinds())
            plans.emplace_back(own, k.table, writtenFields(k));

        // Read and check everything first.
        file = updatePath();
        for (const KindDef &k : kinds()) {
            // Only stored rows are read: a view or a computed column could
            // compute without end.
            const QString why = update.notAStoredTable(k.table);
            if (!why.isEmpty())
                throw db::Error(QStringLiteral("\"%1\" is %2, not a table of stored records.").arg(k.table, why),
                                k.table);
            KindReader reader(st, update, plans[size_t(k.kind - 1)], k, selected);
            records[size_t(k.kind)] = reader.read(held, ownRows[size_t(k.kind)]);
        }
        update.close();

        // Then write every record, each as one row, in one transaction.
        file = st.dbPath();
        for (const KindDef &k : kinds()) {
            for (const Record &r : records[size_t(k.kind)]) {
                if (r.held)
                    continue;
                try {
                    plans[size_t(k.kind - 1)].add(r.values);
                } catch (const db::Error &e) {
                    throw db::Error(e.cause(), e.message(), k.table, r.row, e.field());
                }
            }
            // Imported IDs the key counter has not reached would make the
            // editors' next additions collide with them.
            recordkeys::skipTakenIDs(own, k.table, k.key, st.gIDBase[size_t(k.kind)]);
        }
        own.close();
    } catch (const db::Error &e) {
        res.messages = {failure(file, e, file == st.dbPath())};
        return res;
    } catch (const std::exception &e) {
        res.messages = {failure(file, db::Error(QString::fromLocal8Bit(e.what())), false)};
        return res;
    }

    res.ok = true;
    for (const KindDef &k : kinds()) {
        int count = 0;
        for (const Record &r : records[size_t(k.kind)]) {
            if (r.held) {
                res.messages << QStringLiteral("%1 was not added: your database already holds the record ID %2.")
                                    .arg(r.shown)
                                    .arg(r.id);
                continue;
            }
            ++count;
            res.messages << r.shown + QStringLiteral(" Added");
        }
        res.messages << QString::number(count) + k.counted;
    }
    res.messages << finishedMessage();
    return res;
}

} // namespace synch
