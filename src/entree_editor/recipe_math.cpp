#include "recipe_math.h"
#include "catalogue/textproc.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace recipe {

namespace {

struct Fraction {
    const char *text;
    float value;
};

// The fractions and mixed numbers of the amount list, in the order they are
// compared ("Dash" first; the whole numbers are read as numbers).
const std::vector<Fraction> &fractions()
{
    static const std::vector<Fraction> list = [] {
        std::vector<Fraction> f = {{"Dash", 0.0625f}, {"1/8", 0.125f}, {"1/7", 0.143f}, {"1/6", 0.167f},
                                   {"1/5", 0.2f},     {"1/4", 0.25f},  {"1/3", 0.33f},  {"1/2", 0.5f},
                                   {"2/3", 0.67f},    {"3/4", 0.75f}};
        static const char *mixed[6][5] = {
            {"1-1/4", "1-1/3", "1-1/2", "1-2/3", "1-3/4"}, {"2-1/4", "2-1/3", "2-1/2", "2-2/3", "2-3/4"},
            {"3-1/4", "3-1/3", "3-1/2", "3-2/3", "3-3/4"}, {"4-1/4", "4-1/3", "4-1/2", "4-2/3", "4-3/4"},
            {"5-1/4", "5-1/3", "5-1/2", "5-2/3", "5-3/4"}, {"6-1/4", "6-1/3", "6-1/2", "6-2/3", "6-3/4"}};
        static const double parts[5] = {0.25, 0.33, 0.5, 0.67, 0.75};
        for (int n = 1; n <= 6; ++n)
            for (int k = 0; k < 5; ++k)
                f.push_back({mixed[n - 1][k], float(n + parts[k])});
        return f;
    }();
    return list;
}

int16_t clamp16(double v)
{
    return int16_t(std::clamp(v, -32768.0, 32767.0));
}

// Line `line` is left out of the totals; `fields` are those whose sums it
// took beyond their range (none when its share alone is beyond a Single).
void leaveOut(Totals &t, int line, uint32_t fields)
{
    t.cut.fields |= fields;
    if (t.cut.line == 0)
        t.cut.line = line;
}

// The item's serving unit as the unit table names it ("CUP", "TSP", "TBS",
// "LB", "OZ"), or its upper-cased text when it is none of them.
QString servingUnitKey(const QString &unit, ServingUnitMatch match)
{
    if (match == ServingUnitMatch::IgnoreCase)
        return unit.toUpper();
    static const std::pair<const char *, const char *> exact[] = {
        {"cup", "CUP"}, {"tsp", "TSP"}, {"Tbs", "TBS"}, {"lb", "LB"}, {"oz", "OZ"}};
    for (const auto &[text, key] : exact)
        if (unit == QLatin1String(text))
            return QLatin1String(key);
    return QStringLiteral("\x01") + unit; // never equal to a table unit
}

} // namespace

// ---- Fraction texts ----------------------------------------------------------

const QStringList &amountChoices()
{
    static const QStringList list = [] {
        QStringList l = {QStringLiteral("Dash"), QStringLiteral("1/8"), QStringLiteral("1/7"),
                         QStringLiteral("1/6"),  QStringLiteral("1/5"), QStringLiteral("1/4"),
                         QStringLiteral("1/3"),  QStringLiteral("1/2"), QStringLiteral("2/3"),
                         QStringLiteral("3/4")};
        for (int n = 1; n <= 6; ++n) {
            l << QString::number(n);
            for (const char *tail : {"1/4", "1/3", "1/2", "2/3", "3/4"})
                l << QStringLiteral("%1-%2").arg(n).arg(QLatin1String(tail));
        }
        l << QStringLiteral("7");
        return l;
    }();
    return list;
}

float fractionValue(const QString &text, bool withDash)
{
    for (const Fraction &f : fractions()) {
        if (!withDash && f.value == 0.0625f)
            continue;
        if (text == QLatin1String(f.text))
            return f.value;
    }
    return float(num::val(text));
}

