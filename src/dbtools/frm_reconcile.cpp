/*
 * A window that re-points each ingredient line of an entree at a catalogue record. The top row
 * chooses the entree with a list, step buttons and a counter. Below it, up to kMaxLines rows each
 * show the line's stored text, its record ID, an editable name list and a line-number box.
 * EntreePos holds the shown entree's list position, and SpiceLists decides which range the shared
 * name model m_names draws from. showEntree resets every row and fills each stored line through
 * reconcile::showLine. Choosing a name calls reconcile::repoint and reads the line back to see
 * whether it took. shownName keeps each row's shown text, so a name that is typed but not chosen
 * is put back.
 */
#include "frm_reconcile.h"
#include "reconcile.h"
#include "app/entry_list_model.h"
#include "app/window_layout.h"
#include "catalogue/state.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Each entry pairs the name of the record at gAlphaID[p] with its list position p. The selection
// handlers read that position back through itemData. When last is below first, the list is empty.
EntryList namesByPosition(const Catalogue &cat, int first, int last)
{
    EntryList out;
    out.reserve(size_t(std::max(0, last - first + 1)));
    for (int p = first; p <= last; ++p)
        out.push_back({cat.gName[size_t(cat.gAlphaID[size_t(p)])], int16_t(p)});
    return out;
}

// A name list that shows any text (a line's current name need not be one
// of the list's entries) and never adds what is typed.
QComboBox *nameCombo(QWidget *parent, const QString &name, EntryListModel *model)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setModel(model); // first: the line's completer is then made on it once
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    SizeToContentsLength(c, 28);
    return c;
}
} // namespace

