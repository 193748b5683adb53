/*
 * Lets the user pick several entrees, each with its own multiplier, and then follow them one at a
 * time and ask which of them use an ingredient. cboEntree_Click sets currentPos and shows the
 * multiplier box and the Add button. cmdAdd_Click stores the entree and its multiplier in the next
 * slot of choice and shows that slot's radio button. Step2 runs on Done, or by itself once choice
 * is full: it shows the recipe frames, selects slot 1 and fills the ingredient search.
 * optEntree_Click loads a slot into multiplier, currentPos and shownSlot, which ShowEntree,
 * vsb1_Change and the label mouse handlers all read.
 */
#include "frm_multitask.h"

#include "combo_fill.h"
#include "entree_boxes.h"
#include "recipe_controls.h"
#include "app/help_menu.h"
#include "app/window_host.h"
#include "catalogue/state.h"
#include "platform/numbers.h"

#include <QAction>
#include <QButtonGroup>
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

frmMultiTask::frmMultiTask(AppState &state) : Form(state, FormId::MultiTask)
{
    // formLoad fills the combo boxes that buildWindow creates, so this order is required.
    buildWindow();
    formLoad();
}

void frmMultiTask::buildWindow()
{
    setWindowTitle(QStringLiteral("Multi-Tasking Tool"));
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

    // Choosing the recipes.
    fraSelector = new QGroupBox(
        QStringLiteral("Browse through the choice with the arrows or use the drop-down list to find your recipe in "
                       "the list"),
        central);
    fraSelector->setObjectName(QStringLiteral("fraSelector"));
    auto *sel = new QGridLayout(fraSelector);
    AddEntreeChooser(fraSelector, sel, 2, st.cat, cboCategory, cboEntree);
    connect(cboEntree, &QComboBox::activated, this, &frmMultiTask::cboEntree_Click);
    fraMultiply = new QGroupBox(QStringLiteral("Multiple"), fraSelector);
    fraMultiply->setObjectName(QStringLiteral("fraMultiply"));
    auto *mul = new QHBoxLayout(fraMultiply);
    txtMultiply = new QLineEdit(fraMultiply);
    txtMultiply->setObjectName(QStringLiteral("txtMultiply"));
    // Lets eventFilter pass this box's events to MultiplierBoxFocus.
    txtMultiply->installEventFilter(this);
    connect(txtMultiply, &QLineEdit::textChanged, this, &frmMultiTask::txtMultiply_Change);
    mul->addWidget(txtMultiply);
    // The multiplier box, Add and Done stay hidden until an entree is picked or added.
    fraMultiply->setVisible(false);
    sel->addWidget(fraMultiply, 3, 0);
    auto *addButtons = new QVBoxLayout;
    cmdAdd = new QPushButton(QStringLiteral("Add to List"), fraSelector);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setVisible(false);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMultiTask::cmdAdd_Click);
    cmdStep2 = new QPushButton(QStringLiteral("Done"), fraSelector);
    cmdStep2->setObjectName(QStringLiteral("cmdStep2"));
    cmdStep2->setVisible(false);
    connect(cmdStep2, &QPushButton::clicked, this, &frmMultiTask::Step2);
    addButtons->addWidget(cmdAdd);
    addButtons->addWidget(cmdStep2);
    // Like the recipe frames below, these keep their room while hidden, so showing them after a
    // pick does not shift the selector.
    for (QWidget *w : {static_cast<QWidget *>(fraMultiply), static_cast<QWidget *>(cmdAdd),
                       static_cast<QWidget *>(cmdStep2)})
        keepRoomWhenHidden(w);
    sel->addLayout(addButtons, 3, 1);
    right->addWidget(fraSelector);

    // The chosen recipes and the ingredient search.
    fraChecklist = new QGroupBox(central);
    fraChecklist->setObjectName(QStringLiteral("fraChecklist"));
    auto *check = new QVBoxLayout(fraChecklist);
    auto *recipeGroup = new QButtonGroup(this);
    // Slots are numbered from 1: formLoad starts choice.nextSlot at 1, and optEntree_Click rejects
    // index 0.
    for (int i = 1; i <= kMaxRecipes; ++i) {
        optEntree[i] = new QRadioButton(fraChecklist);
        optEntree[i]->setObjectName(idx("optEntree", i));
        // A recipe added after "Done" moves no list: each option keeps the
        // room of a captioned one while it waits for its recipe.
        keepHeightOfText(optEntree[i], QStringLiteral("M"));
        optEntree[i]->setVisible(false);
        keepRoomWhenHidden(optEntree[i]);
        // The button's group ID equals its slot. The group makes the options exclusive, so only
        // one recipe is marked at a time.
        recipeGroup->addButton(optEntree[i], i);
        connect(optEntree[i], &QRadioButton::clicked, this, [this, i] { optEntree_Click(i); });
        check->addWidget(optEntree[i]);
    }
    cboSearch = new QComboBox(fraChecklist);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->setMaxVisibleItems(25);
    cboSearch->setVisible(false);
    connect(cboSearch, &QComboBox::activated, this, &frmMultiTask::cboSearch_Click);
    check->addWidget(cboSearch);
    cboSearchResults = new QComboBox(fraChecklist);
    cboSearchResults->setObjectName(QStringLiteral("cboSearchResults"));
    cboSearchResults->setVisible(false);
    keepRoomWhenHidden(cboSearch);
    keepRoomWhenHidden(cboSearchResults);
    check->addWidget(cboSearchResults);
    right->addWidget(fraChecklist);
    right->addStretch();

    // The recipe shown.
    fraTitleInfo = new QGroupBox(central);
    fraTitleInfo->setObjectName(QStringLiteral("fraTitleInfo"));
    auto *info = new QGridLayout(fraTitleInfo);
    info->addWidget(new QLabel(QStringLiteral("TITLE"), fraTitleInfo), 0, 0);
    lblTitle = NewTitleLabel(fraTitleInfo, 14);
    info->addWidget(lblTitle, 0, 1, 1, 4);
    lblServings = new QLabel(fraTitleInfo);
    lblServings->setObjectName(QStringLiteral("lblServings"));
    info->addWidget(lblServings, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("Time"), fraTitleInfo), 1, 2);
    info->addWidget(new QLabel(QStringLiteral("Prep"), fraTitleInfo), 2, 2);
    txtPrepTime = new QLineEdit(fraTitleInfo);
    txtPrepTime->setObjectName(QStringLiteral("txtPrepTime"));
    info->addWidget(txtPrepTime, 2, 3);
    info->addWidget(new QLabel(QStringLiteral("Total"), fraTitleInfo), 3, 2);
    txtCookingTime = new QLineEdit(fraTitleInfo);
    txtCookingTime->setObjectName(QStringLiteral("txtCookingTime"));
    info->addWidget(txtCookingTime, 3, 3);
    txtInstructions = new QPlainTextEdit(fraTitleInfo);
    txtInstructions->setObjectName(QStringLiteral("txtInstructions"));
    info->addWidget(txtInstructions, 4, 0, 1, 5);
    fraTitleInfo->setVisible(false);

    // eventFilter expects the mouse events of lblingredient[1..12] and fraIngredient, which are
    // created here along with vsb1.
    AddIngredientFrame(central, this, fraIngredient, lblingredient, vsb1);
    // A click on a label looks for the recipes that use its ingredient.
    for (int j = 1; j <= 12; ++j)
        lblingredient[j]->setCursor(Qt::PointingHandCursor);
    connect(vsb1, &QScrollBar::valueChanged, this, &frmMultiTask::vsb1_Change);
    fraIngredient->setVisible(false);

    fraTitleInfo->setMinimumWidth(440);
    fraIngredient->setMinimumWidth(440);
    // The recipe's frames keep their room while hidden, so the window does
    // not jump wider when the first recipe is followed.
    keepRoomWhenHidden(fraTitleInfo);
    keepRoomWhenHidden(fraIngredient);
    left->addWidget(fraTitleInfo, 1);
    left->addWidget(fraIngredient);

    lblPopUp = NewPopUpLine(central);
    lblPopUp->setVisible(false);
    outer->addWidget(lblPopUp);
    setCentralWidget(central);

    // Menus.
    QMenu *program = addNamedMenu("Program", "mnu0");
    addProgramEntries(program, "mnu0", "&Main Menu", [this] { mnu0_Click(1); });

    QMenu *options = addNamedMenu("&Options", "mnu1");
    mnu1 = addMenuEntries(options, QStringLiteral("mnu1"),
                          {"Open &Edit Entree Window (changes will not show here)", "Open &Cookbook"},
                          [this](int i) { mnu1_Click(i); });
    // The entree editor entry works once the editor is part of the program.
    mnu1[1]->setEnabled(st.host && st.host->isBuilt(FormId::MainEdit));

    QMenu *help = addNamedMenu("Help", "mnu2");
    HelpMenu(st, help, QStringLiteral("mnu2"),
             {HelpEntry::document("Help: How to use the Multi-Tasking Tool", "help3.pdf")});
}

