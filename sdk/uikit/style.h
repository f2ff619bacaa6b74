#pragma once

#include <QRect>

/// Turns lengths given for 96 DPI into the primary screen's, in steps of a quarter.
namespace KLiteStyle {

qreal dpiScaled(qreal length);
QPoint dpiScaledPoint(int x, int y);
QSize dpiScaledSize(int width, int height);
QRect dpiScaledRect(int x, int y, int width, int height);

} // namespace KLiteStyle

namespace KUlvexStyle = KLiteStyle;
