/*
 * Lets a third device of the user's send malformed messages, markup and file names that point
 * outside the download folder, and checks that the other two go on working and keep files in their
 * place. Names reach the laptop in two ways: announced through the cloud for it to download, and
 * pushed over a near-field link. Files that should arrive are entered among the expected ones
 * before the closing check, which runs after the laptop was closed and more rubbish was sent.
 */
#include "tests/e2e/support/fault_run.h"

#include "host/bus/device_directory.h"
#include "host/bus/transfer/checksum.h"
#include "host/bus/transfer/file_names.h"
#include "host/bus/transfer/near_field.h"
#include "sdk/runtime/json_helper.h"

#include <QDirIterator>
#include <QJsonArray>

using namespace Testing;
using JsonHelper::convertQJsonToString;

namespace {

// As HTML, the image would fail to load and set window.intruded, and the second tag would add an
// element with the id intruder. The test looks for both near its end.
const QString markup = "<img src=x onerror=window.intruded=1><i id=intruder>";
/// Would retitle and clear a terminal that shows a log with them.
const QString terminalCodes = "\x1b]0;owned\x07\x1b[2J";

/// A third device of the user's, which says whatever it likes.
struct HostilePeer : FaultRunOverTransport
{
    static Bus::Settings settingsFor(const TestServer& server)
    {
        Bus::Settings settings = BusDevice::settings(server.address(), "peer");
        settings.userId = "local";
        settings.deviceName = markup;
        return settings;
    }

    void say(const QString& content)
    {
        const QJsonObject body{{"action", "relvane"}, {"version", 1}, {"content", content}};
        const Answer ack = peer->ask(
            Operations::SendMsg, convertQJsonToString({{"targets", QJsonArray()}, {"body", body}}));
        EXPECT_EQ(ack.json().value("status_info")["code"], 0) << qPrintable(ack.body);
    }

    void sayMessage(QJsonObject members)
    {
        members.insert("cmd", "push_dialog");
        say(convertQJsonToString(members));
    }

