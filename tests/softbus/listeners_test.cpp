#include "softbus/device_info_listener.h"
#include "tests/softbus/heard.h"

#include <QThread>

using namespace Testing;
using namespace SoftBus::Protocol;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr auto Alive = CobLifeState::Alive;
constexpr auto Dead = CobLifeState::Dead;

struct Listeners : BusTest
{
    Heard heard;
};
RUN_OVER_BOTH_TRANSPORTS(Listeners);

TEST_P(Listeners, ShareOneRegistrationAndLeaveOneByOne)
{
    proxy().listenMessage({2, 10}, heard.callback(Dead, "a"));
    proxy().listenMessage({2, 10}, heard.callback(Alive, "b"));
    proxy().listenMessage({9, 7}, heard.callback(Alive, "other"));
    bus.notify({2, 10}, "one");
    bus.notifyError({2, 10}, 6);
    bus.flush();
    EXPECT_THAT(heard.all(), ElementsAre("a0 one", "b0 one", "b6 "));
    EXPECT_EQ(bus.listens.size(), 2);
}

TEST_P(Listeners, MayCallTheProxyFromInsideThemselves)
{
    bus.answer(Operations::QueryOnline, R"({"online":true})");
    proxy().listenMessage({2, 10}, [this](int, const CommunicationContent&) {
        proxy().listenMessage({2, 10}, heard.callback());
        proxy().isDeviceOnline(heard.callback());
        return Dead;
    });
    for (const char* body : {"first", "second"}) {
        bus.notify({2, 10}, body);
        bus.flush();
    }
    EXPECT_THAT(heard.all(), ElementsAre("0 true", "0 second"));
}

TEST_P(Listeners, MessagesAreFilteredByActionAndMarkedWithTheirChannel)
{
    Recorder<QString> got;
    const auto listener = [&](CobLifeState answer) {
        return [&got, answer](int, const KMsg& msg) {
            got.add(QString("%1 via %2").arg(msg.msg_id).arg(msg.channel_source));
            return answer;
        };
    };
    proxy().listenMsg("relvane", listener(Alive));
    proxy().listenMsg("relvane", listener(Dead));
    bus.notify({1, 6}, "no json");
    bus.notify({1, 6}, R"({"msgs":[{"msg_id":1,"from":{},"to":{},"body":{"action":"relvane"}},
                                   {"msg_id":2,"from":{},"to":{},"body":{"action":"x"}},
                                   {"msg_id":3,"from":{},"to":{},"body":{"action":"relvane"}}]})",
               5);
    bus.flush();
    EXPECT_THAT(got.all(), ElementsAre("1 via 5", "3 via 5", "1 via 5"));

    // An item that does not read costs no other its delivery.
    got.clear();
    bus.notify({1, 6}, R"({"msgs":[{"msg_id":4,"from":{},"to":{},"body":{"action":"relvane"}},
                                   {"msg_id":-5,"from":{},"to":{},"body":{"action":"relvane"}},
                                   7,
                                   {"msg_id":6,"from":{},"to":{},"body":{"action":"relvane"},
                                    "port":4294967296}]})");
    bus.flush();
    EXPECT_THAT(got.all(), ElementsAre("4 via 0", "6 via 0"));
}

TEST_P(Listeners, OfflineNoticesReachEveryListenerOfTheAction)
{
    proxy().listenOfflineMsgNotice("relvane", heard.callback(Dead, "a"));
    proxy().listenOfflineMsgNotice("relvane", heard.callback(Alive, "b"));
    proxy().listenOfflineMsgNotice("other", heard.callback(Alive, "c"));
    const BusRequest registration = bus.next({1, 13});
    registration.progress(R"({"queue":"q","count":2})");
    registration.progress(R"({"queue":"q"})");
    bus.flush();
    EXPECT_THAT(heard.all(),
                ElementsAre(R"(a0 {"count":2,"queue":"q"})", R"(b0 {"count":2,"queue":"q"})",
                            R"(b4 {"count":0,"queue":""})"));
}

TEST_P(Listeners, ThatListenAgainHearEachNoticeOnce)
{
    for (const char* name : {"1", "2"}) {
        proxy().listenDiscoverServiceSearch("a",
                                            heard.callback(Alive, QString("discovery") + name));
        proxy().listenOfflineMsgNotice("relvane", heard.callback(Alive, QString("offline") + name));
        proxy().listenFileTaskInfo("f", heard.callback(Alive, QString("task") + name));
    }
    proxy().listenDiscoverServiceSearch("b", heard.callback(Alive, "other"));
    bus.next({1, 13});
    bus.next({5, 1});
    bus.flush();
    ASSERT_EQ(bus.requestsOf({1, 13}).size(), 1);
    ASSERT_EQ(bus.requestsOf({5, 1}).size(), 1);

    bus.notify({7, 4}, DiscoverServiceInfoResult{.name = "a", .port = 81}.toQString());
    bus.requestsOf({1, 13}).first().progress(R"({"queue":"q","count":2})");
    bus.requestsOf({5, 1}).first().progress(KFileTaskInfo{{.currentOffset = 9}}.toQString());
    bus.flush();
    QStringList names;
    for (const QString& line : heard.all())
        names.append(line.section(' ', 0, 0));
    EXPECT_THAT(names, testing::UnorderedElementsAre("discovery10", "discovery20", "offline10",
                                                     "offline20", "task10", "task20"));
}

