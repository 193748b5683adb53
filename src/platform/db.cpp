#include "db.h"
#include "numbers.h"
#include "plain_file.h"
#include "sqlite_open_guard.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sys/vfs.h>
#include <unistd.h>

namespace db {

namespace {
constexpr int kSchemaVersion = 1;

// The words for something that is not a file where a file of the database
// belongs.
QString notAFileText(const QString &path, const QString &what)
{
    return QStringLiteral("\"%1\" %2, not a file, and was not opened: only the database's own files belong at that "
                          "path. Delete or move it and try again; nothing was changed.")
        .arg(path, what);
}

// Throws for the first of the database's own files (the database's name
// followed by one of the suffixes) at whose path something that is not a
// file lies, a link to whatever it may lead among them: SQLite makes those
// files itself, and never opens one through a link.
void refuseWhatIsNotAFile(const QString &database, std::initializer_list<const char *> suffixes)
{
    for (const char *suffix : suffixes) {
        const QString beside = database + QLatin1String(suffix);
        if (const QString what = plainfile::notAFile(beside, plainfile::Links::Named); !what.isEmpty())
            throw Error(Error::Cause::NotAFile, notAFileText(beside, what));
    }
}

QString sqliteMessage(sqlite3 *h)
{
    return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
}

QString folderOf(const QString &file) { return QFileInfo(file).absolutePath(); }

// "The file "..." could not be written: why."
QString notDoneText(const QString &file, const QString &done, const QString &why)
{
    return QStringLiteral("The file \"%1\" could not be %2: %3.").arg(file, done, why);
}

const char *const kReadOnly = "the file is read-only";
const char *const kDiskReadOnly = "the disk is read-only";

QString noPermissionText(const QString &doing) { return QStringLiteral("you have no permission to %1 it").arg(doing); }

QString readOnlyText(const QString &file)
{
    return notDoneText(file, QStringLiteral("written"), QString::fromLatin1(kReadOnly));
}

// Why SQLite opened for reading only a file whose permission bits let it be
// written: a disk mounted read-only, or a file that only its owner (or its
// group) may write.
QString openedReadOnlyText(const QString &file)
{
    const QString written = QStringLiteral("written");
    if (::access(QFile::encodeName(file).constData(), W_OK) != 0) {
        if (errno == EROFS)
            return notDoneText(file, written, QString::fromLatin1(kDiskReadOnly));
        if (errno == EACCES || errno == EPERM)
            return notDoneText(file, written, noPermissionText(QStringLiteral("write")));
    }
    return readOnlyText(file);
}

// The reasons a file could not be made or written, as every message words them.
QString noSpaceLeft() { return QStringLiteral("there is no space left on the disk"); }
QString noFolderPermission(const QString &folder)
{
    return QStringLiteral("you have no permission to write in the folder \"%1\"").arg(folder);
}

QString notADatabaseText(const QString &path)
{
    return QStringLiteral("\"%1\" is not a database file.").arg(path);
}

// The words for a failure the user can act on, from the connection's last
// result: something that is not a file where SQLite would have opened one
// of the database's files during the call that failed (what the Watch of
// that call met), another program holding the lock, a file the disk would
// not take (which file, and why, as SQLite's log named them during that
// call), or a file that holds no database. Other failures give
// Cause::Other.
std::pair<Error::Cause, QString> causeOf(sqlite3 *h)
{
    using C = Error::Cause;
    const openguard::SystemFailure os = openguard::Watch::failed();
    if (const openguard::Refusal refused = openguard::Watch::met(); !refused.isEmpty())
        return {C::NotAFile, notAFileText(refused.path, refused.what)};
    if (!h)
        return {C::Other, {}};
    const int rc = sqlite3_extended_errcode(h);
    const char *name = sqlite3_db_filename(h, "main");
    const QString database = name ? QString::fromUtf8(name) : QString();
    const bool shm = rc == SQLITE_IOERR_SHMOPEN || rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_SHMLOCK ||
                     rc == SQLITE_IOERR_SHMMAP || rc == SQLITE_READONLY_CANTINIT || rc == SQLITE_READONLY_CANTLOCK;
    const QString file = !os.file.isEmpty() ? os.file : shm ? database + QStringLiteral("-shm") : database;
    // What was being done to the file: opened, read or (anything else) written.
    const bool opening = (rc & 0xff) == SQLITE_CANTOPEN;
    const bool reading = rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
    const QString done = opening ? QStringLiteral("opened") : reading ? QStringLiteral("read") : QStringLiteral("written");
    const QString doing = opening ? QStringLiteral("open") : reading ? QStringLiteral("read") : QStringLiteral("write");
    const auto because = [&](const QString &why) {
        return std::pair{C::Disk, notDoneText(file, done, why)};
    };
    const QString noSpace = noSpaceLeft();
    const QString noPermission = noPermissionText(doing);
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return {C::NotADatabase, notADatabaseText(database)};
    case SQLITE_BUSY:
        return {C::Busy, QStringLiteral("The database \"%1\" is in use by another program (or by a copy of "
                                        "Mensaro on another computer), which held it for longer than %2 seconds. "
                                        "Nothing was changed; try again when it has finished.")
                             .arg(database)
                             .arg(kBusyTimeoutMs / 1000)};
    case SQLITE_FULL:
        return because(noSpace);
    case SQLITE_READONLY:
        if (rc == SQLITE_READONLY_DIRECTORY)
            return {C::Disk, os.file.isEmpty()
                                 ? QStringLiteral("A file beside the database could not be created: %1.")
                                       .arg(noFolderPermission(folderOf(database)))
                                 : fileNotMade(file, EACCES)};
        if (shm)
            return because(noPermission);
        if (rc == SQLITE_READONLY_DBMOVED)
            return because(QStringLiteral("it was moved or deleted while it was open"));
        // The file itself may not be written (its permission was taken
        // away, or it was opened for reading only); a journal left for a
        // read-only file cannot be played back either.
        return because(QString::fromLatin1(kReadOnly));
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: {
        const int err = sqlite3_system_errno(h) ? sqlite3_system_errno(h) : os.err;
        if (err == ENOSPC || err == EDQUOT)
            return because(noSpace);
        if (err == EACCES || err == EPERM)
            return because(noPermission);
        if (err == EROFS)
            return because(QString::fromLatin1(kDiskReadOnly));
        if (err && !os.file.isEmpty())
            return because(QString::fromLocal8Bit(std::strerror(err)));
        return {C::Other, {}};
    }
    default:
        return {C::Other, {}};
    }
}

// The failure of the connection's last call: the cause in the user's words
// where there is one, otherwise "what: SQLite's message".
Error failure(sqlite3 *h, const QString &what, const QString &source = {}, int row = 0)
{
    const QString msg = sqliteMessage(h);
    const auto [cause, words] = causeOf(h);
    if (cause != Error::Cause::Other)
        return Error(cause, words, source, row);
    return Error(what.isEmpty() ? msg : QStringLiteral("%1: %2").arg(what, msg), source, row);
}
} // namespace

