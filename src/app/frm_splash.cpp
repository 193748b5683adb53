/*
 * Builds and runs the main menu: a large title, five headed columns of tool buttons laid out from
 * a static table, two hidden extra buttons, and the Programs and Help menus. Every button reports
 * its object name to onButton, which maps the name to a window shown through the host. Most tools
 * go through openTool, which shows the window, marks a planner slot in gWindowOpen and closes the
 * menu. The constructor runs buildWindow and then load; load resets shared flags, offers the help
 * videos and may open the CD-drive chooser.
 */
#include "frm_splash.h"
#include "help_menu.h"
#include "startup.h"
#include "window_host.h"
#include "window_layout.h"
#include "catalogue/state.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One tool button. Its name is both its object name and the key that onButton dispatches on and
// m_buttons stores it under; its form decides whether the button is enabled.
struct ButtonSpec {
    const char *name;
    const char *caption;
    FormId form;
};
// One grid column: a heading named Label4(labelIndex) in row 0, with its buttons below it from row
// 1. labelIndex is independent of the column's position, so the first column's heading is
// Label4(4).
struct Column {
    int labelIndex;
    const char *heading;
    std::vector<ButtonSpec> buttons;
};
const std::vector<Column> &columns()
{
    // Built once, on the first call. The order of this table is the left-to-right order of the
    // grid columns.
    static const std::vector<Column> c = {
        {4, "Cooking Tools",
         {{"cmdCookbook", "View Cookbook", FormId::Cookbook},
          {"cmdIngredientFinder", "Ingredient Finder", FormId::IngredientFinder},
          {"cmdMultiTask", "Multi-Task", FormId::MultiTask}}},
        {2, "Meal-Planning Tools",
         {{"cmdCompare", "Comparison Planner", FormId::Compare},
          {"cmdLoad", "Daily Meal Planner", FormId::MealPlanner},
          {"cmdWeekly", "Weekly Meal Planner", FormId::Weekly},
          {"cmdGrocery", "Grocery Planner", FormId::Grocery}}},
        {0, "Add or Edit",
         {{"cmdEditEntree", "Add or Edit an Entree", FormId::MainEdit},
          {"cmdAddIngredient", "Add or Edit an Ingredient", FormId::AddIngredient},
          {"cmdAddSpice", "Add or Edit a Spice / Extract", FormId::AddSpice}}},
        {1, "Fitness Tools",
         {{"cmdTHR", "Calculate your target heart rate", FormId::THR},
          {"cmdYou", "Weight Loss Calculator", FormId::You}}},
        {3, "Database Tools",
         {{"cmdOnline", "Download Updates", FormId::WWW},
          {"cmdSynch", "Synchronize Databases", FormId::Synch}}},
    };
    return c;
}
} // namespace

frmSplash::frmSplash(AppState &state) : Form(state, FormId::Splash)
{
    buildWindow();
    load();
}

