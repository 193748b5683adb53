/*
 * Builds and runs the entree editor window: list navigation over the entrees, each entree's fields
 * and grades, up to kMaxLines ingredient lines, and nutrition boxes per serving summed from those
 * lines. A line editor composes each line from a picked ingredient, spice or entree. Every write
 * goes through m_store: ExitRecord saves the shown entree whenever it is left (navigation, a list
 * choice, adding, closing) and sets saveFailed so that callers stay on a refused save. A new
 * entree is composed in the scratch record kScratchEntreeID, whose line changes stay in the
 * catalogue (write false) until m_store.add writes them with the entree. Focus-out events reach
 * the per-box checks through eventFilter, and the filling and sendingBack flags keep focus changes
 * the window causes itself from counting as the user leaving a box.
 */
#include "frm_main_edit.h"
#include "name_search.h"
#include "recipe_math.h"
#include "app/entry_list_model.h"
#include "app/window_host.h"
#include "catalogue/entree_lists.h"
#include "catalogue/messages.h"
#include "catalogue/state.h"
#include "catalogue/stored_lines.h"
#include "cookbook/combo_fill.h"
#include "cookbook/entree_boxes.h"
#include "cookbook/recipe_controls.h"
#include "platform/db.h"
#include "platform/numbers.h"
#include "platform/text_cut.h"
#include "app/window_layout.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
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
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Index 0 stands for the hidden blank grade option; letters 1 to 6 pair with the descriptions at
// the same index in kGradeText.
const char *const kGradeLetter[7] = {"", "A", "B", "C", "D", "F", "I"};
const char *const kGradeText[7] = {"",
                                   "Excellent!  I would gladly have another helping.",
                                   "Very Good!  Better than most.",
                                   "Good.  Not Great, Not Bad.",
                                   "Ehhhh.... So-So.  I can eat it.",
                                   "Yuck!",
                                   "I don't know."};
const char *const kServingNames[] = {"Serving", "Tsp", "Tbs", "Cup", "Other (Fill in the Blank)"};
// The index of "Other (Fill in the Blank)" in kServingNames, chosen for any unit that list does
// not hold.
constexpr int kOtherServingName = 4;
// The type number of each of the nine type options in caption order: 6 opens the spice list, 7 the
// entree list and 100 the name search, while 0 to 5 filter ingredients by category (see
// optType_Click).
const int kTypeIndex[] = {0, 1, 2, 3, 4, 5, 6, 7, 100};
const char *const kTypeCaption[] = {"Other", "Meat, Egg, Fish, or Dairy", "Bread, Grain, Flour, Cereal, Beans, or Rice",
                                    "Fruit or Vegetable", "Oil, Nuts, Butter, or Fat",
                                    "Liquids, Juice, Soup, Dressing, or Sauce", "Spice or Extract", "Entree", "Search"};

// Put in the title box when adding starts; finishing refuses a title that still reads it.
const QString kAddingTitle = QStringLiteral("Enter Name of Entree");
const QString kMaxLinesAdd = QStringLiteral("24 is the maximum number of ingredients that can be used in a recipe!");
const QString kMaxLinesInsert = QStringLiteral(
    "24 is the maximum number of ingredients that can be used in a recipe!  You must delete one before adding another!");
// The lines the line view shows at once; it scrolls through the rest.
constexpr int kShownLines = 8;
const QString kBlankBox = QStringLiteral("You cannot leave this box blank!");
// What a line text can hold in the table.
constexpr int kLineTextLimit = int(textcut::kFieldLimit);

// A line box keeps at most what its field holds, cut between two
// characters (a box's own maximum length would split an emoji).
void keepFieldLength(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &text) {
        // setText below fires textChanged again, and this early return ends that second call,
        // since the text then fits.
        if (text.size() <= kLineTextLimit)
            return;
        const int cursor = box->cursorPosition();
        const qsizetype end =
            textcut::fittingEnd(text, 0, [](QStringView piece) { return piece.size() <= kLineTextLimit; });
        box->setText(text.left(end));
        // The cursor keeps its place unless that place was cut away; then it goes to the new end.
        box->setCursorPosition(std::min(cursor, int(end)));
    });
}

// The text broken into at most `lines` lines of `width` pixels, at word
// ends where it can; a text that needs more ends its last line with "…"
// and sets *cut.
QString inLines(const QString &text, const QFont &font, int width, int lines, bool *cut)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList out;
    int lastStart = 0, end = 0;
    // One layout line per pass, stopping after `lines` lines or when createLine returns an invalid
    // line because the text has run out.
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lastStart = line.textStart();
        end = lastStart + line.textLength();
        out << text.mid(lastStart, line.textLength()).trimmed();
    }
    layout.endLayout();
    *cut = end < text.size() && !out.isEmpty();
    // Cut needs text left after the last line laid out and at least one line to end with the
    // ellipsis.
    if (*cut)
        out.last() = QFontMetrics(font).elidedText(text.mid(lastStart).trimmed(), Qt::ElideRight, width);
    return out.join(QLatin1Char('\n'));
}

template <typename W> W *named(W *w, const QString &name)
{
    // eventFilter tells boxes apart by these object names, the line boxes among them.
    w->setObjectName(name);
    return w;
}

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    return named(new QPushButton(caption, parent), name);
}

QGroupBox *frame(const QString &caption, const QString &name, QWidget *parent)
{
    return named(new QGroupBox(caption, parent), name);
}

QComboBox *combo(const QString &name, QWidget *parent)
{
    auto *c = named(new QComboBox(parent), name);
    // Each list gets an EntryListModel, whose entries carry an int16 data value that the click
    // handlers read back as a record ID or a list position.
    c->setModel(new EntryListModel(c));
    SizeToContentsLength(c, 20);
    return c;
}

void appendEntry(QComboBox *c, const QString &text, int data)
{
    auto *model = static_cast<EntryListModel *>(c->model());
    // The model is rebuilt with one more entry; the current choice and the prompt are kept across
    // setEntries and set again after it.
    EntryList entries = model->entries();
    entries.push_back({text, int16_t(data)});
    const int keep = c->currentIndex();
    const QString prompt = c->placeholderText();
    model->setEntries(std::move(entries));
    c->setCurrentIndex(keep);
    c->setPlaceholderText(prompt);
}

// A plain list of texts (no item data of its own).
void fillTexts(QComboBox *c, const QStringList &texts)
{
    // Data 0 for every entry: only the text is read back.
    EntryList entries;
    for (const QString &t : texts)
        entries.push_back({t, 0});
    FillCombo(c, entries);
}

} // namespace

frmMainEdit::frmMainEdit(AppState &state) : Form(state, FormId::MainEdit), m_store(state)
{
    setWindowTitle(QStringLiteral("Add entrees to the data base"));
    // The widgets must exist before formLoad fills their lists and shows the first entree.
    buildWindow();
    formLoad();
}

// ---- Building the window -----------------------------------------------------

