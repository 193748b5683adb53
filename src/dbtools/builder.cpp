/*
 * Builds a new SQLite database at a path in stages. The schema SQL runs on a sibling ".building"
 * file that is opened without following links. Each tab-separated seed file is then loaded into
 * the table named by its base name through a db::Connection, and the afterSeed hook runs. Only
 * then is the finished file renamed onto the path. Any failure removes the partial file and
 * reports a message through the optional error pointer.
 */
#include "builder.h"
#include "platform/db.h"
#include "platform/plain_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <sqlite3.h>

namespace builder {

// A backslash escape becomes part of the current field and never splits it: a line "x<TAB>y\tz"
// gives "x" and "y<TAB>z". Any other escaped character stands for itself, and a lone backslash at
// the very end is kept as it is.
QStringList splitSeedLine(const QString &line)
{
    QStringList fields;
    QString cur;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\t') {
            fields << cur;
            cur.clear();
        } else if (c == u'\\' && i + 1 < line.size()) {
            const QChar n = line[++i];
            cur += n == u't' ? QChar(u'\t') : n == u'n' ? QChar(u'\n') : n;
        } else {
            cur += c;
        }
    }
    // The last field is added after the loop, so n tabs always give n+1 fields, and a trailing tab
    // gives an empty last field.
    fields << cur;
    return fields;
}

void loadSeedFile(db::Connection &conn, const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw db::Error(QStringLiteral("The seed file could not be read."), file);
    // The table is the name before the last suffix: "recipes.tsv" loads into "recipes".
    const QString table = QFileInfo(file).completeBaseName();
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QStringList header;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = splitSeedLine(line);
        // The first line that is neither empty nor a comment is the header, and every later line
        // must match its field count.
        if (header.isEmpty()) {
            header = fields;
            continue;
        }
        if (fields.size() != header.size())
            throw db::Error(QStringLiteral("Line %1 has %2 fields; the header names %3.")
                                .arg(lineNo).arg(fields.size()).arg(header.size()),
                            file);
        QVector<std::pair<QString, QVariant>> values;
        values.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            values.push_back({header[i], fields[i]});
        try {
            conn.addRow(table, values);
        } catch (const db::Error &e) {
            throw db::Error(QStringLiteral("%1 (line %2)").arg(e.describe()).arg(lineNo), file);
        }
    }
}

QStringList seedFiles(const QString &dataDir)
{
    QDir dir(dataDir + QStringLiteral("/seed"));
    QStringList files;
    for (const QString &name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

bool build(const QString &path, const QString &schemaFile, const QStringList &seedFiles, QString *error,
           const std::function<void(db::Connection &)> &afterSeed)
{
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (QFileInfo::exists(path))
        return failed(QStringLiteral("\"%1\" already exists; it is left as it is.").arg(path));
    QFile schema(schemaFile);
    if (!schema.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("The layout \"%1\" could not be read.").arg(schemaFile));
    const QByteArray sql = schema.readAll();

    const QString partial = path + QStringLiteral(".building");
    // Clears a partial file left behind by an earlier run that failed.
    QFile::remove(partial);
    // Never through a link, which the folder's other users may put there
    // (one this user may not remove, or one put there since): the database
    // would be built where that user chose.
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(partial).constData(), &h,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        // The handle is closed even when opening failed, since SQLite may allocate one anyway.
        sqlite3_close(h);
        if (const QString what = plainfile::notAFile(partial, plainfile::Links::Named); !what.isEmpty())
            return failed(QStringLiteral("\"%1\" %2, not a file, and was not opened. Delete or move it and try "
                                         "again; nothing was changed.")
                              .arg(partial, what));
        return failed(QStringLiteral("\"%1\" could not be created.").arg(partial));
    }
    char *msg = nullptr;
    const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, &msg);
    // The message is copied before sqlite3_free releases it.
    const QString why = msg ? QString::fromUtf8(msg) : QString();
    sqlite3_free(msg);
    sqlite3_close(h);
    if (rc != SQLITE_OK) {
        QFile::remove(partial);
        return failed(QStringLiteral("The layout was refused: %1").arg(why));
    }
    try {
        db::Connection conn(partial);
        for (const QString &f : seedFiles)
            loadSeedFile(conn, f);
        if (afterSeed)
            afterSeed(conn);
        conn.close();
    } catch (const db::Error &e) {
        QFile::remove(partial);
        // The connection may leave its rollback journal beside the partial file, so both go.
        QFile::remove(partial + QStringLiteral("-journal"));
        return failed(e.describe());
    }
    // Checked again just before the rename, because a file may have appeared at path since the
    // first check; the rename does not overwrite one.
    if (QFileInfo::exists(path) || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        return failed(QStringLiteral("\"%1\" could not be put in place.").arg(path));
    }
    return true;
}

} // namespace builder
