/*
 * Shows one entree of the catalogue at a time, by its list position, with ingredients,
 * instructions, equipment and category boxes, times and per-serving nutrition. formLoad fills the
 * entree chooser, picks the starting position (the one handed over by the planner, or the first
 * entree) and calls ShowEntree, which refills every control from the catalogue. The arrows and the
 * chooser both go through navigate, which clamps the position before showing it. The multiplier
 * frame takes the navigation frame's place, and Multiply rebuilds the ingredient lines for the
 * current position. Scrolling, the pointer popup and the printable card read the lines that
 * ShowEntree or Multiply last filled, together with currentPos, multiplier and keepNotice.
 */
#include "frm_cookbook.h"

#include "combo_fill.h"
#include "entree_boxes.h"
#include "recipe_controls.h"
#include "app/help_menu.h"
#include "app/window_host.h"
#include "catalogue/state.h"
#include "platform/numbers.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>

// Shown after Multiply for any choice but the standard recipe, and for Another Value only when its
// typed multiplier is not 1.
const char *const kMultiplierNotice =
    "Multipliers only affect the list of ingredients!  Any references in the instructions have not been changed!  "
    "Place your mouse pointer over the ingredient in the list and look at the bottom of the screen if you want to "
    "know how much the original recipe calls for!";

namespace {

// Set on the popup line at load; keepNotice, true for the load's ShowEntree, keeps pointer moves
// from replacing it until another entree is shown or Multiply is pressed.
const char *const kOpeningNotice =
    "Cooking times may vary.  Follow food safety practices.  Click the button for details";

// Indexed by options 1..8, in step with kMultiplyCaptions; option 4 is 1.0, the standard recipe.
// Option 9, Another Value, has no entry here and takes its multiplier from the typed box, and [0]
// belongs to the hidden nothing-chosen option.
const float kMultiples[] = {0, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f};
const char *const kMultiplyCaptions[] = {"",  "1/4", "1/2", "3/4", "1 - This is the standard recipe",
                                         "1-1/2", "2", "3", "4", "Another Value"};

} // namespace

// The widgets must exist before formLoad fills them, hence this order.
frmCookbook::frmCookbook(AppState &state) : Form(state, FormId::Cookbook)
{
    buildWindow();
    formLoad();
}

