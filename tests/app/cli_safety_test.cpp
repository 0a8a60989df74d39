// What the binary prints, creates and writes when it is given a URL with a
// password, a file: URI, a database locked by another client, or a log file
// that is not its own; and what the login writes to the log.
#include "app/database_setup.h"
#include "app/login.h"
#include "host/functions.h"
#include "host/transaction.h"
#include "schema/database.h"
#include "tests/app/run_binary.h"
#include "tests/support/test_db.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using app_tests::Result;
using app_tests::runBinary;
using app_tests::tree;
using testing_support::Backend;

QStringList levelOf(const QString& db)
{
    return {"level", "--db", db, "--operator", "E001", "--item", "w201"};
}

class CliSafety : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        db_ = dir_.filePath("data/rights.db");
        ASSERT_TRUE(QDir().mkpath(dir_.filePath("data")));
        host::Transaction trans;
        ASSERT_TRUE(trans.connect(db_)) << trans.sqlerrtext.toStdString();
        ASSERT_TRUE(schema::createTables(trans) && schema::loadSampleData(trans)) << trans.sqlerrtext.toStdString();
    }
    QProcessEnvironment sandbox(const QString& password = {})
    {
        QProcessEnvironment environment = app_tests::sandboxEnvironment(dir_.filePath("home"));
        if (!password.isEmpty())
            environment.insert("WMS_PASSWORD", password);
        return environment;
    }

    QTemporaryDir dir_;
    QString db_;
};

TEST_F(CliSafety, NoFormOfADatabaseUrlPrintsItsPasswordInTheConsoleOrTheWindowMode)
{
    // Nothing listens on port 1; the malformed ones are no database at all.
    const QStringList urls = {
        "POSTGRESQL://bob:Sup3rS3cret@127.0.0.1:1/wms",
        "Postgresql://bob:Sup3rS3cret@127.0.0.1:1/wms",
        "postgresql:/bob:Sup3rS3cret@127.0.0.1:1/wms",
        "postgresq://bob:Sup3rS3cret@127.0.0.1:1/wms",
        "postgresql://bob:Sup3r@S3cret@127.0.0.1:1/wms",
        "bob:Sup3rS3cret@127.0.0.1:1/wms",
        "postgresql://bob@127.0.0.1:1/wms?password=Sup3rS3cret",
    };
    const QStringList before = tree(dir_.path());
    for (const QString& url : urls) {
        for (const QStringList& arguments : {levelOf(url), QStringList{"--db", url, "--operator", "E001"}}) {
            const Result r = runBinary(arguments, sandbox("123"));
            EXPECT_EQ(r.code, 2) << arguments.join(' ').toStdString();
            EXPECT_TRUE(r.err.contains("***")) << r.err.toStdString();
            EXPECT_FALSE(QString(r.out + r.err).contains("S3cret")) << r.err.toStdString();
        }
    }
    // A URL where the command or an option should be.
    for (const QStringList& arguments :
         {QStringList{"POSTGRESQL://bob:Sup3rS3cret@h/wms"}, QStringList{"--dbx=postgresql://bob:Sup3rS3cret@h/wms"}}) {
        const Result r = runBinary(arguments, sandbox());
        EXPECT_EQ(r.code, 2);
        EXPECT_FALSE(r.err.contains("S3cret")) << r.err.toStdString();
    }
    EXPECT_EQ(tree(dir_.path()), before);  // and no file named after any of them
}

TEST_F(CliSafety, AFileUriIsRefusedAndNothingIsCreatedOrLeftBehind)
{
    // The console on a database in WAL mode in a read-only folder.
    const QString folder = QFileInfo(db_).path();
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const QStringList before = tree(dir_.path());
    const QStringList uris = {"file:" + db_, "file:" + db_ + "?mode=ro", "sqlite:file:" + db_, "FILE:" + db_};
    for (const QString& uri : uris) {
        const Result r = runBinary(levelOf(uri), sandbox());
        EXPECT_EQ(r.code, 2) << uri.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("不接受 file: URI, 请给出数据库文件的路径")) << r.err.toStdString();
    }
    EXPECT_EQ(tree(dir_.path()), before);  // no -wal, no -shm
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Its path is the way to name it.
    const Result path = runBinary(levelOf(db_), sandbox());
    EXPECT_EQ(path.code, 0) << path.err.toStdString();

    // The window mode creates no database from a URI either.
    const QString created = dir_.filePath("new.db");
    for (const QString& uri : QStringList{"file:" + created, "file:" + created + "?mode=rwc"}) {
        const Result r = runBinary({"--db", uri, "--operator", "E001"}, sandbox("123"));
        EXPECT_EQ(r.code, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("请给出数据库文件的路径")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(created));
    }
    EXPECT_FALSE(QFile::exists(dir_.filePath("home/.local/share/wms-rights/sample.db")));
}

