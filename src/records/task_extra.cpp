/*
 * Turns a map of texts into the text of a JSON object and back, with write and read as
 * counterparts.
 */
#include "records/task_extra.h"

#include "records/json_fields.h"
#include "records/json_text.h"

namespace SoftBus::Protocol::TaskExtra {

QString write(const Values& values)
{
    // A default Json::Value is null, so without the type an empty map would not give an empty
    // object.
    Json::Value object(Json::objectValue);
    for (auto entry = values.begin(); entry != values.end(); ++entry)
        object[entry.key().toStdString()] = entry.value().toStdString();
    return QString::fromStdString(jsonValueToText(object));
}

Values read(const QString& extraJson)
{
    Json::Value object;
    // Unreadable text gives the same empty map as an empty object.
    if (!parseJsonText(object, extraJson.toStdString()) || !object.isObject())
        return {};

    Values values;
    for (const std::string& key : object.getMemberNames()) {
        if (QString text; JsonBinding::readJsonElement(object[key], text))
            values.insert(QString::fromStdString(key), text);
    }
    return values;
}

} // namespace SoftBus::Protocol::TaskExtra
