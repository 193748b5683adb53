/*
 * Builds and drives the weight-loss window: mode, sex and body-fat radio groups decide which
 * frames show, text boxes collect the figures, and Calculate passes them all with today's date to
 * fitness::calculate. The end kind of the result decides whether the result labels and the
 * goal-date frame appear or only a message is shown. The option handlers run on toggled, so a
 * selection made from code (Clear, a mode switch) rearranges the frames as a click does. Hidden
 * parts keep their space through keepRoomWhenHidden, so the layout never shifts. Help texts come
 * from fixed string tables shown through st.dialogs.
 */
#include "frm_you.h"
#include "fitness_calc.h"
#include "app/help_menu.h"
#include "app/window_host.h"
#include "app/window_layout.h"
#include "catalogue/state.h"
#include "platform/numbers.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// HowDoesThisWork shows these seven paragraphs one dialog at a time, in this order.
const char *const kHowItWorks[] = {
    "These calculations are appoximations.  Your daily calorie requirement is the approximate calories that your "
    "body burns in one day.  These calculations are based on the revised Harris-Benedict Equation, with exercise "
    "approximations added in.  This is the calories you need to maintain your current weight.",
    "Calories burned from physical activity is an approximation that multiplies your walking minutes by 4 and your "
    "strength training and cardiovascular exercise minutes by 8.  These can vary based on the intensity of these "
    "exercises (example: high impact vs. low impact aerobics).",
    "If you eat less than your daily calorie requirement, you lose weight.  If you eat more, you add weight.  For "
    "every 3500 calories over or below your required amount (cumulatative), you add or lose 1 pound.",
    "As you lose pounds, your daily calorie requirement also decreases, because there is less of you to 'keep "
    "alive'.  Therefore, as you lose weight, it will occur slower if your calorie intake and exercise values remain "
    "the same.",
    "The body fat calculation based on body dimensions comes from the U.S. Navy formulas.  Multiplying your weight "
    "by your body fat percentage tells you how much of your weight is fat.  The rest is lean body mass -- bones, "
    "muscle, etc.",
    "The assumption used is that 75% of your weight loss is body fat and the rest is lean body mass.  This will "
    "decrease your body fat%.  This program will not let you calculate weight goals that take you below the safe "
    "minimum (3% for men, 12% for women).",
    "Remember that the aim is not just a lower number on the scale, but to burn fat and get healthy.",
};

// Indexed by exercise row 1..3 from onQuestion; entry 0 is null because index 0 there opens the
// heart rate calculator and returns before reading this table.
const char *const kExerciseHelp[] = {
    nullptr,
    "This consists of streches with a MINIMUM of 10 minutes of constant walking.",
    "This is dedicated strength training, such as lifting free weights, using a cable machine, or using body weight "
    "(ex: sit ups or pushups)",
    "Examples include bicycle riding, jogging, aerobics, or even lawn mowing - so long as you work continuously in "
    "your target heart range (see calculator).  A rule of thumb is that while performing the task, you should be "
    "able to talk, but struggle to sing.",
};

// The first measurement's question button picks one of these two by the sex selected at the moment
// of the click.
const char *const kAbdomenMen = "Men: Horizontal at the level of the navel. This is not the minimal width.";
const char *const kAbdomenWomen = "Women: Horizontal, at the level of minimal abdominal width.";
const char *const kNeck = "Inferior to the larynx (Adam's Apple) with the tape sloping slightly downward to the front.";
const char *const kHips = "Women only: Largest horizontal circumference around the hips.";

} // namespace

frmYou::frmYou(AppState &state) : Form(state, FormId::You)
{
    // The menus come after the window, and the video offer after both, since offerVideos acts on
    // mnu2, which buildMenus assigns.
    buildWindow();
    buildMenus();
    // Load: the video items show only when videos are available.
    mnu2.offerVideos(st);
}

