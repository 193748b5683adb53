#pragma once
// The arithmetic and answers the exports to the grocery planner share:
// the quantity an item hands over, the days answer, the message naming the
// foods no grocery row could take.
#include "catalogue/catalogue.h"
#include "catalogue/state.h"

#include <QStringList>
#include <optional>

namespace handover {

// Quantity of an item eaten on `days` days at `servings` servings: a
// single food hands over servings x days; an entree the recipes it takes,
// servings x days x serving size / perm serving (a perm serving of 0 counts
// as 1). Worked out from the decimals and held as a Single, so that "0.27"
// on 3 days hands over 0.81. The day's slots pass the value of their
// servings text, the week's items their stored servings.
float dayQuantity(const Catalogue &cat, const FoodSlotData &item, double servings, int days);
float groceryQuantity(const Catalogue &cat, const FoodSlotData &item, float servings, int days);

// A days answer as a 16-bit whole number (half to even); none for a
// cancelled answer, text that is no number, or a number beyond 16 bits.
std::optional<int> readDays(const QString &answer);

// The one message after an export that names the foods not added.
QString notAddedMessage(const QStringList &names);

} // namespace handover