void frmCookbook::buildWindow()
{
    setWindowTitle(QStringLiteral("Cookbook - View your entrees"));
    // The central widget is the parent of every control built below.
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    // The left column, with ingredients and instructions, gets three parts of the width to the
    // right column's two.
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

    // Title, grades and servings.
    lblTitle = NewTitleLabel(central, 16);
    left->addWidget(lblTitle);
    auto *gradeRow = new QHBoxLayout;
    auto *label1 = new QLabel(QStringLiteral("Grades"), central);
    label1->setObjectName(QStringLiteral("Label1"));
    gradeRow->addWidget(label1);
    for (int i = 1; i <= 2; ++i) {
        lblGrade[i] = new QLabel(central);
        // Object names carry the index, as in lblGrade1 and lblGrade2.
        lblGrade[i]->setObjectName(idx("lblGrade", i));
        lblGrade[i]->setMinimumWidth(24);
        gradeRow->addWidget(lblGrade[i]);
    }
    gradeRow->addStretch();
    lblServings = new QLabel(central);
    lblServings->setObjectName(QStringLiteral("lblServings"));
    gradeRow->addWidget(lblServings);
    left->addLayout(gradeRow);

    // Ingredients.
    AddIngredientFrame(central, this, fraIngredient, lblingredient, vsb1);
    // The bar's value is the first recipe line shown in the twelve ingredient labels.
    connect(vsb1, &QScrollBar::valueChanged, this, &frmCookbook::vsb1_Change);
    left->addWidget(fraIngredient);

    // Equipment and categories (display only).
    auto *flags = new QGridLayout;
    flags->setVerticalSpacing(0);
    // Equipment boxes fill column 0; all boxes are display only and ShowEntree sets them from the
    // entree's flags.
    for (int i = 1; i <= 7; ++i) {
        ckSpecial[i] = new QCheckBox(QString::fromLatin1(kEquipmentBoxCaption[i]), central);
        ckSpecial[i]->setObjectName(idx("ckSpecial", i));
        flags->addWidget(ckSpecial[i], i - 1, 0);
    }
    for (int i = 1; i <= kEntreeCats; ++i) {
        ckCategory[i] = new QCheckBox(QString::fromLatin1(kCategoryBoxCaption[i]), central);
        ckCategory[i]->setObjectName(idx("ckCategory", i));
        // Categories go down columns of seven: category 8 lands at row 0, column 2, and category
        // 14 at row 6, column 2.
        flags->addWidget(ckCategory[i], (i - 1) % 7, 1 + (i - 1) / 7);
    }
    left->addLayout(flags);

    // Instructions, and the same text in a large font in their place while
    // it shows; the instructions keep their room meanwhile.
    left->addWidget(new QLabel(QStringLiteral("INSTRUCTIONS"), central));
    auto *instructionsPlace = new QGridLayout;
    txtInstructions = new QPlainTextEdit(central);
    txtInstructions->setObjectName(QStringLiteral("txtInstructions"));
    // A click on the instructions opens the large-font copy; the filter on this viewport sees the
    // press.
    txtInstructions->viewport()->installEventFilter(this);
    keepRoomWhenHidden(txtInstructions);
    instructionsPlace->addWidget(txtInstructions, 0, 0);
    txtLargeFont = new QPlainTextEdit(central);
    txtLargeFont->setObjectName(QStringLiteral("txtLargeFont"));
    QFont lf = txtLargeFont->font();
    lf.setPointSize(18);
    txtLargeFont->setFont(lf);
    txtLargeFont->viewport()->installEventFilter(this);
    // On the copy itself the filter watches show and hide, so that the instructions are hidden
    // exactly while the copy is visible; the copy's viewport takes the double-click that closes
    // it.
    txtLargeFont->installEventFilter(this);
    txtLargeFont->setVisible(false);
    // Same grid cell as the instructions, so the copy covers them.
    instructionsPlace->addWidget(txtLargeFont, 0, 0);
    left->addLayout(instructionsPlace, 1);

    // Navigation.
    fraNavigate = new QGroupBox(
        QStringLiteral("Browse through the choice with the arrows or use the drop-down list to find your recipe in "
                       "the list"),
        central);
    fraNavigate->setObjectName(QStringLiteral("fraNavigate"));
    auto *nav = new QGridLayout(fraNavigate);
    // AddEntreeChooser creates the category and entree boxes inside this frame's grid.
    AddEntreeChooser(fraNavigate, nav, 4, st.cat, cboCategory, cboEntree);
    // activated fires only on a choice made in the list, so refilling the box or setting its text
    // from code does not move to another entree.
    connect(cboEntree, &QComboBox::activated, this, &frmCookbook::cboEntree_Click);
    // Captures nav and fraNavigate by reference, and is only called inside this function.
    auto arrow = [&](QPushButton *&b, const char *name, const char *glyph, int col) {
        b = new QPushButton(QString::fromUtf8(glyph), fraNavigate);
        b->setObjectName(QString::fromLatin1(name));
        nav->addWidget(b, 3, col);
    };
    arrow(cmdFirst, "cmdFirst", "|<", 0);
    arrow(cmdPrevious, "cmdPrevious", "<", 1);
    arrow(cmdNext, "cmdNext", ">", 2);
    arrow(cmdLast, "cmdLast", ">|", 3);
    connect(cmdFirst, &QPushButton::clicked, this, &frmCookbook::cmdFirst_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &frmCookbook::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmCookbook::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &frmCookbook::cmdLast_Click);
    txtCounter = new QLineEdit(fraNavigate);
    txtCounter->setObjectName(QStringLiteral("txtCounter"));
    txtCounter->setReadOnly(true);
    txtCounter->setAlignment(Qt::AlignCenter);
    // The counter spans the four arrow columns, on the row beneath them.
    nav->addWidget(txtCounter, 4, 0, 1, 4);
    // The multiplier takes the navigation's place while it is open; both
    // keep their room, so neither the columns nor the controls below move.
    auto *navOrMultiply = new QGridLayout;
    keepRoomWhenHidden(fraNavigate);
    // Both frames share cell 0,0 of this grid; showMultiplier and hideMultiplier switch which one
    // is visible.
    navOrMultiply->addWidget(fraNavigate, 0, 0, Qt::AlignTop);
    right->addLayout(navOrMultiply);

    // Multiplier.
    fraMultiplyMe = new QGroupBox(central);
    fraMultiplyMe->setObjectName(QStringLiteral("fraMultiplyMe"));
    auto *mul = new QVBoxLayout(fraMultiplyMe);
    mul->addWidget(new QLabel(QStringLiteral("Multiply your recipe by this amount:"), fraMultiplyMe));
    auto *mulGroup = new QButtonGroup(this);
    auto *mulOptions = new QGridLayout;
    mul->addLayout(mulOptions);
    for (int i = 0; i <= 9; ++i) {
        optMultiply[i] = new QRadioButton(QString::fromLatin1(kMultiplyCaptions[i]), fraMultiplyMe);
        optMultiply[i]->setObjectName(idx("optMultiply", i));
        // An exclusive group with ids 0..9, so checking the hidden option 0 clears any visible
        // choice.
        mulGroup->addButton(optMultiply[i], i);
        connect(optMultiply[i], &QRadioButton::clicked, this, [this, i] { optMultiply_Click(i); });
        // Options 1..9 in two columns, read down the first column first.
        if (i > 0)
            mulOptions->addWidget(optMultiply[i], (i - 1) % 5, (i - 1) / 5);
    }
    // The captionless option stands for "nothing chosen" and is never shown.
    optMultiply[0]->setChecked(true);
    // With option 0 checked, no shown option is checked; Multiply checks option 0 again
    // afterwards.
    optMultiply[0]->setVisible(false);
    txtMultiply = new QLineEdit(fraMultiplyMe);
    txtMultiply->setObjectName(QStringLiteral("txtMultiply"));
    txtMultiply->setVisible(false);
    keepRoomWhenHidden(txtMultiply); // "Another Value" moves no button
    // Events of the typed box reach MultiplierBoxFocus through eventFilter.
    txtMultiply->installEventFilter(this);
    // Every edit replaces the multiplier at once, but the lines change only when Multiply is
    // pressed.
    connect(txtMultiply, &QLineEdit::textChanged, this, &frmCookbook::txtMultiply_Change);
    mul->addWidget(txtMultiply);
    auto *mulButtons = new QHBoxLayout;
    cmdEnter = new QPushButton(QStringLiteral("Multiply"), fraMultiplyMe);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    connect(cmdEnter, &QPushButton::clicked, this, &frmCookbook::cmdEnter_Click);
    cmdCancelMultiply = new QPushButton(QStringLiteral("Cancel"), fraMultiplyMe);
    cmdCancelMultiply->setObjectName(QStringLiteral("cmdCancelMultiply"));
    connect(cmdCancelMultiply, &QPushButton::clicked, this, &frmCookbook::cmdCancelMultiply_Click);
    mulButtons->addWidget(cmdEnter);
    mulButtons->addWidget(cmdCancelMultiply);
    mul->addLayout(mulButtons);
    fraMultiplyMe->setVisible(false);
    keepRoomWhenHidden(fraMultiplyMe);
    navOrMultiply->addWidget(fraMultiplyMe, 0, 0, Qt::AlignTop);

    // Times.
    auto *times = new QHBoxLayout;
    times->addWidget(new QLabel(QStringLiteral("Prep"), central));
    txtPrepTime = new QLineEdit(central);
    txtPrepTime->setObjectName(QStringLiteral("txtPrepTime"));
    times->addWidget(txtPrepTime);
    times->addWidget(new QLabel(QStringLiteral("Total"), central));
    txtCookingTime = new QLineEdit(central);
    txtCookingTime->setObjectName(QStringLiteral("txtCookingTime"));
    times->addWidget(txtCookingTime);
    right->addLayout(times);

    // Nutrition per serving.
    fraView = new QGroupBox(QStringLiteral("Nutritional Information Per Serving"), central);
    fraView->setObjectName(QStringLiteral("fraView"));
    // A drop onto the panel hides it; eventFilter accepts the drag enter, without which no drop
    // arrives.
    fraView->setAcceptDrops(true);
    fraView->installEventFilter(this);
    auto *view = new QGridLayout(fraView);
    auto box = [&](const char *name, const char *caption, int n) {
        auto *edit = new QLineEdit(fraView);
        edit->setObjectName(QString::fromLatin1(name));
        fitTotalBox(edit);
        // Three label-and-box pairs a row: n = 4 sits at row 1, label in column 2 and box in
        // column 3. Calories take n = 0, fat calories n = 1, and the nutrients follow from n = 2.
        const int row = n / 3, col = (n % 3) * 2;
        view->addWidget(new QLabel(QString::fromLatin1(caption), fraView), row, col);
        view->addWidget(edit, row, col + 1);
        return edit;
    };
    txtCalories = box("txtCalories", "Calories", 0);
    txtFatCalories = box("txtFatCalories", "Fat Calories", 1);
    for (int n = 0; n < kNutrientCount; ++n)
        txtNutrient[n] = box(kNutrientBox[n].name, kNutrientBox[n].caption, n + 2);
    cmdCloseView = new QPushButton(QStringLiteral("Hide"), fraView);
    cmdCloseView->setObjectName(QStringLiteral("cmdCloseView"));
    // Hide only hides the panel; the View entry of the Options menu toggles it.
    connect(cmdCloseView, &QPushButton::clicked, fraView, &QWidget::hide);
    view->addWidget(cmdCloseView, 9, 5);
    fraView->setVisible(false);
    right->addWidget(fraView);
    right->addStretch();

    // Buttons.
    auto *buttons = new QHBoxLayout;
    cmdFoodSafety = new QPushButton(QStringLiteral("Click for food safety tips"), central);
    cmdFoodSafety->setObjectName(QStringLiteral("cmdFoodSafety"));
    connect(cmdFoodSafety, &QPushButton::clicked, this, &frmCookbook::cmdFoodSafety_Click);
    buttons->addWidget(cmdFoodSafety);
    buttons->addStretch();
    lblBlue = new QLabel(central);
    lblBlue->setObjectName(QStringLiteral("lblBlue"));
    // The blue mark and the Close Window button show only when the cookbook was opened from the
    // planner (see formLoad).
    lblBlue->setFixedSize(12, 24);
    lblBlue->setStyleSheet(QStringLiteral("background-color: blue;"));
    buttons->addWidget(lblBlue);
    cmdMainMenu = new QPushButton(QStringLiteral("Main Menu"), central);
    cmdMainMenu->setObjectName(QStringLiteral("cmdMainMenu"));
    connect(cmdMainMenu, &QPushButton::clicked, this, &frmCookbook::cmdMainMenu_Click);
    buttons->addWidget(cmdMainMenu);
    right->addLayout(buttons);

    lblPopUp = NewPopUpLine(central);
    outer->addWidget(lblPopUp);
    // From here the window owns the central widget and with it every control.
    setCentralWidget(central);

    // Menus.
    QMenu *program = addNamedMenu("&Program", "mnu0");
    addProgramEntries(program, "mnu0", "&Main Menu / Close Window", [this] { cmdMainMenu_Click(); });

    QMenu *options = addNamedMenu("Options", "mnu1");
    mnu1 = addMenuEntries(options, QStringLiteral("mnu1"),
                          {"&View Nutritional Information", "&Multiply Recipe", "&Write a Printable Form",
                           "Open Edit Entree Window (changes will not immediately affect this window)"},
                          [this](int i) { mnu1_Click(i); });
    // The entree editor entry works once the editor is part of the program.
    mnu1[4]->setEnabled(st.host && st.host->isBuilt(FormId::MainEdit));

    QMenu *help = addNamedMenu("&Help", "mnu2");
    // The video entries are offered at the end of formLoad.
    mnu2 = HelpMenu(st, help, QStringLiteral("mnu2"),
                    {HelpEntry::document("Help: How to use the cookbook", "help1.pdf"), HelpEntry::separator(),
                     HelpEntry::video("Video: How to use the cookbook", 1), HelpEntry::separator(),
                     HelpEntry::drive()});
}

