#pragma once

#include "records/msg.h"
#include "sdk/app/cloud_service.h"

#include <QObject>

namespace KRelvane::Msg {

/// Tells the cloud which messages have reached this device's list, so that it stops offering them
/// as offline messages. A member of the manager; GUI thread only.
class KSendHandleMsg : public QObject
{
    Q_OBJECT

public:
    void sendHandleMsg(const KMsg& msg);
    /// Reports the span from the first message to the last, in the order of their arrival.
    void sendHandleMsgs(const QList<KMsg>& msgs);

public slots:
    void onIpcSendHandleMsgCallBack(bool success, const QString& requestId,
                                    const DrelIpcResult& result);

private:
    void report(qint64 cursor, qint64 lastCursor);
};

} // namespace KRelvane::Msg
