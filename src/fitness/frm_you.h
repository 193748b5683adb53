#pragma once
// The weight-loss calculator: the daily calorie requirement, or the
// day-by-day projection to a goal weight with its date and the body fat on
// that day. The arithmetic is fitness::calculate; this window reads its boxes
// and shows the outcome.
#include "app/form.h"
#include "app/help_menu.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmYou : public Form {
    Q_OBJECT
public:
    explicit frmYou(AppState &st);

protected:
    // The close box runs the main-menu command. It is queued: a window
    // cannot be closed from inside the close request that is being refused.
    void closeBox() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildMenus();
    QLineEdit *textBox(const QString &name, const QString &text = QStringLiteral("0"));

    void Calculate();
    void Clear();
    void HowDoesThisWork();
    void onMainMenu();
    void onQuestion(int index);
    void onQuestionBF(int index);
    void onOptYOU(int index);
    void onOptBF(int index);
    void onOptMF(int index);

    // Mode, sex and body-fat source (element 0 of optBF is the hidden "no choice").
    std::array<QRadioButton *, 3> optYOU{};
    std::array<QRadioButton *, 3> optMF{};
    std::array<QRadioButton *, 3> optBF{};
    // The exercise rows 1..3: their "Daily" and "Weekly" options.
    std::array<QRadioButton *, 4> optDaily{};
    std::array<QRadioButton *, 4> optWeekly{};

    QLineEdit *txtAge = nullptr;
    std::array<QLineEdit *, 3> txtHeight{};
    QLineEdit *txtBW = nullptr;
    QLineEdit *txtBWTarget = nullptr;
    QLineEdit *txtCalories = nullptr;
    QLineEdit *txtBF = nullptr;
    std::array<QLineEdit *, 3> txtMeasurement{};
    QLineEdit *txtHips = nullptr;
    std::array<QLineEdit *, 4> txtExercise{};

    QGroupBox *fraWeightLoss = nullptr;
    QGroupBox *fraBF0 = nullptr;
    std::array<QGroupBox *, 3> fraBF{};
    QGroupBox *fraGoalDate = nullptr;

    QLabel *lblWoman = nullptr;
    QLabel *lblOpt = nullptr;
    QLabel *lblOpt2 = nullptr;
    QLabel *lblMonth = nullptr;
    QLabel *lblDay = nullptr;
    QLabel *lblYear = nullptr;
    QLabel *lblBF0 = nullptr;
    QLabel *lblFinalBF = nullptr;
    std::array<QPushButton *, 4> cmdQuestionBF{};

    HelpMenu mnu2;
};
