/*
 * Runs the grocery planner window: numbered food rows on two stacked pages of three columns, a
 * shared FoodPicker panel that chooses a food for a row, and an Options menu that updates dates,
 * builds the list, rounds or clears. Ticking a row locks the others through Enable mode 1 and
 * opens the picker, whose afterPick records the choice in st.hand.gGroceryItem. ImportItem fills
 * rows from elsewhere by writing the hand-over buffer and ticking the row with gImporting raised,
 * so chkItemClick copies the buffer in instead of opening the picker. The window title names the
 * current step.
 */
#include "frm_grocery_planner.h"
#include "app/window_host.h"
#include "app/window_layout.h"
#include "catalogue/state.h"
#include "planner/entree_dates.h"
#include "platform/db.h"
#include "platform/numbers.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

// The three window titles Enable sets: idle in mode 0, a row ticked in mode 1, and an amount being
// entered in mode 2.
const char *const frmGroceryPlanner::kPromptIdle = "GROCERY PLANNER: Click a checkbox, button, or menu option";
const char *const frmGroceryPlanner::kPromptRow =
    "GROCERY PLANNER: Uncheck the box to cancel or proceed with the directions (follow the green)";
const char *const frmGroceryPlanner::kPromptAmount = "GROCERY PLANNER: Proceed with the directions";

namespace {
// A row's index is page * 30 + column * 10 + row, so page 0 holds 1..30 and page 1 holds 31..60;
// page 1, column 2, row 3 gives 30 + 20 + 3 = 53.
constexpr int kRowsPerPage = 30, kRowsPerColumn = 10;
constexpr int kRowWidth = 330; // the row's check box, at least: the three columns use a laptop screen's width
} // namespace

frmGroceryPlanner::frmGroceryPlanner(AppState &state) : Form(state, FormId::Grocery)
{
    buildWindow();
    buildMenus();
    // load comes after both builds: it fills the picker's lists and calls offerVideos on mnu2,
    // which buildMenus assigns.
    load();
}

