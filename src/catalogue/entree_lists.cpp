/*
 * Names the entree categories the lists show and tests whether an entree belongs to one of them.
 */
#include "entree_lists.h"

const std::array<const char *, 16> kEntreeCategoryList = {
    "",           "Beef Dish", "Chicken/Turkey Dish", "Seafood Dish", "Pork Dish", "Starchy Carb Side Dish",
    "Lean, Fibrous Carb Side Dish", "Soup", "Breakfast", "Desert", "Unhealthy", "Appetizers", "Drinks",
    "Breads",     "Misc.",     "Crock Pot"};

bool inEntreeCategory(const Catalogue &cat, int id, int category)
{
    // Category 15 has no flag of its own, so it reads the crock-pot field; 0 and anything above 15
    // give false.
    if (category == kCrockPotCategory)
        return cat.gCrockPot[id];
    return category >= 1 && category <= kEntreeCats && cat.gEntreeCat[id][category];
}
