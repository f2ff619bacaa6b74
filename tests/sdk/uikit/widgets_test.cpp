#include "sdk/uikit/widgets.h"

#include "sdk/uikit/draw_helper.h"
#include "sdk/uikit/skeleton_load_widget.h"
#include "tests/support/testing.h"

using namespace Testing;

namespace {

QColor colorAt(QWidget& widget, QPoint point)
{
    return widget.grab().toImage().pixelColor(point);
}

TEST(LiteWidgets, PaintInTheThemeOfTheMoment)
{
    KLiteButton button;
    button.applyThemeClass("Button");
    button.resize(40, 40);
    EXPECT_EQ(colorAt(button, {20, 20}), button.palette().button().color());

    const KThemeClass look{.colors = {{"background", Qt::red}, {"background-pressed", Qt::blue}}};
    KDrawHelper::setTheme({.classes = {{"Button", look}}});
    EXPECT_EQ(colorAt(button, {20, 20}), QColor(Qt::red));
    button.setDown(true);
    EXPECT_EQ(colorAt(button, {20, 20}), QColor(Qt::blue));
}

TEST(LiteWidgets, ASkeletonIsBuiltOnceAndShinesOnlyOnItsShapes)
{
    struct Skeleton : KLiteSkeletonLoadWidget
    {
        void buildShapes() override
        {
            ++builds;
            addShape({0, 0, 100, 20}, 2);
        }
        int builds = 0;
    } skeleton;
    skeleton.resize(100, 100);
    skeleton.setBaseColor(Qt::black);
    skeleton.setGradientColor(Qt::red);
    EXPECT_EQ(skeleton.builds, 0);
    for (const bool visible : {true, false, true})
        skeleton.setVisible(visible);
    EXPECT_EQ(skeleton.builds, 1);

    EXPECT_TRUE(waitUntil([&] { return colorAt(skeleton, {50, 10}).red() > 0; }));
    EXPECT_EQ(colorAt(skeleton, {50, 50}), skeleton.palette().window().color());
}

} // namespace
