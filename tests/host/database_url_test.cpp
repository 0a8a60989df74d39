// Database URLs: which database a URL names, and that no form of one shows
// its password.
#include "host/database_url.h"
#include "host/transaction.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

TEST(DatabaseUrl, EveryFormOfAUrlIsShownWithoutItsPassword)
{
    struct Case {
        QString url;
        QString shown;
    };
    const QList<Case> cases = {
        // The scheme in any letter case.
        {"POSTGRESQL://bob:pw1@h:5432/db", "POSTGRESQL://bob:***@h:5432/db"},
        {"Postgresql://bob:pw1@h/db", "Postgresql://bob:***@h/db"},
        {"POSTGRES://bob:pw1@h/db", "POSTGRES://bob:***@h/db"},
        // Malformed: one slash or none, a misspelt scheme, no scheme at all.
        {"postgresql:/bob:pw1@h/db", "postgresql:/bob:***@h/db"},
        {"postgresql:bob:pw1@h/db", "postgresql:bob:***@h/db"},
        {"postgresq://bob:pw1@h/db", "postgresq://bob:***@h/db"},
        {"postgersql://bob:pw1@h/db", "postgersql://bob:***@h/db"},
        {"bob:pw1@h:5432/db", "bob:***@h:5432/db"},
        // Without a colon and without "//" it cannot be told what is a user name.
        {"postgresql:/pw1@h/db", "postgresql:/***@h/db"},
        // An @ or a colon inside the password.
        {"postgresql://bob:p@w:1@h/db", "postgresql://bob:***@h/db"},
        {"POSTGRESQL:/bob:p@w1@h/db", "POSTGRESQL:/bob:***@h/db"},
        // Query parameters: a password= parameter in any letter case, with or without a user part.
        {"postgresql://bob:pw1@h/db?Password=pw2&sslmode=require",
         "postgresql://bob:***@h/db?Password=***&sslmode=require"},
        {"POSTGRESQL://h/db?sslmode=require&password=pw1@x", "POSTGRESQL://h/db?sslmode=require&password=***"},
        // An @ in another parameter is taken for the end of the user part: more is hidden, never less.
        {"postgresql://bob:pw1@h/db?application_name=a@b", "postgresql://bob:***@b"},
    };
    for (const Case& c : cases) {
        const QString shown = host::redactedUrl(c.url);
        EXPECT_EQ(shown, c.shown) << c.url.toStdString();
        for (const char* secret : {"pw1", "pw2", "p@w"})
            EXPECT_FALSE(shown.contains(secret)) << shown.toStdString();
    }
    // No password: nothing to hide.
    for (const QString& url : {QStringLiteral("POSTGRESQL://bob@h:5432/db"), QStringLiteral("postgresql://bob:@h/db"),
                               QStringLiteral("postgresql://h/db?sslmode=require"), QStringLiteral("relative/x.db")})
        EXPECT_EQ(host::redactedUrl(url), url);
}

TEST(DatabaseUrl, TheSchemeIsComparedWithoutRegardToCase)
{
    for (const QString& url : {QStringLiteral("postgresql://h/db"), QStringLiteral("POSTGRESQL://h/db"),
                               QStringLiteral("Postgres://h/db")})
        EXPECT_TRUE(host::isPostgresUrl(url)) << url.toStdString();
    for (const QString& url : {QStringLiteral("postgresql:/h/db"), QStringLiteral("postgresq://h/db"),
                               QStringLiteral("sqlite:postgresql.db"), QStringLiteral("/data/postgresql://x")})
        EXPECT_FALSE(host::isPostgresUrl(url)) << url.toStdString();

    // An upper-case scheme connects to PostgreSQL (nothing listens on port 1),
    // and the driver's message does not repeat the password either.
    host::Transaction trans;
    ASSERT_FALSE(trans.connect("POSTGRESQL://bob:S%40fe1@127.0.0.1:1/wms"));
    EXPECT_EQ(trans.dialect(), host::Dialect::None);
    EXPECT_TRUE(trans.sqlerrtext.contains("POSTGRESQL://bob:***@127.0.0.1:1/wms")) << trans.sqlerrtext.toStdString();
    // The server's refusal, not SQLite's failure to open a file of that name.
    EXPECT_TRUE(trans.sqlerrtext.contains("refused", Qt::CaseInsensitive)) << trans.sqlerrtext.toStdString();
    for (const char* secret : {"S%40fe1", "S@fe1"})
        EXPECT_FALSE(trans.sqlerrtext.contains(secret)) << trans.sqlerrtext.toStdString();
}

}  // namespace
