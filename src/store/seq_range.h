#pragma once

#include <QMetaType>

namespace KRelvane::Msg {

/// A range of the cloud's sequence numbers, both ends included.
struct KMsgSeqRange
{
    qint64 start = 0;
    qint64 end = 0;

    bool operator==(const KMsgSeqRange&) const = default;
};

} // namespace KRelvane::Msg

Q_DECLARE_METATYPE(KRelvane::Msg::KMsgSeqRange)
