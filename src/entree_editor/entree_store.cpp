/*
 * Checks the entree editor's box texts, turns them into stored field values, and writes entrees
 * and their ingredient lines through db::Connection. Once a write has gone through, it copies what
 * was written into the catalogue's arrays. save and add run every refusal check before they open a
 * connection, and they patch the catalogue only after close returns. The line operations change
 * the catalogue first, keep a Snapshot of the lines they replace, and put it back if the write
 * throws. m_staleTotals collects entrees whose lines were written without their nutrition fields,
 * and save and storeRecount take them out again.
 */
#include "entree_store.h"
#include "catalogue/record_keys.h"
#include "catalogue/state.h"
#include "catalogue/stored_lines.h"
#include "catalogue/textproc.h"
#include "recipe_math.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/text_cut.h"

#include <QDate>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace entree {

const char *const kSaveFailed = "Error!!!  Make sure the database is closed.  Correct and save again.";

namespace {

// Both limits are the one field limit, counted in QString units (UTF-16 code units, as size()
// counts them), so a character outside the Basic Multilingual Plane uses two of them.
constexpr int kPieceLength = int(textcut::kFieldLimit);
constexpr int kTextLimit = int(textcut::kFieldLimit);
const QString kTable = QStringLiteral("Entree");
const QString kIdField = QStringLiteral("Entree ID");
const QString kServingSizeBox = QStringLiteral("Serving Size");
const QString kTotalServingsBox = QStringLiteral("Out of a total of (servings)");

// The number is parsed and written back with num::strD, so the field gets the number's own text
// rather than the text as it was typed.
QString numberText(const QString &box) { return num::strD(num::val(box)); }

// Why a box's text cannot be stored in a number field of that kind (a
// figure below 0 is no more stored than one too large): the box and what
// it accepts; empty when it can. An empty box stands for 0.
QString numberRefusal(const QString &box, const QString &text, num::Field field)
{
    // A box of spaces passes like an empty one; otherwise num::holds decides both whether the text
    // is a number and whether that field kind can hold it.
    if (text.trimmed().isEmpty() || num::holds(field, text))
        return {};
    return QStringLiteral("\"%1\" accepts a number %2.").arg(box, num::range(field));
}

// The line as it is stored: its amount, as typed in the amount box, checked
// and written as its number text. Throws Refused.
EntreeLines::Line storedLine(EntreeLines::Line parts)
{
    // The amount is checked before any caller touches the catalogue or takes its Snapshot, so a
    // Refused leaves the lines exactly as they were.
    const QString why = amountRefusal(parts[1]);
    if (!why.isEmpty())
        throw Refused(why);
    parts[1] = numberText(parts[1]);
    return parts;
}

// Whole numbers only: "3" gives 3, while "2.5" fails because floor(2.5) is 2, and so does a value
// num::fitsInteger refuses. *out is written only on success.
bool wholeNumber(const QString &text, int *out)
{
    if (!num::isNumber(text))
        return false;
    const double v = num::val(text.trimmed());
    if (v != std::floor(v) || !num::fitsInteger(v))
        return false;
    *out = int(v);
    return true;
}

// The prefix followed by the number: lineField("I", 2) is "I2" and lineField("Instructions ", 5)
// is "Instructions 5".
QString lineField(const char *prefix, int line) { return QString::fromLatin1(prefix) + QString::number(line); }

using Fields = QVector<std::pair<QString, QVariant>>;

// The line's five parts, indices 0 to 4, each under the field name linePartField gives for that
// part and line.
void addLineFields(Fields &out, const EntreeLines::Line &parts, int line)
{
    for (int p = 0; p < 5; ++p)
        out.push_back({linePartField(p, line), parts[size_t(p)]});
}

void putLine(Catalogue &cat, int id, int line, const EntreeLines::Line &parts)
{
    for (int p = 0; p < 5; ++p)
        cat.gEntreeIngr.set(id, line, p, parts[size_t(p)]);
}

// An entree's lines as they were before a change, to put back on failure.
struct Snapshot {
    // lines keeps every slot from 1 to kMaxLines (slot 0 unused), not just the first count. An
    // insert writes slot count + 1 and a delete overwrites the last slot, and both must be put
    // back.
    int count = 0;
    std::array<EntreeLines::Line, kMaxLines + 1> lines;
    Snapshot(const Catalogue &cat, int id) : count(cat.gNumIngr[id])
    {
        for (int k = 1; k <= kMaxLines; ++k)
            lines[size_t(k)] = cat.gEntreeIngr.line(id, k);
    }
    // The count is put back unconditionally; only slots that now differ from the snapshot are
    // rewritten.
    void restore(Catalogue &cat, int id) const
    {
        cat.gNumIngr[id] = int16_t(count);
        for (int k = 1; k <= kMaxLines; ++k)
            if (lines[size_t(k)] != cat.gEntreeIngr.line(id, k))
                putLine(cat, id, k, lines[size_t(k)]);
    }
    // Runs write; when it fails, the lines are put back and the failure
    // passed on.
    template <typename Write>
    void restoreOnFailure(Catalogue &cat, int id, Write write) const
    {
        // catch (...) takes every exception, db::Error and storedlines::Changed alike; the rethrow
        // passes it on unchanged once the catalogue holds its old lines again.
        try {
            write();
        } catch (...) {
            restore(cat, id);
            throw;
        }
    }
};

// A line change's operation: the stored lines must still be the ones this
// copy held before the change (see storedlines).
void checkHeld(const Store &s, db::Connection &c, int id, const Snapshot &held)
{
    // The database is compared with the lines as they stood before the change (the snapshot), not
    // with the catalogue, which already holds the new ones.
    if (s.opened)
        s.opened(c);
    storedlines::require(c, id, held.count, [&](int k) { return held.lines[size_t(k)]; });
}

// Writes lines first..last of the entree and its line count.
void writeLines(const Store &s, int id, int first, int last, const Snapshot &held)
{
    Fields fields;
    for (int k = first; k <= last; ++k)
        addLineFields(fields, s.st.cat.gEntreeIngr.line(id, k), k);
    // The count goes with every write, since adding, inserting and deleting each change it.
    fields.push_back({QStringLiteral("Number of Ingredients"), int(s.st.cat.gNumIngr[id])});
    db::Connection c(s.st.dbPath());
    checkHeld(s, c, id, held);
    c.updateFields(kTable, fields, kIdField, id);
    c.close();
}

} // namespace

