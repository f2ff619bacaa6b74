#pragma once

#include "sdk/uikit/theme.h"

#include <QMargins>
#include <QRect>

class QPainter;
class QWidget;

/// A soft shadow that fills the margins of `rect`.
struct KDrawShadowArgs
{
    /// The shadow of a theme class, or the built-in one.
    explicit KDrawShadowArgs(const QString& themeClass = {});

    QRect rect;
    QColor color;
    int size;
    int radius;
};

/// Reads and draws the current theme. Until a skin sets one, it is light and has no classes.
/// GUI thread only.
namespace KDrawHelper {

/// Repaints the registered surfaces.
void setTheme(KTheme theme);
bool isDarkTheme();

/// Has the window repainted whenever the theme changes.
void regUISurface(QWidget* window, const QString& module);
/// Notes, in the property "iconColorGroup", the theme class that the window's icons belong to.
void regIconColorGroup(QWidget* window, const QString& themeClass);

bool hasThemeClass(const QString& themeClass);
QColor getColorFromTheme(const QString& themeClass, const QString& property,
                         const QColor& fallback = {});
QFont getFontFromTheme(const QString& themeClass, const QString& property,
                       const QFont& fallback = {});
/// Of the type QGradient::NoGradient when the theme has none.
QGradient getGradientFromTheme(const QString& themeClass, const QString& property);
int getHintFromTheme(const QString& themeClass, const QString& property, int fallback);
/// The application's palette when the class has none.
QPalette getPaletteFromTheme(const QString& themeClass);

/// Fills the rectangle with the class's background, inside its border if it has one.
void drawBackGround(QPainter& painter, const QString& themeClass, const QRect& rect,
                    qreal radius = 0);
void drawShadowBorder(QPainter& painter, const KDrawShadowArgs& shadow);
QMargins contentsMarginsOfShadow(const KDrawShadowArgs& shadow);

} // namespace KDrawHelper
