#pragma once
// The multi-recipe tool: up to six recipes cooked together, each with its
// own multiple, followed one at a time, and the question which of them use
// an ingredient. The main menu hides itself while this window is open.
#include "multitask.h"
#include "recipe_controls.h"
#include "app/form.h"

#include <QVector>
#include <array>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class frmMultiTask : public Form {
    Q_OBJECT
public:
    explicit frmMultiTask(AppState &st);

    const MultiTaskChoice &recipes() const { return choice; }

protected:
    void closeBox() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void formLoad();
    void Step2();
    void ShowEntree(int pos);
    void WriteIngredients(int pos, int &k);
    void PopulateCBOSearchResults(int id);
    bool showsRecipe() const { return shownSlot > 0; }

    // Handlers.
    void cboEntree_Click(int index);
    void txtMultiply_Change(const QString &text);
    void cmdAdd_Click();
    void optEntree_Click(int index);
    void vsb1_Change(int value);
    void cboSearch_Click(int index);
    void lblingredient_Click(int k);
    void lblingredient_MouseMove(int j);
    void fraIngredient_MouseMove();
    void mnu0_Click(int index);
    void mnu1_Click(int index);

    // Form variables.
    int currentPos = 0;
    MultiTaskChoice choice;
    float multiplier = 1.0f;
    RecipeLines lines;
    int shownSlot = 0; // the selected optEntree, 0 before any recipe is shown

    // Controls.
    QGroupBox *fraSelector = nullptr, *fraMultiply = nullptr, *fraChecklist = nullptr, *fraTitleInfo = nullptr,
              *fraIngredient = nullptr;
    QComboBox *cboCategory = nullptr, *cboEntree = nullptr, *cboSearch = nullptr, *cboSearchResults = nullptr;
    QLineEdit *txtMultiply = nullptr, *txtPrepTime = nullptr, *txtCookingTime = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdStep2 = nullptr;
    std::array<QRadioButton *, kMaxRecipes + 1> optEntree{};
    QLabel *lblTitle = nullptr, *lblServings = nullptr, *lblPopUp = nullptr;
    QPlainTextEdit *txtInstructions = nullptr;
    IngredientLabels lblingredient{};
    QScrollBar *vsb1 = nullptr;
    QVector<QAction *> mnu1;
};
