/*
 * Builds entree lists in list-position order from the catalogue, each entry holding the entree's
 * name and list position, and defines the category items and the box caption tables.
 */
#include "entree_lists.h"

#include "catalogue/catalogue.h"

const std::array<const char *, 16> kCategoryItems = {
    "",           "Beef Dish", "Chicken/Turkey Dish", "Seafood Dish", "Pork Dish", "Starchy Carb Side Dish",
    "Lean, Fibrous Carb Side Dish", "Soup", "Breakfast", "Desert", "Unhealthy", "Appetizers", "Drinks",
    "Breads",     "Misc.",     "Crock Pot"};

const std::array<const char *, 15> kCategoryBoxCaption = {
    "",           "Beef Dish?",  "Chicken / Turkey Dish?", "Seafood Dish?", "Pork Dish?",
    "Starchy Carb side dish?", "Lean, Fibrous Carb side?", "Soup Dish?", "Breakfast Dish?", "Desert?",
    "Unhealthy?", "Appetizer?", "Drink?", "Bread?", "Misc?"};

const std::array<const char *, 8> kEquipmentBoxCaption = {
    "", "Crock Pot?", "Nu Wave?", "Grilll/ Foreman?", "Marinade / Refrigerate?", "Stove?", "Oven?", "Microwave?"};

QVector<EntreeEntry> AllEntrees(const Catalogue &cat)
{
    QVector<EntreeEntry> out;
    // The reservation is never below zero, so an empty cookbook reserves nothing.
    out.reserve(std::max(0, cat.gLastEntreePos - kFirstEntreePos + 1));
    for (int pos = kFirstEntreePos; pos <= cat.gLastEntreePos; ++pos)
        out.push_back({cat.gName[cat.gAlphaID[pos]], pos});
    return out;
}

QVector<EntreeEntry> EntreesOfCategory(const Catalogue &cat, int c)
{
    QVector<EntreeEntry> out;
    for (int pos = kFirstEntreePos; pos <= cat.gLastEntreePos; ++pos) {
        const int id = cat.gAlphaID[pos];
        // Item 15 uses the crock-pot flag; any other c must be a category 1..kEntreeCats, so an
        // out-of-range c gives an empty list.
        const bool in = c == kCrockPotItem ? cat.gCrockPot[id] : (c >= 1 && c <= kEntreeCats && cat.gEntreeCat[id][c]);
        if (in)
            out.push_back({cat.gName[id], pos});
    }
    return out;
}
