#include "day_export.h"
#include "platform/numbers.h"

#include <algorithm>

namespace handover {

namespace {
template <typename Real> Real quantity(const Catalogue &cat, const FoodSlotData &item, Real servings, int days)
{
    const Real q = servings * Real(days);
    if (item.kind != 2)
        return q;
    const int id = cat.gAlphaID[size_t(std::clamp<int>(item.pos, 0, kMaxRecordID))];
    const Real perm = item.permServing == 0 ? Real(1) : Real(item.permServing);
    return q * Real(cat.gServingSize[size_t(std::clamp(id, 0, kMaxRecordID))]) / perm;
}
} // namespace

float groceryQuantity(const Catalogue &cat, const FoodSlotData &item, float servings, int days)
{
    return quantity(cat, item, servings, days);
}

float dayQuantity(const Catalogue &cat, const FoodSlotData &item, double servings, int days)
{
    return float(quantity(cat, item, servings, days));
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
