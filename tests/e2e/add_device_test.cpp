#include "tests/e2e/support/device.h"
#include "tests/e2e/support/host_dialogs.h"
#include "tests/support/testing.h"

using namespace Testing;

namespace {

constexpr char menuOffer[] = "[...document.querySelectorAll('dialog[open] button')].some((b) => "
                             "b.textContent === 'Add a device')";
constexpr char emptyStateOffer[] = "document.querySelector('.empty button:not([hidden])')";

struct Switch
{
    const char* what;
    QByteArray config;
    bool offered;
};

} // namespace

TEST(AddingADevice, IsOfferedOnlyWhenItsSwitchIsOn)
{
    const Switch switches[] = {
        {"by default", "{}", true},
        {"switched off", R"({"12353": {"relvane_addMobileDevice_emergency_switch": false}})",
         false},
    };
    const TestServer server;
    for (const Switch& option : switches) {
        SCOPED_TRACE(option.what);
        Device desk(server, option.what);
        ASSERT_TRUE(desk.open(configured(desk, option.config)));
        if (option.offered) {
            ASSERT_TRUE(desk.check(emptyStateOffer));
        }

        Device::click(desk.page, "document.querySelector('.title-bar .devices')");

        ASSERT_TRUE(desk.check("document.querySelector('dialog[open] .device-row')"));
        EXPECT_EQ(desk.page.evaluate(menuOffer).toBool(), option.offered);
        if (!option.offered)
            continue;
        desk.choose("Add a device");
        EXPECT_TRUE(showsWindow(desk, "Add a device"));
        EXPECT_TRUE(desk.page.evaluate(emptyStateOffer).isObject());
    }
}