Error::Error(const QString &message, const QString &source, int row, const QString &field)
    : std::runtime_error(message.toStdString()), m_message(message), m_source(source),
      m_field(field), m_row(row)
{
}

Error::Error(Cause cause, const QString &message, const QString &source, int row, const QString &field)
    : Error(message, source, row, field)
{
    m_cause = cause;
}

QString Error::describe() const
{
    QStringList where;
    if (!m_source.isEmpty())
        where << QStringLiteral("table \"%1\"").arg(m_source);
    if (m_row > 0)
        where << QStringLiteral("row %1").arg(m_row);
    if (!m_field.isEmpty())
        where << QStringLiteral("field \"%1\"").arg(m_field);
    if (where.isEmpty())
        return m_message;
    return QStringLiteral("%1 (%2)").arg(m_message, where.join(QStringLiteral(", ")));
}

QString fileNotMade(const QString &file, int err)
{
    const auto created = [&](const QString &why) { return notDoneText(file, QStringLiteral("created"), why); };
    switch (err) {
    case EACCES:
    case EPERM: return created(noFolderPermission(folderOf(file)));
    case ENOSPC:
    case EDQUOT: return notDoneText(file, QStringLiteral("written"), noSpaceLeft());
    case EROFS: return created(QString::fromLatin1(kDiskReadOnly));
    default: return created(QString::fromLocal8Bit(std::strerror(err)));
    }
}

QString fileNotWritten(const QString &file, int err)
{
    const auto written = [&](const QString &why) { return notDoneText(file, QStringLiteral("written"), why); };
    switch (err) {
    case EACCES:
    case EPERM: return written(noPermissionText(QStringLiteral("write")));
    case ENOSPC:
    case EDQUOT: return written(noSpaceLeft());
    case EROFS: return written(QString::fromLatin1(kDiskReadOnly));
    default: return written(QString::fromLocal8Bit(std::strerror(err)));
    }
}