frmReconcile::frmReconcile(AppState &state) : Form(state, FormId::Reconcile)
{
    setWindowTitle(QStringLiteral("Form1"));
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);

    m_entrees = new EntryListModel(this);
    m_names = new EntryListModel(this);

    auto *top = new QHBoxLayout;
    cboEntree = new QComboBox(central);
    cboEntree->setObjectName(QStringLiteral("cboEntree"));
    cboEntree->setPlaceholderText(QStringLiteral("Select Entree from list"));
    SizeToContentsLength(cboEntree, 30);
    cboEntree->setModel(m_entrees);
    top->addWidget(cboEntree, 1);
    txtCounter = new QLineEdit(central);
    txtCounter->setObjectName(QStringLiteral("txtCounter"));
    txtCounter->setReadOnly(true);
    // Room for the longest counter text, so that no count is cut off.
    fitTextBox(txtCounter, QStringLiteral("Entree %1 out of %1").arg(kLastEntreePosMax - 10000));
    top->addWidget(txtCounter);
    const std::pair<const char *, const char *> steps[] = {
        {"cmdFirst", "<<"}, {"cmdPrevious", "<"}, {"cmdNext", ">"}, {"cmdLast", ">>"}};
    for (const auto &[name, caption] : steps) {
        auto *b = new QPushButton(QString::fromLatin1(caption), central);
        b->setObjectName(QString::fromLatin1(name));
        const QString n = QString::fromLatin1(name);
        // The name is compared when the button is clicked. Next and Previous stop at the ends
        // rather than wrap: at the last entree, ">" passes EntreePos unchanged, so the same entree
        // is only redrawn.
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (n == u"cmdFirst")
                onStep(kFirstEntreePos);
            else if (n == u"cmdLast")
                onStep(st.cat.gLastEntreePos);
            else if (n == u"cmdNext")
                onStep(EntreePos < st.cat.gLastEntreePos ? EntreePos + 1 : EntreePos);
            else
                onStep(EntreePos > kFirstEntreePos ? EntreePos - 1 : EntreePos);
        });
        top->addWidget(b);
    }
    auto *cmdRecipe = new QPushButton(QStringLiteral("Recipe"), central);
    cmdRecipe->setObjectName(QStringLiteral("cmdRecipe"));
    connect(cmdRecipe, &QPushButton::clicked, this, &frmReconcile::onRecipe);
    top->addWidget(cmdRecipe);
    auto *cmdMain = new QPushButton(QStringLiteral("Main Menu"), central);
    cmdMain->setObjectName(QStringLiteral("cmdMain"));
    connect(cmdMain, &QPushButton::clicked, this, &frmReconcile::onMain);
    top->addWidget(cmdMain);
    outer->addLayout(top);

    auto *rows = new QWidget;
    auto *grid = new QGridLayout(rows);
    const char *headings[] = {"Ingredient Name", "ID", "ID", "Line #"};
    for (int c = 0; c < 4; ++c) {
        auto *h = new QLabel(QString::fromLatin1(headings[c]), rows);
        h->setObjectName(QStringLiteral("lblHeading(%1)").arg(c));
        grid->addWidget(h, 0, c);
    }
    for (int k = 1; k <= kMaxLines; ++k) {
        lblName[size_t(k)] = new QLabel(rows);
        lblName[size_t(k)]->setObjectName(QStringLiteral("lblName(%1)").arg(k));
        lblIDNum[size_t(k)] = new QLabel(rows);
        lblIDNum[size_t(k)]->setObjectName(QStringLiteral("lblIDNum(%1)").arg(k));
        cboName[size_t(k)] = nameCombo(rows, QStringLiteral("cboName(%1)").arg(k), m_names);
        txtNewID[size_t(k)] = new QLineEdit(rows);
        txtNewID[size_t(k)]->setObjectName(QStringLiteral("txtNewID(%1)").arg(k));
        QLineEdit *box = txtNewID[size_t(k)];
        // After every change, including one made by setText, the whole text is selected, so the
        // next keystroke replaces it.
        connect(box, &QLineEdit::textChanged, box, [box] { box->selectAll(); });
        connect(cboName[size_t(k)], &QComboBox::activated, this, [this, k](int i) { onNameChosen(k, i); });
        // Enter on a name the list holds chooses it (activated comes first);
        // leaving the box or Enter on any other text ends here.
        connect(cboName[size_t(k)]->lineEdit(), &QLineEdit::editingFinished, this, [this, k] { onNameEdited(k); });
        grid->addWidget(lblName[size_t(k)], k, 0);
        grid->addWidget(lblIDNum[size_t(k)], k, 1);
        grid->addWidget(cboName[size_t(k)], k, 2);
        grid->addWidget(txtNewID[size_t(k)], k, 3);
    }
    // The columns keep their places whatever IDs an entree holds and whether
    // or not any name list is shown.
    lblIDNum[1]->setText(QStringLiteral("30000"));
    grid->setColumnMinimumWidth(1, lblIDNum[1]->sizeHint().width() + lblIDNum[1]->fontMetrics().averageCharWidth());
    grid->setColumnMinimumWidth(2, cboName[1]->sizeHint().width());
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(2, 2);
    grid->setRowStretch(kMaxLines + 1, 1); // rows stay at the top
    auto *scroll = new QScrollArea(central);
    scroll->setWidgetResizable(true);
    scroll->setWidget(rows);
    outer->addWidget(scroll, 1);
    setCentralWidget(central);
    // Opens tall enough for all 24 rows where the screen has room (the rows
    // scroll otherwise).
    const int rowHeight = cboName[1]->sizeHint().height() + std::max(0, grid->verticalSpacing());
    const QMargins m = outer->contentsMargins();
    // The count of kMaxLines + 1 rows covers the heading row as well as the 24 lines.
    const int tall = top->sizeHint().height() + rowHeight * (kMaxLines + 1) + 3 * (m.top() + m.bottom());
    const int wide = rows->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() +
                     2 * scroll->frameWidth() + m.left() + m.right();
    resize(std::max(wide, sizeHint().width()), tall); // the first showing fits it to the screen

    connect(cboEntree, &QComboBox::activated, this, &frmReconcile::onEntreeChosen);

    // Load: the entrees and, in every name list, the ingredients.
    SpiceLists = false;
    m_entrees->setEntries(namesByPosition(st.cat, kFirstEntreePos, st.cat.gLastEntreePos));
    fillNameLists(kFirstIngrPos, st.cat.gLastIngrPos);
    EntreePos = kFirstEntreePos;
    showEntree(EntreePos);
}

// All rows share m_names, so this changes every row's name list at once.
void frmReconcile::fillNameLists(int first, int last)
{
    m_names->setEntries(namesByPosition(st.cat, first, last));
}

