/*
 * Checks the device manager from both ends: what it asks of a simulated cloud, and what it hands
 * to slots called by name. The fixture holds a running manager and a requester that turns answers
 * into text lines. A test issues a query, answers the recorded cloud call by hand or through a
 * handler, and compares the lines; asking for past devices afterwards shows what was remembered.
 */
#include "store/device_manager.h"

#include "records/identity.h"
#include "tests/support/running_manager.h"
#include "tests/support/testing.h"

using namespace Testing;

namespace {

/// Writes each answer down as one line.
class Requester : public QObject
{
    Q_OBJECT

public:
    QStringList answers;

public slots:
    void onDevice(bool success, const KRelvane::Device::KDeviceInfo& device)
    {
        onList(success, {device});
    }

    void onList(bool success, const QList<KRelvane::Device::KDeviceInfo>& devices)
    {
        QString line = success ? "ok" : "failed";
        for (const auto& device : devices)
            line += QString(" %1/%2/%3/%4")
                        .arg(device.deviceId, device.deviceName, device.deviceType, device.osType);
        answers.append(line);
    }

    void onChanges(const QList<KRelvane::Device::KDeviceStatusChange>& changes)
    {
        for (const auto& change : changes)
            answers.append(change.deviceId + ':' + QString::number(change.type));
    }
};

QString deviceJson(const QString& id, int status = 0, int registerTime = 0)
{
    // One arg() call fills all the places in a single pass, so %1 may stand twice and a percent
    // sign in an id is not expanded again.
    return QString(
               R"({"identify_info":{"app_id":"app","user_id":"u1","device_id":"%1","device_name":"N%1"},)"
               R"("ability_info":[],"client_info":{"version":"1","channel":"c","type":"phone"},)"
               R"("additional_info":{"roaming_device_id":"","dsc_version":1},"ext":"",)"
               R"("os_info":{"type":"droid"},"net_info":{"type":"","ip":""},)"
               R"("status":%2,"register_time":%3,"last_modified_time":0})")
        .arg(id, QString::number(status), QString::number(registerTime));
}

QMap<QString, QString> response(const QString& data, int code = 0)
{
    return {{"response", QString(R"({"code":%1,"msg":"","data":%2})").arg(code).arg(data)}};
}

struct DeviceManager : testing::Test
{
    QString nextAnswer()
    {
        EXPECT_TRUE(waitUntil([this] { return !requester.answers.isEmpty(); }));
        // Takes all that has come and empties the list, so two answers that came together read as
        // "ok ...|failed" and cannot pass for one.
        return std::exchange(requester.answers, {}).join('|');
    }

    CloudCall askForList()
    {
        EXPECT_TRUE(devices.queryUserDeviceInfoList(&requester, "onList"));
        return host().cloud.callsOf("getSoftBussDeviceList").last();
    }

    QString pastDevices()
    {
        EXPECT_TRUE(devices.queryPastDeviceInfoList(&requester, "onList"));
        return nextAnswer();
    }

    Requester requester;
    // Stands before the reference below, which is bound while the fixture is built, and after the
    // requester, which therefore outlives the manager.
    RunningManager manager;
    KRelvane::Device::KDeviceMgr& devices = *KRelvaneMgr::deviceMgr();
};

} // namespace

TEST_F(DeviceManager, ListIsSortedDeliveredOnceAndRemembered)
{
    const CloudCall call = askForList();
    EXPECT_EQ(call.args, (QMap<QString, QString>{
                             {"status", "0"}, {"ability", "1"}, {"app_id", "ulvex-office"}}));

    // Status counts before registration time: b has status 0 and comes first although its time is
    // the lowest, then c goes before a because 9 is later than 5.
    const QStringList list{deviceJson("a", 1, 5), deviceJson("b", 0, 1), deviceJson("c", 1, 9)};
    call.reply(response(R"({"devices":[)" + list.join(',') + "]}"));
    // A second outcome for the same call must not reach the requester: a stray "failed" would turn
    // up in one of the two answers read below.
    call.fail();

    const QString sorted = "ok b/Nb/phone/droid c/Nc/phone/droid a/Na/phone/droid";
    EXPECT_EQ(nextAnswer(), sorted);
    EXPECT_EQ(pastDevices(), sorted);
}

TEST_F(DeviceManager, BadAnswersAreFailuresAndStoreNothing)
{
    const QString list = R"({"devices":[)" + deviceJson("a") + "]}";
    // Two of the five carry a good list under a bad state or code, so storing the list before
    // checking both would show in the last query, which expects no device.
    const std::pair<QMap<QString, QString>, int> answers[] = {{response(list), 3},
                                                              {{}, 0},
                                                              {response(list, 7), 0},
                                                              {response("null"), 0},
                                                              {{{"response", "{"}}, 0}};
    for (const auto& [values, state] : answers) {
        askForList().reply(values, state);
        EXPECT_EQ(nextAnswer(), "failed");
    }

    EXPECT_EQ(host().log.count("handleQueryUserDeviceInfoListResult: request error"), 2);
    EXPECT_TRUE(host().log.contains("request error success:1 state:3"));
    EXPECT_EQ(pastDevices(), "ok");
}

TEST_F(DeviceManager, SingleDeviceIsRememberedWhetherOrNotAnybodyWaits)
{
    host().cloud.handle("getSoftBussDeviceInfo", [](const CloudCall& call) {
        // The returned device id is the three request arguments joined, so "xyz" proves that each
        // went out under its own name.
        call.reply(response(
            deviceJson(call.args["app_id"] + call.args["user_id"] + call.args["device_id"])));
    });

    EXPECT_TRUE(devices.queryDeviceInfo({"x", "y", "z"}, nullptr, {}));
    EXPECT_TRUE(devices.queryDeviceInfo({"a", "b", "c"}, &requester, "onDevice"));

    EXPECT_EQ(nextAnswer(), "ok abc/Nabc/phone/droid");
    EXPECT_EQ(pastDevices(), "ok xyz/Nxyz/phone/droid abc/Nabc/phone/droid");
}

TEST_F(DeviceManager, QueryThatCannotBeIssuedSaysSo)
{
    host().cloud.issuesRequests = false;
    host().cloud.signOut();

    EXPECT_FALSE(devices.queryUserDeviceInfoList(&requester, "onList"));
    EXPECT_FALSE(devices.queryDeviceInfo(devices.currentDevice(), &requester, "onDevice"));
    EXPECT_FALSE(devices.queryPastDeviceInfoList(&requester, "onList"));
}

TEST_F(DeviceManager, ChangeNoticeReachesTheListenersThatStillExist)
{
    // This listener is destroyed at the end of the statement, so the notice must skip it and still
    // reach the second one.
    devices.addStatusListener(std::make_unique<Requester>().get(), "onChanges");
    devices.addStatusListener(&requester, "onChanges");

    devices.onRelvaneDeviceInfoChange("rubbish");
    devices.onRelvaneDeviceInfoChange(
        R"({"devices":[{"identify_info":{"app_id":"a","user_id":"u","device_id":"d"},"type":2}]})");

    // Nothing waits here, so the notice has to be delivered within the call.
    EXPECT_EQ(requester.answers, QStringList{"d:2"});
}

#include "device_manager_test.moc"
