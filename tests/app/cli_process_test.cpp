// The built wms-rights binary run as a script would run it.
#include "host/transaction.h"
#include "schema/database.h"
#include "tests/app/run_binary.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using app_tests::Result;
using app_tests::runBinary;
using app_tests::tree;

class CliProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        db_ = dir_.filePath("sample.db");
        host::Transaction trans;
        ASSERT_TRUE(trans.connect(db_)) << trans.sqlerrtext.toStdString();
        ASSERT_TRUE(schema::createTables(trans) && schema::loadSampleData(trans)) << trans.sqlerrtext.toStdString();
    }
    // An environment whose home is an empty folder of its own, so that the
    // sample database, if made, is made there.
    QProcessEnvironment sandbox() { return app_tests::sandboxEnvironment(dir_.filePath("home")); }
    QString sampleInSandbox() const { return dir_.filePath("home/.local/share/wms-rights/sample.db"); }

    QTemporaryDir dir_;
    QString db_;
};

}  // namespace

TEST_F(CliProcess, CheckAndLevelOnTheSampleDatabase)
{
    Result r = runBinary({"check", "--db", db_, "--operator", "E001", "--item", "w201", "--level", "2"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "yes");

    r = runBinary({"check", "--db", db_, "--operator", "E001", "--item", "w302", "--level", "1"});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "no");

    r = runBinary({"level", "--db", db_, "--operator", "E001", "--item", "w203"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "1");
}

TEST_F(CliProcess, AnUnopenableDatabaseIsAClearErrorWithExitCodeTwo)
{
    QFile junk(dir_.filePath("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    for (const QString& url : {junk.fileName(), dir_.filePath("none/missing.db"),
                               QStringLiteral("postgresql://nobody@127.0.0.1:1/none")}) {
        const Result r = runBinary({"check", "--db", url, "--operator", "E001", "--item", "w201", "--level", "1"});
        EXPECT_EQ(r.code, 2) << url.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("无法打开数据库")) << r.err.toStdString();
    }
}

