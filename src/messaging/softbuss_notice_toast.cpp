#include "manager/relvane_manager.h"
#include "messaging/softbuss_notice.h"
#include "messaging/toast_actions.h"
#include "records/enums.h"
#include "softbus/communicator_proxy.h"
#include "softbus/reply_to.h"
#include "utils/file_types.h"
#include "utils/log.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

using namespace KRelvane;
using namespace SoftBus::Protocol;

namespace {

constexpr int iconSize = 32;

int expirationMs()
{
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    const qint64 seconds = manager ? manager->getQvdSystemToastExpiration() : 0;
    return static_cast<int>(qMin<qint64>(seconds * 1000, std::numeric_limits<int>::max()));
}

QString previewOf(const KRelvane::Msg::KMsg& msg)
{
    static const QRegularExpression lineBreak("[\r\n]");
    if (!msg.text.isEmpty())
        return msg.text.left(msg.text.indexOf(lineBreak));
    return KUtils::isImageFile(msg.fileName) ? KTransferSoftbussNotice::tr("[picture]")
                                             : msg.fileName;
}

QString lineOf(const QList<ToastField>& pieces)
{
    return ToastLine{.pieces = pieces}.toQString();
}

} // namespace

KTransferSoftbussNotice::Toast KTransferSoftbussNotice::toast() const
{
    const std::lock_guard lock(m_toastMutex);
    return m_toast;
}

void KTransferSoftbussNotice::showRightBottomToast(const QList<KRelvane::Msg::KMsg>& msgs)
{
    if (msgs.isEmpty() || !KRelvaneMgr::isFeatureEntryAvailable())
        return;
    KUtils::logInfo("begin");

    std::unique_lock lock(m_toastMutex);
    m_toast.msgs += msgs;
    const Toast current = m_toast;
    lock.unlock();

    sendToastRequest({.taskId = current.id,
                      .operation = Operations::ShowToast,
                      .body = toastRequest(msgs.first(), current.msgs.size()).toQString()},
                     {});
    if (const KRelvaneStatistics* statistics = KRelvaneMgr::statistics())
        statistics->reportNoticePageShow(current.msgs);
}

/// `count` is the number of messages that the toast stands for, `msg` the one that it shows.
ToastNotifyRequest KTransferSoftbussNotice::toastRequest(const KRelvane::Msg::KMsg& msg, int count)
{
    ToastNotifyRequest request{
        .smallIcon = ":/icons/ulvex_logo.ico",
        .title = "Ulvex Office",
        .imageWidth = iconSize,
        .imageHeight = iconSize,
        .expiration = expirationMs(),
        .actions = {{tr("open file"), ToastActions::lookFile},
                    {tr("cancel"), ToastActions::ignore}},
    };

    if (count > 1 || !msg.text.isEmpty()) {
        request.iconPath = ":/icons_svg/relvane_toast.svg";
        request.textFields << tr("from Ulvex Relvane %1 msg").arg(count) << previewOf(msg);
    } else {
        request.iconPath = '.' + QFileInfo(msg.fileName).suffix();
        request.textFieldType = ToastTextType::Pieces;
        request.textFields << lineOf({{.text = msg.fileName, .action = "fileName"}})
                           << lineOf({{.text = tr("from "), .action = "from"},
                                      {.text = tr("Ulvex Relvane"),
                                       .action = ToastActions::openRelvane,
                                       .click = true}});
    }
    return request;
}

void KTransferSoftbussNotice::closeRightBottomToast(const QString& reason)
{
    const qint64 id = toast().id;
    if (id == noToast)
        return;
    KUtils::logInfo("begin");
    sendToastRequest({.taskId = id, .operation = Operations::CloseToast}, reason);
}

void KTransferSoftbussNotice::setSendMyDeviceToastText(const QString& text)
{
    const std::lock_guard lock(m_toastMutex);
    m_toast.sendMyDeviceText = text;
}

void KTransferSoftbussNotice::showSendMyDeviceToast()
{
    const QString text = toast().sendMyDeviceText;
    if (text.isEmpty())
        return;
    KUtils::logInfo("begin");
    if (const KRelvaneMgr* manager = KRelvaneMgr::instance())
        manager->broadcastSendMyDeviceMsg(text);
    closeRightBottomToast("sendtomydevice");
}

void KTransferSoftbussNotice::sendToastRequest(const CommunicationContent& request,
                                               const QString& closeReason)
{
    const auto onReply = [this, closeReason](int, const CommunicationContent& content) {
        ToastNotifyReply reply;
        if (!reply.loadQString(content.body))
            return CobLifeState::Dead;
        handleToastNotify(reply, closeReason);
        return CobLifeState::Alive;
    };
    KCommunicatorProxy::instance().send(request, SoftBus::replyTo(this, onReply));
}

void KTransferSoftbussNotice::handleToastNotify(const ToastNotifyReply& reply,
                                                const QString& closeReason)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const bool isUp = reply.reason == ToastReason::Shown || reply.reason == ToastReason::Updated;

    Toast ended;
    {
        const std::lock_guard lock(m_toastMutex);
        if (reply.reason == ToastReason::Shown)
            m_toast.shownAt = now;
        if (isUp)
            m_toast.id = reply.toastId;
        else
            std::swap(ended, m_toast);
    }
    KUtils::logInfo(QString("reason:%1").arg(toNumber(reply.reason)));

    KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (isUp || !manager)
        return;

    // The user's choice opens windows, which only the GUI thread may do.
    const qint64 secondsShown = ended.shownAt > 0 ? qMax<qint64>(now - ended.shownAt, 0) : 0;
    const ToastActions::EndedToast toast{reply, closeReason, static_cast<quint32>(secondsShown),
                                         ended.msgs};
    QMetaObject::invokeMethod(manager, [toast] { ToastActions::conclude(toast); });
}
