#include "ui/send_panel/skeleton_widget.h"

#include "sdk/uikit/draw_helper.h"
#include "sdk/uikit/style.h"
#include "ui/panel_parts.h"
#include "ui/skin_change.h"
#include "ui/window_dragger.h"

#include <QBoxLayout>
#include <QPainter>

namespace {
constexpr char themeClass[] = "KSendMyDeviceSkeletonWidget";
}

KSendMyDeviceSkeletonWidget::KSendMyDeviceSkeletonWidget(QWidget* panel, bool large)
    : KLiteSkeletonLoadWidget(panel)
    , m_large(large)
{
    WindowDragger::install(this);
}

void KSendMyDeviceSkeletonWidget::init()
{
    KLiteSkeletonLoadWidget::init();
    setRoundInterval(PanelParts::skeletonRound);
    connectSkinChange(this, [this] { onSkinChanged(); });
    // The signal reports later changes, so the first colours have to be fetched by hand.
    onSkinChanged();

    QBoxLayout* layout = PanelParts::column(this);
    layout->addLayout(PanelParts::titleRow(this, tr("send to my device")));
    // Takes up the remaining height and keeps the title row at the top.
    layout->addStretch();
}

void KSendMyDeviceSkeletonWidget::onSkinChanged()
{
    setBaseColor(KDrawHelper::getColorFromTheme(themeClass, "skeleton-background"));
    setGradientColor(KDrawHelper::getColorFromTheme(themeClass, "skeleton-gradient"));
    // Kept unscaled, as paintEvent scales it; without a theme value the corners are square.
    m_cornerRadius = KDrawHelper::getHintFromTheme(themeClass, KThemeKey::borderRadius, 0);
    update();
}

void KSendMyDeviceSkeletonWidget::buildShapes()
{
    // Four devices: check box, icon, name and status.
    for (int row = 0; row < 4; ++row) {
        // The rows start at 75, 143, 211 and 279. The box is 13 lower to centre its 14 pixels on
        // the 40 pixel icon: both have their middle at y + 20. The last row ends at 279 + 25 + 16
        // = 320, above the line at 335.
        const int y = 75 + 68 * row;
        addShape({27, y + 13, 14, 14}, 2);
        addShape({50, y, 40, 40}, 20);
        addShape({102, y - 1, m_large ? 260 : 150, 16}, 8);
        addShape({102, y + 25, m_large ? 120 : 56, 16}, 8);
    }

    // Below a line, a text and the send button.
    addShape({18, 335, m_large ? 388 : 310, 1}, 2);
    addShape({18, 366, 64, 22}, 8);
    addShape({m_large ? 332 : 254, 356, 72, 32}, 8);
}

void KSendMyDeviceSkeletonWidget::paintEvent(QPaintEvent* event)
{
    if (KDrawHelper::hasThemeClass(themeClass)) {
        // Lives in this block so that it ends before the base class paints: Qt allows one active
        // painter on a widget at a time.
        QPainter painter(this);
        KDrawHelper::drawBackGround(painter, themeClass, rect(),
                                    KLiteStyle::dpiScaled(m_cornerRadius));
    }
    KLiteSkeletonLoadWidget::paintEvent(event);
}
