#pragma once
// The program's shared state: the catalogue, the settings record, the
// window bookkeeping flags and the services every window reaches (message
// boxes, the desktop opener, the workbook output). The program makes one at
// start; each test makes a fresh one.
#include "catalogue.h"
#include "textproc.h"
#include "platform/dialogs.h"
#include "platform/output.h"
#include "platform/shell.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class WindowHost;

class AppState {
public:
    // appPath: the program folder, where "ingredient.mdb" and the help
    // documents lie.
    AppState(Dialogs &dialogs, Shell &shell, const QString &appPath);
    AppState(const AppState &) = delete;
    AppState &operator=(const AppState &) = delete;

    Catalogue cat;

    // Start-up.
    bool gStarted = false;
    QString gAppPath;                 // with a trailing "/"
    std::array<int16_t, 13> gDaysInMonth{};
    bool gVideoHintShown = false;
    std::array<int16_t, 4> gIDBase{0, 5000, 15000, 26000};
    int16_t gNumEntreeCats = 0;

    // Settings record ("WhoAmI").
    QString gUserName;
    bool gVideo = false;
    QString gCD;
    int gSettingsID = 1;              // the settings row the loader read
    bool isDeveloper() const { return gUserName == developerName(); }
    static QString developerName();

    // Window bookkeeping.
    std::array<bool, 5> gWindowOpen{}; // 1 comparison, 2 daily, 3 grocery, 4 weekly
    bool gRecipeFromPlanner = false;
    int16_t gRecipePos = 0;            // list position the cookbook opens on
    bool gEditEntreeCaller = false;
    bool gTHRFromYou = false;
    int16_t gSpiceMode = 0;
    bool gHandOverBusy = false;
    bool anyPlannerOpenBut(int k) const;

    // Services.
    Dialogs &dialogs;
    Shell &shell;
    WorkbookOutput output;
    WindowHost *host = nullptr;       // set by the program (and window tests)
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    QString dbPath() const { return gAppPath + QStringLiteral("ingredient.mdb"); }
    int32_t daysSince(int month, int day, int year) const { return DaysSince(month, day, year, today()); }
};
