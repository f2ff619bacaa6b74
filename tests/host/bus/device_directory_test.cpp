/*
 * Lets several devices of one user meet on a test server and checks what each learns about the
 * others. Requests go through ask() as JSON, while changes arrive as notices that device "a"
 * collects from the start of each test. As notices come later than the action behind them, the
 * tests wait for the one they need before they look at the list, and clear older ones that could
 * be mistaken for it.
 */
#include "host/bus/device_directory.h"

#include "host/bus/nats/session.h"
#include "tests/host/support/bus_device.h"
#include "tests/support/testing.h"

#include <QJsonArray>

using namespace Bus;
using namespace Testing;
using testing::ElementsAre;

namespace {

QString identity(const QString& deviceId)
{
    return QString(R"({"app_id":"ulvex-office","user_id":"u1","device_id":"%1"})").arg(deviceId);
}

/// "NAME:STATUS" for each device of the list.
QStringList listOf(BusDevice& device, int status = 0)
{
    // Status 0 asks for all known devices and 1 for those online: with "b" gone, the first gives
    // "a:1" and "b:2", the second only "a:1".
    const QJsonObject reply =
        device
            .ask(Operations::GetDeviceList,
                 QString(R"({"status":%1,"ability":1,"app_id":"ulvex-office"})").arg(status))
            .json();
    QStringList devices;
    for (const QJsonValue item : reply["data"]["devices"].toArray()) {
        devices.append(item["identify_info"]["device_name"].toString() + ':'
                       + QString::number(item["status"].toInt()));
    }
    return devices;
}

void waitForChange(const Answers& notices, const QString& deviceId, int type)
{
    // Looks at the first device of each notice. In these tests type 1 follows a device that
    // appears, 2 one that leaves and 4 one that is deleted.
    notices.waitFor([&](const Answer& notice) {
        const QJsonValue item = notice.json().value("devices")[0];
        return item["identify_info"]["device_id"] == deviceId && item["type"] == type;
    });
}

struct DeviceDirectoryTest : testing::Test
{
    // The order of the members matters: the server has to exist before "a" connects, and it is
    // destroyed after "a".
    TestServer server;
    BusDevice a{server, "a"};
    const std::shared_ptr<Answers> changes = a.listen(Operations::DeviceChangeNotice);
};

} // namespace

TEST_F(DeviceDirectoryTest, FollowsDevicesThatComeAndGo)
{
    {
        BusDevice b(server, "b");
        waitForChange(*changes, "b", 1);
        ASSERT_TRUE(b.waitToSee("a"));
        EXPECT_THAT(listOf(b), ElementsAre("a:1", "b:1"));
        changes->clear();
    }
    waitForChange(*changes, "b", 2);
    EXPECT_THAT(listOf(a), ElementsAre("a:1", "b:2"));
    EXPECT_THAT(listOf(a, 1), ElementsAre("a:1"));

    // This device arrives after "b" has left, so it can know of "b" only from what the bus has
    // kept, not from having met it.
    BusDevice c(server, "c");
    EXPECT_EQ(c.ask(Operations::GetDevice, identity("b")).json().value("data")["status"], 2);
    EXPECT_EQ(c.ask(Operations::GetDevice, identity("x")).code, int(Failure::NotFound));
}

TEST_F(DeviceDirectoryTest, ADeviceThatFallsSilentGoesOffline)
{
    {
        const BusDevice b(server, "b");
    }
    ASSERT_TRUE(a.waitToSee("b", false));
    changes->clear();

    // Announces "b" from a bare session with no device behind it. The others first believe it and
    // then, as no further sign of life follows, must drop "b" by themselves.
    Nats::Session(server.address()).publish("relvane.u1.presence", "+b");

    waitForChange(*changes, "b", 1);
    EXPECT_TRUE(a.waitToSee("b", false));
}

TEST_F(DeviceDirectoryTest, RenamesAndDeletesForEveryone)
{
    std::optional<BusDevice> b(std::in_place, server, "b");
    ASSERT_TRUE(a.waitToSee("b"));
    const QString renaming = QString(R"({"device":%1,"name":"Attic"})").arg(identity("b"));
    EXPECT_EQ(a.ask(Operations::RenameDevice, renaming).json().value("code"), 0);
    EXPECT_TRUE(waitUntil([&] { return listOf(*b).contains("Attic:1"); }));

    // Destroys the old device before it builds the new one, which again calls itself "b"; the name
    // given by the other device must win over that.
    b.emplace(server, "b");
    EXPECT_THAT(listOf(*b), testing::Contains("Attic:1"));

    // An offline device can be deleted by one that never met it, while a device that tries to
    // delete itself is refused below.
    b.reset();
    BusDevice c(server, "c");
    EXPECT_EQ(c.ask(Operations::DeleteDevice, identity("b")).json().value("code"), 0);
    waitForChange(*changes, "b", 4);
    EXPECT_THAT(listOf(a), ElementsAre("a:1", "c:1"));
    EXPECT_EQ(a.ask(Operations::DeleteDevice, identity("a")).code, int(Failure::BadRequest));
}

TEST_F(DeviceDirectoryTest, EachUserHasDevicesAndASecretOfTheirOwn)
{
    BusDevice b(server, "b");
    Settings settings = BusDevice::settings(server.address(), "stranger");
    // The id begins with the other user's id and a dot, which separates the parts of a NATS
    // subject. Put into a subject as it stands, it would land beneath "relvane.u1.".
    settings.userId = "u1.b@example";
    BusDevice stranger(settings);
    stranger.core().start();

    EXPECT_THAT(listOf(stranger), ElementsAre("stranger:1"));
    const QByteArray secret = a.core().devices().nearFieldSecret();
    EXPECT_EQ(secret.size(), 32);
    EXPECT_EQ(b.core().devices().nearFieldSecret(), secret);
    EXPECT_NE(stranger.core().devices().nearFieldSecret(), secret);
}

TEST_F(DeviceDirectoryTest, DevicesFindEachOtherAgainAfterTheServerWasAway)
{
    BusDevice b(server, "b");
    ASSERT_TRUE(a.waitToSee("b"));

    server.kill();
    ASSERT_TRUE(a.waitToSee("b", false));
    // While "a" is cut off itself, the answer is Offline, not NotFound, although "b" was known
    // before.
    EXPECT_EQ(a.ask(Operations::GetDevice, identity("b")).code, int(Failure::Offline));
    // Set while there is no connection, so it reaches "a" only if "b" keeps it and announces it on
    // its return.
    b.core().devices().setNearFieldAddress("127.0.0.1", 4711);
    // The server comes back without its stored data, so the devices have to publish everything
    // about themselves anew.
    server.wipe();
    server.start();

    ASSERT_TRUE(a.waitToSee("b"));
    EXPECT_EQ(a.core().devices().find("b")->netInfo.port, 4711);
}
