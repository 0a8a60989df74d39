#pragma once
// The host's transaction object. One instance, `sqlca`, is the connection the
// whole module works on; tests open a second one to play another client.
//
// After every statement it holds:
//   sqlcode    0 success, 100 no row / end of cursor, -1 error
//   sqlerrtext the database's error text (empty on success)
//   sqlnrows   the number of rows the statement affected or returned
//
// Transactions follow the host's rule: the first statement that writes
// (insert, update, delete, or a data view's update through beginWrite())
// after connecting, COMMIT or ROLLBACK opens a transaction; COMMIT and
// ROLLBACK end it. Reads outside a write transaction run on their own and
// hold no snapshot or lock afterwards, on SQLite as on PostgreSQL.
//
// Every value reaches the database as a bound parameter: statements are
// written with `?` placeholders and prepared once per connection.

#include "host/database_url.h"
#include "host_database/export.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

namespace host {

class SqliteStatements;
class TextRows;

enum class Dialect { None, Sqlite, Postgres };

class WMS_HOST_DATABASE_EXPORT Transaction {
    friend class Cursor;

public:
    static constexpr int kSuccess = 0;
    static constexpr int kNotFound = 100;
    static constexpr int kError = -1;

    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Connects to a database URL: a SQLite file path, ":memory:", "sqlite:PATH"
    // or "postgresql://user[:password]@host[:port]/db". On failure returns false
    // and leaves the reason in sqlerrtext (the URL in it without its password).
    //
    // A read-only connection never writes: a SQLite file must exist and is
    // opened read-only, its journal mode is left as it is and no file is
    // created next to it (a file in WAL mode that no other client has open,
    // i.e. without a -wal file, is read as immutable, so that not even the
    // shared-memory index is made); a PostgreSQL session refuses writes
    // (default_transaction_read_only).
    bool connect(const QString& url, bool readOnly = false);
    void disconnect();
    bool isConnected() const;
    Dialect dialect() const { return dialect_; }
    QString url() const { return url_; }
    bool isReadOnly() const { return readOnly_; }
    QSqlDatabase database() const;

    // Embedded statement: binds `params` in order to the `?` placeholders.
    // A select fetches its first row into `into` (100 when there is none).
    [[nodiscard]] int execute(const QString& sql, const QVariantList& params = {});
    [[nodiscard]] int selectInto(const QString& sql, const QVariantList& params, QVariantList& into);
    // Convenience for a one-column select; the value is null when no row was found
    // or the statement failed (the status tells which).
    QVariant selectValue(const QString& sql, const QVariantList& params = {});
    // The first column of the first row of a select whose values are all text
    // (a null string bound as SQL null), for reads made hundreds of times per
    // action: 0 with a row (`value` null for SQL null), 100 without, -1 on
    // error. Prepared once per connection; on SQLite on the connection's own
    // handle, a third of the cost of a QSqlQuery round.
    [[nodiscard]] int selectText(const QString& sql, const QStringList& params, QString* value);
    // Every row of a select whose columns are all text (a null value or null
    // string bound as SQL null), each column a string or null: 0 (sqlnrows
    // rows appended to `rows`, maybe none) or -1. The data views' retrieve;
    // on SQLite through the connection's own handle.
    [[nodiscard]] int selectRows(const QString& sql, const QVariantList& params, QList<QVariantList>* rows);
    // The same into `rows` (emptied first, empty after an error), the values
    // kept as the database's text until a row is read: the data views'
    // retrieve, where most rows of a long grid are never looked at.
    [[nodiscard]] int readRows(const QString& sql, const QVariantList& params, TextRows* rows);

    // COMMIT that the database refuses is rolled back and returns -1 with the
    // database's reason in sqlerrtext: nothing of the operation stays.
    [[nodiscard]] int commit();
    [[nodiscard]] int rollback();
    // Opens the write transaction if none is open. Data view updates call it
    // before their first statement.
    [[nodiscard]] bool beginWrite();
    bool inWriteTransaction() const { return inWrite_; }

    // A read transaction: one consistent state of the database for a series
    // of reads (SQLite: BEGIN … COMMIT without a write; PostgreSQL: a READ
    // ONLY transaction). Nothing may write while it is open. beginRead()
    // fails inside a write transaction; endRead() ends it either way.
    [[nodiscard]] bool beginRead();
    void endRead();
    bool inReadTransaction() const { return inRead_; }

    // The one way a statement runs: binds `params` in order (a null value or
    // null string as SQL null), executes, and records the outcome: status,
    // error text and, for a statement that writes, the rows it affected. The
    // caller opens the write transaction first (beginWrite) for a write.
    // After a select the caller reads the rows with next(), then calls
    // finishSelect(). Returns false on error.
    [[nodiscard]] bool run(QSqlQuery& query, const QVariantList& params);
    // Ends a select run through run(): records `rows` read, or the error the
    // read stopped on; frees the statement so that no snapshot stays open.
    [[nodiscard]] bool finishSelect(QSqlQuery& query, long rows);

