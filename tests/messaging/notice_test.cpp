#include "tests/support/broadcasts.h"
#include "tests/support/fake_bus.h"
#include "tests/support/running_manager.h"
#include "tests/support/testing.h"

using namespace Testing;
using namespace KSoftBussRelvane::Protocol;
using SoftBus::Protocol::RecvUnread;

namespace {

/// Hears the notice object's signals in place of the manager.
struct Notice : testing::Test
{
    using Object = KTransferSoftbussNotice;

    Notice()
    {
        notice->disconnect();
        hear(&Object::sigRelvaneOfflineMsgNotice, "offline notice");
        hear(&Object::sigRelvaneOfflineMsgReply, "offline reply");
        hear(&Object::sigRelvaneDeviceInfoChange, "device");
        hear(&Object::sigNearFieldFileTaskNotice, "file task");
        hear(&Object::sigRelvaneOnlineMsgReply, "online reply");
        QObject::connect(notice, &Object::sigRelvaneMessageNotice,
                         [this](quint64, const TransferMsgNotice&, const TransferData& data,
                                const QString& msgId, const KRelvane::KMsgExtInfo& info) {
                             heard.add(
                                 QString("message %1|%2|%3").arg(data.body, msgId, info.ownerId));
                             return true;
                         });
        QObject::connect(notice, &Object::sigSyncUnreadMsgReply,
                         [this](const RecvUnread& reply) { unread.add(reply); });
    }

    void hear(auto signal, const QString& name)
    {
        QObject::connect(notice, signal,
                         [=, this](const QString& text) { heard.add(name + ' ' + text); });
    }

    QStringList signalsFor(const QString& broadcast)
    {
        heard.clear();
        host().cloud.broadcast(broadcast);
        manager.settle();
        return heard.all();
    }

    Recorder<QString> heard;
    Recorder<RecvUnread> unread;
    FakeBus bus;
    RunningManager manager;
    Object* const notice = KRelvaneMgr::softbussNotice();
};

} // namespace

TEST_F(Notice, BroadcastItemsBecomeSignals)
{
    const std::pair<QString, QStringList> cases[] = {
        {"ACT=BROADCAST&relvaneofflinemsgreply=abc==", {"offline reply abc=="}},
        {"act=broadcast&relvanedeviceinfochange=a&relvaneDeviceInfoChange=b", {"device b"}},
        {"act=broadcast&word&&x=1&relvaneOfflineMsgReply=&relvaneFileTaskInfoNotice=t",
         {"file task t"}},
        {"act=broadcast&relvaneOnlineMsgReply=1&sendId=7",
         {"online reply relvaneOnlineMsgReply=1&sendId=7"}},
        {"act=other&relvaneOfflineMsgReply=abc", {}},
        {"act=broadcast&", {}},
        {"act=broadcast&relvaneOfflineMsgNotice=3", {}}, // Pulling is on.
    };
    for (const auto& [broadcast, expected] : cases)
        EXPECT_EQ(signalsFor(broadcast), expected) << broadcast.toStdString();

    manager.configure(2047, {{"softbuss_relvane", false}});
    EXPECT_EQ(signalsFor("act=broadcast&relvaneOfflineMsgReply=abc"), QStringList());
}

TEST_F(Notice, OnlyAReadableUserMessageIsPassedOn)
{
    const QString content = payload({{"body", "grüß & mehr"}});
    EXPECT_EQ(signalsFor(messageNotice(1, content, {{"cmd", "PUSH_DIALOG"}})),
              QStringList("message grüß & mehr||"));

    EXPECT_EQ(signalsFor(messageNotice(1, content, {{"cmd", "ping"}})), QStringList());
    EXPECT_EQ(signalsFor(messageNotice(1, "no json")), QStringList());
    EXPECT_TRUE(host().log.contains("onRelvaneMessageNotice: read data error"));
    EXPECT_EQ(signalsFor("act=broadcast&relvaneMessageNotice={&relvaneDeviceInfoChange=d"),
              QStringList("device d"));
    EXPECT_TRUE(host().log.contains("onRelvaneMessageNotice: read json error"));

    // The notice carries the message, which stays out of the log.
    EXPECT_TRUE(host().log.contains("onRelvaneMessageNotice: arg size:"));
    EXPECT_FALSE(host().log.contains(content.toUtf8().toBase64()));
}

TEST_F(Notice, FileThatCameByNearFieldIsNotAnnouncedAsNew)
{
    manager->insertMsg({.msgId = 1, .clientId = 9001, .multiClientId = 9001});
    manager->insertMsg({.msgId = 2, .extInfo = R"({"ownerId":"42"})"});
    manager.settle();

    const QString file = payload({{"type", 2}, {"fid", "f1"}, {"fname", "a.txt"}, {"fsize", 3}});
    // A text never comes directly, whatever its client id.
    EXPECT_EQ(signalsFor(messageNotice(1, payload({{"body", "hi"}}))), QStringList("message hi||"));

    // Stored whole: the row only gains the cloud's ids.
    EXPECT_EQ(signalsFor(messageNotice(1, file)), QStringList());
    KRelvane::Msg::KMsg stored;
    runOffThread([&] { manager->syncQueryMsg(1, &stored); });
    EXPECT_EQ(stored.sequenceId, 1);
    EXPECT_EQ(stored.serverId, 501);
    EXPECT_EQ(stored.senderDeviceName, "My phone");

    // Known by its transfer only: the notice names the row that it is to replace.
    EXPECT_EQ(signalsFor(messageNotice(2, payload({{"type", 2}, {"nfid", 42}}))),
              QStringList("message |2|42"));

    // The one row without a multi-client id is no match for a notice without a client id.
    EXPECT_EQ(signalsFor(messageNotice(3, file, {{"client_id", 0}})), QStringList("message ||"));
}

TEST_F(Notice, UnreadSyncIsAnsweredOnceWhateverHappens)
{
    notice->syncUnread(10, 7, 8);
    const BusRequest request = bus.next(Operations::SyncUnread);
    EXPECT_EQ(request.body,
              R"({"all_read":false,"client_id":0,"count":10,)"
              R"("filter":{"from":{"app_id":"","device_id":"","user_id":""}},)"
              R"("identify_info":{"app_id":"","device_id":"","device_name":"","user_id":""},)"
              R"("last_cur":8,"next_cur":7,"queue":"relvane","status":4})");
    request.progress(unreadReply({listedMessage(1, "a"), listedMessage(2, "b")}, 9));
    request.reply(unreadReply({}));
    bus.flush();

    notice->syncUnread(10, 0, 0);
    bus.next(Operations::SyncUnread).reply(R"({"msgs":[{"body":{"content":"secret"}}]})");
    bus.flush();

    host().cloud.issuesRequests = false;
    notice->syncUnread(10, 0, 0);
    manager.settle();

    const QList<RecvUnread> replies = unread.all();
    ASSERT_EQ(replies.size(), 3);
    EXPECT_EQ(replies[0].msgs.size(), 2);
    EXPECT_EQ(replies[1], RecvUnread());
    EXPECT_EQ(replies[2], RecvUnread());
    EXPECT_TRUE(
        host().log.contains("KTransferSoftbussNotice::syncUnread: recvUnread success syncNextCur:7 "
                            "syncLastCur:8 recvNextCur:9 msgsCount:2 firstId:501 lastId:502"));
    EXPECT_TRUE(host().log.contains("recvUnread loadQString error syncNextCur:0 syncLastCur:0 "
                                    "body size:40"));
    EXPECT_FALSE(host().log.contains("secret"));
}