// Every box made here is watched by this window's eventFilter; without a text argument it starts
// at "0".
QLineEdit *frmYou::textBox(const QString &name, const QString &text)
{
    auto *box = new QLineEdit(text);
    box->setObjectName(name);
    box->installEventFilter(this);
    return box;
}

bool frmYou::eventFilter(QObject *watched, QEvent *event)
{
    // Every box selects its whole text when it gets the focus (after the
    // mouse press that gave the focus has placed the cursor).
    if (event->type() == QEvent::FocusIn)
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    // The filter only adds the selection; every event, focus events included, still goes on to the
    // base class filter and is never swallowed here.
    return Form::eventFilter(watched, event);
}

void frmYou::buildWindow()
{
    setWindowTitle(QStringLiteral("Weight Loss Tool"));
    auto *central = new QWidget(this);
    // The mode on top; the person, the weight-loss inputs and the body fat
    // on the left; the exercise, "Calculate" and the results on the right.
    // Every part that comes and goes keeps its room, so that the window
    // keeps its size and nothing moves under the pointer.
    auto *top = new QVBoxLayout(central);
    auto *columns = new QHBoxLayout;
    auto *outer = new QVBoxLayout;
    auto *results = new QVBoxLayout;

    // A label gets an object name only when one is given; static captions need none.
    auto label = [](const QString &caption, const QString &name = {}) {
        auto *l = new QLabel(caption);
        if (!name.isEmpty())
            l->setObjectName(name);
        return l;
    };
    auto frame = [](const QString &name, const QString &title = {}) {
        auto *f = new QGroupBox(title);
        f->setObjectName(name);
        return f;
    };
    // Each option joins a button group under a numeric id, which makes the options of that group
    // exclusive; the id matches the array index the option is stored at.
    auto option = [](const QString &name, const QString &caption, QButtonGroup *group, int id) {
        auto *o = new QRadioButton(caption);
        o->setObjectName(name);
        group->addButton(o, id);
        return o;
    };

    // Mode.
    auto *fraTop = frame(QStringLiteral("fraTop"));
    auto *topLay = new QHBoxLayout(fraTop);
    auto *modes = new QButtonGroup(this);
    // Only indexes 1 and 2 of optYOU and optMF are created and connected; element 0 of each stays
    // null.
    optYOU[1] = option(idx("optYOU", 1), QStringLiteral("Weight Loss Tool"), modes, 1);
    optYOU[2] = option(idx("optYOU", 2), QStringLiteral("Calculate Your Daily Calorie Requirement"), modes, 2);
    topLay->addWidget(optYOU[1]);
    topLay->addWidget(optYOU[2]);
    top->addWidget(fraTop);
    top->addLayout(columns);
    columns->addLayout(outer);
    columns->addLayout(results);

    // Sex, age, height, weight.
    auto *person = new QHBoxLayout;
    auto *fraSex = frame(QStringLiteral("fraSex"));
    auto *sexLay = new QVBoxLayout(fraSex);
    auto *sexes = new QButtonGroup(this);
    optMF[1] = option(idx("optMF", 1), QStringLiteral("Male"), sexes, 1);
    optMF[2] = option(idx("optMF", 2), QStringLiteral("Female"), sexes, 2);
    sexLay->addWidget(optMF[1]);
    sexLay->addWidget(optMF[2]);
    person->addWidget(fraSex);

    auto *body = new QGridLayout;
    txtAge = textBox(QStringLiteral("txtAge"));
    body->addWidget(label(QStringLiteral("Age:")), 0, 0);
    body->addWidget(txtAge, 0, 1);
    // txtHeight[1] takes the feet and txtHeight[2] the inches; element 0 stays null.
    for (int k = 1; k <= 2; ++k)
        txtHeight[k] = textBox(idx("txtHeight", k));
    body->addWidget(label(QStringLiteral("Height:")), 1, 0);
    auto *heightRow = new QHBoxLayout;
    heightRow->addWidget(txtHeight[1]);
    heightRow->addWidget(label(QStringLiteral("ft")));
    heightRow->addWidget(txtHeight[2]);
    heightRow->addWidget(label(QStringLiteral("in")));
    body->addLayout(heightRow, 1, 1);
    txtBW = textBox(QStringLiteral("txtBW"));
    body->addWidget(label(QStringLiteral("Body Weight (lbs)")), 2, 0);
    body->addWidget(txtBW, 2, 1);
    person->addLayout(body);
    outer->addLayout(person);

    // Weight-loss inputs.
    fraWeightLoss = frame(QStringLiteral("fraWeightLoss"));
    auto *wlLay = new QGridLayout(fraWeightLoss);
    txtBWTarget = textBox(QStringLiteral("txtBWTarget"));
    // The daily intake starts at 2000, the same value Clear restores.
    txtCalories = textBox(QStringLiteral("txtCalories"), QStringLiteral("2000"));
    wlLay->addWidget(label(QStringLiteral("Body Weight Target (lbs)")), 0, 0);
    wlLay->addWidget(txtBWTarget, 0, 1);
    wlLay->addWidget(label(QStringLiteral("Daily Calorie Intake")), 1, 0);
    wlLay->addWidget(txtCalories, 1, 1);
    // The frame keeps its space while onOptYOU hides it in requirement mode.
    keepRoomWhenHidden(fraWeightLoss);
    outer->addWidget(fraWeightLoss);

    // Body fat: typed or measured.
    fraBF0 = frame(QStringLiteral("fraBF0"));
    auto *bf0Lay = new QHBoxLayout(fraBF0);
    auto *sources = new QButtonGroup(this);
    optBF[1] = option(idx("optBF", 1), QStringLiteral("I know my body fat %"), sources, 1);
    optBF[2] = option(idx("optBF", 2), QStringLiteral("I do NOT know my body fat %"), sources, 2);
    // An exclusive group cannot be left with none of its buttons checked, so this hidden option 0
    // stands for "neither": Clear and requirement mode check it to clear both visible choices.
    optBF[0] = option(idx("optBF", 0), QString(), sources, 0);
    optBF[0]->setVisible(false); // the state with neither choice; only the window selects it
    bf0Lay->addWidget(optBF[1]);
    bf0Lay->addWidget(optBF[2]);
    bf0Lay->addWidget(optBF[0]);
    keepRoomWhenHidden(fraBF0);
    outer->addWidget(fraBF0);

    // The typed body fat and the measurements take the same place.
    auto *bodyFat = new QGridLayout;
    fraBF[1] = frame(idx("fraBF", 1));
    auto *bf1Lay = new QHBoxLayout(fraBF[1]);
    txtBF = textBox(QStringLiteral("txtBF"));
    bf1Lay->addWidget(label(QStringLiteral("Body Fat %")));
    bf1Lay->addWidget(txtBF);
    keepRoomWhenHidden(fraBF[1]);
    bodyFat->addWidget(fraBF[1], 0, 0, Qt::AlignTop);

    fraBF[2] = frame(idx("fraBF", 2), QStringLiteral("Measure in inches:"));
    auto *bf2Lay = new QGridLayout(fraBF[2]);
    for (int k = 1; k <= 2; ++k)
        txtMeasurement[k] = textBox(idx("txtMeasurement", k));
    txtHips = textBox(QStringLiteral("txtHips"));
    // Buttons 1 and 2 belong to the abdomen and neck rows and 3 to the hips row; each passes its
    // own index to onQuestionBF.
    for (int k = 1; k <= 3; ++k) {
        cmdQuestionBF[k] = new QPushButton(QStringLiteral("?"));
        cmdQuestionBF[k]->setObjectName(idx("cmdQuestionBF", k));
        cmdQuestionBF[k]->setMaximumWidth(28);
        connect(cmdQuestionBF[k], &QPushButton::clicked, this, [this, k] { onQuestionBF(k); });
    }
    lblWoman = label(QStringLiteral("Hips"), QStringLiteral("lblWoman"));
    bf2Lay->addWidget(label(QStringLiteral("Abdomen")), 0, 0);
    bf2Lay->addWidget(txtMeasurement[1], 0, 1);
    bf2Lay->addWidget(cmdQuestionBF[1], 0, 2);
    bf2Lay->addWidget(label(QStringLiteral("Neck")), 1, 0);
    bf2Lay->addWidget(txtMeasurement[2], 1, 1);
    bf2Lay->addWidget(cmdQuestionBF[2], 1, 2);
    bf2Lay->addWidget(lblWoman, 2, 0);
    bf2Lay->addWidget(txtHips, 2, 1);
    bf2Lay->addWidget(cmdQuestionBF[3], 2, 2);
    // The measurement frame and the whole hips row keep their room, so switching sex or body-fat
    // source does not resize the window; the casts give the initializer list one element type.
    for (QWidget *w : {static_cast<QWidget *>(fraBF[2]), static_cast<QWidget *>(lblWoman),
                       static_cast<QWidget *>(txtHips), static_cast<QWidget *>(cmdQuestionBF[3])})
        keepRoomWhenHidden(w);
    bodyFat->addWidget(fraBF[2], 0, 0, Qt::AlignTop);
    outer->addLayout(bodyFat);
    outer->addStretch();
    // Start as a male with known body fat: the measurement frame and the hips row are hidden by
    // hand here.
    fraBF[2]->setVisible(false);
    lblWoman->setVisible(false);
    txtHips->setVisible(false);
    cmdQuestionBF[3]->setVisible(false);

    // Exercise.
    auto *frame1 = frame(QStringLiteral("Frame1"),
                         QStringLiteral("Enter the number of minutes you spend on the following:"));
    auto *exLay = new QGridLayout(frame1);
    // Row captions are indexed 1..3 like the text boxes; entry 0 is unused.
    const char *rows[] = {nullptr, "Walking", "Strength Training", "Cardiovascular Exercise"};
    for (int k = 1; k <= 3; ++k) {
        txtExercise[k] = textBox(idx("txtExercise", k));
        auto *question = new QPushButton(QStringLiteral("?"));
        question->setObjectName(idx("cmdQuestion", k));
        question->setMaximumWidth(28);
        connect(question, &QPushButton::clicked, this, [this, k] { onQuestion(k); });
        // The option frames are numbered from 0 while the rows count from 1, so row k's frame
        // carries k - 1.
        auto *fraOpt = frame(idx("fraOpt", k - 1));
        auto *optLay = new QHBoxLayout(fraOpt);
        optLay->setContentsMargins(6, 2, 6, 2); // a row no taller than its text box
        // Each row's Daily/Weekly pair has its own group, so the three rows choose independently;
        // Daily starts checked in each.
        auto *group = new QButtonGroup(this);
        const QByteArray base = "optExercise" + QByteArray::number(k);
        optDaily[k] = option(idx(base.constData(), 1), QStringLiteral("Daily"), group, 1);
        optWeekly[k] = option(idx(base.constData(), 2), QStringLiteral("Weekly"), group, 2);
        optDaily[k]->setChecked(true);
        optLay->addWidget(optDaily[k]);
        optLay->addWidget(optWeekly[k]);
        exLay->addWidget(label(QString::fromLatin1(rows[k])), k - 1, 0);
        exLay->addWidget(txtExercise[k], k - 1, 1);
        exLay->addWidget(question, k - 1, 2);
        exLay->addWidget(fraOpt, k - 1, 3);
    }
    auto *thr = new QPushButton(QStringLiteral("Calculate Target Heart Rate"));
    // This button shares onQuestion with index 0, which opens the heart rate window rather than
    // showing a message.
    thr->setObjectName(idx("cmdQuestion", 0));
    connect(thr, &QPushButton::clicked, this, [this] { onQuestion(0); });
    exLay->addWidget(thr, 3, 0, 1, 4);
    results->addWidget(frame1);

    // Calculate and the results.
    auto *calculate = new QPushButton(QStringLiteral("Calculate"));
    calculate->setObjectName(QStringLiteral("cmdCalculate"));
    connect(calculate, &QPushButton::clicked, this, [this] { Calculate(); });
    results->addWidget(calculate);

    // Both result labels start hidden but keep their space; Calculate shows them, while Clear and
    // mode changes hide them again.
    lblOpt = label(QString(), QStringLiteral("lblOpt"));
    lblOpt2 = label(QString(), QStringLiteral("lblOpt2"));
    QFont big = lblOpt2->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblOpt2->setFont(big);
    lblOpt->setVisible(false);
    lblOpt2->setVisible(false);
    keepRoomWhenHidden(lblOpt);
    keepRoomWhenHidden(lblOpt2);
    results->addWidget(lblOpt);
    results->addWidget(lblOpt2);

    fraGoalDate = frame(QStringLiteral("fraGoalDate"));
    auto *goalLay = new QGridLayout(fraGoalDate);
    lblMonth = label(QString(), QStringLiteral("lblMonth"));
    lblDay = label(QString(), QStringLiteral("lblDay"));
    lblYear = label(QString(), QStringLiteral("lblYear"));
    // The two body-fat figures start at "0", and Clear sets lblBF0 back to "0".
    lblBF0 = label(QStringLiteral("0"), QStringLiteral("lblBF0"));
    lblFinalBF = label(QStringLiteral("0"), QStringLiteral("lblFinalBF"));
    auto *date = new QHBoxLayout;
    date->addWidget(lblMonth);
    date->addWidget(label(QStringLiteral("/")));
    date->addWidget(lblDay);
    date->addWidget(label(QStringLiteral("/")));
    date->addWidget(lblYear);
    date->addStretch();
    goalLay->addWidget(label(QStringLiteral("The date that you will reach your goal")), 0, 0);
    goalLay->addLayout(date, 0, 1);
    goalLay->addWidget(label(QStringLiteral("Your body fat % today")), 1, 0);
    goalLay->addWidget(lblBF0, 1, 1);
    goalLay->addWidget(label(QStringLiteral("Your body fat % on that day")), 2, 0);
    goalLay->addWidget(lblFinalBF, 2, 1);
    fraGoalDate->setVisible(false);
    keepRoomWhenHidden(fraGoalDate);
    results->addWidget(fraGoalDate);
    results->addStretch();
    setCentralWidget(central);

    // Designer state: weight loss, male, known body fat.
    optYOU[1]->setChecked(true);
    optMF[1]->setChecked(true);
    optBF[1]->setChecked(true);

    // A Click runs when an option becomes selected, by the user or from code.
    for (int i = 1; i <= 2; ++i) {
        // A handler acts only when its option becomes checked; the option being unchecked in the
        // same group emits toggled(false) and is ignored.
        connect(optYOU[i], &QRadioButton::toggled, this, [this, i](bool on) { if (on) onOptYOU(i); });
        connect(optMF[i], &QRadioButton::toggled, this, [this, i](bool on) { if (on) onOptMF(i); });
    }
    // optBF is connected from index 0, so checking the hidden option runs onOptBF(0), which hides
    // both body-fat frames.
    for (int i = 0; i <= 2; ++i)
        connect(optBF[i], &QRadioButton::toggled, this, [this, i](bool on) { if (on) onOptBF(i); });
}

