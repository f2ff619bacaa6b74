#include "modal/protocol.h"

#include <QMetaType>
#include <QRandomGenerator>
#include <QStringList>

#include <ctime>
#include <limits>

namespace Modal {

namespace {

constexpr char heartbeatPrefix[] = "heartBeatMsg";

/// The same for all messages of one second. The generator is our own, so that the host's sequence
/// of random numbers is left alone.
int msgId()
{
    QRandomGenerator generator(static_cast<quint32>(std::time(nullptr)));
    return generator.bounded(std::numeric_limits<int>::max());
}

} // namespace

void registerMetaTypes()
{
    qRegisterMetaType<MsgMap>("QMap<QString,QString>");
    qRegisterMetaType<WId>("WId");
}

QString widText(WId wid)
{
    return QString::number(static_cast<quint32>(wid));
}

MsgMap makeMsgMap(int type, WId wid, const QString& result)
{
    MsgMap map{{Key::msgType, QString::number(type)}};
    if (wid != 0)
        map.insert(Key::wid, widText(wid));
    if (!result.isEmpty())
        map.insert(Key::result, result);
    return map;
}

QString serializeMsgMap(const MsgMap& map)
{
    QString text;
    for (auto entry = map.begin(); entry != map.end(); ++entry)
        text += QString("%1=%2&").arg(entry.key(), entry.value());
    return text + QString("msgId=%1").arg(msgId());
}

MsgMap parseMsgMap(const QString& text)
{
    MsgMap map;
    for (const QString& piece : text.split('&')) {
        const QStringList parts = piece.split('=');
        if (parts.size() >= 2)
            map.insert(parts[0], parts[1]);
    }
    return map;
}

std::optional<Msg> parseMsg(const QString& text)
{
    const MsgMap map = parseMsgMap(text);
    if (!map.contains(Key::msgType))
        return std::nullopt;
    return Msg{.type = map[Key::msgType].toInt(),
               .wid = map[Key::wid].toUInt(),
               .result = map[Key::result]};
}

bool isHeartbeat(const QString& text)
{
    return text.startsWith(heartbeatPrefix);
}

QString heartbeat(qint64 number)
{
    return heartbeatPrefix + QString("=%1\n").arg(number);
}

QString heartbeatAnswer(const QString& request)
{
    // Unsigned, so that the largest number wraps around.
    const quint64 number = request.section('=', 1, 1).trimmed().toLongLong();
    return heartbeat(static_cast<qint64>(number + 1));
}

} // namespace Modal
