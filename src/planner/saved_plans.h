#pragma once
// The saved meal plans: rows of the "Custom Menus" table, read through the
// "Alphabetized Meal List" query into the shared memory copy.
#include "catalogue/state.h"

// Reads every plan into st.plans (at most its 100 plans; rows beyond them
// are not read). Throws db::Error; the memory copy is then left empty.
void ReadSavedPlans(AppState &st);

// One slot of a plan being saved.
struct PlanSlot {
    bool ticked = false;
    float servings = 0;   // the number in the slot's servings text
    int16_t target = 0;   // record ID of the slot's food
    FoodSlotData data;
};

// Appends the plan as one row of "Custom Menus" (title and the ticked
// slots; the others keep the table's defaults) and then adds it to the
// memory copy as plan gMenuCount + 1, whose number it returns. Throws
// db::Error, in which case neither the table nor the memory copy changed.
// The caller makes sure the memory copy has room.
int SavePlanRow(AppState &st, const QString &title, const std::vector<PlanSlot> &rows);