void frmYou::buildMenus()
{
    QMenu *program = addNamedMenu("&Program", "mnu0");
    addProgramEntries(program, "mnu0", "&Close Window / Main Menu", [this] { onMainMenu(); });

    QMenu *options = addNamedMenu("&Option", "mnu1");
    // The callback's index 1 runs Calculate and 2 runs Clear; every other index runs
    // HowDoesThisWork.
    addMenuEntries(options, QStringLiteral("mnu1"), {"Calculate", "Clear", "How Does This Work?"}, [this](int i) {
        if (i == 1)
            Calculate();
        else if (i == 2)
            Clear();
        else
            HowDoesThisWork();
    });

    QMenu *help = addNamedMenu("Help", "mnu2");
    // The video entries are hidden, not greyed, while there are no videos.
    mnu2 = HelpMenu(st, help, QStringLiteral("mnu2"),
                    {HelpEntry::document("Help: How to use the weight loss calculator tool", "help12.pdf"),
                     HelpEntry::document("Help: How to calculate target heart rate", "help13.pdf"),
                     HelpEntry::separator(), HelpEntry::video("Videos: How to use the weight loss tool", 2),
                     HelpEntry::separator(), HelpEntry::drive()},
                    HelpMenu::Hidden);
}

void frmYou::Calculate()
{
    fitness::WeightLossInput in;
    // The input is male when the first sex option is checked, and in requirement mode when the
    // weight-loss option is not checked.
    in.male = optMF[1]->isChecked();
    in.requirementMode = !optYOU[1]->isChecked();
    in.knownBodyFat = optBF[1]->isChecked();
    // Each box goes through num::val whatever it holds; boxes hidden in the current mode or sex
    // are read and passed along too.
    in.age = num::val(txtAge->text());
    in.heightFt = num::val(txtHeight[1]->text());
    in.heightIn = num::val(txtHeight[2]->text());
    in.weightLb = num::val(txtBW->text());
    in.targetLb = num::val(txtBWTarget->text());
    in.intake = num::val(txtCalories->text());
    in.bodyFat = num::val(txtBF->text());
    in.abdomenIn = num::val(txtMeasurement[1]->text());
    in.neckIn = num::val(txtMeasurement[2]->text());
    in.hipsIn = num::val(txtHips->text());
    // Exercise row k fills element k - 1, paired with true when Weekly rather than Daily is chosen
    // for that row.
    for (int k = 1; k <= 3; ++k)
        in.exercise[k - 1] = {num::val(txtExercise[k]->text()), !optDaily[k]->isChecked()};

    // The calculation receives the current date from st.today() together with all the inputs.
    const fitness::WeightLossResult r = fitness::calculate(in, st.today());
    // Today's body fat is written whenever the result carries it, even when the calculation then
    // stops with a message below.
    if (r.bodyFatToday)
        lblBF0->setText(*r.bodyFatToday);

    using End = fitness::WeightLossResult::End;
    switch (r.end) {
    case End::Refused:
    case End::Failed:
    case End::BelowMinimum:
        // A calculation stopped with a message has no result, and none of
        // an earlier calculation stays beside the message: the result and
        // the goal frame go (their room stays, so nothing moves).
        lblOpt->setVisible(false);
        lblOpt2->setVisible(false);
        fraGoalDate->setVisible(false);
        st.dialogs.message(r.message);
        return;
    case End::Requirement:
    case End::OverLimit:
        // No goal date: no goal frame, nor a figure of an earlier goal in it.
        lblOpt->setText(r.caption);
        lblOpt2->setText(r.value);
        fraGoalDate->setVisible(false);
        break;
    case End::GoalReached:
        lblOpt->setText(r.caption);
        lblOpt2->setText(r.value);
        lblFinalBF->setText(r.finalBodyFat);
        fraGoalDate->setVisible(true);
        break;
    }
    // The date boxes show this calculation's goal date, or nothing.
    lblMonth->setText(r.date ? num::str(r.date->month) : QString());
    lblDay->setText(r.date ? num::str(r.date->day) : QString());
    lblYear->setText(r.date ? num::str(r.date->year) : QString());
    // Requirement, OverLimit and GoalReached all reach this point, and each of them shows both
    // result labels.
    lblOpt2->setVisible(true);
    lblOpt->setVisible(true);
}