QString fractionText(double value)
{
    static const std::pair<double, const char *> table[] = {
        {0.0625, "Dash"}, {0.125, "1/8"},   {0.143, "1/7"},   {0.167, "1/6"},   {0.2, "1/5"},
        {0.25, "1/4"},    {0.33, "1/3"},    {0.5, "1/2"},     {0.67, "2/3"},    {0.75, "3/4"},
        {1.25, "1-1/4"},  {1.33, "1-1/3"},  {1.5, "1-1/2"},   {1.67, "1-2/3"},  {1.75, "1-3/4"},
        {2.25, "2-1/4"},  {2.33, "2-1/3"},  {2.5, "2-1/2"},   {2.67, "2-2/3"},  {2.75, "2-3/4"}};
    for (const auto &[v, text] : table)
        if (value == v)
            return QLatin1String(text);
    return num::strD(value);
}

// ---- Line text ---------------------------------------------------------------

QString lineText(const LineParts &p)
{
    const QString unit = p.unit == QLatin1String("unit") ? QString() : p.unit;
    QString text;
    if (p.spice) {
        if (p.name == QLatin1String("Bay leaf") || p.amountText == QLatin1String("Dash"))
            text = p.amountText + u' ' + p.name;
        else
            text = p.amountText + u' ' + unit + u' ' + p.name;
    } else {
        if (!p.pickedEntry.isEmpty() && unit.compare(p.pickedEntry, Qt::CaseInsensitive) == 0)
            text = p.amountText + u' ' + p.name;
        else
            text = p.amountText + u' ' + unit + u' ' + p.name;
        if (!p.special.isEmpty())
            text += QStringLiteral(", ") + p.special;
    }
    if (p.divided)
        text += QStringLiteral(", divided");
    return text;
}

// ---- Unit factor and multiplier ----------------------------------------------

double unitFactor(const Catalogue &cat, int itemID, const QString &lineUnit, ServingUnitMatch match)
{
    if (itemID < 0 || itemID > kMaxRecordID)
        return 1;
    const QString L = lineUnit.toUpper();
    const QString S = servingUnitKey(cat.gServingUnit[itemID], match);
    const double G = num::widen(cat.gCupToGram[itemID]);
    const bool liquid = cat.gLiquid[itemID];
    // A solid with no grams per cup cannot be weighed: count it 1.
    auto perGram = [&](double numerator) { return G == 0 ? 1.0 : numerator / G; };

    double f = 1.0;
    if (L == u"CUP") {
        if (S == u"TSP") f = 48;
        else if (S == u"TBS") f = 16;
        else if (S == u"LB") f = G / 453.5;
        else if (S == u"OZ") f = liquid ? 8.0 : G / 28.35;
    } else if (L == u"TSP") {
        if (S == u"CUP") f = 1.0 / 48;
        else if (S == u"TBS") f = 1.0 / 3;
    } else if (L == u"TBS") {
        if (S == u"CUP") f = 1.0 / 16;
        else if (S == u"TSP") f = 3;
    } else if (L == u"LB") {
        if (S == u"CUP") f = perGram(453.5);
        else if (S == u"OZ") f = 16;
    } else if (L == u"OZ") {
        if (S == u"CUP") f = liquid ? 1.0 / 8 : perGram(28.35);
        else if (S == u"LB") f = 1.0 / 16;
    } else if (!L.isEmpty() && L == cat.gContainer[itemID].toUpper()) {
        f = double(cat.gServings[itemID]) * num::widen(cat.gServingSize[itemID]);
    }
    return f == 0 ? 1 : f;
}

bool unitConverts(const Catalogue &cat, int itemID, const QString &lineUnit)
{
    if (itemID < 0 || itemID > kMaxRecordID || lineUnit.isEmpty())
        return false;
    const QString L = lineUnit.toUpper();
    const QString S = cat.gServingUnit[itemID].toUpper();
    if (L == S)
        return true;
    if (S == u"UNIT" && L == cat.gUnitDef[itemID].toUpper())
        return true;
    if (L == cat.gContainer[itemID].toUpper())
        return cat.gServings[itemID] > 0 && cat.gServingSize[itemID] > 0;
    const bool weighed = cat.gCupToGram[itemID] > 0;
    const bool liquid = cat.gLiquid[itemID];
    auto pair = [&](const char *a, const char *b) { return L == QLatin1String(a) && S == QLatin1String(b); };
    return pair("CUP", "TSP") || pair("CUP", "TBS") || pair("TSP", "CUP") || pair("TSP", "TBS") ||
           pair("TBS", "CUP") || pair("TBS", "TSP") || pair("LB", "OZ") || pair("OZ", "LB") ||
           ((pair("CUP", "LB") || pair("LB", "CUP")) && weighed) ||
           ((pair("CUP", "OZ") || pair("OZ", "CUP")) && (liquid || weighed));
}

