/*
 * Runs the spice editor window: a hidden neutral choice and two visible ones (add, edit) decide
 * which frames show. Picking an existing spice loads its name and sodium into the boxes and lists
 * the entrees that use it. boxChanged enables Enter through spice::canEnter. save checks the boxes
 * with spice::check and marks the faulty box; it then either saves an edit, passing the used-in
 * entrees to be recomputed, or adds a spice and appends it to the list. SpiceSaveFailed links save
 * to leaveSpice, which the choice buttons, the list and the close box call before leaving an edit.
 */
#include "frm_add_spice.h"
#include "spice_logic.h"
#include "app/entry_list_model.h"
#include "app/help_menu.h"
#include "app/window_layout.h"
#include "entree_editor/recipe_math.h"
#include "catalogue/messages.h"
#include "catalogue/state.h"
#include "platform/db.h"
#include "platform/numbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

namespace {
// Background for a box that a refused save blames.
const QColor kLightOrange(255, 192, 128);

// Turning a mark on paints the base colour onto a copy of the widget's palette; turning it off
// gives the widget a default QPalette, dropping any palette it had before.
void mark(QWidget *w, bool on)
{
    if (!on) {
        w->setPalette(QPalette());
        return;
    }
    QPalette p = w->palette();
    p.setColor(QPalette::Base, kLightOrange);
    w->setPalette(p);
}
} // namespace

frmAddSpice::frmAddSpice(AppState &state) : Form(state, FormId::AddSpice)
{
    setWindowTitle(QStringLiteral("Add or Edit a Spice"));
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    label1 = new QLabel(central);
    label1->setObjectName(QStringLiteral("label1"));
    outer->addWidget(label1);

    auto *select = new QGroupBox(QStringLiteral("Select One"), central);
    auto *selLay = new QVBoxLayout(select);
    // Index 0 is the neutral choice with no caption, 1 adds and 2 edits; these are the values
    // SpiceChoice takes.
    const char *captions[] = {"", "Add a new spice", "Edit an existing spice"};
    for (int i = 0; i < 3; ++i) {
        optAddEdit[size_t(i)] = new QRadioButton(QString::fromLatin1(captions[i]), select);
        optAddEdit[size_t(i)]->setObjectName(QStringLiteral("optAddEdit(%1)").arg(i));
        connect(optAddEdit[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            // By now the click has already checked button i. Re-checking the current choice keeps
            // it shown if leaveSpice refuses; choose(i) checks i only once leaving succeeded.
            optAddEdit[size_t(SpiceChoice)]->setChecked(true); // until the spice shown is left
            if (leaveSpice())
                choose(i);
        });
        selLay->addWidget(optAddEdit[size_t(i)]);
    }
    optAddEdit[0]->setVisible(false); // the neutral choice is chosen by the window only
    outer->addWidget(select);

    fraShowAll = new QGroupBox(central);
    fraShowAll->setObjectName(QStringLiteral("fraShowAll"));
    auto *allLay = new QVBoxLayout(fraShowAll);
    cboExisting = new QComboBox(fraShowAll);
    cboExisting->setObjectName(QStringLiteral("cboExisting"));
    // Each entry carries its alphabetical position as data, read back through Qt::UserRole when a
    // spice is picked.
    cboExisting->setModel(new EntryListModel(cboExisting));
    // Wide enough for its prompts and for long spice names, without
    // measuring every spice when the window opens.
    SizeToContentsLength(cboExisting, int(std::strlen("View all existing spices (make sure you are not duplicating)")));
    allLay->addWidget(cboExisting);
    outer->addWidget(fraShowAll);
    cboUsedIn = new QComboBox(central);
    cboUsedIn->setObjectName(QStringLiteral("cboUsedIn"));
    cboUsedIn->setModel(new EntryListModel(cboUsedIn));
    outer->addWidget(cboUsedIn);

    fraSpice = new QGroupBox(central);
    fraSpice->setObjectName(QStringLiteral("fraSpice"));
    auto *spLay = new QGridLayout(fraSpice);
    spLay->addWidget(new QLabel(QStringLiteral("Type in Name"), fraSpice), 0, 0);
    Text1 = new QLineEdit(fraSpice);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumWidth(Text1->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 32);
    spLay->addWidget(Text1, 0, 1);
    spLay->addWidget(new QLabel(QStringLiteral("Sodium Content (mg per tsp)"), fraSpice), 1, 0);
    txtSodium = new QLineEdit(fraSpice);
    txtSodium->setObjectName(QStringLiteral("txtSodium"));
    spLay->addWidget(txtSodium, 1, 1);
    outer->addWidget(fraSpice);

    auto *buttons = new QHBoxLayout;
    cmdEnter = new QPushButton(QStringLiteral("Enter"), central);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    cmdCancel = new QPushButton(QStringLiteral(" Return to Main Menu"), central);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdEnter);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);
    outer->addStretch(1);
    setCentralWidget(central);

    QMenu *program = addNamedMenu("&Program", "mnu0");
    addProgramEntries(program, "mnu0", "&Close Window / Main Menu", [this] { closeWindow(); });
    QMenu *help = addNamedMenu("Help", "mnu1");
    HelpMenu(st, help, QStringLiteral("mnu1"), {HelpEntry::document("Help: How to add or edit a spice", "help11.pdf")});

    connect(cboExisting, &QComboBox::activated, this, &frmAddSpice::cboExisting_Click);
    connect(Text1, &QLineEdit::textChanged, this, &frmAddSpice::boxChanged);
    connect(txtSodium, &QLineEdit::textChanged, this, &frmAddSpice::boxChanged);
    connect(cmdEnter, &QPushButton::clicked, this, &frmAddSpice::cmdEnter_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddSpice::cmdCancel_Click);

    // What the choices show keeps its room from the start, so that the
    // window keeps its size and its buttons stay where they are.
    for (QWidget *w : {static_cast<QWidget *>(fraShowAll), static_cast<QWidget *>(cboUsedIn),
                       static_cast<QWidget *>(fraSpice), static_cast<QWidget *>(cmdEnter)})
        keepRoomWhenHidden(w);

    // Load.
    label1->setText(QStringLiteral("Add or edit a spice or extract"));
    EntryList spices;
    // Lists spices in alphabetical order: position p is the entry's data, and gAlphaID maps it to
    // the catalogue id whose name is shown.
    for (int p = kFirstSpicePos; p <= st.cat.gLastSpicePos; ++p)
        spices.push_back({st.cat.gName[size_t(st.cat.gAlphaID[size_t(p)])], int16_t(p)});
    static_cast<EntryListModel *>(cboExisting->model())->setEntries(std::move(spices));
    // The window opens on the neutral state: only the choices and the return button show.
    SpiceSaveFailed = false;
    fraShowAll->setVisible(false);
    fraSpice->setVisible(false);
    cmdEnter->setVisible(false);
    cboUsedIn->setVisible(false);
}

