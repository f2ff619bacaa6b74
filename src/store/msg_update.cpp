/*
 * Turns a map of message fields into the assignment list of an SQL UPDATE. The table ties each key
 * to its column and to the converter that writes the value as SQL, and msgAssignments() walks that
 * table, so the order is the table's and a key outside it has no effect.
 */
#include "store/msg_update.h"

#include "store/sql_text.h"
#include "store/tables.h"

namespace KRelvane {

namespace {

QString text(const QVariant& value)
{
    return sqlText(value.toString());
}

QString int32(const QVariant& value)
{
    return QString::number(value.toInt());
}

QString int64(const QVariant& value)
{
    return QString::number(value.toLongLong());
}

QString uint64(const QVariant& value)
{
    // SQLite integers are signed, so a value from 2^63 up is written as the negative number with
    // the same bits: 18446744073709551615 becomes -1.
    return QString::number(static_cast<qint64>(value.toULongLong()));
}

QString flag(const QVariant& value)
{
    return value.toBool() ? "1" : "0";
}

QString clientId(const QVariant& value)
{
    // Uses the same form as the lookup by client id, so a stored id can be found again.
    return Tables::sqlClientId(value.toULongLong());
}

constexpr struct
{
    const char* key;
    const char* column;
    QString (*toSql)(const QVariant&);
} updatableColumns[] = {
    {MsgField::path, "file_path", text},
    {MsgField::state, "status", int32},
    {MsgField::fileId, "file_id", text},
    {MsgField::fileName, "file_name", text},
    {MsgField::fileSize, "file_size", int64},
    {MsgField::taskId, "task_id", text},
    {MsgField::isThumbnail, "is_thumbnail", flag},
    {MsgField::thumbnailPath, "thumbnail_path", text},
    {MsgField::cloudPath, "cloud_path", text},
    {MsgField::recipientDeviceId, "recipient_device_id", text},
    {MsgField::type, "msg_type", int32},
    {MsgField::clientId, "client_id", clientId},
    {MsgField::multiClientId, "multi_clientid", uint64},
    {MsgField::senderDeviceName, "sender_device_name", text},
    {MsgField::serverId, "server_id", uint64},
    {MsgField::sequenceId, "sequence_id", int64},
    {MsgField::view, "view", int32},
};

} // namespace

QString msgAssignments(const QVariantMap& values)
{
    QStringList assignments;
    for (const auto& [key, column, toSql] : updatableColumns) {
        // A missing key yields an invalid QVariant, which is null too. A map with only state 2
        // gives "status=2".
        if (const QVariant value = values.value(key); !value.isNull())
            assignments.append(QString("%1=%2").arg(column, toSql(value)));
    }
    // With nothing to set this is an empty string, which cannot follow SET.
    return assignments.join(',');
}

} // namespace KRelvane
