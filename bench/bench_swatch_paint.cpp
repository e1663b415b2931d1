// A palette's swatch list painted by the colour editor's swatch painters: 1000 swatches of 16 by 16 pixels, as the
// list shows them without names (40 to a row), into an image the size of that grid. The palette mixes what palettes
// hold: 700 solid colours with transparency, 100 linear and 100 radial gradients of three markers, 100 textures
// (their 16 by 16 display picture, scaled). Each kind also runs alone, to show where the time goes.
//
// The yardstick paints the same rectangles with Qt's painter plainly: a solid colour as one fill, a gradient as one
// fill with Qt's own linear or radial gradient brush of the same markers, a texture as the same display picture
// drawn into the rectangle. It draws no checkerboard, so it does less than the swatches show; the ratio says what
// the checkerboard and the per-pixel sampling cost.
#include "RatioReporter.h"

#include "app/color/CUI_DrawHelperQt.h"
#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_GradientData.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/platform/PL_Bitmap.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench_swatch_paint {

constexpr int kSwatches = 1000;
constexpr int kSwatchSize = 16;
constexpr int kPerRow = 40;

// Which swatches a run paints: all of them, or those of one kind.
enum Kind : int
{
    kAll = 0,
    kSolid = 1,
    kGradient = 2,
    kTexture = 3,
};

char const* NameOf(int kind)
{
    switch (kind) {
    case kSolid:
        return "solid colours";
    case kGradient:
        return "gradients";
    case kTexture:
        return "textures";
    default:
        return "the whole list";
    }
}

CM_Rgba Hue(int i, unsigned char alpha)
{
    return CM_Rgba(static_cast<unsigned char>(37 * i), static_cast<unsigned char>(91 * i + 40),
                   static_cast<unsigned char>(13 * i + 200), alpha);
}

// A 64 by 64 picture of two colours in stripes, as a scanned paper texture is reduced to.
BM_Bitmap* StripedPicture(int i)
{
    auto* picture = new BM_PixelMap<BM_PixelRgba32>(64, 64);
    CM_Rgba const a = Hue(i, 255);
    CM_Rgba const b = Hue(i + 7, 255);
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 64; ++x) {
            CM_Rgba const c = ((x + y) / 8) % 2 ? a : b;
            *picture->GetPixelAt(x, y) = BM_PixelRgba32{c.r, c.g, c.b, 255};
        }
    return picture;
}

struct Swatch
{
    std::unique_ptr<CM_BaseColorObj> color;
    Kind kind = kSolid;
    QRect rect;
};

// The palette in list order: every tenth colour a gradient (linear and radial in turn), every tenth from the fifth
// on a texture, the rest solid with an alpha that varies.
std::vector<Swatch> const& Palette()
{
    static std::vector<Swatch> const palette = [] {
        std::vector<Swatch> swatches;
        for (int i = 0; i < kSwatches; ++i) {
            Swatch swatch;
            swatch.rect = QRect((i % kPerRow) * kSwatchSize, (i / kPerRow) * kSwatchSize, kSwatchSize, kSwatchSize);
            UT_String const name(("colour " + std::to_string(i)).c_str());
            if (i % 10 == 0) {
                auto const type = (i / 10) % 2 ? CM_Color::kRadialGradient : CM_Color::kLinearGradient;
                auto color = std::make_unique<CM_Color>(name, type, i + 1, true);
                color->AddColorMarker(CM_GradientData(0.0, Hue(i, 255)));
                color->AddColorMarker(CM_GradientData(0.5, Hue(i + 3, 128)));
                color->AddColorMarker(CM_GradientData(1.0, Hue(i + 5, 255)));
                swatch.color = std::move(color);
                swatch.kind = kGradient;
            } else if (i % 10 == 5) {
                swatch.color = std::make_unique<CM_Texture>(name, StripedPicture(i), true, i + 1);
                swatch.kind = kTexture;
            } else {
                auto color = std::make_unique<CM_Color>(name, CM_Color::kSolid, i + 1, true);
                color->AddColorMarker(CM_GradientData(0.0, Hue(i, static_cast<unsigned char>(55 + (i * 7) % 200))));
                swatch.color = std::move(color);
            }
            swatches.push_back(std::move(swatch));
        }
        return swatches;
    }();
    return palette;
}

