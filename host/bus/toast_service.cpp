#include "host/bus/toast_service.h"

#include "host/bus/dispatcher.h"
#include "records/operations.h"

#include <QDBusMessage>
#include <QUuid>

namespace Bus {

using namespace SoftBus::Protocol;

namespace {

constexpr char notifications[] = "org.freedesktop.Notifications";
constexpr char notificationsPath[] = "/org/freedesktop/Notifications";
constexpr int callTimeoutMs = 3000;

/// The reasons of the signal NotificationClosed.
enum class Closed : uint { Expired = 1, Dismissed, ByCall };

ToastReason toastReason(Closed reason)
{
    switch (reason) {
    case Closed::Expired:
        return ToastReason::TimedOut;
    case Closed::Dismissed:
        return ToastReason::ClosedByUser;
    case Closed::ByCall:
        return ToastReason::ClosedOnRequest;
    }
    return ToastReason::Unknown;
}

QString replyText(const Request& request, ToastReason reason, const QString& action = {})
{
    return ToastNotifyReply{.toastId = request.taskId(), .action = action, .reason = reason}
        .toQString();
}

/// A toast in the terms of a notification.
struct Content
{
    QStringList lines;
    QStringList actions; ///< Key and label in turn.
};

Content contentOf(const ToastNotifyRequest& toast)
{
    Content content;
    for (const ToastAction& action : toast.actions)
        content.actions += {action.action, action.text};
    if (toast.textFieldType == ToastTextType::Plain) {
        content.lines = toast.textFields;
        return content;
    }
    for (const QString& text : toast.textFields) {
        ToastLine line;
        line.loadQString(text);
        content.lines.append(QString());
        for (const ToastField& field : std::as_const(line.pieces)) {
            content.lines.last() += field.text;
            if (field.click)
                content.actions += {field.action, field.text};
        }
    }
    return content;
}

} // namespace

ToastService::ToastService(Dispatcher& dispatcher)
{
    using enum Dispatcher::TaskId;
    dispatcher.route(Operations::ShowToast, this, &ToastService::onShow, Continued);
    dispatcher.route(Operations::CloseToast, this, &ToastService::onClose, Continued);
}

ToastService::~ToastService()
{
    if (m_desktop)
        QDBusConnection::disconnectFromBus(m_desktop->name());
}

void ToastService::onShow(const Request& request)
{
    const auto toast = request.read<ToastNotifyRequest>();
    if (!toast)
        return;
    const Content content = contentOf(*toast);

    // The texts come from other devices, and must not be taken for markup.
    QString body = content.lines.mid(1).join('\n');
    if (call("GetCapabilities").arguments().value(0).toStringList().contains("body-markup"))
        body = body.toHtmlEscaped();

    const uint replaced = notificationOf(request.taskId());
    m_shown.remove(replaced);
    const int timeoutMs = toast->expiration > 0 ? toast->expiration : -1;
    const QDBusMessage reply =
        call("Notify", {toast->title, replaced, QString("mail-unread"), content.lines.value(0),
                        body, content.actions, QVariantMap(), timeoutMs});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return request.finish(replyText(request, ToastReason::Unknown));

    m_shown[reply.arguments().value(0).toUInt()] = request;
    request.update(replyText(request, replaced ? ToastReason::Updated : ToastReason::Shown));
}

void ToastService::onClose(const Request& request)
{
    if (const uint notification = notificationOf(request.taskId())) {
        m_shown.remove(notification);
        call("CloseNotification", {notification});
    }
    request.finish(replyText(request, ToastReason::ClosedOnRequest));
}

void ToastService::onActionInvoked(uint notification, const QString& key)
{
    const Request request = m_shown.take(notification);
    request.finish(replyText(request, ToastReason::ActionUsed, key));
}

void ToastService::onNotificationClosed(uint notification, uint reason)
{
    const Request request = m_shown.take(notification);
    request.finish(replyText(request, toastReason(Closed(reason))));
}

QDBusConnection& ToastService::desktop()
{
    if (m_desktop)
        return *m_desktop;
    m_desktop =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QUuid::createUuid().toString());
    m_desktop->connect(notifications, notificationsPath, notifications, "ActionInvoked", this,
                       SLOT(onActionInvoked(uint, QString)));
    m_desktop->connect(notifications, notificationsPath, notifications, "NotificationClosed", this,
                       SLOT(onNotificationClosed(uint, uint)));
    return *m_desktop;
}

QDBusMessage ToastService::call(const QString& method, const QVariantList& arguments)
{
    auto message =
        QDBusMessage::createMethodCall(notifications, notificationsPath, notifications, method);
    message.setArguments(arguments);
    return desktop().call(message, QDBus::Block, callTimeoutMs);
}

uint ToastService::notificationOf(qint64 toastId) const
{
    const auto found = std::ranges::find(m_shown, toastId, &Request::taskId);
    return found == m_shown.end() ? 0 : found.key();
}

} // namespace Bus
