#pragma once

#include "modal/protocol.h"

#include <QPointer>
#include <QWidget>

#include <functional>

/// The window end of the dialog's process: keeps the dialog above the host's placeholder and
/// reports its result. Lives on the GUI thread and deletes itself when it has ended.
class KWindowCommunicatorClient : public QObject
{
    Q_OBJECT

public:
    /// Asked for the dialog's result when the dialog closes.
    using ResultSource = std::function<QString()>;

    /// With `follow`, bringing the host window forward brings the dialog forward too; without it,
    /// that closes the dialog.
    explicit KWindowCommunicatorClient(bool follow, ResultSource resultSource = {});

    /// Call it once the signals are connected, and before the socket end starts.
    void setDialog(QWidget* dialog, WId wid);

    void closeClientWidget();
    void notifyServerAndSafeCloseClient(const QString& result);

    /// Ends without a word to the server.
    void safeCloseClient();

signals:
    /// For MsgHandlerClient::onSendMsgMap.
    void sendMsgMap(const QMap<QString, QString>& map);
    /// For MsgHandlerClient::onWIdChanged.
    void winIdChanged(WId wid);
    /// For MsgHandlerClient::onMsgThreadNeedAutoExit.
    void msgThreadNeedAutoExit();
    /// For MsgHandlerClient::onNotifyServerToCloseAndExitMsgThread.
    void notifyServerToCloseAndExitMsgThread(const QString& result);

public slots:
    void handleMsg(const QString& text);
    void sendMsg(int msgType, const QString& result = {});
    /// For the dialog's closing.
    void clientWindowClose();
    /// For the dialog's destruction.
    void clientWindowDestroy();
    void onCheckClientWidgetExist();
    void onTimeoutExitClient();
    void delaySetFocus();

private:
    void bringAbove(WId placeholder);
    void closeOnRequest(const QString& logLine);

    const bool m_follow;
    const ResultSource m_resultSource;
    QPointer<QWidget> m_dialog;
    WId m_dialogWId = 0;
    bool m_closed = false;
};
