#pragma once

#include "records/send_result.h"

#include <QObject>

namespace SoftBus::Protocol {
struct AckMsg;
}

/// Sends the user's messages to all of their devices, and makes the message list's two calls to the
/// cloud. A member of the manager; GUI thread only.
///
/// Every send ends in one result, never before the call has returned. If the receiver still exists
/// it gets `replySlot(QString msgId, KRelvane::KSendResult result, int statusCode, quint64
/// clientId, int softbusCode)`; the signal follows in any case.
class KTransferSoftbussCommunicator : public QObject
{
    Q_OBJECT

public:
    KTransferSoftbussCommunicator();

    void init();

    /// Both return true: a failure, too, comes as the result.
    bool sendMsgToAllUserDevice(const QString& msgId, const QString& content, QObject* receiver,
                                const QString& replySlot);
    bool sendMsgToAllUserDeviceByTaskId(const QString& msgId, const QString& content, qint64 taskId,
                                        QObject* receiver, const QString& replySlot);

    // Cloud IPC calls: each returns the host's request id, or nothing when no call was made.
    QString queryOfflineMsg(int count, quint64 lastCur, quint64 lastMaxCur, QObject* receiver,
                            const QString& replySlot);
    QString sendHandleMsgToServer(quint64 cursor, quint64 lastCursor, QObject* receiver,
                                  const QString& replySlot);

signals:
    void sigSendAllUserDeviceResult(const QString& msgId, KRelvane::KSendResult result, int code);

public slots:
    void onRelvaneOnlineMsgReply(const QString& text);

private:
    struct Send;

    void deliverResult(const Send& send, int code, const SoftBus::Protocol::AckMsg& ack);
};
