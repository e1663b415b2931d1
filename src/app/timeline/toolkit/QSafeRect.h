#pragma once

#include <QRect>

// A Qt rectangle whose coordinates are kept inside the range Qt's drawing accepts, -32768 to 32766.
class QSafeRect : public QRect
{
public:
    static constexpr int kMinCoordinate = -32768;
    static constexpr int kMaxCoordinate = 32766;

    // The corners are clamped (the far one computed in 64 bits, so huge sizes cannot wrap); the right edge is
    // left + width - 1.
    QSafeRect(int x, int y, int width, int height);

    static int ClipCoordinate(int value);
    static int ClipCoordinate(long long value);
    // Clamps the rectangle held.
    void ClipAllCoordinates();
};