TEST_F(CliProcess, ConsoleCommandsLeaveTheDatabaseAndItsFolderByteForByteUnchanged)
{
    // The sample as made (WAL mode), and a copy in rollback-journal mode, each
    // in a folder of its own that is then made read-only.
    const QString walFolder = dir_.filePath("wal");
    const QString journalFolder = dir_.filePath("journal");
    ASSERT_TRUE(QDir().mkpath(walFolder) && QDir().mkpath(journalFolder));
    ASSERT_TRUE(QFile::copy(db_, walFolder + "/rights.db"));
    ASSERT_TRUE(QFile::copy(db_, journalFolder + "/rights.db"));
    {
        host::Transaction trans;
        ASSERT_TRUE(trans.connect(journalFolder + "/rights.db")) << trans.sqlerrtext.toStdString();
        QSqlQuery mode(trans.database());
        ASSERT_TRUE(mode.exec("PRAGMA journal_mode=DELETE") && mode.next());
        ASSERT_EQ(mode.value(0).toString(), "delete");
    }
    for (const QString& folder : {walFolder, journalFolder}) {
        SCOPED_TRACE(folder.toStdString());
        const QString db = folder + "/rights.db";
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const QStringList before = tree(folder);
        ASSERT_EQ(before.size(), 1) << before.join(' ').toStdString();

        Result r = runBinary({"check", "--db", db, "--operator", "E001", "--item", "w201", "--level", "2"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        r = runBinary({"check", "--db", "sqlite:" + db, "--operator", "E001", "--item", "w205", "--level", "1"});
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        r = runBinary({"level", "--db", db, "--operator", "E004", "--item", "m101"});
        EXPECT_EQ(r.out.trimmed(), "1") << r.err.toStdString();
        r = runBinary({"journal", "--db", db, "--since", "2026-01-01"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();

        EXPECT_EQ(tree(folder), before);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(CliProcess, ConsoleCommandsReadBesideAnotherClientAndLeaveItsFilesAlone)
{
    host::Transaction other;
    ASSERT_TRUE(other.connect(db_)) << other.sqlerrtext.toStdString();
    ASSERT_EQ(other.execute("update s_group_power set group_right = ? where group_id = ? and m_item_code = ?",
                            {"2", "002", "w203"}),
              0);
    ASSERT_EQ(other.commit(), 0);
    const QStringList files = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const QStringList before = tree(dir_.path()).filter(QRegularExpression("^sample\\.db "));

    const Result r = runBinary({"level", "--db", db_, "--operator", "E001", "--item", "w203"});
    EXPECT_EQ(r.out.trimmed(), "2") << r.err.toStdString();  // what the other client committed
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    EXPECT_EQ(tree(dir_.path()).filter(QRegularExpression("^sample\\.db ")), before);
}

TEST_F(CliProcess, AnEmptyMissingOrZeroByteDatabaseIsRefusedAndNothingIsCreated)
{
    QFile empty(dir_.filePath("empty.db"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const QProcessEnvironment environment = sandbox();
    const QStringList before = tree(dir_.path());
    const QList<std::pair<QString, QString>> refused = {
        {"", "--db 不能为空"},
        {dir_.filePath("missing.db"), "文件不存在"},
        {dir_.filePath("no/folder/missing.db"), "文件不存在"},
        {empty.fileName(), "文件为空"},
    };
    for (const auto& [db, reason] : refused) {
        for (const QString& command : {QStringLiteral("check"), QStringLiteral("level")}) {
            QStringList arguments{command, "--db", db, "--operator", "E001", "--item", "w201"};
            if (command == "check")
                arguments << "--level" << "1";
            const Result r = runBinary(arguments, environment);
            EXPECT_EQ(r.code, 2) << arguments.join(' ').toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            EXPECT_TRUE(r.err.contains(reason)) << r.err.toStdString();
        }
    }
    // Not the file, not its folder, not the sample in its stead.
    EXPECT_EQ(tree(dir_.path()), before);
    EXPECT_EQ(QFileInfo(empty.fileName()).size(), 0);
}

TEST_F(CliProcess, OnlyWithoutDbIsTheSampleCreatedAtItsDefaultPath)
{
    const QProcessEnvironment environment = sandbox();
    ASSERT_FALSE(QFile::exists(sampleInSandbox()));
    const Result r = runBinary({"level", "--operator", "E001", "--item", "w203"}, environment);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "1");
    EXPECT_EQ(QDir(QFileInfo(sampleInSandbox()).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"sample.db"}));

    // Asked for by name, even the sample's own path is not created by a command.
    ASSERT_TRUE(QFile::remove(sampleInSandbox()));
    const Result named = runBinary({"level", "--db", sampleInSandbox(), "--operator", "E001", "--item", "w203"},
                                   environment);
    EXPECT_EQ(named.code, 2);
    EXPECT_FALSE(QFile::exists(sampleInSandbox()));
}

TEST_F(CliProcess, TheWindowModeCreatesOnlyTheSampleDatabase)
{
    const QString other = dir_.filePath("other.db");
    const Result r = runBinary({"--db", other, "--operator", "E001", "--password", "123"}, sandbox());
    EXPECT_EQ(r.code, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("文件不存在")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("只有默认的示例数据库")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_FALSE(QFile::exists(sampleInSandbox()));
}

TEST_F(CliProcess, WithoutADisplayTheWindowModeSaysSoAndExitsWithTwo)
{
    QProcessEnvironment noDisplay = sandbox();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        noDisplay.remove(name);
    QProcessEnvironment deadDisplay = noDisplay;  // the plugin itself fails
    deadDisplay.insert("QT_QPA_PLATFORM", "xcb");
    deadDisplay.insert("DISPLAY", ":5417");
    for (const QProcessEnvironment& environment : {noDisplay, deadDisplay}) {
        const Result r = runBinary({"--db", db_}, environment);
        EXPECT_EQ(r.code, 2) << r.err.toStdString();  // -1 would be Qt's abort
        EXPECT_TRUE(r.err.contains("没有可用的图形显示")) << r.err.toStdString();
    }
    // A wrong command line is still named as such.
    const Result repeated = runBinary({"--db", db_, "--db", db_}, noDisplay);
    EXPECT_EQ(repeated.code, 2);
    EXPECT_TRUE(repeated.err.contains("参数 --db 只能给出一次")) << repeated.err.toStdString();
    // The console commands need none.
    const Result r = runBinary({"level", "--db", db_, "--operator", "E001", "--item", "w203"}, noDisplay);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "1");
    EXPECT_FALSE(QFile::exists(sampleInSandbox()));
}

TEST_F(CliProcess, OptionsInAnyOrderEachGivenOnce)
{
    Result r = runBinary({"--item", "w203", "--db", db_, "level", "--operator", "E001"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "1");

    r = runBinary({"level", "--db", db_, "--operator", "E001", "--item", "w203", "--db", db_});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("参数 --db 只能给出一次")) << r.err.toStdString();
}

TEST_F(CliProcess, APasswordInTheDatabaseUrlIsNeverPrinted)
{
    const Result r = runBinary(
        {"level", "--db", "postgresql://bob:Sup3rS3cret@127.0.0.1:1/wms", "--operator", "E001", "--item", "w201"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("postgresql://bob:***@127.0.0.1:1/wms")) << r.err.toStdString();
    EXPECT_FALSE(QString(r.out + r.err).contains("Sup3rS3cret")) << r.err.toStdString();
}

TEST_F(CliProcess, JournalPrintsTheEntriesAsCsvAndRefusesABadTimeOrAMissingTable)
{
    {
        host::Transaction trans;
        ASSERT_TRUE(trans.connect(db_));
        ASSERT_EQ(trans.execute("update s_group set group_name = ? where group_id = ?", {"仓库组", "002"}), 0);
        ASSERT_EQ(trans.commit(), 0);
    }
    Result r = runBinary({"journal", "--db", db_});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_EQ(lines.at(0), "id,changed_at,operator_id,table_name,action,row_key,before_value,after_value");
    EXPECT_TRUE(lines.at(1).contains(",s_group,update,")) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(1).contains("仓库组")) << lines.at(1).toStdString();

    r = runBinary({"journal", "--db", db_, "--since", "2999-01-01T00:00:00Z"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.split("\r\n", Qt::SkipEmptyParts).size(), 1);

    r = runBinary({"journal", "--db", db_, "--since", "last week"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("--since 不是 ISO 8601 时间")) << r.err.toStdString();

    {
        host::Transaction trans;
        ASSERT_TRUE(trans.connect(db_));
        // The journal's triggers go first: they write into the table.
        ASSERT_EQ(trans.execute("drop trigger s_group_journal_insert"), 0);
        ASSERT_EQ(trans.execute("drop trigger s_group_journal_update"), 0);
        ASSERT_EQ(trans.execute("drop trigger s_group_journal_delete"), 0);
        ASSERT_EQ(trans.execute("drop table s_right_journal"), 0);
    }
    r = runBinary({"journal", "--db", db_});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("s_right_journal 不存在")) << r.err.toStdString();
}