void frmGroceryPlanner::buildWindow()
{
    setWindowTitle(QString::fromLatin1(kPromptIdle));
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);

    auto *top = new QHBoxLayout;
    lblTop = new QLabel(QStringLiteral("To begin, check one of the boxes"), central);
    lblTop->setObjectName(QStringLiteral("lblTop"));
    QFont bold = lblTop->font();
    bold.setBold(true);
    lblTop->setFont(bold);
    lblExpand = new QLabel(central);
    lblExpand->setObjectName(QStringLiteral("lblExpand"));
    // The hovered row's full caption goes in this label; the Ignored width policy keeps a long
    // caption from widening the window.
    lblExpand->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(lblTop);
    top->addSpacing(20);
    top->addWidget(lblExpand, 1);
    outer->addLayout(top);

    // The selection panel and the amount dialog open below the rows, so
    // that the row just ticked stays under the pointer.
    PickerConfig cfg;
    cfg.nameSearch = false;
    cfg.entreeFilters = false;
    cfg.entreeText = EntreeText::Name;
    cfg.categories = {QStringLiteral("Beef Dish"),    QStringLiteral("Chicken/Turkey Dish"),
                      QStringLiteral("Seafood Dish"), QStringLiteral("Pork Dish"),
                      QStringLiteral("Starchy Carb"), QStringLiteral("Lean, Fibrous Carb"),
                      QStringLiteral("Soup"),         QStringLiteral("Breakfast"),
                      QStringLiteral("Desert"),       QStringLiteral("Unhealthy")};
    cfg.choiceTitle = QStringLiteral("Choose Your Food");
    cfg.allIngredientsCaption = QStringLiteral("All Ingredients");
    cfg.entreeListPrompt = QStringLiteral("Select Food");
    cfg.entreeCaptionWholeRecipe = true;
    cfg.nameFromEntryText = {PickList::Entree, PickList::EntreeSub};
    cfg.captionFromEntryText = {PickList::Entree, PickList::EntreeSub};
    cfg.recipeAmountDialog = true;
    // After a food is picked for row r, the row's position is copied into the shared hand-over
    // array and the choice frame closes.
    cfg.afterPick = [this](int r) {
        st.hand.gGroceryItem[size_t(r)] = rows[size_t(r)].pos;
        picker->fraChoice->hide();
    };
    picker = new FoodPicker(st, *this, cfg, central);
    picker->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    fraButtons = new QGroupBox(central);
    fraButtons->setObjectName(QStringLiteral("fraButtons"));
    fraButtons->setFlat(true);
    // A frame without a border or fill: nothing shows while its button is hidden.
    fraButtons->setStyleSheet(QStringLiteral("QGroupBox#fraButtons { border: none; background: transparent; }"));
    auto *buttons = new QHBoxLayout(fraButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    cmdView = new QPushButton(QStringLiteral("View Additional items"), fraButtons);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    cmdView->hide();
    keepRoomWhenHidden(cmdView); // the rows below do not move when it appears
    buttons->addWidget(cmdView);
    buttons->addStretch();
    connect(cmdView, &QPushButton::clicked, this, [this] { cmdViewClick(); });
    // The frame keeps its place while a step hides it.
    keepRoomWhenHidden(fraButtons);
    outer->addWidget(fraButtons);

    // Two pages of 30 rows in the same place: three columns of ten.
    auto *pages = new QGridLayout;
    // A throwaway check box in the row font measures one caption line; every row takes that height
    // as its minimum, so an empty row is as tall as a filled one.
    const QFont rowFont = captionFont(QStringLiteral("Comic Sans MS"));
    int captionHeight = 0;
    {
        QCheckBox probe(QStringLiteral("Xy"));
        probe.setFont(rowFont);
        captionHeight = probe.sizeHint().height();
    }
    for (int page = 0; page < 2; ++page) {
        fraFrame1[page] = new QWidget(central);
        fraFrame1[page]->setObjectName(idx("fraFrame1", page));
        auto *grid = new QGridLayout(fraFrame1[page]);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(2);
        for (int c = 0; c < 3; ++c) {
            // Each column has a bold Food header over its check boxes and a smaller Change Serving
            // Size header over its pop-up buttons; only the check-box columns stretch.
            auto *food = new QLabel(QStringLiteral("Food"), fraFrame1[page]);
            food->setFont(bold);
            auto *change = new QLabel(QStringLiteral("Change Serving Size"), fraFrame1[page]);
            QFont small = change->font();
            small.setPointSizeF(small.pointSizeF() * 0.8);
            change->setFont(small);
            grid->addWidget(food, 0, 2 * c);
            grid->addWidget(change, 0, 2 * c + 1);
            grid->setColumnStretch(2 * c, 1);
            for (int r = 1; r <= kRowsPerColumn; ++r) {
                const int i = page * kRowsPerPage + c * kRowsPerColumn + r;
                chkItem[i] = new CaptionCheckBox(fraFrame1[page]);
                chkItem[i]->setObjectName(idx("chkItem", i));
                chkItem[i]->setFont(rowFont);
                chkItem[i]->setMinimumWidth(kRowWidth);
                chkItem[i]->setMinimumHeight(captionHeight); // the same with a caption or without
                chkItem[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
                chkItem[i]->setMouseTracking(true);
                chkItem[i]->installEventFilter(this);
                // The servings box is created hidden and is not put in the grid; its text still
                // drives the row caption through txtServingsChange.
                txtServings[i] = new QLineEdit(QStringLiteral("1"), fraFrame1[page]);
                txtServings[i]->setObjectName(idx("txtServings", i));
                txtServings[i]->hide();
                cmdPopUp[i] = new QPushButton(QStringLiteral("*"), fraFrame1[page]);
                cmdPopUp[i]->setObjectName(idx("cmdPopUp", i));
                cmdPopUp[i]->setFixedWidth(28);
                // Every row keeps the button's height, shown or not.
                keepRoomWhenHidden(cmdPopUp[i]);
                cmdPopUp[i]->hide();
                grid->addWidget(chkItem[i], r, 2 * c);
                grid->addWidget(cmdPopUp[i], r, 2 * c + 1, Qt::AlignLeft);
                // The row index is captured by value; toggled fires on changes made by code too,
                // so setChecked in ImportItem and Clear runs chkItemClick.
                connect(chkItem[i], &QCheckBox::toggled, this, [this, i] { chkItemClick(i); });
                connect(txtServings[i], &QLineEdit::textChanged, this, [this, i] { txtServingsChange(i); });
                connect(cmdPopUp[i], &QPushButton::clicked, this, [this, i] { picker->popUpClicked(i); });
            }
        }
        // Both pages share cell 0,0 of one grid; showPages decides which of them is visible.
        pages->addWidget(fraFrame1[page], 0, 0, Qt::AlignTop);
    }
    outer->addLayout(pages);
    outer->addWidget(picker);
    outer->addStretch();
    // The page that starts visible follows extraRowsShown.
    showPages();
    setCentralWidget(central);
}

void frmGroceryPlanner::buildMenus()
{
    mnu0 = addNamedMenu("&Program", "mnu0");
    mnuProgram = addProgramEntries(mnu0, "mnu0", "&Main Menu/Close Window", [this] { CloseMe(); });

    Menu1 = addNamedMenu("Options", "Menu1");
    mnu1 = addMenuEntries(Menu1, QStringLiteral("mnu1"),
                          {"Update Entree's 'Date Last Cooked' field to today' date", "Generate List",
                           "&Round All entrees to the equivalent of one recipe's worth", "&Clear Form"},
                          [this](int i) { mnu1Click(i); });

    Menu2 = addNamedMenu("Help", "MenuHelp");
    mnu2 = plannerHelpMenu(st, Menu2, HelpEntry::document("Help: How to use the Grocery Planner", "help8.pdf"),
                           {HelpEntry::video("Video: How to create a weekly menu / grocery list", 6)});
}

void frmGroceryPlanner::load()
{
    picker->fillLists();
    // Every row's entry in the hand-over array starts at 0.
    for (int i = 1; i <= kRows; ++i)
        st.hand.gGroceryItem[size_t(i)] = 0;
    mnu2.offerVideos(st);
}

bool frmGroceryPlanner::eventFilter(QObject *watched, QEvent *event)
{
    // Moving over or entering any watched check box copies its caption to lblExpand, where a
    // caption cut short in the row can be read in full.
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::Enter))
        if (auto *box = qobject_cast<QCheckBox *>(watched))
            lblExpand->setText(box->text());
    return Form::eventFilter(watched, event);
}