void frmMultiTask::formLoad()
{
    // Each item carries an entree's list position, which cboEntree_Click reads back as currentPos.
    FillCombo(cboEntree, allEntrees(st.cat, EntreeText::Name));
    SetComboText(cboEntree, QStringLiteral("Select Entree from list"));
    FillEntreeCategories(cboCategory, kEntreeCats);
    choice.nextSlot = 1;
}

// --- Choosing the recipes ------------------------------------------------------

void frmMultiTask::cboEntree_Click(int index)
{
    if (index < 0)
        return;
    // The pick is recorded even when choice is full; only the Add controls are withheld.
    currentPos = cboEntree->itemData(index).toInt();
    // Six recipes are all the tool follows: a seventh is not offered.
    if (choice.full())
        return;
    cmdAdd->setVisible(true);
    fraMultiply->setVisible(true);
    // When the text differs, setText fires txtMultiply_Change, which stores the multiplier for
    // choice.nextSlot before Add is pressed.
    txtMultiply->setText(QStringLiteral("1"));
}

void frmMultiTask::txtMultiply_Change(const QString &text)
{
    // Once choice is full, nextSlot names no free slot, so nothing is written.
    if (!choice.full())
        choice.multiple[choice.nextSlot] = TypedMultiplier(text, st.cat, currentPos);
}

