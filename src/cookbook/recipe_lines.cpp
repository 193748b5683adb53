#include "recipe_lines.h"

#include "catalogue/catalogue.h"
#include "catalogue/textproc.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

struct Fraction {
    const char *text;
    double value;
};

// Kitchen fractions as the entree editor writes them, with the values the
// multiplier reads for them (0.33, not a third).
constexpr Fraction kFractions[] = {
    {"1/8", 0.125},   {"1/7", 0.143},   {"1/6", 0.167},   {"1/5", 0.2},     {"1/4", 0.25},
    {"1/3", 0.33},    {"1/2", 0.5},     {"2/3", 0.67},    {"3/4", 0.75},    {"1-1/4", 1.25},
    {"1-1/3", 1.33},  {"1-1/2", 1.5},   {"1-2/3", 1.67},  {"1-3/4", 1.75},  {"2-1/4", 2.25},
    {"2-1/3", 2.33},  {"2-1/2", 2.5},   {"2-2/3", 2.67},  {"2-3/4", 2.75},  {"3-1/4", 3.25},
    {"3-1/3", 3.33},  {"3-1/2", 3.5},   {"3-2/3", 3.67},  {"3-3/4", 3.75},  {"4-1/4", 4.25},
    {"4-1/3", 4.33},  {"4-1/2", 4.5},   {"4-2/3", 4.67},  {"4-3/4", 4.75},  {"5-1/4", 5.25},
    {"5-1/3", 5.33},  {"5-1/2", 5.5},   {"5-2/3", 5.67},  {"5-3/4", 5.75},  {"6-1/4", 6.25},
    {"6-1/3", 6.33},  {"6-1/2", 6.5},   {"6-2/3", 6.67},  {"6-3/4", 6.75},
};

constexpr double kPinch = 0.0625;

// Fraction of the value -> kitchen measure. The value is a decimal (snapped)
// and a fraction equal to a bound belongs to the higher bin.
QString measure(double value, const QString &rest, const QString &unit, const QString &itemName, RecipeCopy copy)
{
    const double whole = std::floor(value);
    const double frac = num::snap(value - whole);
    const bool mixed = value > 1;
    const bool tsp = unit == u"tsp";
    const QString w = num::signedStr(whole, false); // every digit, beyond a Single's seven too
    auto part = [&](const char *simple, const char *mixedPart) {
        return mixed ? w + QLatin1String(mixedPart) + rest : QLatin1String(simple) + rest;
    };

    if (frac < 0.02)
        return w + QLatin1Char(' ') + rest;
    if (frac < 0.08) {
        // Above one the whole number stays: 2.05 cups is 2 cups, not a dash.
        if (mixed)
            return w + QLatin1Char(' ') + rest;
        return QStringLiteral("Dash ") + itemName;
    }
    if (frac < 0.20)
        return part("1/8 ", "-1/8 ");
    if (frac < 0.30)
        return part("1/4 ", "-1/4 ");
    if (frac < 0.42) {
        if (!tsp)
            return part("1/3 ", "-1/3 ");
        if (!mixed && copy == RecipeCopy::Cookbook && frac >= 0.35)
            return QStringLiteral("1/4 + 1/8 ") + rest;
        return part("1/4 ", "-1/4 ");
    }
    if (frac < 0.60)
        return part("1/2 ", "-1/2 ");
    if (frac < 0.71)
        return tsp ? part("1/2 ", "-1/2 ") : part("2/3 ", "-2/3 ");
    if (frac < 0.90)
        return part("3/4 ", "-3/4 ");
    return num::strD(whole + 1) + QLatin1Char(' ') + rest;
}

// How the multiplier takes a line: shown as stored, as a pinch, or scaled
// (the rest of its text after the amount, and the scaled amount).
struct LineScale {
    enum Kind { AsStored, Pinch, Scaled } kind = AsStored;
    QString rest;
    double scaled = 0;
};

LineScale scaleOf(const LineParts &line, float multiplier, bool &changed)
{
    // The amount text ends at the first space among characters 2 to 7.
    int split = -1;
    for (int i = 1; i <= 6 && i < line.lineText.size(); ++i)
        if (line.lineText[i] == u' ') {
            split = i;
            break;
        }
    // A line the editor did not compose as "amount unit name" is shown as
    // stored rather than guessed at.
    if (split < 0)
        return {};

    QString amount = line.lineText.left(split);
    const QString rest = line.lineText.mid(split + 1);

    if (amount != line.serving) {
        changed = true;
        if (amount.contains(u'/')) {
            for (const Fraction &f : kFractions)
                if (amount == QLatin1String(f.text)) {
                    amount = num::strD(f.value);
                    break;
                }
            if (amount == line.serving)
                changed = false;
        }
    }

    if (num::isNumber(line.serving) && num::val(line.serving) == kPinch)
        return {LineScale::Pinch, rest, 0};

    const QString upper = amount.toUpper();
    const bool fromServing = !changed || upper == u"DASH" || upper == u"PINCH";
    const QString &source = fromServing ? line.serving : amount;
    // An amount the program cannot read is not multiplied.
    if (!num::isNumber(source))
        return {};
    return {LineScale::Scaled, rest, num::val(source) * num::widen(multiplier)};
}

} // namespace

