#pragma once

#include <QMap>
#include <QString>

/// The "extraJson" of the task records: the text of a JSON object whose values are texts.
namespace SoftBus::Protocol::TaskExtra {

// Of a send request; the message id comes back in the task's channel notices.
inline constexpr char msgId[] = "msgId";
inline constexpr char callFrom[] = "callFrom";
inline constexpr char userId[] = "userId";
inline constexpr char cloudDir[] = "cloudDir";

// Of a report on the cloud channel, besides the folder.
inline constexpr char newFileName[] = "newFileName";
inline constexpr char virtualPath[] = "virtualPath";

// Of a near-field report.
inline constexpr char ownerId[] = "ownerId";

using Values = QMap<QString, QString>;

QString write(const Values& values);

/// Numbers and booleans read as their text; anything else is left out.
Values read(const QString& extraJson);

} // namespace SoftBus::Protocol::TaskExtra
