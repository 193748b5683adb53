#include "qt_platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

static QWidget *activeParent() { return QApplication::activeWindow(); }

void QtDialogs::message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral(" "), text, QMessageBox::Ok, activeParent());
    box.exec();
}

bool QtDialogs::askYesNo(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral(" "), text, QMessageBox::Yes | QMessageBox::No,
                    activeParent());
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString t = QInputDialog::getText(activeParent(), title.isEmpty() ? QStringLiteral(" ") : title,
                                            prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? t : QString();
}

bool DesktopShell::open(const QString &target, const QString &dir)
{
    if (target.startsWith(QLatin1String("http://")) || target.startsWith(QLatin1String("https://")))
        return QDesktopServices::openUrl(QUrl(target));
    const QString path = dir.isEmpty() ? target : QDir(dir).filePath(target);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