QImage ListImage()
{
    QImage image(kPerRow * kSwatchSize, (kSwatches + kPerRow - 1) / kPerRow * kSwatchSize,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

bool Paints(Swatch const& swatch, int kind)
{
    return kind == kAll || swatch.kind == kind;
}

// The texture's display picture, made once as the painters keep it.
QPixmap const* DisplayPicture(CM_BaseColorObj const& color)
{
    auto const* texture = dynamic_cast<CM_Texture const*>(&color);
    return texture ? texture->GetDisplayBmp16x16().GetQPixmap() : nullptr;
}

void BM_SwatchPainters(benchmark::State& state)
{
    int const kind = static_cast<int>(state.range(0));
    std::vector<Swatch> const& palette = Palette();
    QImage image = ListImage();
    for (Swatch const& swatch : palette)
        if (swatch.kind == kTexture && !DisplayPicture(*swatch.color)) {
            state.SkipWithError("a texture has no display picture");
            return;
        }
    for (auto _ : state) {
        QPainter painter(&image);
        for (Swatch const& swatch : palette)
            if (Paints(swatch, kind))
                CUI_DrawHelperQt::DrawColorRect(swatch.rect, painter, swatch.color.get(), false);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SwatchPainters)->DenseRange(kAll, kTexture)->Unit(benchmark::kMillisecond)->UseRealTime();

QBrush PlainBrush(CM_Color const& color, QRect const& rect)
{
    auto const stops = [&color](QGradient& gradient) {
        for (CM_GradientData const& marker : color.GetCurrentVersion()) {
            CM_Rgba const c = marker.m_color;
            gradient.setColorAt(marker.m_position, QColor(c.r, c.g, c.b, c.a));
        }
    };
    if (color.GetColorType() == CM_Color::kRadialGradient) {
        QRadialGradient radial(rect.center(), rect.width() / 2.0 * 1.4142);
        stops(radial);
        return QBrush(radial);
    }
    if (color.GetColorType() == CM_Color::kLinearGradient) {
        QLinearGradient linear(rect.left(), 0, rect.right(), 0);
        stops(linear);
        return QBrush(linear);
    }
    CM_Rgba const c = color.GetColor();
    return QBrush(QColor(c.r, c.g, c.b, c.a));
}

void BM_PlainPainterFills(benchmark::State& state)
{
    int const kind = static_cast<int>(state.range(0));
    std::vector<Swatch> const& palette = Palette();
    QImage image = ListImage();
    for (auto _ : state) {
        QPainter painter(&image);
        for (Swatch const& swatch : palette) {
            if (!Paints(swatch, kind))
                continue;
            if (swatch.kind == kTexture) {
                if (QPixmap const* picture = DisplayPicture(*swatch.color))
                    painter.drawPixmap(swatch.rect, *picture);
            } else {
                // The brush is made per swatch, as the painters read the colour per swatch.
                painter.fillRect(swatch.rect, PlainBrush(static_cast<CM_Color const&>(*swatch.color), swatch.rect));
            }
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlainPainterFills)->DenseRange(kAll, kTexture)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(RatioReporter const& times)
{
    // The list repaints while the user scrolls it or edits a colour: a whole list should fit one frame.
    constexpr double kFrameMs = 16.0;
    for (int kind = kAll; kind <= kTexture; ++kind) {
        std::string const arg = "/" + std::to_string(kind) + "/real_time";
        double const ours = times.TimeOf("BM_SwatchPainters" + arg);
        PrintRatio(std::string("swatches, ") + NameOf(kind), ours, "plain painter fills",
                   times.TimeOf("BM_PlainPainterFills" + arg));
        if (kind == kAll && ours > 0)
            std::printf("%d swatches painted in %.2f ms (%s a frame of %.0f ms)\n", kSwatches, ours,
                        ours <= kFrameMs ? "within" : "over", kFrameMs);
    }
}

} // namespace bench_swatch_paint

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    return RunWithRatios(argc, argv, bench_swatch_paint::PrintRatios);
}
