#pragma once
// What the daily and weekly planners' exports call on the windows they fill,
// without linking those windows: the grocery planner takes items one by one,
// the weekly planner shows a meal type through its meal list.
#include "catalogue/state.h"

#include <QString>

class GroceryImportTarget {
public:
    // Adds quantity to the first ticked row holding item.pos, else fills the
    // first free row the hand-over buffer reaches. Returns false when no row
    // can take the item. quantity: recipes of an entree, servings of a food.
    virtual bool ImportItem(const FoodSlotData &item, float quantity) = 0;

protected:
    ~GroceryImportTarget() = default;
};

class WeekMealListTarget {
public:
    // Sets the text of the meal list as code does (raising its Change).
    virtual void setSelectMealText(const QString &text) = 0;

protected:
    ~WeekMealListTarget() = default;
};
