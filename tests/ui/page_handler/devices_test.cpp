/*
 * Checks the device calls and host requests that the page can make. A call answers at once whether
 * its request went out; the result follows as an event after the host has replied. The tests
 * therefore call first, then feed the host's reply with answer, and then wait for the event.
 */
#include "tests/ui/page_handler/handler_fixture.h"

using namespace Testing;

namespace {

using PageDevices = HandlerTest;

// The nested form with underscores that the host delivers. The page gets the flatter form below:
// client_info.type "7" becomes deviceType and os_info.type becomes osType, while the members the
// page does not need are dropped.
constexpr char phoneOnTheWire[] = R"({
    "identify_info":{"app_id":"app","user_id":"u1","device_id":"d1","device_name":"Phone"},
    "ability_info":[],"client_info":{"version":"1","channel":"c","type":"7"},
    "additional_info":{"roaming_device_id":"","dsc_version":1},"ext":"","os_info":{"type":"os"},
    "net_info":{"type":"","ip":""},"status":1,"register_time":1,"last_modified_time":1})";

constexpr char phoneOnThePage[] = R"({"device":{"appId":"app","userId":"u1","deviceId":"d1"},
    "deviceName":"Phone","deviceType":"7","osType":"os","status":1})";

// Replies to the latest call of the method, so that call must have been made before. The data is
// inserted as raw JSON and must be valid by itself.
void answer(const QString& method, const QString& data)
{
    host().cloud.callsOf(method).last().reply(
        {{"response", QString(R"({"code":0,"msg":"","data":%1})").arg(data)}});
}

} // namespace

TEST_F(PageDevices, CurrentDeviceIsTheWholeReply)
{
    // Unlike the other calls here, this one gives the device directly, without a result flag or an
    // event.
    EXPECT_EQ(call("getCurrentDevice"),
              json(R"({"appId":"ulvex-office","userId":"u1","deviceId":"this-pc"})"));
}

TEST_F(PageDevices, ListComesAsAnEventAndIsRemembered)
{
    const QJsonObject list{{"isSuccess", true},
                           {"deviceInfoList", QJsonArray{json(phoneOnThePage)}}};

    EXPECT_EQ(call("queryUserDeviceInfoList"), yes);
    answer("getSoftBussDeviceList", QString(R"({"devices":[%1]})").arg(phoneOnTheWire));
    EXPECT_EQ(page.waitForEvent("event.softbuss.query.userdeviceinfolist.result"), list);

    // No host reply is fed this time: the list comes from what the previous query left behind.
    EXPECT_EQ(call("queryPastDeviceInfoList"), yes);
    const QJsonObject past = page.waitForEvent("event.softbuss.query.pastdeviceinfolist.result");
    EXPECT_EQ(past["deviceInfoList"][0]["deviceName"], "Phone");
}

TEST_F(PageDevices, OneDeviceIsAskedForByItsIdentity)
{
    EXPECT_EQ(call("queryDeviceInfo", {{"appId", "app"}, {"userId", "u1"}, {"deviceId", "d1"}}),
              yes);
    // The page's names, such as appId, must reach the host as app_id.
    EXPECT_EQ(host().cloud.callsOf("getSoftBussDeviceInfo").last().args,
              (QMap<QString, QString>{{"app_id", "app"}, {"user_id", "u1"}, {"device_id", "d1"}}));

    answer("getSoftBussDeviceInfo", phoneOnTheWire);
    EXPECT_EQ(page.waitForEvent("event.softbuss.query.deviceinfo.result"),
              (QJsonObject{{"isSuccess", true}, {"deviceInfo", json(phoneOnThePage)}}));
}

TEST_F(PageDevices, StatusChangeIsPushedOnce)
{
    KRelvaneMgr::deviceMgr()->onRelvaneDeviceInfoChange(R"({"devices":[
        {"identify_info":{"app_id":"app","user_id":"u1","device_id":"d1"},"type":2}]})");
    // Events are drained before counting, so a second push of the same change would show up in the
    // list.
    drainEvents();

    EXPECT_EQ(page.eventsOf("event.softbuss.devicestatus.change"),
              QList{json(R"({"deviceStatusChangeList":[
        {"device":{"appId":"app","userId":"u1","deviceId":"d1"},"type":2}]})")});
}

TEST_F(HandlerTest, HostRequestsSucceedOnlyWhenTheyAreIssued)
{
    const struct
    {
        const char* pageMethod;
        const char* hostMethod;
        const char* key;
        const char* value;
    } requests[] = {
        {"addMobileDevice", "showAddMobileDeviceDlg", "taskbarIcon", "\x01"},
        {"cleanTempSpace", "cleanTempStore", "businessSource", "relvane"},
        {"creteRelvaneCloudFolder", "creteRelvaneCloudFolder", "cloudPath",
         "My Cloud\\application relvane"},
        {"openCloudLocation", "openCloudDisk", "fileId", "f"},
    };
    // Every method gets the same fileId, but just openCloudLocation passes it on; the other values
    // are set by the handler.
    for (const auto& [pageMethod, hostMethod, key, value] : requests) {
        SCOPED_TRACE(pageMethod);
        host().cloud.issuesRequests = true;
        EXPECT_EQ(call(pageMethod, {{"fileId", "f"}}), yes);
        EXPECT_EQ(host().cloud.callsOf(hostMethod).value(0).args[key], value);

        // The reply tells whether the request was issued, so the same method turns from yes to no
        // when the host refuses.
        host().cloud.issuesRequests = false;
        EXPECT_EQ(call(pageMethod), no);
    }

    // The page has long had its yes when this reply with state 4 arrives, so the test looks for
    // the error in the log.
    host().cloud.callsOf("creteRelvaneCloudFolder").first().reply({}, 4);
    EXPECT_TRUE(waitUntil([] { return host().log.contains("request error success:1 state:4"); }));
}

TEST_F(HandlerTest, CloudDiskOpensAtTheFeaturesFolder)
{
    EXPECT_EQ(call("openRelvaneCloudDisk"), QJsonObject());
    // The value(0) calls give an empty entry when the host was never called, so the checks fail
    // instead of reading past the list.
    const auto args = host().cloud.callsOf("openVirtualCloudDisk").value(0).args;
    EXPECT_EQ(args["userId"], "u1");
    EXPECT_EQ(args["cloudPath"], "application relvane");
    EXPECT_EQ(args["entryIdentifier"], "entry:relvane");
}
