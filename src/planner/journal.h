#pragma once
// The daily journal: the day as planned on the first sheet of a workbook,
// the date, each meal's ticked slots as lines of text and the day's totals.
#include "catalogue/catalogue.h"
#include "catalogue/state.h"
#include "day_totals.h"
#include "platform/workbook.h"

#include <QString>
#include <vector>

struct JournalSlot {
    bool ticked = false;
    QString servings;
    FoodSlotData data;
};

// The totals as the window shows them (texts), and the unrounded vitamin
// and mineral percentages.
struct JournalTotals {
    QString calories, proteinPct, carbPct, fatPct, mctPct, satFat, cholesterol, sodium, potassium, fiber, sugars;
    std::array<QString, kVitaminCount> vitamins; // as the window shows them
    // False when some total of the day is beyond what a Single holds: the
    // window leaves those boxes empty, and so does the journal their cells
    // (an empty box of a day that holds reads as 0).
    bool held = true;
};

// slots: index 1..27 (element 0 unused). dateText: the date as the system
// writes a short date.
void WriteJournal(wb::Sheet &sheet, const Catalogue &cat, const std::vector<JournalSlot> &rows,
                  const JournalTotals &totals, const QString &dateText);
