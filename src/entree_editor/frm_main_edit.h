#pragma once
// The entree editor: browses every entree in list order, edits its fields
// and lines, and adds new entrees. Opened modeless from the main menu, or
// modal from the cookbook and the multi-recipe tool (gEditEntreeCaller);
// then closing returns to the caller instead of the main menu.
//
// Leaving an entree saves it (one transaction); each line change is written
// at once (one transaction) except while a new entree is composed, whose
// lines live in the catalogue's scratch record until it is entered. An
// entree left without its save, or the program ended, after lines were
// written gets the nutrition figures of those lines with its saved servings.
#include "entree_store.h"
#include "app/form.h"
#include "app/help_menu.h"

#include <QVector>
#include <array>
#include <map>

class NameSearch;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmMainEdit : public Form {
    Q_OBJECT
public:
    explicit frmMainEdit(AppState &st);

    int position() const { return currentPos; }
    bool isAdding() const { return adding; }
    bool saveFailedFlag() const { return saveFailed; }
    entree::Store &store() { return m_store; }

    // Entrees left with lines written since their last save get the
    // nutrition figures of those lines (as when the entree is left unsaved).
    void programEnding() override;

protected:
    void closeBox() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildLineEditor(QWidget *parent, class QGridLayout *place);
    void formLoad();
    bool hasEntree() const;
    int shownID() const; // the entree the window works on (the scratch record while adding)

    void ShowEntree(int id);
    void showAt(int pos);
    void Clear();
    void ClearFrame();
    void SumEmUp();
    void FillInTheBlank();
    void ErrorCheck();
    void DealWithInstructions();
    entree::EntreeForm form() const;
    void ExitRecord(int id);
    void refreshLines();
    // The instructions, or a panel of the line editor (special, details),
    // in their shared place below the totals.
    void showInstructionsPanel();
    void showLinePanel(QWidget *panel);
    void showLine(int k); // scrolls the line view to line k
    void lineWriteFailed(const std::exception &e);
    void amountRefused(const entree::Refused &r);

    // Navigation and lists.
    void navigate(int newPos);
    // Saves the shown entree on a way out of it other than the four arrow
    // buttons (the lists, adding an entree, closing). When the save is
    // refused the user chooses: leave it unsaved (true) or stay with what
    // was typed (false), the lists pointing at it.
    bool leaveEntree();
    // Entree id is left without its save (or the program ends): when lines
    // of it were written since its fields were last stored, its stored
    // nutrition figures are worked out again from those lines with its
    // stored servings, so that they are the figures of its stored lines.
    // Says why when they cannot be (they then stay as last saved).
    void storeRecount(int id);
    // An entree chosen from list (the entree list or the search results):
    // the shown one is left (saved) and the chosen one shown.
    void showChosenEntree(const QComboBox *list, int index);
    // A picked food's amount frame and the line's description shown, the
    // description filled in and focused (the Delete button hidden when hideDelete).
    void showPickedAmount(bool hideDelete);
    void cboEntree_Click(int index);
    void cboSearch_Click(int index);
    void cboSelectEntree_Click(int index);
    void cmdSearch_Click(int index);

    // Adding.
    void AddNewEnt();
    void Cancel();
    void closeWindow();

    // Lines.
    void optType_Click(int i);
    void cboIngredient_Click(int index);
    void cboSpice_Click(int index);
    void cboAmount_Click(int index);
    void cmdSI_Click(bool showClose = true);
    void optSpecialInstructions_Click(int k);
    void cboSI_Click(int index);
    void optItem_Click(int k);
    void AddNewIng();
    void InsertIng();
    void EditIng();
    void DeleteIng();
    void cboInsert_Click(int index);
    void cmdContinueInsert_Click();
    void cmdCancelInsert_Click();
    void cmdChange_Click();
    void cmdAdd_Click();
    void cmdCancel_Click();
    // The line editor closes (a line committed, cancelled or deleted); the
    // keyboard, where it was in the editor, goes on to "Add additional
    // ingredient to list" rather than to whatever control follows it.
    void closeLineEditor();
    void txtItem_LostFocus(int k);
    void txtIngredient_LostFocus();
    entree::Store::Line editedLine() const;
    void offerAddOrChange();

    // Attributes and instructions.
    // Shows the serving unit in its box, and its entry in the chooser beside
    // it, in any case ("Other (Fill in the Blank)" for a unit the chooser
    // does not list).
    void showServingUnit(const QString &unit);
    void cboServingName_Click(int index);
    void txtServingName_LostFocus();
    void txtServings_LostFocus();
    void txtServingsTotal_LostFocus();
    // A servings box left with a text that is not 0 or blank: a value the
    // entree cannot be stored with is named, and the focus goes back; for a
    // pair of boxes whose totals are too large, it may go on to the other
    // servings box.
    void servingsChecked(QLineEdit *left);
    // Says why a servings box cannot keep its text and puts the cursor in
    // the box to correct.
    void sendBack(QLineEdit *box, const QString &why);
    void optChangeGrade_Click(int k);
    void optGrade_Click(int k);
    void optMayBeEaten_Click(int k);
    void Instruct();
    // The servings boxes' texts, as one string.
    QString servingsTexts() const;
    // The nutrition boxes summed again when the servings boxes were typed
    // in since their last sums, so that a save stores the totals of the
    // servings it stores.
    void sumTypedServings();

