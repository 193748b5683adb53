/*
 * Defines the caption arrays the header declares, indexed by box number with an empty [0].
 */
#include "entree_boxes.h"

const std::array<const char *, 15> kCategoryBoxCaption = {
    "",           "Beef Dish?",  "Chicken / Turkey Dish?", "Seafood Dish?", "Pork Dish?",
    "Starchy Carb side dish?", "Lean, Fibrous Carb side?", "Soup Dish?", "Breakfast Dish?", "Desert?",
    "Unhealthy?", "Appetizer?", "Drink?", "Bread?", "Misc?"};

const std::array<const char *, 8> kEquipmentBoxCaption = {
    "", "Crock Pot?", "Nu Wave?", "Grilll/ Foreman?", "Marinade / Refrigerate?", "Stove?", "Oven?", "Microwave?"};
