// Shrinking a large picture: the box-averaging resampler, the area-averaging
// resampler and the image library's smooth scaling, side by side.
#include "RatioReporter.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_Util.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <cstring>

namespace {

constexpr int kSourceSide = 4096;

// Built once, on the first call, and shared read-only. The benchmarks call it ahead of their
// loops, so building it is not timed.
const BM_PixelMap<BM_PixelRgba32>& Source()
{
    static const BM_PixelMap<BM_PixelRgba32> s_source = [] {
        BM_PixelMap<BM_PixelRgba32> map(kSourceSide, kSourceSide);
        // Channels wrap at 256: pixel (300, 5) becomes 44, 5, 41, 49. The fourth channel varies
        // too, so the picture is not uniformly opaque.
        for (uint32_t y = 0; y < map.GetHeight(); ++y)
            for (uint32_t x = 0; x < map.GetWidth(); ++x)
                *map.GetPixelAt(x, y) = {uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(x + y)};
        return map;
    }();
    return s_source;
}

const QImage& SourceImage()
{
    static const QImage s_image = [] {
        const auto& map = Source();
        QImage image(kSourceSide, kSourceSide, QImage::Format_RGBA8888);
        // Copies row by row because the two buffers may pad their rows differently; RGBA8888 has
        // the same byte order as the map's pixels, so Qt scales identical data.
        for (int y = 0; y < kSourceSide; ++y)
            std::memcpy(image.scanLine(y), map.GetPixelAt(0, uint32_t(y)), size_t(kSourceSide) * 4);
        return image;
    }();
    return s_image;
}

void SetPixels(benchmark::State& state)
{
    // Counts source pixels, not target ones, so the rates for both target sizes refer to the same
    // 16,777,216 pixels per iteration.
    state.SetItemsProcessed(state.iterations() * int64_t(kSourceSide) * kSourceSide);
}

void BM_FastResize(benchmark::State& state)
{
    const auto side = static_cast<unsigned>(state.range(0));
    const auto& source = Source();
    BM_PixelMap<BM_PixelRgba32> target;
    for (auto _ : state) {
        BM_Util::FastResize(source, side, side, target);
        benchmark::DoNotOptimize(target.GetPixelBuffer());
    }
    SetPixels(state);
}

void BM_AreaAveragingResize(benchmark::State& state)
{
    const auto side = static_cast<unsigned>(state.range(0));
    const auto& source = Source();
    BM_PixelMap<BM_PixelRgba32> target;
    for (auto _ : state) {
        BM_Util::Resize(&source, side, side, &target);
        benchmark::DoNotOptimize(target.GetPixelBuffer());
    }
    SetPixels(state);
}

void BM_QImageSmoothScaled(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const QImage& source = SourceImage();
    for (auto _ : state) {
        // Makes a new image on every pass, so its allocation is part of the time, whereas the
        // other two benchmarks keep one target object across passes.
        QImage scaled = source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
    SetPixels(state);
}

} // namespace

// The sides divide 4096 evenly: a target pixel covers 32 by 32 source pixels at 128, and 4 by 4 at
// 1024. Each argument is appended to the benchmark name, as in BM_FastResize/128.
BENCHMARK(BM_FastResize)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaAveragingResize)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QImageSmoothScaled)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        // These must match the Arg values above, since they complete the names looked up.
        for (std::string const side : {"128", "1024"}) {
            double const qt = times.TimeOf("BM_QImageSmoothScaled/" + side);
            PrintRatio("box averaging to " + side, times.TimeOf("BM_FastResize/" + side), "Qt smooth scaling", qt);
            PrintRatio("area averaging to " + side, times.TimeOf("BM_AreaAveragingResize/" + side), "Qt smooth scaling",
                       qt);
        }
    });
}
