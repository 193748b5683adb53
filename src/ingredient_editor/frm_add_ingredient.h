#pragma once
// The ingredient editor window: browse the ingredients in alphabetical
// order, edit every field of the shown one (saving it before every move)
// and create new ones. The logic lives in ingredient_logic.h.
#include "app/form.h"
#include "app/help_menu.h"
#include "ingredient_logic.h"

#include <QColor>
#include <array>

class NameSearch;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmAddIngredient : public Form {
    Q_OBJECT
public:
    explicit frmAddIngredient(AppState &st);

    // The editor's flags and used-in list (tests read them).
    const ingr::IngredientEditor &editor() const { return ed; }
    int gramsPerCup() const { return GramsPerCup; }

protected:
    void closeBox() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void formLoad();

    // Showing, clearing, saving.
    void Clear();
    void showingredient(int id);
    ingr::IngredientForm collectForm() const;
    void ExitRecord(int id);
    void applyMarks(const ingr::Check &check);
    void AddNewIngredient();
    void cancelAdding();

    // Navigation and returning. Every way of leaving the shown ingredient
    // saves it first. A refused save keeps it shown with what was typed
    // (false); on every way but the arrow buttons (`asking`) the user may
    // choose to leave it unsaved instead.
    bool leaveRecord(bool asking);
    bool moveTo(int id, bool asking); // false when the shown ingredient was not left
    void cboEntree_Click(int index);
    void cboSearch_Click(int index);
    void cmdMainMenu_Click();
    void mnu0_Click(int index);

    // Box rules.
    void Text1_Change(int index);
    void Text1_LostFocus(int index);
    void optKanBan_Click(int index);
    void optMayBeEaten_Click(int index);
    void txtKanBan_Change(int index);
    void txtG2C_Change();
    void Text2_Change();
    void cmdtxtHelp_Click(int index);

    // Descriptive fields.
    void cboGrocery_Click(int index);
    void cboGrocery_LostFocus();
    void cboListCategory_Click(int index);
    void cboSpecialDescription_Click(int index);
    void lookupLostFocus(bool foodCategory);
    void suggestSearchName();
    void cboMeasure_Click(int index);
    void cboValue_Click(int index);
    void chkType_Click(int index);
    void cboSI_Click(int index);

    void fillGrocery();
    void fillLookup(bool foodCategory);
    void setMark(QWidget *w, const QColor &colour);

    ingr::IngredientEditor ed;
    int16_t GramsPerCup = 0;
    bool GramsBeyondRange = false; // the grams box's grams per cup do not fit GramsPerCup
    int MayBeEaten = 1;
    int CurrentFoodType = 0;
    bool holdKanbanRules = false;
    std::array<QString, 51> HelpText;

    std::array<QLineEdit *, ingr::kBoxCount> Text1{};
    std::array<QCheckBox *, 6> chkType{};
    std::array<QRadioButton *, 3> optKanBan{}, optMayBeEaten{};
    std::array<QLineEdit *, 3> txtKanBan{};
    std::array<QComboBox *, 4> cboSI{};
    QComboBox *cboEntree = nullptr, *cboSearch = nullptr, *cboUsedIn = nullptr, *cboGrocery = nullptr,
              *cboListCategory = nullptr, *cboSpecialDescription = nullptr, *cboMeasure = nullptr,
              *cboValue = nullptr;
    QLineEdit *txtCounter = nullptr, *txtSearch = nullptr, *txtG2C = nullptr, *Text2 = nullptr;
    QPushButton *cmdFirst = nullptr, *cmdPrevious = nullptr, *cmdNext = nullptr, *cmdLast = nullptr,
                *cmdSearch = nullptr, *cmdMainMenu = nullptr, *cmdAddNew = nullptr, *cmdChangeG2C = nullptr;
    std::array<QPushButton *, 2> cmdSearchOn{};
    QGroupBox *fraHeader = nullptr, *fraSearch = nullptr, *fraButtons = nullptr, *fraType = nullptr,
              *fraG2C = nullptr, *fraKanBanQTY = nullptr, *fraVorn = nullptr;
    QLabel *lblg2c = nullptr;
    QAction *mnuCreate = nullptr;
    HelpMenu mnu2;
    NameSearch *search = nullptr;
};
