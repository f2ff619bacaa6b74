#include "ui/main_panel/page_handler.h"

#include "manager/relvane_manager.h"
#include "ui/outgoing.h"
#include "ui/page_call.h"
#include "utils/log.h"
#include "utils/open.h"
#include "utils/settings.h"
#include "utils/system.h"

void KRelvaneJsHandle::network(KxWebViewJSContext& context)
{
    PageCall(context).setResult(KUtils::isNetworkOffline() ? 0 : 1);
}

void KRelvaneJsHandle::getLocalFileUploadCloudSwitch(KxWebViewJSContext& context)
{
    PageCall(context).setResult(KUtils::getLocalFileUploadCloud());
}

void KRelvaneJsHandle::setLocalFileUploadCloudSwitch(KxWebViewJSContext& context)
{
    KUtils::setLocalFileUploadCloud(PageCall(context).arg("open").toBool());
}

void KRelvaneJsHandle::getPhoneFileGuideFlag(KxWebViewJSContext& context)
{
    PageCall(context).setResult(KUtils::getPhoneFileGuideFlag());
}

void KRelvaneJsHandle::setPhoneFileGuideFlag(KxWebViewJSContext& context)
{
    KUtils::setPhoneFileGuideFlag(PageCall(context).arg("flag").toBool());
}

void KRelvaneJsHandle::getQvdFileSizeLimit(KxWebViewJSContext& context)
{
    PageCall(context).setResult(Outgoing::fileSizeLimit());
}

void KRelvaneJsHandle::isNearfieldEnable(KxWebViewJSContext& context)
{
    PageCall(context).setResult(Outgoing::isNearFieldOn());
}

void KRelvaneJsHandle::getQvdAddMobileDeviceEmergencySwitch(KxWebViewJSContext& context)
{
    PageCall call(context);
    const KRelvaneMgr* manager = KRelvaneMgr::instance();
    if (manager) {
        const bool on = manager->getQvdAddMobileDeviceEmergencySwitch();
        KUtils::logInfo(QString("switch:%1").arg(on));
        call.reply("switch", on);
    } else {
        KUtils::logInfo("failed! instance is nullptr");
    }
    call.setResult(manager != nullptr);
}

void KRelvaneJsHandle::openFeedbackPage(KxWebViewJSContext&)
{
    KUtils::openFeedback();
}
