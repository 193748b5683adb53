/*
 * Builds and runs the panel that puts a food or an entree into one of a planner's slots. build
 * makes every control once: eleven lists sharing one grid cell, the change menu and food kinds,
 * the Mega Filter, the name search and the amount dialog. fillLists or fillBasicLists then loads
 * the list models from the catalogue. A kind chosen in optChoiceClick shows one list, and an entry
 * activated there goes to pick, which writes the host's current slot and has the host sum. The
 * amount dialogs change a slot only after PickerHost::figuresHold finds every total still fits a
 * Single.
 */
#include "food_picker.h"
#include "app/help_menu.h"
#include "app/list_choice.h"
#include "app/list_colour.h"
#include "app/window_layout.h"
#include "day_totals.h"
#include "app/window_host.h"
#include "catalogue/messages.h"
#include "catalogue/state.h"
#include "platform/db.h"
#include "platform/numbers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>

namespace {

void setBack(QWidget *w, uint32_t colour) { FoodPicker::setBackColour(w, colour); }

QLabel *greenLabel(const QString &name, QWidget *parent);
} // namespace

namespace {

// Colours hold red in the low byte, so kColourGuide 0xFF00 gives r 0, g 255, b 0. kColourWindow is
// not painted: it clears the style sheet so the widget takes the system colour.
void paintBack(QWidget *w)
{
    const uint32_t colour = FoodPicker::backColour(w);
    if (colour == kColourWindow) {
        w->setStyleSheet(QString());
        return;
    }
    const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
    w->setStyleSheet(BackgroundStyle(w, QColor(r, g, b)));
}

// A list's colour goes on when the list is first shown: a list given a style
// makes its drop-down (a list view over all its entries) at once, and a
// picker holds eleven lists of which the user sees one at a time.
class ColourOnShow : public QObject {
public:
    // Acts only on a Show of a widget marked pending. The mark is cleared before painting, so
    // later shows cost nothing. Returning false lets the Show event still reach the widget. The
    // colour painted is the latest stored in BackColor, however often it changed while hidden.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->property("BackColorPending").toBool()) {
            auto *w = static_cast<QWidget *>(watched);
            w->setProperty("BackColorPending", false);
            paintBack(w);
        }
        return false;
    }
};

QObject *colourOnShow()
{
    // One filter object serves every picker and every list; it keeps no state and reads only the
    // watched widget's properties.
    static ColourOnShow filter;
    return &filter;
}

} // namespace

void FoodPicker::setBackColour(QWidget *w, uint32_t colour)
{
    // A style is costly to put on (the totals are coloured at every sum):
    // a box that has its colour keeps it.
    const QVariant old = w->property("BackColor");
    // The colour is compared with the stored one, not with what is painted: a hidden list whose
    // pending colour is set again to the same value simply stays pending.
    if (old.isValid() && old.toUInt() == colour)
        return;
    w->setProperty("BackColor", uint(colour));
    // Only a combo box that is not visible waits; any other widget, and a visible list, is painted
    // at once.
    if (qobject_cast<QComboBox *>(w) && !w->isVisible()) {
        // The flag keeps the filter from being installed again while a colour is already waiting
        // for the list's first show.
        if (!w->property("BackColorPending").toBool()) {
            w->setProperty("BackColorPending", true);
            w->installEventFilter(colourOnShow());
        }
        return;
    }
    paintBack(w);
}

namespace {

QLabel *greenLabel(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    // The guide bars are fixed at 12 by 24; the three grid columns they sit in are given a minimum
    // width of 12 to match.
    l->setFixedSize(12, 24);
    setBack(l, kColourGuide);
    l->setAutoFillBackground(true);
    l->hide();
    return l;
}

QString choiceCaptionDays(int n)
{
    // With gRecentDays of 14 the caption reads "Do NOT show entrees cooked in the last 14 days".
    return QStringLiteral("Do NOT show entrees cooked in the last ") + num::str(n) + QStringLiteral(" days");
}

} // namespace

FoodPicker::FoodPicker(AppState &state, PickerHost &h, PickerConfig config, QWidget *parent)
    : QWidget(parent), st(state), host(h), cfg(std::move(config))
{
    // build runs in the constructor, so every control exists before any other method is called.
    // The lists stay empty until fillLists or fillBasicLists runs.
    setObjectName(QStringLiteral("FoodPicker"));
    build();
}

// A list whose prompt was set by setListText has no current entry, so its text is the placeholder;
// once an entry is chosen, its text is that entry's.
QString FoodPicker::listText(const QComboBox *cbo)
{
    return cbo->currentIndex() >= 0 ? cbo->currentText() : cbo->placeholderText();
}

void FoodPicker::setListText(QComboBox *cbo, const QString &text)
{
    // The index is cleared before the placeholder is set, because a placeholder shows only while
    // no entry is current. The prompt is never added as an entry, so it cannot be picked.
    cbo->setCurrentIndex(-1);
    cbo->setPlaceholderText(text);
}

uint32_t FoodPicker::backColour(const QWidget *w)
{
    const QVariant v = w->property("BackColor");
    // A widget never given a colour counts as the system window colour.
    return v.isValid() ? uint32_t(v.toUInt()) : kColourWindow;
}

QComboBox *FoodPicker::makeList(const QString &name, EntryListModel *model, PickList list, uint32_t colour)
{
    // Every pick list is made here: parented to the top panel, filled from the given model,
    // coloured and hidden. Its activated signal goes to pick with the list's tag, so pick knows
    // which list an index belongs to.
    auto *cbo = new QComboBox(fraTop);
    cbo->setObjectName(name);
    cbo->setModel(model);
    // Long lists: size the box by a fixed length instead of measuring every entry.
    SizeToContentsLength(cbo, 20);
    cbo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); // the width of its column
    cbo->setMaxVisibleItems(20);
    setBack(cbo, colour);
    cbo->hide();
    connect(cbo, &QComboBox::activated, this, [this, list, cbo](int index) { pick(list, cbo, index); });
    // A food goes into the slot only when chosen from the open list.
    ActOnlyOnListChoice(cbo);
    return cbo;
}

