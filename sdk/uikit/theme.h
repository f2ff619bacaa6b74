#pragma once

#include <QFont>
#include <QGradient>
#include <QHash>
#include <QPalette>

#include <optional>

/// How one kind of widget looks. Lengths are in unscaled pixels.
struct KThemeClass
{
    QHash<QString, QColor> colors;
    QHash<QString, QFont> fonts;
    QHash<QString, QGradient> gradients;
    QHash<QString, int> hints;
    std::optional<QPalette> palette;
};

struct KTheme
{
    bool dark = false;
    QHash<QString, KThemeClass> classes;
};

/// The properties that the kit's own widgets read.
namespace KThemeKey {
inline constexpr char background[] = "background";
inline constexpr char backgroundHover[] = "background-hover";
inline constexpr char backgroundPressed[] = "background-pressed";
inline constexpr char border[] = "border";
inline constexpr char text[] = "text"; ///< Both a colour and a font.
inline constexpr char shadow[] = "shadow";
inline constexpr char borderRadius[] = "border-radius"; ///< A hint.
inline constexpr char shadowSize[] = "shadow-size";     ///< A hint.
} // namespace KThemeKey
