#pragma once
// The saved meal plans: rows of the "Custom Menus" table, read through the
// "Alphabetized Meal List" query into the shared memory copy.
#include "catalogue/state.h"

// Reads every plan into st.plans (at most its 100 plans; rows beyond them
// are not read). Throws db::Error; the memory copy is then left empty.
void ReadSavedPlans(AppState &st);