void frmMainEdit::buildWindow()
{
    auto *scroll = new WindowScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *central = new QWidget(scroll);
    central->setObjectName(QStringLiteral("central"));
    central->setMouseTracking(true);
    // The filter on the background clears the hover label when the mouse moves off the lines (see
    // eventFilter).
    central->installEventFilter(this);
    scroll->setWidget(central);
    setCentralWidget(scroll);
    // Tight margins and spacing: the entree's fields with every panel they
    // open fit a 1366x768 screen.
    auto *outer = new QHBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    auto *left = new QVBoxLayout, *middle = new QVBoxLayout, *right = new QVBoxLayout;
    left->setSpacing(3);
    outer->addLayout(left, 3);
    outer->addLayout(middle, 3);
    outer->addLayout(right, 2);

    auto lineEdit = [&](const QString &name, QWidget *parent) {
        auto *e = named(new QLineEdit(parent), name);
        e->installEventFilter(this);
        return e;
    };

    // Header: navigation, the entree list and the name search.
    fraHeader = frame({}, QStringLiteral("fraHeader"), central);
    auto *head = new QGridLayout(fraHeader);
    cmdFirst = button(QStringLiteral("First"), QStringLiteral("cmdFirst"), fraHeader);
    cmdPrevious = button(QStringLiteral("Previous"), QStringLiteral("cmdPrevious"), fraHeader);
    cmdNext = button(QStringLiteral("Next"), QStringLiteral("cmdNext"), fraHeader);
    cmdLast = button(QStringLiteral("Last"), QStringLiteral("cmdLast"), fraHeader);
    connect(cmdFirst, &QPushButton::clicked, this, [this] {
        // Each button does nothing at its end of the list, so no save runs for a move that would
        // not change the entree.
        if (currentPos > kFirstEntreePos)
            navigate(kFirstEntreePos);
    });
    connect(cmdPrevious, &QPushButton::clicked, this, [this] {
        if (currentPos > kFirstEntreePos)
            navigate(currentPos - 1);
    });
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        if (currentPos < st.cat.gLastEntreePos)
            navigate(currentPos + 1);
    });
    connect(cmdLast, &QPushButton::clicked, this, [this] {
        if (currentPos < st.cat.gLastEntreePos)
            navigate(st.cat.gLastEntreePos);
    });
    head->addWidget(cmdFirst, 0, 0);
    head->addWidget(cmdPrevious, 0, 1);
    head->addWidget(cmdNext, 0, 2);
    head->addWidget(cmdLast, 0, 3);
    cboEntree = combo(QStringLiteral("cboEntree"), fraHeader);
    cboSearch = combo(QStringLiteral("cboSearch"), fraHeader);
    connect(cboEntree, &QComboBox::activated, this, &frmMainEdit::cboEntree_Click);
    connect(cboSearch, &QComboBox::activated, this, &frmMainEdit::cboSearch_Click);
    head->addWidget(cboEntree, 1, 0, 1, 3);
    head->addWidget(cboSearch, 1, 0, 1, 3); // in the entree list's place while a search is up
    cmdSearching2 = button(QStringLiteral("Search"), idx("cmdSearching", 2), fraHeader);
    head->addWidget(cmdSearching2, 1, 3);
    txtCounter = named(new QLineEdit(fraHeader), QStringLiteral("txtCounter"));
    txtCounter->setReadOnly(true);
    head->addWidget(txtCounter, 2, 0, 1, 4);
    // While an entree is being added, its buttons stand in the header's
    // place; the header keeps its room, so nothing below it moves.
    auto *top = new QGridLayout;
    keepRoomWhenHidden(fraHeader);
    // fraHeader and fraButton share this cell (fraButton joins it further down); adding hides the
    // one and shows the other.
    top->addWidget(fraHeader, 0, 0);
    left->addLayout(top);

    // The name search opens below the header, in room kept for it.
    fraSearchOn = frame({}, QStringLiteral("fraSearchOn"), central);
    keepRoomWhenHidden(fraSearchOn);
    auto *so = new QGridLayout(fraSearchOn);
    so->addWidget(new QLabel(QStringLiteral("Search Text"), fraSearchOn), 0, 0);
    txtSearching = named(new QLineEdit(fraSearchOn), QStringLiteral("txtSearching"));
    so->addWidget(txtSearching, 0, 1);
    cmdSearchOn[1] = button(QStringLiteral("Search"), idx("cmdSearchOn", 1), fraSearchOn);
    cmdSearchOn[0] = button(QStringLiteral("Cancel"), idx("cmdSearchOn", 0), fraSearchOn);
    so->addWidget(cmdSearchOn[1], 0, 2);
    so->addWidget(cmdSearchOn[0], 0, 3);
    left->addWidget(fraSearchOn);
    // NameSearch gets the names between kFirstEntreePos and the last entree position, the last by
    // pointer so that added entrees are included, with list positions as item data, as cboEntree
    // holds them.
    search = new NameSearch({cmdSearching2, fraSearchOn, txtSearching, cmdSearchOn[0], cmdSearchOn[1], cboEntree,
                             cboSearch},
                            {&st.cat, &st.cat.gName, kFirstEntreePos, &st.cat.gLastEntreePos,
                             SearchItemData::Position},
                            st.dialogs, this);

    // The entree's own fields.
    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(2);
    fields->addWidget(named(new QLabel(QStringLiteral("Title:"), central), QStringLiteral("lblText")), 0, 0);
    txtTitle = lineEdit(QStringLiteral("txtTitle"), central);
    fields->addWidget(txtTitle, 0, 1, 1, 3);
    fields->addWidget(named(new QLabel(QStringLiteral("Serving Size:"), central), QStringLiteral("lblServings")), 1, 0);
    txtServings = lineEdit(QStringLiteral("txtServings"), central);
    // servingSize and totalServings follow every keystroke; ShowEntree puts its own figures back
    // after it sets these boxes.
    connect(txtServings, &QLineEdit::textChanged, this,
            [this](const QString &t) { servingSize = float(num::val(t)); });
    fields->addWidget(txtServings, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Out of a total of"), central), 1, 2);
    txtServingsTotal = lineEdit(QStringLiteral("txtServingsTotal"), central);
    connect(txtServingsTotal, &QLineEdit::textChanged, this,
            [this](const QString &t) { totalServings = float(num::val(t)); });
    fields->addWidget(txtServingsTotal, 1, 3);
    txtServingName = lineEdit(QStringLiteral("txtServingName"), central);
    // Shows "Serving" and stays disabled until "Other (Fill in the Blank)" is chosen.
    txtServingName->setText(QStringLiteral("Serving"));
    txtServingName->setEnabled(false);
    fields->addWidget(txtServingName, 2, 1);
    cboServingName = named(new QComboBox(central), QStringLiteral("cboServingName"));
    for (const char *s : kServingNames)
        cboServingName->addItem(QString::fromLatin1(s));
    // No choice until showServingUnit picks one.
    cboServingName->setCurrentIndex(-1);
    connect(cboServingName, &QComboBox::activated, this, &frmMainEdit::cboServingName_Click);
    fields->addWidget(cboServingName, 2, 2, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Prep Time (Minutes)"), central), 3, 0);
    txtPrepTime = lineEdit(QStringLiteral("txtPrepTime"), central);
    fields->addWidget(txtPrepTime, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("Total Time (Minutes)"), central), 3, 2);
    txtCookingTime = lineEdit(QStringLiteral("txtCookingTime"), central);
    fields->addWidget(txtCookingTime, 3, 3);
    fields->addWidget(new QLabel(QStringLiteral("Date Last Cooked"), central), 4, 0);
    auto *dates = new QHBoxLayout;
    for (int k = 1; k <= 3; ++k) {
        txtDate[k] = lineEdit(idx("txtDate", k), central);
        dates->addWidget(txtDate[k]);
    }
    fields->addLayout(dates, 4, 1, 1, 3);
    left->addLayout(fields);

    // Grades.
    // Each "Change Grade" stands level with the grade it changes; the grade
    // list takes their place, in room kept for it, while a grade is chosen.
    auto *grades = new QHBoxLayout;
    auto *gradeRows = new QGridLayout;
    for (int k = 1; k <= 2; ++k) {
        gradeRows->addWidget(new QLabel(QStringLiteral("Grade %1").arg(k), central), k - 1, 0);
        lblGrade[k] = named(new QLabel(QStringLiteral("I"), central), idx("lblGrade", k));
        gradeRows->addWidget(lblGrade[k], k - 1, 1);
    }
    gradeRows->setColumnStretch(2, 1);
    grades->addLayout(gradeRows);
    fraChangeGrade = frame({}, QStringLiteral("fraChangeGrade"), central);
    auto *cg = new QVBoxLayout(fraChangeGrade);
    cg->setContentsMargins(4, 0, 4, 0);
    cg->setSpacing(gradeRows->verticalSpacing());
    auto *cgGroup = new QButtonGroup(this);
    for (int k = 0; k <= 2; ++k) {
        optChangeGrade[k] = named(new QRadioButton(k ? QStringLiteral("Change Grade") : QString(), fraChangeGrade),
                                  idx("optChangeGrade", k));
        cgGroup->addButton(optChangeGrade[k]);
        connect(optChangeGrade[k], &QRadioButton::clicked, this, [this, k] { optChangeGrade_Click(k); });
        cg->addWidget(optChangeGrade[k]);
    }
    // The hidden option 0 is the "none" state: checking it unchecks the visible ones in the
    // exclusive group, so the same Change Grade can be clicked again later.
    optChangeGrade[0]->setVisible(false);
    optChangeGrade[0]->setChecked(true);
    keepRoomWhenHidden(fraChangeGrade); // the grades keep their rows while the grade list is up
    grades->addWidget(fraChangeGrade);
    auto *gradeArea = new QGridLayout;
    gradeArea->addLayout(grades, 0, 0, Qt::AlignTop);
    left->addLayout(gradeArea);
    fraGradeMe = frame(QStringLiteral("Pick One"), QStringLiteral("fraGradeMe"), central);
    keepRoomWhenHidden(fraGradeMe);
    auto *gm = new QGridLayout(fraGradeMe);
    gm->setVerticalSpacing(0);
    gm->setContentsMargins(6, 2, 6, 2);
    auto *gGroup = new QButtonGroup(this);
    for (int k = 0; k <= 6; ++k) {
        optGrade[k] = named(new QRadioButton(QString::fromLatin1(kGradeLetter[k]), fraGradeMe), idx("optGrade", k));
        gGroup->addButton(optGrade[k]);
        connect(optGrade[k], &QRadioButton::clicked, this, [this, k] { optGrade_Click(k); });
        // optGrade[0] is grouped but not laid out; optChangeGrade_Click checks it so that no
        // letter shows as chosen when the list opens.
        if (k == 0) {
            optGrade[k]->setVisible(false);
            continue;
        }
        gm->addWidget(optGrade[k], k - 1, 0);
        gm->addWidget(new QLabel(QString::fromLatin1(kGradeText[k]), fraGradeMe), k - 1, 1);
    }
    gradeArea->addWidget(fraGradeMe, 0, 0, Qt::AlignRight | Qt::AlignTop);

    // Eaten by itself.
    auto *fraMay = frame(QStringLiteral("Is this eaten by itself?"), QStringLiteral("fraMayBeEaten"), central);
    auto *may = new QHBoxLayout(fraMay);
    may->setContentsMargins(6, 2, 6, 2);
    for (int k = 1; k <= 2; ++k) {
        optMayBeEaten[k] = named(new QRadioButton(k == 1 ? QStringLiteral("Yes") : QStringLiteral("No"), fraMay),
                                 idx("optMayBeEaten", k));
        connect(optMayBeEaten[k], &QRadioButton::clicked, this, [this, k] { optMayBeEaten_Click(k); });
        may->addWidget(optMayBeEaten[k]);
    }
    left->addWidget(fraMay);

    // Equipment and categories, captioned as the cookbook captions them.
    auto *flags = new QGridLayout;
    flags->setVerticalSpacing(0);
    for (int i = 1; i <= 7; ++i) {
        ckSpecial[i] = named(new QCheckBox(QString::fromLatin1(kEquipmentBoxCaption[i]), central), idx("ckSpecial", i));
        flags->addWidget(ckSpecial[i], i - 1, 0);
    }
    for (int i = 1; i <= kEntreeCats; ++i) {
        ckCategory[i] =
            named(new QCheckBox(QString::fromLatin1(kCategoryBoxCaption[i]), central), idx("ckCategory", i));
        // Categories fill columns of seven: category 9 goes to row 1 of column 2.
        flags->addWidget(ckCategory[i], (i - 1) % 7, 1 + (i - 1) / 7);
    }
    left->addLayout(flags);

    // Adding and instructions buttons.
    fraButton = frame({}, QStringLiteral("fraButton"), central);
    auto *fb = new QHBoxLayout(fraButton);
    cmdNewEntree = button(QStringLiteral("Add New Entree"), QStringLiteral("cmdNewEntree"), fraButton);
    connect(cmdNewEntree, &QPushButton::clicked, this, &frmMainEdit::AddNewEnt);
    cmdEnd = button(QStringLiteral("Cancel"), QStringLiteral("cmdEnd"), fraButton);
    connect(cmdEnd, &QPushButton::clicked, this, &frmMainEdit::Cancel);
    fb->addWidget(cmdNewEntree);
    fb->addWidget(cmdEnd);
    // Same cell as fraHeader, aligned to its top.
    top->addWidget(fraButton, 0, 0, Qt::AlignTop);
    cmdInstructions = button(QStringLiteral("Edit Instructions"), QStringLiteral("cmdInstructions"), central);
    connect(cmdInstructions, &QPushButton::clicked, this, &frmMainEdit::Instruct);
    left->addWidget(cmdInstructions);

    fraInstructions = frame({}, QStringLiteral("fraInstructions"), central);
    auto *fi = new QVBoxLayout(fraInstructions);
    fi->addWidget(new QLabel(QStringLiteral("Type up to 1275 charaters"), fraInstructions));
    txtInstructions = named(new QPlainTextEdit(fraInstructions), QStringLiteral("txtInstructions"));
    txtInstructions->installEventFilter(this);
    fi->addWidget(txtInstructions);
    auto *fib = new QHBoxLayout;
    cmdClose = button(QStringLiteral("Close Window and Return"), QStringLiteral("cmdClose"), fraInstructions);
    cmdCancelInstructions = button(QStringLiteral("Cancel"), QStringLiteral("cmdCancelInstructions"), fraInstructions);
    // Both buttons only hide the frame, and neither reverts the text; what was typed is taken by
    // DealWithInstructions when the box loses the focus (eventFilter).
    connect(cmdClose, &QPushButton::clicked, fraInstructions, &QWidget::hide);
    connect(cmdCancelInstructions, &QPushButton::clicked, fraInstructions, &QWidget::hide);
    fib->addWidget(cmdClose);
    fib->addWidget(cmdCancelInstructions);
    fi->addLayout(fib);
    left->addStretch();

    // The lines, in a view of their own that shows kShownLines of them and
    // scrolls through the rest, so that the line commands above and the line
    // editor below stay where they are as lines come and go.
    linesView = named(new QScrollArea(central), QStringLiteral("linesView"));
    linesView->setWidgetResizable(true);
    linesView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    linesView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // the boxes keep their width
    linesPage = named(new QWidget(linesView), QStringLiteral("linesPage"));
    linesPage->setMouseTracking(true);
    linesPage->installEventFilter(this);
    auto *linesBox = new QGridLayout(linesPage);
    linesBox->setContentsMargins(2, 1, 2, 1);
    linesBox->setVerticalSpacing(1);
    auto *itemGroup = new QButtonGroup(this);
    optItem[0] = named(new QRadioButton(linesPage), idx("optItem", 0));
    // Checked to show that no line is chosen; it is never laid out.
    optItem[0]->setVisible(false);
    itemGroup->addButton(optItem[0]);
    for (int k = 1; k <= kMaxLines; ++k) {
        optItem[k] = named(new QRadioButton(linesPage), idx("optItem", k));
        itemGroup->addButton(optItem[k]);
        connect(optItem[k], &QRadioButton::clicked, this, [this, k] { optItem_Click(k); });
        txtItem[k] = lineEdit(idx("txtItem", k), linesPage);
        keepFieldLength(txtItem[k]);
        txtItem[k]->setMouseTracking(true);
        const int row = k <= 12 ? k - 1 : k;
        linesBox->addWidget(optItem[k], row, 0);
        linesBox->addWidget(txtItem[k], row, 1);
    }
    Line2 = named(new QFrame(linesPage), QStringLiteral("Line2"));
    Line2->setFrameShape(QFrame::HLine);
    linesBox->addWidget(Line2, 12, 0, 1, 2);
    linesBox->setRowStretch(kMaxLines + 1, 1); // few lines stand at the top
    linesView->setWidget(linesPage);
    // One line's height plus the spacing. The view is kShownLines of them high, plus 2 for the
    // layout's top and bottom margins of 1 each, plus the frame on both sides.
    const int pitch = std::max(txtItem[1]->sizeHint().height(), optItem[1]->sizeHint().height()) +
                      linesBox->verticalSpacing();
    linesView->setFixedHeight(kShownLines * pitch + 2 + 2 * linesView->frameWidth());
    // The hover label has room for two lines of text.
    lblExpand = named(new QLabel(central), QStringLiteral("lblExpand"));
    lblExpand->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two text lines plus two pixels; the label never grows with its text.
    lblExpand->setFixedHeight(2 * lblExpand->fontMetrics().lineSpacing() + 2);
    lblExpand->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *lineCmds = new QGridLayout;
    cmdAddNewIngredient =
        button(QStringLiteral("Add additional ingredient to list"), QStringLiteral("cmdAddNewIngredient"), central);
    cmdInsert = button(QStringLiteral("Insert ingredient within list"), QStringLiteral("cmdInsert"), central);
    cmdEdit = button(QStringLiteral("Edit or Replace this ingredient"), QStringLiteral("cmdEdit"), central);
    cmdDelete = button(QStringLiteral("Delete this ingredient"), QStringLiteral("cmdDelete"), central);
    connect(cmdAddNewIngredient, &QPushButton::clicked, this, &frmMainEdit::AddNewIng);
    connect(cmdInsert, &QPushButton::clicked, this, &frmMainEdit::InsertIng);
    connect(cmdEdit, &QPushButton::clicked, this, &frmMainEdit::EditIng);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMainEdit::DeleteIng);
    lineCmds->addWidget(cmdAddNewIngredient, 0, 0);
    lineCmds->addWidget(cmdInsert, 0, 1);
    lineCmds->addWidget(cmdEdit, 1, 0);
    lineCmds->addWidget(cmdDelete, 1, 1);
    middle->setSpacing(3);
    middle->addLayout(lineCmds);
    middle->addWidget(linesView);
    middle->addWidget(lblExpand);

    // The insert list and the line editor take one place below the lines,
    // one at a time; the place keeps the line editor's room.
    fraInsert = frame({}, QStringLiteral("fraInsert"), central);
    // The list above its buttons, wide enough for its prompt.
    auto *fin = new QGridLayout(fraInsert);
    fin->setContentsMargins(4, 2, 4, 2);
    fin->setVerticalSpacing(2);
    cboInsert = combo(QStringLiteral("cboInsert"), fraInsert);
    connect(cboInsert, &QComboBox::activated, this, &frmMainEdit::cboInsert_Click);
    cmdContinueInsert = button(QStringLiteral("Continue"), QStringLiteral("cmdContinueInsert"), fraInsert);
    cmdCancelInsert = button(QStringLiteral("Cancel"), QStringLiteral("cmdCancelInsert"), fraInsert);
    connect(cmdContinueInsert, &QPushButton::clicked, this, &frmMainEdit::cmdContinueInsert_Click);
    connect(cmdCancelInsert, &QPushButton::clicked, this, &frmMainEdit::cmdCancelInsert_Click);
    fin->addWidget(cboInsert, 0, 0, 1, 2);
    fin->addWidget(cmdContinueInsert, 1, 0);
    fin->addWidget(cmdCancelInsert, 1, 1);
    auto *editPlace = new QGridLayout;
    editPlace->addWidget(fraInsert, 0, 0, Qt::AlignTop);
    // buildLineEditor also creates fraSpecialInstructions and fraExpand, so it must run before
    // they are placed beside the totals further down.
    buildLineEditor(central, editPlace);
    keepRoomWhenHidden(fraEditIngredient);
    middle->addLayout(editPlace);
    // The column is as wide as the line editor from the start, so that the
    // columns keep their widths when it opens.
    middle->addItem(new QSpacerItem(fraEditIngredient->sizeHint().width(), 0, QSizePolicy::Fixed));
    middle->addStretch();

    // Nutrition per serving.
    // Two boxes to a row, so that all 26 show beside the lines.
    auto *totals = new QGridLayout;
    totals->setHorizontalSpacing(4);
    // Boxes go two to a row: the box at index 3 sits in row 1, with its caption in column 2 and
    // itself in column 3.
    auto total = [&](const char *name, const char *caption, int at) {
        auto *e = lineEdit(QString::fromLatin1(name), central);
        fitTotalBox(e);
        totals->addWidget(new QLabel(QString::fromLatin1(caption), central), at / 2, 2 * (at % 2));
        totals->addWidget(e, at / 2, 2 * (at % 2) + 1);
        return e;
    };
    txtCalories = total("txtCalories", "Calories", 0);
    txtFatCalories = total("txtFatCalories", "Fat Calories", 1);
    // Nutrients follow calories and fat calories, from index 2.
    for (int n = 0; n < kNutrientCount; ++n)
        txtNutrient[n] = total(kNutrientBox[n].name, kNutrientBox[n].caption, n + 2);
    right->addLayout(totals);
    // Below the totals, beside the lines, one place for the instructions or
    // the line editor's special and details frames, one or the other.
    auto *panels = new QGridLayout;
    auto *linePanels = new QVBoxLayout;
    linePanels->addWidget(fraSpecialInstructions);
    linePanels->addWidget(fraExpand);
    linePanels->addStretch();
    panels->addLayout(linePanels, 0, 0);
    // The instructions frame shares the cell with the line panels; showInstructionsPanel and
    // showLinePanel keep only one of them shown.
    panels->addWidget(fraInstructions, 0, 0);
    right->addLayout(panels, 1);
    // Lets hiding the line editor close its side panels too (see eventFilter).
    fraEditIngredient->installEventFilter(this);

    // Menus.
    QMenu *program = addNamedMenu("&Program", "mnu0");
    mnu0 = addMenuEntries(program, QStringLiteral("mnu0"), {"&Close Window / Main Menu", "-", "End &Program"},
                          [this](int i) {
                              // Entries are numbered from 1 with the separator counted, so "End
                              // Program" is 3.
                              if (i == 1)
                                  closeWindow();
                              else if (i == 3 && st.host)
                                  st.host->show(FormId::Quit, true);
                          });
    QMenu *options = addNamedMenu("&Options", "mnu1");
    mnu1 = addMenuEntries(options, QStringLiteral("mnu1"),
                          {"&Add a New Entree", "Enter New Entree", "Cancel New Entree"}, [this](int i) {
                              // Entries 1 and 2 both run AddNewEnt, which starts an addition or
                              // finishes it depending on `adding`.
                              if (i == 3)
                                  Cancel();
                              else
                                  AddNewEnt();
                          });
    // The finish and cancel entries appear only while adding.
    mnu1[2]->setVisible(false);
    mnu1[3]->setVisible(false);
    QMenu *lines = addNamedMenu("&Entree Options", "mnu3");
    mnu3 = addMenuEntries(lines, QStringLiteral("mnu3"),
                          {"Add additional ingredient to list", "Insert Ingredient Within List",
                           "Edit or Replace This Ingredient", "Delete This Ingredient", "Type / Edit Instructions"},
                          [this](int i) {
                              switch (i) {
                              case 1: AddNewIng(); break;
                              case 2: InsertIng(); break;
                              case 3: EditIng(); break;
                              case 4: DeleteIng(); break;
                              case 5: Instruct(); break;
                              }
                          });
    QMenu *help = addNamedMenu("Help", "mnu4");
    // Created hidden; formLoad's offerVideos runs later.
    mnu4 = HelpMenu(st, help, QStringLiteral("mnu4"),
                    {HelpEntry::document("Help: How to add or edit an entree", "help10.pdf"), HelpEntry::separator(),
                     HelpEntry::video("Videos: How to add new recipes / entrees", 5), HelpEntry::separator(),
                     HelpEntry::drive()},
                    HelpMenu::Hidden);
}

