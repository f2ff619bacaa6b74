#include "tests/e2e/support/device.h"
#include "tests/e2e/support/host_dialogs.h"
#include "tests/support/testing.h"

using namespace Testing;

namespace {

constexpr char menuOffer[] = "[...document.querySelectorAll('dialog[open] button')].some((b) => "
                             "b.textContent === 'Add a device')";
constexpr char emptyStateOffer[] = "document.querySelector('.empty button:not([hidden])')";
constexpr char emptyState[] = "document.querySelector('.empty:not([hidden])')";

/// How often the page has asked whether adding is switched on, and been told that it is not.
int refusals(const Device& device)
{
    return readFile(device.path("logs/relvane.log"))
        .count("getQvdAddMobileDeviceEmergencySwitch: switch:0");
}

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
        } else {
            // The empty state asks once the configuration has come. A call that the page makes
            // after it has had the answer comes back after the page has acted on that answer.
            ASSERT_TRUE(waitUntil([&] { return refusals(desk) > 0; }));
            desk.page.evaluate("clientAPI.call('relvane', 'network', {})");
            EXPECT_TRUE(desk.page.evaluate(emptyState).isObject());
            EXPECT_FALSE(desk.page.evaluate(emptyStateOffer).isObject());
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
