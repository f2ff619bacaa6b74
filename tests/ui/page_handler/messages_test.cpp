/*
 * Checks how the page reads, changes and deletes stored messages, and how its methods cope with
 * bad input. Tests put a record in the store, call the handler as the page would, and compare the
 * record afterwards. Some changes arrive after the call has returned, so those are polled for. The
 * last test finds the handler's page methods through Qt's meta object and calls them with wrong
 * arguments, then again once the manager has quit.
 */
#include "tests/ui/page_handler/handler_fixture.h"

#include "records/msg_ext_info.h"
#include "tests/support/fake_desktop.h"

#include <QMetaMethod>

using namespace Testing;

using PageMessages = HandlerTest;

TEST_F(PageMessages, OnlyOlderMessagesCanBeAskedFor)
{
    QList<std::pair<qulonglong, int>> queries;
    QObject::connect(handler, &KRelvaneJsHandle::sigQueryOldMsgList, [&](qulonglong id, int count) {
        queries.append({id, count});
    });

    EXPECT_EQ(call("queryMsglist", {{"count", 20}}), yes);
    EXPECT_EQ(call("queryMsglist", {{"curMsgId", "17983000000000001"}, {"count", 5}}), yes);
    // The refused query must also add no third entry to the list below.
    EXPECT_EQ(call("queryMsglist", {{"queryType", 1}}), json(R"({"result":false,"error":1})"));

    // A missing curMsgId arrives as 0. The other id is odd and above 2^53, which a JSON number
    // cannot hold exactly, so the page passes it as a string.
    EXPECT_THAT(queries, testing::ElementsAre(std::pair(0, 20), std::pair(17983000000000001, 5)));
}

TEST_F(PageMessages, UpdateChangesOnlyWhatThePageNames)
{
    store({.type = KMsgType::TempSpaceFile, .fileId = "f", .filePath = "/a", .msgId = 5});
    // The whole record is compared, with three fields changed from what was stored. That shows
    // fileId and filePath untouched and the page's clientId of 3 ignored.
    KMsg expected = stored(5);
    expected.state = MsgState::SendFailed;
    expected.fileSize = 1'000'000'000;
    expected.thumbnail = true;

    EXPECT_EQ(call("updateMsgData", json(R"({"msgId":"5","state":5,"fileSize":1000000000,
        "isThumbnail":true,"clientId":3})")),
              yes);

    EXPECT_EQ(stored(5), expected);
    EXPECT_EQ(call("updateMsgData", {{"state", 5}}), json(R"({"result":false,"error":1})"));
}

TEST_F(PageMessages, ExtraInformationIsMerged)
{
    const KRelvane::KMsgExtInfo before{.ownerId = "owner", .picHeight = 3};
    store({.type = KMsgType::TempSpaceFile, .msgId = 5, .extInfo = before.toJsonString()});

    call("updateMsgData", json(R"({"msgId":"5","extInfo":{"picWidth":4,"recvTime":5000000000}})"));

    // ownerId and picHeight come from the old value, the other two from the page. The time exceeds
    // 32 bits and must not be cut.
    const KRelvane::KMsgExtInfo after{
        .ownerId = "owner", .recvTime = 5'000'000'000, .picWidth = 4, .picHeight = 3};
    EXPECT_TRUE(waitUntil([&] { return stored(5).extInfo == after.toJsonString(); }));
}

TEST_F(PageMessages, DeleteRemovesOneAndClearRemovesAll)
{
    // A row counts as gone whether it is missing or merely marked as deleted.
    const auto isGone = [this](qint64 id) {
        return stored(id).type == KMsgType::Invalid || stored(id).deleted;
    };
    store({.type = KMsgType::Text, .msgId = 5});
    store({.type = KMsgType::Text, .msgId = 6});

    EXPECT_EQ(call("deleteMsg", {{"msgId", "5"}}), yes);
    EXPECT_TRUE(waitUntil([&] { return isGone(5); }));
    EXPECT_FALSE(isGone(6));

    EXPECT_EQ(call("clearAllMsg"), yes);
    EXPECT_TRUE(waitUntil([&] { return isGone(6); }));
}

TEST_F(PageMessages, PhonePositionHintIsInserted)
{
    EXPECT_EQ(call("lookPhoneRelvanePosition"), QJsonObject());
    EXPECT_TRUE(waitUntil([] {
        // For an empty list value(0) gives a default record, so the poll goes on until the hint is
        // written.
        const QVariantMap result = KRelvaneMgr::storage()->runTaskSync(
            KRelvane::StoreTask::selectMsgs, {{"condition", "1"}});
        return result["msgList"].value<QList<KMsg>>().value(0).type == KMsgType::PhonePositionHint;
    }));
}

TEST_F(HandlerTest, EveryPageMethodSurvivesWrongArgumentsAndAMissingHost)
{
    QStringList methods;
    // Starting at the base class's method count skips inherited methods, and the parameter check
    // leaves out signals and ordinary functions.
    for (int i = KxWebViewJSApiHandler::staticMetaObject.methodCount();
         i < handler->metaObject()->methodCount(); ++i) {
        const QMetaMethod method = handler->metaObject()->method(i);
        if (method.parameterTypes() == QByteArrayList{"KxWebViewJSContext&"})
            methods.append(method.name());
    }
    // A new page method changes this count, which makes its author decide whether it waits for the
    // user and belongs in the list below.
    EXPECT_EQ(methods.size(), 60);
    // These wait for the user.
    methods.removeOne("showUploadDialog");
    methods.removeOne("showSaveAsFileDialog");

    const FakeDesktop desktop;
    const QJsonObject wrong = json(R"({"msgId":[1],"path":{"a":1},"type":7,"dataArray":[3,null,[]],
        "icons":"x","extInfo":5,"recipientPorts":{},"width":"wide","count":null,"fileSize":true})");
    for (const QString& method : methods)
        call(method, wrong);

    // The second round runs without the manager and the cloud service, so this must come after the
    // round with wrong arguments.
    manager.quit();
    host().remove(&KHostServices::cloud);
    for (const QString& method : methods)
        call(method);

    for (const char* method :
         {"clearAllMsg", "cancelUpload", "cancelTempSpaceDownload", "sendNearFieldMsg",
          "cancelNearFieldTransferFile", "cleanTempSpace", "tempSpaceDownloadThumbnail",
          "openTempSpaceFolder", "addMobileDevice", "getQvdAddMobileDeviceEmergencySwitch"})
        EXPECT_EQ(call(method), no) << method;
    EXPECT_EQ(call("queryUserDeviceInfoList"), QJsonObject());
}
