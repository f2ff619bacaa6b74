#include "sdk/runtime/json_helper.h"
#include "sdk/runtime/library.h"
#include "sdk/uikit/device_selector_dlg.h"
#include "tests/support/testing.h"

#include <QListWidget>

using namespace Testing;

TEST(DeviceSelector, ListsTheOtherDevicesAndReportsTheChoice)
{
    host().cloud.handle("getSoftBussDeviceList", [](const CloudCall& call) {
        call.reply({{"response", R"({"code":0,"msg":"","data":{"devices":[
            {"identify_info":{"app_id":"a","user_id":"u1","device_id":"this-pc"}},
            {"identify_info":{"app_id":"a","user_id":"u1","device_id":"d2","device_name":"Phone"}}
        ]}})"}});
    });
    ASSERT_TRUE(zvomodule::KLibrary::load("zvodeviceselector"));
    QWidget panel;
    IKDeviceSelectorDlg* selector =
        zvomodule::KLibrary::item("zvodeviceselector")
            .resolve<IKDeviceSelectorDlg::Factory>("CreateIKDeviceSelectorDlgObj")(&panel);
    QJsonObject choice;
    QObject::connect(selector, &IKDeviceSelectorDlg::sigSelectDevice,
                     [&](const QString& json) { choice = JsonHelper::convertStringToQJson(json); });

    selector->show();
    auto* list = selector->findChild<QListWidget*>();
    ASSERT_TRUE(waitUntil([&] { return list->count() == 1; }));
    emit list->itemActivated(list->item(0));

    EXPECT_EQ(choice.value("deviceId"), "d2");
    EXPECT_EQ(choice.value("deviceName"), "Phone");
    EXPECT_TRUE(selector->isHidden());
}
