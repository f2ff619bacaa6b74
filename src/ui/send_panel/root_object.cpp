/*
 * Connects the send page with native code: initHandlers registers the handlers under the names the
 * page calls them by, ties the sender to the panel, and then runs the base class's own set-up.
 */
#include "ui/send_panel/root_object.h"

#include "softbus/page/communicator_js_handler.h"
#include "ui/send_panel/page_handler.h"
#include "ui/send_panel/send_panel.h"
#include "ui/skin_resources.h"

KSendMyDeviceJsObj::KSendMyDeviceJsObj(KxWebViewContainer* container, KSendMyDevicePanel* panel)
    : KPanelJsObj(container)
    , m_panel(panel)
{
}

KSendMyDeviceJsObj::~KSendMyDeviceJsObj() = default;

void KSendMyDeviceJsObj::initHandlers()
{
    // A repeated call must not create and connect a second pair of handlers.
    if (isHandlersValid())
        return;

    auto* sender = new KSendMyDeviceJsHandle(this, this, m_panel);
    setHandler("relvane.sendmydevice", sender);
    setHandler("softbus.communicator",
               new SoftBus::Business::JsApiHander::KCommunicatorJSHandler(this, this));

    connectToPanel(sender, m_panel);
    // The pointer is null without a panel or once the panel is destroyed.
    if (m_panel) {
        connect(sender, &KSendMyDeviceJsHandle::sigHideSkeletonLoad, m_panel,
                &KSendMyDevicePanel::onHideSkeletonLoad);
    }
    KPanelJsObj::initHandlers();
}

void KSendMyDeviceJsObj::getCurSkin(KxWebViewJSContext& context)
{
    replyCurSkin(context);
}
