#include "manager/relvane_manager.h"
#include "manager/statistics.h"
#include "sdk/app/account_sdk.h"
#include "sdk/app/core_application.h"
#include "utils/host.h"
#include "utils/names.h"

#include <QNetworkConfigurationManager>

namespace {

QString accountId()
{
    const zvoacctoutsdk::KAccountSdkProxy* sdk = KCoreApplication::services().account;
    const auto account = sdk ? sdk->getAccount(KUtils::sourceName) : std::nullopt;
    return account ? account->accountId : QString();
}

bool isOnline()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return QNetworkConfigurationManager().isOnline();
    QT_WARNING_POP
}

} // namespace

void KRelvaneStatistics::reportSoftbussStatus(const QString& status) const
{
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (!manager || !manager->hasPullDelegate())
        return;

    KUtils::postUsageEvent("softbuss_status",
                           {{"status_time", status},
                            {"seq_id", QString::number(manager->maxSeqId())},
                            {"action", "relvane"},
                            {"net_status", isOnline() ? "1" : "0"},
                            {"softbuss_deviceid", KUtils::getDeviceId()},
                            {"account_id", KUtils::getUserId()},
                            {"new_account_id", accountId()},
                            {"start_pull_type", QString::number(manager->startPullType())},
                            {"start_pull_count", QString::number(manager->startPullCount())},
                            {"start_time", manager->startTime()}});
}

void KRelvaneStatistics::reportPowerEvent(zvort::os::SystemMessage message) const
{
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (!manager || !manager->isPanelCreated())
        return;

    switch (message) {
    case zvort::os::SystemMessage::EndOfLogOn:
        return reportSoftbussStatus("background");
    case zvort::os::SystemMessage::Suspend:
        return reportSoftbussStatus("suspend");
    case zvort::os::SystemMessage::Resume:
        return reportSoftbussStatus("resume");
    case zvort::os::SystemMessage::Unlock:
        return;
    }
}
