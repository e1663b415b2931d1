#pragma once

#include "foundation/units/UT_Rect.h"

class PL_DeviceContext;

// The red playback pointer of both strips. A move repaints only the pointer's old and new columns: the owner asks
// for a refresh of Column() at both places and the paint draws the pointer again.
class SE_PlaybackPointerDisplay
{
public:
    explicit SE_PlaybackPointerDisplay(bool withHead) : m_withHead(withHead) {}

    int Width() const { return m_withHead ? 7 : 3; }
    int Half() const { return Width() / 2; }
    int LastX() const { return m_lastX; }
    // The pixels the pointer covers at x from top to bottom, both corners included.
    UT_Rect Column(int x, int top, int bottom) const;
    void DrawPointer(PL_DeviceContext& ctx, int top, int bottom, int x);

private:
    int m_lastX = -1;
    bool m_withHead;
};
