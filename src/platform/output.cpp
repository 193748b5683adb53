/*
 * Writes a workbook to the chosen or default folder and asks the desktop to open it. show()
 * creates the folder and gets a free path from pathFor(). pathFor() turns the title into a usable
 * name with fileSafe() and shortens it with fileName() until the encoded name fits kMaxNameBytes.
 * show() then writes the file with wb::writeXlsx and passes the path to the Shell. A failure
 * before the Shell is called, including any exception, ends in one Dialogs message and an empty
 * return. A failure to open is reported later through the Shell's callback.
 */
#include "output.h"

#include "dialogs.h"
#include "shell.h"
#include "text_cut.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <exception>

namespace {

// What a file name may hold on the file systems the folder may be on: 255
// bytes of the encoded name (which is never fewer than its UTF-16 units).
constexpr qsizetype kMaxNameBytes = 255;

// Each control character, DEL and each of the nine listed characters becomes one "-", so the
// length stays the same. Trimming then removes spaces at either end, so a title made only of
// spaces comes out empty, and fileName() gives it the fallback name.
QString fileSafe(const QString &title)
{
    QString out;
    out.reserve(title.size());
    for (QChar c : title) {
        const bool unsafe = c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c);
        out += unsafe ? QLatin1Char('-') : c;
    }
    return out.trimmed();
}

// The file name of a title and what follows it (time, number, extension):
// a long title is shortened, between two characters, until the encoded
// name fits.
QString fileName(const QString &safeTitle, const QString &tail)
{
    // The tail is encoded once, and fits() adds its bytes to each candidate prefix of the title.
    // With the plain tail (a space, the 19-character stamp, ".xlsx") that is 25 bytes, so the
    // title keeps at most 230 bytes; " (2)" adds 4 more.
    const QByteArray encodedTail = QFile::encodeName(tail);
    const auto fits = [&](QStringView piece) {
        return QFile::encodeName(piece.toString()).size() + encodedTail.size() <= kMaxNameBytes;
    };
    // The cut is made at a character boundary and the result is trimmed again, because a cut can
    // leave a space at the end.
    QString title = safeTitle.left(textcut::fittingEnd(safeTitle, 0, fits)).trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Workbook");
    return title + tail;
}

} // namespace

WorkbookOutput::WorkbookOutput(Dialogs &dialogs, Shell &shell, QString folder)
    : m_dialogs(dialogs), m_shell(shell), m_folder(std::move(folder))
{
}

QString WorkbookOutput::defaultFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return base + QStringLiteral("/Mensaro");
}

QString WorkbookOutput::pathFor(const QString &title, const QDateTime &when) const
{
    // The folder is resolved here as well as in show(), so pathFor() gives the same answer when
    // called on its own; it does not create the folder.
    const QDir dir(m_folder.isEmpty() ? defaultFolder() : m_folder);
    const QString safe = fileSafe(title);
    const QString stamp = QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    QString path = dir.filePath(fileName(safe, stamp + QStringLiteral(".xlsx")));
    // Each numbered candidate is shortened again, because the longer tail leaves less room for the
    // title. The first free name wins, starting at " (2)".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(fileName(safe, stamp + QStringLiteral(" (%1).xlsx").arg(n)));
    return path;
}

QString WorkbookOutput::show(const wb::Workbook &book, const QString &title)
{
    // Shows the reason and yields the empty result, so every failing exit below is a single return
    // of failed().
    auto failed = [&](const QString &reason) {
        m_dialogs.message(QStringLiteral("The workbook could not be written: ") + reason);
        return QString();
    };
    try {
        const QString folder = m_folder.isEmpty() ? defaultFolder() : m_folder;
        // QDir::mkpath also succeeds when the folder already exists, so this fails only when it
        // cannot be created.
        if (!QDir().mkpath(folder))
            return failed(QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder)));

        // The stamp has one-second resolution. A second workbook with the same title in the same
        // second finds the first file there and gets " (2)".
        const QString path = pathFor(title, QDateTime::currentDateTime());
        QString reason;
        if (!wb::writeXlsx(book, path, &reason))
            return failed(reason);
        // The path is copied into the callback because the callback may run from the event loop
        // after show() has returned and its locals are gone.
        m_shell.open(path, {}, [&dialogs = m_dialogs, path](const QString &why) {
            dialogs.message(QStringLiteral("The workbook was saved as %1 but could not be opened. %2")
                                .arg(QDir::toNativeSeparators(path), why));
        });
        // The path is returned even if the desktop later refuses to open it, because the file has
        // been written.
        return path;
    } catch (const std::exception &e) {
        return failed(QString::fromUtf8(e.what()));
    } catch (...) {
        return failed(QStringLiteral("An unexpected error occurred."));
    }
}