// Runs the window mode until `done` holds (the log or stderr says what the
// test waits for), then ends it; the stderr it wrote.
template <typename Done>
QString runWindowUntil(const QStringList& arguments, const QProcessEnvironment& environment, Done done)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(WMS_RIGHTS_BINARY), arguments);
    QString err;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        err += QString::fromLocal8Bit(process.readAllStandardError());
        if (done(err))
            break;
    }
    EXPECT_EQ(process.state(), QProcess::Running) << err.toStdString();  // it went on
    process.kill();
    process.waitForFinished();
    return err + QString::fromLocal8Bit(process.readAllStandardError());
}

TEST_F(CliSafety, TheWindowModesLogBesideTheDatabaseIsItsOwnersOnlyAndNeverALink)
{
    const QString log = dir_.filePath("data/wms-rights.log");
    const QString target = dir_.filePath("elsewhere.txt");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("root's file\n");
    }
    ASSERT_TRUE(QFile::link(target, log));
    const QStringList login = {"--db", db_, "--operator", "E001"};
    const QString err =
        runWindowUntil(login, sandbox("123"), [](const QString& said) { return said.contains("日志文件"); });
    EXPECT_TRUE(err.contains("日志文件 " + log + " 是符号链接, 不写日志")) << err.toStdString();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "root's file\n");

    ASSERT_TRUE(QFile::remove(log));
    runWindowUntil(login, sandbox("123"), [&log](const QString&) {
        QFile written(log);
        return written.open(QIODevice::ReadOnly) && written.readAll().contains("登录成功: 操作员 E001");
    });
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CliSafety, AnIdTypedIntoTheLoginIsLoggedEscapedAndCut)
{
    ASSERT_TRUE(host::sqlca.connect(db_)) << host::sqlca.sqlerrtext.toStdString();
    const QString previous = host::logFile();
    host::setLogFile(app::logFileFor(db_));
    const QString id = QString(QChar(0x202e)) + QString(100000, '9');
    EXPECT_EQ(app::checkLogin(id, "123").outcome, app::LoginOutcome::Refused);
    host::setLogFile(previous);
    host::sqlca.disconnect();

    QFile log(dir_.filePath("data/wms-rights.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(log.readAll()).trimmed();
    EXPECT_FALSE(line.contains(QChar(0x202e)));
    EXPECT_TRUE(line.contains("登录失败: 操作员 \\u202e999")) << line.left(100).toStdString();
    EXPECT_TRUE(line.contains("…(共")) << line.toStdString();
    EXPECT_LT(line.size(), 600);
    EXPECT_EQ(line.count('\n'), 0);
}

// A table locked by another client when the program starts.
class StartUpLock : public testing_support::SampleDbTest {};

TEST_P(StartUpLock, IsReportedAsALockByTheConsoleAndTheWindowModeNotAsMissingTables)
{
    host::Transaction other;
    ASSERT_TRUE(other.connect(url())) << other.sqlerrtext.toStdString();
    if (backend() == Backend::Sqlite) {
        // An exclusive lock keeps readers out of a database with a rollback journal.
        host::sqlca.disconnect();
        QSqlQuery query(other.database());
        ASSERT_TRUE(query.exec("PRAGMA journal_mode=DELETE"));
        ASSERT_TRUE(query.exec("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(query.exec("update s_group set group_name = group_name"));
    } else {
        ASSERT_TRUE(other.beginWrite());
        ASSERT_EQ(other.execute("lock table s_group in access exclusive mode"), 0) << other.sqlerrtext.toStdString();
    }
    QTemporaryDir home;
    const QProcessEnvironment environment = app_tests::sandboxEnvironment(home.filePath("home"));
    for (const QStringList& arguments : {levelOf(url()), QStringList{"--db", url(), "--operator", "E001"}}) {
        const Result r = runBinary(arguments, environment);
        EXPECT_EQ(r.code, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("数据库正被其他连接锁定")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("没有权限表")) << r.err.toStdString();
        if (backend() == Backend::Postgres) {
            EXPECT_TRUE(r.err.contains("lock timeout")) << r.err.toStdString();
        }
    }
    if (backend() == Backend::Sqlite) {
        QSqlQuery query(other.database());
        ASSERT_TRUE(query.exec("ROLLBACK"));
    } else {
        ASSERT_EQ(other.rollback(), 0);
    }

    // A table that is really missing is still named as such.
    ASSERT_EQ(other.execute("drop table s_user_group"), 0) << other.sqlerrtext.toStdString();
    ASSERT_EQ(other.commit(), 0);
    const Result r = runBinary(levelOf(url()), environment);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("中没有权限表: 缺少 s_user_group")) << r.err.toStdString();
}

WMS_INSTANTIATE_DB_TESTS(StartUpLock);

}  // namespace