QString fileNotReplaced(const QString &file, int err)
{
    if (err == EACCES || err == EPERM)
        return notDoneText(file, QStringLiteral("written"), noFolderPermission(folderOf(file)));
    return fileNotWritten(file, err);
}

QString failureText(const std::exception &e, const QString &usual)
{
    const auto *error = dynamic_cast<const Error *>(&e);
    if (!error || error->cause() == Error::Cause::Other)
        return usual;
    // A window works on the database the start opened: a file no longer
    // there has been moved or deleted since.
    if (error->cause() == Error::Cause::Missing)
        return error->message() +
               QStringLiteral(" It was moved or deleted while Mensaro was running: put it back and try again.");
    if (error->cause() == Error::Cause::NotADatabase)
        return error->message() + QStringLiteral(" It was replaced while Mensaro was running: put back the database "
                                                 "file Mensaro was started with and try again.");
    return error->message();
}

bool onNetworkDisk(const QString &folder)
{
    struct statfs fs{};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    // The file system types (statfs's f_type) whose files other computers
    // may open as well.
    static constexpr unsigned long kNetwork[] = {
        0x6969,     // NFS
        0x517B,     // SMB
        0xFF534D42, // CIFS
        0xFE534D42, // SMB2/3
        0x564C,     // NCP (NetWare)
        0x73757245, // Coda
        0x5346414F, // AFS
        0x6B414653, // kAFS
        0x01021997, // 9P (virtual machines' shared folders)
        0x786F4256, // VirtualBox shared folders
        0x00C36400, // Ceph
        0x0BD00BD0, // Lustre
        0x47504653, // GPFS
        0x7461636F, // OCFS2 (a disk shared by a cluster)
        0x01161970, // GFS2 (a disk shared by a cluster)
        0x65735546, // FUSE: sshfs, the desktop's mounted shares (gvfs) and others
    };
    const auto type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
    return std::find(std::begin(kNetwork), std::end(kNetwork), type) != std::end(kNetwork);
}

