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
    const qsizetype first = m_toast.msgs.size();
    m_toast.msgs += msgs;
    // A message that comes after the panel was shown wants the toast after all.
    m_toast.heldCloseReason.reset();
    const bool held = m_toast.naming;
    if (held && m_toast.firstHeld < 0)
        m_toast.firstHeld = first;
    if (m_toast.id == noToast)
        m_toast.naming = true;
    const Toast current = m_toast;
    lock.unlock();

    if (held)
        KUtils::logInfo(
            QString("held until the toast is named, count:%1").arg(current.msgs.size()));
    else
        sendToastRequest({.taskId = current.id,
                          .operation = Operations::ShowToast,
                          .body = toastRequest(msgs.first(), current.msgs.size()).toQString()},
                         {}, current.serial);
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
    std::unique_lock lock(m_toastMutex);
    if (m_toast.naming)
        m_toast.heldCloseReason = reason;
    const Toast current = m_toast;
    lock.unlock();

    if (current.id == noToast && !current.naming)
        return;
    KUtils::logInfo(current.naming ? "begin, once the toast is named" : "begin");
    if (!current.naming)
        sendToastRequest({.taskId = current.id, .operation = Operations::CloseToast}, reason,
                         current.serial);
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
                                               const QString& closeReason, quint64 serial)
{
    const auto onReply = [this, closeReason, serial](int, const CommunicationContent& content) {
        ToastNotifyReply reply;
        if (!reply.loadQString(content.body)) {
            forgetNaming(serial);
            return CobLifeState::Dead;
        }
        handleToastNotify(reply, closeReason, serial);
        return CobLifeState::Alive;
    };
    if (KCommunicatorProxy::instance().send(request, SoftBus::replyTo(this, onReply))
        != SoftBus::Error::Success)
        forgetNaming(serial);
}

void KTransferSoftbussNotice::forgetNaming(quint64 serial)
{
    const std::lock_guard lock(m_toastMutex);
    if (serial != m_toast.serial || !m_toast.naming)
        return;
    m_toast.naming = false;
    m_toast.firstHeld = -1;
    m_toast.heldCloseReason.reset();
}

void KTransferSoftbussNotice::handleToastNotify(const ToastNotifyReply& reply,
                                                const QString& closeReason, quint64 serial)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const bool isUp = reply.reason == ToastReason::Shown || reply.reason == ToastReason::Updated;

    Toast ended;
    std::optional<QString> heldClose; ///< Its reason.
    std::optional<KRelvane::Msg::KMsg> firstHeld;
    int count = 0;
    {
        const std::lock_guard lock(m_toastMutex);
        // Only the toast that is current may end, and only by its own word.
        const bool isCurrent = serial == m_toast.serial
                               && (isUp || m_toast.id == noToast || reply.toastId == m_toast.id);
        if (!isCurrent) {
            KUtils::logInfo(
                QString("reason:%1 of toast %2, which has gone")
                    .arg(QString::number(toNumber(reply.reason)), QString::number(reply.toastId)));
            return;
        }
        if (reply.reason == ToastReason::Shown)
            m_toast.shownAt = now;
        if (isUp) {
            m_toast.id = reply.toastId;
            if (std::exchange(m_toast.naming, false)) {
                heldClose = std::exchange(m_toast.heldCloseReason, std::nullopt);
                if (!heldClose && m_toast.firstHeld >= 0) {
                    firstHeld = m_toast.msgs.at(m_toast.firstHeld);
                    count = m_toast.msgs.size();
                }
                m_toast.firstHeld = -1;
            }
        } else {
            std::swap(ended, m_toast);
            m_toast.serial = ended.serial + 1;
        }
    }
    KUtils::logInfo(QString("reason:%1").arg(toNumber(reply.reason)));
    if (heldClose)
        sendToastRequest({.taskId = reply.toastId, .operation = Operations::CloseToast}, *heldClose,
                         serial);
    else if (firstHeld)
        sendToastRequest({.taskId = reply.toastId,
                          .operation = Operations::ShowToast,
                          .body = toastRequest(*firstHeld, count).toQString()},
                         {}, serial);

    KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (isUp || !manager)
        return;

    // The user's choice opens windows, which only the GUI thread may do.
    const qint64 secondsShown = ended.shownAt > 0 ? qMax<qint64>(now - ended.shownAt, 0) : 0;
    const ToastActions::EndedToast toast{reply, closeReason, static_cast<quint32>(secondsShown),
                                         ended.msgs};
    QMetaObject::invokeMethod(manager, [toast] { ToastActions::conclude(toast); });
}
