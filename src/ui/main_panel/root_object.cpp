/*
 * Gives the page its script interface. The constructor registers the image scheme, and
 * initHandlers() later creates the four handlers, ties the main one to the web view and the panel,
 * and then lets the base class finish.
 */
#include "ui/main_panel/root_object.h"

#include "softbus/page/communicator_js_handler.h"
#include "softbus/page/device_center_js_handler.h"
#include "ui/image_scheme_handler.h"
#include "ui/main_panel/device_selector_handler.h"
#include "ui/main_panel/page_handler.h"
#include "ui/main_panel/panel_widget.h"

KRelvaneJsObj::KRelvaneJsObj(KxWebViewContainer* container, KRelvanePanelWidget* panel)
    : KPanelJsObj(container)
    , m_panel(panel)
{
    // The panel creates this object as an argument of loadPage(), so the scheme is registered
    // before that call begins to load the page.
    if (container) {
        container->addCustomScheme({.name = KTransferImageSchemeHandler::schemeName,
                                    .handler = &KTransferImageSchemeHandler::instance()});
    }
}

KRelvaneJsObj::~KRelvaneJsObj() = default;

void KRelvaneJsObj::initHandlers()
{
    // Valid handlers are kept, since a second set would also double the connections below.
    if (isHandlersValid())
        return;

    auto* relvane = new KRelvaneJsHandle(this, this, m_panel);
    setHandler("relvane", relvane);
    setHandler("relvane.deviceSelector", new KDeviceSelectorJsHandle(this, this));
    setHandler("softbus.communicator",
               new SoftBus::Business::JsApiHander::KCommunicatorJSHandler(this, this));
    setHandler("devicecenter.external",
               new KDeviceCenter::External::KDeviceCenterJSHandler(this, this));

    // Drags are connected only if there is a web view.
    if (const KxWebViewContainer* webView = container())
        connect(webView, &KxWebViewContainer::dragEnter, relvane, &KRelvaneJsHandle::onDragEnter);
    connectToPanel(relvane, m_panel);
    KPanelJsObj::initHandlers();
}
