#include "sdk/uikit/style.h"

#include <QGuiApplication>
#include <QScreen>

namespace KLiteStyle {

qreal dpiScaled(qreal length)
{
    constexpr qreal baseDpi = 96;
    constexpr qreal step = 0.25;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal factor = screen ? screen->logicalDotsPerInch() / baseDpi : 1;
    return length * qMax(1.0, qRound(factor / step) * step);
}

QPoint dpiScaledPoint(int x, int y)
{
    return QPoint(x, y) * dpiScaled(1);
}

QSize dpiScaledSize(int width, int height)
{
    return QSize(width, height) * dpiScaled(1);
}

QRect dpiScaledRect(int x, int y, int width, int height)
{
    return {dpiScaledPoint(x, y), dpiScaledSize(width, height)};
}

} // namespace KLiteStyle
