/*
 * Holds the multi-recipe choice and answers the ingredient question over it. add fills slots 1 to
 * 6 in order. SearchableIngredients gathers the item ids of every chosen recipe's lines into a
 * set, then lists the ingredients found there in ingredient-list order. SearchResults takes one
 * id, walks the same recipes and lines again, and formats each matching line through
 * SearchAmountText, tagged with the recipe's multiple.
 */
#include "multitask.h"

#include "recipe_lines.h"
#include "catalogue/catalogue.h"
#include "platform/numbers.h"

#include <QSet>

bool MultiTaskChoice::add(int pos, float mult)
{
    // Once six recipes are chosen, the choice stays as it is. Slot 0 is never written.
    if (full())
        return false;
    recipePos[nextSlot] = pos;
    multiple[nextSlot] = mult;
    ++nextSlot;
    return true;
}

EntryList SearchableIngredients(const Catalogue &cat, const MultiTaskChoice &choice)
{
    QSet<int> used;
    for (int r = 1; r <= choice.count(); ++r) {
        const int id = cat.gAlphaID[choice.recipePos[r]];
        const int n = std::clamp<int>(cat.gNumIngr[id], 0, kMaxLines);
        for (int j = 1; j <= n; ++j)
            if (const int item = LineItemID(cat, id, j))
                used.insert(item);
    }
    EntryList out;
    // The loop walks list positions rather than the set. This gives list order and one entry per
    // ingredient, and it drops any id found outside the ingredient positions.
    for (int pos = kFirstIngrPos; pos <= cat.gLastIngrPos; ++pos) {
        const int id = cat.gAlphaID[pos];
        if (used.contains(id))
            out.push_back({cat.gName[id], int16_t(pos)});
    }
    return out;
}

QString SearchAmountText(const QString &amount, const QString &unit)
{
    static const char *const kWords[] = {"", "One ", "Two ", "Three ", "Four ", "Five ",
                                         "Six ", "Seven ", "Eight ", "Nine "};
    // A unit that starts with a digit from 1 to 9 is a counted unit. With the unit "12-oz cans",
    // the amount "2" gives "Two 12-oz cans" and "2.5" gives "[2.5]   12-oz cans". An amount below
    // 1, such as "0.5", falls through to the plain form. The empty entry of kWords is never
    // reached.
    const bool countedUnit = !unit.isEmpty() && unit[0] >= u'1' && unit[0] <= u'9';
    if (countedUnit && num::val(amount) >= 1) {
        if (amount.size() == 1 && amount[0] >= u'1' && amount[0] <= u'9')
            return QLatin1String(kWords[amount[0].unicode() - '0']) + unit;
        return QLatin1Char('[') + amount + QStringLiteral("]   ") + unit;
    }
    return amount + QLatin1Char(' ') + unit;
}

QStringList SearchResults(const Catalogue &cat, const MultiTaskChoice &choice, int id)
{
    QStringList out;
    for (int r = 1; r <= choice.count(); ++r) {
        const int rec = cat.gAlphaID[choice.recipePos[r]];
        const int n = std::clamp<int>(cat.gNumIngr[rec], 0, kMaxLines);
        for (int j = 1; j <= n; ++j) {
            // This is an exact id comparison, so the spice pairs used by the finder do not apply
            // here.
            if (cat.gEntreeIngr.item(rec, j) != id)
                continue;
            const QString t = SearchAmountText(cat.gEntreeIngr(rec, j, 1), cat.gEntreeIngr(rec, j, 2));
            // This is an exact float comparison. The amount text is never scaled, and only the
            // prefix shows the multiple. For example, a multiple of 1.5 gives "Name: (1.5X ) 2
            // cup".
            if (choice.multiple[r] == 1.0f)
                out << cat.gName[rec] + QStringLiteral(": ") + t;
            else
                out << cat.gName[rec] + QStringLiteral(": (") + num::str(choice.multiple[r]) + QStringLiteral("X ) ") + t;
        }
    }
    return out;
}
