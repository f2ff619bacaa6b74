#include "tests/tasks/engine_fixture.h"

#include <QSemaphore>

#include <thread>

using namespace Testing;

namespace {

struct Engine : EngineFixture
{
};

TEST_F(Engine, RegistersForFilesUntilTheBusAgrees)
{
    const BusRequest first = bus.next(Operations::RegisterReceiveInfo);
    EXPECT_EQ(first.json(), jsonObject(R"({"action":"relvane","outputFileDir":"",
                                           "source":"relvane","expiration":0})"));
    first.fail(7);
    bus.next(Operations::RegisterReceiveInfo).reply();
    settle();

    EXPECT_EQ(host().log.count("registerReceiveInfo failed."), 1);
    EXPECT_EQ(host().log.count("registerReceiveInfo success."), 1);
}

TEST_F(Engine, StoppingWaitsForTheWorkInHand)
{
    QSemaphore started;
    std::atomic<bool> finished = false;
    QMetaObject::invokeMethod(&engine, [&] {
        started.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        finished = true;
    });
    started.acquire();

    engine.stopThread();
    EXPECT_TRUE(finished);
}

TEST_F(Engine, ReportsASendOnceItHasAClientId)
{
    engine.addSendReportRecord("1", "a.tar.gz", 5000000000, 0);
    engine.reportSendResult("1", 0, true, "far");
    engine.reportSendResult("2", 9, true, "far");
    EXPECT_TRUE(host().usage.of("dsc_trans_event").isEmpty());

    engine.reportSendResult("1", 9, false, "far");
    engine.reportSendResult("1", 9, true, "far");
    EXPECT_THAT(host().usage.of("dsc_trans_event"),
                testing::ElementsAre(FakeUsage::Fields{{"func_name", "relvane_send"},
                                                       {"client_id", "9"},
                                                       {"file_ext", "gz"},
                                                       {"trans_duration", "0"},
                                                       {"trans_channel", "far"},
                                                       {"file_size", "5000000000"},
                                                       {"trans_result", "0"}}));
}

TEST_F(Engine, TheChannelCountComesFromASettledNoticeOfARunningTransfer)
{
    send(fileMsg(KMsgType::TempSpaceFile));
    bus.notify(Operations::TaskChannelNotice, R"({"taskId":1,"extraJson":"{\"msgId\":\"1\"}",
        "list":[{"from":1,"state":2,"subList":[{}]},{"from":2,"state":1}]})");
    bus.notify(Operations::TaskChannelNotice, "nonsense");
    setChannelCount(3, "2");
    setChannelCount(2);
    setChannelCount(2);

    EXPECT_EQ(channelStates.all(), jsonArray(R"([{"msgId":"1","count":2,"lose":[]}])"));
}

TEST_F(Engine, ATransferFailsOnlyWithItsLastChannel)
{
    const BusRequest task = send(fileMsg(KMsgType::TempSpaceFile));
    setChannelCount(2);
    tell(task, R"("channel":"ping","channelCount":3,"loseChannelList":["A"],
                  "nearChannelInfoList":[{"name":"x","type":0},{"name":"y"}])");

    EXPECT_EQ(nearFieldCounts.all(), jsonArray(R"([{"msgId":"1","count":3,"lostCount":1}])"));
    EXPECT_EQ(channelStates.last(), jsonObject(R"({"msgId":"1","count":2,"lose":["A"]})"));
    EXPECT_THAT(host().usage.of("file_tranfer_multichannel_device"),
                testing::ElementsAre(FakeUsage::Fields{{"wlan_device_num", "2"},
                                                       {"wlan_device_recv_num", "1"},
                                                       {"network_device_num", "1"}}));

    tell(task, R"("channel":"A","isSender":true,"detailTranslateStatus":9)");
    EXPECT_TRUE(hasRecord()) << "A, lost and then cancelled, is still one channel";
    EXPECT_EQ(allFailed.size(), 0);

    tell(task, R"("channel":"temp","transferStatus":-1)");
    EXPECT_EQ(allFailed.all(), jsonArray(R"([{"msgId":"1"}])"));
    EXPECT_FALSE(hasRecord());
}

TEST_F(Engine, AChannelThatFinishedCannotBeLost)
{
    const BusRequest task = send(fileMsg(KMsgType::TempSpaceFile));
    setChannelCount(2);
    tell(task, R"("channel":"A","isSender":true,"detailTranslateStatus":8)");
    tell(task, R"("channel":"ping","loseChannelList":["A"])");
    EXPECT_EQ(channelStates.size(), 1);

    tell(task, R"("channel":"temp","transferStatus":-1)");
    EXPECT_EQ(allFailed.size(), 0);
    EXPECT_FALSE(hasRecord());
}

} // namespace
