/*
 * Pure geometry for the send panel: a position is worked out from sizes and rectangles, and no
 * window is moved here.
 */
#include "ui/send_panel/placement.h"

#include "sdk/uikit/style.h"

using KLiteStyle::dpiScaled;

QRect placeUnderAnchor(QSize size, const QRect& anchor, const QRect& workArea)
{
    constexpr int gap = 10;
    QRect window({}, size);
    // With an anchor bottom of 40 and a scale of 1, the window's top comes to 50.
    window.moveTopRight({anchor.right(), static_cast<int>(anchor.bottom() + dpiScaled(gap))});

    if (window.bottom() > workArea.bottom()) {
        window.moveBottom(workArea.bottom());
        // Moving up may have covered the anchor, so the window goes to its left.
        if (window.intersects(anchor))
            window.moveRight(anchor.left());
    }
    if (window.left() < workArea.left()) {
        window.moveLeft(workArea.left());
        // No room on the left either, so the right side is taken.
        if (window.intersects(anchor))
            window.moveLeft(anchor.right());
    }
    return window;
}

QPoint centreOnAnchor(QSize size, const QRect& anchor)
{
    // A window 400 wide over an anchor at x 50 and 200 wide gives 50 - 100 = -50, held at 0.
    return {qMax(0, anchor.x() - (size.width() - anchor.width()) / 2),
            qMax(0, anchor.y() - (size.height() - anchor.height()) / 2)};
}

QPoint insideTopRight(QSize size, const QRect& anchor, int fromRight, int fromTop)
{
    return {static_cast<int>(anchor.x() + anchor.width() - (dpiScaled(fromRight) + size.width())),
            static_cast<int>(anchor.y() + dpiScaled(fromTop))};
}