void frmMultiTask::cmdAdd_Click()
{
    // A currentPos of 0 means nothing is pending, as set after each add below. A full choice
    // refuses another recipe.
    if (currentPos == 0 || !IsEntreePos(st.cat, currentPos) || choice.full())
        return;
    cmdStep2->setVisible(true);
    // The caption is set from nextSlot before choice.add stores the entree in that slot.
    optEntree[choice.nextSlot]->setText(st.cat.gName[st.cat.gAlphaID[currentPos]]);
    optEntree[choice.nextSlot]->setVisible(true);
    // The multiplier is read again from the box, rather than taken from what txtMultiply_Change
    // stored.
    choice.add(currentPos, TypedMultiplier(txtMultiply->text(), st.cat, currentPos));
    currentPos = 0;
    cmdAdd->setVisible(false);
    SetComboText(cboEntree, QString());
    // Filling the last slot goes straight to Step2, without waiting for Done.
    if (choice.full())
        Step2();
    fraMultiply->setVisible(false);
    txtMultiply->setText(QStringLiteral("1"));
}

void frmMultiTask::Step2()
{
    // Done with no recipes added does nothing.
    if (choice.count() == 0)
        return;
    fraIngredient->setVisible(true);
    fraTitleInfo->setVisible(true);
    // setChecked does not emit clicked, so the slot is loaded by the direct call that follows.
    optEntree[1]->setChecked(true);
    optEntree_Click(1);
    cboSearch->setVisible(true);
    // The search list is built only from the recipes in choice.
    FillCombo(cboSearch, SearchableIngredients(st.cat, choice));
    SetComboText(cboSearch, QStringLiteral("Search for Ingredient in these recipes"));
}

