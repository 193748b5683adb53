#include "qt_platform.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

// The window a box opens over: the active one. Just after another box
// closed, none may be active yet (the window system gives the activation
// back a moment later): the box then opens over the window the box before
// it opened over, as a question after a message about the same record
// does, not unowned in the middle of the screen.
static QWidget *activeParent()
{
    static QPointer<QWidget> last;
    if (QWidget *active = QApplication::activeWindow())
        last = active;
    return last && last->isVisible() ? last.data() : nullptr;
}

void QtDialogs::message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral(" "), text, QMessageBox::Ok, activeParent());
    box.exec();
}

bool QtDialogs::askYesNo(const QString &text, Default preset)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral(" "), text, QMessageBox::Yes | QMessageBox::No,
                    activeParent());
    box.setDefaultButton(preset == Default::No ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString t = QInputDialog::getText(activeParent(), title.isEmpty() ? QStringLiteral(" ") : title,
                                            prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? t : QString();
}
