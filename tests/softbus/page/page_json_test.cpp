#include "softbus/page/page_json.h"

#include "records/message_requests.h"
#include "sdk/runtime/json_helper.h"
#include "tests/records/wire_samples.h"
#include "tests/support/testing.h"

using namespace SoftBus::Business::JsApiHander;
using namespace SoftBus::Protocol;
using namespace Testing;
using JsonHelper::convertStringToQJson;

TEST(PageJson, DeviceComesBackAsItWentIn)
{
    QJsonObject json = convertStringToQJson(Samples::device);
    DeviceInfo device;
    ASSERT_TRUE(readPageJson(json, device));
    EXPECT_EQ(writePageJson(device).toJsonObject(), json);

    json["status"] = "1";
    EXPECT_FALSE(readPageJson(json, device));
}

TEST(PageJson, NothingInsideAListOrAnInnerRecordFailsTheRead)
{
    SendMsgRequest request;
    ASSERT_TRUE(readPageJson(
        convertStringToQJson(R"({"targets":[5,{"identify_info":{"app_id":"a","device_id":"d"}}],
        "body":{"action":"x","version":-2.9},"routeType":"2","sendMode":1e300,"operation":2.9})"),
        request));
    EXPECT_EQ(request, (SendMsgRequest{.targets = {{}, {.identifyInfo = {.appId = "a"}}},
                                       .body = {"x", -2, ""},
                                       .sendMode = 0,
                                       .operation = 2}));

    NetInfo net;
    ASSERT_TRUE(readPageJson({{"type", ""}, {"ip", ""}, {"ports", QJsonArray{80, "x", 443}}}, net));
    EXPECT_THAT(net.ports, testing::ElementsAre(80, 0, 443));
}

TEST(PageJson, MessageShowsItsChannelAndItsIdsAsDoubles)
{
    const QVariantMap json =
        writePageJson(KMsg{.client_id = (1ULL << 60) + 1, .channel_source = 2}).toMap();
    EXPECT_EQ(json["client_id"].toULongLong(), 1ULL << 60);
    EXPECT_EQ(json["channel_source"], 2);
    EXPECT_FALSE(json.contains("milli_rec_time"));
}
