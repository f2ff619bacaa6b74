/*
 * Builds the SQL text of the device and message tables, and reads their rows back into records.
 * One list per table pairs each column after the key with its member; small function makers turn
 * that list into definitions, names, values or reads, so names and values keep the same order. The
 * public functions write the key themselves, ahead of the list, which is why what is appended for
 * a column begins with a comma. Nothing is kept between calls.
 */
#include "store/tables.h"

#include "sdk/db/db_query.h"
#include "store/sql_text.h"

#include <QCryptographicHash>

namespace KRelvane::Tables {

using Device::KDeviceInfo;
using Msg::KMsg;

namespace {

// SQLite does not enforce these lengths: a longer text is stored whole.
constexpr char shortText[] = "varchar(32)";
constexpr char longText[] = "varchar(255)";
constexpr char integer[] = "integer";
constexpr char bigInteger[] = "BIGINT";

// Shared by forEachMsgField and addedMsgColumns, so that a column has the same type and default in
// both.
constexpr Column serverId{"server_id", integer, "0"};
constexpr Column deleted{"msg_deleted", integer, "0"};
constexpr Column senderDeviceName{"sender_device_name", longText, "''"};
constexpr Column clientId{"client_id", integer, "0"};
constexpr Column multiClientId{"multi_clientid", bigInteger, "0"};
constexpr Column sequenceId{"sequence_id", bigInteger, "0"};
constexpr Column view{"view", integer, "0"};

/// Calls `field(column, member)` for each column after the key, in the table's order.
void forEachDeviceField(auto& device, bool withOsType, const auto& field)
{
    // The order here sets that of definitions, names and values together, while reading goes by
    // column name and does not depend on it.
    field(Column{"device_id", shortText, "''"}, device.deviceId);
    field(Column{"user_id", shortText, "''"}, device.userId);
    field(Column{"app_id", shortText, "''"}, device.appId);
    field(Column{"device_name", longText, "''"}, device.deviceName);
    field(Column{"device_type", shortText, "''"}, device.deviceType);
    // Last, so that leaving it out does not shift the others.
    if (withOsType)
        field(osTypeColumn, device.osType);
}

/// Calls `field(column, member)` for each column after the key, in the table's order.
void forEachMsgField(auto& msg, const auto& field)
{
    field(Column{"msg_time", integer, "0"}, msg.time);
    field(Column{"msg_type", integer, "-1"}, msg.type);
    field(Column{"msg_text", longText, "''"}, msg.text);
    field(Column{"status", integer, "-1"}, msg.state);
    field(Column{"sender_device_id", shortText, "''"}, msg.senderDeviceId);
    field(Column{"recipient_device_id", shortText, "''"}, msg.recipientDeviceId);
    field(Column{"file_id", longText, "''"}, msg.fileId);
    field(Column{"file_size", integer, "-1"}, msg.fileSize);
    field(Column{"file_name", longText, "''"}, msg.fileName);
    field(Column{"file_path", longText, "''"}, msg.filePath);
    field(Column{"task_id", shortText, "''"}, msg.taskId);
    field(Column{"is_thumbnail", integer, "0"}, msg.thumbnail);
    field(Column{"thumbnail_path", longText, "''"}, msg.thumbnailPath);
    field(Column{"cloud_path", longText, "''"}, msg.cloudPath);
    field(Column{"ext_info", longText, "''"}, msg.extInfo);
    field(senderDeviceName, msg.senderDeviceName);
    field(serverId, msg.serverId);
    field(deleted, msg.deleted);
    field(clientId, msg.clientId);
    field(multiClientId, msg.multiClientId);
    field(sequenceId, msg.sequenceId);
    field(view, msg.view);
}

// Each of these makes a `field` function for the two lists above.

auto appendDefinitionTo(QString& sql)
{
    // Holds a reference to the text, which must outlive the returned function. The member's value
    // is ignored; for the view column this appends ",view integer DEFAULT 0".
    return [&sql](const Column& column, const auto&) {
        sql += QString(",%1 %2 DEFAULT %3").arg(column.name, column.type, column.defaultValue);
    };
}

auto appendNameTo(QString& sql)
{
    return [&sql](const Column& column, const auto&) { sql.append(',').append(column.name); };
}

auto appendValueTo(QString& sql)
{
    // Numbers, flags and enums all go through qint64, so a true flag becomes 1. The client id is
    // picked out by its column name at run time, before the general case, because its 0 has to
    // become NULL.
    return [&sql]<typename Value>(const Column& column, const Value& value) {
        sql += ',';
        if constexpr (std::is_same_v<Value, QString>)
            sql += sqlText(value);
        else if (qstrcmp(column.name, clientId.name) == 0)
            sql += sqlClientId(static_cast<quint64>(value));
        else
            sql += QString::number(static_cast<qint64>(value));
    };
}

auto readFrom(const zvolite::KDBQuery& row)
{
    // The member's type decides how the column is read, and the cast turns the stored number back
    // into a flag or an enum.
    return [&row]<typename Value>(const Column& column, Value& value) {
        if constexpr (std::is_same_v<Value, QString>)
            value = fromStoredText(row.getStringField(column.name));
        else
            value = static_cast<Value>(row.getInt64Field(column.name));
    };
}

QString deviceKey(const KDeviceInfo& device)
{
    // The name and type are left out, so a renamed device keeps its key. Changing the parts or
    // their order would give known devices new keys. The hex form has 32 characters.
    const QString identity = device.appId + device.deviceId + device.userId;
    return QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Md5).toHex();
}

} // namespace