void frmSplash::buildWindow()
{
    setWindowTitle(QStringLiteral("Main Menu"));
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    auto *title = new QLabel(QStringLiteral("Mensaro"), central);
    title->setObjectName(QStringLiteral("lblMain"));
    QFont tf = title->font();
    tf.setPointSize(28);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    outer->addWidget(title);

    auto *grid = new QGridLayout;
    QFont buttonFont = captionFont(QStringLiteral("Comic Sans MS"));
    buttonFont.setPointSize(10);
    int col = 0;
    // col advances once per column and row restarts at 1 under each heading. For example, the
    // Meal-Planning column puts its four buttons in rows 1 to 4 of grid column 1.
    for (const Column &c : columns()) {
        auto *heading = new QLabel(QString::fromLatin1(c.heading), central);
        heading->setObjectName(QStringLiteral("Label4(%1)").arg(c.labelIndex));
        heading->setFont(captionFont(QStringLiteral("MS Sans Serif")));
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, col);
        int row = 1;
        for (const ButtonSpec &b : c.buttons) {
            auto *btn = new QPushButton(QString::fromLatin1(b.caption), central);
            btn->setObjectName(QString::fromLatin1(b.name));
            btn->setFont(buttonFont);
            btn->setMinimumHeight(44);
            // A tool whose window is not part of this build stays greyed.
            btn->setEnabled(st.host && st.host->isBuilt(b.form));
            const QString name = QString::fromLatin1(b.name);
            // The name is copied into the lambda so each slot knows which button fired. Using this
            // as the context object drops the connection when the menu is destroyed.
            connect(btn, &QPushButton::clicked, this, [this, name] { onButton(name); });
            // button(), load and the hidden-button setup below all find controls through this map
            // by object name.
            m_buttons.insert(name, btn);
            grid->addWidget(btn, row++, col);
        }
        ++col;
    }
    outer->addLayout(grid);

    auto *hidden = new QHBoxLayout;
    hidden->addStretch();
    // These two buttons start invisible; load shows them only for a developer at the start's menu
    // step. cmdVorn opens no window, so only cmdReconcile's enabled state depends on what the host
    // has built.
    for (auto [name, caption, form] : {std::tuple{"cmdVorn", "Instructions for Vorn", FormId::Splash},
                                       std::tuple{"cmdReconcile", "Reconcile Entree", FormId::Reconcile}}) {
        auto *btn = new QPushButton(QString::fromLatin1(caption), central);
        btn->setObjectName(QString::fromLatin1(name));
        btn->setVisible(false);
        if (form == FormId::Reconcile)
            btn->setEnabled(st.host && st.host->isBuilt(form));
        const QString n = QString::fromLatin1(name);
        connect(btn, &QPushButton::clicked, this, [this, n] { onButton(n); });
        m_buttons.insert(n, btn);
        hidden->addWidget(btn);
    }
    outer->addLayout(hidden);
    setCentralWidget(central);

    // The Programs menu holds only the End Program entry, which is named mnu0(1).
    QMenu *programs = addNamedMenu("Programs", "mnu0");
    addEndProgram(programs, QStringLiteral("mnu0(1)"));

    QMenu *help = addNamedMenu("&Help", "mnu1");
    // The entries are named mnu1(1) onward, separators included, so helpItem(1) is the overview
    // document. The video and drive entries stay unavailable until load calls offerVideos.
    m_mnu1 = HelpMenu(st, help, QStringLiteral("mnu1"),
                      {HelpEntry::document("Help: Overview", "help0.pdf"),
                       HelpEntry::document("Help: Main Menu", "help0a.pdf"),
                       HelpEntry::document("Help: How to download updates and synchronize databases", "help14.pdf"),
                       HelpEntry::document("Help: How to use this program", "help4.pdf"),
                       HelpEntry::separator(),
                       HelpEntry::video("Video: How to use the cookbook", 1),
                       HelpEntry::video("Video: How to use the weight loss calculator", 2),
                       HelpEntry::video("Video: How to select meals", 3),
                       HelpEntry::video("Video: How to add a new ingredient", 4),
                       HelpEntry::video("Video: How to add a new recipe/entree", 5),
                       HelpEntry::video("Video: How to create a weekly menu and shopping list (example)", 6),
                       HelpEntry::separator(),
                       HelpEntry::drive("Re-locate CD Drive (for finding videos)"),
                       HelpEntry::separator()});
}

void frmSplash::load()
{
    // This must come after buildWindow, because m_mnu1 is default-constructed and empty until
    // buildWindow assigns it.
    m_mnu1.offerVideos(st);
    // The start's menu (the catalogue was read just before it is made).
    if (st.host && st.host->startup().step() == Startup::Step::Menu && st.isDeveloper()) {
        // Both names were inserted by buildWindow, so these operator[] lookups find existing
        // buttons rather than adding null entries.
        m_buttons[QStringLiteral("cmdReconcile")]->setVisible(true);
        m_buttons[QStringLiteral("cmdVorn")]->setVisible(true);
    }
    // Each time the menu loads, the hand-over flag is cleared and the entree category count is set
    // to 14.
    st.gHandOverBusy = false;
    st.gNumEntreeCats = 14;
    // When videos are on but no CD drive is recorded (gCD equals "NONE" in any letter case), the
    // CD-drive chooser opens modally at once.
    if (st.gVideo && st.gCD.toUpper() == u"NONE" && st.host)
        st.host->show(FormId::LoadVideo, true);
}

