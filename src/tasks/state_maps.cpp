#include "tasks/state_maps.h"

#include "records/enums.h"

#include <algorithm>

QVariantMap stateMap(TransferState state, const QString& msgId, KMsgType type,
                     const QString& channel, QVariantMap ownKeys)
{
    ownKeys.insert(StateKey::status, toNumber(state));
    ownKeys.insert(StateKey::msgId, msgId);
    ownKeys.insert(StateKey::type, toNumber(type));
    ownKeys.insert(StateKey::channel, channel);
    return ownKeys;
}

int percentOf(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0;
    // The sizes come from a peer, and a hundred times one may not fit 64 bits.
    const __int128 bounded = std::clamp<qint64>(done, 0, total);
    return static_cast<int>(bounded * 100 / total);
}

QVariantMap progressMap(TransferState state, const QString& msgId, KMsgType type,
                        const QString& channel, int percent)
{
    return stateMap(state, msgId, type, channel, {{StateKey::progress, QString::number(percent)}});
}
