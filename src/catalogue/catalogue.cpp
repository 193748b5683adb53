#include "catalogue.h"

#include <algorithm>
#include <stdexcept>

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

void EntreeLines::set(int id, int line, int part, const QString &value)
{
    auto &lines = m_lines.at(id);
    if (line < 0 || line > kMaxLines)
        throw std::out_of_range("entree line");
    if (int(lines.size()) <= line)
        lines.resize(size_t(line) + 1);
    lines[size_t(line)].at(size_t(part)) = value;
}

QString EntreeLines::operator()(int id, int line, int part) const
{
    const auto &lines = m_lines.at(id);
    if (line < 0 || size_t(line) >= lines.size())
        return kEmpty;
    return lines[size_t(line)].at(size_t(part));
}

int EntreeLines::item(int id, int line) const
{
    bool ok = false;
    const int v = (*this)(id, line, 4).trimmed().toInt(&ok);
    return ok && v >= 0 && v <= kMaxRecordID ? v : -1;
}

void EntreeLines::reserve(int id, int count)
{
    auto &lines = m_lines.at(id);
    const size_t n = size_t(std::clamp(count, 0, kMaxLines)) + 1;
    if (lines.size() < n)
        lines.resize(n);
}

void Catalogue::rebuildEntreeLabel(int id)
{
    gEntreeLabel[id] = gName[id] + QStringLiteral(" (") + gGrade[id][1] + QStringLiteral(", ") + gGrade[id][2] +
                       QStringLiteral(") - ") + QString::number(gDaysSince[id]) + QStringLiteral(" days");
}
