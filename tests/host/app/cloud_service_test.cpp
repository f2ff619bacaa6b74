/*
 * Tests the cloud service by calling it as a client would while two bus devices, self and peer,
 * talk through a test server. The service is wired to self's core, so what the peer sends reaches
 * the client as broadcasts, and what the client asks is answered from self's side. A call's reply
 * arrives in a slot and is matched by request id, whereas events and query results come as
 * broadcast texts that a test takes one at a time. Links to cloud files go through self's
 * transfers to a URL handler that records them.
 */
#include "host/app/cloud_service.h"

#include "host/app/bus_bridge.h"
#include "host/app/cloud_files.h"
#include "records/bus_ipc.h"
#include "records/drel_types.h"
#include "sdk/runtime/json_helper.h"
#include "tests/host/support/transfer_fixture.h"
#include "tests/support/testing.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QWidget>

using namespace Host;
using namespace Testing;
using JsonHelper::convertStringToQJson;

namespace {

/// Stands where the module would: it calls, and keeps what comes back in the order of arrival.
class Client : public QObject
{
    Q_OBJECT

public:
    explicit Client(CloudService& cloud)
        : m_cloud(cloud)
    {
        connect(cloud.drelEventObject(), &KDrelEventObject::signal_broadcast, this,
                [this](const QString& text) { broadcasts.append(text); });
    }

    // Makes the call and blocks until the reply with its id has come in through onReply(), so
    // calls cannot overlap. The argument is a local that outlives the wait. If no reply comes, the
    // test fails and the result is a default one.
    DrelIpcResult call(const char* method, const std::map<std::string, std::string>& arguments = {})
    {
        ulvex::drel::DrelIpcArg arg;
        arg.method = method;
        arg.argMap = arguments;
        const QString id = m_cloud.callMethod("drelIpcCall", {"DrelIpcArg", &arg}, this, "onReply");
        EXPECT_TRUE(waitUntil([&] { return m_replies.contains(id); })) << method;
        return m_replies.take(id);
    }

    /// Waits for a broadcast with the item, and reads it as the module does.
    QString takeItem(const QString& key)
    {
        // A broadcast reads like act=broadcast&relvaneOfflineMsgNotice={"count":1}, from which
        // {"count":1} is returned. The value ends at the next '&', so one that holds a bare '&'
        // would be cut short.
        const QString prefix = "act=broadcast&" + key + '=';
        EXPECT_TRUE(waitUntil([&] { return !broadcasts.filter(prefix).isEmpty(); }))
            << qPrintable(key);
        const QString text = broadcasts.filter(prefix).value(0);
        // Removed so that the next call gets the next broadcast; those with other items stay for
        // their own callers.
        broadcasts.removeOne(text);
        return text.mid(prefix.size()).section('&', 0, 0);
    }

    QStringList broadcasts;
    // What was waiting in broadcasts when the latest reply came, which shows whether an event
    // overtook it.
    QStringList broadcastsBeforeReply;
    QList<QUrl> opened;

public slots:
    void onReply(bool, const QString& requestId, const DrelIpcResult& result)
    {
        m_replies.insert(requestId, result);
        broadcastsBeforeReply = broadcasts;
    }
    void onOpen(const QUrl& url) { opened.append(url); }

private:
    CloudService& m_cloud;
    QMap<QString, DrelIpcResult> m_replies;
};

QJsonObject fromBase64(const QString& text)
{
    return convertStringToQJson(QByteArray::fromBase64(text.toLatin1()));
}

/// Waits for one of the host's messages, and closes it.
QString takeMessageTitle()
{
    if (!waitUntil([] { return !QApplication::topLevelWidgets().isEmpty(); }))
        return {};
    // The title is read before the temporary pointer deletes the widget, and with it the message.
    return std::unique_ptr<QWidget>(QApplication::topLevelWidgets().first())->windowTitle();
}

struct CloudServiceTest : testing::Test
{
    CloudServiceTest()
    {
        // Both are attached before the peer starts, so that its arrival is broadcast too.
        bridgeBus(self.core().dispatcher(), cloud);
        serveCloudFiles(self.core().transfers(), cloud);
        peer.core().start();
        EXPECT_TRUE(self.waitToSee("peer"));
    }