std::array<QString, 6> cutInstructions(const QString &text, QString *rest)
{
    std::array<QString, 6> pieces;
    const auto fits = [](QStringView piece) { return piece.size() <= kPieceLength; };
    qsizetype start = 0;
    for (int k = 1; k <= 5; ++k) {
        // Each piece is the longest stretch from start that fits the limit, ended only where
        // textcut allows a cut.
        qsizetype end = textcut::fittingEnd(text, start, fits);
        // A piece of a lone "0" would read back as an empty piece: the
        // character before it goes along.
        if (k < 5 && end > start && end == text.size() - 1 && text.back() == u'0') {
            const qsizetype before = textcut::previousBoundary(text, end);
            // The next piece would run from before to the end, end - before + 1 units, so it must
            // still fit; this piece must also keep at least one character.
            if (before > start && end - before < kPieceLength)
                end = before;
        }
        pieces[size_t(k)] = text.mid(start, end - start);
        // Piece 1 may stay empty; later empty pieces are stored as "0".
        if (k > 1 && pieces[size_t(k)].isEmpty())
            pieces[size_t(k)] = QStringLiteral("0");
        start = end;
    }
    if (rest)
        *rest = text.mid(start);
    return pieces;
}

QString joinInstructions(const std::array<QString, 6> &pieces)
{
    QString out;
    // Any piece that is exactly "0" is skipped wherever it stands, which is why cutInstructions
    // keeps a lone "0" from forming a piece.
    for (int k = 1; k <= 5; ++k)
        if (pieces[size_t(k)] != u"0")
            out += pieces[size_t(k)];
    return out;
}

void applyDefaults(EntreeForm &f)
{
    static const char *const fallback[4] = {"", "1", "1", "2000"};
    for (int k = 1; k <= 3; ++k)
        if (num::val(f.date[size_t(k)]) == 0)
            f.date[size_t(k)] = QString::fromLatin1(fallback[k]);
}

QString storedName(const QString &title, int id)
{
    // Under ID 10020, "Chili" becomes "ChiliZZZ" and "ChiliZZZ" stays as it is; from 10030 on, the
    // title is stored unchanged.
    if (id < 10030 && !title.endsWith(QStringLiteral("ZZZ")))
        return title + QStringLiteral("ZZZ");
    return title;
}