void frmCookbook::formLoad()
{
    // loading stays true throughout, so the ShowEntree call below sets keepNotice and the opening
    // notice stays on the popup line.
    loading = true;
    FillCombo(cboEntree, allEntrees(st.cat, EntreeText::Name));
    SetComboText(cboEntree, QStringLiteral("Select Entree from list"));

    // From the planner, the window opens on the handed-over entree and offers Close Window; from
    // the main menu it opens on the first entree and the button is hidden.
    if (st.gRecipeFromPlanner) {
        // A handed-over position outside the cookbook opens on the first entree.
        currentPos = IsEntreePos(st.cat, st.gRecipePos) ? st.gRecipePos : kFirstEntreePos;
        cmdMainMenu->setText(QStringLiteral("Close Window"));
        cmdMainMenu->setVisible(true);
        lblBlue->setVisible(true);
    } else {
        currentPos = kFirstEntreePos;
        cmdMainMenu->setText(QStringLiteral("Main Menu"));
        cmdMainMenu->setVisible(false);
        lblBlue->setVisible(false);
    }

    // The category list runs through the crock-pot category.
    FillEntreeCategories(cboCategory, kCrockPotCategory);

    ShowEntree(currentPos);

    // Set after ShowEntree, because ShowEntree hides the popup line.
    lblPopUp->setVisible(true);
    setPopUpBackground(lblPopUp, QPalette::Base);
    lblPopUp->setText(QString::fromLatin1(kOpeningNotice));
    loading = false;
    mnu2.offerVideos(st);
}

