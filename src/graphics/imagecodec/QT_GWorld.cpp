/*
 * Keeps the pixels in a QImage and maps the bounds' coordinates onto it by a translation of the
 * painter. The image and the painter are tied together: whatever replaces the image must first end
 * the painter, and whatever moves the bounds must set its translation again.
 */
#include "graphics/imagecodec/QT_GWorld.h"

#include "graphics/imagecodec/QT_Exception.h"

#include <QPainter>
#include <QRegion>

namespace {

QImage::Format ImageFormatOf(QT_GWorld::GWorldPixelFormat format)
{
    switch (format) {
    case 0:
    case 32:
        return QImage::Format_ARGB32;
    case 24:
        return QImage::Format_RGB888;
    case 16:
        return QImage::Format_RGB555;
    default:
        throw QT_Exception(QT_Exception::s_invalidPixelDepth);
    }
}

} // namespace

QImage QT_GWorld::MakeImage(const QT_Rect& bounds, GWorldPixelFormat format)
{
    const QImage::Format imageFormat = ImageFormatOf(format);
    if (bounds.Width() < 0 || bounds.Height() < 0)
        throw QT_Exception(QT_Exception::s_parameter);
    QImage image(bounds.Width(), bounds.Height(), imageFormat);
    // QImage is also null for a zero width or height, so only a null image with a real area counts
    // as failed memory; empty bounds give an empty picture.
    if (image.isNull() && bounds.Width() != 0 && bounds.Height() != 0)
        throw QT_Exception(QT_Exception::s_memoryFull);
    // QImage leaves new pixels uninitialised.
    image.fill(Qt::black);
    return image;
}

QT_GWorld::QT_GWorld(const QT_Rect& bounds, GWorldPixelFormat format, unsigned long /*flags*/,
                     const QT_RGBColor* background)
    : m_image(MakeImage(bounds, format)), m_bounds(bounds)
{
    if (background != nullptr)
        m_image.fill(QColor::fromRgba64(background->red, background->green, background->blue));
}

QT_GWorld::~QT_GWorld()
{
    EndDrawing();
}

bool QT_GWorld::BeginDrawing()
{
    // A painter that is already open is reused, so the first EndDrawing closes it for every
    // caller.
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        // With bounds starting at left 10, top 20, drawing at (10, 20) lands on pixel (0, 0).
        m_painter->translate(-m_bounds.left, -m_bounds.top);
    }
    return m_painter->isActive();
}

void QT_GWorld::EndDrawing()
{
    m_painter.reset();
}

void QT_GWorld::CopyImage(QPaintDevice* destination, const QT_Rect& destinationRect, short mode,
                          const QRegion* mask) const
{
    if (mode != 0 && mode != 64)
        throw QT_Exception(QT_Exception::s_parameter);
    if (destination == nullptr)
        throw QT_Exception(QT_Exception::s_nilPointer);
    // Qt allows one active painter per device, so the destination must not have another one open.
    QPainter painter(destination);
    if (mask != nullptr)
        painter.setClipRegion(*mask);
    // Source mode copies alpha as well instead of blending with what is there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(
        QRect(destinationRect.left, destinationRect.top, destinationRect.Width(), destinationRect.Height()), m_image);
}

long QT_GWorld::Update(const QT_Rect& bounds, GWorldPixelFormat format, unsigned long flags)
{
    const bool sameSize = bounds.Width() == m_bounds.Width() && bounds.Height() == m_bounds.Height();
    // Compares the resulting image formats, so 0 and 32 count as the same.
    if (sameSize && ImageFormatOf(format) == m_image.format()) {
        SetBounds(bounds);
        return 0;
    }
    // The new image is made before any member changes: if this throws, the old picture and its
    // painter are intact.
    QImage image = MakeImage(bounds, format);
    if ((flags & s_clipPixels) != 0) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_image);
    }
    // The painter refers to m_image and must end before the image is replaced. An open bracket
    // continues with a new painter, so pointers from GetPainter and settings such as pen or clip
    // do not survive.
    const bool drawing = m_painter != nullptr;
    EndDrawing();
    m_image = std::move(image);
    m_bounds = bounds;
    if (drawing)
        BeginDrawing();
    return 1;
}

void QT_GWorld::SetBounds(const QT_Rect& bounds)
{
    m_bounds.top = bounds.top;
    m_bounds.left = bounds.left;
    // Right and bottom follow from the image, not the argument: a 100 by 50 picture moved to left
    // 10, top 20 ends at right 110, bottom 70.
    m_bounds.bottom = static_cast<int16_t>(bounds.top + m_image.height());
    m_bounds.right = static_cast<int16_t>(bounds.left + m_image.width());
    if (m_painter) {
        // Without the reset the new offset would add to the old one; other transforms set on the
        // painter are dropped too.
        m_painter->resetTransform();
        m_painter->translate(-m_bounds.left, -m_bounds.top);
    }
}

// Row starts are aligned to 4 bytes, so a 24-bit row of 5 pixels takes 16 bytes, not 15; ask for
// each row here instead of stepping by the width.
unsigned char* QT_GWorld::GetPixelLine(unsigned int row)
{
    return m_image.scanLine(static_cast<int>(row));
}

void QT_GWorld::GetPixelFormat(uint8_t& bytesPerPixel, uint8_t& red, uint8_t& green, uint8_t& blue,
                               uint8_t& alpha) const
{
    bytesPerPixel = 4;
    switch (m_image.format()) {
    case QImage::Format_RGB888:
        bytesPerPixel = 3;
        red = 0;
        green = 1;
        blue = 2;
        alpha = 3;
        break;
    case QImage::Format_ARGB32:
        // One 32-bit word 0xAARRGGBB in host byte order.
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            // The low byte is stored first, so the word lies in memory as blue, green, red, alpha.
            red = 2;
            green = 1;
            blue = 0;
            alpha = 3;
        } else {
            red = 1;
            green = 2;
            blue = 3;
            alpha = 0;
        }
        break;
    default:
        break;
    }
}

int QT_GWorld::GetPixDepth() const
{
    return m_image.depth();
}

void QT_GWorld::ClearImage(uint8_t red, uint8_t green, uint8_t blue)
{
    m_image.fill(QColor(red, green, blue));
}
