// The program's own question box: what Enter and Escape answer.
#include "platform/qt_platform.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Enter gives the question's default answer (Yes unless the question asks
// for No); Escape answers No whatever the default.
TEST(QuestionBox, EnterGivesTheDefaultAnswerAndEscapeNo)
{
    const struct {
        Dialogs::Default preset;
        Qt::Key key;
        bool yes;
    } cases[] = {
        {Dialogs::Default::Yes, Qt::Key_Return, true},
        {Dialogs::Default::Yes, Qt::Key_Escape, false},
        {Dialogs::Default::No, Qt::Key_Return, false},
        {Dialogs::Default::No, Qt::Key_Escape, false},
    };
    QtDialogs dialogs;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.preset == Dialogs::Default::No ? "default No, " : "default Yes, ")
                                        << (c.key == Qt::Key_Return ? "Enter" : "Escape"));
        bool answered = false;
        // The key goes to the box once it is open; the box is closed anyway
        // should the key leave it open.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
            QTest::keyClick(target, c.key);
            answered = !box->isVisible();
            if (!answered)
                box->done(QMessageBox::Cancel);
        });
        EXPECT_EQ(dialogs.askYesNo(QStringLiteral("Go on?"), c.preset), c.yes);
        EXPECT_TRUE(answered);
    }
}

// A question asked right after a message (why a save was refused, then
// whether to leave the record) opens over the same window, though the
// window system has not yet made that window active again.
TEST(QuestionBox, OpensOverTheWindowOfTheMessageBeforeIt)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QtDialogs dialogs;
    QWidget *messageOver = nullptr, *questionOver = nullptr;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        messageOver = box->parentWidget();
        box->done(QMessageBox::Ok);
    });
    dialogs.message(QStringLiteral("Nothing was saved."));
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        questionOver = box->parentWidget();
        box->done(QMessageBox::No);
    });
    dialogs.askYesNo(QStringLiteral("Leave it without saving?"), Dialogs::Default::No);
    EXPECT_EQ(messageOver, &window);
    EXPECT_EQ(questionOver, &window);
}