QString refusal(const EntreeForm &f, int id)
{
    // The checks run in a fixed order and the first refusal found is returned, so one save reports
    // one problem.
    const QString name = storedName(f.title, id);
    // The limit applies to the stored name, so the figure told leaves room for the suffix: with
    // "ZZZ" added, the message offers kTextLimit - 3 characters, and with no suffix the difference
    // is 0.
    if (name.size() > kTextLimit)
        return QStringLiteral("The title is too long: it can hold at most %1 characters.")
            .arg(kTextLimit - (name.size() - f.title.size()));
    if (f.servingName.size() > kTextLimit)
        return QStringLiteral("The serving descriptor is too long: it can hold at most %1 characters.").arg(kTextLimit);
    for (const QString &g : {f.grade1, f.grade2})
        if (g.size() > kTextLimit)
            return QStringLiteral("A grade can hold at most %1 characters.").arg(kTextLimit);
    // A non-empty rest means the instructions did not fit in five pieces; the shortfall told is
    // the rest's length.
    if (!f.instructionsRest.isEmpty())
        return QStringLiteral("The instructions are too long: an entree keeps five pieces of at most %1 characters "
                              "(%2 in all).  Shorten them by %3 characters and save again.")
            .arg(kPieceLength)
            .arg(5 * kPieceLength)
            .arg(f.instructionsRest.size());
    for (const QString &why : {servingSizeRefusal(f.servings), totalServingsRefusal(f.servingsTotal)})
        if (!why.isEmpty())
            return why;
    // Elsewhere an empty box stands for 0; any other text must be one number its field takes.
    using num::Field;
    // Each entry pairs a caption for the message with the text to check and its field kind: counts
    // and minutes are Integer, the nutrients Single.
    std::vector<std::tuple<QString, const QString *, Field>> boxes = {
        {QStringLiteral("Calories"), &f.calories, Field::Integer},
        {QStringLiteral("Fat Calories"), &f.caloriesFromFat, Field::Integer}};
    for (int n = 0; n < kNutrientCount; ++n)
        boxes.emplace_back(QString::fromLatin1(kNutrientBox[size_t(n)].caption), &f.nutrient[size_t(n)], Field::Single);
    boxes.emplace_back(QStringLiteral("Prep Time (Minutes)"), &f.prepTime, Field::Integer);
    boxes.emplace_back(QStringLiteral("Total Time (Minutes)"), &f.cookingTime, Field::Integer);
    for (const auto &[box, text, field] : boxes)
        if (QString why = numberRefusal(box, *text, field); !why.isEmpty())
            return why;
    // QDate rejects month 13 or 30 February; 29 February passes only in a leap year, so 2/29/2024
    // is taken and 2/29/2023 refused. Years below 1 are refused separately, since QDate accepts
    // negative years.
    int m = 0, d = 0, y = 0;
    if (!wholeNumber(f.date[1], &m) || !wholeNumber(f.date[2], &d) || !wholeNumber(f.date[3], &y) ||
        !QDate(y, m, d).isValid() || y < 1)
        return QStringLiteral("\"Date Last Cooked\" accepts a real date: month 1 to 12, a day of that month and "
                              "a year, in whole numbers.");
    return {};
}

bool zeroOrBlank(const QString &box)
{
    // " 0 " and "0.0" count as zero; text that is not a number gives false here and is left to the
    // box's own check.
    return box.trimmed().isEmpty() || (num::isNumber(box) && num::val(box.trimmed()) == 0);
}

QString servingSizeRefusal(const QString &servings)
{
    // Above 0 as the catalogue's Single holds it: 1e-50 would be 0.
    if (num::holds(num::Field::Single, servings) && float(num::val(servings.trimmed())) > 0)
        return {};
    return QStringLiteral("\"%1\" accepts a number above 0, up to %2.")
        .arg(kServingSizeBox, num::str(std::numeric_limits<float>::max()));
}

QString totalServingsRefusal(const QString &total)
{
    int n = 0;
    if (wholeNumber(total, &n) && n >= 1)
        return {};
    return QStringLiteral("\"%1\" accepts a whole number of servings from 1 to 32767.").arg(kTotalServingsBox);
}

