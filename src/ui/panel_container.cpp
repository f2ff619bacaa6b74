#include "ui/panel_container.h"

#include "sdk/uikit/style.h"
#include "ui/image_scheme_handler.h"

#include <QWidget>

KPanelWebViewContainer* KPanelWebViewContainer::create(QWidget* parent,
                                                       const QString& applicationId)
{
    // Only the main page uses the scheme, but the send panel may be the first to start the engine.
    declareScheme(KTransferImageSchemeHandler::schemeName);
    return new KPanelWebViewContainer(parent, applicationId);
}

KPanelWebViewContainer::KPanelWebViewContainer(QWidget* parent, const QString& applicationId)
    : KxWebViewContainer(parent, applicationId)
{
    setZoomFactor(KLiteStyle::dpiScaled(1));
    setEnableDrag(true);
    disableScrollBar();
    setPopupPolicy({.reportWindows = true, .reportTabs = true, .factory = this});
    setFocusPolicy(Qt::NoFocus);
}

KxWebViewContainer* KPanelWebViewContainer::createContainer()
{
    return create(qobject_cast<QWidget*>(parent()), objectName());
}
