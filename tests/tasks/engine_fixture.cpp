#include "tests/tasks/engine_fixture.h"

#include <QJsonDocument>

namespace Testing {

QJsonArray States::all() const
{
    QJsonArray states;
    for (const QVariantMap& state : m_states.all())
        states.append(QJsonObject::fromVariantMap(state));
    return states;
}

QJsonObject States::last() const
{
    return QJsonObject::fromVariantMap(m_states.all().value(size() - 1));
}

QJsonArray States::each(const QString& key) const
{
    QJsonArray values;
    for (const QVariantMap& state : m_states.all()) {
        if (state.contains(key))
            values.append(QJsonValue::fromVariant(state[key]));
    }
    return values;
}

EngineFixture::EngineFixture(Transport transport)
    : bus(transport)
{
    watchEngine();
}

void EngineFixture::restart()
{
    settle();
    manager.restart();
    ASSERT_EQ(KRelvaneMgr::transferTask(), &engine);
    watchEngine();
}

void EngineFixture::watchEngine()
{
    // The manager would answer a new message by opening the main panel.
    engine.disconnect(manager.get());

    const auto record = [this](auto signal, auto& states) {
        QObject::connect(&engine, signal, [&states](const auto& state) { states.add(state); });
    };
    record(&KTransferTask::sigUploadStateChange, uploads);
    record(&KTransferTask::sigDownloadStateChange, downloads);
    record(&KTransferTask::sigChannelStateChange, channelStates);
    record(&KTransferTask::sigAllChannelFailed, allFailed);
    record(&KTransferTask::sigNearFieldCount, nearFieldCounts);
    record(&KTransferTask::sigUploadCloudSpaceFull, spaceFull);
    record(&KTransferTask::sigUploadCloudSizelimit, overSizeLimit);
    record(&KTransferTask::sigNearFieldMessageNotice, announced);
}

QString EngineFixture::report(const QString& members)
{
    return R"({"source":"relvane","action":"relvane","taskType":0,"transferStatus":2,"errorCode":0,
               "inputFilePath":"/in/a.txt","outputFilePath":"","inputFileSizeInByte":200,
               "outputFileSizeInByte":0,)"
           + members + '}';
}

QJsonArray EngineFixture::jsonArray(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    EXPECT_TRUE(document.isArray()) << qPrintable(text);
    return document.array();
}

QJsonObject EngineFixture::jsonObject(const QString& text)
{
    return jsonArray('[' + text + ']').at(0).toObject();
}

void EngineFixture::onTaskThread(const std::function<void()>& work)
{
    runOffThread([&] { QMetaObject::invokeMethod(&engine, work, Qt::BlockingQueuedConnection); });
}

void EngineFixture::settle()
{
    for (int seen = -1; seen != bus.requests.size();) {
        seen = bus.requests.size();
        bus.flush();
        onTaskThread([] {});
        bus.flush();
    }
}

Msg::KMsg EngineFixture::fileMsg(KMsgType type)
{
    return {.time = 1700000000,
            .type = type,
            .state = MsgState::Sending,
            .senderDeviceId = "this-pc",
            .fileName = "a.txt",
            .fileSize = 200,
            .filePath = writeFile(host().path("a.txt"), QByteArray(200, 'x')),
            .msgId = 1};
}

BusRequest EngineFixture::send(const Msg::KMsg& msg)
{
    engine.invokeUploadFileFromMsg(msg, true, false);
    return bus.next(Operations::SendFile);
}

void EngineFixture::tell(const BusRequest& request, const QString& members)
{
    request.progress(report(QString(R"("taskId":%1,)").arg(request.replyTaskId) + members));
    settle();
}

void EngineFixture::setChannelCount(int count, const QString& msgId)
{
    const QStringList channels = QVector<QString>(count, R"({"name":"c","status":0})").toList();
    bus.notify(Operations::TaskChannelNotice,
               QString(R"({"taskId":1,"extraJson":"{\"msgId\":\"%1\"}",
                           "list":[{"from":1,"state":2,"subList":[%2]}]})")
                   .arg(msgId, channels.join(',')));
    settle();
}

void EngineFixture::store(const Msg::KMsg& msg)
{
    onTaskThread([&] { EXPECT_TRUE(manager->syncInsertMsg(msg)); });
}

Msg::KMsg EngineFixture::stored(qint64 msgId)
{
    Msg::KMsg msg;
    onTaskThread([&] { manager->syncQueryMsg(msgId, &msg); });
    return msg;
}

QList<Msg::KMsg> EngineFixture::storedMsgs()
{
    QList<Msg::KMsg> msgs;
    onTaskThread([&] { EXPECT_TRUE(manager->syncSelectMsgs("msg_deleted <> 1", &msgs)); });
    return msgs;
}

bool EngineFixture::hasRecord(const QString& msgId)
{
    bool found = false;
    onTaskThread([&] { found = engine.findTransferRecord(msgId, nullptr); });
    return found;
}

} // namespace Testing
