// Read-only connections, which must leave a database exactly as they found
// it, and database URLs shown without their password.
#include "host/transaction.h"
#include "tests/support/test_db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The files of a folder with a hash of each one's bytes.
QStringList folderState(const QString& folder)
{
    QStringList state;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("unreadable: ") + name};
        state << name + QLatin1Char(' ')
                     + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }
    return state;
}

// A small database file with one group, in WAL or rollback-journal mode,
// closed again (no -wal file next to it).
void makeDatabase(const QString& path, bool wal)
{
    host::Transaction trans;
    ASSERT_TRUE(trans.connect(path)) << trans.sqlerrtext.toStdString();
    ASSERT_EQ(trans.execute("create table s_group (group_id varchar(3) primary key, group_name varchar(20))"), 0);
    ASSERT_EQ(trans.execute("insert into s_group (group_id, group_name) values (?, ?)", {"001", "仓库"}), 0);
    ASSERT_EQ(trans.commit(), 0) << trans.sqlerrtext.toStdString();
    if (!wal) {
        QSqlQuery mode(trans.database());
        ASSERT_TRUE(mode.exec("PRAGMA journal_mode=DELETE"));
        ASSERT_TRUE(mode.next());
        ASSERT_EQ(mode.value(0).toString(), "delete");
    }
    trans.disconnect();
}

// Reads through a read-only connection and tries to write: the read must
// give the group, every write must be refused.
void readButNeverWrite(const QString& url)
{
    host::Transaction reader;
    ASSERT_TRUE(reader.connect(url, true)) << reader.sqlerrtext.toStdString();
    EXPECT_TRUE(reader.isReadOnly());
    EXPECT_EQ(reader.selectValue("select group_name from s_group where group_id = ?", {"001"}).toString(), "仓库");
    EXPECT_EQ(reader.execute("insert into s_group (group_id, group_name) values (?, ?)", {"002", "x"}), -1);
    EXPECT_EQ(reader.rollback(), 0) << reader.sqlerrtext.toStdString();
    EXPECT_EQ(reader.execute("create table t_scratch (a int)"), -1);
    EXPECT_EQ(reader.rollback(), 0) << reader.sqlerrtext.toStdString();
    reader.disconnect();
}

}  // namespace

TEST(ReadOnlyConnection, LeavesTheFileAndItsFolderByteForByteAsTheyWere)
{
    for (const bool wal : {true, false}) {
        for (const bool readOnlyFolder : {false, true}) {
            SCOPED_TRACE((wal ? "WAL" : "rollback journal") + std::string(readOnlyFolder ? ", read-only folder" : ""));
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            // A path that needs escaping in a URI.
            ASSERT_TRUE(QDir(dir.path()).mkdir("库 #1?%"));
            const QString folder = dir.filePath("库 #1?%");
            const QString path = QDir(folder).filePath("rights.db");
            makeDatabase(path, wal);
            if (readOnlyFolder) {
                ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            }
            const QStringList before = folderState(folder);
            ASSERT_EQ(before.size(), 1) << before.join(' ').toStdString();

            readButNeverWrite(path);
            readButNeverWrite("sqlite:" + path);

            EXPECT_EQ(folderState(folder), before);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
}

TEST(ReadOnlyConnection, SeesWhatAnotherClientCommittedIntoItsWal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rights.db");
    makeDatabase(path, true);
    host::Transaction writer;
    ASSERT_TRUE(writer.connect(path)) << writer.sqlerrtext.toStdString();
    ASSERT_EQ(writer.execute("update s_group set group_name = ? where group_id = ?", {"仓库二", "001"}), 0);
    ASSERT_EQ(writer.commit(), 0);
    ASSERT_TRUE(QFile::exists(path + "-wal"));

    host::Transaction reader;
    ASSERT_TRUE(reader.connect(path, true)) << reader.sqlerrtext.toStdString();
    EXPECT_EQ(reader.selectValue("select group_name from s_group where group_id = ?", {"001"}).toString(), "仓库二");
    reader.disconnect();
    writer.disconnect();
    // The last client to close cleans up after both.
    EXPECT_FALSE(QFile::exists(path + "-wal"));
    EXPECT_FALSE(QFile::exists(path + "-shm"));
}

TEST(ReadOnlyConnection, AMissingOrEmptyFileIsRefusedAndNothingIsCreated)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.db");
    host::Transaction trans;
    EXPECT_FALSE(trans.connect(missing, true));
    EXPECT_TRUE(trans.sqlerrtext.contains(missing)) << trans.sqlerrtext.toStdString();
    EXPECT_TRUE(trans.sqlerrtext.contains("不存在")) << trans.sqlerrtext.toStdString();

    QFile empty(dir.filePath("empty.db"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(trans.connect(empty.fileName(), true));
    EXPECT_TRUE(trans.sqlerrtext.contains("文件为空")) << trans.sqlerrtext.toStdString();
    EXPECT_FALSE(trans.isConnected());

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"empty.db"}));
    EXPECT_EQ(QFileInfo(empty.fileName()).size(), 0);
}