void FoodPicker::build()
{
    // The panels keep their room while hidden, in two places: the picker's
    // panel, or the amount dialog in its stead; the Mega Filter, or the name
    // search, below it (those the host offers; one at a time, or the host
    // places them itself). So the picker takes the same room whatever it
    // shows, and nothing around it moves as its panels come and go.
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setVerticalSpacing(2);

    // The panel of food kinds, lists and filters.
    fraTop = new QGroupBox(this);
    fraTop->setObjectName(QStringLiteral("fraTop"));
    // One row, left to right: the change menu, the food kinds, the list with
    // its search buttons, the filters. Each column keeps its width while a
    // neighbour is hidden, so nothing moves under the user's pointer.
    auto *top = new QGridLayout(fraTop);
    top->setContentsMargins(4, 2, 4, 2);
    top->setHorizontalSpacing(4);

    fraChoice = new QGroupBox(QStringLiteral("Choose your food"), fraTop);
    fraChoice->setObjectName(QStringLiteral("fraChoice"));
    auto *choiceLayout = new QVBoxLayout(fraChoice);
    choiceLayout->setContentsMargins(6, 2, 6, 4);
    choiceLayout->setSpacing(2);
    auto *choiceGroup = new QButtonGroup(this);
    // Indices 0 and 1 have no caption and stay hidden. Option 0 is the state the panel starts and
    // reopens in, and option 1 is where the selection moves after a choice. The visible kinds keep
    // the indices 2, 3 and 4 that foodKind and optChoiceClick use.
    const char *kinds[] = {"", "", "Entree - All", "All ingredients", "Entree - Subdivided"};
    for (int i = 0; i <= 4; ++i) {
        optChoice[i] = new QRadioButton(QString::fromLatin1(kinds[i]), fraChoice);
        optChoice[i]->setObjectName(idx("optChoice", i));
        choiceGroup->addButton(optChoice[i], i);
        if (i == 0)
            optChoice[0]->setChecked(true); // the design state raises nothing
        // Only turning a kind on runs optChoiceClick. optChoiceClick(1), raised when the selection
        // moves to the hidden option, returns at once.
        connect(optChoice[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optChoiceClick(i);
        });
    }
    optChoice[0]->hide();
    optChoice[1]->hide();
    // Shown from the top: Entree - All, Entree - Subdivided, All ingredients.
    for (int i : {2, 4, 3}) {
        choiceLayout->addWidget(optChoice[i]);
        // The kind chosen does not stay marked: the hidden option takes the
        // selection once the choice is made, so that choosing the same kind
        // again is a new choice.
        connect(optChoice[i], &QRadioButton::clicked, this, [this] { selectChoice(1); });
    }
    fraChoice->hide();
    keepRoomWhenHidden(fraChoice);

    fraMakeAChoice = new QGroupBox(QStringLiteral("Make a choice"), fraTop);
    fraMakeAChoice->setObjectName(QStringLiteral("fraMakeAChoice"));
    auto *changeLayout = new QVBoxLayout(fraMakeAChoice);
    changeLayout->setContentsMargins(6, 2, 6, 4);
    changeLayout->setSpacing(2);
    auto *changeGroup = new QButtonGroup(this);
    // Option 0 is the hidden resting choice; Change Food, Clear Entry and Cancel are 1, 2 and 3.
    // optChangeClick puts the selection back on 0 each time, so the same option can be chosen
    // twice in a row.
    const char *changes[] = {"", "Change Food", "Clear Entry", "Cancel "};
    for (int k = 0; k <= 3; ++k) {
        optChange[k] = new QRadioButton(QString::fromLatin1(changes[k]), fraMakeAChoice);
        optChange[k]->setObjectName(idx("optChange", k));
        changeGroup->addButton(optChange[k], k);
        changeLayout->addWidget(optChange[k]);
        connect(optChange[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                optChangeClick(k);
        });
    }
    optChange[0]->hide();
    // Checked after its connection, so optChangeClick(0) runs here and returns at once.
    optChange[0]->setChecked(true);
    fraMakeAChoice->hide();
    keepRoomWhenHidden(fraMakeAChoice);

    // One guide bar stands before the change menu, one before the food kinds and one before the
    // lists. optChoiceClick, optChangeClick and openChoice show and hide them as the user moves
    // along the row.
    for (int g = 0; g <= 2; ++g) {
        lblGreen[g] = greenLabel(idx("lblGreen", g), fraTop);
        keepRoomWhenHidden(lblGreen[g]);
    }
    top->addWidget(lblGreen[0], 0, 0, Qt::AlignTop);
    top->addWidget(fraMakeAChoice, 0, 1, Qt::AlignTop);
    top->addWidget(lblGreen[1], 0, 2, Qt::AlignTop);
    top->addWidget(fraChoice, 0, 3, Qt::AlignTop);

    // The prompt, the one list shown and the search buttons; beside them the
    // filter boxes. Each keeps its room while hidden, and every list takes
    // the same place, so the panel keeps its size and nothing in it moves.
    auto *lists = new QGridLayout;
    lists->setVerticalSpacing(4);
    auto *filterBoxes = new QGridLayout;
    filterBoxes->setVerticalSpacing(2);
    lblChoice = new QLabel(QStringLiteral("Make your choice from the drop-down menu"), fraTop);
    lblChoice->setObjectName(QStringLiteral("lblChoice"));
    lblChoice->hide();
    keepRoomWhenHidden(lblChoice);
    lists->addWidget(lblChoice, 0, 0);

    allIngredients = new EntryListModel(this);
    mayEat = new EntryListModel(this);
    entreesAll = new EntryListModel(this);
    timeFiltered = new EntryListModel(this);
    grade1 = new EntryListModel(this);
    grade2 = new EntryListModel(this);
    categoryModel = new EntryListModel(this);
    subModel = new EntryListModel(this);
    megaModel = new EntryListModel(this);
    search1 = new EntryListModel(this);
    search2 = new EntryListModel(this);
    megaCategoryModel = new EntryListModel(this);

    // Full lists keep the window colour, lists filtered by grade, days or single foods are light
    // yellow, and search results are light cyan.
    cboEntree = makeList(QStringLiteral("cboEntree"), entreesAll, PickList::Entree, kColourWindow);
    cboEntreeAllTimeFilter = makeList(QStringLiteral("cboEntreeAllTimeFilter"), timeFiltered,
                                      PickList::EntreeAllTimeFilter, kColourFiltered);
    cboGrade[1] = makeList(idx("cboGrade", 1), grade1, PickList::Grade1, kColourFiltered);
    cboGrade[2] = makeList(idx("cboGrade", 2), grade2, PickList::Grade2, kColourFiltered);
    cboEntreeSub = makeList(QStringLiteral("cboEntreeSub"), subModel, PickList::EntreeSub, kColourWindow);
    cboOther = makeList(QStringLiteral("cboOther"), allIngredients, PickList::Other, kColourWindow);
    cboSingle = makeList(QStringLiteral("cboSingle"), mayEat, PickList::Single, kColourFiltered);
    cboMega = makeList(QStringLiteral("cboMega"), megaModel, PickList::Mega, kColourResults);
    cboSearch[1] = makeList(idx("cboSearch", 1), search1, PickList::Search1, kColourResults);
    cboSearch[2] = makeList(idx("cboSearch", 2), search2, PickList::Search2, kColourResults);

    // Made apart from makeList: an activated category opens that category's entrees through
    // cboCategoryClick instead of filling the slot. It also keeps its own size and colour.
    cboCategory = new QComboBox(fraTop);
    cboCategory->setObjectName(QStringLiteral("cboCategory"));
    cboCategory->setModel(categoryModel);
    cboCategory->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    cboCategory->hide();
    connect(cboCategory, &QComboBox::activated, this, [this](int index) { cboCategoryClick(index); });

    // All eleven lists occupy the same cell, row 1 of the list column, so whichever one is shown
    // appears in the same place.
    for (QComboBox *c : {cboEntree, cboEntreeAllTimeFilter, cboGrade[1], cboGrade[2], cboEntreeSub, cboCategory,
                         cboOther, cboSingle, cboMega, cboSearch[1], cboSearch[2]}) {
        keepRoomWhenHidden(c);
        lists->addWidget(c, 1, 0);
    }

    // Index 0 is unused so that the captions line up with chkGrade[1..3]. The third caption is
    // left empty here and filled by setRecentDaysCaptions with the current days.
    const char *grades[] = {"", "Show only entrees with an \"A\" or \"B\" letter grade",
                            "Show only entrees with 2 \"I\" letter grades", ""};
    for (int k = 1; k <= 3; ++k) {
        chkGrade[k] = new QCheckBox(QString::fromLatin1(grades[k]), fraTop);
        chkGrade[k]->setObjectName(idx("chkGrade", k));
        chkGrade[k]->hide();
        keepRoomWhenHidden(chkGrade[k]);
        filterBoxes->addWidget(chkGrade[k], k - 1, 0);
        // Runs on ticking and on unticking alike; chkGradeClick reads the box's state itself.
        connect(chkGrade[k], &QCheckBox::toggled, this, [this, k] { chkGradeClick(k); });
    }
    // The single-food filter shows only where the entree filters do not.
    chkSingle = new QCheckBox(QStringLiteral("Show only ingredients that are eaten by themselves"), fraTop);
    chkSingle->setObjectName(QStringLiteral("chkSingle"));
    chkSingle->hide();
    // Shares cell (0, 0) with chkGrade[1]; optChoiceClick shows either the grade boxes or this
    // one.
    filterBoxes->addWidget(chkSingle, 0, 0);
    connect(chkSingle, &QCheckBox::toggled, this, [this] { chkSingleClick(); });

    auto *buttons = new QHBoxLayout;
    cmdSearch[0] = new QPushButton(QStringLiteral("Mega Filter"), fraTop);
    cmdSearch[1] = new QPushButton(QStringLiteral("Search by Name"), fraTop);
    for (int k = 0; k <= 1; ++k) {
        cmdSearch[k]->setObjectName(idx("cmdSearch", k));
        cmdSearch[k]->hide();
        keepRoomWhenHidden(cmdSearch[k]);
        buttons->addWidget(cmdSearch[k]);
        connect(cmdSearch[k], &QPushButton::clicked, this, [this, k] { cmdSearchClick(k); });
    }
    buttons->addStretch();
    lists->addLayout(buttons, 2, 0);
    lists->setRowStretch(3, 1);
    filterBoxes->setRowStretch(3, 1);
    top->addWidget(lblGreen[2], 0, 4, Qt::AlignTop);
    top->addLayout(lists, 0, 5);
    top->addLayout(filterBoxes, 0, 6);
    // These are the minimum widths of the seven columns: the three guide bars, the change menu,
    // the kinds, the lists and the filters. Column 7 is empty and takes any spare width, so the
    // row stays packed to the left.
    const int widths[] = {12, 120, 12, 170, 12, 320, 330};
    for (int c = 0; c < 7; ++c)
        top->setColumnMinimumWidth(c, widths[c]);
    top->setColumnStretch(7, 1);
    // Tab goes along the row as it lies on the screen, not in the order the
    // controls were made: the change menu before the food kinds, and the
    // search buttons under the list before the filters beside it.
    QWidget *last = optChange[3];
    for (QRadioButton *kind : optChoice) {
        setTabOrder(last, kind);
        last = kind;
    }
    setTabOrder(cboCategory, cmdSearch[0]); // the last of the lists
    setTabOrder(cmdSearch[0], cmdSearch[1]);
    // The panel starts hidden; optChangeClick hides it again after Clear Entry and after Cancel.
    fraTop->hide();
    keepRoomWhenHidden(fraTop);
    outer->addWidget(fraTop, 0, 0);

    // The Mega Filter, in three columns: the name and category, the
    // ingredients, the additional filters.
    fraMega = new QGroupBox(
        QStringLiteral("Mega Filter: the more filters you use, the less likely you are of generating results."), this);
    fraMega->setObjectName(QStringLiteral("fraMega"));
    auto *mega = new QGridLayout(fraMega);
    mega->setContentsMargins(6, 4, 6, 4);
    mega->setVerticalSpacing(3);
    mega->setHorizontalSpacing(6);
    mega->addWidget(new QLabel(QStringLiteral("Search recipe names (no wildcards)"), fraMega), 0, 0);
    txtMegaText = new QLineEdit(fraMega);
    txtMegaText->setObjectName(QStringLiteral("txtMegaText"));
    mega->addWidget(txtMegaText, 1, 0);
    mega->addWidget(new QLabel(QStringLiteral("Search by category:"), fraMega), 2, 0);
    cboMegaCategory = new QComboBox(fraMega);
    cboMegaCategory->setObjectName(QStringLiteral("cboMegaCategory"));
    cboMegaCategory->setModel(megaCategoryModel);
    mega->addWidget(cboMegaCategory, 3, 0);
    // The category chosen here goes into entreeCategory, the same field cboCategoryClick sets.
    // cmdMegaClick sends it along with the flag saying it was chosen in this panel, and
    // cmdSearchClick clears only that flag.
    connect(cboMegaCategory, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            return;
        megaCategoryChosen = true;
        entreeCategory = int16_t(cboMegaCategory->itemData(index).toInt());
    });
    // Row 0 holds the heading across two columns; rows 1 to 3 each hold a label and an ingredient
    // list.
    const char *ingr[] = {"Search up to three ingredients", "Ingredient #1:", "Ingredient #2:", "Ingredient #3:"};
    for (int k = 0; k <= 3; ++k) {
        lblIng[k] = new QLabel(QString::fromLatin1(ingr[k]), fraMega);
        lblIng[k]->setObjectName(idx("lblIng", k));
        if (k == 0) {
            mega->addWidget(lblIng[0], 0, 1, 1, 2);
            continue;
        }
        mega->addWidget(lblIng[k], k, 1);
        cboMFIngredient[k] = new QComboBox(fraMega);
        cboMFIngredient[k]->setObjectName(idx("cboMFIngredient", k));
        // The three ingredient lists share the all-ingredients model with cboOther, so a refill of
        // that model refills them all.
        cboMFIngredient[k]->setModel(allIngredients);
        SizeToContentsLength(cboMFIngredient[k], 24);
        // The second and third ingredient appear one by one, in room kept for them.
        keepRoomWhenHidden(lblIng[k]);
        keepRoomWhenHidden(cboMFIngredient[k]);
        mega->addWidget(cboMFIngredient[k], k, 2);
        connect(cboMFIngredient[k], &QComboBox::activated, this,
                [this, k](int index) { cboMFIngredientClick(k, index); });
    }
    auto *note = new QLabel(QStringLiteral("Note: if only one (of 3) ingredients is selected, the amount used in each "
                                           "recipe will appear in the results."),
                            fraMega);
    note->setObjectName(QStringLiteral("Label42"));
    note->setWordWrap(true);
    QFont noteFont = note->font();
    noteFont.setPointSizeF(noteFont.pointSizeF() * 0.85);
    note->setFont(noteFont);
    mega->addWidget(note, 4, 1, 1, 2);
    mega->addWidget(new QLabel(QStringLiteral("Additional filters:"), fraMega), 0, 3);
    for (int k = 1; k <= 3; ++k) {
        // The Mega Filter's own grade boxes carry the same captions, and setRecentDaysCaptions
        // also sets their third caption.
        chkMFGrade[k] = new QCheckBox(QString::fromLatin1(grades[k]), fraMega);
        chkMFGrade[k]->setObjectName(idx("chkMFGrade", k));
        mega->addWidget(chkMFGrade[k], k, 3);
    }
    // The first two grade filters exclude each other: ticking one unticks the other, and the
    // toggled(false) this raises does nothing. The days box combines with either.
    connect(chkMFGrade[1], &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkMFGrade[2]->setChecked(false);
    });
    connect(chkMFGrade[2], &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkMFGrade[1]->setChecked(false);
    });
    const QString timeHead = QStringLiteral("Do NOT show entrees that take more than ");
    // Nineteen blanks in the caption leave a gap, and the minutes box is laid over that gap so the
    // caption reads around it.
    const QString timeGap = QString(19, QLatin1Char(' '));
    chkMFTime = new QCheckBox(timeHead + timeGap + QStringLiteral("minutes to make"), fraMega);
    chkMFTime->setObjectName(QStringLiteral("chkMFTime"));
    mega->addWidget(chkMFTime, 4, 3);
    // The minutes box sits over the run of blanks in the caption.
    txtMFTime = new QLineEdit(QStringLiteral("65"), chkMFTime);
    txtMFTime->setObjectName(QStringLiteral("txtMFTime"));
    txtMFTime->setEnabled(false);
    {
        const QFontMetrics fm(chkMFTime->font());
        // The caption text starts after the tick box and its spacing, as the style reports them.
        // The box starts 2 pixels past the text before the blanks and is 4 pixels narrower than
        // the blanks, but never under 30. Its height is the smaller of its own hint and the tick
        // box's plus 4, and the tick box grows to at least that height.
        const int textLeft = chkMFTime->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, chkMFTime) +
                             chkMFTime->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, chkMFTime);
        const int gap = fm.horizontalAdvance(timeGap);
        const int h = std::min(txtMFTime->sizeHint().height(), chkMFTime->sizeHint().height() + 4);
        txtMFTime->setGeometry(textLeft + fm.horizontalAdvance(timeHead) + 2, 0, std::max(gap - 4, 30), h);
        chkMFTime->setMinimumHeight(h);
    }
    // The minutes can be typed only while the time filter is ticked.
    connect(chkMFTime, &QCheckBox::toggled, this, [this](bool on) { txtMFTime->setEnabled(on); });
    // With megaTimeSelectAll set, the picker's eventFilter selects the minutes whenever the box
    // takes focus.
    if (cfg.megaTimeSelectAll)
        txtMFTime->installEventFilter(this);
    // A value below 1 is put back to 65. setText raises textChanged again, this time with 65,
    // which passes and ends the chain; typing 0 leaves 65 in the box.
    connect(txtMFTime, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (num::val(text) < 1)
            txtMFTime->setText(QStringLiteral("65"));
    });
    auto *megaButtons = new QHBoxLayout;
    cmdMega[1] = new QPushButton(QStringLiteral("Search"), fraMega);
    cmdMega[0] = new QPushButton(QStringLiteral("Cancel"), fraMega);
    // Search is made and laid out first, so it stands left of Cancel.
    for (int k : {1, 0}) {
        cmdMega[k]->setObjectName(idx("cmdMega", k));
        megaButtons->addWidget(cmdMega[k]);
        connect(cmdMega[k], &QPushButton::clicked, this, [this, k] { cmdMegaClick(k); });
    }
    megaButtons->addStretch();
    // Search is the panel's default button (Enter), Cancel its cancel button (Esc).
    cmdMega[1]->setDefault(true);
    // Enter in an ingredient list chooses its item and moves on to the next
    // list; anywhere else in the panel it runs the search.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *enter = new QShortcut(QKeySequence(key), fraMega);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, this, [this] {
            for (int k = 1; k <= 3; ++k)
                if (cboMFIngredient[k]->hasFocus()) {
                    cboMFIngredientClick(k, cboMFIngredient[k]->currentIndex());
                    // Enter takes the list's current entry, and focus moves on only when that list
                    // now has an ingredient chosen. Enter on the prompt, where the index is -1,
                    // leaves focus where it is.
                    if (k < 3 && megaIngrChosen[k])
                        cboMFIngredient[k + 1]->setFocus();
                    return;
                }
            cmdMega[1]->click();
        });
    }
    // Esc anywhere in the panel clicks Cancel, which hides the panel and leaves the lists
    // unchanged.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), fraMega);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, cmdMega[0], &QPushButton::click);
    mega->addLayout(megaButtons, 4, 0);
    mega->setColumnStretch(3, 1);
    fraMega->hide();

    // The name search (and, inside the same frame, the host's plan panel).
    fraSearch = new QGroupBox(this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    auto *search = new QVBoxLayout(fraSearch);
    search->setContentsMargins(4, 2, 4, 2);
    fraSearchSub1 = new QGroupBox(fraSearch);
    fraSearchSub1->setObjectName(QStringLiteral("fraSearchSub(1)"));
    fraSearchSub1->setFlat(true);
    auto *sub = new QGridLayout(fraSearchSub1);
    sub->setContentsMargins(0, 0, 0, 0);
    sub->setVerticalSpacing(3);
    sub->addWidget(new QLabel(QStringLiteral("Search Text"), fraSearchSub1), 0, 0);
    txtSearch = new QLineEdit(fraSearchSub1);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    // Watched so that eventFilter selects the whole search text whenever it takes focus.
    txtSearch->installEventFilter(this);
    // Enter in the text searches, as the Search button does.
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] { cmdSearchOnClick(1); });
    sub->addWidget(txtSearch, 0, 1);
    fraFilter = new QGroupBox(fraSearchSub1);
    fraFilter->setObjectName(QStringLiteral("fraFilter"));
    auto *filter = new QGridLayout(fraFilter);
    filter->setContentsMargins(4, 2, 4, 2);
    filter->setVerticalSpacing(0);
    filter->addWidget(new QLabel(QStringLiteral("Additional Filter:"), fraFilter), 0, 0);
    const char *filters[] = {"None", "Show only entrees with an \"A\" or \"B\" letter grade",
                             "Show only entrees with 2 \"I\" letter grades"};
    for (int k = 0; k <= 2; ++k) {
        optSearchFilter[k] = new QRadioButton(QString::fromLatin1(filters[k]), fraFilter);
        optSearchFilter[k]->setObjectName(idx("optSearchFilter", k));
        // With searchInOneRow, the three filters stand side by side in row 0. Otherwise None
        // stands beside the heading, and each grade filter has its own row beneath it, across two
        // columns.
        if (cfg.searchInOneRow)
            filter->addWidget(optSearchFilter[k], 0, k + 1);
        else if (k == 0)
            filter->addWidget(optSearchFilter[k], 0, 1);
        else
            filter->addWidget(optSearchFilter[k], k, 0, 1, 2);
    }
    optSearchFilter[0]->setChecked(true);
    if (cfg.searchInOneRow) {
        // The filter keeps its room where it is offered for entrees only.
        // The name page and the filter are drawn without frames of their
        // own, so that the row is no taller than its controls.
        fraSearchSub1->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0px; padding: 0px; }"));
        filter->setContentsMargins(0, 0, 0, 0);
        keepRoomWhenHidden(fraFilter);
        sub->addWidget(fraFilter, 0, 4);
    } else {
        sub->addWidget(fraFilter, 1, 0, 1, 4);
    }
    cmdSearchOn[1] = new QPushButton(QStringLiteral("Search"), fraSearchSub1);
    cmdSearchOn[0] = new QPushButton(QStringLiteral("Cancel"), fraSearchSub1);
    // Search goes in column 2 and Cancel in column 3, to the right of the search text.
    for (int k : {1, 0}) {
        cmdSearchOn[k]->setObjectName(idx("cmdSearchOn", k));
        sub->addWidget(cmdSearchOn[k], 0, k == 1 ? 2 : 3);
        connect(cmdSearchOn[k], &QPushButton::clicked, this, [this, k] { cmdSearchOnClick(k); });
    }
    search->addWidget(fraSearchSub1);
    fraSearch->hide();

    // The amount dialog of an entree slot.
    fraSelect = new QGroupBox(this);
    fraSelect->setObjectName(QStringLiteral("fraSelect"));
    auto *sel = new QVBoxLayout(fraSelect);
    lblSelect = new QLabel(fraSelect);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    lblSelect->setWordWrap(true);
    // Room for a statement of two lines, whatever the slot's caption.
    lblSelect->setMinimumHeight(2 * lblSelect->fontMetrics().lineSpacing());
    sel->addWidget(lblSelect);
    auto *options = new QHBoxLayout;
    sel->addLayout(options);
    auto *selectGroup = new QButtonGroup(this);
    // Option 0 is hidden and takes the selection whenever the dialog rests, and options 1 and 2
    // get figures as captions when it opens. Option 3 is Cancel, unless buildHostSettings turns it
    // into the multiply option.
    for (int k = 0; k <= 3; ++k) {
        optSelect[k] = new QRadioButton(k == 3 ? QStringLiteral("Cancel") : QString(), fraSelect);
        optSelect[k]->setObjectName(idx("optSelect", k));
        selectGroup->addButton(optSelect[k], k);
        options->addWidget(optSelect[k]);
        connect(optSelect[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                optSelectClick(k);
        });
    }
    options->addStretch();
    optSelect[0]->hide();
    optSelect[0]->setChecked(true);
    fraSelect->hide();
    keepRoomWhenHidden(fraSelect);
    // A search the host does not offer takes no part in the layout.
    if (cfg.entreeFilters) {
        // fraMega and fraSearch go into the same cell below the top panel. oneSearchAtATime
        // decides whether opening one hides the other.
        keepRoomWhenHidden(fraMega);
        outer->addWidget(fraMega, 1, 0);
    }
    if (cfg.nameSearch) {
        keepRoomWhenHidden(fraSearch);
        outer->addWidget(fraSearch, 1, 0);
    }
    // The amount dialog shares the top panel's cell, so it appears where the panel stood.
    outer->addWidget(fraSelect, 0, 0);
    outer->setRowStretch(2, 1);

    setListText(cboCategory, QStringLiteral("Select A Category"));
    setListText(cboMegaCategory, QStringLiteral("Select from the list"));
    // Run last, because it inserts into the amount dialog's layout by index, and that layout must
    // already be complete.
    buildHostSettings();
}

