// The benchmark database on each backend holds exactly the generated rows:
// the checks after loading see a missing row, the right lookup gives on it
// the level the rows say, and the PostgreSQL schema goes at the end of the
// run. The libpq client binds, copies and reports errors as it should.
#include "bench/bench_database.h"
#include "bench/pg_client.h"
#include "rights/lookup.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sqlite3.h>

namespace {

using bench::Dataset;

// The operator's level on the item as the rows say: the greatest
// group_right of the operator's groups, none when no group has a row.
class ExpectedLevels {
public:
    explicit ExpectedLevels(const Dataset& data)
    {
        for (const auto& m : data.memberships)
            groupsOf_[m[0]].push_back(m[1]);
        for (const auto& r : data.rights)
            rights_[{r[0], r[1]}] = r[2];
    }
    std::optional<std::string> level(const std::string& op, const std::string& item) const
    {
        std::optional<std::string> best;
        const auto groups = groupsOf_.find(op);
        if (groups == groupsOf_.end())
            return best;
        for (const std::string& g : groups->second) {
            const auto r = rights_.find({g, item});
            if (r != rights_.end() && (!best || r->second > *best))
                best = r->second;
        }
        return best;
    }

private:
    std::map<std::string, std::vector<std::string>> groupsOf_;
    std::map<std::pair<std::string, std::string>, std::string> rights_;
};

// Probes where the lookup finds a level, and some where it finds none.
std::vector<bench::Probe> someProbes()
{
    std::vector<bench::Probe> list(bench::probes().begin(), bench::probes().begin() + 200);
    // An operator of the full-rights group always has a row.
    for (const auto& m : bench::dataset().memberships) {
        if (m[1] == bench::groupCode(bench::kFullRightsGroup)) {
            bench::Probe p;
            p.opUtf8 = m[0];
            p.itemUtf8 = bench::itemCodeOf(1234);
            list.push_back(p);
            break;
        }
    }
    return list;
}

// Runs `sql` on a SQLite file; false with the error on stderr.
bool sqliteExec(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    char* error = nullptr;
    const bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
                    && sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        ADD_FAILURE() << sql << ": " << (error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

TEST(BenchSqlite, DatabaseHoldsTheGeneratedRows)
{
    const QString path = bench::sqliteDatabase();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(bench::checkSqlite(path), "");
}

TEST(BenchSqlite, CheckNoticesAMissingMemberAndAMissingRight)
{
    const QString path = bench::sqliteDatabase();
    ASSERT_FALSE(path.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    ASSERT_TRUE(QFile::copy(path, copy));
    ASSERT_TRUE(sqliteExec(copy, "delete from s_user_group where user_code = 'U00000' and group_code = '100'"));
    ASSERT_TRUE(sqliteExec(copy, "delete from s_group_power where group_id = '200' and m_item_code = 'M0007'"));
    const std::string diff = bench::checkSqlite(copy);
    EXPECT_NE(diff.find("where group_code = ?: 4999 instead of 5000"), std::string::npos) << diff;
    EXPECT_NE(diff.find("where group_id = ?: 1999 instead of 2000"), std::string::npos) << diff;
    EXPECT_NE(diff.find("from s_group_power: 301699 instead of 301700"), std::string::npos) << diff;
}

TEST(BenchSqlite, LookupGivesTheLevelOfTheRows)
{
    const QString path = bench::sqliteDatabase();
    ASSERT_FALSE(path.isEmpty());
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(db, rights::kRightLookup.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK);
    const ExpectedLevels expected(bench::dataset());
    int found = 0;
    for (const bench::Probe& p : someProbes()) {
        sqlite3_bind_text(stmt, 1, p.opUtf8.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, p.itemUtf8.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        const auto* text = sqlite3_column_text(stmt, 0);
        const std::optional<std::string> level =
            text ? std::optional<std::string>(reinterpret_cast<const char*>(text)) : std::nullopt;
        EXPECT_EQ(level, expected.level(p.opUtf8, p.itemUtf8)) << p.opUtf8 << " " << p.itemUtf8;
        found += level.has_value();
        sqlite3_reset(stmt);
    }
    // Both kinds of answer were seen.
    EXPECT_GT(found, 0);
    EXPECT_LT(found, int(someProbes().size()));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Whatever schema a test of this process loaded goes when the process ends.
class DropSchemaAtEnd : public ::testing::Environment {
public:
    void TearDown() override { bench::dropPostgresDatabase(); }
};
[[maybe_unused]] ::testing::Environment* const kDropSchemaAtEnd =
    ::testing::AddGlobalTestEnvironment(new DropSchemaAtEnd);

class BenchPostgres : public ::testing::Test {
protected:
    void SetUp() override
    {
        url_ = qEnvironmentVariable("WMS_PG_URL").toStdString();
        if (url_.empty())
            GTEST_SKIP() << "PostgreSQL tests skipped: WMS_PG_URL is not set (make test starts a server)";
    }
    std::string url_;
};

// Whether the schema exists on the server.
bool schemaExists(const std::string& url, const std::string& schema)
{
    bench::PgClient client;
    EXPECT_TRUE(client.connect(url)) << client.error();
    const bench::PgResult result =
        client.query("select count(*) from information_schema.schemata where schema_name = ?", {schema.c_str()});
    EXPECT_TRUE(result.ok()) << client.error();
    return result.ok() && std::string(result.value(0, 0)) == "1";
}

TEST_F(BenchPostgres, CheckNoticesAMissingRow)
{
    const bench::PgDatabase& db = bench::postgresDatabase();
    ASSERT_TRUE(db.ok) << db.reason;
    bench::PgClient client;
    ASSERT_TRUE(client.connect(db.serverUrl, db.schema)) << client.error();
    ASSERT_TRUE(client.command("delete from s_user_group where user_code = ? and group_code = ?", {"U00004", "100"}))
        << client.error();
    EXPECT_NE(bench::checkPostgres(db).find("where group_code = ?: 4999 instead of 5000"), std::string::npos)
        << bench::checkPostgres(db);
    // Put back, for the tests that run after this one in the same process.
    ASSERT_TRUE(client.command("insert into s_user_group (user_code, group_code) values (?, ?)", {"U00004", "100"}))
        << client.error();
    EXPECT_EQ(bench::checkPostgres(db), "");
}

// Last of the tests on the schema: it drops it.
TEST_F(BenchPostgres, SchemaHoldsTheGeneratedRowsAndGoesAtTheEnd)
{
    const bench::PgDatabase& db = bench::postgresDatabase();
    ASSERT_TRUE(db.ok) << db.reason;
    EXPECT_EQ(bench::checkPostgres(db), "");
    EXPECT_NE(db.url.indexOf(QStringLiteral("schema=") + QString::fromStdString(db.schema)), -1);
    const std::string schema = db.schema;
    EXPECT_TRUE(schemaExists(url_, schema));

    // The same lookups as on SQLite, with the same answers.
    bench::PgClient client;
    ASSERT_TRUE(client.connect(db.serverUrl, db.schema)) << client.error();
    ASSERT_TRUE(client.prepare("lookup", rights::kRightLookup.toStdString(), 2)) << client.error();
    const ExpectedLevels expected(bench::dataset());
    for (const bench::Probe& p : someProbes()) {
        const bench::PgResult result = client.execPrepared("lookup", {p.opUtf8.c_str(), p.itemUtf8.c_str()});
        ASSERT_TRUE(result.ok() && result.rows() == 1) << client.error();
        const std::optional<std::string> level =
            result.isNull(0, 0) ? std::nullopt : std::optional<std::string>(result.value(0, 0));
        EXPECT_EQ(level, expected.level(p.opUtf8, p.itemUtf8)) << p.opUtf8 << " " << p.itemUtf8;
    }

    bench::dropPostgresDatabase();
    EXPECT_FALSE(schemaExists(url_, schema));
    EXPECT_FALSE(bench::postgresDatabase().ok);
}

TEST_F(BenchPostgres, CopiedValuesComeBackUnchanged)
{
    bench::PgClient client;
    ASSERT_TRUE(client.connect(url_)) << client.error();
    ASSERT_TRUE(client.command("create temporary table copied (n integer, v text)")) << client.error();
    const std::vector<std::string> values{"员工7", "a\tb", "line\nbreak", "back\\slash", "cr\rhere", "", "\\N"};
    std::string data;
    for (size_t i = 0; i < values.size(); ++i)
        data += std::to_string(i) + "\t" + bench::copyField(values[i]) + "\n";
    ASSERT_TRUE(client.copyIn("copy copied (n, v) from stdin", data)) << client.error();
    const bench::PgResult rows = client.query("select v from copied order by n");
    ASSERT_TRUE(rows.ok()) << client.error();
    ASSERT_EQ(rows.rows(), int(values.size()));
    for (int r = 0; r < rows.rows(); ++r) {
        EXPECT_FALSE(rows.isNull(r, 0)) << r;
        EXPECT_EQ(std::string(rows.value(r, 0), size_t(rows.length(r, 0))), values[size_t(r)]) << r;
    }
}

TEST_F(BenchPostgres, ValuesAreBoundAndTheSchemaIsOnTheSearchPath)
{
    bench::PgClient client;
    ASSERT_TRUE(client.connect(url_ + "?schema=ignored_by_libpq", "some_schema")) << client.error();
    const bench::PgResult path = client.query("select current_setting('search_path')");
    ASSERT_TRUE(path.ok()) << client.error();
    EXPECT_EQ(std::string(path.value(0, 0)), "some_schema");
    // A value with a quote reaches the server as a value.
    ASSERT_TRUE(client.prepare("echo", "select ?::text || ?::text", 2)) << client.error();
    const bench::PgResult echo = client.execPrepared("echo", {"it's", "; drop table x"});
    ASSERT_TRUE(echo.ok()) << client.error();
    EXPECT_EQ(std::string(echo.value(0, 0)), "it's; drop table x");
}

TEST_F(BenchPostgres, ErrorsSayWhatFailedWithoutThePassword)
{
    bench::PgClient client;
    EXPECT_FALSE(client.connect("postgresql://someone:s3cret-word@127.0.0.1:1/none"));
    EXPECT_FALSE(client.isConnected());
    EXPECT_NE(client.error().find("connection failed"), std::string::npos) << client.error();
    EXPECT_EQ(client.error().find("s3cret-word"), std::string::npos) << client.error();

    ASSERT_TRUE(client.connect(url_)) << client.error();
    EXPECT_FALSE(client.prepare("bad", "select no_such_column from no_such_table", 0));
    EXPECT_NE(client.error().find("no_such_table"), std::string::npos) << client.error();
    EXPECT_EQ(client.error().find('\n'), std::string::npos) << client.error();
    EXPECT_FALSE(client.copyIn("copy no_such_table from stdin", "1\n"));
    EXPECT_NE(client.error().find("copy failed"), std::string::npos) << client.error();
}

}  // namespace
