#pragma once

#include "manager/client_id_generator.h"
#include "manager/config_values.h"
#include "manager/held_sends.h"
#include "manager/native_event_filter.h"
#include "manager/paging_state.h"
#include "manager/relvane_skin.h"
#include "manager/statistics.h"
#include "messaging/send_handle_msg.h"
#include "messaging/softbuss_communicator.h"
#include "messaging/softbuss_notice.h"
#include "records/msg.h"
#include "records/msg_ext_info.h"
#include "sdk/os/mouse_hook.h"
#include "store/device_manager.h"
#include "store/storage.h"
#include "tasks/transfer_task.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class KPushMsgManager;
class KRelvanePanelWidget;
class KSendMyDevicePanel;
class RelvanePullDelegate;
struct DeviceSelectorRequest;
struct KPushMsg;

namespace KRelvane {
struct KMsgBatch;
}

/// The module's one long-lived object: owns and wires the components, and is what the host calls.
/// Lives on the GUI thread, as a child of the application.
class KRelvaneMgr : public QObject
{
    Q_OBJECT

public:
    /// What made the pull delegate start pulling.
    enum StartPullType { NotStarted = 0, StartedByOnlineState = 1, StartedBySeqNotice = 2 };

    explicit KRelvaneMgr(QObject* parent);
    ~KRelvaneMgr() override;

    void init();

    // For any of the module's threads. Each is null until the manager is fully built, and again
    // once its destruction has begun.
    static KRelvaneMgr* instance();
    static KTransferTask* transferTask();
    static KTransferSoftbussNotice* softbussNotice();
    static KTransferSoftbussCommunicator* softbussCommunicator();
    static KRelvaneSkin* skin();
    static KRelvaneStatistics* statistics();
    static KRelvane::Device::KDeviceMgr* deviceMgr();
    static KRelvane::KStorage* storage();
    static ClientIdGenerator* clientIdGenerator();
    static KHeldSends* heldSends(); ///< GUI thread only.

    /// Whether the suite offers the feature, and with it desktop toasts.
    static bool isFeatureEntryAvailable();
    /// The target of a link; any other path as it is.
    static QString resolveLinkPath(const QString& path);
    /// Never overwrites a parameter that the message already has.
    static void setPushParam(KPushMsg& msg, const QString& key, const QVariant& value);

    // The cloud configuration; all but the list of types from any thread.
    bool getQvdFeatureSwitch() const { return m_config.featureSwitch; }
    bool getQvdNearfieldSwitch() const { return m_config.nearfieldSwitch; }
    qint64 getQvdFileSizeLimit() const { return m_config.fileSizeLimit; }
    bool getQvdOfficeFileSwitch() const { return m_config.officeFileSwitch; }
    QStringList getQvdSupportTypes() const { return m_config.supportTypes; }
    int getQvdWebTimeoutSec() const { return m_config.webTimeoutSec; }
    bool getQvdHeartBeatSwitch() const { return m_config.heartBeatSwitch; }
    int getQvdHeartbeatTimeoutSec() const { return m_config.heartbeatTimeoutSec; }
    int getQvdSendingShowTime() const;
    int getQvdSystemToastExpiration() const { return m_config.systemToastExpiration; }
    bool getQvdAddMobileDeviceEmergencySwitch() const
    {
        return m_config.addMobileDeviceEmergencySwitch;
    }
    bool getQvdAddShortcutBubbleMainSwitch() const { return m_config.addShortcutBubbleMainSwitch; }
    int getQvdAddShortcutBubblePopupInterval() const
    {
        return m_config.addShortcutBubblePopupInterval;
    }
    int getQvdAddShortcutBubbleFromOpen() const
    {
        return m_config.addShortcutBubbleFromOpenRelvane;
    }
    bool isPullMsgEnabled() const { return m_config.pullMsgSwitch && m_config.useV3Switch; }
    /// Whether a message of that time is recent enough, in calendar days, to interrupt the user.
    bool isAllowedToPopupMsgNotice(qint64 msgTimeSecs) const;

    // Pulling.
    bool hasPullDelegate() const { return m_hasPullDelegate; } ///< From any thread.
    qint64 maxSeqId() const { return m_maxSeqId; }
    int startPullType() const { return m_startPullType; }
    int startPullCount() const { return m_startPullCount; }
    QString startTime() const { return m_startTime; }
    /// Only the first call after a reset counts.
    void setStartPullType(int type);
    void resetStartPullType() { m_startPullType = NotStarted; }
    /// From any thread: has the delegate check the sequence number of a message that is stored and
    /// shown already, on the GUI thread, and gives the page that number.
    void notifyPullDelegateNewMsg(const KRelvane::Msg::KMsg& msg);
    void releasePullDelegate();

    // The panels.
    bool isPanelCreated() const { return !m_panel.isNull(); }
    /// Creates the main panel unless it exists; only a new one is shown.
    void ensurePanel(const QString& source, bool show);
    KRelvanePanelWidget* panel() const;
    /// The main panel if its page is ready for events, else null.
    KRelvanePanelWidget* loadedPanel() const;
    /// Whether the user is working in the loaded main panel. From any thread.
    bool isPanelActive() const { return m_panelActive; }
    /// Returns the selector's id; empty without a main panel.
    QString openDeviceSelector(const DeviceSelectorRequest& request);
    void closeDeviceSelector();

