/*
 * Lays a RecipeCard onto the first sheet of a new workbook. The name, grades and times go in
 * column A. The ingredient lines go down column C from row 4, and the ticked category and
 * equipment captions go down column A from row 10. A block of servings, nutrition and instructions
 * follows, shifted down when those lists run long. Fonts, merges, column widths and page setup
 * come last.
 */
#include "recipe_card.h"

#include "entree_boxes.h"
#include "catalogue/textproc.h"
#include "platform/numbers.h"

QString CutToTenths(const QString &text) { return num::strD(RoundTo(num::val(text), 1)); }

namespace {
// Removes exactly one trailing character, so a caption of one character becomes empty.
QString withoutLastChar(const char *caption)
{
    QString s = QString::fromLatin1(caption);
    s.chop(1);
    return s;
}
} // namespace

wb::Workbook RecipeWorkbook(const RecipeCard &card)
{
    wb::Workbook book;
    wb::Sheet &s = book.sheet(1);

    s.setValue(QStringLiteral("A1"), card.name);
    s.setValue(QStringLiteral("A3"), QStringLiteral("Grades"));
    s.setValue(QStringLiteral("A4"), card.grade1 + QStringLiteral("  ") + card.grade2);
    s.setValue(QStringLiteral("A6"), QStringLiteral("Prep Time = ") + card.prepTime + QStringLiteral(" min"));
    s.setValue(QStringLiteral("A7"), QStringLiteral("Total Time = ") + card.totalTime + QStringLiteral(" min"));
    s.setValue(QStringLiteral("A9"), QStringLiteral("Classification"));
    s.setValue(QStringLiteral("C3"), QStringLiteral("Ingredients"));
    for (const char *cell : {"A1:C1", "A3", "A9", "C3"})
        s.setBold(QString::fromLatin1(cell));

    // Lines are capped at 24, which fills rows 4 to 27 and ends just above the row 28 block.
    const int lines = std::min<int>(int(card.lines.size()), 24);
    for (int k = 1; k <= lines; ++k)
        s.setValue(k + 3, 3, card.lines[k - 1]);

    // r starts on the Classification header, and the pre-increment puts the first ticked category
    // on row 10. After the categories, r += 2 leaves one blank row before the equipment header.
    int r = 9;
    for (int k = 1; k <= 14; ++k)
        if (card.category[k])
            s.setValue(++r, 1, withoutLastChar(kCategoryBoxCaption[k]));
    r += 2;
    s.setValue(r, 1, QStringLiteral("Cooking Equipment"));
    s.setBold(QStringLiteral("A%1").arg(r));
    for (int k = 1; k <= 7; ++k)
        if (card.equipment[k])
            s.setValue(++r, 1, withoutLastChar(kEquipmentBoxCaption[k]));

    // The servings, nutrition and instruction blocks start at row 28, or two
    // rows below the lists where these reach row 27.
    const int d = r >= 27 ? r + 2 - 28 : 0;
    // Here is how d is worked out. With all 14 categories and all 7 equipment boxes ticked, r ends
    // at 9+14+2+7 = 32, so d = 6 and the servings land on row 34. When r ends at 26, d is 0 and
    // the block stays at row 28. Every cell of the block is addressed through at, so one shift
    // moves them all.
    auto at = [d](const char *col, int row) { return QStringLiteral("%1%2").arg(QLatin1String(col)).arg(row + d); };
    // Only the gram and milligram values are cut to tenths. The calories and fat calories are
    // written as given.
    auto t = [](const QString &text) { return CutToTenths(text); };
    s.setValue(at("A", 28), card.servings);
    s.setValue(at("A", 29), QStringLiteral("Calories = ") + card.calories);
    s.setValue(at("A", 30), QStringLiteral("Fat Calories = ") + card.fatCalories);
    s.setValue(at("C", 29), QStringLiteral("Protein = ") + t(card.protein) + QStringLiteral(" g"));
    s.setValue(at("C", 30), QStringLiteral("Carbs = ") + t(card.carbs) + QStringLiteral(" g"));
    s.setValue(at("C", 31), QStringLiteral("Fat = ") + t(card.totalFat) + QStringLiteral(" g"));
    s.setValue(at("C", 32), QStringLiteral("Sat. Fat = ") + t(card.satFat) + QStringLiteral(" g"));
    s.setValue(at("E", 29), QStringLiteral("Fiber = ") + t(card.fiber) + QStringLiteral(" g"));
    s.setValue(at("E", 30), QStringLiteral("Sugar = ") + t(card.sugars) + QStringLiteral(" g"));
    s.setValue(at("E", 31), QStringLiteral("Sodium = ") + t(card.sodium) + QStringLiteral(" mg"));
    s.setValue(at("E", 32), QStringLiteral("Cholesterol = ") + t(card.cholesterol) + QStringLiteral(" mg"));
    s.setValue(at("E", 33), QStringLiteral("Potassium = ") + t(card.potassium) + QStringLiteral(" mg"));
    s.setValue(at("A", 35), card.instructions);
    // Only the servings cell is bold in the lower block.
    s.setBold(at("A", 28));

    s.setColumnWidth(QStringLiteral("A"), 18);
    s.setColumnWidth(QStringLiteral("B"), 3.29);
    s.setColumnWidth(QStringLiteral("C"), 17.71);

    // Title: Arial 20 bold, centred across A1:H1.
    s.setFont(QStringLiteral("A1:H1"), QStringLiteral("Arial"), 20, true);
    s.setHAlign(QStringLiteral("A1:H1"), wb::HAlign::Center);
    s.setVAlign(QStringLiteral("A1:H1"), wb::VAlign::Bottom);
    s.merge(QStringLiteral("A1:H1"));
    s.setRowHeight(1, 27); // room for the 20-point title


    // Instructions: one block, wrapped, from the top.
    const QString instructions = at("A", 35) + u':' + at("H", 51);
    s.setHAlign(instructions, wb::HAlign::General);
    s.setVAlign(instructions, wb::VAlign::Top);
    s.setWrap(instructions);
    s.merge(instructions);

    // Printed on pages one sheet wide, so no instruction text is cut off.
    s.pageSetup().orientation = wb::Orientation::Portrait;
    s.pageSetup().fitWidth = 1;
    s.pageSetup().fitHeight = 0;
    return book;
}
