#pragma once

#include "sdk/webview/container.h"

/// The web-view container of either panel; a child of that panel.
class KPanelWebViewContainer : public KxWebViewContainer, public IWebViewContainerFactory
{
public:
    static KPanelWebViewContainer* create(QWidget* parent, const QString& applicationId);

    KxWebViewContainer* createContainer() override;

private:
    KPanelWebViewContainer(QWidget* parent, const QString& applicationId);
};