// --- rows ---

void frmGroceryPlanner::chkItemClick(int i)
{
    HandOverBuffer &h = st.hand;
    // An import copies the buffer into the row (only for rows within the buffer's size), then
    // unlocks every row with mode 0 and shows the pop-up button, without opening the picker.
    if (h.gImporting) {
        if (i <= grocery::kBufferRows) {
            FoodSlotData &row = rows[size_t(i)];
            row.pos = h.gHandItem[size_t(i)][1];
            h.gGroceryItem[size_t(i)] = row.pos;
            row.kind = h.gHandItem[size_t(i)][2];
            row.permServing = h.gHandServing[size_t(i)][1];
            row.name = h.gHandName[size_t(i)][1];
        }
        Enable(kRows, i, 0);
        cmdPopUp[i]->show();
    } else {
        // Outside an import, mode 1 locks every row but this one if it is ticked, and otherwise
        // just restores the idle title.
        Enable(kRows, i, 1);
        if (chkItem[i]->isChecked()) {
            picker->fraTop->show();
            picker->selectChoice(0);
            // An empty row must first get a food from "Choose Your Food"; a row that already has a
            // caption is offered the make-a-choice panel instead.
            if (chkItem[i]->text().isEmpty()) {
                // The marker of "Make a choice" may still stand from a
                // filled row unticked before: only "Choose Your Food" is marked.
                picker->lblGreen[0]->hide();
                picker->lblGreen[1]->show();
                picker->fraChoice->show();
                picker->fraMakeAChoice->hide();
            } else {
                picker->lblGreen[0]->show();
                picker->lblGreen[1]->hide();
                picker->fraMakeAChoice->show();
                picker->fraChoice->hide();
            }
            cmdPopUp[i]->show();
            currentRow = i;
        } else {
            // Unticking hides the row's pop-up, the picker and its third marker, and unlocks every
            // row through mode 0.
            cmdPopUp[i]->hide();
            picker->fraTop->hide();
            Enable(kRows, i, 0);
            picker->lblGreen[2]->hide();
        }
    }
    // Ticking the row at index kRows / 2 + 1 shows the button that switches pages.
    if (chkItem[kRows / 2 + 1]->isChecked())
        cmdView->show();
    picker->chkSingle->hide();
    picker->lblChoice->hide();
}