void frmAddSpice::closeBox()
{
    closeWindow();
}

void frmAddSpice::closeWindow()
{
    // Returns to the main menu only when the shown spice may be left.
    if (leaveSpice())
        returnToMainMenu();
}

bool frmAddSpice::leaveSpice()
{
    // An edit whose save was refused is saved again before it is left
    // ("Cancel" drops it). Refused again, the user chooses between leaving
    // it unsaved and staying with what was typed. While it is saved and
    // asked about, the list points at it, as the messages speak of it.
    if (SpiceChoice != 2 || !SpiceSaveFailed)
        return true;
    // Without this, the list could still show a spice picked afterwards, not the one being saved.
    cboExisting->setCurrentIndex(cboExisting->findData(SelectedSpicePos));
    if (save())
        return true;
    // Defaults to No, so a dismissed question keeps the typed edit shown.
    if (!st.dialogs.askYesNo(QString::fromLatin1(kLeaveUnsaved).arg(QStringLiteral("spice")), Dialogs::Default::No))
        return false;
    // Left unsaved: nothing was written; the way out shows what it leads to.
    SpiceSaveFailed = false;
    // The caller then replaces what the boxes show, so the marks of the refusal go too.
    mark(Text1, false);
    mark(txtSodium, false);
    return true;
}

void frmAddSpice::Clear()
{
    Text1->clear();
    txtSodium->clear();
    mark(Text1, false);
    mark(txtSodium, false);
}

void frmAddSpice::choose(int index)
{
    optAddEdit[size_t(index)]->setChecked(true);
    optAddEdit_Click(index);
}

void frmAddSpice::optAddEdit_Click(int index)
{
    SpiceChoice = index;
    // A refused edit is dropped here, so leaveSpice must run before this.
    SpiceSaveFailed = false; // what was typed is dropped
    Text1->clear();
    txtSodium->clear();
    // The used-in list belongs to the spice picked for editing.
    static_cast<EntryListModel *>(cboUsedIn->model())->clear();
    cboUsedIn->setVisible(false);
    if (index == 0) {
        cmdCancel->setVisible(false);
        fraShowAll->setVisible(false);
        fraSpice->setVisible(false);
        return;
    }
    cmdCancel->setVisible(true);
    fraShowAll->setVisible(true);
    // With no current item the placeholder set below shows.
    cboExisting->setCurrentIndex(-1);
    if (index == 1) {
        cmdEnter->setText(QStringLiteral("Enter New Spice"));
        cboExisting->setPlaceholderText(QStringLiteral("View all existing spices (make sure you are not duplicating)"));
        fraSpice->setVisible(true);
    } else {
        cmdEnter->setText(QStringLiteral("Update Spice"));
        cboExisting->setPlaceholderText(QStringLiteral("Select a spice to edit"));
        fraSpice->setVisible(false);
    }
    cmdEnter->setVisible(true);
    cmdCancel->setText(QStringLiteral("Cancel"));
    // Disables Enter for the empty boxes; canEnter gets whether this is an edit.
    boxChanged(); // the boxes are empty: nothing to enter yet
}