    static Bus::Settings named(Bus::Settings settings, const QString& name)
    {
        settings.deviceName = name;
        return settings;
    }

    void peerSends(const QString& text)
    {
        // The content is JSON inside a JSON string, hence the escaped quotes. The text is inserted
        // as it is, so it must not contain quotes or backslashes.
        const QString form = R"({"targets":[],"body":{"action":"relvane","version":1,"content":)"
                             R"("{\"cmd\":\"push_dialog\",\"type\":0,\"body\":\"%1\"}"}})";
        peer.ask(Operations::SendMsg, form.arg(text));
    }

    /// The id of the new cloud file.
    QString peerUploads(const QString& name, const QByteArray& content)
    {
        const auto answers =
            peer.send(Operations::SendFile, sendBody(writeFile(host().path(name), content), Cloud));
        // The id stands in the answer that ends the upload to the cloud.
        return endOf(*answers, "cloud")["outputFilePath"].toString();
    }

    // The order matters: members are destroyed from the last to the first, so the server outlives
    // both devices and the service outlives the client that refers to it.
    TestServer server;
    CloudService cloud{{.userId = "u1"}};
    Client client{cloud};
    BusDevice self{server, "self"};
    // The name contains '&' and '=', the separators of a broadcast, so it comes through whole only
    // if it is encoded.
    BusDevice peer{named(BusDevice::settings(server.address(), "peer"), "Tom & Ann=2")};
};

} // namespace

TEST_F(CloudServiceTest, CarriesTheSoftBusAndAnswersTheCallFirst)
{
    using SoftBus::Ipc::Event;
    // takeItem() strips the start of the broadcast, which fromBroadcast() needs, so it is put
    // back.
    const auto takeEvent = [this] {
        return Event::fromBroadcast("act=broadcast&SoftBusEvent=" + client.takeItem("SoftBusEvent"))
            .value_or(Event());
    };
    const DrelIpcResult accepted =
        client.call("requestSoftBusCommunicator",
                    {{"__method__", "send"},
                     {"content", R"({"taskId":-1,"operation":{"type":2,"ability":9},"body":""})"}});
    EXPECT_EQ(client.broadcastsBeforeReply.filter("SoftBusEvent"), QStringList());
    CommunicationContent reply;
    ASSERT_TRUE(communicationContentFromJson(reply, takeEvent().content));
    // The request carries the task id -1; the service assigns one, returns it from the call and
    // repeats it in the event.
    EXPECT_EQ(QString::number(reply.taskId), accepted.values["__return__"]);
    EXPECT_EQ(reply.body, R"({"online":true})");

    const auto listenTo = [this](const char* operation) {
        return client.call("requestSoftBusCommunicator",
                           {{"__method__", "listenMessage"}, {"operation", operation}});
    };
    EXPECT_NE(listenTo("{}").state, 0);
    EXPECT_EQ(listenTo(R"({"ability":6,"type":1})").state, 0);
    peerSends("hi");
    const Event notice = takeEvent();
    EXPECT_EQ(notice.method, "listenMessage");
    EXPECT_EQ(notice.operation, R"({"ability":6,"type":1})");
}