double multiplier(const Catalogue &cat, int entreeID, int itemID, int line, float servingSize,
                  float totalServings, ServingUnitMatch match)
{
    if (entreeID < 0 || entreeID > kMaxRecordID || itemID < 0 || itemID > kMaxRecordID || line < 0 ||
        line > kMaxLines)
        return 0;
    const double itemSize = num::widen(cat.gServingSize[itemID]);
    if (itemSize == 0 || totalServings == 0)
        return 0;
    const double F = unitFactor(cat, itemID, cat.gEntreeIngr(entreeID, line, 2), match);
    const double A = num::val(cat.gEntreeIngr(entreeID, line, 1));
    return (A / itemSize) * F * (num::widen(servingSize) / num::widen(totalServings));
}

// ---- Entree totals -----------------------------------------------------------

Totals sumEntree(const Catalogue &cat, int entreeID, float servingSize, float totalServings,
                 ServingUnitMatch match)
{
    Totals t;
    if (entreeID < 0 || entreeID > kMaxRecordID)
        return t;
    // The sums of the lines' shares of the records' decimals (widened), in
    // double precision: they stray from the decimals a person adds up by far
    // less than a Single's step, and are taken to those decimals when they
    // are rounded and shown (RoundTo).
    std::array<double, 3> calories{};
    std::array<double, kNutrientCount> nutrient{};
    const int lines = std::min<int>(cat.gNumIngr[entreeID], kMaxLines);
    for (int j = 1; j <= lines; ++j) {
        const int id = cat.gEntreeIngr.item(entreeID, j);
        if (id <= 0)
            continue;
        const double f = multiplier(cat, entreeID, id, j, servingSize, totalServings, match);
        // A line whose arithmetic leaves the Single range (an amount such as
        // "1e999", or one too large for the item) counts 0, as other
        // unusable lines do. Only a usable amount that the entree's serving
        // takes beyond the range makes the totals cut: an amount no Single
        // holds (stored by another program) counts nothing whatever the
        // serving.
        if (!num::fitsSingle(f)) {
            if (num::fitsSingle(num::val(cat.gEntreeIngr(entreeID, j, 1))))
                leaveOut(t, j, 0);
            continue;
        }
        std::array<double, 3> nextCalories = calories;
        std::array<double, kNutrientCount> next = nutrient;
        uint32_t beyond = 0; // the fields this line takes out of their range
        const int16_t facts[3] = {cat.gCalories[id], cat.gCaloriesFromFat[id], cat.gCaloriesFromMCT[id]};
        for (int c = 0; c < 3; ++c) {
            nextCalories[c] += facts[c] * f;
            if (!std::isfinite(nextCalories[c]))
                beyond |= kCaloriesBit << c;
        }
        for (int n = 0; n < kNutrientCount; ++n) {
            next[n] += num::widen(cat.gNutrient[n][id]) * f;
            if (!num::fitsSingle(next[n]))
                beyond |= fieldBit(Nutrient(n));
        }
        if (beyond == 0) {
            calories = nextCalories;
            nutrient = next;
        } else {
            leaveOut(t, j, beyond);
        }
    }
    // Whole calories: each sum rounded once, half up (a sum beyond the
    // 16-bit range stops at its limit, and the totals say they were cut).
    int16_t *whole[3] = {&t.calories, &t.caloriesFromFat, &t.caloriesFromMCT};
    for (int c = 0; c < 3; ++c) {
        const double rounded = RoundTo(calories[c], 0);
        t.wholeCalories[size_t(c)] = rounded;
        *whole[c] = clamp16(rounded);
        if (*whole[c] != rounded)
            t.cut.fields |= kCaloriesBit << c;
    }
    t.nutrient = nutrient;
    return t;
}

int shownDigits(Nutrient n)
{
    return (n == nFat || n == nSatFat || n == nFiber || n == nSugars) ? 1 : 0;
}

double shownValue(const Totals &t, Nutrient n)
{
    return RoundTo(t.nutrient[n], shownDigits(n));
}

