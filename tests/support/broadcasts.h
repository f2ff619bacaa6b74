#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// What the cloud says about the user's messages, spelt out without the module's own writers.
namespace Testing {

inline QString compactJson(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

inline QJsonObject withFields(QJsonObject object, const QJsonObject& fields)
{
    for (auto field = fields.begin(); field != fields.end(); ++field)
        object.insert(field.key(), field.value());
    return object;
}

/// A message's payload: a text, unless the fields say otherwise.
inline QString payload(const QJsonObject& fields)
{
    return compactJson(withFields({{"cmd", "push_dialog"}, {"type", 0}}, fields));
}

/// When message `number` was sent: a moment ago, and later for a higher number.
inline qint64 timeOfMessage(int number)
{
    static const qint64 start = QDateTime::currentDateTime().addSecs(-10).toMSecsSinceEpoch();
    return start + number;
}

/// Announces message `number` from the phone. Its server id is 500 higher, its client id 9000.
inline QString messageNotice(int number, const QString& content, const QJsonObject& fields = {})
{
    const QJsonObject notice{
        {"cmd", "push_dialog"},          {"data", QString(content.toUtf8().toBase64())},
        {"app_id", "ulvex-office"},      {"user_id", "u1"},
        {"device_id", "phone"},          {"fromDeviceName", "My phone"},
        {"time", timeOfMessage(number)}, {"server_msgId", 500 + number},
        {"client_id", 9000 + number},    {"seq_id", number}};
    return "act=broadcast&relvaneMessageNotice=" + compactJson(withFields(notice, fields));
}

/// The same message as the cloud lists it.
inline QJsonObject listedMessage(int number, const QString& content, const QJsonObject& fields = {})
{
    const QJsonObject account{{"app_id", "ulvex-office"}, {"user_id", "u1"}};
    return withFields(
        {{"msg_id", 500 + number},
         {"client_id", 9000 + number},
         {"seq_id", number},
         {"from", withFields(account, {{"device_id", "phone"}, {"device_name", "My phone"}})},
         {"to", withFields(account, {{"device_id", ""}})},
         {"body", QJsonObject{{"action", "relvane"}, {"version", 1}, {"content", content}}},
         {"receive_time", timeOfMessage(number) / 1000},
         {"milli_rec_time", timeOfMessage(number)},
         {"handle_status", 0}},
        fields);
}

inline QString unreadReply(const QJsonArray& msgs, int nextCur = 0)
{
    return compactJson({{"client_id", 1},
                        {"status_info", QJsonObject{{"code", 0}, {"msg", "ok"}}},
                        {"msgs", msgs},
                        {"queue", "relvane"},
                        {"next_cur", nextCur}});
}

inline QString offlineReply(const QJsonArray& msgs, int nextCur = 0)
{
    return "act=broadcast&relvaneOfflineMsgReply=" + unreadReply(msgs, nextCur).toUtf8().toBase64();
}

} // namespace Testing