void frmYou::Clear()
{
    // Setting the boxes to "0" runs no handler of this window; checking optBF[0] runs onOptBF(0)
    // and hides both body-fat frames, and checking the male option runs onOptMF(1) only if female
    // was selected. The mode option is left as it is.
    txtBW->setText(QStringLiteral("0"));
    txtBWTarget->setText(QStringLiteral("0"));
    for (int k = 1; k <= 3; ++k)
        txtExercise[k]->setText(QStringLiteral("0"));
    txtBF->setText(QStringLiteral("0"));
    lblBF0->setText(QStringLiteral("0"));
    txtMeasurement[1]->setText(QStringLiteral("0"));
    txtMeasurement[2]->setText(QStringLiteral("0"));
    optBF[0]->setChecked(true);
    txtHeight[1]->setText(QStringLiteral("0"));
    txtHeight[2]->setText(QStringLiteral("0"));
    txtAge->setText(QStringLiteral("0"));
    optMF[1]->setChecked(true);
    txtCalories->setText(QStringLiteral("2000"));
    // lblOpt2 is reset to "0" as well as hidden, while lblOpt keeps its text and is only hidden.
    lblOpt2->setText(QStringLiteral("0"));
    lblOpt2->setVisible(false);
    lblOpt->setVisible(false);
    fraGoalDate->setVisible(false);
}

