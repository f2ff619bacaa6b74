#include "ui/panel_js_object.h"

#include "sdk/webview/container.h"
#include "ui/page_events.h"
#include "ui/panel_js_handle.h"
#include "ui/skin_change.h"
#include "ui/web_panel.h"

#include <QJsonObject>

KPanelJsObj::KPanelJsObj(KxWebViewContainer* container)
    : KxWebViewAsynJSObject(container, container)
{
    connectSkinChange(this, [this] { onSkinChanged(); });
}

void KPanelJsObj::onSkinChanged()
{
    sendPageEvent(PageEvent::skinChange, QJsonObject{{"callstatus", "ok"}});
}

void KPanelJsObj::connectToPanel(const KPanelJsHandle* handler, const KWebPanel* panel)
{
    if (!panel)
        return;
    connect(handler, &KPanelJsHandle::sigWebLoadFinish, panel, &KWebPanel::onWebLoadFinish);
    connect(handler, &KPanelJsHandle::sigHeartbeatTimeout, panel, &KWebPanel::onHeartbeatTimeout);
    connect(handler, &KPanelJsHandle::sigSetInternalHosts, panel, &KWebPanel::onSetInternalHosts);
}