QString servingTotalsRefusal(const Catalogue &cat, int linesID, const QString &servings, const QString &total)
{
    // With either box refused, no pair message is given, so the caller shows that box's own
    // refusal instead.
    if (!servingSizeRefusal(servings).isEmpty() || !totalServingsRefusal(total).isEmpty())
        return {};
    const float size = float(num::val(servings.trimmed())), count = float(num::val(total.trimmed()));
    // sumEntree works from the lines of linesID; add passes kScratchEntreeID because a new
    // entree's lines still live in the scratch record.
    if (!recipe::sumEntree(cat, linesID, size, count).cut)
        return {};
    return QStringLiteral("One serving of %1 out of %2 comes to more than the entree's fields hold (\"Calories\" "
                          "and \"Fat Calories\" hold %3): make \"%4\" smaller or \"%5\" larger.")
        .arg(servings.trimmed(), total.trimmed(), num::range(num::Field::Integer), kServingSizeBox, kTotalServingsBox);
}

QString amountRefusal(const QString &box)
{
    // The sums read a line's amount as a Single's worth.
    return numberRefusal(QStringLiteral("Amount"), box, num::Field::Single);
}

QVector<std::pair<QString, QVariant>> entreeFields(const EntreeForm &f, int id)
{
    Fields out;
    out.push_back({QStringLiteral("Name"), storedName(f.title, id)});
    out.push_back({QStringLiteral("Serving Size"), numberText(f.servings)});
    out.push_back({QStringLiteral("Serving Descriptor"), f.servingName});
    out.push_back({QStringLiteral("Total Servings"), numberText(f.servingsTotal)});
    out.push_back({QStringLiteral("Calories"), numberText(f.calories)});
    out.push_back({QStringLiteral("Calories from Fat"), numberText(f.caloriesFromFat)});
    for (int n = 0; n < kNutrientCount; ++n)
        out.push_back({QString::fromLatin1(kNutrientField[size_t(n)]), numberText(f.nutrient[size_t(n)])});
    // The form's equipment is numbered 1 to 7 while kEquipmentField starts at 0, hence k - 1;
    // categories are numbered from 1 in both.
    for (int k = 1; k <= 7; ++k)
        out.push_back({QString::fromLatin1(kEquipmentField[size_t(k - 1)]), f.equipment[size_t(k)] ? 1 : 0});
    for (int k = 1; k <= kEntreeCats; ++k)
        out.push_back({QString::fromLatin1(kEntreeCatField[size_t(k)]), f.category[size_t(k)] ? 1 : 0});
    out.push_back({QStringLiteral("Prep Time (minutes)"), numberText(f.prepTime)});
    out.push_back({QStringLiteral("Total Time (minutes)"), numberText(f.cookingTime)});
    // YN1 is written as the text "1" or "0", whereas the equipment and category flags are written
    // as the numbers 1 and 0.
    out.push_back({QStringLiteral("YN1"), f.mayEat ? QStringLiteral("1") : QStringLiteral("0")});
    out.push_back({QStringLiteral("Grade 1"), f.grade1});
    out.push_back({QStringLiteral("Grade 2"), f.grade2});
    for (int k = 1; k <= 3; ++k)
        out.push_back({lineField("I", k), f.date[size_t(k)].trimmed()});
    for (int k = 1; k <= 5; ++k)
        out.push_back({lineField("Instructions ", k), f.instructions[size_t(k)]});
    return out;
}

