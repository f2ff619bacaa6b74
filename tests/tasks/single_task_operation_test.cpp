/*
 * Drives one operation object through its callbacks and checks what reaches the message bus, the
 * storage and the recorders. The operation is created, called and destroyed on the task thread, so
 * the helpers wrap their calls in onTaskThread and settle before the test looks at results. Device
 * query answers lead to SendFile requests, file notices to upload events, and ping answers to
 * RecoverByOwnerId requests.
 */
#include "tests/tasks/engine_fixture.h"

#include "tasks/single_task_operation.h"

using namespace Testing;

namespace {

struct SingleTaskOperation : EngineFixture
{
    SingleTaskOperation()
    {
        onTaskThread([this] { operation.emplace(&engine); });
    }

    // This destructor runs before that of the base, so the operation is released on its own thread
    // while the base fixture still stands.
    ~SingleTaskOperation() override
    {
        onTaskThread([this] { operation.reset(); });
    }

    static QString device(const QString& id, const QStringList& actions)
    {
        QStringList abilities;
        for (const QString& action : actions)
            abilities.append(QString(R"({"action":"%1","version":1})").arg(action));
        return QString(R"({"identify_info":{"app_id":"a","user_id":"u1","device_id":"%1"},
                           "ability_info":[%2]})")
            .arg(id, abilities.join(','));
    }

    // Builds the JSON answer from ready-made device objects; an empty list gives "devices":[] and
    // so stands for nobody found.
    void answerQuery(const QStringList& devices, bool overSizeLimit = false)
    {
        const KRelvane::Device::QueryNearfieldCallback query{.msgId = "1",
                                                             .filePath = "/in/a.txt",
                                                             .fileSize = 200,
                                                             .msgType = 2,
                                                             .overSizeLimit = overSizeLimit};
        onTaskThread([&] {
            operation->onQueryNearFieldDeviceResult(query,
                                                    R"({"devices":[)" + devices.join(',') + "]}");
        });
        settle();
    }

    // Registers a fresh pending ping "r1" before answering it, so an answer given here has a
    // request to match. The callback records only its success flag.
    void answerPing(bool ok, const DrelIpcResult& result)
    {
        onTaskThread([&] {
            operation->addPendingPing(
                "r1", {"1", "o1", "phone", [this](int, bool success) { recovered.add(success); }});
            operation->onPingNearFieldDeviceResult(ok, "r1", result);
        });
        settle();
    }

    Recorder<bool> recovered;
    std::optional<KSingleTaskOpeartion> operation;
};

TEST_F(SingleTaskOperation, SendsToTheOneDeviceThatHasTheFeature)
{
    // The tv lacks the ability and the phone lists it twice, yet the count is 1: devices are
    // counted, not abilities.
    answerQuery({device("tv", {"cast"}), device("phone", {"relvane", "relvane"})});

    EXPECT_EQ(nearFieldCounts.all(), jsonArray(R"([{"msgId":"1","count":1}])"));
    const QJsonObject request = bus.next(Operations::SendFile).json();
    EXPECT_EQ(request["operationTypes"].toInt(), 1);
    EXPECT_EQ(request["devices"]["devices"].toArray().size(), 1);
    EXPECT_EQ(request["devices"]["devices"][0]["identify_info"]["device_id"].toString(), "phone");
}

TEST_F(SingleTaskOperation, SendsTheGeneralWayForAnyOtherNumberOfDevices)
{
    store({.type = KMsgType::NearFieldFile, .taskId = "5", .msgId = 1});
    // With no device and the size limit exceeded, the count 0 is reported but nothing is sent.
    answerQuery({}, /*overSizeLimit=*/true);
    EXPECT_TRUE(bus.requestsOf(Operations::SendFile).isEmpty());

    // The ability matches in upper case too, so two devices count. The send then uses type 2
    // instead of 1, and the stored message turns into a temp space file without its old task id
    // "5".
    answerQuery({device("phone", {"RELVANE"}), device("tablet", {"relvane"})});
    EXPECT_EQ(nearFieldCounts.each("count"), jsonArray("[0,2]"));
    EXPECT_EQ(bus.next(Operations::SendFile).json()["operationTypes"].toInt(), 2);
    EXPECT_EQ(stored().type, KMsgType::TempSpaceFile);
    EXPECT_EQ(stored().taskId, "");
}

TEST_F(SingleTaskOperation, HandsOnTheNoticesThatItCanRead)
{
    const QString notice = R"({"ownerId":"o1","fileId":"","taskId":5,"filePath":"/in/a.txt",
        "fileSize":200,"currentOffet":0,"taskType":2,"fileResult":0,"fileStatus":%1,"ip":"",
        "port":0,"deviceId":"phone","time":0,"clientId":77})";
    onTaskThread([&] {
        // The empty object parses as JSON but lacks the fields, so it counts as a read error. File
        // status 3 becomes upload status 5, and 8 becomes 1.
        for (const QString& json : {QString("{}"), notice.arg(3), notice.arg(8)})
            operation->onNearFieldFileTaskNotice(json);
    });

    EXPECT_EQ(host().log.count("onNearFieldFileTaskNotice: read json error"), 1);
    EXPECT_EQ(uploads.each("status"), jsonArray("[5,1]"));
    // The event's taskId is the ownerId "o1", not the number 5 of the notice, and just one of the
    // two events has it.
    EXPECT_EQ(uploads.each("taskId"), jsonArray(R"(["o1"])"));
    const auto event = host().usage.of("dsc_trans_event").value(0);
    EXPECT_EQ(event["client_id"] + ' ' + event["trans_channel"] + ' ' + event["trans_result"],
              "77 near 1");
}

TEST_F(SingleTaskOperation, ResumesAReceiveAtTheAddressThatThePingFound)
{
    const QMap<QString, QString> address{{"ip", "127.0.0.1"}, {"port", "4000"}};
    // Four answers that must not resume anything: a failed ping, a nonzero code, a port that is no
    // number, and a missing ip.
    answerPing(false, {0, address});
    answerPing(true, {3, address});
    answerPing(true, {0, {{"ip", "127.0.0.1"}, {"port", "x"}}});
    answerPing(true, {0, {{"port", "4000"}}});
    EXPECT_TRUE(bus.requestsOf(Operations::RecoverByOwnerId).isEmpty());

    bus.answer(Operations::RecoverByOwnerId, R"({"success":true})");
    answerPing(true, {0, address});
    // The answer before has used up "r1", so repeating it finds no request and starts no second
    // recovery. The single recorded true also shows that the four bad answers never ran the
    // callback.
    onTaskThread([&] { operation->onPingNearFieldDeviceResult(true, "r1", {0, address}); });

    EXPECT_TRUE(host().log.contains("no found request"));
    EXPECT_EQ(bus.next(Operations::RecoverByOwnerId).json(),
              jsonObject(R"({"ownerId":"o1","isSender":false,"deviceId":"phone","host":"127.0.0.1",
                             "ports":[4000]})"));
    EXPECT_EQ(recovered.all(), QList<bool>{true});
}

} // namespace
