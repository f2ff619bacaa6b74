/*
 * Gives the page tests their JSON parsing, page calls and storage access. Messages are written
 * through the manager and read back from the storage.
 */
#include "tests/ui/page_handler/handler_fixture.h"

#include "sdk/runtime/json_helper.h"

#include <QJsonDocument>

namespace Testing {

QJsonObject json(const char* text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    // This check does not stop the test; text that is no object continues as an empty one.
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

QJsonObject HandlerTest::call(const QString& method, const QJsonObject& args)
{
    return page.call("relvane", method, args);
}

void HandlerTest::store(const KMsg& msg)
{
    manager->insertMsg(msg);
    // Reading the message back here makes a failed insert show at once.
    ASSERT_EQ(stored(msg.msgId).type, msg.type);
}

KMsg HandlerTest::stored(qint64 msgId) const
{
    return KRelvaneMgr::storage()
        ->runTaskSync(KRelvane::StoreTask::QueryMsg, {{"msgId", msgId}})["msg"]
        .value<KMsg>();
}

QJsonObject HandlerTest::bodyOf(const QJsonValue& request)
{
    // The content is JSON inside a string, so it is parsed a second time; unreadable content gives
    // an empty object.
    const QByteArray content = request["body"]["content"].toString().toUtf8();
    return QJsonDocument::fromJson(content).object();
}

QString HandlerTest::ack(int code, int clientId)
{
    // The client id fills %1 and the code %2, the reverse of the parameter order.
    return QString(R"({"client_id":%1,"status_info":{"code":%2,"msg":""}})")
        .arg(clientId)
        .arg(code);
}

} // namespace Testing
