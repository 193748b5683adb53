/*
 * Shared arithmetic of the planner exports: an item's quantity over some days, the days answer
 * read as a whole number, and the message naming foods left out.
 */
#include "day_export.h"
#include "platform/numbers.h"

#include <algorithm>

namespace handover {

float dayQuantity(const Catalogue &cat, const FoodSlotData &item, double servings, int days)
{
    double q = servings * days;
    // An entree hands over recipes: servings 2 on 3 days, with serving size 4 and perm serving 8,
    // give 2 × 3 × 4 / 8 = 3. Position and ID are clamped into the record range before they index.
    if (item.kind == 2) {
        const int id = cat.gAlphaID[size_t(std::clamp<int>(item.pos, 0, kMaxRecordID))];
        const double perm = item.permServing == 0 ? 1 : num::widen(item.permServing);
        q = q * num::widen(cat.gServingSize[size_t(std::clamp(id, 0, kMaxRecordID))]) / perm;
    }
    return float(num::snap(q));
}

float groceryQuantity(const Catalogue &cat, const FoodSlotData &item, float servings, int days)
{
    return dayQuantity(cat, item, num::widen(servings), days);
}

std::optional<int> readDays(const QString &answer)
{
    if (answer.isEmpty() || !num::isNumber(answer))
        return std::nullopt;
    const double v = num::val(answer);
    if (!num::fitsInteger(v))
        return std::nullopt;
    return int(num::toInteger(v));
}

QString notAddedMessage(const QStringList &names)
{
    return QStringLiteral("Every grocery row up to 50 is taken, so these foods were not added:\n") +
           names.join(QStringLiteral("\n"));
}

} // namespace handover