// The widget goes below the name search's own page, inside the same frame.
void FoodPicker::addToSearchFrame(QWidget *w) { fraSearch->layout()->addWidget(w); }

// Focusing either text selects its contents, so typing replaces them. The event is passed on, not
// consumed.
bool FoodPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtSearch && event->type() == QEvent::FocusIn)
        txtSearch->selectAll();
    if (watched == txtMFTime && event->type() == QEvent::FocusIn && cfg.megaTimeSelectAll)
        txtMFTime->selectAll();
    return QWidget::eventFilter(watched, event);
}

void FoodPicker::fillLists()
{
    // A host without the entree filters gets only the plain lists.
    if (!cfg.entreeFilters)
        return fillBasicLists();
    // Every list in one pass over the catalogue; the time filter's lists as
    // PopulateTimeFilter(1) fills them.
    picker::OpeningLists lists = picker::openingLists(st.cat);
    allIngredients->setEntries(std::move(lists.ingredients));
    mayEat->setEntries(std::move(lists.mayEat));
    entreesAll->setEntries(std::move(lists.entrees));
    timeFiltered->setEntries(std::move(lists.recent));
    setListText(cboEntreeAllTimeFilter, QStringLiteral("Select Entree"));
    grade1->setEntries(std::move(lists.gradedRecent));
    setListText(cboGrade[1], QStringLiteral("Select Entree"));
    EntryList cats;
    // Categories 1 to 15 each carry their number as item data. cboCategoryClick and the Mega
    // Filter's category list read that number back into entreeCategory.
    for (int c = 1; c <= 15; ++c)
        cats.push_back({QString::fromLatin1(kEntreeCategoryList[c]), int16_t(c)});
    categoryModel->setEntries(cats);
    megaCategoryModel->setEntries(cats);
    setListText(cboCategory, QStringLiteral("Select A Category"));
    setListText(cboMegaCategory, QStringLiteral("Select from the list"));
    grade2->setEntries(std::move(lists.twoI));
    // Filling the lists leaves category mode, so a grade tick redraws an entree list and not a
    // category's.
    categoryMode = false;
    setRecentDaysCaptions();
}