// --- Following one recipe --------------------------------------------------------

void frmMultiTask::optEntree_Click(int index)
{
    // Slots beyond choice.count() hold no recipe.
    if (index < 1 || index > choice.count())
        return;
    for (int j = 1; j <= 12; ++j)
        lblingredient[j]->setText(QString());
    // These three values follow the shown slot. Scrolling, clicks and pop-ups read currentPos, and
    // ShowEntree and the pop-up read shownSlot.
    multiplier = choice.multiple[index];
    currentPos = choice.recipePos[index];
    shownSlot = index;
    ShowEntree(choice.recipePos[index]);
}

void frmMultiTask::ShowEntree(int pos)
{
    if (!IsEntreePos(st.cat, pos))
        return;
    const Catalogue &cat = st.cat;
    const int id = cat.gAlphaID[pos];
    lblTitle->setText(cat.gName[id]);
    lblPopUp->setVisible(false);
    txtInstructions->setPlainText(JoinedInstructions(cat, id));
    for (int j = 6; j <= 12; ++j)
        lblingredient[j]->setVisible(false);
    for (int j = 1; j <= 12; ++j)
        SetIngredientRed(lblingredient[j], false);
    // Marks from the last recipe are cleared before DetermineIngredients fills lines for this
    // entree at this multiplier.
    lines.clearChanged();
    DetermineIngredients(cat, pos, multiplier, RecipeCopy::MultiTask, lines);
    int k = 0;
    WriteIngredients(pos, k);
    // gEntreeTime index 1 feeds the Prep box and index 2 the Total box.
    txtPrepTime->setText(QString::number(cat.gEntreeTime[id][1]));
    txtCookingTime->setText(QString::number(cat.gEntreeTime[id][2]));
    // Servings use the shown slot's own multiplier.
    lblServings->setText(MultiTaskServings(cat, id, choice.multiple[shownSlot]));
}

void frmMultiTask::WriteIngredients(int pos, int &k)
{
    // The ingredient count is clamped to 0..kMaxLines so that a bad count cannot read past lines.
    // k receives what WriteIngredientLines returns.
    const int n = std::clamp<int>(st.cat.gNumIngr[st.cat.gAlphaID[pos]], 0, kMaxLines);
    k = WriteIngredientLines(lblingredient, vsb1, lines, n);
}

void frmMultiTask::vsb1_Change(int value)
{
    if (!showsRecipe() || !IsEntreePos(st.cat, currentPos))
        return;
    const Catalogue &cat = st.cat;
    const int id = cat.gAlphaID[currentPos];
    const int n = std::clamp<int>(cat.gNumIngr[id], 0, kMaxLines);
    for (int j = 1; j <= 12; ++j) {
        const int line = value + j - 1;
        if (line <= n) {
            lblingredient[j]->setText(lines.ingredientLine[line]);
            // linePos records the list position of the item on each shown line;
            // lblingredient_Click reads it back.
            lines.linePos[j] = cat.gAlphaPos[LineItemID(cat, id, line)];
        } else {
            lblingredient[j]->setText(QString());
        }
    }
}

// --- Which recipes use an ingredient ------------------------------------------------

void frmMultiTask::cboSearch_Click(int index)
{
    if (index < 0)
        return;
    // The search items carry list positions, which gAlphaID turns into record IDs.
    PopulateCBOSearchResults(st.cat.gAlphaID[cboSearch->itemData(index).toInt()]);
}

