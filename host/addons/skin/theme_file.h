#pragma once

#include "sdk/uikit/theme.h"

/// The classes of a theme file, such as themes/light.json; none when it cannot be read.
QHash<QString, KThemeClass> readThemeFile(const QString& path);
