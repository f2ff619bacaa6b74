#include "manager/client_id_generator.h"

#include "records/content.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace {
constexpr quint64 largestKeyInSeconds = 0xFFFF'FFFF;
constexpr quint64 idsPerSecond = 10'000'000;
constexpr quint64 idsPerMillisecond = 10'000;
} // namespace

ClientIdGenerator::ClientIdGenerator(IsTaken isTaken)
    : m_isTaken(std::move(isTaken))
{
}

qint64 ClientIdGenerator::makeClientId(qint64 key)
{
    // Unsigned, so that an absurd time from a peer wraps around.
    const auto time = static_cast<quint64>(key);
    const quint64 base = time * (time > largestKeyInSeconds ? idsPerMillisecond : idsPerSecond);

    qint64 id = nextId(base);
    while (m_isTaken && m_isTaken(id))
        id = nextId(base);
    return id;
}

qint64 ClientIdGenerator::nextId(quint64 base)
{
    // One instant has the same base in both units, so the base is what has to be counted.
    const std::lock_guard lock(m_mutex);
    return static_cast<qint64>(base + ++m_counters[base]);
}

quint64 ClientIdGenerator::cloudIdOf(qint64 msgId, const QString& deviceId)
{
    const QByteArray digest = QCryptographicHash::hash(
        deviceId.toUtf8() + '/' + QByteArray::number(msgId), QCryptographicHash::Sha256);
    return qFromBigEndian<quint64>(digest.constData())
               % (SoftBus::Protocol::Internal::clientIdLimit - 1)
           + 1;
}
