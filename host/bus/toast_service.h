#pragma once

#include "host/bus/request.h"
#include "records/toast.h"

#include <QDBusConnection>
#include <QMap>

namespace Bus {

class Dispatcher;

/// Shows toasts as desktop notifications and reports what becomes of them. It lives on the core's
/// desktop thread, where it may wait for the notification service.
class ToastService : public QObject
{
    Q_OBJECT

public:
    explicit ToastService(Dispatcher& dispatcher);
    ~ToastService() override;

private slots:
    void onActionInvoked(uint notification, const QString& key);
    void onNotificationClosed(uint notification, uint reason);

private:
    void onShow(const Request& request);
    void onClose(const Request& request);

    QDBusConnection& desktop();
    QDBusMessage call(const QString& method, const QVariantList& arguments = {});
    /// The notification that shows the toast, or 0.
    uint notificationOf(qint64 toastId) const;

    std::optional<QDBusConnection> m_desktop;
    QMap<uint, Request> m_shown; ///< By notification; a toast's id is its request's task id.
};

} // namespace Bus
