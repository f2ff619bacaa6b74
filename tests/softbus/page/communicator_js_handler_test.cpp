#include "softbus/page/communicator_js_handler.h"

#include "records/discovery.h"
#include "sdk/runtime/json_helper.h"
#include "tests/records/wire_samples.h"
#include "tests/support/fake_bus.h"
#include "tests/support/fake_page.h"
#include "tests/support/testing.h"

using namespace Testing;
using SoftBus::Business::JsApiHander::KCommunicatorJSHandler;
using testing::ElementsAre;

namespace {

constexpr char name[] = "softbus.communicator";

QJsonObject json(const QString& text)
{
    return JsonHelper::convertStringToQJson(text);
}

/// `data` is a JSON text of any kind.
QJsonObject result(int code, const QString& data = "null")
{
    return json(QString(R"({"code":%1,"success":%2,"data":%3})")
                    .arg(QString::number(code), code == 0 ? "true" : "false", data));
}

struct CommunicatorHandler : BusTest
{
    FakePage page;
    KCommunicatorJSHandler* handler =
        page.add(name, new KCommunicatorJSHandler(page.root(), page.root()));
};
RUN_OVER_BOTH_TRANSPORTS(CommunicatorHandler);

TEST_P(CommunicatorHandler, EachRequestCarriesItsArgumentsAndReturnsItsReply)
{
    const QString id = R"({"app_id":"a","user_id":"u","device_id":"d"})";
    const QString changed = R"({"code":0,"msg":"ok","data":{"last_modified_time":5}})";
    const QString device = R"({"code":7,"msg":"m","data":)" + Samples::device + '}';
    const QString devices = R"({"devices":[)" + Samples::device + "]}";
    const QString ack = R"("client_id":1,"status_info":{"code":0,"msg":""})";
    const struct
    {
        QString method, args;
        Operation operation;
        QString inBody, reply, data = reply;
    } cases[] = {
        {"isDeviceOnline", "{}", {2, 9}, "", R"({"online":true})", "true"},
        {"appendDeviceAbility",
         R"({"ability":{"action":"x","version":2}})",
         {2, 5},
         R"("version":2)",
         changed},
        {"getDeviceInfoList",
         R"({"deviceStatus":2})",
         {2, 2},
         R"("status":2)",
         R"({"code":0,"msg":"","data":)" + devices + '}'},
        {"getDeviceInfo", R"({"device":)" + id + '}', {2, 3}, R"("device_id":"d")", device},
        {"getCurrentDeviceInfo", "{}", {2, 8}, "", device},
        {"renameDevice",
         R"({"newName":"n","device":)" + id + '}',
         {2, 7},
         R"("name":"n")",
         changed},
        {"deleteDeviceInfo", R"({"device":)" + id + '}', {2, 4}, R"("device_id":"d")", changed},
        {"sendMsg",
         R"({"req":{"targets":[],"body":{"action":"x"}}})",
         {1, 4},
         R"("action":"x")",
         '{' + ack + R"(,"invalid_devices":[],"receive_time":2,"msg_id":3})"},
        {"handleMsg",
         R"({"req":{"cur":5e9,"lastCur":2,"handleStatus":3,"queue":"q"}})",
         {1, 9},
         R"("cur":5000000000)",
         '{' + ack + '}'},
        {"queryOfflineMsg",
         R"({"req":{"lastCur":1,"lastMaxCur":2,"count":3,"action":"x"}})",
         {1, 14},
         R"("count":3)",
         '{' + ack + R"(,"msgs":[],"queue":"q","next_cur":4})"},
        {"pingNearFieldDevice",
         R"({"timeout":9,"devices":)" + devices + '}',
         {5, 0},
         R"(}],"timeout":9)",
         R"({"devices":[],"ports":[80]})"},
        {"recoverTaskByOwnerId",
         R"({"ownerId":"o","isSender":true,"deviceInfo":)" + Samples::device + '}',
         {5, 2},
         R"("isSender":true,"ownerId":"o","ports":[80,81])",
         R"({"success":true})",
         "true"},
        {"resumeTaskByOwnerId", R"({"ownerId":"o"})", {5, 3}, R"("o")", "", "null"},
        {"pauseTaskByOwnerId", R"({"ownerId":"o"})", {5, 4}, R"("o")", "", "null"},
        {"cancelTaskByOwnerId", "{}", {5, 5}, R"("ownerId":"")", "", "null"},
        {"discoverServiceSearch",
         R"({"info":{"name":"s","type":1,"id":42,"operation":1}})",
         {7, 1},
         "42",
         R"({"discoverId":42})",
         "42"},
    };
    for (const auto& given : cases) {
        SCOPED_TRACE(given.method.toStdString());
        const QString call = page.start(name, given.method, json(given.args));
        const BusRequest request = bus.next(given.operation);
        EXPECT_TRUE(request.body.contains(given.inBody)) << request.body.toStdString();
        request.reply(given.reply);
        bus.flush();
        EXPECT_THAT(page.replies(call), ElementsAre(result(0, given.data)));
    }
}

TEST_P(CommunicatorHandler, WhatIsSentStaysOutOfTheLog)
{
    page.start(
        name, "sendMsg",
        json(R"({"req":{"targets":[],"body":{"action":"x","version":1,"content":"my pin 1234"},)"
             R"("sys_notify_info":{"cmd":"","target_type":"","ext":"","title":"pin",)"
             R"("body":"1234"},"filePath":"a.txt"}})"));
    EXPECT_TRUE(bus.next(Operations::SendMsg).body.contains("my pin 1234"));

    EXPECT_TRUE(
        host().log.contains("targets:0 action:x contentSize:11 notifySize:7 filePath:a.txt"));
    EXPECT_FALSE(host().log.contains("1234"));
    EXPECT_FALSE(host().log.contains("pin"));
}

TEST_P(CommunicatorHandler, UnreadableRecordIsRefusedAndNothingIsSent)
{
    const QJsonObject args =
        json(R"({"ability":{"action":"x"},"device":"d","req":{"cur":1},"devices":[],
        "deviceInfo":{},"info":{"name":"s"},"content":{"body":""},"operation":{"type":1}})");
    for (const char* method :
         {"appendDeviceAbility", "getDeviceInfo", "renameDevice", "deleteDeviceInfo", "sendMsg",
          "handleMsg", "queryOfflineMsg", "pingNearFieldDevice", "recoverTaskByOwnerId",
          "discoverServiceSearch", "send", "listenMessage"})
        EXPECT_EQ(page.call(name, method, args), result(3)) << method;
    EXPECT_EQ(bus.requests.size() + bus.listens.size(), 0);
}

