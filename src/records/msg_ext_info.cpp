#include "records/msg_ext_info.h"

#include "sdk/runtime/json_helper.h"

#include <limits>

namespace KRelvane {

namespace {

/// Truncates toward zero; a number that does not fit reads as 0.
template<typename Integer>
Integer truncated(const QJsonValue& value)
{
    const double number = value.toDouble();
    const auto lowest = static_cast<double>(std::numeric_limits<Integer>::min());
    return number >= lowest && number < -lowest ? static_cast<Integer>(number) : 0;
}

} // namespace

bool KMsgExtInfo::fromJsonString(const QString& text)
{
    const QJsonObject json = JsonHelper::convertStringToQJson(text);
    if (json.isEmpty())
        return false;
    ownerId = json["ownerId"].toString();
    fileTaskType = json["fileTaskType"].toInt();
    recvTime = truncated<qint64>(json["recvTime"]);
    picWidth = truncated<qint32>(json["picWidth"]);
    picHeight = truncated<qint32>(json["picHeight"]);
    oneDevice = json["oneDevice"].toBool();
    return true;
}

QString KMsgExtInfo::toJsonString() const
{
    QJsonObject json{{"ownerId", ownerId},
                     {"fileTaskType", fileTaskType},
                     {"recvTime", recvTime},
                     {"picWidth", picWidth},
                     {"picHeight", picHeight}};
    if (oneDevice)
        json.insert("oneDevice", true);
    return JsonHelper::convertQJsonToString(json);
}

} // namespace KRelvane
