#pragma once

#include "records/device.h"
#include "records/msg.h"

#include <QStringList>

namespace zvolite {
class KDBQuery;
}

/// The format of the database file: its tables, and how records become rows and rows records.
namespace KRelvane::Tables {

inline constexpr char devices[] = "device_table";
inline constexpr char messages[] = "msg_record_table";
inline constexpr char sequences[] = "seq_record_table";

/// Which messages the user's list shows.
inline constexpr char visible[] = "msg_deleted <> 1 AND view = 0";

struct Column
{
    const char* name;
    const char* type;
    const char* defaultValue; ///< As SQL.
};

inline constexpr Column osTypeColumn{"os_type", "varchar(32)", "''"};

QString deviceDefinition();
QString deviceColumns(bool withOsType);
QString deviceValues(const Device::KDeviceInfo& device, bool withOsType);
Device::KDeviceInfo readDevice(const zvolite::KDBQuery& row);

QString msgDefinition();
/// The columns that the files of earlier versions may lack, in the order in which they came.
QList<Column> addedMsgColumns();
QString msgColumns();
QString msgValues(const Msg::KMsg& msg);
Msg::KMsg readMsg(const zvolite::KDBQuery& row);

inline constexpr char sequenceDefinition[] =
    "sequence_id INTEGER PRIMARY KEY,msg_id INTEGER NOT NULL,UNIQUE(msg_id)";
inline constexpr char sequenceColumns[] = "sequence_id, msg_id";

/// The condition that finds one message.
QString withMsgId(qint64 msgId);

/// A client id as SQL. 0 means "none" and becomes NULL, which is equal to no other client id.
/// Large ids wrap to negative numbers, since SQLite would round them to floating point.
QString sqlClientId(quint64 clientId);

} // namespace KRelvane::Tables
