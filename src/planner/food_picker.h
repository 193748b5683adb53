#pragma once
// The food picker: the selection panel through which a planner window fills
// its current food slot (food kinds, entree filters and categories, the
// food lists, the change menu of a filled slot, the Mega Filter, the name
// search) and each slot's amount dialog. One component serves every planner;
// a PickerConfig says what a host offers and how it keeps a pick, and the
// host gives the picker its slots through PickerHost. A host may take the
// panels (fraTop, fraMega, fraSearch, fraSelect) into its own layout.
#include "app/entry_list_model.h"
#include "picker_logic.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <set>

class AppState;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The picker's lists a pick can come from.
enum class PickList { Entree, EntreeAllTimeFilter, EntreeSub, Grade1, Grade2, Mega, Single, Other, Search1, Search2 };

struct PickerConfig {
    bool nameSearch = true;          // "Search by Name" is offered
    bool searchFilterByKind = false; // the name search's filter frame only for entree kinds (else always)
    bool clearEntryResetsKind = false;
    // The single-food amount question: "How many <unit> of this would you
    // like?" (or "How many <unit definition> would you like?" for a counted
    // unit); without it, "How many <unit> would you like?" for every food.
    bool singlePromptOfThis = true;
    // Lists whose chosen entry text (not the record's name) is kept as the
    // slot's item name, and those whose entry text heads the slot caption.
    std::set<PickList> nameFromEntryText;
    std::set<PickList> captionFromEntryText;

    // Settings of the weekly planner (and the comparison planner's amount
    // dialog); each default keeps the daily planner's behaviour.
    // One "Mega Filter" button for "Entree - All" and "All ingredients",
    // left alone when the food kind changes (the host hides it).
    bool megaForEveryKind = false;
    // The amount answer is written into the servings in double precision.
    bool amountDouble = false;
    // The amount dialog rebuilds the slot caption itself (single foods, and
    // an entree's new amount) instead of leaving it to the host.
    bool amountSetsCaption = false;
    // A single food's caption rebuilt for a new amount begins with the name
    // its caption was filled with (its list name), not the item name.
    bool captionKeepsName = false;
    // An entree's new amount asks for and shows a counted unit's definition.
    bool amountUnitDef = false;
    // --- Settings of a planner with the basic lists only (the grocery
    // planner); the defaults are the daily planner's panel. ---
    // The entree filters, the Mega Filter and the filter boxes of the
    // category path are offered; without them the food kinds show the plain
    // lists (and the name search only as nameSearch says).
    bool entreeFilters = true;
    // Without the entree filters: how the entree lists show an entree (by
    // list label or by name), and the category list, item data 1..n naming
    // the entree categories 1..n (empty: the 15 of the daily planner).
    EntreeText entreeText = EntreeText::Label;
    QStringList categories;
    // Captions of the panel.
    QString choiceTitle = QStringLiteral("Choose your food");
    QString allIngredientsCaption = QStringLiteral("All ingredients");
    QString entreeListPrompt = QStringLiteral("Select Entree");
    // An entree pick's caption counts the whole recipe: name & ":   " &
    // total servings & " " & unit & " out of " & total servings & " " & unit.
    bool entreeCaptionWholeRecipe = false;
    // Runs after a pick has filled the slot, with the slot's number.
    std::function<void(int)> afterPick;
    // The "*" button opens the recipe-amount dialog for every slot: change
    // the amount (optSelect(1)), the recipe's total servings (optSelect(2),
    // entrees), multiply (optSelect(3)), "Cancel" (optSelect(4)), or set the
    // number of recipes from cboMultiple (entrees); the slot's perm serving
    // is the recipe's total servings.
    bool recipeAmountDialog = false;
    // The Mega Filter's minutes box selects its whole text on taking the
    // focus (the comparison planner).
    bool megaTimeSelectAll = false;
    // The Mega Filter and the name search share their place below the
    // picker's panel: opening one closes the other.
    bool oneSearchAtATime = false;
    // The name search lays out its text, its buttons and its filter options
    // in one row, for a host that opens it in a low strip beside the
    // picker's panel rather than over it.
    bool searchInOneRow = false;
};