TEST_P(Listeners, FileTaskNoticesArriveOnTheProxysThread)
{
    QStringList got;
    proxy().listenFileTaskInfo("a", [&](int code, const KFileTaskInfo& task) {
        EXPECT_EQ(QThread::currentThread(), host().thread());
        got += QString("%1 at %2").arg(code).arg(task.currentOffset);
        return Alive;
    });
    proxy().listenFileTaskInfo("b", heard.callback());
    const BusRequest registration = bus.next({5, 1});
    registration.progress(KFileTaskInfo{{.currentOffset = 9}}.toQString());
    registration.progress("{}");
    registration.fail(7);
    bus.flush();
    EXPECT_THAT(got, ElementsAre("0 at 9", "4 at 0", "7 at 0"));
    EXPECT_THAT(heard.all(), ElementsAre());
}

TEST_P(Listeners, OnlineWatcherReportsChangesUntilItDeclines)
{
    Recorder<bool> states;
    proxy().listenCurrentDeviceOnlineChange([&](int, bool online) {
        states.add(online);
        return online ? Alive : Dead;
    });
    for (const bool online : {false, true, true, false, true}) {
        bus.answer({2, 9}, OnlineReply{.online = online}.toQString());
        bus.notify({1, 3}, "");
        bus.flush();
    }
    EXPECT_THAT(states.all(), ElementsAre(true, false));
    EXPECT_EQ(bus.requests.size(), 4);
}

TEST_P(Listeners, EveryOnlineWatcherHearsEachChangeSinceItBegan)
{
    const auto turn = [this](bool online) {
        bus.answer({2, 9}, OnlineReply{.online = online}.toQString());
        bus.notify({1, 3}, "");
        bus.flush();
    };
    proxy().listenCurrentDeviceOnlineChange(heard.callback(Alive, "a"));
    proxy().listenCurrentDeviceOnlineChange(heard.callback(Alive, "b"));
    turn(true);
    proxy().listenCurrentDeviceOnlineChange(heard.callback(Alive, "late"));
    turn(true);
    turn(false);
    EXPECT_THAT(heard.all(),
                ElementsAre("a0 true", "b0 true", "a0 false", "b0 false", "late0 false"));
}

TEST_P(Listeners, DeviceInfoListenerSignalsOnItsOwnThread)
{
    using SoftBus::Business::KDeviceInfoListener;
    using SoftBus::Business::KStatusMsg;
    KDeviceInfoListener listener;
    QStringList got;
    const auto note = [&](const QString& what) {
        EXPECT_EQ(QThread::currentThread(), listener.thread());
        got += what;
    };
    QObject::connect(&listener, &KDeviceInfoListener::listenCurrentDeviceOnlineChange,
                     [&](bool online) { note(online ? "online" : "offline"); });
    QObject::connect(
        &listener, &KDeviceInfoListener::listenDeviceInfoChange,
        [&](const KStatusMsg& status) { note(status.devices.value(0).identifyInfo.deviceId); });

    bus.answer({2, 9}, R"({"online":true})");
    bus.notify({1, 3},
               R"({"devices":[{"identify_info":{"app_id":"","user_id":"","device_id":"pc"}}]})");
    bus.flush();
    EXPECT_THAT(got, testing::UnorderedElementsAre("pc", "online"));
}

TEST_P(Listeners, DeviceAndDiscoveryNoticesAreDroppedOnlyWhenTheyDoNotRead)
{
    proxy().listenDeviceInfoChange(heard.callback());
    proxy().listenDiscoverServiceSearch("a", heard.callback());
    bus.notifyError({1, 3}, 6);
    bus.notify({1, 3}, R"({"devices":[]})");
    // One item of another kind keeps the notice.
    bus.notify({1, 3},
               R"({"devices":[{"identify_info":{"app_id":"a","user_id":"u","device_id":"pc"},)"
               R"("type":4294967296,"update_keys":["name"]},{"identify_info":{"app_id":"a",)"
               R"("user_id":"u","device_id":"tab"},"type":2}]})");
    bus.notify({7, 4}, R"({"name":"a"})");
    bus.notify({7, 4}, DiscoverServiceInfoResult{.name = "b"}.toQString());
    bus.notify({7, 4}, DiscoverServiceInfoResult{.name = "a", .port = 81}.toQString());
    bus.flush();
    ASSERT_EQ(heard.all().size(), 3);
    EXPECT_EQ(heard.all()[0], R"(0 {"devices":[]})");
    EXPECT_EQ(heard.all()[1],
              R"(0 {"devices":[{"identify_info":{"app_id":"a","device_id":"pc","device_name":"",)"
              R"("user_id":"u"},"type":0,"update_keys":[]},{"identify_info":{"app_id":"a",)"
              R"("device_id":"tab","device_name":"","user_id":"u"},"type":2,"update_keys":[]}]})");
    EXPECT_THAT(heard.all()[2].toStdString(), HasSubstr(R"("port":81)"));
}

} // namespace
