/*
 * Computes colour swatches pixel by pixel into an image and paints that image into a rectangle.
 * DrawColorRect chooses the path by the kind of colour: textures draw their display picture, solid
 * colours go to SolidSwatch and gradients to GradientSwatch. Both swatch functions share one
 * checkerboard and one blending step, and its squares are counted from the swatch's own corner,
 * not the widget's.
 */
#include "app/color/CUI_DrawHelperQt.h"

#include "foundation/colorspace/UT_ColorSpace.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/platform/PL_Bitmap.h"

#include <QPainter>
#include <QPixmap>
#include <QRect>

#include <cmath>
#include <cstdint>

namespace CUI_DrawHelperQtDetail {

constexpr std::uint32_t kLightSquare = 0x00D2D2D2; // 210 grey, as 0x00BBGGRR
constexpr std::uint32_t kWhiteSquare = 0x00FFFFFF;

std::uint32_t CheckerAt(int i, int j)
{
    // Integer division groups pixels in fours: (3, 0) gives 0 and is white, (4, 0) gives 1 and is
    // grey, (4, 4) gives 2 and is white again.
    return ((i / 4 + j / 4) % 2) != 0 ? kLightSquare : kWhiteSquare;
}

QRgb BlendedOverChecker(CM_Rgba color, int i, int j)
{
    std::uint32_t blended = 0;
    BlendColor(CheckerAt(i, j), color.r, color.g, color.b, color.a, blended);
    // The blended value holds red in its lowest byte, the reverse of QRgb, so the channels are
    // taken apart and repacked.
    return qRgb(static_cast<int>(blended & 0xFF), static_cast<int>((blended >> 8) & 0xFF),
                static_cast<int>((blended >> 16) & 0xFF));
}

QRect Normalised(QRect const& rect)
{
    // QRect::right() is left() + width() - 1, so the + 1 restores the full width: left 10 and
    // right 29 give 20. Applying it twice changes nothing, which matters because DrawColorRect
    // hands its result to DrawSolidColorRect.
    return QRect(rect.left(), rect.top(), rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1);
}

} // namespace CUI_DrawHelperQtDetail

QImage CUI_DrawHelperQt::SolidSwatch(int width, int height, CM_Rgba color)
{
    using namespace CUI_DrawHelperQtDetail;
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    QRgb const opaque = qRgb(color.r, color.g, color.b);
    for (int j = 0; j < height; ++j) {
        // RGB32 stores each pixel as one 32-bit QRgb, which is what allows writing straight into
        // the scan line.
        auto* const line = reinterpret_cast<QRgb*>(image.scanLine(j));
        // The middle row counts as opaque: at height 16, rows 0 to 8 are opaque and 9 to 15 are
        // blended, and a swatch one pixel high is all opaque.
        for (int i = 0; i < width; ++i)
            line[i] = j <= height / 2 ? opaque : BlendedOverChecker(color, i, j);
    }
    return image;
}

QImage CUI_DrawHelperQt::GradientSwatch(int width, int height, CM_Color const& color, bool forceLinear)
{
    using namespace CUI_DrawHelperQtDetail;
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    bool const radial = !forceLinear && color.GetColorType() == CM_Color::kRadialGradient;
    // The centre is a whole pixel; a swatch of one pixel has no distance to measure and shows the first colour.
    int const centreX = width / 2;
    int const centreY = height / 2;
    // Measured to the top left corner, the farthest pixel because the centre rounds down, so t
    // stays within 0..1. For 16 x 16 the centre is (8, 8) and reach about 11.31: pixel (0, 0) gets
    // 1 and pixel (15, 15) about 0.875.
    double const reach = std::sqrt(double(centreX) * centreX + double(centreY) * centreY);
    for (int j = 0; j < height; ++j) {
        auto* const line = reinterpret_cast<QRgb*>(image.scanLine(j));
        for (int i = 0; i < width; ++i) {
            double t = 0.0;
            if (radial) {
                double const dx = i - centreX;
                double const dy = j - centreY;
                t = reach > 0.0 ? std::sqrt(dx * dx + dy * dy) / reach : 0.0;
            } else if (width > 1) {
                // A width of 5 gives 0, 0.25, 0.5, 0.75 and 1, so both end colours appear; a width
                // of 1 keeps t at 0 and avoids dividing by zero.
                t = double(i) / double(width - 1);
            }
            line[i] = BlendedOverChecker(color.GetColor(t), i, j);
        }
    }
    return image;
}

void CUI_DrawHelperQt::DrawSolidColorRect(QRect const& rect, QPainter& painter, CM_Rgba color)
{
    QRect const area = CUI_DrawHelperQtDetail::Normalised(rect);
    QImage const image = SolidSwatch(area.width(), area.height(), color);
    if (!image.isNull())
        painter.drawImage(area.topLeft(), image);
}

void CUI_DrawHelperQt::DrawColorRect(QRect const& rect, QPainter& painter, CM_BaseColorObj const* color,
                                     bool forceLinear)
{
    if (!color)
        return;
    QRect const area = CUI_DrawHelperQtDetail::Normalised(rect);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    if (color->GetKindOfColor() == CM_BaseColorObj::kTexture) {
        auto const* const texture = dynamic_cast<CM_Texture const*>(color);
        // Held in a local so that the pixmap it hands out by pointer stays alive while it is
        // drawn.
        PL_Bitmap const picture = texture ? texture->GetDisplayBmp16x16() : PL_Bitmap();
        if (QPixmap const* pixmap = picture.GetQPixmap())
            painter.drawPixmap(area, *pixmap);
        return;
    }
    auto const* const solidOrGradient = dynamic_cast<CM_Color const*>(color);
    if (!solidOrGradient)
        return;
    if (solidOrGradient->GetColorType() == CM_Color::kSolid) {
        DrawSolidColorRect(area, painter, solidOrGradient->GetColor());
        return;
    }
    painter.drawImage(area.topLeft(), GradientSwatch(area.width(), area.height(), *solidOrGradient, forceLinear));
}
