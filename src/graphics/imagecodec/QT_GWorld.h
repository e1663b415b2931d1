#pragma once

#include "graphics/imagecodec/QT_Types.h"

#include <QImage>

#include <cstdint>
#include <memory>

class QPainter;
class QPaintDevice;
class QRegion;

// An owned off-screen picture with direct pixel access. Its bounds give the
// picture's size; their top-left corner is the picture's local origin, so
// drawing through GetPainter() uses the bounds' coordinates.
//
// Pixel formats: 32 (32-bit with alpha), 24 (24-bit RGB, memory order red,
// green, blue), 16 (5-5-5 RGB) and 0 (the deepest: 32). Any other value throws
// QT_Exception(s_invalidPixelDepth).
class QT_GWorld
{
public:
    using GWorldPixelFormat = int16_t;

    static constexpr uint32_t s_clipPixels = 0x10000000; // Update keeps the old pixels where the bounds overlap

    // Erased to the background colour (black when none is given); throws
    // QT_Exception for an unknown format, negative bounds or exhausted memory.
    // No flags are needed for in-memory pictures; they are accepted and ignored.
    QT_GWorld(const QT_Rect& bounds, GWorldPixelFormat format, unsigned long flags,
              const QT_RGBColor* background = nullptr);
    virtual ~QT_GWorld();
    QT_GWorld(const QT_GWorld&) = delete;
    QT_GWorld& operator=(const QT_GWorld&) = delete;

    // Opens a painter on the picture (see GetPainter); returns true. Pixel
    // addresses from GetPixelLine stay valid until EndDrawing. Calls must not nest.
    bool BeginDrawing();
    void EndDrawing();
    // The painter of a BeginDrawing ... EndDrawing bracket, null outside one.
    QPainter* GetPainter() const { return m_painter.get(); }

    // Draws the whole picture into destinationRect of the destination, scaled,
    // replacing what is there, within mask when one is given. Modes: 0 (copy) and
    // 64 (dithered copy, the same here); any other throws QT_Exception(s_parameter).
    void CopyImage(QPaintDevice* destination, const QT_Rect& destinationRect, short mode,
                   const QRegion* mask = nullptr) const;

    // Remakes the picture for new bounds or a new format. With s_clipPixels in
    // flags the old pixels are kept where old and new bounds overlap, else the
    // picture is erased to black. Returns 1 when the pixels were remade, 0 when
    // bounds and format are unchanged.
    long Update(const QT_Rect& bounds, GWorldPixelFormat format, unsigned long flags);
    // Moves the local origin to the bounds' top-left corner; the size stays.
    void SetBounds(const QT_Rect& bounds);

    // First byte of pixel row `row` (0 is the top row).
    unsigned char* GetPixelLine(unsigned int row);
    // Bytes per pixel (set to 4 first) and the byte index of each channel within
    // a pixel. For 24-bit pictures alpha's index (3) lies outside the pixel; for a
    // format without byte channels (16-bit) only bytesPerPixel is written.
    void GetPixelFormat(uint8_t& bytesPerPixel, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha) const;
    int GetPixDepth() const;
    // Fills the whole picture with one opaque colour.
    void ClearImage(uint8_t red, uint8_t green, uint8_t blue);

    const QT_Rect& GetBounds() const { return m_bounds; }
    QImage& GetImage() { return m_image; }
    const QImage& GetImage() const { return m_image; }

private:
    static QImage MakeImage(const QT_Rect& bounds, GWorldPixelFormat format);

    QImage m_image;
    QT_Rect m_bounds;
    std::unique_ptr<QPainter> m_painter;
};
