#pragma once

#include "records/bus_message.h"
#include "records/content.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

/// The records as pages see them: under their wire keys, but with every number a double.
namespace SoftBus::Business::JsApiHander {

/// A content whose task id travels as text, since a page's numbers cannot hold every id.
struct PageCommunicationContent : CommunicationContent
{
    QString taskIdText;

    /// An empty text means no task, and one that is no number gives 0.
    CommunicationContent toContent() const;

    static void describe(auto& fields, auto& self)
    {
        fields.optional("taskId", self.taskIdText);
        fields.required("operation", self.operation);
        fields.required("body", self.body);
        fields.optional("done", self.done);
        fields.optional("channelType", self.channelType);
    }
};

/// Reads a record by its own list of fields, more leniently than the wire's reader: any number is
/// truncated to fit its field, and nothing inside a list or an inner record fails the read.
class PageReader
{
public:
    explicit PageReader(QJsonObject object)
        : m_object(std::move(object))
    {
    }

    void required(const char* key, auto&& field)
    {
        m_complete = m_complete && read(m_object[key], field);
    }

    void optional(const char* key, auto&& field)
    {
        if (m_complete)
            read(m_object[key], field);
    }

    bool isComplete() const { return m_complete; }

private:
    static bool read(const QJsonValue& json, QString& text);
    static bool read(const QJsonValue& json, std::string& text);
    static bool read(const QJsonValue& json, bool& flag);
    static bool read(const QJsonValue& json, qint32& number);
    static bool read(const QJsonValue& json, quint64& number);

    static bool read(const QJsonValue& json, JsonBinding::LowWord<qint32>& field)
    {
        return read(json, field.value);
    }

    template<typename Element>
    static bool read(const QJsonValue& json, QList<Element>& list)
    {
        for (const QJsonValue item : json.toArray()) {
            list.append(Element{});
            read(item, list.last());
        }
        return json.isArray();
    }

    template<typename Record>
    static bool read(const QJsonValue& json, Record& record)
    {
        PageReader reader(json.toObject());
        Record::describe(reader, record);
        return json.isObject();
    }

    const QJsonObject m_object;
    bool m_complete = true;
};

/// False when a required key is missing or of another type.
template<typename Record>
bool readPageJson(const QJsonObject& object, Record& record)
{
    PageReader reader(object);
    Record::describe(reader, record);
    return reader.isComplete();
}

/// A record, a flag or a number as the data of a reply or an event.
QVariant writePageJson(const auto& result)
{
    return jsonValueToQJson(JsonBinding::toJson(result)).toVariant();
}

QVariant writePageJson(const Protocol::KMsg& msg);
QVariant writePageJson(const CommunicationContent& content);

} // namespace SoftBus::Business::JsApiHander
