#pragma once

#include "ui/panel_js_object.h"

class KRelvanePanelWidget;

/// The main page's root object, which owns its four handlers. Either argument may be null.
class KRelvaneJsObj : public KPanelJsObj
{
    Q_OBJECT

public:
    KRelvaneJsObj(KxWebViewContainer* container, KRelvanePanelWidget* panel);
    ~KRelvaneJsObj() override;

    void initHandlers() override;

private:
    const QPointer<KRelvanePanelWidget> m_panel;
};