// The steps run in order: show the window, record the planner flag, then close the menu. With
// plannerFlag 0 (the default) no gWindowOpen slot is touched; cmdLoad, for example, sets
// gWindowOpen[2].
void frmSplash::openTool(FormId id, int plannerFlag)
{
    if (!st.host)
        return;
    st.host->show(id);
    if (plannerFlag > 0)
        st.gWindowOpen[plannerFlag] = true;
    closeByCode();
}

// Dispatches on the object names given in buildWindow. An unlisted name does nothing, and nothing
// happens at all without a host.
void frmSplash::onButton(const QString &name)
{
    WindowHost *host = st.host;
    if (!host)
        return;
    if (name == u"cmdCompare") {
        openTool(FormId::Compare, 1);
    } else if (name == u"cmdLoad") {
        openTool(FormId::MealPlanner, 2);
    } else if (name == u"cmdGrocery") {
        openTool(FormId::Grocery, 3);
    } else if (name == u"cmdWeekly") {
        openTool(FormId::Weekly, 4);
    } else if (name == u"cmdCookbook") {
        // The flag is reset before openTool, so it already holds its new value by the time the
        // window is shown.
        st.gRecipeFromPlanner = false;
        openTool(FormId::Cookbook);
    } else if (name == u"cmdIngredientFinder") {
        openTool(FormId::IngredientFinder);
    } else if (name == u"cmdMultiTask") {
        // Multi-Task only hides the menu instead of closing it, and it sets no planner flag.
        host->show(FormId::MultiTask);
        hide();
    } else if (name == u"cmdEditEntree") {
        st.gEditEntreeCaller = false;
        openTool(FormId::MainEdit);
    } else if (name == u"cmdAddIngredient") {
        openTool(FormId::AddIngredient);
    } else if (name == u"cmdAddSpice") {
        // The spice window is shown first so that find returns the shown instance. Its title is
        // then set, the menu is closed, and the no-choice option is checked; each step that uses
        // spice is skipped if find returns null.
        st.gSpiceMode = 1;
        host->show(FormId::AddSpice);
        Form *spice = host->find(FormId::AddSpice);
        if (spice)
            spice->setWindowTitle(QStringLiteral("Add a Spice or Extract"));
        closeByCode();
        // Neither "Add a new spice" nor "Edit an existing spice" is chosen yet.
        if (spice)
            if (auto *none = spice->findChild<QAbstractButton *>(QStringLiteral("optAddEdit(0)")))
                none->setChecked(true);
    } else if (name == u"cmdTHR") {
        // Reset before the window is shown, as for the cookbook and entree flags above.
        st.gTHRFromYou = false;
        openTool(FormId::THR);
    } else if (name == u"cmdYou") {
        openTool(FormId::You);
    } else if (name == u"cmdOnline") {
        // Download Updates leaves the main menu open, unlike the other tools.
        host->show(FormId::WWW);
    } else if (name == u"cmdSynch") {
        openTool(FormId::Synch);
    } else if (name == u"cmdReconcile") {
        openTool(FormId::Reconcile);
    } else if (name == u"cmdVorn") {
        // Three separate messages are shown, one after another.
        st.dialogs.message(QStringLiteral("Create a copy of ingredient.mdb - re-label it 'update.mdb'"));
        st.dialogs.message(QStringLiteral("Open update.mdb"));
        st.dialogs.message(QStringLiteral("Change table 'WhoAmI' to 'user'"));
    }
}

// Instead of closing, the menu shows the Quit window modally; frmQuit decides whether the program
// ends.
void frmSplash::closeBox()
{
    if (st.host)
        st.host->show(FormId::Quit, true);
}