class ReadOnlySession : public testing_support::DbTest {};

TEST_P(ReadOnlySession, ReadsButRefusesEveryWrite)
{
    exec("insert into s_group (group_id, group_name) values (?, ?)", {"001", "仓库"});
    ASSERT_EQ(host::sqlca.commit(), 0);
    readButNeverWrite(url());
    EXPECT_EQ(count("s_group"), 1);
}

WMS_INSTANTIATE_DB_TESTS(ReadOnlySession);

TEST(RedactedUrl, HidesThePasswordWhereverItIsWritten)
{
    struct Case {
        QString url;
        QString shown;
        QString secret;  // must not be in what is shown
    };
    const QList<Case> cases = {
        {"postgresql://bob:secret@db.example:5432/wms", "postgresql://bob:***@db.example:5432/wms", "secret"},
        {"postgres://bob:secret@db.example/wms?schema=t1", "postgres://bob:***@db.example/wms?schema=t1", "secret"},
        {"postgresql://bob:p%40ss%3Aw%2F@h:1/db", "postgresql://bob:***@h:1/db", "p%40ss"},
        // Written unencoded, an @, a colon or a slash must not cut the password short.
        {"postgresql://bob:p@ss:w/rd@h:1/db", "postgresql://bob:***@h:1/db", "rd"},
        {"postgresql://bob:密码#1@h/db", "postgresql://bob:***@h/db", "密码"},
        {"postgresql://bob@h/db?password=top&schema=s", "postgresql://bob@h/db?password=***&schema=s", "top"},
        {"postgresql://h:5432/db?sslmode=require&PASSWORD=a@b", "postgresql://h:5432/db?sslmode=require&PASSWORD=***",
         "a@b"},
    };
    for (const Case& c : cases) {
        const QString shown = host::redactedUrl(c.url);
        EXPECT_EQ(shown, c.shown) << c.url.toStdString();
        EXPECT_FALSE(shown.contains(c.secret)) << shown.toStdString();
    }
    // Without a password nothing changes, a file path with a colon and an @ included.
    for (const QString& url : {QStringLiteral("postgresql://bob@127.0.0.1:5432/wms"), QStringLiteral("/data/a:b@c.db"),
                               QStringLiteral("sqlite:/data/x.db"), QStringLiteral(":memory:")})
        EXPECT_EQ(host::redactedUrl(url), url);
}

TEST(RedactedUrl, AFailedConnectionDoesNotShowThePassword)
{
    // Nothing listens on port 1: the connection is refused at once.
    for (const QString& url : {QStringLiteral("postgresql://bob:Sup3rS3cret@127.0.0.1:1/wms"),
                               QStringLiteral("postgresql://bob:S%40fe%20pw@127.0.0.1:1/wms")}) {
        host::Transaction trans;
        ASSERT_FALSE(trans.connect(url));
        EXPECT_TRUE(trans.sqlerrtext.contains("postgresql://bob:***@127.0.0.1:1/wms")) << trans.sqlerrtext.toStdString();
        for (const char* secret : {"Sup3rS3cret", "S%40fe", "S@fe pw"})
            EXPECT_FALSE(trans.sqlerrtext.contains(secret)) << trans.sqlerrtext.toStdString();
    }
}
