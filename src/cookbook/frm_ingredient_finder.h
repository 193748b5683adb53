#pragma once
// The ingredient finder: lists every entree line that uses one ingredient
// in "ingredientfinder.csv" in the program folder and opens it.
#include "app/form.h"

#include <cstdint>

class QComboBox;

class frmIngredientFinder : public Form {
    Q_OBJECT
public:
    explicit frmIngredientFinder(AppState &st);

protected:
    void closeBox() override;

private:
    void cboSingle_Click(int index);
    void cmdEnter_Click();
    void mnu0_Click(int index);

    int16_t chosenID = 0; // the picked ingredient's record ID
    QComboBox *cboSingle = nullptr;
};
