#pragma once
// The spice editor window: add a spice or extract, or edit the name and
// sodium of an existing one (which recomputes the sodium of every entree
// that uses it). The logic lives in spice_logic.h.
#include "app/form.h"

#include <array>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmAddSpice : public Form {
    Q_OBJECT
public:
    explicit frmAddSpice(AppState &st);
    bool saveFailed() const { return SpiceSaveFailed; }

protected:
    // The close box runs the menu's "Close Window / Main Menu".
    void closeBox() override;

private:
    void optAddEdit_Click(int index);
    void cboExisting_Click(int index);
    void boxChanged();
    void cmdEnter_Click();
    // Saves the spice as the boxes hold it (an edit or an addition); false
    // when refused, with the refusal shown and the boxes kept.
    bool save();
    // Whether the shown spice may be left: an edit whose save was refused
    // is saved first; refused again, it stays shown unless the user
    // chooses to leave it unsaved.
    bool leaveSpice();
    void closeWindow();
    void cmdCancel_Click();
    void Clear();
    void choose(int index);

    int SpiceChoice = 0;
    int SelectedSpicePos = 0;
    QString PickedName;
    QString PickedSodium; // the sodium as its box showed it
    std::vector<int> SpiceUsedIn;
    bool SpiceSaveFailed = false; // the last save of what the boxes hold was refused

    QLineEdit *Text1 = nullptr, *txtSodium = nullptr;
    std::array<QRadioButton *, 3> optAddEdit{};
    QComboBox *cboExisting = nullptr, *cboUsedIn = nullptr;
    QGroupBox *fraSpice = nullptr, *fraShowAll = nullptr;
    QPushButton *cmdEnter = nullptr, *cmdCancel = nullptr;
    QLabel *label1 = nullptr;
};
