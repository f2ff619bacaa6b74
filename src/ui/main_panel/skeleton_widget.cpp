/*
 * Draws a placeholder in the shape of the page while the page loads. init() sets the colours and
 * lays out working window buttons and two separator lines, and buildShapes() adds the grey blocks
 * at fixed positions that have to match this layout.
 */
#include "ui/main_panel/skeleton_widget.h"

#include "sdk/uikit/style.h"
#include "ui/panel_parts.h"
#include "ui/window_dragger.h"

#include <QBoxLayout>

using namespace PanelParts;

KWebSkeletonLoadWidget::KWebSkeletonLoadWidget(QWidget* panel)
    : KLiteSkeletonLoadWidget(panel)
{
    WindowDragger::install(this);
}

void KWebSkeletonLoadWidget::init()
{
    KLiteSkeletonLoadWidget::init();
    setRoundInterval(skeletonRound);
    setBaseColor({198, 206, 214, 51});
    setGradientColor({204, 204, 204, 85});

    KLiteButton* minimize = titleButton(this, "minimize");
    KLiteButton* close = titleButton(this, "close");
    connect(minimize, &KLiteButton::clicked, this, &KWebSkeletonLoadWidget::onMinimizeWindow);
    connect(close, &KLiteButton::clicked, this, &KWebSkeletonLoadWidget::onCloseWindow);

    QBoxLayout* layout = column(this);
    layout->addLayout(windowButtonRow(minimize, close));
    layout->addWidget(makeLine());
    // Of the panel's 680 unscaled pixels, the two spaces and the two 1-pixel lines leave 52 for
    // the button row. The second line thus lies at 509, just above the tools, which start at 521.
    addSpace(layout, 456);
    layout->addWidget(makeLine());
    addSpace(layout, 170);
}

QWidget* KWebSkeletonLoadWidget::makeLine()
{
    QWidget* line = bar(this, "#D7D9DE");
    line->setFixedHeight(static_cast<int>(KLiteStyle::dpiScaled(1)));
    return line;
}

// Positions are unscaled pixels within the panel's width of 720. The second message mirrors the
// first and lies 152 lower: the left bubble starts at 56, and the right one ends at 394 + 270 =
// 664, which is 56 from the right edge.
void KWebSkeletonLoadWidget::buildShapes()
{
    // The title area.
    addShape({24, 16, 72, 20}, 2);
    addShape({483, 18, 51, 16}, 2);
    addShape({556, 18, 68, 16}, 2);

    // A message from either side: picture, name and bubble.
    addShape({24, 76, 24, 24}, 16);
    addShape({56, 77, 96, 12}, 2);
    addShape({56, 98, 270, 106}, 4);
    addShape({672, 228, 24, 24}, 16);
    addShape({568, 229, 96, 12}, 2);
    addShape({394, 250, 270, 106}, 4);

    // The tools and the send button.
    for (const int x : {24, 58, 92})
        addShape({x, 521, 20, 20}, 2);
    // The right edge, 616 + 80 = 696, keeps the same margin of 24 as the picture above it.
    addShape({616, 626, 80, 30}, 2);
}