void frmReconcile::showEntree(int position)
{
    const Catalogue &cat = st.cat;
    const int id = cat.gAlphaID[size_t(position)];
    // A position past the last entree leaves the list with no selection. The counter drops 10000
    // from positions: position 10003 with gLastEntreePos 10012 reads "Entree 3 out of 12".
    cboEntree->setCurrentIndex(position <= cat.gLastEntreePos ? position - kFirstEntreePos : -1);
    txtCounter->setText(QStringLiteral("Entree %1 out of %2").arg(position - 10000).arg(cat.gLastEntreePos - 10000));
    for (int k = 1; k <= kMaxLines; ++k) {
        lblIDNum[size_t(k)]->setText(QStringLiteral("0"));
        txtNewID[size_t(k)]->setText(QStringLiteral("0"));
        cboName[size_t(k)]->setCurrentIndex(-1);
        cboName[size_t(k)]->setEditText(QString());
        shownName[size_t(k)].clear();
        for (QWidget *w : {static_cast<QWidget *>(lblName[size_t(k)]), static_cast<QWidget *>(cboName[size_t(k)]),
                           static_cast<QWidget *>(lblIDNum[size_t(k)]), static_cast<QWidget *>(txtNewID[size_t(k)])})
            w->hide();
    }
    // Rows above the entree's line count stay hidden after the reset above. A count of 0 or less
    // shows no row.
    const int lines = std::min<int>(cat.gNumIngr[size_t(id)], kMaxLines);
    for (int k = 1; k <= lines; ++k)
        showLine(id, k);
}

void frmReconcile::showLine(int id, int k)
{
    const reconcile::LineView v = reconcile::showLine(st.cat, id, k, SpiceLists);
    lblName[size_t(k)]->setText(st.cat.gEntreeIngr(id, k, 3));
    lblIDNum[size_t(k)]->setText(v.idText);
    txtNewID[size_t(k)]->setText(v.lineNumber);
    cboName[size_t(k)]->setEditText(v.name);
    shownName[size_t(k)] = v.name;
    lblName[size_t(k)]->show();
    lblIDNum[size_t(k)]->show();
    txtNewID[size_t(k)]->show();
    // The name list appears only when reconcile::showLine says so; the other three widgets are
    // always shown for a stored line.
    cboName[size_t(k)]->setVisible(v.listShown);
}

void frmReconcile::onEntreeChosen(int index)
{
    EntreePos = cboEntree->itemData(index).toInt();
    showEntree(EntreePos);
}

void frmReconcile::onStep(int position)
{
    EntreePos = position;
    showEntree(EntreePos);
}

void frmReconcile::onRecipe()
{
    // From here on, showLine passes true to reconcile::showLine, and the name lists hold the spice
    // range instead of the ingredients.
    SpiceLists = true;
    fillNameLists(kFirstSpicePos, st.cat.gLastSpicePos);
    showEntree(EntreePos);
}

void frmReconcile::onNameChosen(int line, int index)
{
    const Catalogue &cat = st.cat;
    const int id = cat.gAlphaID[size_t(EntreePos)];
    const int pos = cboName[size_t(line)]->itemData(index).toInt();
    const int newID = cat.gAlphaID[size_t(pos)];
    // The ID label shows the chosen record before the change is tried. A refused change is
    // corrected by showLine below.
    lblIDNum[size_t(line)]->setText(QString::number(newID));
    const QString failure = reconcile::repoint(st, id, line, newID);
    // The message is shown, but the read-back below decides what the row shows.
    if (!failure.isEmpty())
        st.dialogs.message(failure);
    if (cat.gEntreeIngr.item(id, line) != newID) {
        // Not taken (another program changed the lines): the line
        // shows what it holds.
        showLine(id, line);
        return;
    }
    // A position of 0 leaves the line-number box and name as they are. Otherwise both follow the
    // record's list position.
    if (const int p = reconcile::ingredientPos(cat, newID)) {
        txtNewID[size_t(line)]->setText(QString::number(p));
        cboName[size_t(line)]->setEditText(cat.gName[size_t(cat.gAlphaID[size_t(p)])]);
    }
    // Records the accepted name so that onNameEdited keeps it.
    shownName[size_t(line)] = cboName[size_t(line)]->currentText();
}

// Text typed but never chosen from the list is reverted to the last name shown, so the box never
// shows a name the line does not hold.
void frmReconcile::onNameEdited(int line)
{
    QComboBox *c = cboName[size_t(line)];
    if (c->currentText() != shownName[size_t(line)])
        c->setEditText(shownName[size_t(line)]);
}

void frmReconcile::onMain() { returnToMainMenu(); }

// Closing the window takes the same path as the Main Menu button.
void frmReconcile::closeBox() { onMain(); }
