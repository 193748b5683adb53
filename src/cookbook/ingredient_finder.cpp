#include "ingredient_finder.h"

#include "recipe_lines.h"
#include "catalogue/catalogue.h"
#include "platform/db.h"
#include "platform/plain_file.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool matches(int item, int chosen)
{
    if (item == 0 || chosen == 0)
        return false;
    return item == chosen || (item == 25070 && chosen == 152) || (item == 25071 && chosen == 201);
}

QByteArray quoted(QString field)
{
    // A spreadsheet reads a field that begins like this as a formula; the
    // apostrophe keeps it text.
    static const QStringView formulaStart(u"=+-@\t\r");
    if (!field.isEmpty() && formulaStart.contains(field.front()))
        field.prepend(QLatin1Char('\''));
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + field.toUtf8() + '"';
}
} // namespace

QByteArray FinderRecords(const Catalogue &cat, int chosenID)
{
    QByteArray out;
    for (int pos = kFirstEntreePos; pos <= cat.gLastEntreePos; ++pos) {
        const int id = cat.gAlphaID[pos];
        const int n = std::clamp<int>(cat.gNumIngr[id], 0, kMaxLines);
        for (int k = 1; k <= n; ++k) {
            if (!matches(LineItemID(cat, id, k), chosenID))
                continue;
            const QString title = cat.gName[id] + QStringLiteral(" (") + cat.gGrade[id][1] + QStringLiteral(", ") +
                                  cat.gGrade[id][2] + QLatin1Char(')');
            out += quoted(title) + ',' + quoted(cat.gEntreeIngr(id, k, 1)) + ',' + quoted(cat.gEntreeIngr(id, k, 2)) +
                   "\r\n";
        }
    }
    return out;
}

QString WriteFinderFile(const QString &path, const QByteArray &records)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    const bool existed = ::lstat(native.constData(), &st) == 0;
    QString what;
    const int fd =
        plainfile::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666,
                        &what);
    if (!what.isEmpty())
        return QStringLiteral("The file \"%1\" could not be written: it %2, not a file, and was not opened. Delete or "
                              "move it and try again; nothing was changed.")
            .arg(path, what);
    if (fd < 0)
        return existed ? db::fileNotWritten(path, errno) : db::fileNotMade(path, errno);
    int err = 0;
    for (qsizetype done = 0; done < records.size();) {
        const ssize_t n = ::write(fd, records.constData() + done, size_t(records.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    // A disk that refuses the data only as the file is closed says so then.
    if (::close(fd) != 0 && !err && errno != EINTR)
        err = errno;
    return err ? db::fileNotWritten(path, err) : QString();
}
