/*
 * Builds the target heart rate window: an age box, a Min/Max pair of large labels and a button
 * that leaves the window. Each change to the age text is parsed by num::val and passed to
 * fitness::targetHeartRate, whose range fills both labels and whose message, when not empty, is
 * shown in a dialog. The shared flag st.gTHRFromYou is read twice: at construction for the
 * button's caption and on leaving to decide whether the main menu comes back.
 */
#include "frm_thr.h"
#include "fitness_calc.h"
#include "app/window_host.h"
#include "catalogue/state.h"
#include "platform/numbers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmTHR::frmTHR(AppState &state) : Form(state, FormId::THR)
{
    setWindowTitle(QStringLiteral("Calculate your target heart rate"));
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);

    // Every label is made a child of central with an object name; the lambda captures the central
    // pointer by value, so it stays valid after the constructor's locals change.
    auto label = [central](const char *name, const QString &caption) {
        auto *l = new QLabel(caption, central);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    auto *ageRow = new QHBoxLayout;
    ageRow->addWidget(label("Label1", QStringLiteral("Type your age")));
    txtAge = new QLineEdit(central);
    txtAge->setObjectName(QStringLiteral("txtAge"));
    ageRow->addWidget(txtAge);
    outer->addLayout(ageRow);

    auto *instruction = label("Label5", QStringLiteral("Type your age to determine your target heart rate range"));
    instruction->setWordWrap(true);
    outer->addWidget(instruction);
    outer->addWidget(label("Label2", QStringLiteral("Your Target Heart Range:")));

    auto *range = new QGridLayout;
    range->addWidget(label("Label3", QStringLiteral("Min.")), 0, 0, Qt::AlignHCenter);
    range->addWidget(label("Label4", QStringLiteral("Max")), 0, 1, Qt::AlignHCenter);
    lblMin = label("lblMin", QString());
    lblMax = label("lblMax", QString());
    // Both result labels share one copy of the default font, enlarged by 6 points and bolded; the
    // captions above them keep the normal font.
    QFont big = lblMin->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblMin->setFont(big);
    lblMax->setFont(big);
    range->addWidget(lblMin, 1, 0, Qt::AlignHCenter);
    range->addWidget(lblMax, 1, 1, Qt::AlignHCenter);
    outer->addLayout(range);

    cmdMainMenu = new QPushButton(QStringLiteral("Main Menu"), central);
    cmdMainMenu->setObjectName(QStringLiteral("cmdMainMenu"));
    outer->addWidget(cmdMainMenu);
    setCentralWidget(central);

    // When this window was opened from the weight-loss tool, the button's caption says it only
    // closes the window.
    if (st.gTHRFromYou)
        cmdMainMenu->setText(QStringLiteral("Close Window"));

    // Every edit, keystroke by keystroke.
    connect(txtAge, &QLineEdit::textChanged, this, &frmTHR::onAgeChanged);
    connect(cmdMainMenu, &QPushButton::clicked, this, &frmTHR::onMainMenu);
}

void frmTHR::onAgeChanged(const QString &text)
{
    // The result carries min and max as display strings plus an optional message; num::val turns
    // whatever text is typed, even an empty box, into a number first.
    const fitness::HeartRateRange r = fitness::targetHeartRate(num::val(text));
    // Only a non-empty message is shown, but the labels take the range's strings in every case, so
    // they never keep a figure from an earlier age.
    if (!r.message.isEmpty())
        st.dialogs.message(r.message);
    lblMax->setText(r.max);
    lblMin->setText(r.min);
}

void frmTHR::closeBox()
{
    onMainMenu();
}

void frmTHR::onMainMenu()
{
    // Opened from the weight-loss calculator, closing returns to it.
    returnToMainMenu(!st.gTHRFromYou);
}
