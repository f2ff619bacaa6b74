#include "ui/main_panel/device_selector_handler.h"

#include "manager/relvane_manager.h"
#include "ui/main_panel/panel_widget.h"

void KDeviceSelectorJsHandle::open(KxWebViewJSContext& context)
{
    KRelvaneMgr* manager = KRelvaneMgr::instance();
    context.reply()["result"] = manager != nullptr;
    if (!manager)
        return;

    const QVariantMap args = parseContextArgs(context);
    const QString selectorId = manager->openDeviceSelector({
        .source = args["source"].toString(),
        .pagePosition = {args["pageX"].toInt(), args["pageY"].toInt()},
        .type = args["type"].toInt(),
        .title = args["title"].toString(),
        .subtitle = args["subtitle"].toString(),
    });
    context.reply()["selectorId"] = selectorId.toStdString();
    context.reply()["callstatus"] = "ok";
}

void KDeviceSelectorJsHandle::close(KxWebViewJSContext& context)
{
    KRelvaneMgr* manager = KRelvaneMgr::instance();
    context.reply()["result"] = manager != nullptr;
    if (manager)
        manager->closeDeviceSelector();
}
