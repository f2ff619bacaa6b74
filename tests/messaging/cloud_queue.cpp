#include "tests/messaging/cloud_queue.h"

#include "sdk/runtime/json_helper.h"

#include <QDateTime>
#include <QJsonArray>

namespace Testing {

namespace {

qint64 serverIdOf(qint64 seq)
{
    return 5000 + seq;
}

} // namespace

CloudQueue::CloudQueue(FakeBus& bus)
    : m_bus(bus)
    , m_firstMilliTime(QDateTime::currentDateTime().addSecs(-3600).toMSecsSinceEpoch())
{
    serve();
}

void CloudQueue::growTo(qint64 seq)
{
    for (qint64 next = entries.isEmpty() ? 1 : entries.lastKey() + 1; next <= seq; ++next)
        entries.insert(next, {});
}

void CloudQueue::serve()
{
    m_bus.handle(Operations::PullRange,
                 [this](const BusRequest& request) { request.reply(replyTo(request)); });
}

QString CloudQueue::replyTo(const BusRequest& request) const
{
    const QJsonObject asked = request.json();
    const int min = asked["range"][0].toInt();
    const int max = asked["range"][1].toInt();
    const QJsonObject phone{
        {"app_id", "app"}, {"user_id", "u1"}, {"device_id", "phone"}, {"device_name", "Phone"}};

    QJsonArray msgs;
    for (auto entry = entries.end();
         entry != entries.begin() && msgs.size() < asked["limit"].toInt();) {
        const qint64 seq = (--entry).key();
        if (seq < min || (max != -1 && seq > max))
            continue;
        msgs.append(QJsonObject{
            {"msg_id", serverIdOf(seq)},
            {"from", phone},
            {"to", phone},
            {"body",
             QJsonObject{{"action", "relvane"}, {"version", 1}, {"content", contentOf(seq)}}},
            {"receive_time", milliTimeOf(seq) / 1000},
            {"milli_rec_time", milliTimeOf(seq)},
            {"handle_status", 0},
            {"client_id", qint64(clientIdOf(seq))},
            {"seq_id", seq},
            {"view", int(entry->hidden)}});
    }
    return JsonHelper::convertQJsonToString(
        {{"status_info", QJsonObject{{"code", 0}, {"msg", ""}}},
         {"msgs", msgs},
         {"min_seq_id", entries.isEmpty() ? 0 : entries.firstKey()}});
}

QStringList CloudQueue::pulls() const
{
    QStringList pulls;
    for (const BusRequest& request : m_bus.requestsOf(Operations::PullRange)) {
        const QJsonObject asked = request.json();
        pulls.append(QString("%1..%2/%3")
                         .arg(asked["range"][0].toInt())
                         .arg(asked["range"][1].toInt())
                         .arg(asked["limit"].toInt()));
    }
    return pulls;
}

QString CloudQueue::broadcastOf(qint64 seq) const
{
    return "act=broadcast&relvaneMessageNotice="
           + JsonHelper::convertQJsonToString(
               {{"cmd", "push_dialog"},
                {"data", QString(contentOf(seq).toUtf8().toBase64())},
                {"app_id", "app"},
                {"user_id", "u1"},
                {"device_id", "phone"},
                {"fromDeviceName", "Phone"},
                {"time", milliTimeOf(seq)},
                {"server_msgId", serverIdOf(seq)},
                {"client_id", qint64(clientIdOf(seq))},
                {"seq_id", seq},
                {"view", int(entries[seq].hidden)}});
}

void CloudQueue::notifyMaxSeq(qint64 seq)
{
    m_bus.notify(
        Operations::OnlineSeqNotice,
        QString(R"({"online":true,"seqlist":{"max_seq_list":[{"action":"other","max_seq_id":9999},)"
                R"({"action":"RELVANE","max_seq_id":%1}]}})")
            .arg(seq));
}

QString CloudQueue::contentOf(qint64 seq) const
{
    return entries[seq].readable ? QString(R"({"cmd":"push_dialog","type":0,"body":"%1"})").arg(seq)
                                 : "rubbish";
}

} // namespace Testing
