#pragma once

#include "records/message_replies.h"
#include "records/msg.h"
#include "records/msg_ext_info.h"
#include "records/transfer_data.h"

#include <QObject>
#include <QThread>

#include <mutex>
#include <optional>

namespace SoftBus::Protocol {
struct ToastNotifyReply;
struct ToastNotifyRequest;
namespace Internal {
struct CommunicationContent;
}
} // namespace SoftBus::Protocol

/// Turns the cloud's broadcasts into signals, keeps the desktop toast and runs the unread sync.
///
/// A member of the manager that lives on a thread of its own, where it may wait for the store. Its
/// public functions may be called from any thread; its signals are emitted on its own.
class KTransferSoftbussNotice : public QObject
{
    Q_OBJECT

public:
    KTransferSoftbussNotice();
    ~KTransferSoftbussNotice() override;

    /// Returns once the thread has finished.
    void stopThread();

    /// Raises a toast for the messages, or adds them to the toast that is up.
    void showRightBottomToast(const QList<KRelvane::Msg::KMsg>& msgs);
    /// The reason goes into the usage report.
    void closeRightBottomToast(const QString& reason);

    /// Keeps the text that showSendMyDeviceToast() hands to the host in place of the toast.
    void setSendMyDeviceToastText(const QString& text);
    void showSendMyDeviceToast();

    /// Asks the cloud for older messages; the answer is sigSyncUnreadMsgReply(), unless the
    /// user has changed by then.
    void syncUnread(quint32 count, quint64 nextCur, quint64 lastCur);

signals:
    /// `msgId` and `extInfo` are those of the stored message whose file came first by near field,
    /// and are empty when there is none.
    bool sigRelvaneMessageNotice(quint64 clientId,
                                 const KSoftBussRelvane::Protocol::TransferMsgNotice& notice,
                                 const KSoftBussRelvane::Protocol::TransferData& data,
                                 const QString& msgId, const KRelvane::KMsgExtInfo& extInfo);
    /// With the record's defaults when there was no readable reply.
    void sigSyncUnreadMsgReply(const SoftBus::Protocol::RecvUnread& reply);
    void sigRelvaneOfflineMsgNotice(const QString& json);
    void sigRelvaneOfflineMsgReply(const QString& text, bool pulled);
    void sigRelvaneDeviceInfoChange(const QString& json);
    void sigNearFieldFileTaskNotice(const QString& json);
    void sigRelvaneOnlineMsgReply(const QString& items);

private slots:
    bool onNotifyBroadcast(const QString& text);
    void onThreadStarted();

private:
    static constexpr qint64 noToast = -1;

    /// The toast that is up, or on its way. Until the desktop has named it, requests for it wait:
    /// one without its id would raise a second toast.
    struct Toast
    {
        qint64 id = noToast;
        quint64 serial =
            0; ///< Grows as each toast ends; a reply counts for the toast of its request.
        bool naming = false;      ///< The first request is out, and its id not known yet.
        qsizetype firstHeld = -1; ///< The first of msgs that waits for the id, or -1.
        std::optional<QString> heldCloseReason;
        qint64 shownAt = 0; ///< Seconds since the epoch; 0 until the desktop has shown it.
        QList<KRelvane::Msg::KMsg> msgs;
        QString sendMyDeviceText;
    };

    void handleBroadcastItem(const QString& key, const QString& value, const QString& allItems);
    bool onRelvaneMessageNotice(const QString& value);

    Toast toast() const;
    static SoftBus::Protocol::ToastNotifyRequest toastRequest(const KRelvane::Msg::KMsg& msg,
                                                              int count);
    void sendToastRequest(const SoftBus::Protocol::Internal::CommunicationContent& request,
                          const QString& closeReason, quint64 serial);
    void handleToastNotify(const SoftBus::Protocol::ToastNotifyReply& reply,
                           const QString& closeReason, quint64 serial);
    /// Lets later requests go out without an id again when the first one came to nothing.
    void forgetNaming(quint64 serial);

    QThread m_thread;
    mutable std::mutex m_toastMutex; ///< Never held during a call to another component.
    Toast m_toast;
};