void frmGroceryPlanner::txtServingsChange(int i)
{
    // While ImportItem fills a row, gHandOverBusy makes this a no-op, so the caption ImportItem
    // sets itself is not replaced halfway through.
    if (st.gHandOverBusy)
        return;
    const QString text = txtServings[i]->text();
    // Text ending in a dot, such as "1.", is left alone until the next digit arrives.
    if (text.endsWith(u'.'))
        return; // a number being typed
    chkItem[i]->setText(grocery::rowCaption(st.cat, rows[size_t(i)], text));
    picker->fraTop->hide();
}

void frmGroceryPlanner::cmdViewClick()
{
    // Each click flips between the two pages.
    extraRowsShown = !extraRowsShown;
    showPages();
}

void frmGroceryPlanner::showPages()
{
    fraFrame1[1]->setVisible(extraRowsShown);
    fraFrame1[0]->setVisible(!extraRowsShown); // the second page covers the first
}

void frmGroceryPlanner::Enable(int count, int row, int mode)
{
    // count is capped at kRows. Mode 0 unlocks every row and the Options menu, mode 1 acts only on
    // a ticked row in range and locks the rest, and mode 2 disables every row; any other mode
    // changes nothing.
    count = std::min(count, int(kRows));
    if (mode == 0) {
        setSlotsEnabled(count, true);
        fraButtons->show();
        picker->fraTop->hide();
        Menu1->menuAction()->setEnabled(true);
        setWindowTitle(QString::fromLatin1(kPromptIdle));
    } else if (mode == 1) {
        if (row >= 1 && row <= kRows && chkItem[row]->isChecked()) {
            lockSlotsBut(count, row);
            fraButtons->hide();
            picker->fraTop->show();
            Menu1->menuAction()->setEnabled(false);
            setWindowTitle(QString::fromLatin1(kPromptRow));
        } else {
            setWindowTitle(QString::fromLatin1(kPromptIdle));
        }
    } else if (mode == 2) {
        setSlotsEnabled(count, false);
        fraButtons->hide();
        Menu1->menuAction()->setEnabled(false);
        setWindowTitle(QString::fromLatin1(kPromptAmount));
    }
}

void frmGroceryPlanner::Clear()
{
    // Unticking each row here runs chkItemClick for rows that were ticked, which unlocks the rows
    // and hides the picker.
    for (int i = 1; i <= kRows; ++i) {
        st.hand.gGroceryItem[size_t(i)] = 0;
        rows[size_t(i)].pos = 0;
        chkItem[i]->setChecked(false);
        txtServings[i]->setText(QStringLiteral("1"));
        chkItem[i]->setText(QString());
    }
    extraRowsShown = false;
}

void frmGroceryPlanner::CloseMe()
{
    leavePlanner(3);
    // Every row's hand-over entry is cleared after leavePlanner runs and before the window closes.
    for (int i = 1; i <= kRows; ++i)
        st.hand.gGroceryItem[size_t(i)] = 0;
    closeByCode();
}

// --- the exports' entry point ---

