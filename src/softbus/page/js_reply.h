#pragma once

#include <QJsonObject>
#include <QVariant>

namespace Json {
class Value;
}

/// The shape of the soft-bus handlers' replies and events.
namespace SoftBus::Business::JsApiHander {

/// Sets "code", "success" and "data", and leaves any other member alone.
void setJsReply(Json::Value& reply, const QVariant& data, int code);
void setJsReplyNoCode(Json::Value& reply, const QVariant& data, bool success);

/// The same members, as an event's payload.
QJsonObject makeJsResultObject(const QVariant& data, int code);
QJsonObject makeJsResultObjectNoCode(const QVariant& data, bool success);

} // namespace SoftBus::Business::JsApiHander