void frmCookbook::ShowEntree(int pos)
{
    // A position that is not an entree's, which is every position in an empty cookbook, shows the
    // empty page.
    if (!IsEntreePos(st.cat, pos)) {
        showNoEntree();
        return;
    }
    const Catalogue &cat = st.cat;
    // Positions are list positions; gAlphaID gives the catalogue id that indexes the per-entree
    // arrays.
    const int id = cat.gAlphaID[pos];
    // True only during formLoad, so the opening notice is kept then, and pointer moves may replace
    // the popup text after any later display.
    keepNotice = loading;

    txtCalories->clear();
    txtFatCalories->clear();
    for (QLineEdit *e : txtNutrient)
        e->clear();
    lblPopUp->setVisible(false);

    lblTitle->setText(cat.gName[id]);
    lblGrade[1]->setText(cat.gGrade[id][1]);
    lblGrade[2]->setText(cat.gGrade[id][2]);

    // Red marks and changed flags left by a previous multiplier are cleared before the lines are
    // rebuilt.
    for (int j = 1; j <= 12; ++j)
        SetIngredientRed(lblingredient[j], false);
    lines.clearChanged();
    for (int i = 1; i <= 7; ++i)
        ckSpecial[i]->setChecked(false);

    const QString instructions = JoinedInstructions(cat, id);
    txtInstructions->setPlainText(instructions);
    txtLargeFont->setPlainText(instructions);
    txtLargeFont->setVisible(false);

    // Each newly shown entree starts from the standard recipe, whatever the multiplier options
    // last held.
    multiplier = 1.0f;
    DetermineIngredients(cat, pos, multiplier, RecipeCopy::Cookbook, lines);
    int k = 0;
    // WriteIngredients sets k, and the loop below hides the labels from k through 12.
    WriteIngredients(pos, k);
    for (int j = k; j <= 12; ++j)
        lblingredient[j]->setVisible(false);

    // The shown numbers are list positions less 10000: position 10005 with last position 10040
    // reads Entree 5 out of 40.
    txtCounter->setText(QStringLiteral("Entree %1 out of %2")
                            .arg(cat.gAlphaPos[id] - 10000)
                            .arg(cat.gLastEntreePos - 10000));

    // Element 0 is a placeholder, so the indices match ckSpecial 1..7 and the equipment captions.
    const bool equipment[] = {false, cat.gCrockPot[id], cat.gNuWave[id], cat.gForeman[id], cat.gMarinade[id],
                              cat.gStove[id], cat.gOven[id], cat.gMicrowave[id]};
    // All seven boxes were unchecked above, so only the set flags need checking here.
    for (int i = 1; i <= 7; ++i)
        if (equipment[i])
            ckSpecial[i]->setChecked(true);
    for (int c = 1; c <= kEntreeCats; ++c)
        ckCategory[c]->setChecked(cat.gEntreeCat[id][c]);

    txtPrepTime->setText(QString::number(cat.gEntreeTime[id][1]));
    txtCookingTime->setText(QString::number(cat.gEntreeTime[id][2]));

    txtCalories->setText(QString::number(cat.gCalories[id]));
    txtFatCalories->setText(QString::number(cat.gCaloriesFromFat[id]));
    for (int n = 0; n < kNutrientCount; ++n)
        txtNutrient[n]->setText(num::str(cat.gNutrient[n][id]));
}

