#pragma once
// The printable recipe card: the entree shown in the cookbook, laid out on
// the first sheet of a new workbook.
#include "platform/workbook.h"

#include <QString>
#include <QStringList>
#include <array>

// What the card takes from the cookbook as it stands: the ingredient lines
// as the window shows them (scaled by the multiplier in use) and the
// window's texts, so servings and amounts agree.
struct RecipeCard {
    QString name;
    QStringList lines; // shown line texts, at most 24
    QString grade1, grade2;
    QString prepTime, totalTime;
    std::array<bool, 15> category{};  // [1..14] ticked category boxes
    std::array<bool, 8> equipment{};  // [1..7] ticked equipment boxes
    QString servings;                 // "6 Servings"
    QString calories, fatCalories, protein, carbs, totalFat, satFat, fiber, sugars, sodium, cholesterol,
        potassium;
    QString instructions;
};

// A nutrient text cut (not rounded) to one decimal: "12.38" -> "12.3",
// "" -> "0".
QString CutToTenths(const QString &text);

wb::Workbook RecipeWorkbook(const RecipeCard &card);
