#include "sdk/db/db.h"

#include "tests/support/testing.h"

#include <QFile>

using namespace Testing;
using testing::HasSubstr;

namespace {

struct Db : testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(db.open(path, false));
        ASSERT_TRUE(db.createTable("t", "n integer"));
        ASSERT_TRUE(db.replaceItems("t", "n", {"1", "2"}));
    }

    int count(const QString& condition)
    {
        int rows = -1;
        EXPECT_TRUE(db.getCount("t", rows, condition));
        return rows;
    }

    const QString path = host().path("test.db");
    zvolite::KDB db;
};

constexpr auto forOthers =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;

} // namespace

TEST_F(Db, FileAndJournalArePrivateEvenWhenTheFileWasNot)
{
    for (const QString& file : {path, path + "-wal", path + "-shm"}) {
        ASSERT_TRUE(QFile::exists(file)) << qPrintable(file);
        EXPECT_FALSE(QFile::permissions(file) & forOthers) << qPrintable(file);
    }

    db.close();
    QFile::setPermissions(path, QFile::permissions(path) | forOthers);
    ASSERT_TRUE(db.open(path, false));
    EXPECT_FALSE(QFile::permissions(path) & forOthers);
    EXPECT_EQ(count({}), 2);
}

TEST_F(Db, RunsNothingOfATextThatIsNotOneWholeStatement)
{
    for (const QString& assignment : {QString("n = 9; --"), "n = 9" + QString(QChar::Null)}) {
        EXPECT_FALSE(db.updateItem("t", assignment, "n = 1"));
        EXPECT_EQ(db.takeError(), "not exactly one statement");
    }
    EXPECT_EQ(count("n = 9"), 0);
}

TEST_F(Db, ErrorInALaterRowIsNotTakenForTheEnd)
{
    zvolite::KDBQuery query;
    ASSERT_TRUE(db.execQuery("SELECT abs(-9223372036854775806 - n) AS a FROM t", query));

    EXPECT_FALSE(query.readAll([](const auto& row) { return row.getInt64Field("a"); }));
    EXPECT_THAT(db.takeError().toStdString(), HasSubstr("overflow"));
}