    // The host's entry points, which it calls by name.
    /// From any thread. With a message id, also downloads and opens that message's file.
    Q_INVOKABLE void showRelvane(const QString& from, const QString& msgId);
    Q_INVOKABLE void showRelvaneFromSendLoaclFile(const QVariantMap& params);
    Q_INVOKABLE void showRelvaneFromSendMsg(const QVariantMap& params);
    Q_INVOKABLE void showSendMyDevicePanel(const QVariantMap& params);
    Q_INVOKABLE void showSendMyDevicePanelToCrossBtn(const QVariantMap& params);
    Q_INVOKABLE void showSendMyDeviceToastByRelvane(const QVariantMap& params);

    // Messages.
    /// Asks for up to `count` messages before `msgId`, without the pull delegate.
    void queryMsgs(qint64 msgId, int count);
    /// Shows in the main page what the send-to-my-device panel has sent and stored.
    void pushSendMyDeviceMsg(KRelvane::Msg::KMsg msg);
    void insertPhonePositionMsg();
    void broadcastSendMyDeviceMsg(const QString& text) const; ///< From any thread.
    void showToastTipBySendMyDevice(const QString& type, const QString& text) const;
    /// The result of that message's send will be reported as one from the suite's file menus.
    void addRightClickSendMsgId(const QString& msgId) { m_rightClickSendMsgIds.insert(msgId); }

    /// Takes over the push-message manager that the host left in the property "pushMsgManager".
    Q_INVOKABLE void initMgr();

signals:
    /// The cloud configuration has been read, so the getQvd values may have changed.
    void sigConfigurationLoaded();

public slots:
    // Start-up, login and shutdown.
    void onThreadTiming();
    void onDelayInit();
    void onQvdCfgInited();
    void onRyxV3qvdDataUpdate(qint64 group, qint64 id);
    void onLoginStatusChanged();
    void onAboutToQuit();

    // Incoming messages.
    bool onRelvaneMessageNotice(quint64 clientId,
                                const KSoftBussRelvane::Protocol::TransferMsgNotice& notice,
                                const KSoftBussRelvane::Protocol::TransferData& data,
                                const QString& msgId, const KRelvane::KMsgExtInfo& extInfo);
    void onNearFieldMessageNotice(KRelvane::Msg::KMsg msg);
    void eventRecvMsg(KRelvane::Msg::KMsg& msg, const QString& source, bool show);
    void onRelvaneOfflineMsgNotice(const QString& json);
    /// The text is the JSON of a PullSeqMsg when `pulled`, else the Base64 of a RecvUnread's.
    void onRelvaneOfflineMsgReply(const QString& text, bool pulled,
                                  const QHash<qint64, qint64>& msgIdBySeqId = {});
    void onNewMsgsStored(int taskId, const QVariantMap& result);

    // Older messages.
    void onQueryOfflineMsgCallBack(bool success, const QString& requestId,
                                   const DrelIpcResult& result);
    void onSyncUnreadMsgReply(const SoftBus::Protocol::RecvUnread& reply);
    void onQueryMsgsResult(int taskId, const QVariantMap& result);
    void onQueryCountResult(int taskId, const QVariantMap& result);
    void onReceiveHistoryMsgs(QList<KRelvane::Msg::KMsg> msgs);

    // The result of a send. The first tells the main page too; the second is for who has done that.
    void onRelvaneOnlineMsgReply(const QString& msgId, KRelvane::KSendResult result, int error,
                                 quint64 clientId, int errorType);
    void handleSendOnlineMsgResult(const QString& msgId, KRelvane::KSendResult result, int error,
                                   quint64 clientId, int errorType);

    // The store and the pull delegate.
    void onUpdateCacheMaxSeqId(qint64 seqId);
    void onStorgeWorkerStarted();
    void onStorgeWorkerFinish();
    void onStoreReadyForHistory(int taskId, const QVariantMap& result);
    /// Has the `count` messages before `msgId`, or the newest for 0, sent to the page.
    void queryOldMsgList(qint64 msgId, int count);

    // Posted to the store from any thread. True tells only that the store took the task. The keys
    // of an update are those of MsgField; with `sync` it is a blocking call.
    bool insertMsg(const KRelvane::Msg::KMsg& msg);
    bool insertMsgs(const QList<KRelvane::Msg::KMsg>& msgs);
    bool removeMsg(qint64 msgId);
    void updateMsg(qint64 msgId, const QVariantMap& values, bool sync = false);
    void updateMsgWithClientId(quint64 clientId, const QVariantMap& values, bool sync = false);