// What the picker needs of its host window.
class PickerHost {
public:
    virtual ~PickerHost() = default;
    virtual int slotCount() const = 0; // upper index of the slot check boxes
    virtual int currentSlot() const = 0;
    virtual QCheckBox *slotBox(int i) = 0;
    virtual QLineEdit *slotServings(int i) = 0;
    virtual QPushButton *slotPopUp(int i) = 0;
    virtual QPushButton *slotRecipe(int i) = 0;
    virtual FoodSlotData &slotData(int i) = 0;
    // The host's sum after a pick or an amount change.
    virtual void sumAfterPick() = 0;
    // The host's step procedure (0 idle, 1 a slot waits for its food, 2 a
    // panel must be finished).
    virtual void enable(int count, int slot, int step) = 0;
    // The search buttons hide the host's plan panel, where it has one.
    virtual void hidePlanPanel() {}
    // Whether a Single holds every figure the host works out from slot i
    // holding the servings text `servings` out of `permServing` (the other
    // slots as they stand): the amount dialog refuses an answer that gives
    // any other. By default the nutrition totals of slots 1..count.
    virtual bool figuresHold(Catalogue &cat, int i, const QString &servings, float permServing);

    // Slots 1..count: their check boxes, "*" and recipe buttons enabled or not.
    void setSlotsEnabled(int count, bool on);
    // Slots 1..count while slot waits for its food: every check box but
    // slot's, and every "*" and recipe button, disabled.
    void lockSlotsBut(int count, int slot);
    // Fills slot with the single food at position, amount in its serving
    // unit (an example meal's food), and ticks it: caption "<list name>:
    // <amount> <unit>", the record's servings as perm serving, the servings
    // amount over the serving size (a serving size of 0 counts as 1, as in
    // the sums). keepCaption: the caption stands whatever the servings
    // change makes of it, and a caption rebuilt later keeps its list name.
    void fillWithFood(Catalogue &cat, int slot, float amount, int position, bool keepCaption);

protected:
    // Whether a Single holds the nutrition totals of the ticked slots
    // first..last with slot i holding `servings` out of `permServing`.
    bool totalsHold(Catalogue &cat, int first, int last, int i, const QString &servings, float permServing);
};

// A host whose slots 1..N are the controls chkItem(i), txtServings(i) and
// cmdPopUp(i), without recipe buttons.
template <int N>
class SlotRowsHost : public PickerHost {
public:
    static constexpr int kSlots = N;
    std::array<QCheckBox *, N + 1> chkItem{};
    std::array<QLineEdit *, N + 1> txtServings{};
    std::array<QPushButton *, N + 1> cmdPopUp{};

    int slotCount() const override { return N; }
    QCheckBox *slotBox(int i) override { return chkItem[size_t(i)]; }
    QLineEdit *slotServings(int i) override { return txtServings[size_t(i)]; }
    QPushButton *slotPopUp(int i) override { return cmdPopUp[size_t(i)]; }
    QPushButton *slotRecipe(int) override { return nullptr; }
};

// A host whose slots also have their recipe buttons cmdRecipe(i).
template <int N>
class RecipeSlotRowsHost : public SlotRowsHost<N> {
public:
    std::array<QPushButton *, N + 1> cmdRecipe{};

    QPushButton *slotRecipe(int i) override { return cmdRecipe[size_t(i)]; }
};

class FoodPicker : public QWidget {
    Q_OBJECT
public:
    FoodPicker(AppState &st, PickerHost &host, PickerConfig config, QWidget *parent = nullptr);

    // Fills the lists from the catalogue (the host's load step).
    void fillLists();
    // Writes the days filter N into the recency filter captions.
    void setRecentDaysCaptions();
    // The days-filter command: asks for a new N, stores it in the database
    // and in memory, re-captions the recency filters and refills the lists
    // that depend on it. Returns whether N changed. A database without
    // ingredient 1, whose record keeps N, is told as such, and nothing is asked.
    bool changeDaysFilter();

    void HideAllCBOs();
    void PopulateCBOGrade(int code);
    void PopulateTimeFilter(int mode);
    void PopulateCategoryCBO(int code);

    // Selects option i of the food kinds (raising its Click when it changes).
    void selectChoice(int i);
    // A ticked slot's first panel, the first choice selected: the food
    // choice for an empty slot, the change menu for a filled one (its green
    // marker shown).
    void openChoice(bool filled);

    // The slot's "*" and "R" buttons.
    void popUpClicked(int i);
    void recipeClicked(int i);

    // Text of a list as the user sees it: the chosen entry, else the prompt.
    static QString listText(const QComboBox *cbo);
    static void setListText(QComboBox *cbo, const QString &text);
    // Background colours as Windows colour values (low byte red), readable
    // back as the widget's "BackColor" property.
    static uint32_t backColour(const QWidget *w);
    static void setBackColour(QWidget *w, uint32_t colour);

