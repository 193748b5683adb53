#pragma once
// The database layer: a connection to the program folder's "ingredient.mdb"
// (an SQLite file) and recordsets that read a table or saved query (a view)
// row by row by field name.
//
// One Connection is one database operation: it starts a transaction when it
// opens, commits it at close() and rolls it back when it is destroyed
// without close() (an exception on the way out), so a failed save leaves
// nothing half-written. Values are always bound as parameters. A connection
// that may write takes the database's write lock when it opens, so another
// program's write waits for it (up to the busy timeout) instead of being
// refused half-way.
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <string_view>
#include <stdexcept>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A failure of the database or of a conversion. `where` names the table or
// query, the row (1-based, 0 when none) and the field involved, when known.
class Error : public std::runtime_error {
public:
    // Where a failure comes from, when the user can do something about it.
    enum class Cause {
        Other,
        Busy, // another program held the database longer than the busy timeout
        Disk, // a file could not be written: no space left, no permission, a read-only disk
        Missing, // the database file is not where it was opened: moved or deleted
        NotADatabase, // what the path holds is no database: a folder, an empty file, other bytes
        Gone, // the record a change was for is not (or not once) in the database
        NotAFile, // something that is not a file lies where a file of the database belongs: it was not opened
    };
    explicit Error(const QString &message, const QString &source = {}, int row = 0,
                   const QString &field = {});
    Error(Cause cause, const QString &message, const QString &source = {}, int row = 0,
          const QString &field = {});
    Cause cause() const { return m_cause; }
    QString message() const { return m_message; }
    QString source() const { return m_source; }
    int row() const { return m_row; }
    QString field() const { return m_field; }
    // "reason (table "X", row 3, field "Y")"
    QString describe() const;

private:
    QString m_message, m_source, m_field;
    int m_row;
    Cause m_cause = Cause::Other;
};

// What a window tells the user when an operation failed: its own text, or,
// when the failure has a cause the user can act on (another program holds
// the database, a file could not be written, the database file was moved,
// deleted or replaced by something that is no database while the program
// ran, something that is not a file lies where a file of the database
// belongs, the record to change is no longer there), the words for it.
QString failureText(const std::exception &e, const QString &usual);

// How long a connection waits for another program's lock.
constexpr int kBusyTimeoutMs = 2000;

// Why a file beside the database could not be made, from the system's
// error number (errno) of creating or writing it, worded as the database's
// own failures are: "The file "X" could not be created: you have no
// permission to write in the folder "F"." and the like.
QString fileNotMade(const QString &file, int err);
// The same for a file that was there and could not be written: "The file
// "X" could not be written: you have no permission to write it." and the like.
QString fileNotWritten(const QString &file, int err);
// The same for a file that was there, where no new file could be made or
// put in its place: "The file "X" could not be written: you have no
// permission to write in the folder "F"." and the like.
QString fileNotReplaced(const QString &file, int err);

// A field's declared type, as the conversions of written values tell the
// types apart.
struct FieldType {
    enum Kind { Missing, SmallInt, Int, Float, Bit, VarChar, Text } kind = Missing;
    int limit = 0; // VarChar: the most characters
};

class Connection {
public:
    // Opens an existing database file for reading and writing and begins a
    // transaction that holds the write lock (waiting the busy timeout for
    // another copy's). Never creates a file. Throws Error.
    explicit Connection(const QString &path);
    // Opens an existing database file for reading only: nothing can be
    // written to it. A read transaction begins, so every read sees one state
    // of the file. Throws Error.
    enum ReadOnlyMode { ReadOnly };
    Connection(const QString &path, ReadOnlyMode);
    // Opens an existing database file for reading and writing, checked as
    // the first constructor checks it, and begins a read transaction: every
    // read sees one state of the file, and other connections write
    // meanwhile (in write-ahead mode at once; with a rollback journal their
    // commits wait until this transaction ends). Nothing may be written
    // over it before takeWriteLock(). Throws Error.
    enum ReadTransactionMode { ReadTransaction };
    Connection(const QString &path, ReadTransactionMode);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Ends a read transaction and begins one that holds the write lock
    // (waiting the busy timeout for another's): what was read before may
    // have changed since, so it is read again. With JournalMode::WriteAhead
    // the file is switched to write-ahead mode in between, outside any
    // transaction (see switchToWriteAheadLog). Throws Error.
    enum class JournalMode { AsItIs, WriteAhead };
    void takeWriteLock(JournalMode journal = JournalMode::AsItIs);