void frmYou::HowDoesThisWork()
{
    // One dialog per paragraph, in table order.
    for (const char *text : kHowItWorks)
        st.dialogs.message(QString::fromLatin1(text));
}

void frmYou::closeBox()
{
    onMainMenu();
}

void frmYou::onMainMenu()
{
    returnToMainMenu();
}

void frmYou::onQuestion(int index)
{
    if (index == 0) {
        // The flag is set before show, so it is already set when the heart rate window reads it
        // for its button caption and on leaving.
        st.gTHRFromYou = true;
        // Without a host nothing opens, though the flag stays set.
        if (st.host)
            st.host->show(FormId::THR, true);
        return;
    }
    // Indexes 1..3 come from the exercise rows; index 0 returned above, so the table's null entry
    // is never read.
    st.dialogs.message(QString::fromLatin1(kExerciseHelp[index]));
}

void frmYou::onQuestionBF(int index)
{
    switch (index) {
    case 1:
        // The abdomen instruction follows the sex selected at the time of the click.
        st.dialogs.message(QString::fromLatin1(optMF[1]->isChecked() ? kAbdomenMen : kAbdomenWomen));
        break;
    case 2:
        st.dialogs.message(QString::fromLatin1(kNeck));
        break;
    case 3:
        st.dialogs.message(QString::fromLatin1(kHips));
        break;
    }
}

