#pragma once
// Hands a finished workbook to the user: writes it under the per-user
// output folder with a unique, readable name and opens it with the desktop's
// spreadsheet program. A failure is shown in a message, never fatal.
#include "workbook.h"

#include <QString>

class QDateTime;
class Dialogs;
class Shell;

class WorkbookOutput {
public:
    WorkbookOutput(Dialogs &dialogs, Shell &shell, QString folder = defaultFolder());

    // "Recipe - Beef Stew" gives ".../Recipe - Beef Stew 2026-12-12 14.05.33.xlsx"
    // (a number is added when that name exists). Returns the file written,
    // or an empty text after showing the failure.
    QString show(const wb::Workbook &book, const QString &title);

    // The file show() would write for a title at a given time: unsafe
    // characters become "-", a long title is shortened (between two
    // characters) until the name takes at most 255 bytes, and " (2)",
    // " (3)" ... avoid existing files.
    QString pathFor(const QString &title, const QDateTime &when) const;

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder) { m_folder = folder; }
    static QString defaultFolder();

private:
    Dialogs &m_dialogs;
    Shell &m_shell;
    QString m_folder;
};
