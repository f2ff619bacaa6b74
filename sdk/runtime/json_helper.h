#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <json/value.h>

/// Conversions between JSON text, Qt JSON, variants and jsoncpp.
namespace JsonHelper {

/// An empty object when the text is not a JSON object.
QJsonObject convertStringToQJson(const QString& text);

/// Compact text: no blanks, no line breaks.
QString convertQJsonToString(const QJsonObject& object);

/// Whole numbers become jsoncpp integers.
Json::Value convertQJsonToJsonCpp(const QJsonValue& value);

/// 64-bit integers keep every digit.
Json::Value variantToJsonValue(const QVariant& value);
Json::Value variantMapToJsonValue(const QVariantMap& map);

} // namespace JsonHelper
