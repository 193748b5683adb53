#pragma once
// The daily meal planner: one day as 27 food slots in five meals, the day's
// nutrition totals, the food picker that fills a slot, and the panels that
// load a whole plan.
#include "app/form.h"
#include "app/help_menu.h"
#include "day_totals.h"
#include "food_picker.h"
#include "platform/workbook.h"

#include <QMap>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class frmMealPlanner : public Form, public RecipeSlotRowsHost<27> {
    Q_OBJECT
public:
    explicit frmMealPlanner(AppState &st);

    // Procedures other windows and the plan loaders use.
    void FillInTheBlanks(int slot, float amount, int position);
    void emptyDayForPlan();
    void Enable(int count, int slot, int step);
    void Clear();
    void CloseMe();
    void SumEmUp();
    void ZeroThemOut();
    void SavePlan();
    void WriteJournal();
    // Another planner's hand-over (gImporting set): slot i takes buffer row
    // i and is ticked; a slot that is ticked already takes the row too.
    void importSlot(int i);
    // The Import/Export menu and the date-cooked record of the day's entrees.
    void ExportGrocery();
    void ExportWeekly();
    void UpdateDates();

    // PickerHost.
    int currentSlot() const override;
    FoodSlotData &slotData(int i) override;
    void sumAfterPick() override { SumEmUp(); }
    void enable(int count, int slot, int step) override { Enable(count, slot, step); }
    void hidePlanPanel() override;

    // Controls (besides the slots').
    std::array<QCheckBox *, 6> ckMeal{};
    std::array<QLabel *, 5> lbl1{};
    QLabel *lblIntro = nullptr;
    QMap<QString, QLineEdit *> totalBox; // by name: "txtCalories" ...
    FoodPicker *picker = nullptr;
    QGroupBox *fraButtons = nullptr;
    QComboBox *cboKestrin = nullptr, *cboCustom = nullptr;
    QPushButton *cmdCancelMealPlan = nullptr;
    QMenu *MenuProgram = nullptr, *Menu1 = nullptr, *Menu2 = nullptr, *Menu3 = nullptr;
    QVector<QAction *> mnuFile;
    QVector<QAction *> mnuDMP;
    QVector<QAction *> mnuExport;
    HelpMenu mnu2;

    DayTotals dayTotals;
    wb::Workbook lastJournal; // the sheet written last

    static const char *const kPromptIdle, *const kPromptSlot, *const kPromptPanel;

protected:
    void closeBox() override { CloseMe(); }

private:
    void buildWindow();
    void buildMenus();
    void load();
    QLineEdit *box(const char *name) const { return totalBox.value(QString::fromLatin1(name)); }

    void chkItemClick(int i);
    void ckMealClick(int k);
    void txtServingsChange(int i);
    void mnuDMPClick(int i);
    void mnuExportClick(int i);
    void cboKestrinClick();
    void cboCustomClick(int index);

    bool mealSyncing = false;
    bool mealToggling = false;
    bool planLoading = false;
    bool examplePlanChosen = false;
    int lastIngrPosAtLoad = 0; // the example plans place foods by the positions the window was loaded with
};
