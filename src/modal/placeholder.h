#pragma once

#include "sdk/os/window_watch.h"

#include <QTimer>
#include <QWidget>

/// An all but invisible window that stands in the host's process for the other process's dialog.
/// Owned by the host widget; deletes itself when it is closed.
class KModWidget : public QWidget
{
    Q_OBJECT

public:
    /// With `follow`, the placeholder activates itself when it was moved or restacked.
    KModWidget(QWidget* host, Qt::WindowModality modality, bool follow);
    ~KModWidget() override;

    void setClientConnected(bool connected) { m_clientConnected = connected; }

signals:
    void modWidgetActive();

public slots:
    void onChangingTimeout();
    void onExitWidget();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

private:
    void onWindowMessage(zvort::os::WindowMessage message);
    void postponeActivation();
    void reportActive();

    const bool m_follow;
    std::unique_ptr<zvort::os::WindowWatch> m_watch;
    QTimer m_changeTimer;
    bool m_positionChanging = false;
    bool m_exiting = false;
    bool m_clientConnected = false;
};
