#include "records/json_fields.h"

#include <cmath>
#include <limits>

namespace JsonBinding {

namespace {

bool isWholeNumber(const Json::Value& json)
{
    return json.isNumeric() && std::trunc(json.asDouble()) == json.asDouble();
}

template<typename Field, typename Value>
Outcome store(Field& field, Value value)
{
    field = std::move(value);
    return Outcome::Stored;
}

/// For a value that its integer field cannot take.
Outcome refuse(const Json::Value& json)
{
    return isWholeNumber(json) ? Outcome::Invalid : Outcome::Absent;
}

} // namespace

Outcome readJsonField(const Json::Value& json, QString& field)
{
    return json.isString() ? store(field, QString::fromStdString(json.asString()))
                           : Outcome::Absent;
}

Outcome readJsonField(const Json::Value& json, std::string& field)
{
    return json.isString() ? store(field, json.asString()) : Outcome::Absent;
}

Outcome readJsonField(const Json::Value& json, bool& field)
{
    return json.isBool() ? store(field, json.asBool()) : Outcome::Absent;
}

Outcome readJsonField(const Json::Value& json, qint32& field)
{
    return json.isInt() ? store(field, json.asInt()) : refuse(json);
}

Outcome readJsonField(const Json::Value& json, quint32& field)
{
    return json.isUInt() ? store(field, json.asUInt()) : refuse(json);
}

// Unlike the other integers, this one passes over a number that it cannot hold.
Outcome readJsonField(const Json::Value& json, qint64& field)
{
    return json.isInt64() ? store(field, json.asInt64()) : Outcome::Absent;
}

Outcome readJsonField(const Json::Value& json, quint64& field)
{
    return json.isUInt64() ? store(field, json.asUInt64()) : refuse(json);
}

Outcome readJsonField(const Json::Value& json, LowWord<qint64> field)
{
    return json.isInt64() ? store(field.value, json.asInt64()) : refuse(json);
}

Outcome readJsonField(const Json::Value& json, Clamped<qint32> field)
{
    if (json.isInt())
        return store(field.value, json.asInt());
    if (!isWholeNumber(json))
        return Outcome::Absent;
    return store(field.value, json.asDouble() < 0 ? std::numeric_limits<qint32>::min()
                                                  : std::numeric_limits<qint32>::max());
}

bool readJsonElement(const Json::Value& json, QString& element)
{
    if (json.isArray() || json.isObject())
        return false;
    element = QString::fromStdString(json.asString());
    return true;
}

bool readJsonElement(const Json::Value& json, qint32& element)
{
    if (!json.isConvertibleTo(Json::intValue))
        return false;
    element = json.asInt();
    return true;
}

bool readJsonElement(const Json::Value& json, qint64& element)
{
    return readJsonField(json, element) == Outcome::Stored;
}

} // namespace JsonBinding
