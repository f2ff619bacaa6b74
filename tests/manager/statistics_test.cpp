#include "manager/statistics.h"

#include "tests/support/testing.h"

using namespace Testing;
using KRelvane::Msg::KMsg;

TEST(Statistics, WebErrorListsTheLastFiveFilesOldestFirst)
{
    KRelvaneStatistics statistics;
    for (int i = 1; i <= 6; ++i)
        statistics.addRecentFile(QString("f%1").arg(i), i * 100);
    statistics.setCefError("-2", "noon");
    statistics.reportWebError();

    const auto event = host().usage.of("file_tranfer_error").value(0);
    EXPECT_THAT(event["file"].toStdString(),
                testing::MatchesRegex("f2-200-[0-9/]{10} [0-9:]{8}(\\|f[3-6]-[^|]*){4}"));
    EXPECT_EQ(event["img"], "");
    EXPECT_EQ(event["ceferrorcode"], "-2");
}

TEST(Statistics, GatedEventsAreSentOnlyWhenDue)
{
    KRelvaneStatistics statistics;
    const auto sent = [](const QString& event) { return host().usage.of(event).size(); };

    statistics.reportNewDevice();
    EXPECT_EQ(sent("file_tranfer_newdevice"), 0);
    for (int signIn = 1; signIn <= 2; ++signIn) {
        statistics.setNewDevice(true);
        statistics.reportNewDevice();
        statistics.reportNewDevice();
        EXPECT_EQ(sent("file_tranfer_newdevice"), signIn);
        statistics.resetNewDeviceState();
    }

    EXPECT_FALSE(statistics.reportDownSystem());
    statistics.setPanelShown(true);
    EXPECT_TRUE(statistics.reportDownSystem());
    EXPECT_EQ(sent("file_tranfer_downsystem"), 1);

    KRelvaneStatistics::reportCloudSwitch();
    KRelvaneStatistics::reportCloudSwitch();
    EXPECT_EQ(sent("file_tranfer_cloud"), 1);
}

TEST(Statistics, ToastSourceNamesEachFunctionOnce)
{
    const KMsg panel;
    const KMsg shared{.funcSource = FuncSource::SendToMyDevice};
    const std::pair<QList<KMsg>, QString> cases[] = {
        {{}, ""},
        {{panel, panel}, "filetranfer"},
        {{shared}, "sendtomydevice"},
        {{shared, panel, shared}, "filetranfer,sendtomydevice"},
    };
    for (const auto& [msgs, source] : cases) {
        KRelvaneStatistics().reportNoticePageShow(msgs);
        const auto event = host().usage.of("notice_system_pageshow").last();
        EXPECT_EQ(event["source"], source);
        EXPECT_EQ(event["num"].toInt(), msgs.size());
    }
}

TEST(Statistics, UnseenMessageIsFlaggedOnce)
{
    KRelvaneStatistics statistics;
    statistics.addRecvReportMsgId(2);
    QList<KMsg> first{{.msgId = 1}, {.msgId = 2}};
    QList<KMsg> second = first;

    statistics.applyRecvReport(&first);
    statistics.applyRecvReport(&second);

    EXPECT_FALSE(first[0].recvReport);
    EXPECT_TRUE(first[1].recvReport);
    EXPECT_FALSE(second[1].recvReport);
}