QString bracket(const QString &name)
{
    QString n = name;
    n.replace(QLatin1String("]"), QLatin1String("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// --- Connection -----------------------------------------------------------

namespace {

// What both ways of opening ask of the file before SQLite sees it.
QFileInfo existingDatabaseFile(const QString &path)
{
    using C = Error::Cause;
    if (const QString what = plainfile::notAFile(path); !what.isEmpty())
        throw Error(C::NotADatabase, QStringLiteral("\"%1\" %2, not a database file.").arg(path, what));
    const QFileInfo info(path);
    if (!info.exists())
        throw Error(C::Missing, QStringLiteral("The database file \"%1\" was not found.").arg(path));
    if (info.size() == 0)
        throw Error(C::NotADatabase, QStringLiteral("The database file \"%1\" is empty.").arg(path));
    return info;
}

// Opens path with flags, with the busy timeout and extended result codes.
sqlite3 *openDatabase(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    const QByteArray native = QFile::encodeName(path);
    const openguard::Watch watch;
    if (sqlite3_open_v2(native.constData(), &db, flags, nullptr) != SQLITE_OK) {
        const Error e = failure(db, QStringLiteral("The database could not be opened"));
        sqlite3_close_v2(db);
        throw e;
    }
    // SQLite opens the database's own files as it first reads, and makes
    // the write-ahead log before it opens the log's index: what lies at
    // their paths is looked at before anything is made there. (Whatever is
    // put there later is refused as SQLite opens it.)
    try {
        refuseWhatIsNotAFile(QFile::decodeName(sqlite3_db_filename(db, "main")), {"-journal", "-wal", "-shm"});
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// Reading the version checks that this is a database at all, and one this
// version of the program understands.
void checkSchemaVersion(sqlite3 *db)
{
    const openguard::Watch watch;
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    int version = -1;
    if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    if (version < 0) {
        const Error e = failure(db, QStringLiteral("The database could not be read"));
        sqlite3_finalize(st);
        throw e;
    }
    sqlite3_finalize(st);
    if (version > kSchemaVersion)
        throw Error(QStringLiteral("The database was made by a newer version of Mensaro."));
}

} // namespace

Connection::Connection(const QString &path) : m_path(path)
{
    // The write lock is taken first: a transaction that read before it
    // wrote would be refused at once, without waiting, when another program
    // wrote in between.
    openForWriting("BEGIN IMMEDIATE");
}

Connection::Connection(const QString &path, ReadTransactionMode) : m_path(path)
{
    // The read itself starts with the first statement that reads.
    openForWriting("BEGIN DEFERRED");
}

void Connection::openForWriting(const char *begin)
{
    const QString &path = m_path;
    const QFileInfo info = existingDatabaseFile(path);
    // Root may read and write anywhere; the file's own bits say whether the
    // user meant it to be read or changed.
    const auto perms = QFile::permissions(path);
    if (!info.isReadable() || !(perms & (QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther)))
        throw Error(Error::Cause::Disk,
                    QStringLiteral("The database file \"%1\" cannot be read: you have no permission to read it.")
                        .arg(path));
    if (!(perms & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
        throw Error(Error::Cause::Disk, readOnlyText(path));

    m_db = openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    try {
        if (sqlite3_db_readonly(m_db, "main") == 1)
            throw Error(Error::Cause::Disk, openedReadOnlyText(path));
        checkSchemaVersion(m_db);
        // The journal mode is left as the file has it: switching it would
        // rewrite the file's header before anything is known to be readable.
        execute(QString::fromLatin1(begin));
        m_inTransaction = true;
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

void Connection::takeWriteLock(JournalMode journal)
{
    checkTransaction();
    dropStatements();
    execute(QStringLiteral("ROLLBACK"));
    m_inTransaction = false;
    if (journal == JournalMode::WriteAhead)
        switchToWriteAheadLog();
    execute(QStringLiteral("BEGIN IMMEDIATE"));
    m_inTransaction = true;
}

Connection::Connection(const QString &path, ReadOnlyMode) : m_path(path)
{
    existingDatabaseFile(path);
    m_db = openDatabase(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    try {
        execute(QStringLiteral("BEGIN"));
        m_inTransaction = true;
        checkSchemaVersion(m_db);
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

void Connection::dropStatements()
{
    for (sqlite3_stmt *st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
}

Connection::~Connection()
{
    if (!m_db)
        return;
    dropStatements();
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
}

void Connection::close()
{
    const openguard::Watch watch;
    if (!m_db)
        return;
    dropStatements();
    if (m_inTransaction && sqlite3_get_autocommit(m_db)) {
        // Nothing to commit: SQLite has undone the operation already.
        const Error e = endedEarly();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw e;
    }
    if (!sqlite3_get_autocommit(m_db)) {
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const Error e = failure(m_db, QStringLiteral("The changes could not be saved"));
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            throw e;
        }
    }
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void Connection::fail(const QString &what) const
{
    throw failure(m_db, what);
}

Error Connection::endedEarly() const
{
    return Error(QStringLiteral("The operation on the database \"%1\" was undone after a failed read or write; "
                                "nothing was stored.")
                     .arg(m_path));
}

void Connection::checkTransaction() const
{
    if (m_inTransaction && m_db && sqlite3_get_autocommit(m_db))
        throw endedEarly();
}

static void bindValue(sqlite3_stmt *st, int i, const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        sqlite3_bind_null(st, i);
        break;
    case QMetaType::Bool:
        sqlite3_bind_int(st, i, v.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::UInt:
        sqlite3_bind_int64(st, i, v.toLongLong());
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    default: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

int Connection::execute(const QString &sql, const QVariantList &params) { return run(sql.toUtf8(), params); }

int Connection::run(const QByteArray &u, const QVariantList &params)
{
    const openguard::Watch watch;
    if (!m_db)
        throw Error(QStringLiteral("The database is not open."));
    checkTransaction();
    const bool keep = !params.isEmpty();
    sqlite3_stmt *st = keep ? m_statements.value(u) : nullptr;
    if (!st) {
        if (sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK)
            fail(QStringLiteral("The statement was refused"));
        if (keep) {
            if (m_statements.size() >= 64)
                dropStatements();
            m_statements.insert(u, st);
        }
    }
    for (int i = 0; i < params.size(); ++i)
        bindValue(st, i + 1, params[i]);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (keep) {
        // The error of a failed step is the connection's until the reset.
        const std::optional<Error> e =
            rc == SQLITE_DONE ? std::nullopt : std::optional(failure(m_db, QStringLiteral("The statement failed")));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (e)
            throw *e;
    } else {
        // A statement that may change a table's layout (only those run
        // without parameters can): the field types known so far are read
        // again when next needed.
        if (!sqlite3_stmt_readonly(st))
            m_types.clear();
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            fail(QStringLiteral("The statement failed"));
    }
    return sqlite3_changes(m_db);
}

namespace {
// Opens the file on a connection of its own for a change of its journal
// mode; null when it cannot be opened.
sqlite3 *openForJournalMode(const QString &path)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(h);
        return nullptr;
    }
    sqlite3_busy_timeout(h, kBusyTimeoutMs);
    return h;
}
} // namespace

void Connection::switchToWriteAheadLog()
{
    const openguard::Watch watch;
    // The log and its index are opened only after the file has been
    // switched: what is there is looked at before anything changes.
    refuseWhatIsNotAFile(QFile::decodeName(sqlite3_db_filename(m_db, "main")), {"-wal", "-shm"});
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA journal_mode=WAL", -1, &st, nullptr) != SQLITE_OK)
        fail(QStringLiteral("The database could not be switched to write-ahead mode"));
    // It answers with the mode the file is in now (write-ahead, or the one
    // it keeps where SQLite cannot keep it in write-ahead mode); the switch
    // is committed only after that answer, as the statement ends.
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const Error e = failure(m_db, QStringLiteral("The database could not be switched to write-ahead mode"));
        sqlite3_finalize(st);
        throw e;
    }
    sqlite3_finalize(st);
}

void Connection::leaveWriteAheadLog(const QString &path)
{
    sqlite3 *h = openForJournalMode(path);
    if (!h)
        return;
    // Only a file in write-ahead mode is switched: the rollback journal a
    // file keeps (delete, truncate or persist) stays as it is.
    sqlite3_stmt *st = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(h, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        wal = QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) == "wal";
    sqlite3_finalize(st);
    if (wal)
        sqlite3_exec(h, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close_v2(h);
}

long long Connection::rowCount(const QString &table)
{
    const openguard::Watch watch;
    checkTransaction();
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = (QStringLiteral("SELECT count(*) FROM ") + bracket(table)).toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        fail(QStringLiteral("The table could not be read"));
    if (sqlite3_step(st) != SQLITE_ROW) {
        const Error e = failure(m_db, {}, table);
        sqlite3_finalize(st);
        throw e;
    }
    const long long n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

QString Connection::columnType(const QString &table, const QString &field)
{
    const openguard::Watch watch;
    auto it = m_types.find(table);
    if (it == m_types.end()) {
        QHash<QString, QString> cols;
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QStringLiteral("SELECT name, type FROM pragma_table_info(?)").toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            fail(QStringLiteral("The table layout could not be read"));
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            cols.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))
                            .toUpper());
        if (rc != SQLITE_DONE) {
            const Error e = failure(m_db, QStringLiteral("The table layout could not be read"), table);
            sqlite3_finalize(st);
            throw e;
        }
        sqlite3_finalize(st);
        if (cols.isEmpty())
            throw Error(QStringLiteral("The table does not exist."), table);
        it = m_types.insert(table, cols);
    }
    return it->value(field);
}

static std::optional<bool> yesNoWord(const QString &s)
{
    const QString t = s.trimmed().toLower();
    if (t == u"true" || t == u"yes" || t == u"on")
        return true;
    if (t == u"false" || t == u"no" || t == u"off")
        return false;
    return std::nullopt;
}

FieldType Connection::fieldType(const QString &table, const QString &field)
{
    const QString type = columnType(table, field);
    if (type.isEmpty())
        return {FieldType::Missing};
    if (type == u"SMALLINT")
        return {FieldType::SmallInt};
    if (type.startsWith(u"INT"))
        return {FieldType::Int};
    if (type == u"FLOAT")
        return {FieldType::Float};
    if (type == u"BIT")
        return {FieldType::Bit};
    if (type.startsWith(u"VARCHAR")) {
        const int open = type.indexOf(u'(');
        return {FieldType::VarChar, open >= 0 ? type.mid(open + 1).chopped(1).toInt() : 255};
    }
    return {FieldType::Text};
}

QVariant Connection::convertForColumn(const QString &table, const QString &field, const QVariant &value)
{
    return convert(fieldType(table, field), value, table, field);
}

QVariant Connection::convert(const FieldType &type, const QVariant &value, const QString &table, const QString &field)
{
    if (type.kind == FieldType::Missing)
        throw Error(QStringLiteral("The field does not exist."), table, 0, field);
    const bool isText = value.typeId() == QMetaType::QString;
    auto asNumber = [&]() -> double {
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? -1 : 0;
        if (!isText && value.canConvert<double>() && value.isValid())
            return value.toDouble();
        const QString text = value.toString();
        if (!num::isNumber(text))
            throw Error(QStringLiteral("Data type mismatch."), table, 0, field);
        return num::val(text.trimmed());
    };
    const auto overflow = [&] { return Error(QStringLiteral("Overflow."), table, 0, field); };

    switch (type.kind) {
    case FieldType::SmallInt: {
        const double v = asNumber();
        if (!num::fitsInteger(v))
            throw overflow();
        return QVariant(int(num::toInteger(v)));
    }
    case FieldType::Int: {
        const double r = num::roundHalfEven(asNumber());
        if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
            throw overflow();
        return QVariant(qlonglong(r));
    }
    case FieldType::Float: {
        const double v = asNumber();
        if (!num::fitsSingle(v))
            throw overflow();
        return QVariant(double(float(v)));
    }
    case FieldType::Bit:
        if (isText) {
            if (auto w = yesNoWord(value.toString()))
                return QVariant(*w ? -1 : 0);
        }
        return QVariant(asNumber() != 0 ? -1 : 0);
    case FieldType::VarChar: {
        QString text = value.toString();
        if (text.size() > type.limit)
            throw Error(QStringLiteral("The text is longer than the field allows (%1 characters).").arg(type.limit),
                        table, 0, field);
        return QVariant(std::move(text));
    }
    case FieldType::Missing:
    case FieldType::Text:
        break;
    }
    return QVariant(value.toString());
}

QString Connection::notAStoredTable(const QString &name)
{
    const openguard::Watch watch;
    sqlite3_stmt *st = nullptr;
    // What the file itself declares under the name (its own schema table,
    // which no view can stand in for), and whether any column is computed.
    const char *sql = "SELECT type, sql LIKE 'CREATE VIRTUAL TABLE%', "
                      "EXISTS (SELECT 1 FROM pragma_table_xinfo(?1) WHERE hidden IN (2, 3)) "
                      "FROM main.sqlite_schema WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE";
    if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
        fail(QStringLiteral("The table layout could not be read"));
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    QString why;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        if (QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) == "view")
            why = QStringLiteral("a view");
        else if (sqlite3_column_int(st, 1))
            why = QStringLiteral("a virtual table");
        else if (sqlite3_column_int(st, 2))
            why = QStringLiteral("a table with computed columns");
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const Error e = failure(m_db, QStringLiteral("The table layout could not be read"), name);
        sqlite3_finalize(st);
        throw e;
    }
    sqlite3_finalize(st);
    return why;
}

void Connection::limitValueSize(int bytes) { sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, bytes); }

QString Connection::damage()
{
    const openguard::Watch watch;
    // SQLite's integrity check reads every page of the file and every
    // record of every table, and compares each table with its indexes: a
    // page that is not what the file's structure says it is, records cut
    // short or out of order, or a row whose key its index holds otherwise
    // (one bit of a record ID flipped in the table but not in the index),
    // make its first fault.
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA integrity_check(1)", -1, &st, nullptr) != SQLITE_OK)
        fail(QStringLiteral("The file could not be checked"));
    QString found;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        found = QString::fromUtf8(text ? text : "");
        // "*** in database main ***\nOn tree page 43 cell 13: ...": the fault itself.
        found = found.section(u'\n', -1).trimmed();
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const Error e = failure(m_db, QStringLiteral("The file could not be checked"));
        sqlite3_finalize(st);
        throw e;
    }
    sqlite3_finalize(st);
    return found == u"ok" ? QString() : found;
}

namespace {
// "Ingredient 260", "Entree 10001": a record as the user knows it.
QString recordName(const QString &table, const QString &keyField, long long key)
{
    static const struct {
        const char *table, *keyField, *name;
    } kKnown[] = {{"Table1", "ID", "Ingredient"}, {"Spices", "ID", "Spice"}, {"Entree", "Entree ID", "Entree"}};
    for (const auto &k : kKnown)
        if (table == QLatin1String(k.table) && keyField == QLatin1String(k.keyField))
            return QStringLiteral("%1 %2").arg(QLatin1String(k.name)).arg(key);
    if (table == u"WhoAmI")
        return QStringLiteral("The settings record");
    return QStringLiteral("The record with \"%1\" %2 in the table \"%3\"").arg(keyField, QString::number(key), table);
}
} // namespace

void Connection::changeRecord(const QString &sql, const QVariantList &params, const QString &table,
                              const QString &keyField, long long key)
{
    const int changed = execute(sql, params);
    if (changed == 1)
        return;
    const QString record = recordName(table, keyField, key);
    const QString restart = QStringLiteral("Nothing was saved; restart Mensaro to see what the database holds now.");
    if (changed == 0)
        throw Error(Error::Cause::Gone,
                    QStringLiteral("%1 is no longer in the database \"%2\": another program deleted it, or the file "
                                   "was replaced, while Mensaro was running. %3")
                        .arg(record, m_path, restart),
                    table);
    throw Error(Error::Cause::Gone,
                QStringLiteral("%1 is held by %2 records in the database \"%3\": another program changed the file "
                               "while Mensaro was running. %4")
                    .arg(record, QString::number(changed), m_path, restart),
                table);
}

void Connection::updateField(const QString &table, const QString &field, const QString &value,
                             const QString &keyField, long long key)
{
    const QVariant v = convertForColumn(table, field, QVariant(value));
    changeRecord(
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(bracket(table), bracket(field), bracket(keyField)),
        {v, QVariant(key)}, table, keyField, key);
}

void Connection::updateFields(const QString &table, const QVector<std::pair<QString, QVariant>> &fields,
                              const QString &keyField, long long key)
{
    if (fields.isEmpty())
        return;
    QStringList sets;
    QVariantList values;
    for (const auto &[name, value] : fields) {
        sets << bracket(name) + QStringLiteral(" = ?");
        values << convertForColumn(table, name, value);
    }
    values << QVariant(key);
    changeRecord(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                     .arg(bracket(table), sets.join(QLatin1Char(',')), bracket(keyField)),
                 values, table, keyField, key);
}

namespace {
// "INSERT INTO [table] ([a],[b]) VALUES (?,?)" for the fields, or the
// insert of a row of defaults when there are none.
QString insertStatement(const QString &table, const QStringList &fields)
{
    if (fields.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracket(table));
    QString names, marks;
    for (const QString &f : fields) {
        if (!marks.isEmpty()) {
            names += QLatin1Char(',');
            marks += QLatin1Char(',');
        }
        names += bracket(f);
        marks += QLatin1Char('?');
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(bracket(table), names, marks);
}
} // namespace

long long Connection::addRow(const QString &table, const QVector<std::pair<QString, QVariant>> &fields)
{
    QStringList names;
    QVariantList values;
    for (const auto &[name, value] : fields) {
        names << name;
        values << convertForColumn(table, name, value);
    }
    execute(insertStatement(table, names), values);
    return sqlite3_last_insert_rowid(m_db);
}

// --- InsertPlan -----------------------------------------------------------

InsertPlan::InsertPlan(Connection &conn, const QString &table, const QStringList &fields)
    : m_conn(conn), m_table(table), m_fields(fields), m_sql(fields.size() + 1)
{
    m_types.reserve(fields.size());
    for (const QString &f : fields)
        m_types.push_back(conn.fieldType(table, f));
}

QVariant InsertPlan::convert(int i, const QVariant &value) const
{
    return Connection::convert(m_types[i], value, m_table, m_fields[i]);
}

long long InsertPlan::add(const QVariantList &values)
{
    const qsizetype n = values.size();
    if (n > m_fields.size())
        throw Error(QStringLiteral("The row has more values than the table has fields."), m_table);
    QVariantList converted;
    converted.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        converted << convert(int(i), values[i]);
    QByteArray &sql = m_sql[n];
    if (sql.isEmpty())
        sql = insertStatement(m_table, m_fields.first(n)).toUtf8();
    m_conn.run(sql, converted);
    return sqlite3_last_insert_rowid(m_conn.handle());
}

// --- Recordset ------------------------------------------------------------

void Recordset::prepare(const QString &select)
{
    const openguard::Watch watch;
    m_conn.checkTransaction();
    const QByteArray sql = select.toUtf8();
    if (sqlite3_prepare_v2(m_conn.handle(), sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_stmt = nullptr;
        if (sqliteMessage(m_conn.handle()).startsWith(QLatin1String("no such table")))
            throw Error(QStringLiteral("The table or query does not exist."), m_source);
        throw failure(m_conn.handle(), {}, m_source);
    }
}

Recordset::Recordset(Connection &conn, const QString &source) : m_conn(conn), m_source(source)
{
    if (!conn.isOpen())
        throw Error(QStringLiteral("The database is not open."), source);
    prepare(QStringLiteral("SELECT * FROM %1").arg(bracket(source)));
    const int n = sqlite3_column_count(m_stmt);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(m_stmt, i));
        m_names << name;
        m_columns.insert(name, i);
    }
    m_eof = false;
    try {
        moveNext();
    } catch (...) {
        // No destructor runs for a constructor that throws: the statement
        // would keep the connection open after its close.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw;
    }
}

Recordset::Recordset(Connection &conn, const QString &source, Selective) : m_conn(conn), m_source(source)
{
    if (!conn.isOpen())
        throw Error(QStringLiteral("The database is not open."), source);
    // The source's own fields, to check each field asked for.
    prepare(QStringLiteral("SELECT * FROM %1").arg(bracket(source)));
    const int n = sqlite3_column_count(m_stmt);
    for (int i = 0; i < n; ++i)
        m_available << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_selecting = true;
}

void Recordset::open() { openFrom(m_source); }

void Recordset::openFrom(const QString &table) { select(table, {}, {}); }

void Recordset::openWhere(const QString &field, const QVariant &value) { select(m_source, field, value); }

void Recordset::select(const QString &table, const QString &where, const QVariant &value)
{
    if (!m_selecting)
        return;
    m_selecting = false;
    QStringList fields;
    for (const QString &f : m_names)
        fields << bracket(f);
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(fields.isEmpty() ? QStringLiteral("1") : fields.join(QLatin1Char(',')), bracket(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE %1 = ?").arg(bracket(where));
    prepare(sql);
    if (!where.isEmpty())
        bindValue(m_stmt, 1, value);
    m_eof = false;
    moveNext();
}

Recordset::~Recordset() { sqlite3_finalize(m_stmt); }

void Recordset::moveNext()
{
    if (m_eof)
        return;
    const openguard::Watch watch;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        ++m_row;
        return;
    }
    m_eof = true;
    if (rc != SQLITE_DONE)
        throw failure(m_conn.handle(), {}, m_source, m_row + 1);
}

int Recordset::column(const QString &field)
{
    if (m_selecting) {
        const auto known = m_columns.constFind(field);
        if (known != m_columns.constEnd())
            return *known;
        if (!m_available.contains(field))
            throw Error(QStringLiteral("The field does not exist."), m_source, 0, field);
        m_names << field;
        m_columns.insert(field, int(m_names.size()) - 1);
        return int(m_names.size()) - 1;
    }
    const auto it = m_columns.constFind(field);
    if (it == m_columns.constEnd())
        throw Error(QStringLiteral("The field does not exist."), m_source, 0, field);
    return *it;
}

int Recordset::find(const QString &field) const
{
    const auto it = m_columns.constFind(field);
    if (it == m_columns.constEnd())
        throw Error(QStringLiteral("The field does not exist."), m_source, 0, field);
    return *it;
}

void Recordset::bad(int col, const QString &why) const
{
    throw Error(why, m_source, m_row, m_names.value(col));
}

double Recordset::number(int col) const
{
    // One library call per field: the value is then read without locking.
    sqlite3_value *v = sqlite3_column_value(m_stmt, col);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        bad(col, QStringLiteral("The field has no value."));
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default: {
        const QString t = string(col);
        if (auto w = yesNoWord(t))
            return *w ? -1 : 0;
        if (!num::isNumber(t))
            bad(col, QStringLiteral("The value \"%1\" is not a number.").arg(t));
        return num::val(t.trimmed());
    }
    }
}

int16_t Recordset::integer(int col) const
{
    const double v = number(col);
    if (!num::fitsInteger(v))
        bad(col, QStringLiteral("The value %1 is outside the Integer range.").arg(num::strD(v)));
    return num::toInteger(v);
}

float Recordset::single(int col) const
{
    const double v = number(col);
    if (std::fabs(v) > std::numeric_limits<float>::max())
        bad(col, QStringLiteral("The value is outside the Single range."));
    return float(v);
}

bool Recordset::boolean(int col) const { return number(col) != 0; }

QString Recordset::string(int col) const
{
    const std::string_view t = utf8(col);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

std::string_view Recordset::utf8(int col) const
{
    sqlite3_value *v = sqlite3_column_value(m_stmt, col);
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    if (!p)
        bad(col, QStringLiteral("The field has no value."));
    return std::string_view(p, size_t(sqlite3_value_bytes(v)));
}

long long Recordset::wholeNumber(int col) const
{
    return sqlite3_column_int64(m_stmt, col);
}

QVariant Recordset::variant(int col) const
{
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, col));
    default:
        return QVariant(string(col));
    }
}

} // namespace db
