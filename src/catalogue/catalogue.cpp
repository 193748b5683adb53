#include "catalogue.h"

const std::array<const char *, kNutrientCount> kNutrientField = {
    "Fat", "Saturated Fat Grams", "Total Carbohydrates grams", "Protein grams", "Fiber Grams",
    "Sugars grams", "Cholesterol Grams", "Sodium Grams", "Potassium Grams", "Vitamin A percentage",
    "Vitamin B percentage", "Vitamin B12 percentage", "Vitamin C percentage", "Vitamin D percentage",
    "Calcium percentage", "Folate percentage", "Iron percentage", "Riboflavin percentage",
    "Zinc Percentage", "Magnesium Percentage", "Thiamin Percentage", "Niacin Percentage",
    "Phosporous Percentage", "Copper Percentage"};

const std::array<const char *, kEntreeCats + 1> kEntreeCatField = {
    "", "Entree Beef", "Entree Chicken", "Entree Seafood", "Entree Pork", "Entree Starchy Carb",
    "Entree Lean Carb", "Entree Soup", "Entree Breakfast", "Entree Desert", "Entree Unhealthy",
    "Entree Appetizer", "Entree Drink", "Entree Bread", "Entree Misc"};

const std::array<const char *, 7> kEquipmentField = {"Crock Pot", "Nu Wave", "Foreman", "Marinade",
                                                     "Stove", "Oven", "Microwave"};

const std::array<const char *, 6> kFoodCategoryName = {
    "Other", "Meat, Egg, Fish, or Dairy", "Bread, Grain, Flour, Cereal, Beans, or Rice",
    "Fruit or Vegetable", "Oil, Nuts, Butter, or Fat", "Liquids, Juice, Soup, Dressing, or Sauce"};

static const QString kEmpty;

QString &EntreeLines::operator()(int id, int line, int part)
{
    auto &p = m_lines.at(id);
    if (!p)
        p = std::make_unique<Lines>();
    return p->at(line).at(part);
}

const QString &EntreeLines::operator()(int id, int line, int part) const
{
    const auto &p = m_lines.at(id);
    return p ? p->at(line).at(part) : kEmpty;
}

void Catalogue::rebuildEntreeLabel(int id)
{
    gEntreeLabel[id] = gName[id] + QStringLiteral(" (") + gGrade[id][1] + QStringLiteral(", ") + gGrade[id][2] +
                       QStringLiteral(") - ") + QString::number(gDaysSince[id]) + QStringLiteral(" days");
}
