#include "tests/softbus/heard.h"

using namespace Testing;
using namespace SoftBus::Protocol;
using testing::ElementsAre;

namespace {

struct NamedOperations : BusTest
{
    void expectSent(int result, const Operation& operation, const QString& body)
    {
        EXPECT_EQ(result, 0);
        const BusRequest request = bus.requests.all().last();
        EXPECT_EQ(request.operation, operation);
        EXPECT_EQ(request.body, body);
        EXPECT_EQ(request.taskId, -1);
    }

    Heard heard;
};
RUN_OVER_BOTH_TRANSPORTS(NamedOperations);

TEST_P(NamedOperations, SendTheirPairAndBody)
{
    const auto reply = heard.callback();
    const DeviceId id{"a", "u", "d"};
    const QString idText = R"({"app_id":"a","device_id":"d","user_id":"u"})";
    const DeviceInfo device{.identifyInfo = {.deviceId = "d"},
                            .netInfo = {.ip = "::1", .ports = {8, 9}}};

    expectSent(proxy().isDeviceOnline(reply), {2, 9}, "");
    expectSent(proxy().getDeviceInfoList(3, reply), {2, 2},
               R"({"ability":0,"app_id":"","status":3})");
    expectSent(proxy().getDeviceInfo(id, reply), {2, 3}, idText);
    expectSent(proxy().getCurrentDeviceInfo(reply), {2, 8}, "");
    expectSent(proxy().deleteDeviceInfo(id, reply), {2, 4}, idText);
    expectSent(proxy().renameDevice(id, "n", reply), {2, 7},
               R"({"device":)" + idText + R"(,"name":"n"})");
    expectSent(proxy().appendDeviceAbility({"x", 2}, reply), {2, 5},
               R"({"action":"x","version":2})");
    expectSent(proxy().sendMsg({.body = {"x", 1, "c"}}, reply), {1, 4},
               R"({"body":{"action":"x","content":"c","version":1},"filePath":"",)"
               R"("fileTransferEncrypt":true,"operation":0,"routeType":1,"sendMode":1,)"
               R"("sys_notify_info":{"body":"","cmd":"","ext":"","target_type":"","title":""},)"
               R"("targets":[]})");
    expectSent(
        proxy().handleMsg({.cur = 1, .lastCur = 2, .handleStatus = 200, .queue = "q"}, reply),
        {1, 9}, R"({"cur":1,"handleStatus":200,"lastCur":2,"queue":"q"})");
    expectSent(
        proxy().queryOfflineMsg({.lastCur = 1, .lastMaxCur = 2, .count = 3, .action = "x"}, reply),
        {1, 14}, R"({"action":"x","count":3,"lastCur":1,"lastMaxCur":2})");
    expectSent(proxy().pingNearFieldDevice({}, 50, reply), {5, 0},
               R"({"devices":[],"timeout":50})");
    expectSent(proxy().recoverTaskByOwnerId("o", true, device, reply), {5, 2},
               R"({"deviceId":"d","host":"::1","isSender":true,"ownerId":"o","ports":[8,9]})");
    expectSent(proxy().resumeTaskByOwnerId("o"), {5, 3}, R"({"ownerId":"o"})");
    expectSent(proxy().pauseTaskByOwnerId("o"), {5, 4}, R"({"ownerId":"o"})");
    expectSent(proxy().cancelTaskByOwnerId("o"), {5, 5}, R"({"ownerId":"o"})");

    const auto discover = [&](int operation) {
        return proxy().discoverServiceSearch(
            {.name = "s", .type = 6, .operation = operation, .discoverId = 42}, reply);
    };
    expectSent(discover(0), {7, 0}, R"({"id":42,"name":"s","operation":0,"type":6})");
    expectSent(discover(1), {7, 1}, R"({"discoverId":42})");
    expectSent(discover(2), {7, 2}, "");
    expectSent(discover(3), {7, 3}, "");

    const int sent = bus.requests.size();
    discover(4);
    EXPECT_EQ(bus.requests.size(), sent);
    EXPECT_THAT(heard.all(), ElementsAre("3 0"));
}

TEST_P(NamedOperations, ReplyIsDecodedOnceOrGivesACodeAndDefaults)
{
    for (int i = 0; i < 3; ++i)
        proxy().deleteDeviceInfo({}, heard.callback());
    const BusRequest first = bus.next({2, 4});
    first.progress(R"({"code":0,"msg":"ok","data":{"last_modified_time":5}})");
    first.progress(R"({"code":0,"msg":"again"})");
    bus.next({2, 4}).reply(R"({"code":0})");
    bus.next({2, 4}).fail(77);
    bus.flush();
    EXPECT_THAT(heard.all(),
                ElementsAre(R"(0 {"code":0,"data":{"last_modified_time":5},"msg":"ok"})",
                            R"(4 {"code":-1,"data":{"last_modified_time":0},"msg":""})",
                            R"(77 {"code":-1,"data":{"last_modified_time":0},"msg":""})"));
}

TEST_P(NamedOperations, RecoveryAndDiscoveryGoByTheBody)
{
    for (int i = 0; i < 3; ++i) {
        proxy().recoverTaskByOwnerId("o", false, {}, heard.callback());
        proxy().discoverServiceSearch({}, heard.callback());
    }
    bus.next({5, 2}).reply(R"({"success":true})");
    bus.next({5, 2}).reply(R"({"success":false})");
    bus.next({5, 2}).fail(77);
    bus.next({7, 0}).reply(R"({"discoverId":42})");
    bus.next({7, 0}).reply(R"({"discoverId":0})");
    bus.next({7, 0}).fail(77);
    bus.flush();
    EXPECT_THAT(heard.all(), ElementsAre("0 true", "0 false", "4 false", "0 42", "4 0", "4 0"));
}

} // namespace