QString ScaleLine(const LineParts &line, float multiplier, RecipeCopy copy, bool &changed)
{
    if (multiplier == 1.0f)
        return line.lineText;
    const LineScale l = scaleOf(line, multiplier, changed);
    if (l.kind == LineScale::Pinch)
        return QStringLiteral("Pinch ") + line.itemName;
    // Nor is one whose multiple no number holds.
    if (l.kind == LineScale::AsStored || !std::isfinite(l.scaled))
        return line.lineText;
    return measure(num::snap(l.scaled), l.rest, line.unit, line.itemName, copy);
}

namespace {
double servings(const Catalogue &cat, int id, float multiplier);

// Whether a Single holds what the multiplier makes of the entree at list
// position pos: its servings and every amount of its lines it scales.
bool multipliedHeld(const Catalogue &cat, int pos, float multiplier)
{
    if (!IsEntreePos(cat, pos))
        return true;
    const int id = cat.gAlphaID[pos];
    if (!num::fitsSingle(servings(cat, id, multiplier)))
        return false;
    const int n = std::clamp<int>(cat.gNumIngr[id], 0, kMaxLines);
    for (int k = 1; k <= n; ++k) {
        const LineParts parts{cat.gEntreeIngr(id, k, 3), cat.gEntreeIngr(id, k, 1), cat.gEntreeIngr(id, k, 2),
                              QString()};
        bool changed = false;
        const LineScale l = scaleOf(parts, multiplier, changed);
        if (l.kind == LineScale::Scaled && !num::fitsSingle(l.scaled))
            return false;
    }
    return true;
}
} // namespace

float TypedMultiplier(const QString &text, const Catalogue &cat, int pos)
{
    const double v = num::val(text);
    return num::fitsSingle(v) && multipliedHeld(cat, pos, float(v)) ? float(v) : 1.0f;
}

bool UsableMultiplier(const QString &text, const Catalogue &cat, int pos)
{
    const double v = num::val(text);
    return num::fitsSingle(v) && float(v) > 0 && multipliedHeld(cat, pos, float(v));
}

int LineItemID(const Catalogue &cat, int id, int line)
{
    // A line without a usable item shows record 0's (empty) name.
    return std::max(cat.gEntreeIngr.item(id, line), 0);
}

QString RecordName(const Catalogue &cat, int id)
{
    return id >= 0 && id <= kMaxRecordID ? cat.gName[id] : QString();
}

QString RecordListName(const Catalogue &cat, int id)
{
    return id >= 0 && id <= kMaxRecordID ? cat.gListName[id] : QString();
}

void DetermineIngredients(const Catalogue &cat, int pos, float multiplier, RecipeCopy copy, RecipeLines &out)
{
    if (pos < 0 || pos > kMaxRecordID)
        return;
    const int id = cat.gAlphaID[pos];
    const int n = std::clamp<int>(cat.gNumIngr[id], 0, kMaxLines);
    for (int k = 1; k <= n; ++k) {
        const int item = LineItemID(cat, id, k);
        if (copy == RecipeCopy::MultiTask)
            out.linePos[k] = cat.gAlphaPos[item];
        const LineParts parts{cat.gEntreeIngr(id, k, 3), cat.gEntreeIngr(id, k, 1), cat.gEntreeIngr(id, k, 2),
                              RecordName(cat, item)};
        bool changed = out.lineChanged[k];
        out.ingredientLine[k] = ScaleLine(parts, multiplier, copy, changed);
        out.lineChanged[k] = changed;
    }
}

namespace {
// The recipe's servings times the multiplier, as their decimals work out.
double servings(const Catalogue &cat, int id, float multiplier)
{
    // Summing elsewhere treats a serving size of 0 as 1; so does the label.
    const double size = cat.gServingSize[id] == 0.0f ? 1.0 : num::widen(cat.gServingSize[id]);
    return cat.gServings[id] * num::widen(multiplier) / size;
}
} // namespace

QString CookbookServings(const Catalogue &cat, int id, float multiplier)
{
    return num::strD(CutTo(servings(cat, id, multiplier), 2)) + QStringLiteral(" Servings");
}

QString MultiTaskServings(const Catalogue &cat, int id, float multiple)
{
    return num::strD(num::snap(servings(cat, id, multiple))) + QStringLiteral(" Servings");
}

QString JoinedInstructions(const Catalogue &cat, int id)
{
    QString out;
    for (int k = 1; k <= 5; ++k) {
        const QString &part = cat.gInstructions[id][k];
        if (part != u"0")
            out += part;
    }
    return out;
}

bool HasEntrees(const Catalogue &cat) { return cat.gLastEntreePos >= kFirstEntreePos; }

bool IsEntreePos(const Catalogue &cat, int pos) { return pos >= kFirstEntreePos && pos <= cat.gLastEntreePos; }
