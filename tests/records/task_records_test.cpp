#include "records/peer_file_name.h"
#include "records/task_extra.h"
#include "records/task_reports.h"
#include "records/task_requests.h"
#include "tests/support/testing.h"

#include <QFile>

#include <climits>

using namespace SoftBus::Protocol;
using namespace SoftBus::ProtocolWrap::FileTransfer;

namespace {

/// A report with its required members, followed by more; a repeated key wins.
QString reportWith(const QString& members)
{
    return R"({"source":"s","taskType":0,"transferStatus":2,"errorCode":0,"inputFilePath":"in",
               "outputFilePath":"out","inputFileSizeInByte":5000000000,"outputFileSizeInByte":1)"
           + members + '}';
}

TEST(TaskRecords, AnUnreadableReportLeavesTheRecordAlone)
{
    for (const QString& text :
         {QString(), QString("nonsense"), QString("[]"), reportWith("").remove(R"("errorCode":0,)"),
          reportWith(R"(,"channelCount":4294967297)"), reportWith(R"(,"clientId":-1)"),
          reportWith(R"(,"loseChannelList":["a",{}])"),
          reportWith(R"(,"nearChannelInfoList":[1])")}) {
        KMultiTaskInfo report;
        report.source = "before";
        EXPECT_FALSE(report.loadFrom(text)) << qPrintable(text);
        EXPECT_EQ(report.source, "before");
    }
}

TEST(TaskRecords, AReportIsReadLeniently)
{
    KMultiTaskInfo report;
    ASSERT_TRUE(report.loadFrom(reportWith(R"(,"taskType":4294967297,"taskId":1.5,"time":3.0,
        "loseChannelList":["a",2,null],"nearChannelInfoList":[{},null,{"type":0}],
        "msg":{"from":{"app_id":"a","user_id":"u","device_id":"d"},"port":7})")));

    EXPECT_EQ(report.taskType, TaskType::Receive);
    EXPECT_EQ(report.inputFileSizeInByte, 5000000000);
    EXPECT_EQ(report.taskId, -1);
    EXPECT_EQ(report.time, 3);
    EXPECT_THAT(report.loseChannelList, testing::ElementsAre("a", "2", ""));
    ASSERT_EQ(report.nearChannelInfoList.size(), 3);
    EXPECT_EQ(report.nearChannelInfoList[0].type, -1);
    EXPECT_EQ(report.nearChannelInfoList[2].type, 0);
    EXPECT_EQ(report.msg.from.deviceId, "d");
    EXPECT_EQ(report.msg.port, 0) << "comes after the missing \"to\"";
}

TEST(TaskRecords, AChannelEntryIsReadUpToItsFirstMissingMember)
{
    TaskChannelNotice notice;
    EXPECT_FALSE(notice.load(R"({"taskId":"7","list":[]})"));
    ASSERT_TRUE(notice.load(R"({"taskId":7,"list":[{"state":2,"subList":[{}]},
                                {"from":1,"state":2,"subList":[{"status":0}]}]})"));

    ASSERT_EQ(notice.list.size(), 2);
    EXPECT_EQ(notice.list[0].state, TaskChannelInfo::State::Searching);
    EXPECT_TRUE(notice.list[0].subList.isEmpty());
    EXPECT_EQ(notice.list[1].subList.value(0).status, -2);
}

TEST(TaskRecords, AnEmptySendRequestCarriesEveryKey)
{
    EXPECT_EQ(SendTaskRequest().toJsonString(),
              R"({"action":"","content":"","devices":{"devices":[]},"expiration":0,"extraJson":"",)"
              R"("inputPath":"","needSendUploadMsg":false,"operationTypes":0,)"
              R"("sendOnLowVersion":false,"source":"","version":0})");
}

TEST(TaskRecords, ExtraValuesReadAsText)
{
    EXPECT_EQ(TaskExtra::read(R"({"a":"é","b":12,"c":true,"d":[1]})"),
              (TaskExtra::Values{{"a", "é"}, {"b", "12"}, {"c", "true"}}));
    EXPECT_TRUE(TaskExtra::read("[1]").isEmpty());
    EXPECT_TRUE(TaskExtra::read("{").isEmpty());
}

TEST(PeerFileName, KeepsOnlyAHarmlessLastComponent)
{
    const std::pair<QString, QString> cases[] = {
        {"report.pdf", "report.pdf"},
        {"../../.bashrc", ".bashrc"},
        {R"(C:\Users\me\a b.txt)", "a b.txt"},
        {"/etc/", "unnamed"},
        {"", "unnamed"},
        {".", "unnamed"},
        {R"(a\..)", "unnamed"},
        {QString("..") + QChar(), "unnamed"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(KRelvane::safePeerFileName(given), expected);
}

} // namespace

TEST(PeerFileName, ALongNameIsShortenedToWholeCharactersAndKeepsItsExtension)
{
    const QString stem = QString("é").repeated(200);                           // Two bytes each.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x81").repeated(100); // Four bytes each.
    const struct
    {
        QString given;
        int number;
        QString expected;
    } cases[] = {
        {"a.txt", 0, "a.txt"},
        {"a.txt", 2, "a(2).txt"},
        {"../" + stem + ".pdf", 0, stem.left(125) + ".pdf"},
        {stem + ".pdf", 1, stem.left(124) + "(1).pdf"},
        {emoji + ".txt", 0, emoji.left(2 * 62) + ".txt"},
        {QString(300, 'x'), 0, QString(255, 'x')},
    };
    for (const auto& [given, number, expected] : cases) {
        const QString name = KRelvane::localFileName(given, number);
        EXPECT_EQ(name, expected) << number;
        EXPECT_LE(QFile::encodeName(name).size(), NAME_MAX);
    }
}