void frmMultiTask::lblingredient_Click(int k)
{
    // Only a label that shows a line of the recipe names an ingredient.
    if (!showsRecipe() || !IsEntreePos(st.cat, currentPos))
        return;
    // A result of 0 means the label lies past the recipe's last line. This also keeps stale
    // linePos entries on blank labels from being used.
    if (!ShownRecipeLine(st.cat, st.cat.gAlphaID[currentPos], vsb1, k))
        return;
    const int pos = lines.linePos[k];
    // A non-positive position means the line names no item to search for.
    if (pos <= 0)
        return;
    const int id = st.cat.gAlphaID[pos];
    SetComboText(cboSearch, st.cat.gName[id]);
    PopulateCBOSearchResults(id);
}

void frmMultiTask::PopulateCBOSearchResults(int id)
{
    // Cleared first, so results from an earlier search do not linger.
    cboSearchResults->clear();
    cboSearchResults->addItems(SearchResults(st.cat, choice, id));
    cboSearchResults->setVisible(true);
    SetComboText(cboSearchResults, QStringLiteral("These recipes use ") + RecordListName(st.cat, id));
}

// --- Pointer over the list --------------------------------------------------------

void frmMultiTask::lblingredient_MouseMove(int j)
{
    // For a slot at exactly 1 the pop-up is left as it is. Otherwise it shows field 3 of the
    // line's entree ingredient, or nothing past the last line.
    if (!showsRecipe() || !IsEntreePos(st.cat, currentPos) || choice.multiple[shownSlot] == 1.0f)
        return;
    const int id = st.cat.gAlphaID[currentPos];
    const int line = ShownRecipeLine(st.cat, id, vsb1, j);
    lblPopUp->setVisible(true);
    lblPopUp->setText(line ? st.cat.gEntreeIngr(id, line, 3) : QString());
}

void frmMultiTask::fraIngredient_MouseMove()
{
    // The labels consume their own moves, so this runs only when the pointer is in the frame
    // outside them. It clears the pop-up left by a label.
    lblPopUp->setText(QString());
    setPopUpBackground(lblPopUp, QPalette::Button);
}

bool frmMultiTask::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    for (int j = 1; j <= 12; ++j)
        if (watched == lblingredient[j]) {
            if (t == QEvent::MouseMove) {
                lblingredient_MouseMove(j);
                return true; // the frame around the labels must not see it
            }
            if (t == QEvent::MouseButtonPress) {
                lblingredient_Click(j);
                return true;
            }
            // A label's other events get the default handling.
            return Form::eventFilter(watched, event);
        }
    if (watched == fraIngredient && t == QEvent::MouseMove) {
        fraIngredient_MouseMove();
    } else if (watched == txtMultiply) {
        // The event is still passed on after MultiplierBoxFocus sees it.
        MultiplierBoxFocus(txtMultiply, t, st.cat, currentPos);
    }
    return Form::eventFilter(watched, event);
}

// --- Menus ----------------------------------------------------------------------

void frmMultiTask::mnu0_Click(int index)
{
    if (index != 1)
        return;
    // The main menu was only hidden: showing it brings the same window back.
    returnToMainMenu();
}

void frmMultiTask::mnu1_Click(int index)
{
    // With no host there is no window to open.
    if (!st.host)
        return;
    if (index == 1) {
        // The flag is set before show, so it is in place when the entree editor opens.
        st.gEditEntreeCaller = true;
        st.host->show(FormId::MainEdit, true);
    } else if (index == 2) {
        // gRecipeFromPlanner with gRecipePos hands the cookbook an entree, here the first one, and
        // the cookbook opens modal.
        st.gRecipeFromPlanner = true;
        st.gRecipePos = kFirstEntreePos;
        st.host->show(FormId::Cookbook, true);
    }
}

// Closing the window takes the same path as Main Menu.
void frmMultiTask::closeBox() { mnu0_Click(1); }