// A cookbook without entrees shows an empty page and nothing to browse.
void frmCookbook::showNoEntree()
{
    // Resets the multiplier and lines as well; scrolling, the pointer popup, the card and Multiply
    // each check the position before they use them.
    keepNotice = loading;
    multiplier = 1.0f;
    lines = RecipeLines{};
    lblTitle->clear();
    lblGrade[1]->clear();
    lblGrade[2]->clear();
    lblServings->clear();
    for (int j = 1; j <= 12; ++j) {
        SetIngredientRed(lblingredient[j], false);
        lblingredient[j]->clear();
        lblingredient[j]->setVisible(false);
    }
    vsb1->setVisible(false);
    txtInstructions->clear();
    txtLargeFont->clear();
    txtLargeFont->setVisible(false);
    for (int i = 1; i <= 7; ++i)
        ckSpecial[i]->setChecked(false);
    for (int c = 1; c <= kEntreeCats; ++c)
        ckCategory[c]->setChecked(false);
    txtPrepTime->clear();
    txtCookingTime->clear();
    txtCalories->clear();
    txtFatCalories->clear();
    for (QLineEdit *e : txtNutrient)
        e->clear();
    txtCounter->setText(QStringLiteral("Entree 0 out of 0"));
    lblPopUp->setVisible(false);
}

