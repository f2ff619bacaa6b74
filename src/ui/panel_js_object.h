#pragma once

#include "sdk/webview/js_object.h"

class KPanelJsHandle;
class KWebPanel;

/// What the root objects of both panels' pages do. A child of the page's container.
class KPanelJsObj : public KxWebViewAsynJSObject
{
    Q_OBJECT

public:
    explicit KPanelJsObj(KxWebViewContainer* container);

public slots:
    void onSkinChanged();

protected:
    /// Has the panel, if there is one, hear what the handler learns about the page.
    static void connectToPanel(const KPanelJsHandle* handler, const KWebPanel* panel);
};