void frmMainEdit::buildLineEditor(QWidget *parent, QGridLayout *place)
{
    // Each frame keeps its room while it waits for its step, and the lists
    // and buttons that stand for one another share a place, so that nothing
    // in the editor moves as a line is composed. Tight margins: the editor
    // and the lines above it fit the window.
    fraEditIngredient = frame({}, QStringLiteral("fraEditIngredient"), parent);
    auto *ed = new QVBoxLayout(fraEditIngredient);
    ed->setContentsMargins(4, 2, 4, 4);
    ed->setSpacing(2);
    auto tight = [](QLayout *l) { l->setContentsMargins(4, 2, 4, 2); };

    fraType = frame(QStringLiteral("Select Ingredient type"), QStringLiteral("fraType"), fraEditIngredient);
    auto *types = new QGridLayout(fraType);
    tight(types);
    types->setVerticalSpacing(0);
    auto *typeGroup = new QButtonGroup(this);
    // All nine type options share one group; their numbers come from kTypeIndex.
    for (int n = 0; n < 9; ++n) {
        const int i = kTypeIndex[n];
        auto *o = named(new QRadioButton(QString::fromLatin1(kTypeCaption[n]), fraType), idx("optType", i));
        typeGroup->addButton(o);
        connect(o, &QRadioButton::clicked, this, [this, i] { optType_Click(i); });
        // Two columns, the longest captions in the second.
        const bool second = n == 2 || n == 5 || n == 7 || n == 8;
        // n = 0, 1, 3, 4 and 6 take rows 0 to 4 of column 0, and n = 2, 5, 7 and 8 take rows 0 to
        // 3 of column 1.
        types->addWidget(o, second ? (n == 2 ? 0 : n == 5 ? 1 : n == 7 ? 2 : 3) : (n < 2 ? n : n < 5 ? n - 1 : 4),
                         second ? 1 : 0);
        optType[i] = o;
    }
    // A hidden option: ClearFrame checks it, with ingredientType 999, to clear the type choice.
    optType[999] = named(new QRadioButton(fraType), idx("optType", 999));
    typeGroup->addButton(optType[999]);
    optType[999]->setVisible(false);
    ed->addWidget(fraType);

    fraSearch = frame({}, QStringLiteral("fraSearch"), fraEditIngredient);
    fraSearch->setTitle(NameSearch::kFrameCaption);
    auto *fs = new QHBoxLayout(fraSearch);
    tight(fs);
    keepRoomWhenHidden(fraSearch);
    txtSearch = named(new QLineEdit(fraSearch), QStringLiteral("txtSearch"));
    txtSearch->installEventFilter(this);
    cmdSearch[1] = button(QStringLiteral("Search"), idx("cmdSearch", 1), fraSearch);
    cmdSearch[0] = button(QStringLiteral("Cancel"), idx("cmdSearch", 0), fraSearch);
    for (int i = 0; i <= 1; ++i)
        connect(cmdSearch[i], &QPushButton::clicked, this, [this, i] { cmdSearch_Click(i); });
    // Enter in the search box runs the search like its button.
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(1); });
    fs->addWidget(txtSearch, 1);
    fs->addWidget(cmdSearch[1]);
    fs->addWidget(cmdSearch[0]);
    ed->addWidget(fraSearch);

    fraSelectIngredient = frame({}, QStringLiteral("fraSelectIngredient"), fraEditIngredient);
    keepRoomWhenHidden(fraSelectIngredient);
    auto *sel = new QGridLayout(fraSelectIngredient);
    tight(sel);
    sel->setVerticalSpacing(2);
    cboIngredient = combo(QStringLiteral("cboIngredient"), fraSelectIngredient);
    cboSpice = combo(QStringLiteral("cboSpice"), fraSelectIngredient);
    cboSelectEntree = combo(QStringLiteral("cboSelectEntree"), fraSelectIngredient);
    connect(cboIngredient, &QComboBox::activated, this, &frmMainEdit::cboIngredient_Click);
    connect(cboSpice, &QComboBox::activated, this, &frmMainEdit::cboSpice_Click);
    connect(cboSelectEntree, &QComboBox::activated, this, &frmMainEdit::cboSelectEntree_Click);
    // One list for each kind of item, shown one at a time in one place.
    sel->addWidget(cboIngredient, 0, 0, 1, 2);
    sel->addWidget(cboSpice, 0, 0, 1, 2);
    sel->addWidget(cboSelectEntree, 0, 0, 1, 2);
    cmdSI = button(QStringLiteral("Special Instruction"), QStringLiteral("cmdSI"), fraSelectIngredient);
    cmdExpand = button(QStringLiteral("Ingredient Details"), QStringLiteral("cmdExpand"), fraSelectIngredient);
    connect(cmdSI, &QPushButton::clicked, this, [this] { cmdSI_Click(); });
    // Opened through showLinePanel, so instructions being typed are taken before their frame
    // closes.
    connect(cmdExpand, &QPushButton::clicked, this, [this] { showLinePanel(fraExpand); });
    keepRoomWhenHidden(cmdSI);
    keepRoomWhenHidden(cmdExpand);
    sel->addWidget(cmdSI, 1, 0);
    sel->addWidget(cmdExpand, 1, 1);
    ed->addWidget(fraSelectIngredient);

    // The special and details frames stand beside the lines, under the
    // totals, and close with the edit frame. The special frame keeps its
    // room while closed, and its options and its Close button theirs, so
    // that the details below it stay where they are.
    fraSpecialInstructions = frame({}, QStringLiteral("fraSpecialInstructions"), parent);
    keepRoomWhenHidden(fraSpecialInstructions);
    auto *sp = new QVBoxLayout(fraSpecialInstructions);
    sp->setContentsMargins(4, 2, 4, 2);
    sp->setSpacing(1);
    sp->addWidget(new QLabel(QStringLiteral("Select one of the options"), fraSpecialInstructions));
    auto *spGroup = new QButtonGroup(this);
    for (int k = 0; k <= 4; ++k) {
        optSpecialInstructions[k] = named(new QRadioButton(fraSpecialInstructions), idx("optSpecialInstructions", k));
        spGroup->addButton(optSpecialInstructions[k]);
        connect(optSpecialInstructions[k], &QRadioButton::clicked, this, [this, k] { optSpecialInstructions_Click(k); });
        keepHeightOfText(optSpecialInstructions[k], QStringLiteral("M")); // the height of a captioned option
        // Options 0 to 3 keep their room when hidden; option 4 is a placeholder that never takes
        // room.
        if (k < 4)
            keepRoomWhenHidden(optSpecialInstructions[k]);
        sp->addWidget(optSpecialInstructions[k]);
    }
    // Option 4 is checked from code to leave 0 to 3 unchosen; its click is ignored.
    optSpecialInstructions[4]->setVisible(false);
    sp->addWidget(new QLabel(QStringLiteral("Or select one of the choices"), fraSpecialInstructions));
    cboSI = combo(QStringLiteral("cboSI"), fraSpecialInstructions);
    cboSI->setMinimumContentsLength(8);
    connect(cboSI, &QComboBox::activated, this, &frmMainEdit::cboSI_Click);
    sp->addWidget(cboSI);
    cmdCloseSI = button(QStringLiteral("Close"), QStringLiteral("cmdCloseSI"), fraSpecialInstructions);
    connect(cmdCloseSI, &QPushButton::clicked, this, [this] {
        // Close hides itself with the frame; cmdSI_Click decides whether it shows the next time.
        cmdCloseSI->setVisible(false);
        fraSpecialInstructions->setVisible(false);
    });
    keepRoomWhenHidden(cmdCloseSI);
    sp->addWidget(cmdCloseSI);

    fraExpand = frame({}, QStringLiteral("fraExpand"), parent);
    auto *ex = new QGridLayout(fraExpand);
    ex->setContentsMargins(4, 2, 4, 2);
    ex->setVerticalSpacing(1);
    // Each caption is paired with the member that receives its label, so one loop creates all
    // five.
    const std::pair<const char *, QLabel **> details[] = {{"List Name", &lblExList},
                                                          {"Combo Box Name ", &lblExCombo},
                                                          {"Brand", &lblExBrand},
                                                          {"Container Size", &lblExContainer},
                                                          {"Servings per Container", &lblExTotalServings}};
    const char *const detailNames[] = {"lblExList", "lblExCombo", "lblExBrand", "lblExContainer", "lblExTotalServings"};
    for (int r = 0; r < 5; ++r) {
        ex->addWidget(new QLabel(QString::fromLatin1(details[r].first), fraExpand), r, 0);
        *details[r].second = named(new QLabel(fraExpand), QString::fromLatin1(detailNames[r]));
        (*details[r].second)->setWordWrap(true);
        ex->addWidget(*details[r].second, r, 1);
    }
    cmdExClose = button(QStringLiteral("Close"), QStringLiteral("cmdExClose"), fraExpand);
    connect(cmdExClose, &QPushButton::clicked, fraExpand, &QWidget::hide);
    ex->addWidget(cmdExClose, 5, 1);

    fraAmount = frame({}, QStringLiteral("fraAmount"), fraEditIngredient);
    keepRoomWhenHidden(fraAmount);
    auto *am = new QHBoxLayout(fraAmount);
    tight(am);
    lblAmount = named(new QLabel(QStringLiteral("Amount"), fraAmount), QStringLiteral("lblAmount"));
    txtAmount = named(new QLineEdit(fraAmount), QStringLiteral("txtAmount"));
    txtAmount->installEventFilter(this);
    // Any change to the amount composes the description again from the picked item, replacing what
    // was typed there.
    connect(txtAmount, &QLineEdit::textChanged, this, [this] { FillInTheBlank(); });
    cboValue = combo(QStringLiteral("cboValue"), fraAmount);
    cboValue->setMinimumContentsLength(6);
    fillTexts(cboValue, recipe::amountChoices());
    connect(cboValue, &QComboBox::activated, this, [this](int i) {
        // A choice puts its value, from recipe::fractionValue, into the amount box, which in turn
        // composes the description again.
        if (i >= 0)
            txtAmount->setText(num::str(recipe::fractionValue(cboValue->itemText(i))));
    });
    cboAmount = named(new QComboBox(fraAmount), QStringLiteral("cboAmount"));
    // Editable, so a unit that is not in the list can be typed.
    cboAmount->setEditable(true);
    connect(cboAmount, &QComboBox::activated, this, &frmMainEdit::cboAmount_Click);
    ckDivided = named(new QCheckBox(QStringLiteral("Divided?"), fraAmount), QStringLiteral("ckDivided"));
    // Ticking Divided? composes the description again too.
    connect(ckDivided, &QCheckBox::clicked, this, [this] { FillInTheBlank(); });
    am->addWidget(lblAmount);
    am->addWidget(txtAmount);
    am->addWidget(cboValue);
    am->addWidget(cboAmount);
    am->addWidget(ckDivided);
    ed->addWidget(fraAmount);

    fraDescription = frame({}, QStringLiteral("fraDescription"), fraEditIngredient);
    keepRoomWhenHidden(fraDescription);
    auto *de = new QHBoxLayout(fraDescription);
    tight(de);
    de->addWidget(named(new QLabel(QStringLiteral("Description"), fraDescription), QStringLiteral("lblDescription")));
    txtIngredient = named(new QLineEdit(fraDescription), QStringLiteral("txtIngredient"));
    keepFieldLength(txtIngredient);
    txtIngredient->installEventFilter(this);
    de->addWidget(txtIngredient, 1);
    ed->addWidget(fraDescription);

    auto *eb = new QHBoxLayout;
    cmdChange = button(QStringLiteral("Make Change"), QStringLiteral("cmdChange"), fraEditIngredient);
    cmdAdd = button(QStringLiteral("Add Ingredient"), QStringLiteral("cmdAdd"), fraEditIngredient);
    cmdCancel = button(QStringLiteral("Cancel Change"), QStringLiteral("cmdCancel"), fraEditIngredient);
    connect(cmdChange, &QPushButton::clicked, this, &frmMainEdit::cmdChange_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMainEdit::cmdAdd_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMainEdit::cmdCancel_Click);
    // "Make Change" and "Add Ingredient" stand for one another in one place.
    auto *commit = new QGridLayout;
    keepRoomWhenHidden(cmdChange);
    keepRoomWhenHidden(cmdAdd);
    // One cell for both buttons; offerAddOrChange shows one of them, chosen by newLine.
    commit->addWidget(cmdChange, 0, 0);
    commit->addWidget(cmdAdd, 0, 0);
    eb->addLayout(commit);
    eb->addWidget(cmdCancel);
    ed->addLayout(eb);
    place->addWidget(fraEditIngredient, 0, 0, Qt::AlignTop);
}