void FoodPicker::setRecentDaysCaptions()
{
    const QString caption = choiceCaptionDays(st.cat.gRecentDays);
    // Both grade panels carry the same days caption; it is refreshed when the lists are filled and
    // after the days change.
    chkGrade[3]->setText(caption);
    chkMFGrade[3]->setText(caption);
}

bool FoodPicker::changeDaysFilter()
{
    // The number is kept in ingredient 1's record, which the start loaded
    // when the database has one: without it there is nowhere to store it.
    if (st.cat.gAlphaPos[1] == 0) {
        st.dialogs.message(QStringLiteral("The database \"%1\" has no ingredient 1, where the days filter is kept, so a "
                                          "new value cannot be stored.")
                               .arg(st.dbPath()));
        return false;
    }
    int16_t days = 0;
    // A number of 0 or below asks again. A cancel, a text that is not a number, or a number
    // num::fitsInteger refuses returns false with the days unchanged. Answering -3 and then 30
    // stores 30.
    while (days <= 0) {
        const QString answer = st.dialogs.input(QStringLiteral("The current value is ") +
                                                num::str(st.cat.gRecentDays) +
                                                QStringLiteral(".  What would you like to change this value to?"));
        if (answer.isEmpty() || !num::isNumber(answer) || !num::fitsInteger(num::val(answer)))
            return false; // cancelled or no acceptable number: nothing changes
        days = num::toInteger(num::val(answer));
    }
    // The stored value comes first: memory, captions and lists only follow
    // a value the database holds.
    try {
        db::Connection conn(st.dbPath());
        // The days live in column I3 of the Table1 row with ID 1. This write must succeed before
        // gRecentDays, the captions and the lists change.
        conn.updateField(QStringLiteral("Table1"), QStringLiteral("I3"), num::str(days), QStringLiteral("ID"), 1);
        conn.close();
    } catch (const db::Error &e) {
        st.dialogs.message(db::failureText(e, QString::fromLatin1(kWriteFailed)));
        return false;
    }
    st.cat.gRecentDays = days;
    st.dialogs.message(QStringLiteral("Updated"));
    setRecentDaysCaptions();
    // Refills the lists that depend on the days, with their prompts.
    PopulateTimeFilter(1);
    return true;
}

void FoodPicker::HideAllCBOs()
{
    for (QComboBox *c : {cboSingle, cboEntree, cboEntreeAllTimeFilter, cboOther, cboCategory, cboEntreeSub,
                         cboGrade[1], cboGrade[2], cboSearch[1], cboSearch[2], cboMega})
        c->hide();
}

void FoodPicker::PopulateCBOGrade(int code)
{
    // Only codes 1 and 4 fill this list, and any other code empties it. showEntreeListForCode
    // calls it only for those two.
    grade1->setEntries(code == 1 || code == 4 ? picker::entreesByCode(st.cat, code) : EntryList{});
}

void FoodPicker::PopulateTimeFilter(int mode)
{
    // The days list is always rebuilt. The graded recent list is rebuilt only in mode 1 and
    // emptied otherwise, with its prompt left as it was.
    timeFiltered->setEntries(picker::entreesByCode(st.cat, 3));
    setListText(cboEntreeAllTimeFilter, QStringLiteral("Select Entree"));
    grade1->setEntries(mode == 1 ? picker::entreesByCode(st.cat, 4) : EntryList{});
    if (mode == 1)
        setListText(cboGrade[1], QStringLiteral("Select Entree"));
}

void FoodPicker::PopulateCategoryCBO(int code)
{
    bool any = false;
    subModel->setEntries(picker::categoryEntrees(st.cat, entreeCategory, code, &any));
    // The colour changes only when the category is not 15 and the list has entries: code 0 gives
    // the window colour and any other code light yellow. An empty result keeps the last colour.
    if (entreeCategory != 15 && any)
        setBack(cboEntreeSub, code == 0 ? kColourWindow : kColourFiltered);
    setListText(cboEntreeSub, QStringLiteral("Select Entree"));
}

void FoodPicker::selectChoice(int i) { optChoice[i]->setChecked(true); }

void FoodPicker::showEntreeListForCode(int code)
{
    QComboBox *shown = nullptr;
    // Code 0 shows every entree; 1 and 4 show the grade-1 list refilled for that code; 2 shows the
    // two-I list; 3 shows the days list. Any other code shows nothing and returns before a prompt
    // is set.
    switch (code) {
    case 0: shown = cboEntree; break;
    case 1:
    case 4:
        shown = cboGrade[1];
        PopulateCBOGrade(code);
        break;
    case 2: shown = cboGrade[2]; break;
    case 3: shown = cboEntreeAllTimeFilter; break;
    default: return;
    }
    shown->show();
    setListText(shown, QStringLiteral("Select Entree"));
}

