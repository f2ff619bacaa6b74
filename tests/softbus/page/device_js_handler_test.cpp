#include "softbus/page/device_js_handler.h"

#include "records/device_operations.h"
#include "tests/support/fake_bus.h"
#include "tests/support/fake_page.h"
#include "tests/support/testing.h"

using namespace SoftBus::Protocol;
using namespace Testing;
using SoftBus::Business::JsApiHander::KDeviceJSHandler;
using testing::ElementsAre;

namespace {

constexpr char name[] = "devices";

DeviceInfo device(const QString& id)
{
    return {.identifyInfo = {"a", "u", id}};
}

QJsonObject identity(const QString& id)
{
    return {{"app_id", "a"}, {"user_id", "u"}, {"device_id", id}, {"device_name", "New"}};
}

template<typename Data>
QString response(const Data& data, int code = 0)
{
    return DeviceResponse<Data>{.code = code, .data = data}.toQString();
}

QString summary(const QJsonValue& device)
{
    return device["identify_info"]["device_id"].toString()
           + (device["local"].toBool() ? " (local)" : "");
}

struct DeviceHandler : testing::Test
{
    DeviceHandler()
    {
        page.add(name, new KDeviceJSHandler(page.root(), page.root()));
        bus.answer(Operations::GetCurrentDevice, response(device("pc")));
        bus.answer(Operations::GetDeviceList,
                   response(DeviceInfoList{.devices = {device("phone"), device("pc")}}));
        bus.handle(Operations::GetDevice, [](const BusRequest& request) {
            request.reply(response(device(request.as<DeviceId>().deviceId)));
        });
    }

    FakeBus bus;
    FakePage page;
};

TEST_F(DeviceHandler, MarksThisDeviceAsLocal)
{
    const QJsonArray list = page.call(name, "getDeviceInfoList")["data"].toArray();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(summary(list[0]), "phone");
    EXPECT_EQ(summary(list[1]), "pc (local)");
    EXPECT_THAT(list[0].toObject().keys(),
                ElementsAre("client_info", "identify_info", "last_modified_time", "local",
                            "net_info", "os_info", "register_time", "status"));

    EXPECT_EQ(summary(page.call(name, "getDeviceInfo", identity("phone"))["data"]), "phone");
    EXPECT_EQ(summary(page.call(name, "getCurrentDeviceInfo")["data"]), "pc (local)");
}

TEST_F(DeviceHandler, FailureOfAnyStepGivesDefaultData)
{
    bus.fail(Operations::GetCurrentDevice, 7);
    EXPECT_EQ(page.call(name, "getDeviceInfoList"),
              (QJsonObject{{"success", false}, {"data", QJsonArray()}}));

    const QJsonObject reply = page.call(name, "getDeviceInfo", identity("phone"));
    EXPECT_EQ(reply["success"], false);
    EXPECT_EQ(summary(reply["data"]), "");
    EXPECT_EQ(page.call(name, "deleteDeviceInfo")["success"], false);
    EXPECT_TRUE(bus.requestsOf(Operations::DeleteDevice).isEmpty());
}

TEST_F(DeviceHandler, ChangeSucceedsOnlyWhenTheCloudAgrees)
{
    bus.answer(Operations::RenameDevice, response(LastModifiedTime()));
    EXPECT_EQ(page.call(name, "renameDevice", identity("phone")),
              (QJsonObject{{"success", true}, {"data", identity("phone")}}));
    EXPECT_EQ(bus.next(Operations::RenameDevice).json()["name"], "New");

    for (const bool agrees : {true, false}) {
        bus.answer(Operations::DeleteDevice, response(LastModifiedTime(), agrees ? 0 : 403));
        EXPECT_EQ(page.call(name, "deleteDeviceInfo", identity("phone")),
                  (QJsonObject{{"success", agrees}, {"data", agrees}}));
    }
}

TEST_F(DeviceHandler, NoticeRaisesAnEventForEachDeviceAndOneForGoingOnline)
{
    EXPECT_EQ(page.call(name, "listenDeviceInfoChange")["code"], 0);
    EXPECT_EQ(page.call(name, "listenCurrentDeviceOnlineChange")["code"], 0);
    bus.answer(Operations::QueryOnline, R"({"online":true})");
    const NoticeStatus notice{
        .devices = {{device("pc").identifyInfo}, {device("tablet").identifyInfo}}};
    bus.notify(Operations::DeviceChangeNotice, notice.toQString());

    EXPECT_EQ(summary(page.waitForEvent("event.softbus.deviceInfoChange", 1)["data"]),
              "pc (local)");
    EXPECT_EQ(summary(page.waitForEvent("event.softbus.deviceInfoChange", 2)["data"]), "tablet");
    EXPECT_EQ(page.waitForEvent("event.softbus.currentDeviceOnlineChange"),
              (QJsonObject{{"success", true}, {"data", QJsonObject{{"online", true}}}}));
}

} // namespace
