#pragma once

#include "modal/protocol.h"

#include <QPointer>
#include <QWidget>

class KModWidget;
class MsgHandlerServer;

/// The window end of the host's process: keeps the placeholder up while a client has a window open,
/// and hands over the result. Lives on the GUI thread and deletes itself when it has ended.
class KWindowCommunicatorServer : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        /// Without one no placeholder is made. Never called: it lives on another thread.
        const MsgHandlerServer* socketEnd = nullptr;
        /// With its property "showModelAfterClientConnect" set, a client's connection shows the
        /// placeholder; otherwise the creator calls ensureModalWidget().
        QPointer<QWidget> host;
        /// Gets the result through `receiverMethod(QString)`, unless a loop waits for it.
        QPointer<QObject> receiver;
        QString receiverMethod;
        /// A KModalWindowEventLoop waits for the result.
        bool needWaitingEventLoop = false;
        /// The placeholder activates itself when it was moved or restacked.
        bool follow = false;
        /// The host window takes no input while the placeholder is up.
        bool windowModal = false;
    };

    explicit KWindowCommunicatorServer(const Options& options);

    bool isClientConnected() const { return m_clientConnected; }

    void ensureModalWidget();
    void closeModalWidget();

    /// Puts the placeholder just below a client's window.
    void activeWidget(WId wid);

    /// Ends from this side: the clients close their dialogs, and the receiver is not called.
    void notifyClientAndSafeCloseServer();

    /// Ends without a word to the clients, and hands over the result.
    void safeCloseServer(const QString& result);

signals:
    /// For MsgHandlerServer::onSendMsgMap.
    void sendMsgMap(const QMap<QString, QString>& map);
    /// For MsgHandlerServer::onServerWIdChange.
    void modalWIdChanged(WId wid);
    /// For MsgHandlerServer::onMsgThreadNeedAutoExit.
    void msgThreadNeedAutoExit();
    /// For MsgHandlerServer::onNotifyClientToCloseAndExitMsgThread.
    void notifyClientToCloseAndExitMsgThread();
    /// For KModalWindowEventLoop::exitLoop.
    void exitWaitEventLoop(const QString& result);
    /// For the placeholder, which this end connects itself.
    void exitModWidget();

public slots:
    void handleMsg(const QString& text);
    void sendMsg(int msgType, const QString& result = {});
    void onClientConnected();
    void onModWidgetActive();
    void onCheckModalWidgetExist();
    void onTimeoutExitServer();
    void onEventLoopTimeoutExitServer();

private:
    void removeClientWindow(WId wid, const QString& result);
    void endWithResult(const QString& result);
    void releaseLoop(const QString& result);

    const MsgHandlerServer* const m_socketEnd;
    const QPointer<QWidget> m_host;
    const QPointer<QObject> m_receiver;
    const QString m_receiverMethod;
    const bool m_bNeedWaittingEventLoop;
    const bool m_follow;
    const bool m_windowModal;

    QPointer<KModWidget> m_placeholder;
    WId m_placeholderWId = 0;
    /// A window is listed as often as it has registered.
    QList<WId> m_clientWindows;
    bool m_closed = false;
    bool m_clientConnected = false;
    bool m_placeholderClosing = false;
};
