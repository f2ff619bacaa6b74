#pragma once

#include <QRect>
#include <QString>

/// Where in the suite the send panel was opened from: its parameter "src", in any letter case.
namespace SendSource {
inline constexpr char sharePanel[] = "new_share_panel";
inline constexpr char homeMenu[] = "zvowebdoc_homemenu_share";
inline constexpr char component[] = "zvowebdoc_component_share";

inline bool is(const QString& source, const char* name)
{
    return source.compare(name, Qt::CaseInsensitive) == 0;
}
} // namespace SendSource

/// A window of that size below the anchor and aligned with its right edge. Where the work area
/// pushes the window over the anchor, it goes beside it.
QRect placeUnderAnchor(QSize size, const QRect& anchor, const QRect& workArea);

/// Over the anchor's centre, but not beyond the desktop's top left corner.
QPoint centreOnAnchor(QSize size, const QRect& anchor);

/// That far inside the anchor's top right corner, in unscaled pixels.
QPoint insideTopRight(QSize size, const QRect& anchor, int fromRight, int fromTop);