void frmCookbook::WriteIngredients(int pos, int &k)
{
    const Catalogue &cat = st.cat;
    const int id = cat.gAlphaID[pos];
    // The ingredient count is clamped to 0..kMaxLines before it bounds the lines written, and
    // WriteIngredientLines' result comes back through k.
    k = WriteIngredientLines(lblingredient, vsb1, lines, std::clamp<int>(cat.gNumIngr[id], 0, kMaxLines));
    // The servings text depends on the multiplier, so it is rewritten with each new set of lines.
    lblServings->setText(CookbookServings(cat, id, multiplier));
}

void frmCookbook::vsb1_Change(int value)
{
    if (!IsEntreePos(st.cat, currentPos))
        return;
    const int n = st.cat.gNumIngr[st.cat.gAlphaID[currentPos]];
    for (int j = 1; j <= 12; ++j) {
        const int line = value + j - 1;
        lblingredient[j]->setText(line <= n && line <= kMaxLines ? lines.ingredientLine[line] : QString());
    }
}

// --- Navigation ------------------------------------------------------------

void frmCookbook::navigate(int newPos)
{
    // Nothing to walk through in an empty cookbook.
    if (!HasEntrees(st.cat))
        return;
    // Clamped to the first and last entree positions before it is shown, whatever the arrows or
    // the chooser's item data asked for.
    currentPos = std::clamp(newPos, kFirstEntreePos, int(st.cat.gLastEntreePos));
    ShowEntree(currentPos);
}

void frmCookbook::cmdFirst_Click() { navigate(kFirstEntreePos); }
void frmCookbook::cmdLast_Click() { navigate(st.cat.gLastEntreePos); }
void frmCookbook::cmdNext_Click()
{
    // At the last entree Next shows it again, which also resets the multiplier to 1; Previous does
    // the same at the first.
    navigate(currentPos < st.cat.gLastEntreePos ? currentPos + 1 : currentPos);
}
void frmCookbook::cmdPrevious_Click() { navigate(currentPos > kFirstEntreePos ? currentPos - 1 : currentPos); }

void frmCookbook::cboEntree_Click(int index)
{
    if (index < 0)
        return;
    // The item data is the entree's list position, as FillCombo stores it.
    navigate(cboEntree->itemData(index).toInt());
}

// --- Multiplier ------------------------------------------------------------

void frmCookbook::optMultiply_Click(int index)
{
    // Options 1..8 set the multiplier at once; option 9 opens the typed box at 1, and from then on
    // the typed text decides the multiplier.
    if (index >= 1 && index <= 8) {
        multiplier = kMultiples[index];
    } else if (index == 9) {
        txtMultiply->setText(QStringLiteral("1"));
        txtMultiply->setVisible(true);
        multiplier = 1.0f;
    }
}

void frmCookbook::txtMultiply_Change(const QString &text) { multiplier = TypedMultiplier(text); }

