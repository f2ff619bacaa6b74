#include "ui/main_panel/root_object.h"

#include "softbus/page/communicator_js_handler.h"
#include "softbus/page/device_center_js_handler.h"
#include "ui/image_scheme_handler.h"
#include "ui/main_panel/device_selector_handler.h"
#include "ui/main_panel/panel_widget.h"
#include "ui/panel_js_handle.h"

KRelvaneJsObj::KRelvaneJsObj(KxWebViewContainer* container, KRelvanePanelWidget* panel)
    : KPanelJsObj(container)
    , m_panel(panel)
{
    if (container) {
        container->addCustomScheme({.name = KTransferImageSchemeHandler::schemeName,
                                    .handler = &KTransferImageSchemeHandler::instance()});
    }
}

KRelvaneJsObj::~KRelvaneJsObj() = default;

void KRelvaneJsObj::initHandlers()
{
    if (isHandlersValid())
        return;

    // PENDING(handler): new KRelvaneJsHandle(this, this, m_panel), and the container's dragEnter
    auto* relvane = new KPanelJsHandle(this, this);
    setHandler("relvane", relvane);
    setHandler("relvane.deviceSelector", new KDeviceSelectorJsHandle(this, this));
    setHandler("softbus.communicator",
               new SoftBus::Business::JsApiHander::KCommunicatorJSHandler(this, this));
    setHandler("devicecenter.external",
               new KDeviceCenter::External::KDeviceCenterJSHandler(this, this));

    connectToPanel(relvane, m_panel);
    KPanelJsObj::initHandlers();
}
