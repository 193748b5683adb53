#pragma once
// The developer's reconciliation of entree lines: steps through the entrees
// and re-points each line to an ingredient or spice record chosen from a
// name list; each choice is stored at once.
#include "app/form.h"
#include "catalogue/catalogue.h"

#include <array>

class EntryListModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmReconcile : public Form {
    Q_OBJECT
public:
    explicit frmReconcile(AppState &st);

protected:
    void closeBox() override;

private:
    void showEntree(int position);
    void onEntreeChosen(int index);
    void onStep(int position);
    void onRecipe();
    void onNameChosen(int line, int index);
    void onNameEdited(int line);
    // Line k of entree id as the catalogue holds it.
    void showLine(int id, int k);
    void onMain();
    void fillNameLists(int first, int last);

    int EntreePos = kFirstEntreePos;
    bool SpiceLists = false;

    EntryListModel *m_entrees = nullptr;
    EntryListModel *m_names = nullptr; // shared by the 24 name lists
    QComboBox *cboEntree = nullptr;
    QLineEdit *txtCounter = nullptr;
    std::array<QLabel *, kMaxLines + 1> lblName{}, lblIDNum{};
    std::array<QComboBox *, kMaxLines + 1> cboName{};
    std::array<QLineEdit *, kMaxLines + 1> txtNewID{};
    // The name each line's list shows for the line as stored (or as just
    // re-pointed): what a typed name that chooses nothing goes back to.
    std::array<QString, kMaxLines + 1> shownName{};
};
