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

// One food slot's data as a planner window keeps it beside the slot's
// controls: list position, selector (1 single food, 2 entree), perm serving
// (the divisor of the slot's servings in the totals) and item name.
struct FoodSlotData {
    int16_t pos = 0;
    int16_t kind = 0;
    float permServing = 0;
    QString name;
    // The name a caption rebuilt for a new amount begins with, where the
    // window keeps the one the caption was filled with (a food's list name
    // beside its full item name); empty: the item name.
    QString captionName;
};

// The hand-over buffer through which one planner fills another planner's
// rows: row k stands for row k of the target window (1..50).
struct HandOverBuffer {
    std::array<std::array<int16_t, 4>, 51> gHandItem{};  // [k][1] position, [k][2] selector
    std::array<std::array<QString, 3>, 51> gHandName{};  // [k][1] item name
    std::array<std::array<float, 3>, 51> gHandServing{}; // [k][1] perm serving, [k][2] servings
    bool gImporting = false;                             // a hand-over is filling a target window
    int16_t gGroceryDays = 0;                            // days of a daily-planner export
    // The grocery planner's rows: list position of each row's item (1..60),
    // read by the exporting planners to find a row that holds an item.
    std::array<int16_t, 201> gGroceryItem{};
};

// The saved meal plans ("Custom Menus") as read at the daily planner's load:
// plans 1..gMenuCount, slots 1..27 (element 0 of each unused).
struct SavedMealPlans {
    static constexpr int kMaxPlans = 100;
    static constexpr int kSlots = 27;
    template <typename T> using PerPlan = std::array<std::array<T, kSlots + 1>, kMaxPlans + 1>;
    std::array<QString, kMaxPlans + 1> gMenuTitle;
    PerPlan<int16_t> gMenuTarget{}, gMenuSelector{}, gMenuCheckbox{};
    PerPlan<QString> gMenuName{};
    PerPlan<float> gMenuServing{}, gMenuPermServing{};
    int16_t gMenuCount = 0;
};

// What the daily planner window keeps across a close and a reopening within
// one run: the slots' data (the slots themselves are emptied on close).
struct DailyPlannerMemory {
    std::array<FoodSlotData, 28> slot{};   // 1..27
    std::array<int16_t, 28> slotTicked{};  // last recorded tick of each slot
    int16_t currentSlot = 0;
};

// The week plan of the weekly planner, held in memory for the run: per
// meal type 1..5 up to seven saved meals (entries 1..7), each of up to seven
// items 1..7. Index 0 of every dimension holds nothing. A saved meal is
// present when gWeekUsed; its items are 1..gWeekItemCount, in slot order,
// and its name is their names joined with ", ". The days of one meal type
// add up to 7 at most.
struct WeekPlan {
    template <typename T> using PerMeal = std::array<std::array<T, 8>, 6>;
    template <typename T> using PerItem = std::array<std::array<std::array<T, 8>, 8>, 6>;
    PerMeal<bool> gWeekUsed{};
    PerMeal<int16_t> gWeekDays{};
    PerMeal<QString> gWeekMealName{};
    PerMeal<int16_t> gWeekItemCount{};
    PerItem<int16_t> gWeekItem{};         // list position, 0 = no item
    PerItem<int16_t> gWeekItemKind{};     // 1 single food, 2 entree
    PerItem<float> gWeekItemAmount{};     // perm serving of the slot it came from
    PerItem<QString> gWeekItemName{};
    PerItem<float> gWeekItemServings{};
    bool gWeekFilling = false;            // the weekly window writes its own day boxes
    bool gWeekChanged = false;            // the daily planner's export is writing the week
};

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

    // Planner hand-overs, saved meal plans and the daily planner's memory.
    HandOverBuffer hand;
    SavedMealPlans plans;
    DailyPlannerMemory daily;
    WeekPlan week;

    // Services.
    Dialogs &dialogs;
    Shell &shell;
    WorkbookOutput output;
    WindowHost *host = nullptr;       // set by the program (and window tests)
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // Whether a folder lies on a network disk (db::onNetworkDisk).
    std::function<bool(const QString &folder)> onNetworkDisk;

    QString dbPath() const { return gAppPath + QStringLiteral("ingredient.mdb"); }
};
