#pragma once
// "Synchronize Data Bases": merges "update.mdb" from the program folder into
// the own database, tells what was added and ends the program so that the
// next start loads the new records.
#include "app/form.h"

class frmSynch : public Form {
    Q_OBJECT
public:
    explicit frmSynch(AppState &st);

protected:
    void closeBox() override;

private:
    void onSynch(int index);
};
