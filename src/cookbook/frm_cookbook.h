#pragma once
// The cookbook: one entree at a time, browsed in list order or by category,
// scaled by a multiplier and written to a printable recipe card.
//
// Opened modeless from the main menu, or modal by a window that hands over
// an entree (gRecipeFromPlanner with gRecipePos); then it only closes itself.
#include "recipe_card.h"
#include "recipe_controls.h"
#include "app/form.h"
#include "app/help_menu.h"
#include "catalogue/catalogue.h"

#include <QPointer>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class frmCookbook : public Form {
    Q_OBJECT
public:
    explicit frmCookbook(AppState &st);

    int position() const { return currentPos; }
    float recipeMultiplier() const { return multiplier; }
    // The card as the window stands (what "Write a Printable Form" prints).
    RecipeCard recipeCard() const;

protected:
    void closeBox() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void formLoad();
    void ShowEntree(int pos);
    void showNoEntree();
    void WriteIngredients(int pos, int &k);
    void ViewInfo();
    void WriteForm();

    // Handlers.
    void cmdMainMenu_Click();
    void navigate(int newPos);
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cboEntree_Click(int index);
    void vsb1_Change(int value);
    void optMultiply_Click(int index);
    void txtMultiply_Change(const QString &text);
    void cmdEnter_Click();
    void cmdCancelMultiply_Click();
    void showMultiplier();
    void hideMultiplier();
    void lblingredient_MouseMove(int j);
    void fraIngredient_MouseMove();
    void cmdFoodSafety_Click();
    void mnu1_Click(int index);

    // Form variables.
    int currentPos = kFirstEntreePos;
    float multiplier = 1.0f;
    RecipeLines lines;
    bool loading = false;
    bool keepNotice = false;
    // The control that had the keyboard when the multiplier opened; it gets
    // it back when the multiplier closes.
    QPointer<QWidget> focusBeforeMultiplier;

    // Controls.
    QLabel *lblTitle = nullptr, *lblServings = nullptr, *lblBlue = nullptr, *lblPopUp = nullptr;
    std::array<QLabel *, 3> lblGrade{};
    IngredientLabels lblingredient{};
    QGroupBox *fraIngredient = nullptr, *fraNavigate = nullptr, *fraMultiplyMe = nullptr, *fraView = nullptr;
    QScrollBar *vsb1 = nullptr;
    QPlainTextEdit *txtInstructions = nullptr, *txtLargeFont = nullptr;
    std::array<QCheckBox *, 8> ckSpecial{};
    std::array<QCheckBox *, 15> ckCategory{};
    QLineEdit *txtPrepTime = nullptr, *txtCookingTime = nullptr, *txtCounter = nullptr, *txtMultiply = nullptr;
    std::array<QRadioButton *, 10> optMultiply{};
    QComboBox *cboCategory = nullptr, *cboEntree = nullptr;
    QPushButton *cmdFirst = nullptr, *cmdPrevious = nullptr, *cmdNext = nullptr, *cmdLast = nullptr,
                *cmdMainMenu = nullptr, *cmdEnter = nullptr, *cmdCancelMultiply = nullptr,
                *cmdCloseView = nullptr, *cmdFoodSafety = nullptr;
    QLineEdit *txtCalories = nullptr, *txtFatCalories = nullptr;
    std::array<QLineEdit *, kNutrientCount> txtNutrient{}; // txtTotalFat .. txtCopper
    QVector<QAction *> mnu1;
    HelpMenu mnu2;
};

// The page "Click for food safety tips" opens.
inline constexpr const char *kFoodSafetyPage = "https://www.foodsafety.gov/";
// Shown after multiplying by anything but the standard recipe.
extern const char *const kMultiplierNotice;