TEST_P(CommunicatorHandler, FailureReachesThePageWithItsCode)
{
    bus.fail(Operations::QueryOnline, 77);
    EXPECT_EQ(page.call(name, "isDeviceOnline"), result(77, "false"));

    if (GetParam() == Transport::Ipc) {
        host().cloud.issuesRequests = false;
        EXPECT_EQ(page.call(name, "isDeviceOnline"), result(2));
    }
}

TEST_P(CommunicatorHandler, SendAndListenMessageAreAnsweredEveryTime)
{
    const auto send = [&](const QJsonValue& taskId) {
        QJsonObject content = json(R"({"operation":{"type":9,"ability":2},"body":"b"})");
        content["taskId"] = taskId;
        return page.start(name, "send", {{"content", content}});
    };
    const auto content = [](const char* taskId, const char* body, const char* done) {
        return result(0, QString(R"({"taskId":"%1","operation":{"type":9,"ability":2},"body":"%2",
                                     "done":%3,"channelType":0})")
                             .arg(taskId, body, done));
    };

    const QString sent = send("9007199254740993");
    const QString listened =
        page.start(name, "listenMessage", json(R"({"operation":{"type":9,"ability":2}})"));
    const BusRequest request = bus.next({9, 2});
    request.progress("half");
    request.reply("all");
    bus.notify({9, 2}, "one");
    bus.notify({9, 2}, "two");
    bus.flush();
    EXPECT_THAT(page.replies(sent), ElementsAre(content("9007199254740993", "half", "false"),
                                                content("9007199254740993", "all", "true")));
    EXPECT_THAT(page.replies(listened),
                ElementsAre(content("-1", "one", "false"), content("-1", "two", "false")));

    send(42);
    EXPECT_EQ(bus.next({9, 2}).taskId, -1);
    send("abc");
    EXPECT_EQ(bus.next({9, 2}).taskId, 0);
}

TEST_P(CommunicatorHandler, ListenMethodsRaiseTheirEvents)
{
    for (const char* method :
         {"listenCurrentDeviceOnlineChange", "listenMsg", "listenOfflineMsgNotice",
          "listenDeviceInfoChange", "listenFileTaskInfo", "listenDiscoverServiceSearch"})
        EXPECT_EQ(page.call(name, method, {{"action", "relvane"}, {"serviceName", "s"}}),
                  result(0));

    const QString unread = R"({"queue":"q","count":2})";
    const QString found = SoftBus::Protocol::DiscoverServiceInfoResult{.name = "s"}.toQString();
    bus.answer({2, 9}, R"({"online":true})");
    bus.notify({1, 3}, R"({"devices":[]})");
    bus.notify({1, 6}, R"({"msgs":[{)" + Samples::envelope + "}]}", 2);
    bus.notify({7, 4}, found);
    bus.next({1, 13}).progress(unread);
    bus.next({5, 1}).progress(Samples::fileTask);
    bus.flush();

    const auto event = [&](const QString& kind) {
        return page.waitForEvent("event.softbus." + kind);
    };
    EXPECT_EQ(event("currentDeviceOnlineChange"), result(0, "true"));
    EXPECT_EQ(event("deviceInfoChange"), result(0, R"({"devices":[]})"));
    EXPECT_EQ(event("msg"),
              result(0, '{' + Samples::envelope
                            + R"(,"channel_source":2,"ip":"","port":0,"seq_id":0,"view":0})"));
    EXPECT_EQ(event("discoverService"), result(0, found));
    EXPECT_EQ(event("offlineMsgNotice"), result(0, unread));
    EXPECT_EQ(event("fileTaskInfo"), result(0, Samples::fileTask));
}

TEST_P(CommunicatorHandler, NothingReachesThePageOnceTheHandlerIsGone)
{
    const QString call = page.start(name, "isDeviceOnline");
    page.call(name, "listenDeviceInfoChange");
    bus.next({2, 9}).reply(R"({"online":true})");
    delete handler;
    bus.notify({1, 3}, R"({"devices":[]})");
    bus.flush();
    EXPECT_TRUE(page.replies(call).isEmpty());
    EXPECT_TRUE(page.events.isEmpty());
}

} // namespace