    // Window variables.
    int currentPos = kFirstEntreePos;
    float servingSize = 1, totalServings = 4;
    bool adding = false, saveFailed = false, newLine = false, inserting = false;
    bool mayEat = true;
    bool filling = false; // the window is filling its boxes, not the user
    bool sendingBack = false; // the cursor is going back to a refused box
    QString pairSaid; // the servings pair whose too large totals were said last
    // The servings boxes' texts the nutrition boxes were last summed with.
    QString summedServings;
    std::array<QString, 6> instructions{};
    QString instructionsRest; // typed beyond what the pieces hold: the save is refused
    int currentPick = 0, ingredientType = 999, special = 0, currentLine = 0;
    int insertPos = 0, insertCount = 0, gradeSlot = 1;
    QString pickName;
    entree::Store m_store;

    // Controls.
    QGroupBox *fraHeader = nullptr, *fraSearchOn = nullptr, *fraEditIngredient = nullptr, *fraType = nullptr,
              *fraSelectIngredient = nullptr, *fraAmount = nullptr, *fraDescription = nullptr,
              *fraSpecialInstructions = nullptr, *fraInsert = nullptr, *fraExpand = nullptr,
              *fraInstructions = nullptr, *fraChangeGrade = nullptr, *fraGradeMe = nullptr, *fraSearch = nullptr,
              *fraButton = nullptr;
    QPushButton *cmdFirst = nullptr, *cmdPrevious = nullptr, *cmdNext = nullptr, *cmdLast = nullptr,
                *cmdSearching2 = nullptr, *cmdNewEntree = nullptr, *cmdEnd = nullptr, *cmdInstructions = nullptr,
                *cmdAddNewIngredient = nullptr, *cmdInsert = nullptr, *cmdEdit = nullptr, *cmdDelete = nullptr,
                *cmdChange = nullptr, *cmdAdd = nullptr, *cmdCancel = nullptr, *cmdSI = nullptr,
                *cmdExpand = nullptr, *cmdCloseSI = nullptr, *cmdExClose = nullptr, *cmdContinueInsert = nullptr,
                *cmdCancelInsert = nullptr, *cmdClose = nullptr, *cmdCancelInstructions = nullptr;
    std::array<QPushButton *, 2> cmdSearchOn{}, cmdSearch{};
    QComboBox *cboEntree = nullptr, *cboSearch = nullptr, *cboSelectEntree = nullptr, *cboSpice = nullptr,
              *cboSI = nullptr, *cboIngredient = nullptr, *cboAmount = nullptr, *cboValue = nullptr,
              *cboInsert = nullptr, *cboServingName = nullptr;
    QLineEdit *txtTitle = nullptr, *txtServings = nullptr, *txtServingsTotal = nullptr, *txtServingName = nullptr,
              *txtPrepTime = nullptr, *txtCookingTime = nullptr, *txtCounter = nullptr, *txtSearching = nullptr,
              *txtSearch = nullptr, *txtAmount = nullptr, *txtIngredient = nullptr, *txtCalories = nullptr,
              *txtFatCalories = nullptr;
    std::array<QLineEdit *, kNutrientCount> txtNutrient{};
    std::array<QLineEdit *, 4> txtDate{};
    std::array<QLineEdit *, kMaxLines + 1> txtItem{};
    std::array<QRadioButton *, kMaxLines + 1> optItem{};
    std::array<QCheckBox *, 8> ckSpecial{};
    std::array<QCheckBox *, kEntreeCats + 1> ckCategory{};
    std::array<QLabel *, 3> lblGrade{};
    std::array<QRadioButton *, 3> optMayBeEaten{}, optChangeGrade{};
    std::array<QRadioButton *, 7> optGrade{};
    std::array<QRadioButton *, 5> optSpecialInstructions{};
    std::map<int, QRadioButton *> optType;
    QCheckBox *ckDivided = nullptr;
    QLabel *lblExpand = nullptr, *lblAmount = nullptr, *lblExList = nullptr, *lblExCombo = nullptr,
           *lblExBrand = nullptr, *lblExContainer = nullptr, *lblExTotalServings = nullptr;
    QFrame *Line2 = nullptr;
    class QScrollArea *linesView = nullptr; // the lines' own view
    QWidget *linesPage = nullptr;           // the lines in it
    bool composerBeforeInsert = false;      // the line editor was open when the insert list opened
    QPlainTextEdit *txtInstructions = nullptr;
    QVector<QAction *> mnu0, mnu1, mnu3;
    HelpMenu mnu4;
    NameSearch *search = nullptr;
};
