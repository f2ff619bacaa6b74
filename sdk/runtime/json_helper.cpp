#include "sdk/runtime/json_helper.h"

#include <QJsonDocument>

QJsonObject JsonHelper::convertStringToQJson(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString JsonHelper::convertQJsonToString(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

Json::Value JsonHelper::convertQJsonToJsonCpp(const QJsonValue& value)
{
    return variantToJsonValue(value.toVariant());
}

Json::Value JsonHelper::variantToJsonValue(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return Json::nullValue;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return Json::Int64(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Json::UInt64(value.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double: {
        const Json::Value number = value.toDouble();
        return number.isInt64() ? Json::Value(number.asInt64()) : number;
    }
    case QMetaType::QVariantMap:
        return variantMapToJsonValue(value.toMap());
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        Json::Value array(Json::arrayValue);
        for (const QVariant& element : value.toList())
            array.append(variantToJsonValue(element));
        return array;
    }
    default:
        return value.toString().toStdString();
    }
}

Json::Value JsonHelper::variantMapToJsonValue(const QVariantMap& map)
{
    Json::Value object(Json::objectValue);
    for (auto it = map.begin(); it != map.end(); ++it)
        object[it.key().toStdString()] = variantToJsonValue(it.value());
    return object;
}