void FoodPicker::optChoiceClick(int i)
{
    // Option 1 is where the selection moves after a click; it changes nothing.
    if (i == 1)
        return;
    if (!cfg.entreeFilters)
        return basicChoiceClick(i);
    // foodKind keeps the kind last chosen, 2, 3 or 4; the name search reads it to decide which
    // list it fills and which filter it offers.
    if (i > 0)
        foodKind = int16_t(i);
    HideAllCBOs();
    categoryMode = false;
    for (int k = 1; k <= 3; ++k)
        chkGrade[k]->hide();
    chkSingle->hide();
    cmdSearch[1]->hide();
    // The Mega Filter button is hidden for every kind unless the host offers it for all; the
    // entree kind shows it again below.
    if (!cfg.megaForEveryKind)
        cmdSearch[0]->hide();
    // The code comes from the three grade boxes as they stand, so reopening the entree kind keeps
    // the filter the user left.
    const int code = picker::filterCode(chkGrade[1]->isChecked(), chkGrade[2]->isChecked(), chkGrade[3]->isChecked());
    if (i == 2) {
        cmdSearch[0]->show();
        for (int k = 1; k <= 3; ++k)
            chkGrade[k]->show();
        showEntreeListForCode(code);
    } else if (i == 3) {
        if (cfg.nameSearch)
            cmdSearch[1]->show();
        if (cfg.megaForEveryKind)
            cmdSearch[0]->show();
        QComboBox *shown = chkSingle->isChecked() ? cboSingle : cboOther;
        shown->show();
        setListText(shown, QStringLiteral("Select Food"));
        chkSingle->show();
    } else if (i == 4) {
        cboCategory->show();
        setListText(cboCategory, QStringLiteral("Select A Category"));
        for (int k = 1; k <= 3; ++k)
            chkGrade[k]->show();
        categoryMode = true;
    }
    // A chosen kind moves the green guide from the kinds to the lists and shows the prompt above
    // them. The reset, i = 0, leaves guides and prompt as they were.
    if (i != 0) {
        lblGreen[1]->hide();
        lblGreen[2]->show();
        lblChoice->show();
    }
}

void FoodPicker::chkSingleClick()
{
    // The ingredient list follows the single-food box: ticked shows only foods eaten by
    // themselves, unticked shows all ingredients. The other list is hidden, and the shown one gets
    // its prompt back.
    QComboBox *shown = chkSingle->isChecked() ? cboSingle : cboOther;
    QComboBox *hidden = chkSingle->isChecked() ? cboOther : cboSingle;
    hidden->hide();
    shown->show();
    setListText(shown, QStringLiteral("Select Food"));
}

void FoodPicker::chkGradeClick(int k)
{
    // A call raised by this method's own unticking of a neighbour: the flag makes it return at
    // once and clears the flag.
    if (filterSyncing) {
        filterSyncing = false;
        return;
    }
    const bool ticked = chkGrade[k]->isChecked();
    // Ticking box 2 gives code 2. Otherwise box 2 is left out, since ticking box 1 or 3 unticks it
    // below, and unticking box 2 leaves boxes 1 and 3 to decide.
    int code;
    if (k == 2)
        code = ticked ? 2 : picker::filterCode(chkGrade[1]->isChecked(), false, chkGrade[3]->isChecked());
    else
        code = picker::filterCode(chkGrade[1]->isChecked(), false, chkGrade[3]->isChecked());
    // While the category chooser still shows, no entree list is open to redraw; the ticks take
    // effect once a category is chosen.
    const bool hasCode = !cboCategory->isVisibleTo(fraTop);
    if (hasCode) {
        HideAllCBOs();
        if (categoryMode) {
            cboEntreeSub->show();
            PopulateCategoryCBO(code);
        } else {
            showEntreeListForCode(code);
        }
    }
    if (k == 2 && ticked) {
        // The flag is set again before each unticking because the call it raises clears it. A box
        // that is already unticked raises nothing, so the flag is cleared at the end in every
        // case.
        filterSyncing = true;
        chkGrade[1]->setChecked(false);
        filterSyncing = true;
        chkGrade[3]->setChecked(false);
    } else if (k != 2 && ticked) {
        filterSyncing = true;
        chkGrade[2]->setChecked(false);
    }
    filterSyncing = false;
}

void FoodPicker::cboCategoryClick(int index)
{
    if (index < 0)
        return;
    if (!cfg.entreeFilters)
        return basicCategoryClick(index);
    // Reads the category number stored as item data, not the row index.
    entreeCategory = int16_t(cboCategory->itemData(index).toInt());
    subModel->clear();
    // The category's sublist is filtered with the same code the grade boxes give for an entree
    // list.
    const int code = picker::filterCode(chkGrade[1]->isChecked(), chkGrade[2]->isChecked(), chkGrade[3]->isChecked());
    PopulateCategoryCBO(code);
    cboCategory->hide();
    cboEntreeSub->show();
    setListText(cboEntreeSub, QStringLiteral("Select an entree from the list"));
    chkGrade[1]->show();
    chkGrade[2]->show();
}

void FoodPicker::pick(PickList list, QComboBox *cbo, int index)
{
    // Only the choice of an entry is a pick.
    if (index < 0 || index >= cbo->count())
        return;
    const int s = host.currentSlot();
    if (s < 1 || s > host.slotCount())
        return;
    const Catalogue &cat = st.cat;
    // Item data holds the list position, which gAlphaID turns into the record ID.
    const int16_t pos = int16_t(cbo->itemData(index).toInt());
    const int id = cat.gAlphaID[pos];
    const QString entryText = cbo->itemText(index);
    // Every list except the two ingredient lists and the first search list holds entrees. So the
    // entree search and the Mega Filter's results are picked as entrees.
    const bool entree = list != PickList::Single && list != PickList::Other && list != PickList::Search1;
    FoodSlotData &slot = host.slotData(s);

    slot.pos = pos;
    // The caption starts from the record's name for an entree and its list name for a food, unless
    // the host wants the list's own text for this list.
    QString head = entree ? cat.gName[id] : cat.gListName[id];
    if (cfg.captionFromEntryText.count(list))
        head = entryText;
    host.slotBox(s)->setText(entree ? picker::entreePickCaption(cat, id, head)
                                    : picker::foodPickCaption(cat, id, head));
    // With entreeCaptionWholeRecipe the caption is replaced by the whole recipe: "Chili" making 8
    // cups reads "Chili:   8 cups out of 8 cups".
    if (entree && cfg.entreeCaptionWholeRecipe) {
        const QString total = num::str(int(cat.gServings[id])), unit = cat.gServingUnit[id];
        host.slotBox(s)->setText(head + QStringLiteral(":   ") + total + u' ' + unit + QStringLiteral(" out of ") +
                                 total + u' ' + unit);
    }
    // The perm serving starts as the record's servings. The slot's factor, servings × the record's
    // servings / perm serving, therefore starts equal to its servings.
    slot.permServing = float(cat.gServings[id]);
    slot.name = cfg.nameFromEntryText.count(list) ? entryText : (entree ? cat.gName[id] : cat.gListName[id]);
    // The caption name is kept only for foods, and only where the host asks for it.
    slot.captionName = cfg.captionKeepsName && !entree ? head : QString();
    host.slotPopUp(s)->show();
    if (QPushButton *r = host.slotRecipe(s))
        r->setVisible(entree);
    cbo->hide();
    lblChoice->hide();
    // Position, perm serving, kind and servings are all in place before the host sums, so the sum
    // reads the new food at one serving.
    slot.kind = entree ? 2 : 1;
    host.slotServings(s)->setText(QStringLiteral("1"));
    host.sumAfterPick();
    lblGreen[2]->hide();
    host.enable(host.slotCount(), s, 0);
    if (cfg.afterPick)
        cfg.afterPick(s);
}

void FoodPicker::optChangeClick(int k)
{
    // Option 0 is where the selection rests; toggling it on changes nothing.
    if (k == 0)
        return;
    const int s = host.currentSlot();
    if (k == 1) {
        fraChoice->show();
        lblGreen[1]->show();
    } else if (k == 2) {
        // Clear Entry empties the slot's caption, unticks it and zeroes its position, so the sums
        // skip it. Where the host asks, the kind is reset too.
        if (s >= 1 && s <= host.slotCount()) {
            host.slotBox(s)->setText(QString());
            host.slotBox(s)->setChecked(false);
            host.slotData(s).pos = 0;
            if (cfg.clearEntryResetsKind)
                host.slotData(s).kind = 0;
            fraTop->hide();
            host.slotPopUp(s)->hide();
            if (QPushButton *r = host.slotRecipe(s))
                r->hide();
        }
    } else if (k == 3) {
        lblGreen[1]->hide();
        host.enable(host.slotCount(), s, 0);
        fraTop->hide();
    }
    // Every option ends here: the guides and prompt are hidden and the selection goes back to
    // option 0, so the same option can be chosen again.
    lblGreen[0]->hide();
    optChange[0]->setChecked(true);
    lblGreen[2]->hide();
    lblChoice->hide();
}

// --- Mega Filter and name search ---

void FoodPicker::cmdSearchClick(int k)
{
    // With one search at a time, opening the name search hides the Mega Filter and opening the
    // Mega Filter hides the name search.
    if (cfg.oneSearchAtATime)
        (k == 1 ? fraMega : fraSearch)->hide();
    if (k == 1)
        fraSearch->show();
    // The host's plan panel shares the search frame, so it is hidden whichever search opens.
    host.hidePlanPanel();
    if (k == 0) {
        // The Mega Filter opens fresh. Every ingredient list goes back to its prompt, unchosen,
        // and the second and third are hidden until the list before them has an ingredient. The
        // grade boxes are unticked. The search text is cleared after each search instead.
        for (int j = 1; j <= 3; ++j) {
            setListText(cboMFIngredient[j], QStringLiteral("Select from the list"));
            megaIngrChosen[j] = false;
            if (j >= 2) {
                cboMFIngredient[j]->hide();
                lblIng[j]->hide();
            }
            chkMFGrade[j]->setChecked(false);
        }
        megaCategoryChosen = false;
        fraMega->show();
        chkMFTime->setChecked(false);
        setListText(cboMegaCategory, QStringLiteral("Select from the list"));
    } else {
        fraSearch->setTitle(QStringLiteral("Type in your search criteria.  Wildcards (*) are NOT permitted"));
        fraSearchSub1->show();
        // The grade filter is offered for every kind or, with searchFilterByKind, only for the
        // entree kinds 2 and 4.
        fraFilter->setVisible(!cfg.searchFilterByKind || foodKind == 2 || foodKind == 4);
        txtSearch->setFocus();
    }
}