// ---- Opening, showing, clearing ---------------------------------------------

void frmMainEdit::formLoad()
{
    const Catalogue &cat = st.cat;
    // Not adding at start.
    adding = false;
    // showChosenEntree reads this list's item data as list positions.
    FillCombo(cboEntree, allEntrees(cat, EntreeText::Name));
    SetComboText(cboEntree, QStringLiteral("Select Entree from list"));
    // Item data are record IDs here, as cboSelectEntree_Click reads them.
    EntryList byID;
    for (int p = kFirstEntreePos; p <= cat.gLastEntreePos; ++p)
        byID.push_back({cat.gName[cat.gAlphaID[p]], cat.gAlphaID[p]});
    FillCombo(cboSelectEntree, byID);
    EntryList spices;
    for (int p = kFirstSpicePos; p <= cat.gLastSpicePos; ++p)
        spices.push_back({cat.gName[cat.gAlphaID[p]], cat.gAlphaID[p]});
    FillCombo(cboSpice, spices);
    // "None" comes first, then special instructions 1 to gNumSI.
    QStringList si{QStringLiteral("None")};
    for (int k = 1; k <= cat.gNumSI; ++k)
        si << cat.gSI[k];
    fillTexts(cboSI, si);
    cboSearch->setPlaceholderText(NameSearch::kResultsPrompt);

    // The header shows and the adding buttons hide.
    fraButton->setVisible(false);
    cmdNewEntree->setVisible(true);
    cmdEnd->setVisible(false);
    // With no entrees, the first position lies past the last and the window shows empty.
    showAt(kFirstEntreePos);
    saveFailed = false;
    mnu4.offerVideos(st);
}

bool frmMainEdit::hasEntree() const
{
    // False while adding, since currentPos is then one past the last position.
    return currentPos >= kFirstEntreePos && currentPos <= st.cat.gLastEntreePos;
}

int frmMainEdit::shownID() const
{
    // While adding, every line operation works on the scratch record; 0 means no entree.
    if (adding)
        return kScratchEntreeID;
    return hasEntree() ? st.cat.gAlphaID[currentPos] : 0;
}

// The entree at a list position, with the serving figures of the catalogue;
// with no entree there the window stays empty.
void frmMainEdit::showAt(int pos)
{
    // filling stays true throughout, so eventFilter ignores the focus changes that clearing and
    // hiding boxes cause. The rollback restores the earlier value, so nested calls leave it set
    // until the outermost one returns.
    const QScopedValueRollback<bool> busy(filling, true);
    currentPos = pos;
    // With no entree the line commands have nothing to work on until one is added.
    cmdAddNewIngredient->setEnabled(hasEntree());
    cmdInsert->setEnabled(hasEntree());
    if (!hasEntree()) {
        Clear();
        txtCounter->setText(QStringLiteral("Entree 0 out of %1").arg(st.cat.gLastEntreePos - 10000));
        search->showMainList();
        return;
    }
    const int id = st.cat.gAlphaID[pos];
    // The serving figures come from the catalogue; ShowEntree keeps them past its own box updates.
    servingSize = st.cat.gServingSize[id];
    totalServings = st.cat.gServings[id];
    ShowEntree(id);
}

void frmMainEdit::ShowEntree(int id)
{
    const Catalogue &cat = st.cat;
    // The boxes' change handlers would take the box texts as the serving
    // figures: the caller's figures stand.
    const float size = servingSize, total = totalServings;
    Clear();
    const int n = cat.gNumIngr[id];
    Line2->setVisible(n > 12);
    const bool equipment[8] = {false, cat.gCrockPot[id], cat.gNuWave[id], cat.gForeman[id], cat.gMarinade[id],
                               cat.gStove[id], cat.gOven[id], cat.gMicrowave[id]};
    // Only ticks are set, since Clear has unticked every box.
    for (int k = 1; k <= 7; ++k)
        if (equipment[k])
            ckSpecial[k]->setChecked(true);
    lblGrade[1]->setText(cat.gGrade[id][1]);
    lblGrade[2]->setText(cat.gGrade[id][2]);
    for (int k = 1; k <= 3; ++k)
        txtDate[k]->setText(num::str(int(cat.gLastMade[id][k])));
    for (int k = 1; k <= kEntreeCats; ++k)
        ckCategory[k]->setChecked(cat.gEntreeCat[id][k]);
    txtPrepTime->setText(num::str(int(cat.gEntreeTime[id][1])));
    txtCookingTime->setText(num::str(int(cat.gEntreeTime[id][2])));
    txtTitle->setText(cat.gName[id]);
    for (int j = 1; j <= kMaxLines; ++j) {
        const bool shown = j <= n;
        // Part 3 of each line is its text.
        txtItem[j]->setText(shown ? cat.gEntreeIngr(id, j, 3) : QString());
        txtItem[j]->setVisible(shown);
        optItem[j]->setVisible(shown);
    }
    mayEat = cat.gMayEat[id];
    optMayBeEaten[mayEat ? 1 : 2]->setChecked(true);
    // A stored entree's pieces all fitted, so it has no rest.
    for (int k = 1; k <= 5; ++k)
        instructions[k] = cat.gInstructions[id][k];
    instructionsRest.clear();
    txtCounter->setText(QStringLiteral("Entree %1 out of %2")
                            .arg(cat.gAlphaPos[id] - 10000)
                            .arg(cat.gLastEntreePos - 10000));
    txtServings->setText(num::str(cat.gServingSize[id]));
    txtServingsTotal->setText(num::str(int(cat.gServings[id])));
    // Sets both the serving name box and its chooser.
    showServingUnit(cat.gServingUnit[id]);
    servingSize = size;
    totalServings = total;
    SetComboText(cboEntree, cat.gName[id]);
    fraGradeMe->setVisible(false);
    lblExpand->clear();
    linesView->verticalScrollBar()->setValue(0);
    search->showMainList();
    // The boxes show totals summed from the catalogue's lines, not the figures stored with the
    // entree.
    SumEmUp();
}

