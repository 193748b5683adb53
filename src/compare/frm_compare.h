#pragma once
// The comparison planner: two listings of up to seven foods side by side,
// each with its nutrition totals and calorie shares, filled through the
// food picker or from an example meal, and sent into one meal of the daily
// planner.
#include "app/form.h"
#include "app/help_menu.h"
#include "listing_export.h"
#include "planner/day_totals.h"
#include "planner/food_picker.h"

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

class frmCompare : public Form, public RecipeSlotRowsHost<compare::kRows> {
    Q_OBJECT
public:
    static constexpr int kRows = compare::kRows;
    explicit frmCompare(AppState &st);

    // Procedures of the window (the picker and the example meals call them).
    void Clear(int side);
    void SumEmUp(int side);
    void ZeroThemOut(int side);
    void FillInTheBlanks(int row, float amount, int position);
    void Enable(int count, int row, int step);
    void CloseMe();

    // PickerHost.
    int currentSlot() const override { return currentRow; }
    FoodSlotData &slotData(int i) override { return row[size_t(i)]; }
    void sumAfterPick() override { SumEmUp(activeSide); }
    void enable(int count, int slot, int step) override { Enable(count, slot, step); }
    void hidePlanPanel() override;
    // The totals a row's amount enters are those of its own listing.
    bool figuresHold(Catalogue &cat, int i, const QString &servings, float permServing) override
    {
        const int first = compare::firstRowOf(compare::sideOf(i));
        return totalsHold(cat, first, first + compare::kRowsPerListing - 1, i, servings, permServing);
    }

    // Rows 1..14 (index 0 unused); their controls are the slots'.
    std::array<FoodSlotData, kRows + 1> row{}; // position, selector, yield, item name

    // Total boxes of side 1 and 2, by name ("txtCalories" ...).
    std::array<QMap<QString, QLineEdit *>, 3> totalBox;
    std::array<DayTotals, 3> sideTotals; // the working sums of each side

    std::array<QLabel *, 2> lbl1{};
    std::array<QPushButton *, 3> cmdClear{}; // 1..2
    std::array<QComboBox *, 2> cboMP{};
    QComboBox *cboKestrin = nullptr;
    QGroupBox *fraButtons = nullptr;
    QLabel *lblIntro = nullptr;
    FoodPicker *picker = nullptr;
    QMenu *MenuProgram = nullptr, *MenuOptions = nullptr, *MenuHelp = nullptr;
    QVector<QAction *> mnu0, mnu1;
    HelpMenu mnu2;

    int currentRow = 0;
    int activeSide = 1;
    int popupRow = 0;
    bool loadingPlan = false;
    int lastIngrPos = 0;

    static const char *const kCaption, *const kPromptIdle, *const kPromptRow, *const kPromptPanel;
    static const char *const kExamplePrompt, *const kMealPrompt;

protected:
    void closeBox() override { CloseMe(); }
    // The example and meal choosers act only on a choice from their open
    // list: the wheel and typing over a closed chooser choose nothing.

private:
    void buildWindow();
    QWidget *buildListing(int side, QWidget *parent);
    void buildMenus();
    void load();
    QLineEdit *box(int side, const char *name) const { return totalBox[size_t(side)].value(QString::fromLatin1(name)); }

    void chkItemClick(int i);
    void txtServingsChange(int i);
    void cmdPopUpClick(int i);
    void cboMPClick(int listing, int index);
    void cboKestrinClick();
};