void FoodPicker::cboMFIngredientClick(int k, int index)
{
    if (index < 0)
        return;
    megaIngrChosen[k] = true;
    // The record ID is kept, not the list position. The next list and its label appear so that a
    // further ingredient can be added; choosing a new first ingredient does not hide the others.
    megaIngrID[k] = st.cat.gAlphaID[cboMFIngredient[k]->itemData(index).toInt()];
    if (k < 3) {
        cboMFIngredient[k + 1]->show();
        lblIng[k + 1]->show();
    }
}

void FoodPicker::cmdMegaClick(int k)
{
    // Both buttons close the panel; Cancel leaves the shown list as it was.
    fraMega->hide();
    if (k == 0)
        return;
    // The results replace every list: all lists are hidden, and only the results list is shown,
    // with its prompt.
    megaModel->clear();
    HideAllCBOs();
    picker::MegaQuery q;
    q.text = txtMegaText->text();
    q.categoryChosen = megaCategoryChosen;
    // entreeCategory may also have been set by the lists panel's category list. categoryChosen
    // tells the search whether it was chosen in this panel since it opened.
    q.category = entreeCategory;
    q.gradeAB = chkMFGrade[1]->isChecked();
    q.gradeII = chkMFGrade[2]->isChecked();
    q.recency = chkMFGrade[3]->isChecked();
    q.timeLimit = chkMFTime->isChecked();
    // The minutes go as typed text; the textChanged handler keeps their value at 1 or more.
    q.minutes = txtMFTime->text();
    for (int j = 1; j <= 3; ++j) {
        q.ingrChosen[j] = megaIngrChosen[j];
        q.ingrID[j] = megaIngrID[j];
    }
    megaModel->setEntries(picker::megaSearch(st.cat, q));
    setListText(cboMega, QStringLiteral("Search Results"));
    cboMega->show();
    // Only the name text is cleared after a search; the other filters are reset when the panel
    // next opens.
    txtMegaText->clear();
}

void FoodPicker::cmdSearchOnClick(int k)
{
    fraSearch->hide();
    if (k == 0)
        return;
    const QString text = txtSearch->text();
    // An empty text closes the panel with a message and leaves the lists as they were.
    if (text.isEmpty()) {
        st.dialogs.message(QStringLiteral("You have to enter text to search.  Search cancelled."));
        return;
    }
    HideAllCBOs();
    (foodKind == 2 ? cboSearch[2] : cboSearch[1])->show();
    search1->clear();
    search2->clear();
    int filter = 0;
    // The filters are radio buttons, so at most one of 1 and 2 is ticked; None leaves 0.
    for (int f = 1; f <= 2; ++f)
        if (optSearchFilter[f]->isChecked())
            filter = f;
    // The entree kind searches entrees into the second results list with the grade filter; any
    // other kind fills the first list with no filter.
    if (foodKind == 2)
        search2->setEntries(picker::nameSearch(st.cat, text, true, filter));
    else
        search1->setEntries(picker::nameSearch(st.cat, text, false, 0));
    setListText(cboSearch[1], QStringLiteral("Search Results"));
    setListText(cboSearch[2], QStringLiteral("Search Results"));
    txtSearch->clear();
    // The filter goes back to None for the next search.
    optSearchFilter[0]->setChecked(true);
}

// --- Amount dialog and recipe button ---

bool FoodPicker::askAmount(const QString &prompt, float &amount)
{
    // Asks until the answer is above 0. An empty answer or one that is not a number ends with
    // false, and so does a value that is not finite or is beyond the largest float. Answering 0
    // asks again; "0.5" returns true with amount 0.5; "1e39" returns false.
    for (;;) {
        const QString answer = st.dialogs.input(prompt);
        if (answer.isEmpty() || !num::isNumber(answer))
            return false;
        const double v = num::val(answer);
        if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
            return false;
        amount = float(v);
        if (amount > 0)
            return true;
    }
}

void FoodPicker::popUpClicked(int i)
{
    // With the recipe-amount dialog, every slot, food or entree, goes to openRecipeAmounts.
    if (cfg.recipeAmountDialog)
        return openRecipeAmounts(i);
    const int n = host.slotCount();
    host.enable(n, i, 2);
    // The slot is remembered for optSelectClick, which answers the dialog later.
    amountSlot = i;
    const Catalogue &cat = st.cat;
    const FoodSlotData &slot = host.slotData(i);
    const int id = cat.gAlphaID[slot.pos];
    if (slot.kind == 2) {
        fraSelect->show();
        optSelect[0]->setChecked(true);
        lblSelect->setText(QStringLiteral("For the statement: '") + host.slotBox(i)->text() +
                           QStringLiteral("', which number do you want to change?"));
        // Option 1 shows the amount eaten: the slot's servings times the record's serving size,
        // snapped by ShownAmount. Servings "1.5" of a 2-cup serving show 3. Option 2 shows the
        // perm serving.
        optSelect[1]->setText(num::strD(ShownAmount(num::val(host.slotServings(i)->text()), cat.gServingSize[id])));
        optSelect[2]->setText(num::str(slot.permServing));
        optSelect[1]->setFocus(); // the dialog's first answer, not the next box of the window
        return;
    }
    QString prompt;
    // The prompt's unit comes from picker::unitOf. With singlePromptOfThis it is instead the unit
    // definition when the serving unit is "unit" in any case, and otherwise the serving unit
    // followed by "of this".
    if (!cfg.singlePromptOfThis)
        prompt = QStringLiteral("How many ") + picker::unitOf(cat, id) + QStringLiteral(" would you like?");
    else if (cat.gServingUnit[id].toUpper() == u"UNIT")
        prompt = QStringLiteral("How many ") + cat.gUnitDef[id] + QStringLiteral(" would you like?");
    else
        prompt = QStringLiteral("How many ") + cat.gServingUnit[id] + QStringLiteral(" of this would you like?");
    float amount = 0;
    // The servings must be a Single's worth, as the sums and a saved plan
    // read them, and so must the totals they give: an amount beyond that is
    // refused like a cancel.
    const bool asked = askAmount(prompt, amount) && cat.gServingSize[id] != 0;
    // The servings are the amount over the serving size: 16 oz of a 3.2 oz serving make 5.
    const double servings = asked ? ServingsOf(amount, cat.gServingSize[id]) : 0;
    // amountDouble keeps the quotient's double digits in the text; otherwise the text is the
    // Single the servings become.
    const QString servingsText = cfg.amountDouble ? num::strD(servings) : num::str(float(servings));
    // A refusal changes nothing in the slot: the message shows, the slots are enabled again and
    // focus returns to the slot's button.
    if (!asked || !num::fitsSingle(servings) ||
        !host.figuresHold(st.cat, i, servingsText, slot.permServing)) {
        st.dialogs.message(QString::fromLatin1(kNoCancel));
        host.enable(n, i, 0);
        focusPopUp(i);
        optSelect[0]->setChecked(true);
        return;
    }
    // Only the servings text changes; the perm serving stays.
    host.slotServings(i)->setText(servingsText);
    // With amountSetsCaption, the caption shows the amount as typed with its unit after the
    // caption name, as in ":   16 oz".
    if (cfg.amountSetsCaption)
        host.slotBox(i)->setText(picker::captionName(slot) + QStringLiteral(":   ") + num::str(amount) + u' ' +
                                 picker::unitOf(cat, id));
    host.enable(n, i, 0);
    focusPopUp(i);
}

