#pragma once

#include "ui/panel_js_object.h"

class KSendMyDevicePanel;

/// The send page's root object, which owns its two handlers. Either argument may be null.
class KSendMyDeviceJsObj : public KPanelJsObj
{
    Q_OBJECT

public:
    KSendMyDeviceJsObj(KxWebViewContainer* container, KSendMyDevicePanel* panel);
    ~KSendMyDeviceJsObj() override;

    void initHandlers() override;

public slots:
    void getCurSkin(KxWebViewJSContext& context);

private:
    const QPointer<KSendMyDevicePanel> m_panel;
};
