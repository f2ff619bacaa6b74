#pragma once

#include "records/msg.h"
#include "records/send_result.h"
#include "ui/web_panel.h"

#include <QElapsedTimer>

#include <chrono>

class IKDeviceSelectorDlg;
class KLoadErrorWidget;

/// Where and how the page wants the device selector shown.
struct DeviceSelectorRequest
{
    QString source;
    QPoint pagePosition; ///< In unscaled pixels.
    int type = 0;
    QString title;
    QString subtitle;
};

/// The main panel. It reloads a page that does not load, stops answering or dies, up to three times
/// in a row; a page earns its reloads back by staying up for the steady period after it reported
/// ready. The manager owns it; closing only hides it.
class KRelvanePanelWidget : public KWebPanel
{
    Q_OBJECT

public:
    /// How long a page stays up after it reported ready to earn its reloads back: far longer than
    /// a page that dies as soon as it has loaded lasts, far shorter than the hours between the
    /// deaths of one that dies now and then.
    static constexpr std::chrono::minutes steadyPeriod{1};

    explicit KRelvanePanelWidget(QWidget* parent = nullptr);
    ~KRelvanePanelWidget() override;

    /// Builds the window and starts to load its page; only the first call has an effect.
    void init();

    /// Unless forced, a visible window that the user is not working in only asks for attention.
    void showPanel(bool force, const QString& from);
    bool isWebLoaded() const { return m_webLoaded; }
    /// For tests, which cannot wait for the steady period.
    void setSteadyPeriod(std::chrono::milliseconds period) { m_steadyPeriod = period; }
    void accountStatusChanged();

    // Events for the page.
    /// Also sets the message's thumbnail flag.
    void eventRecvMsg(KRelvane::Msg::KMsg& msg) const;
    void eventQueryMsg(const QList<KRelvane::Msg::KMsg>& msgs) const;
    void eventSendLocalFile(const QStringList& paths, const QString& source) const;
    void eventSendMsgResult(const QString& msgId, KRelvane::KSendResult result, int error) const;
    /// For a send panel's message that did not set out.
    void eventSendRefused(const QString& msgId, KRelvane::KSendError error) const;
    /// For a send panel's message whose send the user ended.
    void eventSendCancelled(const QString& msgId) const;
    void saveAsPathFinish(const QStringList& paths);
    void selectFilePathsFinish(const QStringList& items);

    /// Returns the selector's id, which is empty when its add-on is missing.
    QString openDeviceSelector(const DeviceSelectorRequest& request);
    void closeDeviceSelector();

signals:
    void sigWebLoadFinish();
    /// Tells, whenever that may have changed, whether this is the active window and its page
    /// loaded.
    void sigInUse(bool inUse);

public slots:
    void onWebLoadFinish() override;
    void onLoadWebTimeout() override;
    void onHeartbeatTimeout() override;
    void onReloadBtnClicked();
    void onSessionUnlock();
    void onDelayReloadWeb();
    void onWebViewAbnormalTerminate(KxWebViewRenderProcessAbnormalTermination code);
    void onAsyncRaise() { raise(); }

    void onDeviceSelect(const QString& json);
    void onSelectorShow();
    void onSelectorHide();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void prepareRecentFiles();
    void setWebLoaded(bool loaded);
    bool autoReloadWeb();
    void reloadOrShowError(const QString& reason);

    IKDeviceSelectorDlg* getDeviceSelector();
    void sendSelectorEvent(const QString& name) const;

    QPointer<KLoadErrorWidget> m_errorPage;
    QPointer<IKDeviceSelectorDlg> m_deviceSelector;
    bool m_webLoaded = false;
    int m_reloadCount = 0;
    std::chrono::milliseconds m_steadyPeriod = steadyPeriod;
    QElapsedTimer m_upSince; ///< Since the page last reported ready.
    bool m_recentFilesPrepared = false;
};