StoredTotals::StoredTotals(const Totals &summed)
    : m_calories(summed.calories), m_caloriesFromFat(summed.caloriesFromFat) // whole numbers already
{
    for (int n = 0; n < kNutrientCount; ++n)
        m_nutrient[size_t(n)] = shownValue(summed, Nutrient(n));
}

QVector<std::pair<QString, QString>> savedFields(const StoredTotals &t)
{
    // The order in which the editor writes them.
    static const Nutrient order[] = {nSodium,  nFat,      nSatFat,  nProtein,     nCarbs,  nFiber,
                                     nSugars,  nCholesterol, nPotassium, nVitA,   nVitB,   nVitB12,
                                     nVitC,    nVitD,     nCalcium, nFolate,      nIron,   nRiboflavin,
                                     nZinc,    nMagnesium, nThiamin, nNiacin,     nPhosphorous, nCopper};
    QVector<std::pair<QString, QString>> out;
    out.push_back({QStringLiteral("Calories"), num::str(int(t.calories()))});
    out.push_back({QStringLiteral("Calories from Fat"), num::str(int(t.caloriesFromFat()))});
    for (Nutrient n : order)
        out.push_back({QString::fromLatin1(kNutrientField[n]), num::strD(t.nutrient(n))});
    return out;
}

namespace {

// Why entree entreeID cannot store totals cut as `cut` says, naming the
// entree by its title and the first of `fields` beyond its range (the
// calorie totals first, then the nutrients in the editor's order), or
// else the first line left out.
QString cutRefusal(const Catalogue &cat, int entreeID, const Cut &cut, uint32_t fields)
{
    const QString title = cat.gName[entreeID];
    static const std::pair<uint32_t, const char *> calorieBoxes[] = {
        {kCaloriesBit, "Calories"}, {kFatCaloriesBit, "Fat Calories"}, {kMctCaloriesBit, "Calories from MCT"}};
    auto field = [&](const QString &box, num::Field kind) {
        return QStringLiteral("One serving of the entree \"%1\" would come to a \"%2\" total beyond what that "
                              "field holds (%3).")
            .arg(title, box, num::range(kind));
    };
    const uint32_t named = cut.fields & fields;
    for (const auto &[bit, box] : calorieBoxes)
        if (named & bit)
            return field(QString::fromLatin1(box), num::Field::Integer);
    for (int n = 0; n < kNutrientCount; ++n)
        if (named & fieldBit(Nutrient(n)))
            return field(QString::fromLatin1(kNutrientBox[size_t(n)].caption), num::Field::Single);
    return QStringLiteral("One serving of the entree \"%1\" would take more of its line %2 (\"%3\") than a "
                          "number holds (%4).")
        .arg(title)
        .arg(cut.line)
        .arg(cat.gEntreeIngr(entreeID, cut.line, 3), num::range(num::Field::Single));
}

} // namespace

StoredTotals recount(const Catalogue &cat, int entreeID, uint32_t fields, const RecountAdvice &advice)
{
    if (entreeID < 0 || entreeID > kMaxRecordID)
        return StoredTotals(Totals{});
    const Totals t = sumEntree(cat, entreeID, cat.gServingSize[entreeID], float(cat.gServings[entreeID]));
    // A total the caller stores that its field cannot hold.
    if (t.cut.fields & fields)
        throw TotalsRefused(cutRefusal(cat, entreeID, t.cut, fields) + QStringLiteral("  ") + advice.field);
    // A line left out would be missing from every total; the first field
    // it took beyond its range, stored or not, tells why.
    if (t.cut.line != 0)
        throw TotalsRefused(cutRefusal(cat, entreeID, t.cut, kAllFields) + QStringLiteral("  ") + advice.line);
    return StoredTotals(t);
}

void storeTotals(Catalogue &cat, int entreeID, const StoredTotals &s, uint32_t fields)
{
    if (entreeID < 0 || entreeID > kMaxRecordID)
        return;
    if (fields & kCaloriesBit)
        cat.gCalories[entreeID] = s.calories();
    if (fields & kFatCaloriesBit)
        cat.gCaloriesFromFat[entreeID] = s.caloriesFromFat();
    for (int n = 0; n < kNutrientCount; ++n)
        if (fields & fieldBit(Nutrient(n)))
            cat.gNutrient[size_t(n)][entreeID] = float(s.nutrient(Nutrient(n)));
}

} // namespace recipe