void frmYou::onOptYOU(int index)
{
    // Any result on show is hidden on a mode switch. Weight-loss mode shows its inputs and the
    // body-fat source and selects known body fat; requirement mode hides those and the goal frame
    // and selects hidden option 0.
    lblOpt->setVisible(false);
    lblOpt2->setVisible(false);
    if (index == 1) {
        fraWeightLoss->setVisible(true);
        fraBF0->setVisible(true);
        // This check toggles only if another body-fat option was checked; when optBF[1] is already
        // selected, no handler runs and the body-fat frames stay as they are.
        optBF[1]->setChecked(true);
    } else {
        fraWeightLoss->setVisible(false);
        fraGoalDate->setVisible(false);
        fraBF0->setVisible(false);
        optBF[0]->setChecked(true);
    }
}

void frmYou::onOptBF(int index)
{
    // Both frames are hidden first; index 1 then shows the typed body-fat frame, 2 the measurement
    // frame, and 0 leaves neither.
    fraBF[1]->setVisible(false);
    fraBF[2]->setVisible(false);
    if (index != 0)
        fraBF[index]->setVisible(true);
}

void frmYou::onOptMF(int index)
{
    // Only the female option shows the hips row and its question button; index 1 hides all three.
    const bool female = index == 2;
    lblWoman->setVisible(female);
    txtHips->setVisible(female);
    cmdQuestionBF[3]->setVisible(female);
}