void frmCookbook::cmdEnter_Click()
{
    // From here on, pointer moves over the ingredients replace the popup text.
    keepNotice = false;
    if (IsEntreePos(st.cat, currentPos)) {
        // The lines are rebuilt from the recipe with the new multiplier, not scaled from the ones
        // shown.
        DetermineIngredients(st.cat, currentPos, multiplier, RecipeCopy::Cookbook, lines);
        int k = 0;
        WriteIngredients(currentPos, k);
    }
    txtMultiply->setVisible(false);
    hideMultiplier();
    lblPopUp->setVisible(false);

    // Option 4 is the standard recipe. The notice shows for every other checked option except 9,
    // which includes the hidden option 0 when Multiply is pressed with nothing chosen, and for
    // option 9 only when its typed multiplier is not 1.
    const bool standard = optMultiply[4]->isChecked();
    const bool other = optMultiply[9]->isChecked();
    // Another value multiplies the recipe when the multiplier its box stands
    // for is not 1 (1e39 counts as 1, as it does for the lines).
    if ((!standard && !other) || (other && TypedMultiplier(txtMultiply->text()) != 1.0f))
        st.dialogs.message(QString::fromLatin1(kMultiplierNotice));
    // The next opening starts with nothing chosen, while multiplier keeps the value just applied.
    optMultiply[0]->setChecked(true);
}

void frmCookbook::cmdCancelMultiply_Click() { hideMultiplier(); }

// The multiplier and the browsing controls take turns. The keyboard moves
// with them before the frame that has it hides, so that it never passes
// through (and selects) the prep and total times on the way.
void frmCookbook::showMultiplier()
{
    // Only focus from outside the frame is remembered, so showing the frame again while it is open
    // keeps the earlier widget.
    if (!fraMultiplyMe->isAncestorOf(focusWidget()))
        focusBeforeMultiplier = focusWidget();
    fraMultiplyMe->setVisible(true);
    // Focus moves into the frame before the navigation frame hides.
    optMultiply[1]->setFocus();
    fraNavigate->setVisible(false);
}

void frmCookbook::hideMultiplier()
{
    // Navigation is shown first, so it can take the focus back.
    fraNavigate->setVisible(true);
    if (fraMultiplyMe->isAncestorOf(focusWidget())) {
        QWidget *back = focusBeforeMultiplier;
        // Falls back to the entree chooser when the remembered widget is null, inside the frame,
        // hidden or disabled.
        if (!back || fraMultiplyMe->isAncestorOf(back) || !back->isVisibleTo(this) || !back->isEnabled())
            back = cboEntree;
        back->setFocus();
    }
    fraMultiplyMe->setVisible(false);
}

// --- Pointer over the list ---------------------------------------------------

void frmCookbook::lblingredient_MouseMove(int j)
{
    // Nothing changes while the opening notice is kept or when there is no entree.
    if (keepNotice || !IsEntreePos(st.cat, currentPos))
        return;
    const int id = st.cat.gAlphaID[currentPos];
    // Maps label j, with the bar's offset, to a recipe line; 0 means no line, and that blanks the
    // popup.
    const int line = ShownRecipeLine(st.cat, id, vsb1, j);
    lblPopUp->setText(line ? st.cat.gEntreeIngr(id, line, 3) : QString());
    setPopUpBackground(lblPopUp, QPalette::Base);
    // The text is set either way, but the popup becomes visible only under a multiplier other than
    // 1.
    if (multiplier != 1.0f)
        lblPopUp->setVisible(true);
}

// Over the frame but off the labels, the popup is blanked and given the button background.
void frmCookbook::fraIngredient_MouseMove()
{
    if (keepNotice)
        return;
    lblPopUp->setText(QString());
    setPopUpBackground(lblPopUp, QPalette::Button);
}

bool frmCookbook::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseMove || t == QEvent::Enter) {
        // Each label is checked in turn; a move or enter over one goes to its pointer handler.
        for (int j = 1; j <= 12; ++j)
            if (watched == lblingredient[j]) {
                lblingredient_MouseMove(j);
                // Handled here: the frame around the labels must not see it.
                return t == QEvent::MouseMove;
            }
        if (watched == fraIngredient)
            fraIngredient_MouseMove();
    } else if (watched == txtLargeFont && (t == QEvent::ShowToParent || t == QEvent::HideToParent)) {
        // The instructions show exactly when the large copy hides; they keep their room, so the
        // layout does not move.
        txtInstructions->setVisible(t == QEvent::HideToParent);
    } else if (t == QEvent::MouseButtonPress && watched == txtInstructions->viewport()) {
        txtLargeFont->setVisible(true);
    } else if (t == QEvent::MouseButtonDblClick && watched == txtLargeFont->viewport()) {
        // A double-click closes the large copy, and the show/hide watch above brings the
        // instructions back.
        txtLargeFont->setVisible(false);
    } else if (watched == txtMultiply) {
        MultiplierBoxFocus(txtMultiply, t);
    } else if (watched == fraView && t == QEvent::DragEnter) {
        // Accepting the drag is what lets the drop below arrive.
        event->accept();
        return true;
    } else if (watched == fraView && t == QEvent::Drop) {
        fraView->setVisible(false);
        return true;
    }
    return Form::eventFilter(watched, event);
}

