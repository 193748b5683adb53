#pragma once
// The grocery planner: up to 60 rows of entrees (a number of recipes) and
// single foods (a number of servings), filled through the food picker or
// handed over by the daily and weekly planners, turned into a shopping list
// merged across units, stored in the "GroceryList" table and written to a
// workbook sorted by store section.
#include "grocery_list.h"
#include "app/form.h"
#include "app/help_menu.h"
#include "planner/export_targets.h"
#include "planner/food_picker.h"

#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

class frmGroceryPlanner : public Form, public SlotRowsHost<grocery::kRows>, public GroceryImportTarget {
    Q_OBJECT
public:
    static constexpr int kRows = grocery::kRows;
    explicit frmGroceryPlanner(AppState &st);

    // The exports' entry point (the daily and weekly planners call it for
    // each item they hand over): adds quantity to the first ticked row that
    // holds item.pos, else fills the first unticked row (1..50) through row
    // k of the hand-over buffer, writes its servings and caption and ticks
    // it. quantity is servings of a single food, recipes of an entree
    // (item.kind 2; item.permServing is the recipe's total servings).
    // Returns false when no row could take the item.
    bool ImportItem(const FoodSlotData &item, float quantity) override;

    void Enable(int count, int row, int mode);
    void Clear();
    void CloseMe();
    void GenerateList();
    void RoundToOne();
    void UpdateDates();

    // PickerHost.
    int currentSlot() const override { return currentRow; }
    FoodSlotData &slotData(int i) override { return rows[size_t(i)]; }
    void sumAfterPick() override {}
    // A row's amount makes no totals here: its caption and its lines for the list.
    bool figuresHold(Catalogue &cat, int i, const QString &servings, float permServing) override
    {
        FoodSlotData row = rows[size_t(i)];
        row.permServing = permServing;
        return grocery::rowHolds(cat, row, servings);
    }
    void enable(int count, int slot, int step) override { Enable(count, slot, step); }

    // Controls (besides the rows').
    std::array<QWidget *, 2> fraFrame1{};
    QLabel *lblTop = nullptr, *lblExpand = nullptr;
    QGroupBox *fraButtons = nullptr;
    QPushButton *cmdView = nullptr;
    FoodPicker *picker = nullptr;
    QMenu *mnu0 = nullptr, *Menu1 = nullptr, *Menu2 = nullptr;
    QVector<QAction *> mnuProgram, mnu1;
    HelpMenu mnu2;

    // Rows' data: position, kind, yield (perm serving) and name.
    std::array<FoodSlotData, kRows + 1> rows{};
    int currentRow = 0;
    bool extraRowsShown = false;
    wb::Workbook lastList; // the sheet written last

    static const char *const kPromptIdle, *const kPromptRow, *const kPromptAmount;

protected:
    void closeBox() override { CloseMe(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildMenus();
    void load();
    void chkItemClick(int i);
    void txtServingsChange(int i);
    void cmdViewClick();
    void showPages();
    void mnu1Click(int i);
};
