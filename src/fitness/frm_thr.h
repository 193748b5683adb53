#pragma once
// The target heart rate calculator: the range for the age typed, worked out
// again at every change of the age box. Opened modeless from the main menu,
// or modal from the weight-loss calculator (the flag gTHRFromYou tells which).
#include "app/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmTHR : public Form {
    Q_OBJECT
public:
    explicit frmTHR(AppState &st);

protected:
    // The close box runs the main-menu command. It is queued: a window
    // cannot be closed from inside the close request that is being refused.
    void closeBox() override;

private:
    void onAgeChanged(const QString &text);
    void onMainMenu();

    QLineEdit *txtAge = nullptr;
    QLabel *lblMin = nullptr;
    QLabel *lblMax = nullptr;
    QPushButton *cmdMainMenu = nullptr;
};
