/*
 * Writes one day's plan onto a sheet: the date in A1, each meal's ticked slots as text lines in
 * column A from row 3, and a column of total labels in C with their values beside them in D.
 * WriteJournal calls WriteExportList once per meal, in slot order, with one shared row counter, so
 * each block starts where the previous one ended. Totals go through a small lambda that can skip
 * empty texts, and then the columns are fitted and the page is set to print one sheet wide.
 */
#include "journal.h"
#include "picker_logic.h"
#include "platform/numbers.h"

#include <cmath>

namespace {

// One meal's block: its title, then a line per ticked slot, then one empty row.
void WriteExportList(wb::Sheet &sheet, const Catalogue &cat, const std::vector<JournalSlot> &rows, int first,
                     int last, int &row, const QString &title)
{
    // The title goes on the current row, and each ticked slot advances the row before it writes,
    // so a meal with nothing ticked leaves its title alone.
    sheet.setValue(QStringLiteral("A%1").arg(row), title);
    for (int i = first; i <= last; ++i) {
        const JournalSlot &s = rows[size_t(i)];
        if (!s.ticked)
            continue;
        ++row;
        // s.data.pos is a list position and is mapped to the record ID through gAlphaID; every
        // catalogue lookup below uses that ID.
        const int id = cat.gAlphaID[s.data.pos];
        const QString a = num::signedStr(ShownAmount(num::val(s.servings), cat.gServingSize[id]), false);
        QString line;
        // Entrees show the serving unit and the slot's total servings; single foods show their
        // list name with the unit from unitOf.
        if (cat.isEntreeID(id))
            line = cat.gName[id] + QStringLiteral(": ") + a + u' ' + cat.gServingUnit[id] + QStringLiteral(" out of ") +
                   num::str(s.data.permServing);
        else
            line = cat.gListName[id] + QStringLiteral(": ") + a + u' ' + picker::unitOf(cat, id);
        sheet.setValue(QStringLiteral("A%1").arg(row), line);
    }
    // Skips one empty row before the next title: a title on row 3 with lines on rows 4 and 5 puts
    // the next title on row 7.
    row += 2;
}

} // namespace

void WriteJournal(wb::Sheet &sheet, const Catalogue &cat, const std::vector<JournalSlot> &rows,
                  const JournalTotals &t, const QString &dateText)
{
    sheet.setValue(QStringLiteral("A1"), QStringLiteral("Date: ") + dateText);
    int row = 3;
    WriteExportList(sheet, cat, rows, 1, 7, row, QStringLiteral("BREAKFAST"));
    WriteExportList(sheet, cat, rows, 8, 14, row, QStringLiteral("LUNCH"));
    WriteExportList(sheet, cat, rows, 15, 21, row, QStringLiteral("SUPPER"));
    WriteExportList(sheet, cat, rows, 22, 24, row, QStringLiteral("MORNING MINI-MEAL"));
    WriteExportList(sheet, cat, rows, 25, 27, row, QStringLiteral("AFTERNOON MINI-MEAL"));

    const char *labels[] = {"Totals",       "Total Calories", "Protein %",     "Carbohydrate %", "Fat %",
                            "MCT %",        "Sat Fat(g)",     "Cholesterol (mg)", "Sodium (mg)", "Potassium (mg)",
                            "Fiber (g)",    "Sugar (g)",      "Vitamin A%",    "Vitamin B6%",    "Vitamin B12%",
                            "Vitamin C%",   "Vitamin D%",     "Calcium %",     "Folate %",       "Iron %",
                            "Riboflavin %", "Zinc %",         "Magnesium %",   "Thiamine %",     "Niacin %",
                            "Phosphorous %", "Copper %"};
    // Twenty-seven labels fill C2..C28; "Totals" heads the column in C2, so the values start at D3
    // beside "Total Calories".
    for (int r = 2; r <= 28; ++r)
        sheet.setValue(QStringLiteral("C%1").arg(r), QString::fromLatin1(labels[r - 2]));
    // A box left empty beside a total no Single holds leaves its cell empty.
    auto put = [&](int r, const QString &text, bool whole) {
        // An empty text is skipped only when held is false; when the day holds, an empty box is
        // still written as the value num::val gives it.
        if (text.isEmpty() && !t.held)
            return;
        // Whole values are floored, so 12.7 becomes 12; only calories keep their fraction.
        sheet.setValue(QStringLiteral("D%1").arg(r), whole ? std::floor(num::val(text)) : num::val(text));
    };
    put(3, t.calories, false);
    const QString shown[] = {t.proteinPct, t.carbPct, t.fatPct, t.mctPct, t.satFat, t.cholesterol,
                             t.sodium,     t.potassium, t.fiber, t.sugars};
    // The ten shown totals fill D4..D13, and the vitamins continue from D14, beside the labels
    // from "Vitamin A%" on.
    int r = 4;
    for (const QString &text : shown)
        put(r++, text, true);
    for (const QString &text : t.vitamins)
        put(r++, text, true);
    sheet.autoFit(QStringLiteral("A:A"));
    sheet.autoFit(QStringLiteral("C:D"));
    // Printed on pages one sheet wide.
    sheet.pageSetup().orientation = wb::Orientation::Portrait;
    sheet.pageSetup().fitWidth = 1;
    sheet.pageSetup().fitHeight = 0;
}