void frmMainEdit::Clear()
{
    const QScopedValueRollback<bool> busy(filling, true);
    txtTitle->clear();
    txtAmount->clear();
    txtCalories->clear();
    txtFatCalories->clear();
    for (QLineEdit *e : txtNutrient)
        e->clear();
    // The default servings, 1 out of 4, match EntreeForm's defaults.
    txtServings->setText(QStringLiteral("1"));
    txtServingsTotal->setText(QStringLiteral("4"));
    showServingUnit(QStringLiteral("Servings"));
    servingSize = 1;
    totalServings = 4;
    summedServings = servingsTexts(); // nothing to sum: the boxes stay empty
    Line2->setVisible(false);
    for (int j = 1; j <= kMaxLines; ++j) {
        txtItem[j]->clear();
        txtItem[j]->setVisible(false);
        optItem[j]->setVisible(false);
    }
    txtInstructions->clear();
    SetComboText(cboIngredient, QStringLiteral("Select Ingredient"));
    txtPrepTime->clear();
    txtCookingTime->clear();
    for (int k = 1; k <= 7; ++k)
        ckSpecial[k]->setChecked(false);
    for (int k = 1; k <= kEntreeCats; ++k)
        ckCategory[k]->setChecked(false);
    ClearFrame();
    cmdDelete->setEnabled(false);
    cmdEdit->setEnabled(false);
    mnu3[3]->setVisible(false);
    mnu3[4]->setVisible(false);
    fraInstructions->setVisible(false);
    lblGrade[1]->setText(QStringLiteral("I"));
    lblGrade[2]->setText(QStringLiteral("I"));
    // The Change Grade options show and the grade list hides.
    fraChangeGrade->setVisible(true);
    for (QWidget *w : {static_cast<QWidget *>(fraGradeMe), static_cast<QWidget *>(fraEditIngredient),
                       static_cast<QWidget *>(fraInsert), static_cast<QWidget *>(fraExpand),
                       static_cast<QWidget *>(fraSearch), static_cast<QWidget *>(fraSpecialInstructions)})
        w->setVisible(false);
    composerBeforeInsert = false;
    // No line is chosen; currentLine keeps its value.
    optItem[0]->setChecked(true);
}

void frmMainEdit::ClearFrame()
{
    // Type 999 means that no type is chosen.
    optType[999]->setChecked(true);
    ingredientType = 999;
    fraSelectIngredient->setVisible(false);
    fraAmount->setVisible(false);
    fraDescription->setVisible(false);
    cmdChange->setVisible(false);
    cmdAdd->setVisible(false);
    // showPickedAmount may have hidden Delete.
    cmdDelete->setVisible(true);
    ckDivided->setChecked(false);
    // 0 means no special option is picked.
    special = 0;
}

// ---- Arithmetic --------------------------------------------------------------

void frmMainEdit::SumEmUp()
{
    // A serving size or a number of servings refused in its own box (a
    // serving size of -2, 2.5 servings) gives no totals: every box stays
    // empty until it is corrected, as the save stays refused until then.
    const bool servingsTaken = entree::servingSizeRefusal(txtServings->text()).isEmpty() &&
                               entree::totalServingsRefusal(txtServingsTotal->text()).isEmpty();
    // A refused servings box gives default Totals; show then writes empty text, since
    // servingsTaken is false.
    const recipe::Totals t =
        servingsTaken ? recipe::sumEntree(st.cat, shownID(), servingSize, totalServings) : recipe::Totals{};
    // Each box shows what one serving comes to, also beside servings whose
    // totals the fields cannot hold (the save refuses those). A line left
    // out of the sums leaves no box its total: they stay empty then. So does
    // a box whose figure beside such servings is too large to write out in
    // digits ("5.2125E+31" calories). Beside servings that fit, every box
    // shows what the save stores.
    auto show = [&t, servingsTaken](QLineEdit *box, double value) {
        QString text = servingsTaken && t.cut.line == 0 ? num::strD(value) : QString();
        if (t.cut && text.contains(u'E', Qt::CaseInsensitive))
            text.clear();
        box->setText(text);
    };
    show(txtCalories, t.wholeCalories[0]);
    show(txtFatCalories, t.wholeCalories[1]);
    for (int n = 0; n < kNutrientCount; ++n)
        show(txtNutrient[n], recipe::shownValue(t, Nutrient(n)));
    // Records the servings these totals were summed for, so that sumTypedServings can tell whether
    // they changed.
    summedServings = servingsTexts();
}

// The newline keeps pairs apart: "1" and "24" give "1\n24" while "12" and "4" give "12\n4". A
// QLineEdit cannot hold a newline.
QString frmMainEdit::servingsTexts() const { return txtServings->text() + u'\n' + txtServingsTotal->text(); }

void frmMainEdit::sumTypedServings()
{
    // The servings boxes sum again as they are left; a save from the close
    // box or from a menu comes before that. The boxes' own checks (and
    // messages) still wait until they are left: the save refuses what they
    // would.
    if (servingsTexts() != summedServings)
        SumEmUp();
}

void frmMainEdit::FillInTheBlank()
{
    // Composes the description from the picked item, the amount, the unit, Divided? and any
    // special option.
    Catalogue &cat = st.cat;
    recipe::LineParts p;
    // The amount is read as a number and written as a fraction text.
    p.amountText = recipe::fractionText(num::val(txtAmount->text()));
    p.unit = cboAmount->currentText();
    // Type 6 is the spice list.
    p.spice = ingredientType == 6;
    p.divided = ckDivided->isChecked();
    // For a spice, only the catalogue name is used. Otherwise special 777 takes cboSI's text, and
    // 1 to 3 take the picked ingredient's own option.
    if (p.spice) {
        p.name = cat.gName[currentPick];
        // A spice named exactly "Bay leaf" gets "unit" as its serving unit in the catalogue here,
        // in memory.
        if (p.name == u"Bay leaf")
            cat.gServingUnit[currentPick] = QStringLiteral("unit");
    } else {
        p.name = pickName;
        p.pickedEntry = ComboText(cboIngredient);
        if (special == 777)
            p.special = cboSI->currentText();
        else if (special >= 1 && special <= 3)
            p.special = cat.gSpecialOption[currentPick][special];
    }
    txtIngredient->setText(recipe::lineText(p));
}

// ---- Saving -----------------------------------------------------------------

void frmMainEdit::ErrorCheck()
{
    // Every empty line box, shown or not, is filled with "0".
    for (int k = 1; k <= kMaxLines; ++k)
        if (txtItem[k]->text().isEmpty())
            txtItem[k]->setText(QStringLiteral("0"));
    // The same date defaults as entree::applyDefaults, put in the boxes so that they show what is
    // saved.
    static const char *const fallback[4] = {"", "1", "1", "2000"};
    for (int k = 1; k <= 3; ++k)
        if (num::val(txtDate[k]->text()) == 0)
            txtDate[k]->setText(QString::fromLatin1(fallback[k]));
}

void frmMainEdit::DealWithInstructions()
{
    // The pieces and the rest are kept in members. form() reads those, not the text box, so this
    // must run before a save takes the typed text.
    instructions = entree::cutInstructions(txtInstructions->toPlainText(), &instructionsRest);
}

entree::EntreeForm frmMainEdit::form() const
{
    // Reads the boxes as they stand; the instructions are the pieces DealWithInstructions last
    // cut.
    entree::EntreeForm f;
    f.title = txtTitle->text();
    f.servings = txtServings->text();
    f.servingsTotal = txtServingsTotal->text();
    f.servingName = txtServingName->text();
    f.calories = txtCalories->text();
    f.caloriesFromFat = txtFatCalories->text();
    for (int n = 0; n < kNutrientCount; ++n)
        f.nutrient[n] = txtNutrient[n]->text();
    for (int k = 1; k <= 7; ++k)
        f.equipment[k] = ckSpecial[k]->isChecked();
    for (int k = 1; k <= kEntreeCats; ++k)
        f.category[k] = ckCategory[k]->isChecked();
    f.prepTime = txtPrepTime->text();
    f.cookingTime = txtCookingTime->text();
    f.mayEat = mayEat;
    f.grade1 = lblGrade[1]->text();
    f.grade2 = lblGrade[2]->text();
    for (int k = 1; k <= 3; ++k)
        f.date[k] = txtDate[k]->text();
    f.instructions = instructions;
    f.instructionsRest = instructionsRest;
    return f;
}

void frmMainEdit::ExitRecord(int id)
{
    // Cleared first, so only this save's outcome counts.
    saveFailed = false;
    // Instructions still being typed (the window closed before the box lost
    // the focus) are saved as they stand.
    if (!fraInstructions->isHidden())
        DealWithInstructions();
    // So is a line box being retyped.
    for (int k = 1; k <= st.cat.gNumIngr[shownID()] && k <= kMaxLines; ++k)
        if (!txtItem[k]->text().isEmpty() && txtItem[k]->text() != st.cat.gEntreeIngr(shownID(), k, 3))
            txtItem_LostFocus(k);
    // And the servings being typed, with the totals they come to (beside a
    // serving size corrected after a refused one, the nutrition boxes are
    // still empty, which would store 0).
    sumTypedServings();
    // Line boxes and dates are filled in last, just before the form is read.
    ErrorCheck();
    try {
        // Refused and db::Error both leave the entree unsaved and set saveFailed; the message for
        // a db::Error falls back on kSaveFailed.
        m_store.save(id, form());
    } catch (const entree::Refused &r) {
        st.dialogs.message(r.message);
        saveFailed = true;
    } catch (const db::Error &e) {
        st.dialogs.message(db::failureText(e, QString::fromLatin1(entree::kSaveFailed)));
        saveFailed = true;
    }
}

// ---- Navigation and lists ---------------------------------------------------

void frmMainEdit::navigate(int newPos)
{
    // No move while adding or without an entree; a refused save keeps the entree shown without
    // asking.
    if (adding || !hasEntree())
        return;
    ExitRecord(shownID());
    if (saveFailed)
        return;
    showAt(newPos);
}

bool frmMainEdit::leaveEntree()
{
    // The lists point at the shown entree while it is saved and asked
    // about, and stay so when it is not left; showing the next one moves
    // them on.
    cboEntree->setCurrentIndex(cboEntree->findData(currentPos));
    cboSearch->setCurrentIndex(-1);
    ExitRecord(shownID());
    if (!saveFailed)
        return true;
    // An entree whose lines were written without its fields gets the warning about those lines;
    // any other gets the plain question.
    const QString question = m_store.staleTotals().count(shownID())
                                 ? QString::fromLatin1(kLeaveUnsavedEntreeLines)
                                 : QString::fromLatin1(kLeaveUnsaved).arg(QStringLiteral("entree"));
    // No is the default answer, so Enter keeps the entree.
    if (!st.dialogs.askYesNo(question, Dialogs::Default::No))
        return false;
    // Left unsaved: nothing of the refused save was written, but lines
    // written meanwhile get their figures.
    storeRecount(shownID());
    // Cleared so that the caller leaves the entree.
    saveFailed = false;
    return true;
}

void frmMainEdit::storeRecount(int id)
{
    // Only entrees listed as stale have figures to store.
    if (!m_store.staleTotals().count(id))
        return;
    const Catalogue &cat = st.cat;
    // The entree is left whatever comes of it: a cause the user could
    // correct here (lines beyond what the figures hold) may come with one
    // they cannot (a database another program holds), which would keep
    // every correction from being written.
    const QString stay = QStringLiteral("Its nutrition figures stay as they were when it was last saved, until it "
                                        "is saved again.");
    const QString advice = QStringLiteral("That is what its lines, saved as you made them, come to with its saved "
                                          "servings (%1 out of %2).  ")
                               .arg(num::str(cat.gServingSize[id]))
                               .arg(cat.gServings[id]) +
                           stay;
    try {
        // The same advice fills both texts of the RecountAdvice.
        m_store.storeRecount(id, {advice, advice});
    } catch (const recipe::TotalsRefused &r) {
        st.dialogs.message(r.message);
    } catch (const storedlines::Changed &changed) {
        st.dialogs.message(changed.message);
    } catch (const std::exception &e) {
        // Nothing of the figures was written: they cannot be where the
        // database cannot be written, and the user cannot correct that here.
        st.dialogs.message(QStringLiteral("The lines of the entree \"%1\" were saved as you made them, but the "
                                          "nutrition figures they come to could not be saved.  %2  %3")
                               .arg(cat.gName[id], db::failureText(e, QString::fromLatin1(entree::kSaveFailed)),
                                    stay));
    }
}

