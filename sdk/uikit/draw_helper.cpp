#include "sdk/uikit/draw_helper.h"

#include "sdk/uikit/style.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

constexpr char surfaceProperty[] = "uiSurface";
constexpr int defaultShadowSize = 10;
constexpr QRgb defaultShadowColor = qRgba(0, 0, 0, 56);

KTheme& currentTheme()
{
    static KTheme theme;
    return theme;
}

template<typename Value>
Value lookUp(QHash<QString, Value> KThemeClass::*table, const QString& themeClass,
             const QString& property, const Value& fallback)
{
    const auto& classes = currentTheme().classes;
    const auto found = classes.find(themeClass);
    return found == classes.end() ? fallback : ((*found).*table).value(property, fallback);
}

int scaledHint(const QString& themeClass, const QString& property, int fallback)
{
    return KLiteStyle::dpiScaled(KDrawHelper::getHintFromTheme(themeClass, property, fallback));
}

} // namespace

KDrawShadowArgs::KDrawShadowArgs(const QString& themeClass)
    : color(KDrawHelper::getColorFromTheme(themeClass, KThemeKey::shadow,
                                           QColor::fromRgba(defaultShadowColor)))
    , size(scaledHint(themeClass, KThemeKey::shadowSize, defaultShadowSize))
    , radius(scaledHint(themeClass, KThemeKey::borderRadius, 0))
{
}

namespace KDrawHelper {

void setTheme(KTheme theme)
{
    currentTheme() = std::move(theme);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->property(surfaceProperty).isValid())
            window->update();
    }
}

bool isDarkTheme()
{
    return currentTheme().dark;
}

void regUISurface(QWidget* window, const QString& module)
{
    window->setProperty(surfaceProperty, module);
}

void regIconColorGroup(QWidget* window, const QString& themeClass)
{
    window->setProperty("iconColorGroup", themeClass);
}

bool hasThemeClass(const QString& themeClass)
{
    return currentTheme().classes.contains(themeClass);
}

QColor getColorFromTheme(const QString& themeClass, const QString& property, const QColor& fallback)
{
    return lookUp(&KThemeClass::colors, themeClass, property, fallback);
}

QFont getFontFromTheme(const QString& themeClass, const QString& property, const QFont& fallback)
{
    return lookUp(&KThemeClass::fonts, themeClass, property, fallback);
}

QGradient getGradientFromTheme(const QString& themeClass, const QString& property)
{
    QGradient none;
    none.setSpread(QGradient::PadSpread); // The constructor leaves it uninitialised.
    return lookUp(&KThemeClass::gradients, themeClass, property, none);
}

int getHintFromTheme(const QString& themeClass, const QString& property, int fallback)
{
    return lookUp(&KThemeClass::hints, themeClass, property, fallback);
}

QPalette getPaletteFromTheme(const QString& themeClass)
{
    return currentTheme().classes.value(themeClass).palette.value_or(QApplication::palette());
}

void drawBackGround(QPainter& painter, const QString& themeClass, const QRect& rect, qreal radius)
{
    const QColor fill = getColorFromTheme(themeClass, KThemeKey::background, Qt::transparent);
    painter.save();
    painter.setPen(getColorFromTheme(themeClass, KThemeKey::border, fill));
    painter.setBrush(fill);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

void drawShadowBorder(QPainter& painter, const KDrawShadowArgs& shadow)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Rings one pixel wide, from the outside in, each darker than the last.
    for (int ring = 0; ring < shadow.size; ++ring) {
        const qreal depth = (ring + 1.0) / shadow.size;
        const qreal inset = ring + 0.5;
        const qreal radius = shadow.radius + shadow.size - inset;
        QColor color = shadow.color;
        color.setAlphaF(color.alphaF() * depth * depth);
        painter.setPen(color);
        painter.drawRoundedRect(QRectF(shadow.rect).adjusted(inset, inset, -inset, -inset), radius,
                                radius);
    }
    painter.restore();
}

QMargins contentsMarginsOfShadow(const KDrawShadowArgs& shadow)
{
    return QMargins() + shadow.size;
}

} // namespace KDrawHelper