    void sayRubbish()
    {
        // Among these are texts that are no JSON, JSON that is cut off, members of the wrong type,
        // a number beyond 64 bits and half of a surrogate pair.
        for (const char* content :
             {"", "rubbish", "[]", "null", "{}", R"({"cmd":"push_dialog")",
              R"({"cmd":5,"type":"x"})", R"({"cmd":"push_dialog","type":0,"body":{"a":1}})",
              R"({"cmd":"push_dialog","type":99999999999999999999})",
              R"({"cmd":"push_dialog","type":-7,"body":"'); DROP TABLE msg_record_table; --"})",
              R"({"cmd":"push_dialog","type":0,"body":"\u0000\ud800&a=b"})",
              R"({"cmd":"push_dialog","type":2,"fsize":-1})",
              R"({"cmd":"push_dialog","type":3,"fname":"x.png","nfid":1})"})
            say(content);
        // Arrays nested this deep would exhaust the stack of a parser that recurses without a
        // limit.
        say(QString(100'000, '['));
    }

    /// Puts the content into the temporary space, and announces it under that name.
    void announceFile(const QString& name)
    {
        const QString path = writeFile(host().path("bait"), content);
        const auto upload = peer->send(Operations::SendFile, sendBody(path, TempSpace, ""));
        // The id comes from the end of the upload, so the content is in place before the message
        // names it.
        sayMessage({{"type", 2},
                    {"fid", endOf(*upload, "temp").value("outputFilePath")},
                    {"fname", name},
                    {"fsize", content.size()}});
    }

    void pushFile(const QString& name)
    {
        const QString laptopId = readFile(laptop.path("device-id")).trimmed();
        const QJsonObject offer{{"id", Bus::newFileId()}, {"name", name},
                                {"size", content.size()}, {"clientId", ++lastClientId},
                                {"senderId", "peer"},     {"recipientId", laptopId},
                                {"content", "rubbish"},   {"action", "relvane"}};
        // The checksum matches the data, so that the transfer can run to its end and the name is
        // put to use.
        Bus::Checksum checksum;
        checksum.add(content);
        const Bus::StopSignal never;
        Bus::PeerLink link(peer->core().devices().nearFieldSecret(), never);
        // The order is that of a whole transfer: the data follow only once the offer is accepted,
        // and the last wait is for word that the file is stored. A failure on the way shows up as
        // a reason.
        const Bus::Ending ending = Bus::attempt([&] {
            link.connectTo(Bus::nearFieldPeer(peer->core(), laptopId));
            link.send(Bus::FrameType::Offer, convertQJsonToString(offer).toUtf8());
            link.receive({Bus::FrameType::Accept});
            link.send(Bus::FrameType::Data, content);
            link.send(Bus::FrameType::Checksum, checksum.hex().toLatin1());
            link.receive({Bus::FrameType::Stored});
        });
        EXPECT_EQ(ending.reason, "");
    }

    const QByteArray content = "left by the peer";
    std::optional<BusDevice> peer;
    int lastClientId = 0;
};

INSTANTIATE_TEST_SUITE_P(E2e, HostilePeer, testing::Values("core", "ipc"),
                         [](const auto& info) { return info.param; });

} // namespace

TEST_P(HostilePeer, SendsRubbishMarkupAndNamesThatClimb)
{
    ASSERT_NO_FATAL_FAILURE(openBoth());
    peer.emplace(settingsFor(server)).core().start();
    ASSERT_TRUE(peer->waitToSee(readFile(laptop.path("device-id")).trimmed()));
    sendText("before");

    sayRubbish();
    sayMessage({{"type", 0}, {"body", markup}});
    ASSERT_TRUE(laptop.shows(markup));

    const std::pair<QString, QString> climbers[] = {
        {"../../../stray one", "stray one"},
        {host().path("stray two"), "stray two"},
        {"..\\..\\stray three", "stray three"},
        {"../" + markup + "stray", markup + "stray"},
        {terminalCodes + "stray four", terminalCodes + "stray four"}};
    // For example, '../../../stray one' goes out with ' fetched' added and has to show as 'stray
    // one fetched'. The two endings keep the downloaded and the pushed copy apart.
    for (const auto& [name, safeName] : climbers) {
        announceFile(name + " fetched");
        laptop.press(name + " fetched", "Download");
        ASSERT_TRUE(laptop.shows(safeName + " fetched"));
        pushFile(name + " pushed");
        ASSERT_TRUE(laptop.shows(safeName + " pushed"));
        files.insert(safeName + " fetched", content);
        files.insert(safeName + " pushed", content);
    }
    sayMessage({{"type", 2}, {"fid", "../*.>"}, {"fname", "no such file"}, {"fsize", 1}});
    laptop.press("no such file", "Download");
    ASSERT_TRUE(laptop.shows("no such file", "failed"));
    files.insert("no such file", {}); // The name stays reserved for another try.

    for (Device* device : {&desk, &laptop})
        EXPECT_TRUE(device->check("!window.intruded && !document.getElementById('intruder')"));
    // Each name in the table contains stray, so a file that got out is found anywhere under the
    // host's directory.
    QDirIterator strays(host().path(""), {"*stray*"}, QDir::Files, QDirIterator::Subdirectories);
    while (strays.hasNext())
        EXPECT_EQ(QFileInfo(strays.next()).dir(), QDir(laptop.downloaded("")));

    const QByteArray log = readFile(laptop.path("logs/relvane.log"));
    // The log has to spell the escape character out as a backslash and x1b; the raw byte must not
    // be in it.
    EXPECT_TRUE(log.contains("\\x1b]0;owned\\x07\\x1b[2Jstray four fetched"));
    EXPECT_FALSE(log.contains('\x1b'));

    // The second time, the laptop has to pull it all.
    EXPECT_EQ(laptop.quit(), 0);
    sayRubbish();
    peer.reset();
    expectNothingLost();
}