// --- Other commands ----------------------------------------------------------

void frmCookbook::ViewInfo() { fraView->setVisible(fraView->isHidden()); }

// Read from the controls, so grades, times, boxes and nutrients are as shown and the lines carry
// the current multiplier; with no entree the card stays empty.
RecipeCard frmCookbook::recipeCard() const
{
    RecipeCard card;
    if (!IsEntreePos(st.cat, currentPos))
        return card;
    const Catalogue &cat = st.cat;
    const int id = cat.gAlphaID[currentPos];
    card.name = cat.gName[id];
    const int n = std::clamp<int>(cat.gNumIngr[id], 0, kMaxLines);
    for (int k = 1; k <= n; ++k)
        card.lines << lines.ingredientLine[size_t(k)];
    card.grade1 = lblGrade[1]->text();
    card.grade2 = lblGrade[2]->text();
    card.prepTime = txtPrepTime->text();
    card.totalTime = txtCookingTime->text();
    for (int c = 1; c <= kEntreeCats; ++c)
        card.category[c] = ckCategory[c]->isChecked();
    for (int i = 1; i <= 7; ++i)
        card.equipment[i] = ckSpecial[i]->isChecked();
    card.servings = lblServings->text();
    card.calories = txtCalories->text();
    card.fatCalories = txtFatCalories->text();
    card.totalFat = txtNutrient[nFat]->text();
    card.satFat = txtNutrient[nSatFat]->text();
    card.carbs = txtNutrient[nCarbs]->text();
    card.protein = txtNutrient[nProtein]->text();
    card.fiber = txtNutrient[nFiber]->text();
    card.sugars = txtNutrient[nSugars]->text();
    card.cholesterol = txtNutrient[nCholesterol]->text();
    card.sodium = txtNutrient[nSodium]->text();
    card.potassium = txtNutrient[nPotassium]->text();
    card.instructions = txtInstructions->toPlainText();
    return card;
}

void frmCookbook::WriteForm()
{
    if (!IsEntreePos(st.cat, currentPos))
        return;
    // The output reports its own failures; nothing here may end the program.
    try {
        const RecipeCard card = recipeCard();
        // The output's title carries the entree name.
        st.output.show(RecipeWorkbook(card), QStringLiteral("Recipe - ") + card.name);
    } catch (const std::exception &e) {
        st.dialogs.message(QStringLiteral("The workbook could not be written: ") + QString::fromUtf8(e.what()));
    }
}

void frmCookbook::mnu1_Click(int index)
{
    // The indices follow the Options menu's entries 1..4.
    switch (index) {
    case 1:
        ViewInfo();
        break;
    case 2:
        showMultiplier();
        break;
    case 3:
        WriteForm();
        break;
    case 4:
        // The caller flag is set before the editor window is shown.
        st.gEditEntreeCaller = true;
        if (st.host)
            st.host->show(FormId::MainEdit, true);
        break;
    }
}

void frmCookbook::cmdFoodSafety_Click()
{
    const QString page = QString::fromLatin1(kFoodSafetyPage);
    // The callback takes the reason text the shell passes and reports it with the page; it copies
    // the page and refers to the dialogs.
    st.shell.open(page, {}, [&dialogs = st.dialogs, page](const QString &why) {
        dialogs.message(QStringLiteral("The food safety page %1 could not be opened. %2").arg(page, why));
    });
}

void frmCookbook::cmdMainMenu_Click()
{
    // Passes true when the window came from the main menu rather than the planner.
    returnToMainMenu(!st.gRecipeFromPlanner);
}

// Closing the window's box goes the same way as the button.
void frmCookbook::closeBox() { cmdMainMenu_Click(); }
