#include "records/json_text.h"

#include <QJsonArray>
#include <QJsonObject>

#include <json/reader.h>
#include <json/writer.h>

std::string jsonValueToText(const Json::Value& value)
{
    Json::FastWriter writer;
    writer.omitEndingLineFeed();
    return writer.write(value);
}

bool parseJsonText(Json::Value& value, const std::string& text)
{
    try {
        return Json::Reader().parse(text, value, false);
    } catch (const Json::Exception&) {
        return false;
    }
}

QJsonValue jsonValueToQJson(const Json::Value& value)
{
    if (value.isObject()) {
        QJsonObject object;
        for (auto it = value.begin(); it != value.end(); ++it)
            object.insert(QString::fromStdString(it.name()), jsonValueToQJson(*it));
        return object;
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const Json::Value& element : value)
            array.append(jsonValueToQJson(element));
        return array;
    }
    if (value.isString())
        return QString::fromStdString(value.asString());
    if (value.isBool())
        return value.asBool();
    return value.isNumeric() ? QJsonValue(value.asDouble()) : QJsonValue();
}
