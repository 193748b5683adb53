#pragma once
// "Download Online Updates": hands the update page to the desktop's web
// browser as it opens and shows the page's address. The main menu stays
// open; while this window is open the main menu only raises it.
#include "app/form.h"

class QLabel;

class frmWWW : public Form {
    Q_OBJECT
public:
    explicit frmWWW(AppState &st);
    // The update page's address (a build setting).
    static QString address();

private:
    // Hands the page to the browser; a failure, which may come a moment
    // later, is told with its reason, and the window then no longer says
    // the page was opened.
    void openPage(const QString &url);

    QLabel *lblIntro = nullptr;
};
