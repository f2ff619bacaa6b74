/*
 * Runs the device selector, a dialog that comes from an add-on and is created on first use.
 * getDeviceSelector() loads the add-on, creates the dialog and connects it; the dialog's signals
 * then go to the page as events that carry the selector's id. m_deviceSelector is a QPointer and
 * turns null when the dialog is destroyed, so a later call creates a new one.
 */
#include "ui/main_panel/panel_widget.h"

#include "sdk/runtime/json_helper.h"
#include "sdk/runtime/library.h"
#include "sdk/uikit/device_selector_dlg.h"
#include "sdk/uikit/style.h"
#include "ui/page_events.h"

QString KRelvanePanelWidget::openDeviceSelector(const DeviceSelectorRequest& request)
{
    IKDeviceSelectorDlg* selector = getDeviceSelector();
    if (!selector)
        return {};

    selector->setType(request.type);
    selector->setTitle(request.title);
    selector->setSubTitle(request.subtitle);
    selector->setSource(request.source);
    const QPoint position = request.pagePosition;
    // The page counts in unscaled pixels from its own corner, so the point is scaled first and
    // then mapped to the screen. At a scale of 150 %, (100, 40) becomes (150, 60) within the
    // panel.
    selector->move(mapToGlobal(KLiteStyle::dpiScaledPoint(position.x(), position.y())));
    selector->show();
    return selector->selectorId();
}

void KRelvanePanelWidget::closeDeviceSelector()
{
    if (IKDeviceSelectorDlg* selector = getDeviceSelector())
        selector->hide();
}

IKDeviceSelectorDlg* KRelvanePanelWidget::getDeviceSelector()
{
    using Dialog = IKDeviceSelectorDlg;
    // A failed load is not remembered, so the next call tries again.
    if (m_deviceSelector || !zvomodule::KLibrary::load(Dialog::addonName))
        return m_deviceSelector;

    const zvort::Library addon = zvomodule::KLibrary::item(Dialog::addonName);
    auto* create = addon.resolve<Dialog::Factory>(Dialog::factoryName);
    // An add-on without the factory function leaves the pointer null, just like a factory that
    // returns nothing.
    m_deviceSelector = create ? create(this) : nullptr;
    if (!m_deviceSelector)
        return nullptr;

    // An existing dialog has returned above, so each one is connected once and the page gets no
    // event twice.
    connect(m_deviceSelector, &Dialog::sigSelectDevice, this, &KRelvanePanelWidget::onDeviceSelect);
    connect(m_deviceSelector, &Dialog::sigShow, this, &KRelvanePanelWidget::onSelectorShow);
    connect(m_deviceSelector, &Dialog::sigHide, this, &KRelvanePanelWidget::onSelectorHide);
    return m_deviceSelector;
}

void KRelvanePanelWidget::onDeviceSelect(const QString& json)
{
    QJsonObject choice = JsonHelper::convertStringToQJson(json);
    // The id lets the page match the choice to the one openDeviceSelector() returned.
    if (m_deviceSelector)
        choice["selectorId"] = m_deviceSelector->selectorId();
    sendPageEvent(PageEvent::selectorChoice, choice);
}

void KRelvanePanelWidget::onSelectorShow()
{
    sendSelectorEvent(PageEvent::selectorShow);
}

void KRelvanePanelWidget::onSelectorHide()
{
    sendSelectorEvent(PageEvent::selectorHide);
}

void KRelvanePanelWidget::sendSelectorEvent(const QString& name) const
{
    if (m_deviceSelector)
        sendPageEvent(name, QJsonObject{{"selectorId", m_deviceSelector->selectorId()}});
}