void Store::patch(int id, const EntreeForm &f)
{
    // The catalogue gets the values the save just wrote: numbers are parsed again from the same
    // texts, and gDaysSince is worked out again from the new date.
    Catalogue &cat = st.cat;
    cat.gName[id] = f.title;
    cat.gServingSize[id] = float(num::val(f.servings));
    cat.gServingUnit[id] = f.servingName;
    cat.gServings[id] = num::toInteger(num::val(f.servingsTotal));
    cat.gCalories[id] = num::toInteger(num::val(f.calories));
    cat.gCaloriesFromFat[id] = num::toInteger(num::val(f.caloriesFromFat));
    for (int n = 0; n < kNutrientCount; ++n)
        cat.gNutrient[size_t(n)][id] = float(num::val(f.nutrient[size_t(n)]));
    cat.gCrockPot[id] = f.equipment[1];
    cat.gNuWave[id] = f.equipment[2];
    cat.gForeman[id] = f.equipment[3];
    cat.gMarinade[id] = f.equipment[4];
    cat.gStove[id] = f.equipment[5];
    cat.gOven[id] = f.equipment[6];
    cat.gMayEat[id] = f.mayEat;
    cat.gMicrowave[id] = f.equipment[7];
    for (int k = 1; k <= 3; ++k)
        cat.gLastMade[id][size_t(k)] = int16_t(num::val(f.date[size_t(k)]));
    cat.gDaysSince[id] = DaysSince(cat.gLastMade[id][1], cat.gLastMade[id][2], cat.gLastMade[id][3], st.today());
    for (int k = 1; k <= kEntreeCats; ++k)
        cat.gEntreeCat[id][size_t(k)] = f.category[size_t(k)];
    cat.gEntreeTime[id][1] = num::toInteger(num::val(f.prepTime));
    cat.gEntreeTime[id][2] = num::toInteger(num::val(f.cookingTime));
    cat.gGrade[id][1] = f.grade1;
    cat.gGrade[id][2] = f.grade2;
    cat.rebuildEntreeLabel(id);
    for (int k = 1; k <= 5; ++k)
        cat.gInstructions[id][size_t(k)] = f.instructions[size_t(k)];
}

void Store::save(int id, EntreeForm f)
{
    // f is a copy, so the defaults never reach the caller's form.
    applyDefaults(f);
    // The servings first: beside servings the fields cannot hold, the total
    // boxes show figures beyond those fields.
    for (const QString &why : {servingTotalsRefusal(st.cat, id, f.servings, f.servingsTotal), refusal(f, id)})
        if (!why.isEmpty())
            throw Refused(why);
    // Both refusal checks have run before this connection opens, so a Refused means nothing was
    // written.
    db::Connection c(st.dbPath());
    if (opened)
        opened(c);
    c.updateFields(kTable, entreeFields(f, id), kIdField, id);
    c.close();
    // The catalogue is patched only after close returns; an exception from updateFields or close
    // skips this.
    patch(id, f);
    // The figures stored are the nutrition boxes, summed from the lines.
    m_staleTotals.erase(id);
}

void Store::storeRecount(int id, const recipe::RecountAdvice &advice)
{
    // The figures are worked out before any connection opens, so a recount the fields cannot hold
    // throws before anything is written.
    const recipe::StoredTotals totals = recipe::recount(st.cat, id, recipe::kAllFields, advice);
    Fields fields;
    for (const auto &[field, value] : recipe::savedFields(totals))
        fields.push_back({field, value});
    db::Connection c(st.dbPath());
    if (opened)
        opened(c);
    // Figures summed from lines another program has changed since would
    // match neither. No later recount could be stored either (this copy
    // keeps the lines it loaded), so the entree is not tried again.
    try {
        storedlines::require(c, st.cat, id);
    } catch (const storedlines::Changed &) {
        m_staleTotals.erase(id);
        throw;
    }
    c.updateFields(kTable, fields, kIdField, id);
    c.close();
    // The catalogue takes the figures only after the write, and only then does the entree leave
    // staleTotals.
    recipe::storeTotals(st.cat, id, totals, recipe::kAllFields);
    m_staleTotals.erase(id);
}