bool frmGroceryPlanner::ImportItem(const FoodSlotData &item, float quantity)
{
    // Snapshots of which rows are ticked and which position each holds, 1-based with element 0
    // unused, go to placeExport, which chooses the row.
    std::vector<bool> ticked(kRows + 1);
    std::vector<int16_t> held(kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        ticked[size_t(r)] = chkItem[r]->isChecked();
        held[size_t(r)] = st.hand.gGroceryItem[size_t(r)];
    }
    const grocery::Placement p = grocery::placeExport(ticked, held, item.pos);
    // When no row can take the item, the caller learns it was not placed.
    if (p.kind == grocery::Placement::None)
        return false;
    const bool importing = st.hand.gImporting, busy = st.gHandOverBusy;
    const int k = p.row;
    // AddTo means the item already has a row, so its amount grows instead: busy is cleared while
    // the new text is set so txtServingsChange rebuilds the caption, then put back.
    if (p.kind == grocery::Placement::AddTo) {
        // The row's own reaction to its new amount runs.
        st.gHandOverBusy = false;
        txtServings[k]->setText(num::strD(num::snap(num::val(txtServings[k]->text()) + num::widen(quantity))));
        st.gHandOverBusy = busy;
        return true;
    }
    // Otherwise the item goes into the hand-over buffer at row k, where chkItemClick reads it when
    // the row is ticked below.
    HandOverBuffer &h = st.hand;
    h.gHandItem[size_t(k)][1] = item.pos;
    h.gHandItem[size_t(k)][2] = item.kind;
    h.gHandName[size_t(k)][1] = item.name;
    h.gHandServing[size_t(k)][1] = item.permServing;
    h.gHandServing[size_t(k)][2] = quantity;
    h.gGroceryItem[size_t(k)] = item.pos;
    st.gHandOverBusy = true;
    // The quantity as its decimal, every digit of the Single kept, as a row
    // added to reads it: 7 days of 0.67 / 0.45 servings are 10.422222.
    txtServings[k]->setText(num::strD(num::widen(quantity)));
    chkItem[k]->setText(grocery::rowCaption(st.cat, item, txtServings[k]->text()));
    // gImporting is raised only around setChecked, so the toggled handler takes its import path;
    // both flags then return to the values they had on entry.
    h.gImporting = true;
    chkItem[k]->setChecked(true);
    h.gImporting = importing;
    st.gHandOverBusy = busy;
    return true;
}

// --- Options ---

void frmGroceryPlanner::mnu1Click(int i)
{
    switch (i) {
    case 1: UpdateDates(); break;
    case 2: GenerateList(); break;
    case 3: RoundToOne(); break;
    case 4: Clear(); break;
    default: break;
    }
}

void frmGroceryPlanner::GenerateList()
{
    // Every row is passed, ticked or not, with its caption, servings text and row data.
    std::vector<grocery::Row> list;
    list.reserve(kRows);
    for (int i = 1; i <= kRows; ++i)
        list.push_back({chkItem[i]->isChecked(), chkItem[i]->text(), txtServings[i]->text(), rows[size_t(i)]});
    // On a grocery::Failure or a db::Error a message is shown and lastList keeps its earlier
    // contents, since the assignment never happens.
    try {
        lastList = grocery::GenerateList(st.cat, st.dbPath(), list);
    } catch (const grocery::Failure &) {
        st.dialogs.message(QString::fromLatin1(grocery::kFailureMessage));
        return;
    } catch (const db::Error &e) {
        st.dialogs.message(db::failureText(e, QString::fromLatin1(grocery::kFailureMessage)));
        return;
    }
    // The new list is kept in lastList and shown in the output window under the title "Grocery
    // List".
    st.output.show(lastList, QStringLiteral("Grocery List"));
}

void frmGroceryPlanner::RoundToOne()
{
    // Only ticked rows of kind 2 are set back to one serving; each text change runs
    // txtServingsChange and rebuilds that row's caption.
    for (int i = 1; i <= kRows; ++i)
        if (chkItem[i]->isChecked() && rows[size_t(i)].kind == 2)
            txtServings[i]->setText(QStringLiteral("1"));
}

void frmGroceryPlanner::UpdateDates()
{
    std::vector<int> ids;
    // Ticked kind-2 rows with a positive position add their gAlphaID entry; the ids, possibly
    // none, go to EntreeDates::UpdateDates.
    for (int i = 1; i <= kRows; ++i)
        if (chkItem[i]->isChecked() && rows[size_t(i)].kind == 2 && rows[size_t(i)].pos > 0)
            ids.push_back(st.cat.gAlphaID[size_t(rows[size_t(i)].pos)]);
    EntreeDates::UpdateDates(st, ids);
}
