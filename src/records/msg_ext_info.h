#pragma once

#include <QMetaType>
#include <QString>

namespace KRelvane {

/// The extra information of a file message, stored with it as JSON text.
struct KMsgExtInfo
{
    QString ownerId; ///< Of the transfer task that carries the file.
    qint32 fileTaskType = 0;
    qint64 recvTime = 0;
    qint32 picWidth = 0;
    qint32 picHeight = 0;
    /// Sent directly to the message's recipient device and to no other. Only this device reads
    /// it, and only a message that has it stores it, so that the others keep their stored form.
    bool oneDevice = false;

    /// False, with the record untouched, unless the text is a JSON object with members.
    bool fromJsonString(const QString& text);
    QString toJsonString() const;

    bool operator==(const KMsgExtInfo&) const = default;
};

} // namespace KRelvane

Q_DECLARE_METATYPE(KRelvane::KMsgExtInfo)