int Store::add(EntreeForm f)
{
    Catalogue &cat = st.cat;
    applyDefaults(f);
    // The new entree goes one past the last list position; adding stops before anything is written
    // when that passes kLastEntreePosMax.
    const int pos = cat.gLastEntreePos + 1;
    if (pos > kLastEntreePosMax)
        throw Refused(QStringLiteral("The list of entrees is full: no entree can be added."));
    QString why = servingTotalsRefusal(cat, kScratchEntreeID, f.servings, f.servingsTotal);
    // The real ID is unknown until the row is added, so the form is checked under kMaxRecordID
    // here. It is checked again under its own ID once the row exists, since storedName, and with
    // it the title's length, depends on the ID.
    if (why.isEmpty())
        why = refusal(f, kMaxRecordID);
    if (!why.isEmpty())
        throw Refused(why);
    // The clamp keeps a stray scratch count from reading beyond the line slots.
    const int count = std::clamp(int(cat.gNumIngr[kScratchEntreeID]), 0, kMaxLines);

    db::Connection c(st.dbPath());
    if (opened)
        opened(c);
    recordkeys::skipTakenIDs(c, kTable, kIdField, st.gIDBase[2]);
    // The row is created with its name alone to obtain its key; every other field follows in one
    // update below.
    const long long key = c.addRow(kTable, {{QStringLiteral("Name"), f.title}});
    // The ID is the entree ID base plus the new key: with a base of B and key 7, the entree gets B
    // + 7.
    const long long id = st.gIDBase[2] + key;
    if (!recordkeys::newIDs(2).holds(id))
        throw Refused(QStringLiteral("No entree can be added: the entree numbers are used up (%1).").arg(id));
    why = refusal(f, int(id));
    if (!why.isEmpty())
        throw Refused(why);
    Fields fields{{kIdField, int(id)}, {QStringLiteral("Number of Ingredients"), count}};
    for (int k = 1; k <= count; ++k)
        addLineFields(fields, cat.gEntreeIngr.line(kScratchEntreeID, k), k);
    fields += entreeFields(f, int(id));
    // The row is found by its key, because its Entree ID is among the fields this update sets.
    c.updateFields(kTable, fields, QStringLiteral("Key"), key);
    c.close();

    // Only after close does the catalogue take the entree: its list position and the reverse map,
    // the new last position, its lines copied from the scratch record, then its fields.
    cat.gAlphaID[size_t(pos)] = int16_t(id);
    cat.gAlphaPos[size_t(id)] = int16_t(pos);
    cat.gLastEntreePos = int16_t(pos);
    cat.gNumIngr[id] = int16_t(count);
    for (int k = 1; k <= count; ++k)
        putLine(cat, int(id), k, cat.gEntreeIngr.line(kScratchEntreeID, k));
    patch(int(id), f);
    return int(id);
}

void Store::setLine(int id, int line, const Line &typed, bool write)
{
    // The amount is checked before the snapshot, so a refusal changes nothing.
    const Line parts = storedLine(typed);
    Catalogue &cat = st.cat;
    const Snapshot before(cat, id);
    // Only line count + 1 extends the entree; any other line number replaces a line and keeps the
    // count.
    if (line == cat.gNumIngr[id] + 1)
        cat.gNumIngr[id] = int16_t(line);
    putLine(cat, id, line, parts);
    if (!write)
        return;
    // Only the one line and the count are written. On failure the catalogue gets the snapshot back
    // and the exception skips the stale mark below.
    before.restoreOnFailure(cat, id, [&] { writeLines(*this, id, line, line, before); });
    m_staleTotals.insert(id);
}

void Store::insertLine(int id, int before, const Line &typed, bool write)
{
    const Line parts = storedLine(typed);
    Catalogue &cat = st.cat;
    const Snapshot old(cat, id);
    const int count = cat.gNumIngr[id] + 1;
    cat.gNumIngr[id] = int16_t(count);
    for (int k = count; k > before; --k)
        putLine(cat, id, k, cat.gEntreeIngr.line(id, k - 1));
    putLine(cat, id, before, parts);
    if (!write)
        return;
    old.restoreOnFailure(cat, id, [&] { writeLines(*this, id, before, count, old); });
    m_staleTotals.insert(id);
}

void Store::deleteLine(int id, int line, bool write)
{
    Catalogue &cat = st.cat;
    const Snapshot old(cat, id);
    const int n = cat.gNumIngr[id];
    cat.gNumIngr[id] = int16_t(n - 1);
    for (int k = line + 1; k <= n; ++k)
        putLine(cat, id, k - 1, cat.gEntreeIngr.line(id, k));
    const QString zero = QStringLiteral("0");
    putLine(cat, id, n, {zero, zero, zero, zero, zero});
    if (!write)
        return;
    old.restoreOnFailure(cat, id, [&] { writeLines(*this, id, line, n, old); });
    m_staleTotals.insert(id);
}

void Store::renameLine(int id, int line, const QString &text, bool write)
{
    Catalogue &cat = st.cat;
    const Snapshot old(cat, id);
    // Only part 3, the text, changes, and the entree's staleTotals entry is left as it was.
    cat.gEntreeIngr.set(id, line, 3, text);
    if (!write)
        return;
    old.restoreOnFailure(cat, id, [&] {
        db::Connection c(st.dbPath());
        checkHeld(*this, c, id, old);
        c.updateFields(kTable, {{linePartField(3, line), text}}, kIdField, id);
        c.close();
    });
}

} // namespace entree