QString deviceDefinition()
{
    // Lends only its member types; its values are not read.
    const KDeviceInfo any;
    // SQLite lets a text primary key be NULL unless NOT NULL is spelled out.
    QString sql = "hash_id varchar(32) PRIMARY KEY NOT NULL";
    forEachDeviceField(any, true, appendDefinitionTo(sql));
    return sql;
}

QString deviceColumns(bool withOsType)
{
    const KDeviceInfo any;
    QString sql = "hash_id";
    forEachDeviceField(any, withOsType, appendNameTo(sql));
    return sql;
}

// Takes the same withOsType as the deviceColumns it is paired with; otherwise the statement has
// one value too many or too few.
QString deviceValues(const KDeviceInfo& device, bool withOsType)
{
    QString sql = sqlText(deviceKey(device));
    forEachDeviceField(device, withOsType, appendValueTo(sql));
    return sql;
}

KDeviceInfo readDevice(const zvolite::KDBQuery& row)
{
    KDeviceInfo device;
    // The key is not read back, as it can be worked out from the ids. The OS type is asked for in
    // each case.
    forEachDeviceField(device, true, readFrom(row));
    return device;
}

QString msgDefinition()
{
    const KMsg any;
    // In SQLite this exact type makes the column the row id itself.
    QString sql = "msg_id integer PRIMARY KEY";
    forEachMsgField(any, appendDefinitionTo(sql));
    return sql;
}

QList<Column> addedMsgColumns()
{
    return {serverId, deleted, senderDeviceName, clientId, multiClientId, sequenceId, view};
}

QString msgColumns()
{
    const KMsg any;
    QString sql = "msg_id";
    forEachMsgField(any, appendNameTo(sql));
    return sql;
}

QString msgValues(const KMsg& msg)
{
    // Written as it stands, 0 included: SQLite picks a row id of its own only where the key is
    // NULL or left out.
    QString sql = QString::number(msg.msgId);
    forEachMsgField(msg, appendValueTo(sql));
    return sql;
}

KMsg readMsg(const zvolite::KDBQuery& row)
{
    // The key is not in the field list, so it is read here.
    KMsg msg{.msgId = row.getInt64Field("msg_id")};
    forEachMsgField(msg, readFrom(row));
    return msg;
}

QString withMsgId(qint64 msgId)
{
    return QString("msg_id = %1").arg(msgId);
}

QString sqlClientId(quint64 clientId)
{
    // A unique index admits many NULLs but not two zeros, and "client_id = NULL" matches no row,
    // so messages without a client id are not taken for copies of each other. SQLite's integers
    // are signed: an id of 2^64 - 1 is written as -1, the same 64 bits.
    return clientId == 0 ? "NULL" : QString::number(static_cast<qint64>(clientId));
}

} // namespace KRelvane::Tables
