#include "records/device_operations.h"
#include "records/discovery.h"
#include "records/message_replies.h"
#include "records/near_field.h"
#include "records/transfer_data.h"
#include "tests/records/wire_samples.h"
#include "tests/support/testing.h"

using namespace KSoftBussRelvane::Protocol;
using namespace SoftBus::Protocol;
using namespace Testing;

namespace {

/// Every member of the sample is read and written back, and exactly the named ones may be missing.
template<typename Record>
void expectWireForm(const QString& sample, const QStringList& optionalKeys = {})
{
    SCOPED_TRACE(sample.toStdString());
    Json::Value json;
    ASSERT_TRUE(parseJsonText(json, sample.toStdString()));
    Record record;
    ASSERT_TRUE(JsonBinding::read(record, json));
    EXPECT_EQ(JsonBinding::toJsonString(record), jsonValueToText(json));

    for (const std::string& key : json.getMemberNames()) {
        Json::Value without = json;
        without.removeMember(key);
        EXPECT_EQ(JsonBinding::read(Record(), without), optionalKeys.contains(key.c_str())) << key;
    }
}

TEST(WireRecords, Messages)
{
    const QString status = R"("status_info":{"code":3,"msg":"m"})";
    const QString msg = Samples::envelope + R"(,"X-report":-4)";
    const QString seqMsg = '{' + msg + R"(,"seq_id":5,"view":1,"milli_rec_time":6})";

    expectWireForm<IdentifyInfo>(Samples::identity, {"device_name"});
    expectWireForm<MsgInfo>('{' + msg + '}', {"X-report", "client_id"});
    expectWireForm<SeqMsgInfo>(
        seqMsg, {"receive_time", "X-report", "client_id", "seq_id", "view", "milli_rec_time"});
    expectWireForm<KMsg>('{' + Samples::envelope
                             + R"(,"milli_rec_time":6,"ip":"i","port":7,"seq_id":5,"view":1})",
                         {"client_id", "msg_id", "receive_time", "handle_status", "milli_rec_time",
                          "ip", "port", "seq_id", "view"});
    expectWireForm<RecvUnread>(
        QString(R"({"client_id":1,%1,"msgs":[{%2}],"queue":"q","next_cur":2})").arg(status, msg),
        {"msgs"});
    expectWireForm<PullSeqMsg>(QString(R"({%1,"msgs":[%2],"min_seq_id":2})").arg(status, seqMsg),
                               {"msgs", "min_seq_id"});
    expectWireForm<AckMsg>('{' + status + R"(,"client_id":1,"receive_time":2,"msg_id":3,
        "invalid_devices":[{"app_id":"a","user_id":"u","device_id":"d"}]})",
                           {"invalid_devices", "receive_time", "msg_id"});
    expectWireForm<AckProcess>('{' + status + R"(,"client_id":1})");
    expectWireForm<StatusReply>('{' + status + '}');
    expectWireForm<OfflineCount>(R"({"count":2})");
}

TEST(WireRecords, Devices)
{
    expectWireForm<DeviceInfo>(Samples::device);
    expectWireForm<DeviceResponse<DeviceInfoList>>(
        R"({"code":0,"msg":"ok","data":{"devices":[)" + Samples::device + "]}}", {"data"});
    expectWireForm<NoticeStatusItem>(R"({"type":2,"update_keys":["k"],"identify_info":)"
                                         + Samples::identity + '}',
                                     {"update_keys"});
    expectWireForm<PingNearFieldResult>(R"({"ports":[1],"devices":[)" + Samples::device + "]}");
    expectWireForm<DiscoverServiceInfoResult>(
        R"({"name":"n","ip":"i","port":1,"state":2,"id":3,"operation":4,"device":)"
        + Samples::device + '}');
}

TEST(WireRecords, Transfers)
{
    expectWireForm<TransferData>(
        R"({"cmd":"c","type":1,"fid":"i","fname":"n","fsize":2,"body":"b","nfid":3,"picwidth":4,
            "picheight":5,"selected_deviceid":["d"],"send_source":6,"send_time":7,
            "trigger_method":"t","scanFileId":"s"})",
        {"fid", "fname", "fsize", "body", "nfid", "picwidth", "picheight", "selected_deviceid",
         "send_source", "send_time", "trigger_method", "scanFileId"});
    expectWireForm<TransferMsgNotice>(
        R"({"cmd":"c","data":"e30","app_id":"a","user_id":"u","device_id":"d","time":1,"view":5,
            "server_msgId":2,"is_handle":true,"fromDeviceName":"n","client_id":3,"seq_id":4})",
        {"server_msgId", "is_handle", "fromDeviceName", "client_id", "seq_id", "view"});
    expectWireForm<KFileTaskInfo>(Samples::fileTask);
    expectWireForm<NearFieldFileTaskNotice>(
        '{' + Samples::fileProgress
            + R"(,"deviceId":"d","bodyContent":"b","appId":"a","userId":"u","clientId":9})",
        {"bodyContent", "appId", "userId", "clientId"});
}

TEST(WireRecords, ListedMessageKeepsDefaultsFromItsFirstMissingKeyOn)
{
    const QString reply = R"({"client_id":1,"status_info":{},"queue":"q","next_cur":0,"msgs":[
        {"msg_id":1,"from":{},"to":{},"body":{},"handle_status":200,"client_id":7}]})";

    RecvUnread unread;
    ASSERT_TRUE(unread.loadQString(reply));
    EXPECT_FALSE(unread.statusInfo.isSuccess());
    EXPECT_EQ(unread.msgs, QList{MsgInfo{.msgId = 1}});

    PullSeqMsg pulled;
    ASSERT_TRUE(pulled.loadQString(reply));
    EXPECT_EQ(pulled.minSeqId, -1);
    ASSERT_EQ(pulled.msgs, (QList{SeqMsgInfo{{.msgId = 1, .handleStatus = 200, .clientId = 7}}}));
    EXPECT_TRUE(pulled.msgs[0].isHandled());
}

TEST(WireRecords, BranchReplacesBrand)
{
    OsInfo os;
    JsonBinding::loadQString(os, R"({"brand":"a","branch":"b"})");
    EXPECT_EQ(os.brand, "b");
    JsonBinding::loadQString(os, R"({"brand":"a"})");
    EXPECT_EQ(os.brand, "a");
}

TEST(WireRecords, HostsDeviceResponseNeedsDataButNoStatus)
{
    DeviceResponse<DeviceInfoList> response;
    EXPECT_FALSE(response.loadDataFirst(R"({"code":0,"msg":"ok"})"));
    EXPECT_EQ(response.code, -1);
    ASSERT_TRUE(response.loadDataFirst(R"({"data":{"devices":[null,)" + Samples::device + "]}}"));

    const auto responses = response.toDeviceResponses();
    ASSERT_EQ(responses.size(), 2);
    EXPECT_EQ(responses[1].code, -1);
    EXPECT_EQ(responses[1].data.identifyInfo.deviceName, "Phone");
}

TEST(WireRecords, PagesGetLargeUnsignedIdsAsPositiveNumbers)
{
    const QJsonObject json =
        TransferData{.nfid = ~0ULL, .selectedDeviceIds = {"d"}}.toQJsonObject();
    EXPECT_EQ(json["nfid"].toDouble(), 0x1p64);
    EXPECT_EQ(json["selected_deviceid"], QJsonArray{"d"});
}

} // namespace
