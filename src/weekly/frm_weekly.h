#pragma once
// The weekly meal planner: a one-meal planner of seven food slots with its
// totals on the left, filled through the food picker; the saved meals of
// one meal type with their days on the right; the weekly menu.
#include "app/form.h"
#include "app/help_menu.h"
#include "planner/day_totals.h"
#include "planner/export_targets.h"
#include "planner/food_picker.h"
#include "platform/workbook.h"

#include <QMap>
#include <array>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

class frmWeekly : public Form, public RecipeSlotRowsHost<7>, public WeekMealListTarget {
    Q_OBJECT
public:
    explicit frmWeekly(AppState &st);

    // Left side.
    void Clear();
    void SumEmUp();
    void ZeroThemOut();
    void Enable(int count, int slot, int step);

    // Right side.
    void ShowMeals(int mealType);
    void ClearRightSide();
    void EraseAllListings();
    // Sets the text of the meal list as code does (raising its Change).
    void setSelectMealText(const QString &text) override;
    void CloseMe();

    // Weekly menu.
    void WriteForm();
    // The week to the grocery planner.
    void ExportGP();

    // PickerHost.
    int currentSlot() const override { return m_currentSlot; }
    FoodSlotData &slotData(int i) override { return m_slot[size_t(i)]; }
    void sumAfterPick() override { SumEmUp(); }
    void enable(int count, int slot, int step) override;

    // Controls (besides the slots').
    QMap<QString, QLineEdit *> totalBox; // by name: "txtCalories" ...
    FoodPicker *picker = nullptr;
    QComboBox *cboSelectMeal = nullptr, *cboSelectSave = nullptr;
    QGroupBox *fraAdd = nullptr;
    std::array<QPushButton *, 2> cmdSave{};
    std::array<QRadioButton *, 8> optItem{};
    std::array<QLineEdit *, 8> txtDays{};
    QMenu *Menu0 = nullptr, *Menu1 = nullptr, *Menu2 = nullptr;
    QVector<QAction *> mnu0, mnu1;
    HelpMenu mnu2;

    MealTotals mealTotals;
    wb::Workbook lastMenu; // the sheet written last
    int currentMealType() const { return m_mealType; }

    static const char *const kPromptIdle, *const kPromptSlot, *const kPromptPanel;

protected:
    void closeBox() override { CloseMe(); }

private:
    void buildWindow();
    // Tab follows the screen: the slots on the left, the food picker under
    // them (a ticked slot's next step), then the saved meals on the right.
    void orderTabs();
    void buildMenus();
    void load();
    QLineEdit *box(const char *name) const { return totalBox.value(QString::fromLatin1(name)); }
    void setDaysBox(int entry, const QString &text); // with the days check still
    // No day box is being typed in any longer (the program wrote them).
    void settleDays();
    void selectNoMeal();
    // "Save as New" saves into the current meal type: when that is no longer
    // the one the save list shows, the list asks again and the button waits.
    void keepSaveChoiceTrue();

    void chkItemClick(int i);
    void cmdSaveClick(int index);
    void txtDaysChange(int index);
    void txtDaysLeave(int index);
    void optItemClick(int index);
    void cboSelectMealClick(int index);
    void cboSelectMealChange();
    void cboSelectSaveClick(int index);
    void mnu1Click(int index);

    std::array<FoodSlotData, kSlots + 1> m_slot{};
    int m_currentSlot = 0;
    int m_mealType = 0;
    // The days a saved meal had, and whether it was present, before the
    // user began typing in its day box: what a refused entry gives back.
    // Typing begins with the first change the user makes after the program
    // last wrote the box or the user last left it.
    struct DaysBeforeTyping {
        bool typing = false;
        int16_t days = 0;
        bool used = false;
    };
    std::array<DaysBeforeTyping, 8> m_daysBefore{};
    QButtonGroup *m_itemGroup = nullptr;
};
