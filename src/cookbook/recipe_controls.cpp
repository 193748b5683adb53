/*
 * Builds and drives widgets that the cookbook and the multi-recipe window share. The builders
 * create controls in a parent, give them object names, and hand them back through reference
 * parameters. The entree chooser wires its own options and category list to the list-filling
 * helpers, while choosing an entree stays with the caller. WriteIngredientLines, ShownRecipeLine
 * and SetIngredientRed share one rule: while the scroll bar shows, label k holds line value+k-1.
 * MultiplierBoxFocus takes the focus event types that the window's event filter receives for the
 * box.
 */
#include "recipe_controls.h"

#include "combo_fill.h"
#include "catalogue/catalogue.h"
#include "platform/numbers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

QLabel *NewPopUpLine(QWidget *parent)
{
    auto *line = new QLabel(parent);
    line->setObjectName(QStringLiteral("lblPopUp"));
    line->setAutoFillBackground(true);
    line->setMinimumHeight(22);
    keepRoomWhenHidden(line);
    return line;
}

QLabel *NewTitleLabel(QWidget *parent, int pointSize)
{
    auto *title = new QLabel(parent);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setPointSize(pointSize);
    f.setBold(true);
    title->setFont(f);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    keepHeightOfText(title, QStringLiteral("M\nM"));
    return title;
}

void setPopUpBackground(QLabel *label, QPalette::ColorRole role)
{
    QPalette p = label->palette();
    // The status line fills its background from the Window role. Copying the chosen role's colour
    // into that role therefore changes only the background. This has a visible effect only on
    // labels with auto-fill on, as NewPopUpLine sets.
    p.setColor(QPalette::Window, p.color(role));
    label->setPalette(p);
}

void AddEntreeChooser(QGroupBox *frame, QGridLayout *grid, int columns, const Catalogue &cat,
                      QComboBox *&cboCategory, QComboBox *&cboEntree)
{
    auto *group = new QButtonGroup(frame);
    // The options are indexed 1 and 2 to match the captions, and those numbers are also their ids
    // in the button group. Element 0 stays null.
    QRadioButton *options[3] = {};
    const char *captions[] = {"", "Show All Entrees", "Show Entrees by Category"};
    for (int i = 1; i <= 2; ++i) {
        options[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        options[i]->setObjectName(idx("optEntreeList", i));
        group->addButton(options[i], i);
        grid->addWidget(options[i], 0, i - 1, 1, columns / 2);
    }
    options[1]->setChecked(true);
    // Each control goes into both a local and the caller's pointer. The lambdas below take the
    // locals by value but take the catalogue by reference, so the Catalogue must outlive the
    // frame.
    QComboBox *category = cboCategory = new QComboBox(frame);
    category->setObjectName(QStringLiteral("cboCategory"));
    // Its room is kept while it is hidden: the entree list and the controls
    // below it stay where they are as it comes and goes.
    keepRoomWhenHidden(category);
    category->setVisible(false);
    grid->addWidget(category, 1, 0, 1, columns);
    QComboBox *entree = cboEntree = new QComboBox(frame);
    entree->setObjectName(QStringLiteral("cboEntree"));
    entree->setMaxVisibleItems(25);
    SizeToContentsLength(entree, 30);
    grid->addWidget(entree, 2, 0, 1, columns);

    for (int i = 1; i <= 2; ++i)
        QObject::connect(options[i], &QRadioButton::clicked, frame,
                         [i, &cat, category, entree] { ChooseEntreeList(i, category, entree, cat); });
    QObject::connect(category, &QComboBox::activated, frame, [&cat, category, entree](int index) {
        ChooseEntreeCategory(index, category, entree, cat);
    });
}

void AddIngredientFrame(QWidget *parent, QObject *watcher, QGroupBox *&frame, IngredientLabels &labels,
                        QScrollBar *&vsb1)
{
    frame = new QGroupBox(QStringLiteral("INGREDIENTS"), parent);
    frame->setObjectName(QStringLiteral("fraIngredient"));
    // Mouse tracking lets moves without a button held reach the watcher's event filter, for both
    // the frame and each label.
    frame->setMouseTracking(true);
    frame->installEventFilter(watcher);
    auto *row = new QHBoxLayout(frame);
    // Twelve lines close together, each keeping its room while it shows no
    // line, and the scroll bar its own: the frame is as tall for a recipe of
    // three lines as for one of twenty, so that nothing around it moves.
    auto *column = new QVBoxLayout;
    column->setSpacing(1);
    for (int j = 1; j <= 12; ++j) {
        labels[j] = new QLabel(frame);
        labels[j]->setObjectName(idx("lblingredient", j));
        labels[j]->setMouseTracking(true);
        labels[j]->installEventFilter(watcher);
        labels[j]->setMinimumHeight(18);
        keepRoomWhenHidden(labels[j]);
        column->addWidget(labels[j]);
    }
    column->addStretch();
    row->addLayout(column, 1);
    vsb1 = new QScrollBar(Qt::Vertical, frame);
    vsb1->setObjectName(QStringLiteral("vsb1"));
    // The minimum is 1, so the scroll bar's value is the recipe line shown by the first label.
    vsb1->setMinimum(1);
    vsb1->setVisible(false);
    keepRoomWhenHidden(vsb1);
    row->addWidget(vsb1);
}

int WriteIngredientLines(const IngredientLabels &labels, QScrollBar *vsb1, const RecipeLines &lines, int n)
{
    int k;
    // Thirteen or more lines switch to scrolling. For example, with 20 lines the maximum is 10 and
    // each step moves the view by one line.
    if (n >= 13) {
        for (k = 1; k <= 12; ++k) {
            labels[k]->setVisible(true);
            labels[k]->setText(lines.ingredientLine[k]);
        }
        vsb1->setMaximum(n - 10);
        vsb1->setPageStep(1);
        vsb1->setValue(1);
        vsb1->setVisible(true);
    } else {
        for (k = 1; k <= n; ++k) {
            labels[k]->setVisible(true);
            labels[k]->setText(lines.ingredientLine[k]);
            if (lines.lineChanged[k])
                SetIngredientRed(labels[k], true);
        }
        vsb1->setVisible(false);
    }
    // k is one past the last label written. It is n+1 when all lines fit, 13 when scrolling, and 1
    // for an empty recipe.
    return k;
}

void SetIngredientRed(QLabel *label, bool red)
{
    QPalette p = label->palette();
    // The normal colour comes from the top-level window's palette, and only WindowText is
    // replaced. Other palette settings on the label stay as they are.
    p.setColor(QPalette::WindowText, red ? QColor(Qt::red) : label->window()->palette().color(QPalette::WindowText));
    label->setPalette(p);
}

int ShownRecipeLine(const Catalogue &cat, int id, const QScrollBar *vsb1, int label)
{
    const int line = !vsb1->isHidden() ? vsb1->value() + label - 1 : label;
    // Returns 0 for a line below 1 or past either the recipe's line count or kMaxLines.
    return line >= 1 && line <= cat.gNumIngr[id] && line <= kMaxLines ? line : 0;
}

void MultiplierBoxFocus(QLineEdit *box, QEvent::Type type, const Catalogue &cat, int pos)
{
    // The zero-delay single shot runs selectAll after the focus change has been fully handled. A
    // click that places the cursor would otherwise clear the selection at once.
    if (type == QEvent::FocusIn)
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    else if (type == QEvent::FocusOut && !UsableMultiplier(box->text(), cat, pos))
        box->setText(QStringLiteral("1"));
}