TEST_F(CloudServiceTest, BroadcastsMessagesAndOffersThemUntilTheyAreHandled)
{
    peerSends("fish & chips");

    const QJsonObject notice = convertStringToQJson(client.takeItem("relvaneMessageNotice"));
    EXPECT_EQ(notice["cmd"], "push_dialog");
    EXPECT_EQ(notice["fromDeviceName"], "Tom & Ann=2");
    EXPECT_EQ(notice["seq_id"], 1);
    // The message itself travels in base64, so its '&' cannot be taken for a separator.
    EXPECT_EQ(fromBase64(notice["data"].toString())["body"], "fish & chips");

    const auto offered = [this] {
        client.call("queryRelvaneOfflineMsg", {{"count", "10"}, {"lastCur", "0"}});
        return fromBase64(client.takeItem("relvaneOfflineMsgReply"))["msgs"].toArray().size();
    };
    // Having been broadcast does not count as handled: the message is offered until its cursor is
    // reported.
    EXPECT_EQ(offered(), 1);
    server.kill();
    // Without the server the query is still answered, with an empty list, but reporting the
    // message as handled fails. It is therefore announced again once the server is back.
    EXPECT_EQ(offered(), 0);
    EXPECT_NE(client.call("sendRelvaneHandleMsg", {{"cursor", "1"}}).state, 0);
    server.start();
    EXPECT_EQ(client.takeItem("relvaneOfflineMsgNotice"), R"({"count":1})");
    EXPECT_EQ(client.call("sendRelvaneHandleMsg", {{"cursor", "1"}, {"lastCursor", "0"}}).state, 0);
    EXPECT_EQ(offered(), 0);
}

TEST_F(CloudServiceTest, AnswersDeviceQueries)
{
    const QJsonObject change = convertStringToQJson(client.takeItem("relvaneDeviceInfoChange"));
    EXPECT_EQ(change["devices"][0]["identify_info"]["device_name"], "Tom & Ann=2");

    const auto data = [](const DrelIpcResult& result) {
        return convertStringToQJson(result.values["response"]).value("data");
    };
    const auto list = client.call("getSoftBussDeviceList",
                                  {{"status", "0"}, {"ability", "1"}, {"app_id", "ulvex-office"}});
    // Self and the peer.
    EXPECT_EQ(data(list)["devices"].toArray().size(), 2);
    const auto one =
        client.call("getSoftBussDeviceInfo",
                    {{"app_id", "ulvex-office"}, {"user_id", "u1"}, {"device_id", "peer"}});
    EXPECT_EQ(data(one)["identify_info"]["device_id"], "peer");
    EXPECT_NE(client.call("getSoftBussDeviceInfo").state, 0);
}

TEST_F(CloudServiceTest, NeverReportsAsDoneWhatItDidNotDo)
{
    EXPECT_NE(client.call("requestDeviceCenter", {{"operate", "support"}}).state, 0);
    EXPECT_NE(client.call("downloadThumbnailFromTempStore", {{"fileId", "none"}}).state, 0);
    // An unknown method gets an empty id and so no reply, which is why this does not go through
    // client.call(), where it would wait in vain.
    EXPECT_EQ(cloud.callMethod("somethingElse", {}, nullptr, {}), "");
}

TEST_F(CloudServiceTest, ALinkFetchesTheCloudFileAndOpensItUnlessItCouldRun)
{
    const auto open = [this](const QString& fileId) {
        // The id is percent-encoded, as it shares the link with '&', '=' and the closing slash.
        const QString link =
            "zvodrel:////type=open&fileid=" + QUrl::toPercentEncoding(fileId) + '/';
        EXPECT_TRUE(openLink(self.core().transfers(), link));
    };
    // Files to be opened are handed to the client's slot instead of a desktop program.
    QDesktopServices::setUrlHandler("file", &client, "onOpen");

    open(peerUploads("notes.txt", "plain words"));
    ASSERT_TRUE(waitUntil([this] { return !client.opened.isEmpty(); }));
    EXPECT_EQ(readFile(client.opened.takeFirst().toLocalFile()), "plain words");

    // A .desktop file can start a program, so it is fetched but answered with a message instead of
    // being opened.
    open(peerUploads("notes.desktop", "[Desktop Entry]\nExec=false\n"));
    EXPECT_EQ(takeMessageTitle(), "The file was not opened");
    open("../none");
    EXPECT_EQ(takeMessageTitle(), "The file could not be fetched");

    for (const char* link : {"file:///bin/sh", "/bin/sh", "zvodrel:////type=run&fileid=1/"})
        EXPECT_FALSE(openLink(self.core().transfers(), link)) << link;
    // The list was emptied by takeFirst() above, so this covers the .desktop file and the failed
    // fetch as well as the refused links.
    EXPECT_EQ(client.opened, QList<QUrl>());
}

#include "cloud_service_test.moc"
