#pragma once

#include "ui/web_panel.h"

#include <QVariantMap>

/// The small window from which one file goes to the devices that the user picks. It never reloads
/// its page unasked, and deletes itself when it is closed.
class KSendMyDevicePanel : public KWebPanel
{
    Q_OBJECT

public:
    explicit KSendMyDevicePanel(QWidget* parent = nullptr);

    /// Keeps the host's parameters and builds the window; only the first call has an effect.
    void init(const QVariantMap& params);
    const QVariantMap& params() const { return m_params; }

    void updatePosition(const QRect& anchor);
    void showPanel();

    /// For a click outside the window. A page that is showing is told, and decides.
    void closePanel();

signals:
    void sigCloseDevicePanel(const KSendMyDevicePanel* panel);

public slots:
    void onWebLoadFinish() override;
    void onLoadWebTimeout() override;
    void onHeartbeatTimeout() override;
    void onHideSkeletonLoad();
    void onReloadBtnClicked();
    void onAccountChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool isLarge() const;

    QVariantMap m_params;
};