    // Records the outcome of a statement; run() and finishSelect() use it so
    // that sqlca's status always describes the last statement.
    void recordSuccess(long nrows, int code = kSuccess);
    void recordError(const QSqlQuery& query);
    void recordError(const QString& text);
    // Records that a write matched no row because another client changed or
    // deleted it since the window read it: an error whose changedMeanwhile()
    // is true until the next statement's outcome is recorded.
    void recordChangedMeanwhile(const QString& text);
    bool changedMeanwhile() const { return changedMeanwhile_; }

    // A statement prepared once per connection and reused; null when the
    // prepare failed (sqlca then holds the error).
    QSqlQuery* prepared(const QString& sql);

    // Owner that data views put before their tables ("dbo" on a server that
    // wants it); empty on SQLite and PostgreSQL.
    QString tableOwner;
    // How long a SQLite connection waits for another writer before the
    // statement fails with a "locked" error. Set before connect().
    int busyTimeoutMs = 5000;

    // Every change committed on this connection is written to the host's log
    // (f_log: who, the statement and its values, passwords as ***).
    bool logChanges = true;

    // The operator the database's change journal names for this connection's
    // write transactions; empty: gs_user_id. The login sets it to the
    // operator logging in for the writes it makes for them. Each write
    // transaction tells the database (PostgreSQL: set_config('wms.operator',
    // …, true) after BEGIN; SQLite: a row in s_journal_operator, when the
    // database has that table, from BEGIN to just before COMMIT), so that the
    // triggers of schema/journal_ddl.h record it.
    QString journalOperator;
    // False: the connection names no operator, and its changes are recorded
    // as another client's (a test's second client, a tool).
    bool namesOperator = true;

    // True after a statement failed because the connection to the server was
    // lost; the next statement connects again first (see reopenIfLost()).
    bool connectionLost() const { return lost_; }

    int sqlcode = kError;
    QString sqlerrtext = QStringLiteral("not connected");
    long sqlnrows = 0;

private:
    // Tells the database the operator of the write transaction just begun,
    // and (SQLite) takes it back before COMMIT (host/operator_context.cpp).
    [[nodiscard]] bool announceOperator();
    [[nodiscard]] bool withdrawOperator();
    static bool isWriteStatement(const QString& sql);
    // Connects again to the same URL when the connection was lost; the write
    // transaction that was open then is gone, and the operation reported so.
    bool reopenIfLost();
    void noteLostConnection();
    bool openSession(QSqlDatabase& db, const QString& searchPath);
    static bool isFileUrl(const QString& url);
    QString errorText(const QSqlError& error) const;
    bool recordExec(QSqlQuery& query, bool executed);
    static QStringList textParameters(const QVariantList& params);
    void recordSqliteError(const QString& error);
    // A select run through Qt SQL with its rows kept by the driver (null, the
    // error recorded, when it fails); takeRows then gives `take` each row,
    // every value a string or null, and returns how many there were.
    QSqlQuery* startRows(const QString& sql, const QVariantList& params);
    static long takeRows(QSqlQuery& query, const std::function<void(QVariantList&&)>& take);

    QString connectionName_;
    QString url_;
    bool readOnly_ = false;
    Dialect dialect_ = Dialect::None;
    bool inWrite_ = false;
    bool changedMeanwhile_ = false;
    bool inRead_ = false;
    bool lost_ = false;
    bool writeLost_ = false;  // lost while a write transaction was open
    // The writes of the open transaction, logged when it commits.
    struct Change {
        QString sql;
        QVariantList values;
    };
    QList<Change> changes_;
    // SQLite: whether the database has s_journal_operator (asked at the first
    // write transaction, again after a statement that creates or drops).
    enum class OperatorTable { Unknown, Present, Absent };
    OperatorTable operatorTable_ = OperatorTable::Unknown;
    QHash<QString, std::shared_ptr<QSqlQuery>> statements_;
    // The statements run on the SQLite connection's own handle.
    std::unique_ptr<SqliteStatements> sqliteStatements_;
};

// A cursor on a select: open, fetch row by row into values, close. Each
// call leaves its outcome in the transaction's status (fetch: 0 a row,
// 100 end of rows, -1 error).
class WMS_HOST_DATABASE_EXPORT Cursor {
public:
    Cursor(Transaction& trans, QString sql);
    ~Cursor();
    [[nodiscard]] int open(const QVariantList& params = {});
    [[nodiscard]] int fetch(QVariantList& into);
    int close();
    bool isOpen() const { return query_ != nullptr; }

private:
    Transaction& trans_;
    QString sql_;
    std::unique_ptr<QSqlQuery> query_;
};

// The one connection of the host application.
extern WMS_HOST_DATABASE_EXPORT Transaction sqlca;

}  // namespace host