void frmMainEdit::programEnding()
{
    // The copy is what is iterated, because each storeRecount can erase from the store's own set.
    const std::set<int> stale = m_store.staleTotals(); // each stored one leaves the set
    for (int id : stale)
        storeRecount(id);
}

void frmMainEdit::showChosenEntree(const QComboBox *list, int index)
{
    // The lists are ignored while adding.
    if (index < 0 || adding)
        return;
    // The item data is a list position, as formLoad and NameSearch fill these lists.
    const int pos = list->itemData(index).toInt();
    // A refused save that the user chooses not to leave keeps the current entree.
    if (hasEntree() && !leaveEntree())
        return;
    showAt(pos);
}

void frmMainEdit::cboEntree_Click(int index) { showChosenEntree(cboEntree, index); }

void frmMainEdit::cboSearch_Click(int index) { showChosenEntree(cboSearch, index); }

void frmMainEdit::cmdSearch_Click(int index)
{
    fraSearch->setVisible(false);
    // Cancel clears the type choice again.
    if (index == 0) {
        optType[999]->setChecked(true);
        ingredientType = 999;
        return;
    }
    // The results are added to what the list holds: a second search adds to the first.
    const EntryList found = SearchNames(st.cat, st.cat.gName, kFirstIngrPos, st.cat.gLastIngrPos,
                                        txtSearch->text(), SearchItemData::RecordID);
    for (const ListEntry &e : found)
        appendEntry(cboIngredient, e.text, e.pos);
}

void frmMainEdit::showPickedAmount(bool hideDelete)
{
    fraAmount->setVisible(true);
    // Add or Change appears before the description is composed and shown; hideDelete hides Delete
    // while an ingredient or entree is picked.
    offerAddOrChange();
    if (hideDelete)
        cmdDelete->setVisible(false);
    FillInTheBlank();
    fraDescription->setVisible(true);
    // The focus goes to the description, ready for editing.
    txtIngredient->setFocus();
}

void frmMainEdit::cboSelectEntree_Click(int index)
{
    if (index < 0)
        return;
    const Catalogue &cat = st.cat;
    const int id = cboSelectEntree->itemData(index).toInt();
    currentPick = id;
    const QString unit = cat.gServingUnit[id];
    // The first three letters, uppercased, decide: "Cups" gives "CUP" and the three volume units,
    // while any other unit is offered alone.
    const QString head = unit.left(3).toUpper();
    cboAmount->clear();
    if (head == u"CUP" || head == u"TBS" || head == u"TSP")
        cboAmount->addItems({QStringLiteral("Tsp"), QStringLiteral("Tbs"), QStringLiteral("Cup")});
    else
        cboAmount->addItem(unit);
    cboAmount->setCurrentText(unit);
    // FillInTheBlank uses pickName as the item's name in the description.
    pickName = cat.gName[id] + QStringLiteral(" (See Recipe)");
    // The amount starts at that entree's serving size.
    txtAmount->setText(num::str(cat.gServingSize[id]));
    lblAmount->setVisible(true);
    showPickedAmount(true);
}

// ---- Adding -----------------------------------------------------------------

void frmMainEdit::AddNewEnt()
{
    lblExpand->clear();
    // Two calls make one addition: the first, with adding false, starts it; the next finishes it.
    if (!adding) {
        // The shown entree is saved first; a refused save that is not left cancels the start.
        if (hasEntree() && !leaveEntree())
            return;
        cmdNewEntree->setVisible(true);
        adding = true;
        fraHeader->setVisible(false);
        fraSearchOn->setVisible(false);
        Clear();
        cmdNewEntree->setText(QStringLiteral("Enter New Entree"));
        cmdAddNewIngredient->setEnabled(true);
        fraButton->setVisible(true);
        cmdEnd->setVisible(true);
        mnu1[1]->setVisible(false);
        mnu1[2]->setVisible(true);
        mnu1[3]->setVisible(true);
        cmdInstructions->setText(QStringLiteral("Type Instructions"));
        currentLine = 1;
        fraEditIngredient->setTitle(QStringLiteral("Add first ingredient"));
        fraEditIngredient->setVisible(true);
        // One past the last position, so hasEntree is false while adding.
        currentPos = st.cat.gLastEntreePos + 1;
        newLine = true;
        inserting = false;
        txtTitle->setText(kAddingTitle);
        txtTitle->setFocus();
        // The scratch record starts empty; m_store.add later copies its lines into the new entree.
        st.cat.gNumIngr[kScratchEntreeID] = 0;
        // The new entree starts with no instructions of its own.
        instructions = entree::cutInstructions(QString(), &instructionsRest);
        optMayBeEaten[1]->setChecked(true);
        mayEat = true;
        return;
    }

    if (txtInstructions->toPlainText().isEmpty()) {
        st.dialogs.message(QStringLiteral("Fill out instructions before clicking 'Finish'"));
        showInstructionsPanel();
        return;
    }
    if (txtTitle->text().isEmpty() || txtTitle->text() == kAddingTitle) {
        st.dialogs.message(QStringLiteral("You need to select a title!"));
        txtTitle->setFocus();
        return;
    }
    // The same preparation as ExitRecord, except that the instructions are cut whether their frame
    // is open or not.
    sumTypedServings();
    ErrorCheck();
    DealWithInstructions();
    saveFailed = false;
    int id = 0;
    try {
        id = m_store.add(form());
    } catch (const entree::Refused &r) {
        st.dialogs.message(r.message);
        saveFailed = true;
        return;
    } catch (const db::Error &e) {
        st.dialogs.message(db::failureText(e, QString::fromLatin1(entree::kSaveFailed)));
        saveFailed = true;
        return;
    }
    Clear();
    adding = false;
    // cboEntree takes the list position and cboSelectEntree the record ID, as formLoad fills them.
    appendEntry(cboEntree, st.cat.gName[id], st.cat.gAlphaPos[id]);
    appendEntry(cboSelectEntree, st.cat.gName[id], id);
    fraHeader->setVisible(true);
    fraButton->setVisible(false);
    cmdNewEntree->setText(QStringLiteral("Add New Entree"));
    cmdEnd->setVisible(false);
    cmdInstructions->setText(QStringLiteral("Edit Instructions"));
    cmdInsert->setEnabled(true);
    mnu1[1]->setVisible(true);
    mnu1[2]->setVisible(false);
    mnu1[3]->setVisible(false);
    // The window goes back to the first entree, not to the new one.
    showAt(kFirstEntreePos);
}

void frmMainEdit::Cancel()
{
    // The entree being composed is dropped: nothing of it was written, and the next addition
    // resets the scratch count.
    if (adding) {
        fraButton->setVisible(false);
        cmdNewEntree->setText(QStringLiteral("Add New Entree"));
        cmdEnd->setVisible(false);
        cmdInstructions->setText(QStringLiteral("Edit Instructions"));
        cmdInsert->setEnabled(true);
        fraHeader->setVisible(true);
        adding = false;
        showAt(kFirstEntreePos);
        fraEditIngredient->setVisible(false);
        mnu1[1]->setVisible(true);
        mnu1[2]->setVisible(false);
        mnu1[3]->setVisible(false);
        return;
    }
    // Without an addition under way, Cancel closes the window.
    closeWindow();
}

// The close command: saves the shown entree (an entree being composed is
// dropped) and returns to the main menu, or to the window that opened the
// editor; the window stays when a refused save is not left.
void frmMainEdit::closeWindow()
{
    // An entree being composed is not saved; a stored entree goes through leaveEntree.
    if (!adding && hasEntree() && !leaveEntree())
        return;
    returnToMainMenu(!st.gEditEntreeCaller);
}

void frmMainEdit::closeBox() { closeWindow(); }

// ---- Lines -------------------------------------------------------------------

void frmMainEdit::offerAddOrChange()
{
    // newLine picks the Add Ingredient button; otherwise cmdChange, under the title its command
    // gave it. The scroll into view is deferred to the event loop, so the newly shown frame has
    // its geometry first.
    cmdAdd->setVisible(newLine);
    cmdChange->setVisible(!newLine);
    // Under a long list of lines the edit frame may reach below the window:
    // its buttons come into view.
    if (auto *scroll = qobject_cast<QScrollArea *>(centralWidget()))
        QTimer::singleShot(0, scroll, [scroll, this] { scroll->ensureWidgetVisible(cmdCancel, 0, 10); });
}

void frmMainEdit::optType_Click(int i)
{
    const Catalogue &cat = st.cat;
    // All three lists and cmdSI hide; the chosen type shows one of them again.
    cboIngredient->setVisible(false);
    cboSelectEntree->setVisible(false);
    cboSpice->setVisible(false);
    cmdSI->setVisible(false);
    if (i == 6) {
        cboSpice->setVisible(true);
    } else if (i == 7) {
        cboSelectEntree->setVisible(true);
        SetComboText(cboSelectEntree, QStringLiteral("Select An entree"));
    } else if (i == 100) {
        cboIngredient->setVisible(true);
        FillCombo(cboIngredient, {});
        // The search starts from an empty list, and each search adds its results to it.
        fraSearch->setVisible(true);
        SetComboText(cboIngredient, NameSearch::kResultsPrompt);
        txtSearch->clear();
        txtSearch->setFocus(); // typing and Enter go to the search
    } else if (i >= 0 && i <= 5) {
        cboIngredient->setVisible(true);
        EntryList list;
        for (int p = kFirstIngrPos; p <= cat.gLastIngrPos; ++p) {
            const int id = cat.gAlphaID[p];
            // An ingredient is listed under every type whose category it has.
            if (cat.gCategory[id][i])
                list.push_back({cat.gName[id], int16_t(id)});
        }
        FillCombo(cboIngredient, list);
        SetComboText(cboIngredient, QStringLiteral("Select Ingredient"));
    }
    fraSelectIngredient->setVisible(true);
    // Details are offered only once an item is picked.
    cmdExpand->setVisible(false);
    ingredientType = i;
}

void frmMainEdit::cboIngredient_Click(int index)
{
    if (index < 0)
        return;
    const Catalogue &cat = st.cat;
    const int id = cboIngredient->itemData(index).toInt();
    currentPick = id;
    pickName = cat.gListName[id];
    // Uppercased, so "cup", "Cup" and "CUP" all take the volume branch.
    const QString unit = cat.gServingUnit[id].toUpper();
    cboAmount->clear();
    if (unit == u"CUP" || unit == u"TSP" || unit == u"TBS") {
        cboAmount->addItems({QStringLiteral("tsp"), QStringLiteral("Tbs"), QStringLiteral("cup")});
        // Type 5 also offers ounces; for other types, gYN2 adds ounces and pounds.
        if (ingredientType == 5)
            cboAmount->addItem(QStringLiteral("oz"));
        else if (cat.gYN2[id])
            cboAmount->addItems({QStringLiteral("oz"), QStringLiteral("lb")});
        // The current text is set before the container joins the list.
        cboAmount->setCurrentText(cat.gServingUnit[id]);
        // The container comes last; choosing it sets the amount to 1 (cboAmount_Click).
        cboAmount->addItem(cat.gContainer[id]);
    } else if (unit == u"LB" || unit == u"OZ") {
        if (cat.gYN2[id])
            cboAmount->addItems({QStringLiteral("tsp"), QStringLiteral("Tbs"), QStringLiteral("cup")});
        cboAmount->addItems({QStringLiteral("lb"), QStringLiteral("oz")});
        cboAmount->setCurrentText(cat.gServingUnit[id]);
        cboAmount->addItem(cat.gContainer[id]);
    } else if (unit == u"UNIT") {
        cboAmount->addItem(cat.gUnitDef[id]);
        if (cat.gContainer[id] != cat.gUnitDef[id])
            cboAmount->addItem(cat.gContainer[id]);
        cboAmount->setCurrentText(cat.gUnitDef[id]);
    }
    // The amount starts at the ingredient's serving size.
    txtAmount->setText(num::str(cat.gServingSize[id]));
    lblAmount->setVisible(true);
    lblExList->setText(cat.gListName[id]);
    lblExCombo->setText(cboIngredient->itemText(index));
    lblExBrand->setText(cat.gBrand[id]);
    lblExContainer->setText(cat.gContainer[id]);
    lblExTotalServings->setText(num::str(int(cat.gServings[id])));
    showPickedAmount(true);
    cmdSI->setVisible(true);
    // "0" in option 1 means no special options. When there are options, their frame opens without
    // its Close button, and the hidden option 4 is checked so that none of the shown ones is
    // chosen.
    if (cat.gSpecialOption[id][1] != u"0") {
        cmdSI_Click(false);
        optSpecialInstructions[4]->setChecked(true);
    }
    cmdExpand->setVisible(true);
}

