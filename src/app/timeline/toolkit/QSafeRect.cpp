/*
 * Clamps edges rather than sizes, so a rectangle reaching past the range loses the part outside,
 * and one lying wholly beyond a limit collapses there to zero width or height.
 */
#include "app/timeline/toolkit/QSafeRect.h"

#include <algorithm>

QSafeRect::QSafeRect(int x, int y, int width, int height)
{
    const int left = ClipCoordinate(x);
    const int top = ClipCoordinate(y);
    const int right = ClipCoordinate(static_cast<long long>(x) + width);
    const int bottom = ClipCoordinate(static_cast<long long>(y) + height);
    // With x 32000 and width 1000, the far edge 33000 becomes 32766 and the width set is 766.
    setRect(left, top, right - left, bottom - top);
}

int QSafeRect::ClipCoordinate(int value)
{
    return std::clamp(value, kMinCoordinate, kMaxCoordinate);
}

int QSafeRect::ClipCoordinate(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, kMinCoordinate, kMaxCoordinate));
}

void QSafeRect::ClipAllCoordinates()
{
    const long long right = static_cast<long long>(x()) + width();
    const long long bottom = static_cast<long long>(y()) + height();
    const int left = ClipCoordinate(x());
    const int top = ClipCoordinate(y());
    setRect(left, top, ClipCoordinate(right) - left, ClipCoordinate(bottom) - top);
}