    // Controls (names as the windows name them).
    QGroupBox *fraTop = nullptr, *fraChoice = nullptr, *fraMakeAChoice = nullptr;
    std::array<QRadioButton *, 5> optChoice{};
    std::array<QRadioButton *, 4> optChange{};
    QCheckBox *chkSingle = nullptr;
    std::array<QCheckBox *, 4> chkGrade{}; // 1..3
    std::array<QPushButton *, 2> cmdSearch{};
    QLabel *lblChoice = nullptr;
    std::array<QLabel *, 3> lblGreen{};
    QComboBox *cboEntree = nullptr, *cboEntreeAllTimeFilter = nullptr, *cboCategory = nullptr,
              *cboEntreeSub = nullptr, *cboOther = nullptr, *cboSingle = nullptr, *cboMega = nullptr;
    std::array<QComboBox *, 3> cboGrade{};  // 1..2
    std::array<QComboBox *, 3> cboSearch{}; // 1..2
    // Mega Filter.
    QGroupBox *fraMega = nullptr;
    QLineEdit *txtMegaText = nullptr, *txtMFTime = nullptr;
    QComboBox *cboMegaCategory = nullptr;
    std::array<QLabel *, 4> lblIng{};
    std::array<QComboBox *, 4> cboMFIngredient{}; // 1..3
    std::array<QCheckBox *, 4> chkMFGrade{};      // 1..3
    QCheckBox *chkMFTime = nullptr;
    std::array<QPushButton *, 2> cmdMega{};
    // Name search.
    QGroupBox *fraSearch = nullptr, *fraSearchSub1 = nullptr, *fraFilter = nullptr;
    QLineEdit *txtSearch = nullptr;
    std::array<QRadioButton *, 3> optSearchFilter{};
    std::array<QPushButton *, 2> cmdSearchOn{};
    // Amount dialog.
    QGroupBox *fraSelect = nullptr;
    QLabel *lblSelect = nullptr;
    std::array<QRadioButton *, 5> optSelect{}; // (4) only in the recipe-amount dialog
    // The recipe-amount dialog's own controls.
    QLabel *lblSelect2 = nullptr;
    QComboBox *cboMultiple = nullptr;

    int16_t foodKind = 0;
    bool categoryMode = false;
    int16_t entreeCategory = 0;

    // A place inside the search frame for the host's plan panel.
    void addToSearchFrame(QWidget *w);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QComboBox *makeList(const QString &name, EntryListModel *model, PickList list, uint32_t colour);
    void showEntreeListForCode(int code);

    void optChoiceClick(int i);
    void chkSingleClick();
    void chkGradeClick(int k);
    void cboCategoryClick(int index);
    void optChangeClick(int k);
    void pick(PickList list, QComboBox *cbo, int index);

    void cmdSearchClick(int k);
    void cmdMegaClick(int k);
    void cboMFIngredientClick(int k, int index);
    void cmdSearchOnClick(int k);

    void optSelectClick(int k);
    // Asks until the answer is above 0; false for a cancel, text that is no
    // number or a number beyond the Single range.
    bool askAmount(const QString &prompt, float &amount);
    // The amount is settled: the focus goes back to the slot's "*" button,
    // where the user left it (it was disabled while the amount was asked,
    // and the focus had moved on).
    void focusPopUp(int slot);

    // Planners with the basic lists only, and the recipe-amount dialog.
    void buildHostSettings();
    void fillBasicLists();
    void basicChoiceClick(int i);
    void basicCategoryClick(int index);
    void openRecipeAmounts(int i);
    void recipeAmountClick(int k);
    void cboMultipleClick(int index);

    AppState &st;
    PickerHost &host;
    PickerConfig cfg;
    bool filterSyncing = false;
    int amountSlot = 0; // the slot whose "*" was clicked last
    bool megaCategoryChosen = false;
    std::array<bool, 4> megaIngrChosen{};
    std::array<int32_t, 4> megaIngrID{};

    EntryListModel *allIngredients = nullptr, *mayEat = nullptr, *entreesAll = nullptr, *timeFiltered = nullptr,
                   *grade1 = nullptr, *grade2 = nullptr, *categoryModel = nullptr, *subModel = nullptr,
                   *megaModel = nullptr, *search1 = nullptr, *search2 = nullptr, *megaCategoryModel = nullptr;
};