void frmMainEdit::cboSpice_Click(int index)
{
    if (index < 0)
        return;
    const Catalogue &cat = st.cat;
    const int id = cboSpice->itemData(index).toInt();
    currentPick = id;
    cboAmount->clear();
    // Spices always offer all five units.
    cboAmount->addItems({QStringLiteral("cup"), QStringLiteral("tsp"), QStringLiteral("Tbs"), QStringLiteral("lb"),
                         QStringLiteral("oz")});
    cboAmount->setCurrentText(cat.gServingUnit[id] == u"Unit" ? cat.gUnitDef[id] : cat.gServingUnit[id]);
    txtAmount->setText(num::str(cat.gServingSize[id]));
    // Unless the unit is exactly "unit", it becomes the current text and the container is
    // appended. For "unit", the unit definition is offered and chosen, with the container too when
    // it differs.
    if (cat.gServingUnit[id] != u"unit") {
        cboAmount->setCurrentText(cat.gServingUnit[id]);
        cboAmount->addItem(cat.gContainer[id]);
    } else {
        cboAmount->addItem(cat.gUnitDef[id]);
        cboAmount->setCurrentText(cat.gUnitDef[id]);
        if (cat.gContainer[id] != cat.gUnitDef[id])
            cboAmount->addItem(cat.gContainer[id]);
    }
    lblAmount->setVisible(true);
    cmdExpand->setVisible(true);
    lblExList->setText(cat.gListName[id]);
    lblExCombo->setText(cboSpice->itemText(index));
    lblExBrand->setText(cat.gBrand[id]);
    // Delete stays shown for a spice.
    showPickedAmount(false);
}

void frmMainEdit::cboAmount_Click(int index)
{
    // Choosing the container entry means one container: the amount becomes 1, selected for
    // retyping.
    if (index >= 0 && cboAmount->itemText(index) == st.cat.gContainer[currentPick]) {
        txtAmount->setText(QStringLiteral("1"));
        txtAmount->selectAll();
    }
    FillInTheBlank();
}

void frmMainEdit::cmdSI_Click(bool showClose)
{
    const Catalogue &cat = st.cat;
    showLinePanel(fraSpecialInstructions);
    // Option 0 is offered for every pick.
    optSpecialInstructions[0]->setText(QStringLiteral("No Special Options"));
    optSpecialInstructions[0]->setVisible(true);
    // Options 1 to 3 are set only when option 1 is not "0"; options 2 and 3 show only when they
    // are not "0".
    if (cat.gSpecialOption[currentPick][1] != u"0") {
        optSpecialInstructions[1]->setText(cat.gSpecialOption[currentPick][1]);
        optSpecialInstructions[1]->setVisible(true);
        for (int k = 2; k <= 3; ++k) {
            const QString &o = cat.gSpecialOption[currentPick][k];
            optSpecialInstructions[k]->setVisible(o != u"0");
            if (o != u"0")
                optSpecialInstructions[k]->setText(o);
        }
    }
    // showClose decides whether Close appears; cboIngredient_Click passes false.
    cmdCloseSI->setVisible(showClose);
}

void frmMainEdit::optSpecialInstructions_Click(int k)
{
    // Option 4 only serves as the unchosen state.
    if (k == 4)
        return;
    special = k;
    // The option's caption is appended to the description after ", "; option 0 adds nothing.
    if (k >= 1)
        txtIngredient->setText(txtIngredient->text() + QStringLiteral(", ") + optSpecialInstructions[k]->text());
    fraSpecialInstructions->setVisible(false);
}

void frmMainEdit::cboSI_Click(int index)
{
    if (index < 0)
        return;
    txtIngredient->setText(txtIngredient->text() + QStringLiteral(", ") + cboSI->itemText(index));
    // 777 tells FillInTheBlank to take cboSI's text as the special option.
    special = 777;
    fraSpecialInstructions->setVisible(false);
}

void frmMainEdit::optItem_Click(int k)
{
    // 0 means no line: Edit and Delete and their menu entries turn off, and currentLine keeps its
    // value.
    if (k != 0)
        currentLine = k;
    cmdDelete->setEnabled(k != 0);
    cmdEdit->setEnabled(k != 0);
    mnu3[3]->setVisible(k != 0);
    mnu3[4]->setVisible(k != 0);
}

void frmMainEdit::AddNewIng()
{
    if (!adding && !hasEntree())
        return;
    const int id = shownID();
    if (st.cat.gNumIngr[id] >= kMaxLines) {
        st.dialogs.message(kMaxLinesAdd);
        return;
    }
    fraInsert->setVisible(false);
    composerBeforeInsert = false;
    inserting = false;
    // The new line goes after the last.
    currentLine = st.cat.gNumIngr[id] + 1;
    fraEditIngredient->setTitle(QStringLiteral("Add New Ingredient"));
    fraEditIngredient->setVisible(true);
    // For a stored entree, cmdChange, retitled, does the adding through setLine at count + 1;
    // while adding, newLine shows cmdAdd instead.
    if (!adding) {
        cmdChange->setText(QStringLiteral("Add Ingredient"));
        newLine = false;
    } else {
        newLine = true;
    }
}

void frmMainEdit::InsertIng()
{
    if (!adding && !hasEntree())
        return;
    const int id = shownID();
    const int n = st.cat.gNumIngr[id];
    if (n >= kMaxLines) {
        st.dialogs.message(kMaxLinesInsert);
        return;
    }
    // The insert list takes the line editor's place; a line being composed
    // comes back as it was when the list is cancelled.
    composerBeforeInsert = composerBeforeInsert || !fraEditIngredient->isHidden();
    // The keyboard in the line editor (the command chosen from the menu)
    // goes on to the list rather than to a total.
    const bool keyboardInEditor = fraEditIngredient->isAncestorOf(focusWidget());
    fraInsert->setVisible(true);
    fraEditIngredient->setVisible(false);
    if (keyboardInEditor)
        cboInsert->setFocus();
    // Each entry carries its line number as data.
    EntryList lines;
    for (int k = 1; k <= n; ++k)
        lines.push_back({st.cat.gEntreeIngr(id, k, 3), int16_t(k)});
    FillCombo(cboInsert, lines);
    SetComboText(cboInsert, QStringLiteral("Select the ingredient that this will be inserted in FRONT of"));
    insertPos = 0; // each insert waits for its own choice
}

void frmMainEdit::cboInsert_Click(int index)
{
    if (index < 0)
        return;
    // The choice sets both the insert position and the chosen line.
    insertPos = currentLine = cboInsert->itemData(index).toInt();
}

void frmMainEdit::cmdContinueInsert_Click()
{
    // Nothing happens until a line is chosen from the list, and a choice outside the current lines
    // is ignored.
    if (insertPos < 1 || insertPos > st.cat.gNumIngr[shownID()])
        return;
    // The line editor shows before the list hides, so that the keyboard
    // focus moves on into the editor rather than to a total.
    fraEditIngredient->setVisible(true);
    fraInsert->setVisible(false);
    composerBeforeInsert = false;
    inserting = true;
    insertCount = st.cat.gNumIngr[shownID()] + 1;
    fraEditIngredient->setTitle(QStringLiteral("Add New Ingredient"));
    cmdChange->setText(QStringLiteral("Insert Ingredient"));
    // The commit button is cmdChange, titled "Insert Ingredient".
    cmdAdd->setVisible(false);
    newLine = false;
}

void frmMainEdit::cmdCancelInsert_Click()
{
    if (composerBeforeInsert) // shown first, as "Continue" does
        fraEditIngredient->setVisible(true);
    fraInsert->setVisible(false);
    optItem[0]->setChecked(true);
    composerBeforeInsert = false;
}

void frmMainEdit::EditIng()
{
    const int id = shownID();
    // Only a chosen, existing line can be edited.
    if (currentLine < 1 || currentLine > st.cat.gNumIngr[id])
        return;
    fraEditIngredient->setTitle(QStringLiteral("Change ") + st.cat.gEntreeIngr(id, currentLine, 3));
    fraInsert->setVisible(false); // the line editor takes its place
    composerBeforeInsert = false;
    fraEditIngredient->setVisible(true);
    cmdChange->setText(QStringLiteral("Edit Ingredient"));
    inserting = false;
    newLine = false;
}

entree::Store::Line frmMainEdit::editedLine() const
{
    // Part 0 is the picked item's food type, 1 the amount as typed (the store checks it), 2 the
    // unit, 3 the description and 4 the picked ID.
    return {num::str(int(st.cat.gFoodType[currentPick])), txtAmount->text(), cboAmount->currentText(),
            txtIngredient->text(), num::str(currentPick)};
}

// The line boxes as the catalogue holds the lines.
void frmMainEdit::refreshLines()
{
    // filling keeps the focus changes of boxes being hidden out of eventFilter.
    const QScopedValueRollback<bool> busy(filling, true);
    const int id = shownID();
    const int n = st.cat.gNumIngr[id];
    for (int k = 1; k <= kMaxLines; ++k) {
        txtItem[k]->setText(k <= n ? st.cat.gEntreeIngr(id, k, 3) : QString());
        txtItem[k]->setVisible(k <= n);
        optItem[k]->setVisible(k <= n);
    }
    Line2->setVisible(n > 12);
}

