// The layout pieces the windows share: captions cut with "…" that offer
// their whole text as tooltip.
#include "app/window_layout.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

TEST(CutCaption, ACaptionThatDoesNotFitEndsWithAnEllipsisAndKeepsItsAmounts)
{
    const QFontMetrics fm(QApplication::font());
    const QString name = QStringLiteral("Chicken - Breast, Boneless Skinless");
    const QString amounts = QStringLiteral(":   16 oz");
    const int whole = fm.horizontalAdvance(name + amounts);
    struct Case {
        QString caption;
        int room;
        QString expectEnd; // what the shown text ends with
        bool cut;
    } cases[] = {
        {name + amounts, whole, amounts, false},
        {name + amounts, whole - 40, QStringLiteral("…") + amounts, true}, // the name is cut, the amounts kept
        {name, fm.horizontalAdvance(name) - 40, QStringLiteral("…"), true},
        {name + amounts, fm.horizontalAdvance(amounts), QStringLiteral("…"), true}, // no room for a name
    };
    for (const Case &c : cases) {
        const QString shown = cutCaption(c.caption, fm, c.room);
        EXPECT_EQ(shown != c.caption, c.cut) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.expectEnd)) << shown.toStdString();
        EXPECT_LE(fm.horizontalAdvance(shown), c.room) << shown.toStdString();
    }
}

TEST(CutCaption, ACutOptionCaptionOffersItsWholeTextAsTooltip)
{
    CaptionRadioButton option;
    const QString meal = QStringLiteral("Oatmeal, Blueberries, Walnuts, Milk - 1% Low Fat");
    option.setText(meal);
    option.resize(option.sizeHint().width() / 2, option.sizeHint().height()); // room for half of it, in any font
    option.show();
    auto tip = [&option] {
        QToolTip::hideText();
        QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), option.mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&option, &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    option.setText(QStringLiteral("Oatmeal"));
    EXPECT_FALSE(option.isCut());
    EXPECT_EQ(tip(), QString());
    option.setText(meal);
    EXPECT_TRUE(option.isCut());
    EXPECT_TRUE(option.shownText().endsWith(QStringLiteral("…")));
    EXPECT_EQ(tip(), meal);
    QToolTip::hideText();
}

// Where "Comic Sans MS" is missing, fontconfig hands out its "cursive"
// stand-in, a narrow script on a desktop with ghostscript's fonts: a caption
// takes the installed look-alike instead, or else the program's own font.
TEST(CaptionFont, AMissingFamilyFallsToItsLookAlikeOrTheProgramsFont)
{
    const QString program = QFontInfo(QApplication::font()).family();
    const QString comic = QFontInfo(captionFont(QStringLiteral("Comic Sans MS"))).family();
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(QStringLiteral("Comic Sans MS")))
        EXPECT_EQ(comic, "Comic Sans MS");
    else if (installed.contains(QStringLiteral("Comic Neue")))
        EXPECT_EQ(comic, "Comic Neue");
    else
        EXPECT_EQ(comic, program);
    EXPECT_EQ(QFontInfo(captionFont(QStringLiteral("MS Sans Serif Xq"))).family(), program);
}

} // namespace
