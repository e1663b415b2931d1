#pragma once

#include "foundation/strings/UT_String.h"
#include "foundation/units/UT_Point.h"
#include "foundation/units/UT_Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

class PL_Bitmap;
class PL_Window;
class QPaintDevice;
class QPainter;

// A drawing context over a Qt painter for the application's own 2D drawing (sound views, rulers, swatches).
// Colours are 0x00BBGGRR words. Every coordinate handed in has the origin added and must stay within
// -16384 .. 16383: points, text and polygons outside are skipped whole, rectangles and ellipses are limited to the
// range and lines are clipped to it. Rectangles are inclusive of both corners. A context without a painter (or with
// an inactive one) draws nothing. Main thread only; one context lives for one drawing pass.
class PL_DeviceContext
{
public:
    static constexpr int s_minCoord = -16384;
    static constexpr int s_maxCoord = 16383;

    enum DrawMode
    {
        kCopy = 0,
        kXor = 1,
    };

    // A font choice; accepted and not applied.
    struct Font
    {
    };

    PL_DeviceContext();
    // Draws with the painter without owning it.
    explicit PL_DeviceContext(QPainter* painter);
    explicit PL_DeviceContext(PL_Window const& window);
    PL_DeviceContext(PL_DeviceContext const&) = delete;
    PL_DeviceContext& operator=(PL_DeviceContext const&) = delete;
    virtual ~PL_DeviceContext();

    // A painter of the context's own on the window's widget (with no device when there is none), or on the bitmap's
    // pixmap. A context that has a painter already keeps it.
    void Create(PL_Window const& window);
    void Create(PL_Bitmap const& bitmap);

    QPainter* GetPainter() const { return m_painter; }
    // Ends a painter of the context's own, then draws with the given one, which stays the caller's.
    void SetPainter(QPainter* painter);

    void SetOrigin(UT_Point const& origin) { m_origin = origin; }
    UT_Point GetOrigin() const { return m_origin; }

    static int ClipCoord(int value);
    static bool ShouldClipCoord(int value);

    void ChangeBrush(std::uint32_t color);
    void ChangePen(std::uint32_t color, int width);
    void ChangeFont(Font const& font);
    void SetAntiAliasing(bool on);
    // Returns true when the raster operation before was exclusive-or.
    bool SetROP2(DrawMode mode);

    void Ellipse(int left, int top, int right, int bottom);
    void DrawPoint(UT_Point const& point, std::uint32_t color);
    void MoveTo(UT_Point const& point);
    void LineTo(UT_Point const& point);
    bool RectIsVisible(UT_Rect const& rect) const;
    // The painter's viewport less the origin; false when the viewport is empty.
    bool GetClipRect(UT_Rect& rect) const;
    void FillRect(UT_Rect const& rect);
    void FrameRect(UT_Rect const& rect);
    // Filled with the even-odd rule.
    void FillPolygon(std::vector<UT_Point> const& points);
    void GetFontInfo(int& height, int& descent) const;
    int GetTextSize(UT_String const& text) const;
    // The text's baseline starts at the point; drawn in the current pen (the colour is not applied).
    void DrawText(UT_String const& text, UT_Point const& point, std::uint32_t color);
    // The viewport's width and height.
    void GetSize(int& width, int& height) const;
    void BitBlt(UT_Point const& position, UT_Point const& size, PL_DeviceContext const& source,
                UT_Point const& sourcePosition);

private:
    bool CanDraw() const;
    // The point plus the origin, in 64 bits so that no sum overflows before it is checked.
    std::int64_t OffsetX(int x) const { return std::int64_t(x) + m_origin.x; }
    std::int64_t OffsetY(int y) const { return std::int64_t(y) + m_origin.y; }
    void StartPainter(QPaintDevice* device);

    QPainter* m_painter = nullptr;
    std::unique_ptr<QPainter> m_ownedPainter;
    UT_Point m_origin;
    UT_Point m_currentPosition;
};