    // Commits the operation's transaction and closes the file. Throws Error
    // (after rolling back) when the commit fails.
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs a statement with bound parameters; returns the number of rows changed.
    int execute(const QString &sql, const QVariantList &params = {});

    // Runs an UPDATE or DELETE of the one record of `table` whose keyField
    // holds key (the statement's own WHERE says so). Throws Error
    // (Cause::Gone) unless it changed exactly that one row: the record was
    // deleted by another program, or the file replaced, since this program
    // read it. The operation is then undone as a whole when the connection
    // is destroyed without close().
    void changeRecord(const QString &sql, const QVariantList &params, const QString &table,
                      const QString &keyField, long long key);

    // "Update [table] set [field] = 'value' where [keyField] = key": the
    // value text is converted to the field's type first and refused the way
    // the data's own rules refuse it (text that is no number into a number
    // field, an Integer outside -32768..32767, a text over 255 characters).
    // The record must be there, once (see changeRecord).
    void updateField(const QString &table, const QString &field, const QString &value,
                     const QString &keyField, long long key);

    // One UPDATE of several fields of one row, each value converted and
    // refused as updateField does before anything is written; the record
    // must be there, once (see changeRecord).
    void updateFields(const QString &table, const QVector<std::pair<QString, QVariant>> &fields,
                      const QString &keyField, long long key);

    // Appends a row with the given field values (converted like updateField)
    // and returns its autonumber key.
    long long addRow(const QString &table, const QVector<std::pair<QString, QVariant>> &fields);

    sqlite3 *handle() const { return m_db; }

    // Switches a database in write-ahead mode back to a rollback journal;
    // leaves any other mode as it is. Quietly leaves the file as it is when
    // that cannot be done (another program has it open).
    static void leaveWriteAheadLog(const QString &path);

    // The number of rows of a table. Throws Error.
    long long rowCount(const QString &table);

    // Declared type of a column, as the schema names it (SMALLINT, FLOAT, BIT,
    // VARCHAR(255), TEXT, INTEGER); empty when the column does not exist.
    QString columnType(const QString &table, const QString &field);

    // Converts a value to what the column stores, or throws Error.
    QVariant convertForColumn(const QString &table, const QString &field, const QVariant &value);
    // The same, for a type already looked up with fieldType().
    static QVariant convert(const FieldType &type, const QVariant &value, const QString &table,
                            const QString &field);
    FieldType fieldType(const QString &table, const QString &field);

    // For a file from outside: why what the name stands for in the file is
    // not a table of stored rows ("a view", "a virtual table", "a table with
    // computed columns"); empty for such a table or when there is nothing by
    // that name.
    QString notAStoredTable(const QString &name);
    // For a file from outside: no value read over this connection may
    // exceed `bytes`; reading a larger one fails.
    void limitValueSize(int bytes);
    // For a file from outside: the first fault found in its pages, its
    // records and the agreement of each table with its indexes (a file cut
    // short, a page overwritten, a key changed in a table but not in its
    // index), empty when there is none. Reads the whole file. Throws Error
    // when it cannot be read.
    QString damage();

private:
    friend class InsertPlan;
    friend class Recordset;
    // Opens m_path for reading and writing and begins its transaction.
    void openForWriting(const char *begin);
    // Switches the file to write-ahead logging (readers never wait for a
    // writer), which rewrites its header and so waits, up to the busy
    // timeout, for every other program's read. Only for a file on a local
    // disk: all connections to a file in write-ahead mode must be on one
    // computer. Throws Error, with the words for its cause, when the switch
    // fails; where SQLite cannot keep this file in that mode at all, it is
    // left as it is.
    void switchToWriteAheadLog();
    int run(const QByteArray &sql, const QVariantList &params);
    void fail(const QString &what) const;
    // Throws when the operation's transaction has ended before its close():
    // SQLite ends it on its own after some failures (a read or write the
    // disk refused), and a statement run after that would run outside it.
    void checkTransaction() const;
    Error endedEarly() const;
    void dropStatements();
    sqlite3 *m_db = nullptr;
    bool m_inTransaction = false; // the operation's transaction has begun
    // Statements with parameters, kept prepared for the operation's length:
    // writing many rows of one shape prepares the statement once.
    QHash<QByteArray, sqlite3_stmt *> m_statements;
    QString m_path;
    QHash<QString, QHash<QString, QString>> m_types;
};