void FoodPicker::optSelectClick(int k)
{
    if (cfg.recipeAmountDialog)
        return recipeAmountClick(k);
    // Option 0 is where the selection rests; toggling it on changes nothing.
    if (k == 0)
        return;
    const int n = host.slotCount();
    // Cancel closes the dialog without touching the slot and puts focus back on the slot's button.
    if (k == 3) {
        fraSelect->hide();
        host.enable(n, 0, 0);
        focusPopUp(amountSlot);
        return;
    }
    const int s = amountSlot;
    if (s < 1 || s > n)
        return;
    const Catalogue &cat = st.cat;
    FoodSlotData &slot = host.slotData(s);
    const int id = cat.gAlphaID[slot.pos];
    const QString &unit = cat.gServingUnit[id];
    float amount = 0;
    auto refuse = [&] {
        st.dialogs.message(QString::fromLatin1(kNoCancel));
        optSelect[0]->setChecked(true);
    };
    if (k == 1) {
        // Where the host uses amountUnitDef, a counted unit is asked for by its definition; any
        // other unit is asked for by its name.
        const bool counted = cfg.amountUnitDef && unit.toUpper() == u"UNIT";
        const QString prompt = counted ? QStringLiteral("How many ") + cat.gUnitDef[id] + QStringLiteral(" would you like?")
                                       : QStringLiteral("How many ") + unit + QStringLiteral(" of this would you like?");
        // The servings pass two tests before they are stored: a Single must hold them, and every
        // total of the planner must still fit with them.
        if (!askAmount(prompt, amount) || cat.gServingSize[id] == 0 ||
            !num::fitsSingle(ServingsOf(amount, cat.gServingSize[id])))
            return refuse();
        const QString servings = num::strD(ServingsOf(amount, cat.gServingSize[id]));
        if (!host.figuresHold(st.cat, s, servings, slot.permServing))
            return refuse();
        host.slotServings(s)->setText(servings);
        if (cfg.amountSetsCaption) {
            // The caption reads the servings back from their text, so it shows what the slot now
            // holds. Servings 0.5 of a 2-cup serving, with a perm serving of 8, read "1 cups out
            // of 8 cups".
            const double y = ShownAmount(num::val(host.slotServings(s)->text()), cat.gServingSize[id]);
            host.slotBox(s)->setText(picker::captionName(slot) + QStringLiteral(":   ") + num::strD(y) + u' ' +
                                     (counted ? cat.gUnitDef[id] : unit) + QStringLiteral(" out of ") +
                                     num::str(slot.permServing) + u' ' + unit);
        }
    } else {
        // Option 2 changes the perm serving and leaves the servings. Servings 2 of a 2-cup
        // serving, with the total changed from 8 to 12, then read "4 cups out of 12 cups".
        if (!askAmount(QStringLiteral("How many total ") + unit + QStringLiteral(" would you like to change this to?"),
                       amount))
            return refuse();
        // The servings are checked before the new total is stored, so that
        // a refused answer leaves the slot as it was.
        const QString servings = host.slotServings(s)->text();
        if (!num::isNumber(servings))
            return refuse();
        const double y = ShownAmount(num::val(servings), cat.gServingSize[id]);
        if (!num::fitsSingle(y) || !host.figuresHold(st.cat, s, servings, amount))
            return refuse();
        slot.permServing = amount;
        host.slotBox(s)->setText(picker::captionName(slot) + QStringLiteral(":   ") + num::strD(y) + u' ' + unit +
                                 QStringLiteral(" out of ") + num::str(slot.permServing) + u' ' + unit);
        // The new perm serving changes the slot's factor, so the totals are summed again.
        host.sumAfterPick();
    }
    fraSelect->hide();
    host.enable(n, 0, 0);
    focusPopUp(s);
}

void FoodPicker::recipeClicked(int i)
{
    // The flag and the slot's list position are left in the app state before the cookbook form is
    // shown; with no host window, nothing opens.
    st.gRecipeFromPlanner = true;
    st.gRecipePos = host.slotData(i).pos;
    if (st.host)
        st.host->show(FormId::Cookbook, true);
}

// --- Planners with the basic lists only, and the recipe-amount dialog ---

void FoodPicker::buildHostSettings()
{
    // Every host sets the kinds' title and the ingredients caption. The extra controls of the
    // recipe-amount dialog are built only where the host uses that dialog.
    fraChoice->setTitle(cfg.choiceTitle);
    optChoice[3]->setText(cfg.allIngredientsCaption);
    if (!cfg.recipeAmountDialog)
        return;
    // The dialog's layout holds the statement and then the option row. The second statement is
    // inserted between them, so the option row becomes item 2.
    auto *sel = static_cast<QVBoxLayout *>(fraSelect->layout());
    lblSelect2 = new QLabel(fraSelect);
    lblSelect2->setObjectName(QStringLiteral("lblSelect2"));
    lblSelect2->setWordWrap(true);
    lblSelect2->setMinimumHeight(lblSelect2->fontMetrics().lineSpacing());
    keepRoomWhenHidden(lblSelect2);
    sel->insertWidget(1, lblSelect2);
    // Option 3 becomes the multiply option, with its caption set when the dialog opens. The new
    // option 4 is Cancel and joins the same group, so the options stay exclusive.
    optSelect[3]->setText(QString());
    optSelect[4] = new QRadioButton(QStringLiteral("Cancel"), fraSelect);
    optSelect[4]->setObjectName(idx("optSelect", 4));
    optSelect[0]->group()->addButton(optSelect[4], 4);
    // Position 4 of the option row comes after the hidden option 0 and options 1 to 3, and before
    // the stretch.
    static_cast<QBoxLayout *>(sel->itemAt(2)->layout())->insertWidget(4, optSelect[4]);
    connect(optSelect[4], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optSelectClick(4);
    });
    // The recipe multiples run from a quarter to six; cboMultipleClick turns the chosen text into
    // a number.
    cboMultiple = new QComboBox(fraSelect);
    cboMultiple->setObjectName(QStringLiteral("cboMultiple"));
    cboMultiple->addItems({QStringLiteral("1/4"), QStringLiteral("1/2"), QStringLiteral("3/4"), QStringLiteral("1"),
                           QStringLiteral("1-1/4"), QStringLiteral("1-1/2"), QStringLiteral("1-3/4"),
                           QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                           QStringLiteral("6")});
    cboMultiple->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setListText(cboMultiple, QStringLiteral("Multiply the recipe by an amount"));
    cboMultiple->hide();
    keepRoomWhenHidden(cboMultiple);
    // Placed below the option row, left aligned.
    sel->insertWidget(3, cboMultiple, 0, Qt::AlignLeft);
    connect(cboMultiple, &QComboBox::activated, this, [this](int index) { cboMultipleClick(index); });
}

void FoodPicker::fillBasicLists()
{
    const Catalogue &cat = st.cat;
    allIngredients->setEntries(picker::ingredients(cat, false));
    mayEat->setEntries(picker::ingredients(cat, true));
    entreesAll->setEntries(::allEntrees(cat, cfg.entreeText));
    EntryList cats;
    // A host's own category names are numbered from 1 in their order; without them, the fifteen
    // built-in categories are used.
    if (cfg.categories.isEmpty()) {
        for (int c = 1; c <= 15; ++c)
            cats.push_back({QString::fromLatin1(kEntreeCategoryList[c]), int16_t(c)});
    } else {
        for (int c = 0; c < cfg.categories.size(); ++c)
            cats.push_back({cfg.categories[c], int16_t(c + 1)});
    }
    categoryModel->setEntries(cats);
    setListText(cboCategory, QStringLiteral("Select A Category"));
    categoryMode = false;
}

void FoodPicker::basicChoiceClick(int i)
{
    if (i > 0)
        foodKind = int16_t(i);
    HideAllCBOs();
    chkSingle->hide();
    cmdSearch[1]->hide();
    // Unlike the filtered version, the prompt shows for every choice, the reset included.
    lblChoice->show();
    categoryMode = false;
    if (i == 2) {
        cboEntree->show();
        setListText(cboEntree, cfg.entreeListPrompt);
    } else if (i == 3) {
        // Shows the list that matches the single-food box as it stands.
        chkSingleClick();
        chkSingle->show();
        if (cfg.nameSearch)
            cmdSearch[1]->show();
    } else if (i == 4) {
        cboCategory->show();
        setListText(cboCategory, QStringLiteral("Select A Category"));
        categoryMode = true;
    }
    if (i != 0) {
        lblGreen[1]->hide();
        lblGreen[2]->show();
    }
}

void FoodPicker::basicCategoryClick(int index)
{
    entreeCategory = int16_t(cboCategory->itemData(index).toInt());
    // The basic lists have no grade codes, so the sublist holds every entree of the category.
    subModel->setEntries(entreesOfCategory(st.cat, cfg.entreeText, entreeCategory));
    cboCategory->hide();
    cboEntreeSub->show();
    setListText(cboEntreeSub, QStringLiteral("Select an entree from the list"));
}

void FoodPicker::openRecipeAmounts(int i)
{
    host.enable(host.slotCount(), i, 2);
    amountSlot = i;
    fraSelect->show();
    optSelect[0]->setChecked(true);
    const Catalogue &cat = st.cat;
    const FoodSlotData &slot = host.slotData(i);
    // The dialog opens with the slot's current figures.
    const int id = cat.gAlphaID[slot.pos];
    const QString caption = host.slotBox(i)->text();
    const double n = num::val(host.slotServings(i)->text());
    double a;
    // For a food the amount is servings times serving size. Option 2, the recipe's total, is
    // hidden, and so is the multiply list.
    if (slot.kind != 2) {
        lblSelect->setText(QStringLiteral("For the statement: '") + caption +
                           QStringLiteral("', do you want to change the amount or multiply this amount?"));
        optSelect[2]->hide();
        a = ShownAmount(n, cat.gServingSize[id]);
        cboMultiple->hide();
    } else {
        lblSelect->setText(QStringLiteral("For the statement: '") + caption +
                           QStringLiteral("', which number do you want to change?"));
        lblSelect2->setText(QStringLiteral("(The 1st number tells you the serving size and the 2nd number tells how "
                                           "many servings the recipe makes.)"));
        optSelect[2]->setText(num::str(slot.permServing));
        optSelect[2]->show();
        // For an entree the amount is servings times the perm serving: 0.5 of a recipe of 8 cups
        // is 4 cups, and option 3 reads "Multiply 4 by an amount".
        a = ShownAmount(n, slot.permServing);
        cboMultiple->show();
        setListText(cboMultiple, QStringLiteral("Multiply the recipe by an amount"));
    }
    optSelect[1]->setText(num::strD(a));
    optSelect[3]->setText(QStringLiteral("Multiply ") + num::strD(a) + QStringLiteral(" by an amount"));
    optSelect[1]->setFocus(); // the dialog's first answer, not the next box of the window
}

