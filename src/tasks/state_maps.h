#pragma once

#include "records/msg.h"
#include "tasks/transfer_state.h"

#include <QVariantMap>

/// The map with the keys that nearly every state carries added to the state's own.
QVariantMap stateMap(TransferState state, const QString& msgId, KMsgType type,
                     const QString& channel, QVariantMap ownKeys = {});

/// Rounded down and kept between 0 and 100; 0 for an empty file.
int percentOf(qint64 done, qint64 total);

QVariantMap progressMap(TransferState state, const QString& msgId, KMsgType type,
                        const QString& channel, int percent);