// Whether the folder lies on a network file system (NFS, SMB/CIFS, AFS, 9P
// and the like, FUSE file systems such as sshfs and the desktop's mounted
// shares included): programs on other computers may open its files, and
// SQLite's write-ahead mode does not work there.
bool onNetworkDisk(const QString &folder);

// Quotes a table, view or field name for SQL: [Name] with "]" doubled.
QString bracket(const QString &name);

// Appends many rows to one table within one operation, each field's type
// looked up and each INSERT statement made once rather than per row. The
// plan names the fields in order; a row gives the values of the first n of
// them (n may differ from row to row; the other fields keep the table's
// defaults). Every value is converted and refused as convertForColumn does.
// The table's layout must not change while the plan is in use.
class InsertPlan {
public:
    // Throws Error when the table does not exist; a field it lacks is
    // refused when a value for it is converted.
    InsertPlan(Connection &conn, const QString &table, const QStringList &fields);
    const QStringList &fields() const { return m_fields; }
    // The value converted to what the plan's field i stores, or throws Error.
    QVariant convert(int i, const QVariant &value) const;
    // Appends a row with values for the first values.size() fields (each
    // converted) and returns its autonumber key. Throws Error, having
    // written nothing.
    long long add(const QVariantList &values);

private:
    Connection &m_conn;
    QString m_table;
    QStringList m_fields;
    QVector<FieldType> m_types;
    QVector<QByteArray> m_sql; // by number of fields, made when first used
};

class Recordset {
public:
    // Opens a table or saved query by name and positions on its first row.
    Recordset(Connection &conn, const QString &source);

    // Reads only the fields asked for: each column() call before open()
    // names a field (checked against the source) and gets its index; open()
    // then positions on the first row. Readers of wide sources use this so
    // that no unused field is decoded.
    enum Selective { SelectFields };
    Recordset(Connection &conn, const QString &source, Selective);
    void open();
    // The same, reading the fields from the table the saved query lists
    // (in the table's storage order); failures still name the saved query.
    void openFrom(const QString &table);
    // The same, reading only the rows whose `field` holds `value`.
    void openWhere(const QString &field, const QVariant &value);
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    bool eof() const { return m_eof; }
    void moveNext();
    int row() const { return m_row; }
    // The row the current one is in the source's own order, for a reader
    // that reads the rows in another order (see openFrom): the failures of
    // this row name it.
    void setRow(int row) { m_row = row; }
    const QString &source() const { return m_source; }

    // Column index of a field, looked up once; throws Error when the source
    // has no such field.
    int column(const QString &field);

    // Conversions of a field of the current row (by index or by name).
    int16_t integer(int col) const;  // rounded half to even, 16-bit range
    float single(int col) const;
    bool boolean(int col) const;     // nonzero is True
    QString string(int col) const;
    QVariant variant(int col) const; // as stored, null included
    // The stored text as UTF-8 bytes, valid until the next move (no copy).
    std::string_view utf8(int col) const;
    // A whole number as stored (a key), 64 bits.
    long long wholeNumber(int col) const;

    int16_t integer(const QString &f) const { return integer(find(f)); }
    float single(const QString &f) const { return single(find(f)); }
    bool boolean(const QString &f) const { return boolean(find(f)); }
    QString string(const QString &f) const { return string(find(f)); }
    QVariant variant(const QString &f) const { return variant(find(f)); }

private:
    double number(int col) const;
    [[noreturn]] void bad(int col, const QString &why) const;
    void prepare(const QString &sql);
    void select(const QString &table, const QString &where, const QVariant &value);
    int find(const QString &field) const;
    Connection &m_conn;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_selecting = false;
    QStringList m_available; // the source's fields, while selecting
    QString m_source;
    QHash<QString, int> m_columns;
    QStringList m_names;
    bool m_eof = true;
    int m_row = 0;
};

} // namespace db
