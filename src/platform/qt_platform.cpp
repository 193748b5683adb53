#include "qt_platform.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

static QWidget *activeParent() { return QApplication::activeWindow(); }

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
