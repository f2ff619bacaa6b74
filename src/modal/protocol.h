#pragma once

#include <QMap>
#include <QString>
#include <qwindowdefs.h>

#include <optional>

/// The texts that the two processes exchange: messages and heartbeats.
namespace Modal {

/// The three window types share their numbers with QEvent's Destroy, Close and WindowActivate.
enum MsgType : int {
    WIN_DESTROYED = 16,
    WIN_CLOSED = 19,
    WIN_ACTIVED = 24,
    CONN_INIT = 1000,
};

using MsgMap = QMap<QString, QString>;

namespace Key {
inline constexpr char msgType[] = "msgType";
inline constexpr char result[] = "result";
inline constexpr char wid[] = "wid";
} // namespace Key

/// What a received message says.
struct Msg
{
    int type = 0;
    WId wid = 0;
    QString result;
};

/// Lets the ends' signals be queued, also over connections that are made by name.
void registerMetaTypes();

/// Only the low 32 bits of a handle travel.
QString widText(WId wid);

/// Leaves out a handle that is 0 and a result that is empty.
MsgMap makeMsgMap(int type, WId wid, const QString& result = {});

/// Nothing is escaped: a value arrives cut at its first '&' or '='.
QString serializeMsgMap(const MsgMap& map);
MsgMap parseMsgMap(const QString& text);

/// Nothing for a text without a message type.
std::optional<Msg> parseMsg(const QString& text);

bool isHeartbeat(const QString& text);
QString heartbeat(qint64 number);
QString heartbeatAnswer(const QString& request);

} // namespace Modal
