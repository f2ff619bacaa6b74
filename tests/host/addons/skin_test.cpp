/*
 * Checks that the skin supplies theme colours that follow the desktop's light or dark preference,
 * and that an addon with another major version is left alone. Colours are read through
 * KDrawHelper, which the skin fills on init() and empties again on unregister().
 */
#include "manager/relvane_skin.h"

#include "sdk/runtime/dirs.h"
#include "sdk/uikit/draw_helper.h"
#include "tests/support/fake_appearance.h"
#include "tests/support/testing.h"

using namespace Testing;

namespace {

QColor titleColor()
{
    return KDrawHelper::getColorFromTheme("KSendMyDeviceTitle", "text");
}

} // namespace

TEST(Skin, FollowsTheDesktopsColourSchemeUntilItIsUnregistered)
{
    const FakeAppearance appearance;
    KRelvaneSkin skin;
    skin.init();
    EXPECT_FALSE(KDrawHelper::isDarkTheme());
    EXPECT_EQ(titleColor(), QColor("#1d2433"));

    int changes = 0;
    QObject::connect(&skin, &KRelvaneSkin::skinChanged, [&] { ++changes; });
    // The preference is sent on every poll, as the skin may not be listening yet at the first.
    // Repeats of the same scheme must not count as changes, hence exactly one below.
    ASSERT_TRUE(waitUntil([&] {
        appearance.preferDark();
        return changes > 0;
    }));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(KDrawHelper::isDarkTheme());
    EXPECT_EQ(titleColor(), QColor("#eceef2"));

    skin.unregister();
    EXPECT_FALSE(KDrawHelper::hasThemeClass("KSendMyDeviceTitle"));
}

TEST(Skin, OfAnotherMajorVersionIsNotLoaded)
{
    zvort::dirs::setLayout(
        {.installRoot = host().path("suite"), .frameworks = host().path("suite")});
    const QString library = "addons/zvoulvexcloudskin/libzvoulvexcloudskin.so";
    writeFile(host().path("suite/" + library), readFile(builtPath("lib/" + library)));
    writeFile(host().path("suite/addons/zvoulvexcloudskin/version.tag"), "2.0.0\n");
    KRelvaneSkin skin;
    // Connected before init(), so that a load during it is caught as well.
    QObject::connect(&skin, &KRelvaneSkin::skinChanged, [] { ADD_FAILURE() << "it was loaded"; });

    skin.init();
    // Has to work even though nothing was loaded.
    skin.unregister();
}
