#include "ui/main_panel/page_handler.h"

#include "manager/relvane_manager.h"
#include "sdk/uikit/desktop_shortcut.h"
#include "ui/page_call.h"
#include "utils/log.h"
#include "utils/paths.h"
#include "utils/settings.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <optional>

// The page offers the shortcut in a bubble: after a send at most twice, with a pause in between,
// and on opening once for every new value of a configured flag. Each offer has a number.

namespace {

constexpr char afterSend[] = "send_msg";
constexpr char onOpening[] = "open_relvane";
constexpr char offerTag[] = "KRelvaneJsHandle::isShowAddShortcutPop";

constexpr int mostOffersAfterSend = 2;
constexpr int openingOfferNumber = 3;

std::optional<int> offerAfterSend(const KRelvaneMgr& manager)
{
    const int count = KUtils::getAddShortcutBubbleFromSendPopupCount();
    if (count >= mostOffersAfterSend) {
        KUtils::logInfo(QString("count:%1").arg(count), offerTag);
        return std::nullopt;
    }

    const qint64 pause = manager.getQvdAddShortcutBubblePopupInterval() * 60LL;
    const qint64 elapsed =
        QDateTime::currentSecsSinceEpoch() - KUtils::getAddShortcutBubbleFromSendPopupTime();
    KUtils::logInfo(QString("diff:%1 interval:%2").arg(elapsed).arg(pause), offerTag);
    return elapsed > pause ? std::optional(count + 1) : std::nullopt;
}

std::optional<int> offerOnOpening(const KRelvaneMgr& manager)
{
    const int configured = manager.getQvdAddShortcutBubbleFromOpen();
    if (configured == 0) {
        KUtils::logInfo("qvdFlag == 0", offerTag);
        return std::nullopt;
    }

    const int shown = KUtils::getAddShortcutBubbleFromOpenRelvaneFlag();
    KUtils::logInfo(QString("qvdFlag:%1 regFlag:%2").arg(configured).arg(shown), offerTag);
    return configured != shown ? std::optional(openingOfferNumber) : std::nullopt;
}

} // namespace

void KRelvaneJsHandle::isShowAddShortcutPop(KxWebViewJSContext& context)
{
    PageCall call(context);
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    const bool mainSwitch = manager && manager->getQvdAddShortcutBubbleMainSwitch();
    KUtils::logInfo(QString("mainSwitch:%1").arg(mainSwitch));

    std::optional<int> offer;
    if (mainSwitch && call.text("from") == afterSend)
        offer = offerAfterSend(*manager);
    else if (mainSwitch && call.text("from") == onOpening)
        offer = offerOnOpening(*manager);

    if (offer)
        call.reply("count", *offer);
    call.setResult(offer.has_value());
}

void KRelvaneJsHandle::setAddShortcutPopShowTime(KxWebViewJSContext& context)
{
    PageCall call(context);
    const QString from = call.text("from");
    KUtils::logInfo(QString("from:%1").arg(from));
    call.setResult(false);

    if (from == afterSend) {
        KUtils::setAddShortcutBubbleFromSendPopupTime(QDateTime::currentSecsSinceEpoch());
        KUtils::setAddShortcutBubbleFromSendPopupCount(
            KUtils::getAddShortcutBubbleFromSendPopupCount() + 1);
    } else if (from == onOpening) {
        const KRelvaneMgr* manager = KRelvaneMgr::instance();
        KUtils::setAddShortcutBubbleFromOpenRelvaneFlag(
            manager ? manager->getQvdAddShortcutBubbleFromOpen() : 0);
    }
}

void KRelvaneJsHandle::createDesktopShortCut(KxWebViewJSContext& context)
{
    const QString launcher = KUtils::getLauncherPath();
    const QString name = tr("Ulvex Relvane");
    const QDir desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    const bool created = KDesktopShortcut::createDesktopShortCut({
        .program = launcher,
        .arguments = "/drelbangong /relvane_shortcut",
        .workingDir = QFileInfo(launcher).absolutePath(),
        .icon = KUtils::getDesktopShortcutIconPath(),
        .name = name,
        .path = desktop.filePath(name + ".desktop"),
    });
    KUtils::logInfo(QString("result:%1").arg(created));
    PageCall(context).setResult(created);
}

void KRelvaneJsHandle::resolveDesktopShortCut(KxWebViewJSContext& context)
{
    const bool resolved = KDesktopShortcut::resolveDesktopShortcut(tr("Ulvex Relvane"));
    KUtils::logInfo(QString("result:%1").arg(resolved));
    PageCall(context).setResult(resolved);
}