void FoodPicker::recipeAmountClick(int k)
{
    if (k == 0)
        return;
    const int count = host.slotCount();
    // In this dialog, option 4 is Cancel: the dialog closes without touching the slot.
    if (k == 4) {
        fraSelect->hide();
        host.enable(count, 0, 0);
        focusPopUp(amountSlot);
        return;
    }
    const int s = amountSlot;
    if (s < 1 || s > count)
        return;
    const Catalogue &cat = st.cat;
    FoodSlotData &slot = host.slotData(s);
    const int id = cat.gAlphaID[slot.pos];
    const bool entree = slot.kind == 2;
    // Option 2 exists only for entrees.
    if (k == 2 && !entree)
        return;
    // An entree's unit is its serving unit; a food's unit goes through picker::unitOf.
    const QString unit = entree ? cat.gServingUnit[id] : picker::unitOf(cat, id);
    auto refuse = [&] {
        st.dialogs.message(QString::fromLatin1(kNoCancel));
        optSelect[0]->setChecked(true);
    };
    QString prompt;
    if (k == 1)
        prompt = QStringLiteral("How many ") + unit + QStringLiteral(" of this would you like?");
    else if (k == 2)
        prompt = QStringLiteral("How many total ") + unit + QStringLiteral(" would you like to change this to?");
    else if (entree)
        prompt = QStringLiteral("How many standard ") + unit + QStringLiteral(" of this would you like?");
    else
        prompt = QStringLiteral("Multiply ") + optSelect[1]->text() + u' ' + unit + QStringLiteral(" by what number?");
    float x = 0;
    // A cancelled or refused answer changes nothing.
    if (!askAmount(prompt, x))
        return refuse();
    QLineEdit *servings = host.slotServings(s);
    const double n = num::val(servings->text());
    // New servings beyond a Single's worth are refused like a cancel, the
    // slot unchanged: the sums and a saved plan read them as a Single.
    if (k == 1) {
        // A serving size or total of 0 cannot be divided by: refused like a cancel.
        const float divisor = entree ? slot.permServing : cat.gServingSize[id];
        // Option 1 divides the amount wanted by the perm serving for an entree, so 2 cups of a
        // recipe of 8 give 0.25, and by the serving size for a food.
        if (divisor == 0 || !num::fitsSingle(ServingsOf(x, divisor)))
            return refuse();
        // The text holds the Single the servings become, and the totals are checked with that same
        // text.
        const QString text = num::str(float(ServingsOf(x, divisor)));
        if (!host.figuresHold(st.cat, s, text, slot.permServing))
            return refuse();
        servings->setText(text);
    } else if (k == 2) {
        // Option 2 keeps the amount eaten and changes the recipe's total: 0.5 of 8 cups is 4 cups,
        // so a new total of 10 gives servings 0.4.
        const double first = n * num::widen(slot.permServing);
        const double q = num::snap(first / num::widen(x));
        if (!num::fitsSingle(q) || !host.figuresHold(st.cat, s, num::strD(q), x))
            return refuse();
        slot.permServing = x;
        servings->setText(num::strD(q));
        // The amount is worked out again from the new text and perm serving to build the caption.
        // A fraction of 0, of 0.99 or more, or below 0.02 is snapped to a whole number; 0.4 × 10 =
        // 4 has none.
        const double g = num::snap(num::val(servings->text()) * num::widen(slot.permServing));
        const double whole = std::floor(g);
        const double f = num::snap(g - whole);
        double shown = g;
        bool issues = false;
        if (f == 0)
            shown = g;
        else if (f >= 0.99)
            shown = whole + 1;
        else if (f < 0.02)
            shown = whole;
        else
            issues = true;
        // Any other fraction shows the message instead. The caption keeps its old figures while
        // the slot holds the new servings and total.
        if (issues)
            st.dialogs.message(QStringLiteral("You got issues!"));
        else
            host.slotBox(s)->setText(slot.name + QStringLiteral(":   ") + num::strD(shown) + u' ' + unit +
                                     QStringLiteral(" out of ") + num::str(slot.permServing) + u' ' + unit);
    } else {
        // The servings as their text reads, not as a Single: 0.1 x 3 is 0.3.
        const double multiplied = num::snap(num::val(servings->text()) * num::widen(x));
        if (!num::fitsSingle(multiplied) || !host.figuresHold(st.cat, s, num::strD(multiplied), slot.permServing))
            return refuse();
        servings->setText(num::strD(multiplied));
    }
    fraSelect->hide();
    host.enable(count, 0, 0);
    focusPopUp(s);
}

void FoodPicker::cboMultipleClick(int index)
{
    if (index < 0)
        return;
    // The fractional entries take their values from the table; the whole numbers are read by
    // num::val.
    static const std::pair<const char *, float> kFractions[] = {{"1/4", 0.25f},   {"1/2", 0.5f},   {"3/4", 0.75f},
                                                                {"1-1/4", 1.25f}, {"1-1/2", 1.5f}, {"1-3/4", 1.75f}};
    const QString text = cboMultiple->itemText(index);
    float value = float(num::val(text));
    for (const auto &[t, v] : kFractions)
        if (text == QLatin1String(t))
            value = v;
    const int s = amountSlot;
    // The slot's servings become the multiple itself: "1-1/2" sets them to 1.5, so the amount
    // shown becomes 1.5 times the perm serving.
    if (s >= 1 && s <= host.slotCount()) {
        // A count of recipes whose figures no Single holds (6 of a recipe
        // said to make 3E+38 cups) is refused as a typed answer is, the
        // dialog still open.
        if (!host.figuresHold(st.cat, s, num::str(value), host.slotData(s).permServing)) {
            st.dialogs.message(QString::fromLatin1(kNoCancel));
            optSelect[0]->setChecked(true);
            setListText(cboMultiple, QStringLiteral("Multiply the recipe by an amount"));
            return;
        }
        host.slotServings(s)->setText(num::str(value));
    }
    // Even with no valid slot remembered, the dialog still closes.
    fraSelect->hide();
    host.enable(host.slotCount(), 0, 0);
    focusPopUp(s);
}

void FoodPicker::focusPopUp(int slot)
{
    if (slot < 1 || slot > host.slotCount())
        return;
    QPushButton *b = host.slotPopUp(slot);
    // A hidden or disabled button is not given focus, so focus stays where it is.
    if (b && b->isVisible() && b->isEnabled())
        b->setFocus();
}

// --- The first panel of a ticked slot ---

void FoodPicker::openChoice(bool filled)
{
    // Resets the kinds to the resting option; when another option was checked, this runs
    // optChoiceClick(0), which hides the lists. An empty slot goes straight to the food kinds,
    // while a filled one offers the change menu first.
    selectChoice(0);
    if (!filled) {
        lblGreen[1]->show();
        fraChoice->show();
        fraMakeAChoice->hide();
    } else {
        lblGreen[0]->show();
        fraMakeAChoice->show();
        fraChoice->hide();
    }
}

// --- PickerHost ---

void PickerHost::setSlotsEnabled(int count, bool on)
{
    // Slots are numbered from 1, and a slot without a recipe button is skipped for that button.
    for (int i = 1; i <= count; ++i) {
        slotBox(i)->setEnabled(on);
        slotPopUp(i)->setEnabled(on);
        if (QPushButton *recipe = slotRecipe(i))
            recipe->setEnabled(on);
    }
}

void PickerHost::fillWithFood(Catalogue &cat, int slot, float amount, int position, bool keepCaption)
{
    FoodSlotData &d = slotData(slot);
    d.pos = int16_t(position);
    const int id = cat.gAlphaID[d.pos];
    // A counted unit is named by its definition, as in every other caption.
    const QString caption =
        cat.gListName[id] + QStringLiteral(":   ") + num::str(amount) + u' ' + picker::unitOf(cat, id);
    slotBox(slot)->setText(caption);
    // The perm serving starts as the record's servings, as pick sets it.
    d.permServing = float(cat.gServings[id]);
    d.name = cat.gName[id];
    d.captionName = keepCaption ? cat.gListName[id] : QString();
    d.kind = 1;
    // A serving size of 0 is set to 1 in the catalogue before dividing, so 16 of such a food make
    // 16 servings; the repair stays for the run.
    if (cat.gServingSize[id] == 0)
        cat.gServingSize[id] = 1;
    // 16 oz of a 3.2 oz serving gives servings "5".
    slotServings(slot)->setText(num::strD(ServingsOf(amount, cat.gServingSize[id])));
    if (keepCaption)
        slotBox(slot)->setText(caption);
    slotBox(slot)->setChecked(true);
}

bool PickerHost::figuresHold(Catalogue &cat, int i, const QString &servings, float permServing)
{
    // Sums the whole planner, slots 1 to slotCount, with slot i's proposed values.
    return totalsHold(cat, 1, slotCount(), i, servings, permServing);
}

bool PickerHost::totalsHold(Catalogue &cat, int first, int last, int i, const QString &servings,
                            float permServing)
{
    // The slots' own data stay as they are: the sum works on copies.
    std::vector<FoodSlotData> data;
    data.reserve(size_t(last - first + 1));
    std::vector<SumSlot> rows;
    rows.reserve(data.capacity());
    // All copies are made before any pointer to them is taken, so the pointers stored in rows stay
    // valid.
    for (int k = first; k <= last; ++k) {
        data.push_back(slotData(k));
        // Only slot i's copy takes the proposed perm serving.
        if (k == i)
            data.back().permServing = permServing;
    }
    // Slot i counts as ticked, with the proposed servings text, even if its box is not ticked yet.
    // SumSlots still sets a serving size of 0 in the catalogue to 1.
    for (int k = first; k <= last; ++k)
        rows.push_back({slotBox(k)->isChecked() || k == i, k == i ? servings : slotServings(k)->text(),
                        &data[size_t(k - first)]});
    // True when every total (calories, nutrients and points) fits a Single.
    return TotalsHeld(SumSlots(cat, rows));
}

void PickerHost::lockSlotsBut(int count, int slot)
{
    // Every pop-up and recipe button is disabled; only the given slot's box keeps the state it
    // had.
    for (int i = 1; i <= count; ++i) {
        if (i != slot)
            slotBox(i)->setEnabled(false);
        slotPopUp(i)->setEnabled(false);
        if (QPushButton *recipe = slotRecipe(i))
            recipe->setEnabled(false);
    }
}