void frmAddSpice::cboExisting_Click(int index)
{
    // While adding, the list is only for viewing existing names, so a pick loads nothing; index -1
    // (no item) is ignored.
    if (SpiceChoice == 1 || index < 0)
        return;
    if (!leaveSpice())
        return;
    // leaveSpice may have pointed the list back at the previous spice, so the new pick is set
    // again.
    cboExisting->setCurrentIndex(index);
    const Catalogue &c = st.cat;
    SelectedSpicePos = cboExisting->itemData(index, Qt::UserRole).toInt();
    const int s = c.gAlphaID[size_t(SelectedSpicePos)];
    PickedName = c.gName[size_t(s)];
    // The picked name and sodium, as their boxes show them, are what canEnter compares against, so
    // Enter starts disabled until a box changes.
    PickedSodium = num::str(c.gSodium[size_t(s)]);
    Text1->setText(PickedName);
    txtSodium->setText(PickedSodium);
    cmdEnter->setEnabled(false);
    // Entree ids; the list shows their names and stays hidden when no entree uses the spice.
    SpiceUsedIn = spice::usedIn(c, s);
    EntryList used;
    for (int e : SpiceUsedIn)
        used.push_back({c.gName[size_t(e)], int16_t(e)});
    static_cast<EntryListModel *>(cboUsedIn->model())->setEntries(std::move(used));
    cboUsedIn->setVisible(!SpiceUsedIn.empty());
    cboUsedIn->setCurrentIndex(-1);
    cboUsedIn->setPlaceholderText(QStringLiteral("This ingredient is used in these dishes (Click to view)"));
    fraSpice->setVisible(true);
}

void frmAddSpice::boxChanged()
{
    cmdEnter->setEnabled(spice::canEnter(SpiceChoice == 2, Text1->text(), txtSodium->text(), PickedName, PickedSodium));
}

void frmAddSpice::cmdEnter_Click()
{
    // A saved spice returns the window to the neutral choice.
    if (save())
        choose(0);
}

bool frmAddSpice::save()
{
    const QString name = Text1->text(), sodium = txtSodium->text();
    const int code = spice::check(name, sodium);
    if (code != 0) {
        st.dialogs.message(spice::message(code));
        // Codes 1 and 5 blame the name; any other nonzero code marks the sodium box instead, e.g.
        // code 3 marks txtSodium and unmarks Text1.
        const bool nameWrong = code == 1 || code == 5;
        mark(Text1, nameWrong);
        mark(txtSodium, !nameWrong);
        SpiceSaveFailed = true;
        return false;
    }
    mark(Text1, false);
    mark(txtSodium, false);
    SpiceSaveFailed = false;
    // Any choice but adding is an edit of the spice at SelectedSpicePos.
    if (SpiceChoice != 1) {
        const int s = st.cat.gAlphaID[size_t(SelectedSpicePos)];
        // The used-in list is visible only when entrees use the spice, so entrees are recomputed
        // only then and an empty list is passed otherwise.
        const bool recompute = cboUsedIn->isVisibleTo(this);
        try {
            spice::saveEdit(st, s, name, sodium, recompute ? SpiceUsedIn : std::vector<int>{});
        } catch (const recipe::TotalsRefused &r) {
            st.dialogs.message(r.message);
            SpiceSaveFailed = true;
            return false;
        } catch (const std::exception &e) {
            st.dialogs.message(db::failureText(e, QString::fromLatin1(spice::kSaveFailedMessage)));
            SpiceSaveFailed = true;
            return false;
        }
        st.dialogs.message(QStringLiteral("Database updated"));
        // SpiceUsedIn.size() entrees were recomputed, e.g. three entrees give "The 3 entree(s)…".
        if (recompute)
            st.dialogs.message(QStringLiteral("The %1 entree(s) that use this spice (listed in box above) have been "
                                              "updated.")
                                   .arg(SpiceUsedIn.size()));
    } else {
        int id = 0;
        try {
            id = spice::addSpice(st, name, sodium);
        } catch (const db::Error &e) {
            // The catalogue-full message is shown bare; other database errors get the failure
            // text.
            st.dialogs.message(e.message() == QString::fromLatin1(spice::kFullMessage)
                                   ? e.message()
                                   : db::failureText(e, QString::fromLatin1(spice::kSaveFailedMessage)));
            SpiceSaveFailed = true;
            return false;
        } catch (const std::exception &) {
            st.dialogs.message(QString::fromLatin1(spice::kSaveFailedMessage));
            SpiceSaveFailed = true;
            return false;
        }
        auto *model = static_cast<EntryListModel *>(cboExisting->model());
        EntryList entries = model->entries();
        // The new spice is appended at the end of the list rather than sorted in, with its
        // alphabetical position as its data.
        entries.push_back({name, st.cat.gAlphaPos[size_t(id)]});
        model->setEntries(std::move(entries));
        // Also clears marks left by earlier refusals.
        Clear();
        st.dialogs.message(name + QStringLiteral(" added to database"));
    }
    return true;
}

void frmAddSpice::cmdCancel_Click()
{
    // Away from the neutral choice, Cancel goes back to it without calling leaveSpice, so an edit
    // whose save was refused is dropped; from the neutral choice it returns to the main menu.
    if (SpiceChoice != 0) {
        choose(0);
        return;
    }
    returnToMainMenu();
}