void frmMainEdit::showLine(int k)
{
    // Only a line box visible in the page can be scrolled to.
    if (k < 1 || k > kMaxLines || !txtItem[k]->isVisibleTo(linesPage))
        return;
    // The view takes in the room of a line just shown before it scrolls.
    QCoreApplication::sendPostedEvents(linesPage, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(linesView->viewport(), QEvent::LayoutRequest);
    // The whole box (the view would settle for its cursor).
    const QRect box = txtItem[k]->geometry();
    // A margin of half the box's height plus 2 brings the whole box into view.
    linesView->ensureVisible(box.center().x(), box.center().y(), 0, box.height() / 2 + 2);
}

void frmMainEdit::lineWriteFailed(const std::exception &e)
{
    // Lines another program changed are not a failed save: nothing was
    // written, and this copy only learns of them at its next start.
    if (const auto *changed = dynamic_cast<const storedlines::Changed *>(&e)) {
        st.dialogs.message(changed->message);
        return;
    }
    // Any other failure is shown with kSaveFailed as its fallback and sets saveFailed.
    st.dialogs.message(db::failureText(e, QString::fromLatin1(entree::kSaveFailed)));
    saveFailed = true;
}

void frmMainEdit::DeleteIng()
{
    const int id = shownID();
    const int c = currentLine;
    if (c >= 1 && c <= st.cat.gNumIngr[id] &&
        st.dialogs.askYesNo(QStringLiteral("Do you really want to delete ") + st.cat.gEntreeIngr(id, c, 3) +
                            QStringLiteral("?"))) {
        try {
            // While adding, the line is deleted in the scratch record only; otherwise the deletion
            // is written at once.
            m_store.deleteLine(id, c, !adding);
        } catch (const std::exception &e) {
            // After a failed write the store has put the lines back, and refreshLines shows them.
            lineWriteFailed(e);
        }
        refreshLines();
        closeLineEditor();
        composerBeforeInsert = false; // the line being composed is dropped
        SumEmUp();
        ClearFrame();
    }
    // The line choice clears whether or not the user confirmed.
    optItem[0]->setChecked(true);
    optItem_Click(0);
}

void frmMainEdit::amountRefused(const entree::Refused &r)
{
    // Nothing changed: the line stays in its frame for the amount to be corrected.
    st.dialogs.message(r.message);
    txtAmount->setFocus();
    txtAmount->selectAll();
}

void frmMainEdit::cmdChange_Click()
{
    const int id = shownID();
    try {
        if (inserting) {
            m_store.insertLine(id, insertPos, editedLine(), !adding);
            currentLine = insertPos;
        } else {
            // With currentLine at count + 1, as AddNewIng sets it, this adds a line; std::min
            // keeps any larger value from leaving a gap.
            m_store.setLine(id, std::min(currentLine, st.cat.gNumIngr[id] + 1), editedLine(), !adding);
        }
    } catch (const entree::Refused &r) {
        // A refused amount leaves the editor open for correction.
        return amountRefused(r);
    } catch (const std::exception &e) {
        // After a failed write, the editor still closes on the restored lines.
        lineWriteFailed(e);
    }
    inserting = false;
    refreshLines();
    showLine(currentLine);
    closeLineEditor();
    optItem[0]->setChecked(true);
    optItem_Click(0);
    SumEmUp();
    ClearFrame();
}

void frmMainEdit::cmdAdd_Click()
{
    const int id = shownID();
    const int n = st.cat.gNumIngr[id];
    if (n >= kMaxLines) {
        st.dialogs.message(kMaxLinesAdd);
        return;
    }
    entree::Store::Line parts = editedLine();
    // A line with no unit is stored with "Unit".
    if (parts[2].isEmpty())
        parts[2] = QStringLiteral("Unit");
    try {
        // The new line goes after the last; while adding it stays in the scratch record.
        m_store.setLine(id, n + 1, parts, !adding);
    } catch (const entree::Refused &r) {
        return amountRefused(r);
    } catch (const std::exception &e) {
        lineWriteFailed(e);
    }
    currentLine = n + 1;
    refreshLines();
    showLine(currentLine);
    closeLineEditor();
    optItem[0]->setChecked(true);
    optItem_Click(0);
    SumEmUp();
    ClearFrame();
    inserting = false;
    // A new entree's first line gives the insert command lines to go before.
    if (st.cat.gNumIngr[id] > 0)
        cmdInsert->setEnabled(true);
}

void frmMainEdit::closeLineEditor()
{
    // The focus leaves the editor before the editor hides, going to the add button when that is
    // enabled, so that it does not land on a total box.
    if (fraEditIngredient->isAncestorOf(focusWidget()) && cmdAddNewIngredient->isEnabled())
        cmdAddNewIngredient->setFocus();
    fraEditIngredient->setVisible(false);
}

void frmMainEdit::cmdCancel_Click()
{
    inserting = false;
    closeLineEditor();
    optItem[0]->setChecked(true);
    optItem_Click(0);
    ClearFrame();
    // A new entree that still has no lines has nothing to insert in front of.
    if (st.cat.gNumIngr[shownID()] == 0 && adding)
        cmdInsert->setEnabled(false);
}

void frmMainEdit::txtItem_LostFocus(int k)
{
    const int id = shownID();
    // Boxes past the line count hold no line.
    if (k > st.cat.gNumIngr[id])
        return;
    const QString stored = st.cat.gEntreeIngr(id, k, 3);
    const QString text = txtItem[k]->text();
    // A blank box gets its stored text back and keeps the focus.
    if (text.isEmpty()) {
        st.dialogs.message(kBlankBox);
        txtItem[k]->setText(stored);
        txtItem[k]->setFocus();
        return;
    }
    if (text == stored)
        return;
    try {
        m_store.renameLine(id, k, text, !adding);
    } catch (const std::exception &e) {
        lineWriteFailed(e);
        // On failure the store has restored the line, and the box shows it again.
        txtItem[k]->setText(st.cat.gEntreeIngr(id, k, 3));
    }
}

void frmMainEdit::txtIngredient_LostFocus()
{
    // Only while the line editor shows.
    if (!txtIngredient->text().isEmpty() || !fraEditIngredient->isVisible())
        return;
    st.dialogs.message(QStringLiteral("The Ingredient Description cannot be a null value!"));
    txtIngredient->setFocus();
}

// ---- Attributes and instructions -------------------------------------------

void frmMainEdit::showServingUnit(const QString &unit)
{
    txtServingName->setText(unit);
    // "cup" is "Cup"; a unit the chooser does not list ("piece") is one of
    // the user's own, filled in the blank.
    const int entry = cboServingName->findText(unit, Qt::MatchFixedString);
    cboServingName->setCurrentIndex(entry >= 0 ? entry : kOtherServingName);
}

void frmMainEdit::cboServingName_Click(int index)
{
    if (index < 0)
        return;
    txtServingName->setText(cboServingName->itemText(index));
    // Only the Other entry enables the box, which then holds that entry's caption until retyped;
    // txtServingName_LostFocus disables it again once it is not empty.
    if (cboServingName->itemText(index) == u"Other (Fill in the Blank)") {
        txtServingName->setEnabled(true);
        txtServingName->setFocus();
    }
}

void frmMainEdit::txtServingName_LostFocus()
{
    if (!txtServingName->text().isEmpty()) {
        txtServingName->setEnabled(false);
        return;
    }
    st.dialogs.message(kBlankBox);
    // A blank name becomes "Serving" and keeps the focus.
    txtServingName->setText(QStringLiteral("Serving"));
    txtServingName->setFocus();
}

void frmMainEdit::txtServings_LostFocus()
{
    // Zero or blank gets a message and the focus back; anything else goes through servingsChecked.
    if (entree::zeroOrBlank(txtServings->text())) {
        txtServings->setText(num::str(servingSize));
        sendBack(txtServings, QStringLiteral("You cannot have a 'o' or blank in this box!"));
    } else {
        servingsChecked(txtServings);
    }
    // The figure is taken from the box as it stands, and the totals are summed again.
    servingSize = float(num::val(txtServings->text()));
    SumEmUp();
}

void frmMainEdit::txtServingsTotal_LostFocus()
{
    if (entree::zeroOrBlank(txtServingsTotal->text())) {
        // The box is set to "0" before the focus goes back to it.
        txtServingsTotal->setText(QStringLiteral("0"));
        sendBack(txtServingsTotal, QStringLiteral("You cannot have 0 servings!"));
    } else {
        servingsChecked(txtServingsTotal);
    }
    totalServings = float(num::val(txtServingsTotal->text()));
    SumEmUp();
}

void frmMainEdit::servingsChecked(QLineEdit *left)
{
    const bool sizeBox = left == txtServings;
    const QString size = txtServings->text(), total = txtServingsTotal->text();
    // The box's own refusal comes before the pair check.
    const QString own = sizeBox ? entree::servingSizeRefusal(size) : entree::totalServingsRefusal(total);
    if (!own.isEmpty()) {
        sendBack(left, own);
        return;
    }
    const QString why = entree::servingTotalsRefusal(st.cat, shownID(), size, total);
    if (why.isEmpty()) {
        pairSaid.clear();
        return;
    }
    // The message names both boxes: the user may go on to the other one to
    // make the pair fit (the save is refused until it does), and going
    // between the two an unchanged pair is said once. Going anywhere else,
    // the cursor comes back.
    const QString pair = QString::number(shownID()) + u'\n' + size + u'\n' + total;
    QLineEdit *other = sizeBox ? txtServingsTotal : txtServings;
    // When the user is moving to the other servings box, the message shows once per pair, with the
    // focus on that box.
    if (QApplication::focusWidget() == other) {
        if (pair != pairSaid) {
            pairSaid = pair;
            sendBack(other, why);
        }
        return;
    }
    pairSaid = pair;
    sendBack(left, why);
}

void frmMainEdit::sendBack(QLineEdit *box, const QString &why)
{
    // While the message shows and the cursor goes to the box, the box the
    // user went on to loses the focus too: it is not being left, and the
    // other servings box would say the same again (and send the cursor back
    // to its own box, and so on).
    const QScopedValueRollback<bool> busy(sendingBack, true);
    st.dialogs.message(why);
    box->setFocus();
}

void frmMainEdit::optChangeGrade_Click(int k)
{
    // The hidden option 0 names no grade.
    if (k == 0)
        return;
    fraGradeMe->setVisible(true);
    fraChangeGrade->setVisible(false);
    optGrade[0]->setChecked(true);
    // gradeSlot remembers which grade the list is changing.
    gradeSlot = k;
}

void frmMainEdit::optGrade_Click(int k)
{
    if (k == 0)
        return;
    // The letter goes to the grade chosen in optChangeGrade_Click; option 0 is checked from code
    // and ignored.
    lblGrade[gradeSlot]->setText(optGrade[k]->text());
    fraGradeMe->setVisible(false);
    fraChangeGrade->setVisible(true);
    optChangeGrade[0]->setChecked(true);
}

void frmMainEdit::optMayBeEaten_Click(int k)
{
    mayEat = k == 1;
    // The explanation shows only while adding an entree.
    if (k != 1 && adding)
        st.dialogs.message(QStringLiteral(
            "Selecting this option means that it will not show up in menu creation.  Examples of 'no' items would be "
            "homemade taco seasoning mix, sauces, and chutneys.  In other words, these items should be used as an "
            "ingredient in another dish, and not the dish itself"));
}

void frmMainEdit::showInstructionsPanel()
{
    // The line panels share the instructions frame's cell.
    fraSpecialInstructions->setVisible(false);
    fraExpand->setVisible(false);
    fraInstructions->setVisible(true);
}

void frmMainEdit::showLinePanel(QWidget *panel)
{
    // Instructions being typed are kept, as their own Close keeps them.
    if (!fraInstructions->isHidden()) {
        DealWithInstructions();
        fraInstructions->setVisible(false);
    }
    panel->setVisible(true);
}

void frmMainEdit::Instruct()
{
    showInstructionsPanel();
    // The box shows the pieces joined, plus any rest; while adding with an empty first piece, it
    // is emptied.
    if (!instructions[1].isEmpty() || !adding)
        txtInstructions->setPlainText(entree::joinInstructions(instructions) + instructionsRest);
    else
        txtInstructions->clear();
}

// ---- Events -------------------------------------------------------------------

bool frmMainEdit::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    // Hiding the line editor closes its side panels.
    if (watched == fraEditIngredient && t == QEvent::HideToParent) {
        fraSpecialInstructions->setVisible(false);
        fraExpand->setVisible(false);
    } else if (t == QEvent::FocusIn) {
        auto *box = qobject_cast<QLineEdit *>(watched);
        // Every watched line edit whose object name does not start with "txtItem(" selects its
        // text on focus. The deferral lets this run after the focus change, a click's cursor
        // placement included, has finished.
        if (box && !box->objectName().startsWith(QStringLiteral("txtItem(")))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (t == QEvent::FocusOut) {
        // Boxes the window itself empties or hides while it shows an entree
        // are not being left by the user; nor is a box whose window gives
        // the keyboard to another (a message of its own, as the refusal of a
        // save, or another program), nor one a menu opens over: the keyboard
        // comes back to it. A menu's commands act on the lines and the
        // instructions, though: what was typed there is taken first.
        auto *w = qobject_cast<QWidget *>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (filling || sendingBack || !w || !w->isVisible() || reason == Qt::ActiveWindowFocusReason)
            return Form::eventFilter(watched, event);
        // menu spares only the servings, serving name and description boxes: instructions and line
        // boxes are still taken when a menu opens.
        const bool menu = reason == Qt::PopupFocusReason;
        if (watched == txtInstructions)
            DealWithInstructions();
        else if (watched == txtServings && !menu)
            txtServings_LostFocus();
        else if (watched == txtServingsTotal && !menu)
            txtServingsTotal_LostFocus();
        else if (watched == txtServingName && !menu)
            txtServingName_LostFocus();
        else if (watched == txtIngredient && !menu)
            txtIngredient_LostFocus();
        else
            for (int k = 1; k <= kMaxLines; ++k)
                if (watched == txtItem[k])
                    txtItem_LostFocus(k);
    } else if (t == QEvent::MouseMove) {
        // Moving over the background or the lines page clears the hover label.
        if (watched == centralWidget() || watched == linesPage || watched->objectName() == u"central")
            lblExpand->clear();
        else
            for (int k = 1; k <= kMaxLines; ++k)
                if (watched == txtItem[k]) {
                    // A line too long for the label's two lines offers its
                    // whole text as the box's tooltip.
                    bool cut = false;
                    // The line's text is broken into the label's two lines, ending with "…" when
                    // it needs more.
                    lblExpand->setText(inLines(txtItem[k]->text(), lblExpand->font(), lblExpand->width(), 2, &cut));
                    txtItem[k]->setToolTip(cut ? txtItem[k]->text() : QString());
                }
    }
    return Form::eventFilter(watched, event);
}
