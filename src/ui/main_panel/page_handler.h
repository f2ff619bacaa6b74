#pragma once

#include "records/device.h"
#include "records/msg.h"
#include "records/send_result.h"
#include "sdk/app/cloud_service.h"
#include "ui/panel_js_handle.h"

#include <QHash>

#include <optional>

class KRelvanePanelWidget;
class PageCall;

/// The main page's handler "relvane": answers its calls and tells it how transfers and queries go.
/// Lives on the GUI thread, as a child of the page's root object.
///
/// Each group of slots below has a source file of its own. Every page method answers at once, but
/// copyFile and getImageThumbnail, which answer once their work on another thread is done.
class KRelvaneJsHandle : public KPanelJsHandle
{
    Q_OBJECT

public:
    KRelvaneJsHandle(QObject* parent, KxWebViewAsynJSObject* jsObject, KRelvanePanelWidget* panel);
    ~KRelvaneJsHandle() override;

signals:
    void sigQueryOldMsgList(qulonglong msgId, int count);

public slots:
    void regHeartbeatMonitor(KxWebViewJSContext& context);

    // Sending.
    void sendMsg(KxWebViewJSContext& context);
    void sendCloudFile(KxWebViewJSContext& context);
    void onSendMsgFromFileId(int requestId, const QVariantMap& result);

    // Near field.
    void sendNearFieldMsg(KxWebViewJSContext& context);
    void cancelNearFieldTransferFile(KxWebViewJSContext& context);
    void retryRecv(KxWebViewJSContext& context);
    void onQueryNearFieldDevice(const QString& msgId, int type, const QString& path,
                                qlonglong fileSize, const QString& taskId, const QString& devices);
    void onSendNearFieldFileReply(const QString& msgId, KRelvane::KSendResult result,
                                  KRelvane::KSendError error);

    // The message list.
    void queryMsglist(KxWebViewJSContext& context);
    void deleteMsg(KxWebViewJSContext& context);
    void clearAllMsg(KxWebViewJSContext& context);
    void cancelUpload(KxWebViewJSContext& context);
    void updateMsgData(KxWebViewJSContext& context);
    void lookPhoneRelvanePosition(KxWebViewJSContext& context);
    void onDelayLookPhoneRelvanePosition();

    // The states of transfers.
    bool onUploadStateChange(const QVariantMap& state);
    bool onDownloadStateChange(const QVariantMap& state);
    void onNearFieldCount(const QVariantMap& state);
    void onUploadCloudSizelimit(const QVariantMap& state);
    void onUploadCloudSpaceFull(const QVariantMap& state);
    void onAllChannelFailed(const QVariantMap& state);
    void onChannelStateChange(const QVariantMap& state);

    // The temporary space.
    void tempSpaceDownload(KxWebViewJSContext& context);
    void cancelTempSpaceDownload(KxWebViewJSContext& context);
    void tempSpaceDownloadThumbnail(KxWebViewJSContext& context);
    void openTempSpaceFolder(KxWebViewJSContext& context);
    void cleanTempSpace(KxWebViewJSContext& context);
    void onDownloadThumbnailCallBack(bool success, const QString& requestId,
                                     const DrelIpcResult& result);

    // Devices.
    void queryUserDeviceInfoList(KxWebViewJSContext& context);
    void queryDeviceInfo(KxWebViewJSContext& context);
    void queryPastDeviceInfoList(KxWebViewJSContext& context);
    void addMobileDevice(KxWebViewJSContext& context);
    void handleQueryDeviceInfoListResult(bool success,
                                         const QList<KRelvane::Device::KDeviceInfo>& devices);
    void handleQueryDeviceInfoResult(bool success, const KRelvane::Device::KDeviceInfo& device);
    void handleQueryPastDeviceInfoListResult(bool success,
                                             const QList<KRelvane::Device::KDeviceInfo>& devices);

    // Local files.
    void openLocalFile(KxWebViewJSContext& context);
    void openLocalLocation(KxWebViewJSContext& context);
    void isFileExists(KxWebViewJSContext& context);
    void isFolder(KxWebViewJSContext& context);
    void copyFile(KxWebViewJSContext& context);
    void getRecentLocalFile(KxWebViewJSContext& context);
    void showUploadDialog(KxWebViewJSContext& context);
    void showSaveAsFileDialog(KxWebViewJSContext& context);
    void onDragEnter(const QStringList& paths);

    // The cloud disk.
    void openCloudFile(KxWebViewJSContext& context);
    void openCloudLocation(KxWebViewJSContext& context);
    void openRelvaneCloudDisk(KxWebViewJSContext& context);
    void creteRelvaneCloudFolder(KxWebViewJSContext& context);
    void showFileSizeLimitPane(KxWebViewJSContext& context);
    void showCloudSpaceFullPane(KxWebViewJSContext& context);
    void onCreteRelvaneCloudFolder(bool success, const QString& requestId,
                                   const DrelIpcResult& result);

    // The clipboard.
    void getClipboardData(KxWebViewJSContext& context);
    void setClipboardData(KxWebViewJSContext& context);

    // Images.
    void getImageSchemePath(KxWebViewJSContext& context);
    void getImageSize(KxWebViewJSContext& context);
    void getImageThumbnail(KxWebViewJSContext& context);

    // Settings and configuration.
    void network(KxWebViewJSContext& context);
    void getLocalFileUploadCloudSwitch(KxWebViewJSContext& context);
    void setLocalFileUploadCloudSwitch(KxWebViewJSContext& context);
    void getPhoneFileGuideFlag(KxWebViewJSContext& context);
    void setPhoneFileGuideFlag(KxWebViewJSContext& context);
    void getQvdFileSizeLimit(KxWebViewJSContext& context);
    void isNearfieldEnable(KxWebViewJSContext& context);
    void getQvdAddMobileDeviceEmergencySwitch(KxWebViewJSContext& context);
    void openFeedbackPage(KxWebViewJSContext& context);

    // The desktop shortcut.
    void isShowAddShortcutPop(KxWebViewJSContext& context);
    void setAddShortcutPopShowTime(KxWebViewJSContext& context);
    void createDesktopShortCut(KxWebViewJSContext& context);
    void resolveDesktopShortCut(KxWebViewJSContext& context);

private:
    void connectTransferTask();
    void watchHeartbeatIfSwitchedOn();

    void sendText(PageCall& call);
    void sendFile(PageCall& call, qint64 size);
    void resendCloudFile(PageCall& call);
    void announceUpload(const QVariantMap& state);
    void sendThumbnailResult(const QString& msgId, const QString& path);
    static void operateFile(KxWebViewJSContext& context, void (*action)(const QString& path));

    const QPointer<KRelvanePanelWidget> m_panel;
    /// The interval that the page asked for, until the heartbeat is switched on.
    std::optional<std::chrono::milliseconds> m_askedHeartbeat;
    QHash<QString, QString> m_pendingThumbnails; ///< Message ids by the host's request id.
    QHash<int, QString> m_pendingResends;        ///< Message ids by the store's request id.
};
