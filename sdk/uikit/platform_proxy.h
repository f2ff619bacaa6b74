#pragma once

#include "sdk/uikit/draw_helper.h"

/// What the suite knows about the look of its surroundings. GUI thread only.
struct KPlatformAPIProxy
{
    bool isDarkTheme() const { return KDrawHelper::isDarkTheme(); }
};

inline KPlatformAPIProxy getPlatformAPIProxy()
{
    return {};
}