    // These wait for the store, and so fail at once on the GUI thread.
    bool syncInsertMsg(const KRelvane::Msg::KMsg& msg);
    bool syncQueryMsg(qint64 msgId, KRelvane::Msg::KMsg* out);
    /// True only when exactly one message has that id.
    bool syncQueryMsgByMultiClientId(qint64 multiClientId, KRelvane::Msg::KMsg* out);
    bool syncRemoveMsg(qint64 msgId);
    /// The condition is SQL; put texts into it through sqlText().
    bool syncSelectMsgs(const QString& condition, QList<KRelvane::Msg::KMsg>* out);
    bool syncClearAllMsg();
    /// Sets those fields of the ext info that `values` names by their JSON keys.
    bool syncUpdateMsgExtInfo(qint64 msgId, const QVariantMap& values);
    /// Any of the outputs may be null.
    bool syncFindMsgByOwnerId(const QString& ownerId, QString* msgId, QString* senderDeviceId,
                              QString* recipientDeviceId, KRelvane::KMsgExtInfo* extInfo);
    QString syncGetOwnerIdByMsgId(const QString& msgId);

    // The panels.
    void onWebLoadFinish();
    void onInitData();
    void sendFileForRelvane(const QStringList& paths);
    void sendSaveAsPathForRelvane(const QStringList& paths);
    void onCloseSendMyDevicePanel(const KSendMyDevicePanel* panel);

private:
    void connectComponents();
    void scheduleDelayInit();
    void loadSkinResources();
    void unloadTranslation();
    void stopThreads();

    /// Hands the files to the main page, or keeps them until it has loaded.
    void offerLocalFiles(const QStringList& paths, const QString& source);
    void sendMyDeviceMouseHookProc();
    void deletePanels();

    void loadCloudConfiguration();
    void loadQvdConfigurationData();
    void loadQvdAddMobileDevice();
    void loadQvdSendMyDevice();
    void loadQvdShortcutBubble();
    void watchSoftbusV3QvdData();
    void loadSoftbusV3QvdData();
    void loadQvdMsgNotifyDaysExpired();

    /// `added` holds the messages that were not stored before; `allStored` tells whether the store
    /// holds every one of them now.
    using StoredMsgsCallback =
        std::function<void(const QList<KRelvane::Msg::KMsg>& added, bool allStored)>;
    void storeNewMsgs(const QList<KRelvane::Msg::KMsg>& msgs, StoredMsgsCallback then);
    std::optional<KRelvane::KMsgBatch> takeInOfflineBatch(const QString& base64);
    void announceBatch(const KRelvane::KMsgBatch& batch, bool pulled);

    void queryOfflineMsgs(int count);
    /// From the pull delegate when there is one.
    void queryHistory(qint64 msgId, int count);
    void queryStore(const KPagingState::Query& query);
    void queryStore(const KPagingState::Query& query, const QList<KRelvane::Msg::KMsg>& unread);
    std::optional<KPagingState::Query> takePendingQuery();
    void advanceCursors(const SoftBus::Protocol::RecvUnread& reply);

    bool showAnnouncedMsg(const KRelvane::Msg::KMsg& msg);
    bool showNews(QList<KRelvane::Msg::KMsg> msgs);
    void raisePanelForNotice();
    void insertHint(KMsgType type);
    void pushBroadcast(const QString& key, const QString& value) const;

    QVariantMap runStoreTask(KRelvane::StoreTask type, const QVariantMap& params);
    void updateMsgsWhere(const QString& condition, const QVariantMap& values, bool sync);
    QVariantMap keepingSentState(qint64 msgId, QVariantMap values);

    // The order matters: a component's thread may use the members above it until it has stopped.
    bool m_resourcesLoaded = false;
    QPointer<KRelvanePanelWidget> m_panel;
    std::atomic<bool> m_panelActive = false;
    KTransferTask m_transferTask;
    KTransferSoftbussNotice m_notice;
    KTransferSoftbussCommunicator m_sender;
    KHeldSends m_heldSends;
    KRelvaneSkin m_skin;
    KRelvaneStatistics m_statistics;
    KRelvane::Device::KDeviceMgr m_deviceMgr;
    KPagingState m_paging;
    KConfigValues m_config;
    KRelvane::KStorage m_storage;
    ClientIdGenerator m_clientIdGenerator;
    KRelvane::Msg::KSendHandleMsg m_acknowledger;
    KNativeEventFilter m_nativeEventFilter;

    QList<KSendMyDevicePanel*> m_sendMyDevicePanels;
    std::atomic<KPushMsgManager*> m_pushMsgManager = nullptr;
    std::unique_ptr<zvort::os::MouseHook> m_mouseHook; ///< While a send-to-my-device panel is open.
    QStringList m_pendingLocalFiles;
    QString m_pendingLocalFilesSource;
    bool m_waitSendLocalLogin = false;

    QHash<int, StoredMsgsCallback> m_storingMsgs; ///< By store task.
    QSet<QString> m_rightClickSendMsgIds;
    std::mutex m_sentMsgIdsMutex;
    QSet<qint64> m_sentMsgIds;

    std::shared_ptr<RelvanePullDelegate> m_pullDelegate;
    std::atomic<bool> m_hasPullDelegate = false; ///< Mirrors the pointer for the notice thread.
    qint64 m_maxSeqId = 0;
    int m_startPullType = NotStarted;
    int m_startPullCount = 0;
    const QString m_startTime;
};
