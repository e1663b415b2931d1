/*
 * Turns named images into cached two-size icons, and images into raw pixel blocks. An icon request
 * looks in the cache for its look first, and only a miss loads, converts and scales the picture.
 * The block functions first bring the image to 32-bit ARGB, then walk it row by row, so a pixel's
 * place in the output depends only on its index, y * width + x.
 */
#include "uikit/toolbars/UI_ToolBarIcons.h"

#include "uikit/resources/RM_GetResource.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>

#include <map>

namespace {

constexpr int kLargeSide = 32;
constexpr int kSmallSide = 16;

QImage Argb32(QImage const& image)
{
    return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// Reads the scan line as 32-bit values, so the image must already have passed through Argb32, and
// x and y must be in range.
QRgb PixelAt(QImage const& image, int x, int y)
{
    return reinterpret_cast<QRgb const*>(image.constScanLine(y))[x];
}

// Applies `write` to every pixel in reading order, with the pixel's index.
template <typename Write> QByteArray PerPixel(QImage const& source, int bytesPerPixel, Write&& write)
{
    if (source.isNull()) {
        return {};
    }
    QImage const image = Argb32(source);
    QByteArray block(image.width() * image.height() * bytesPerPixel, '\0');
    auto* out = reinterpret_cast<unsigned char*>(block.data());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // For a 32-pixel-wide image at 4 bytes a pixel, pixel (3, 2) has index 67 and is
            // written at byte 268.
            write(out + (y * image.width() + x) * bytesPerPixel, PixelAt(image, x, y));
        }
    }
    return block;
}

QPixmap Scaled(QImage const& image, int side)
{
    if (image.isNull()) {
        return {};
    }
    return QPixmap::fromImage(image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QIcon MakeIcon(UT_String const& name, bool toggled)
{
    // The button colour is read when the icon is made, so a cached icon keeps it even if the
    // palette changes later.
    unsigned int const colour = QApplication::palette().color(QPalette::Active, QPalette::Button).rgba();
    QImage const picture = toggled ? RM_LoadFadeToggleWhiteImage(name, RM_FadeNormal, colour)
                                   : RM_LoadFadeWhiteImage(name, RM_FadeNormal, colour);
    QImage const image = picture.isNull() ? picture : Argb32(picture);
    QIcon icon;
    // For a null picture both pixmaps are null and the icon stays empty.
    icon.addPixmap(Scaled(image, kLargeSide));
    icon.addPixmap(Scaled(image, kSmallSide));
    return icon;
}

} // namespace

QIcon UI_LoadToolBarIcon(UT_String const& name, bool toggled)
{
    static std::map<UT_String, QIcon> s_iconMap;
    static std::map<UT_String, QIcon> s_iconMapToggle;
    // Separate maps keep the plain and toggled icons of one name from replacing each other.
    std::map<UT_String, QIcon>& cache = toggled ? s_iconMapToggle : s_iconMap;
    auto const found = cache.find(name);
    if (found != cache.end()) {
        return found->second;
    }
    return cache.emplace(name, MakeIcon(name, toggled)).first->second;
}

QByteArray Get32BitDataFromImage(QImage const& image, int)
{
    return PerPixel(image, 4, [](unsigned char* out, QRgb pixel) {
        // Writing byte by byte fixes the order whatever the machine's endianness.
        out[0] = static_cast<unsigned char>(qAlpha(pixel));
        out[1] = static_cast<unsigned char>(qRed(pixel));
        out[2] = static_cast<unsigned char>(qGreen(pixel));
        out[3] = static_cast<unsigned char>(qBlue(pixel));
    });
}

QByteArray Get8BitMaskFromImage(QImage const& image, int)
{
    return PerPixel(image, 1, [](unsigned char* out, QRgb pixel) { *out = static_cast<unsigned char>(qAlpha(pixel)); });
}

QByteArray Get1BitMaskFromImage(QImage const& source, int)
{
    if (source.isNull()) {
        return {};
    }
    QImage const image = Argb32(source);
    // Bytes in each of the two parts: 128 for 32 by 32 pixels, 32 for 16 by 16. The mask starts at
    // this offset.
    int const half = image.width() * image.height() / 8;
    QByteArray block(2 * half, '\0');
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            int const index = y * image.width() + x;
            // Pixel index 10 falls in byte 1 with bit 0x20.
            auto const bit = static_cast<char>(0x80 >> (index % 8));
            int const alpha = qAlpha(PixelAt(image, x, y));
            // Alpha 0x40 sets only the mask bit, 0x80 sets both, and 0 leaves both clear.
            if (alpha >= 0x80) {
                block[index / 8] = static_cast<char>(block[index / 8] | bit);
            }
            if (alpha != 0) {
                block[half + index / 8] = static_cast<char>(block[half + index / 8] | bit);
            }
        }
    }
    return block;
}
