#include "softbus/page/js_reply.h"

#include "records/content.h"
#include "sdk/runtime/json_helper.h"

namespace SoftBus::Business::JsApiHander {

void setJsReply(Json::Value& reply, const QVariant& data, int code)
{
    setJsReplyNoCode(reply, data, code == Error::Success);
    reply["code"] = code;
}

void setJsReplyNoCode(Json::Value& reply, const QVariant& data, bool success)
{
    const QJsonValue json = QJsonValue::fromVariant(data);
    reply["success"] = success;
    reply["data"] = json.isArray() || json.isObject() ? JsonHelper::convertQJsonToJsonCpp(json)
                                                      : JsonHelper::variantToJsonValue(data);
}

QJsonObject makeJsResultObject(const QVariant& data, int code)
{
    QJsonObject result = makeJsResultObjectNoCode(data, code == Error::Success);
    result["code"] = code;
    return result;
}

QJsonObject makeJsResultObjectNoCode(const QVariant& data, bool success)
{
    return {{"success", success}, {"data", QJsonValue::fromVariant(data)}};
}

} // namespace SoftBus::Business::JsApiHander
