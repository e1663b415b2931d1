/*
 * Times pixel conversions between 2048 by 2048 bitmaps, and the packing and unpacking of a sparse
 * grey one, then prints ratios against Qt. Sources are filled before the timed loops, so the
 * filling is not measured. The bitmap benchmarks register themselves through macros; main adds the
 * Qt ones from kQtConversions at run time and later walks the same table to pair results by name.
 * The Hsva32 conversion and the two compression benchmarks have no row there, so they get a time
 * but no ratio.
 */
#include "graphics/bitmap/BM_PixelConversion.h"
#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"

#include "RatioReporter.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr unsigned s_side = 2048;

template <class P> BM_PixelMap<P> FilledMap()
{
    BM_PixelMap<P> map(s_side, s_side);
    unsigned char* bytes = map.GetPixelBuffer();
    // The product wraps at 32 bits and the shift keeps its top byte: index 1 gives 0x9E, index 2
    // gives 0x3C. The data is varied yet identical on every run.
    for (uint32_t i = 0; i < map.GetBufferSize(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
    return map;
}

template <class D, class S> void BM_Convert(benchmark::State& state)
{
    const BM_PixelMap<S> source = FilledMap<S>();
    BM_PixelMap<D> destination(s_side, s_side);
    for (auto _ : state) {
        // Only the chosen branch is instantiated, so a source type needs just the one function
        // that accepts it.
        if constexpr (BM_SubbyteConversionSource<S>)
            Sg_ConvertFromSubbyte(destination, source);
        else
            Sg_Convert(destination, source);
        // Exposing the pointer and then clobbering memory keeps the compiler from dropping pixel
        // writes that nothing reads.
        benchmark::DoNotOptimize(destination.GetPixelBuffer());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * s_side * s_side);
}

// The destination type comes first: this reads Bgra32 and writes Gray8. The macro's argument text
// becomes the benchmark name, which the ours column of kQtConversions must repeat exactly.
BENCHMARK(BM_Convert<BM_PixelGray8, BM_PixelBgra32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<BM_PixelBgra32, BM_PixelGray8>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<BM_PixelRgba32, BM_PixelBgra32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<BM_PixelBgra32, BM_PixelRgb24>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<BM_PixelBgra32, BM_PixelBgra32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<BM_PixelHsva32, BM_PixelBgra32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<BM_PixelBgra32, BM_Pixel1>)->Unit(benchmark::kMillisecond);

// The yardstick: the image library converting a picture of the same size between its formats of the same layouts
// (ARGB32 is BGRA in memory on this machine), a new picture each time as its conversion makes one.
void BM_QtConvert(benchmark::State& state, QImage::Format from, QImage::Format to)
{
    QImage source(s_side, s_side, from);
    // The cast keeps bits 24 to 31 of the product, so a given index gets the same byte as in
    // FilledMap even where qsizetype is 64 bits wide.
    for (qsizetype i = 0; i < source.sizeInBytes(); ++i)
        source.bits()[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
    for (auto _ : state) {
        // Converting to the format an image already has would only share its pixels, so copy() is
        // used to force a real copy.
        QImage converted = from == to ? source.copy() : source.convertToFormat(to);
        benchmark::DoNotOptimize(converted.constBits());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * s_side * s_side);
}

// Each of our conversions above beside the image library's conversion of the same layouts.
struct QtConversion
{
    char const* ours;
    char const* name;
    QImage::Format from;
    QImage::Format to;
};
QtConversion const kQtConversions[] = {
    {"BM_Convert<BM_PixelGray8, BM_PixelBgra32>", "Gray8FromBgra32", QImage::Format_ARGB32, QImage::Format_Grayscale8},
    {"BM_Convert<BM_PixelBgra32, BM_PixelGray8>", "Bgra32FromGray8", QImage::Format_Grayscale8, QImage::Format_ARGB32},
    {"BM_Convert<BM_PixelRgba32, BM_PixelBgra32>", "Bgra32FromRgba32", QImage::Format_RGBA8888, QImage::Format_ARGB32},
    {"BM_Convert<BM_PixelBgra32, BM_PixelRgb24>", "Bgra32FromRgb24", QImage::Format_RGB888, QImage::Format_ARGB32},
    {"BM_Convert<BM_PixelBgra32, BM_PixelBgra32>", "Bgra32Copy", QImage::Format_ARGB32, QImage::Format_ARGB32},
    {"BM_Convert<BM_PixelBgra32, BM_Pixel1>", "Bgra32FromPixel1", QImage::Format_Mono, QImage::Format_ARGB32},
};

// A mostly empty grey picture, the kind these bitmaps are meant for.
BM_PixelMap<BM_PixelGray8> SparseGrey()
{
    BM_PixelMap<BM_PixelGray8> map(s_side, s_side);
    // Every third row gets four runs with the values 1 to 40, shifted by the row number; about
    // 2.6% of the pixels are written. Row 510 starts its runs at 510, 1022, 1534 and 2046, and the
    // last is cut to two pixels by the width check.
    for (uint32_t y = 0; y < s_side; y += 3)
        for (uint32_t x = y % 512; x < s_side; x += 512)
            for (uint32_t run = 0; run < 40 && x + run < s_side; ++run)
                map.SetPixelAt(x + run, y, BM_PixelGray8{static_cast<uint8_t>(1 + run)});
    return map;
}

void BM_RleCompress(benchmark::State& state)
{
    const BM_PixelMap<BM_PixelGray8> map = SparseGrey();
    BM_RLECompressedGray8Bitmap compressed;
    for (auto _ : state) {
        BM_RLECompressedGray8Bitmap::Convert(compressed, map);
        benchmark::DoNotOptimize(compressed.GetPixelBuffer());
    }
    // Counts pixels of the unpacked picture, as decompression does, so the two rates can be
    // compared.
    state.SetItemsProcessed(int64_t(state.iterations()) * s_side * s_side);
}
BENCHMARK(BM_RleCompress)->Unit(benchmark::kMillisecond);

void BM_RleDecompress(benchmark::State& state)
{
    const auto compressed = BM_RLECompressedGray8Bitmap::Create(SparseGrey());
    BM_PixelMap<BM_PixelGray8> map;
    for (auto _ : state) {
        BM_RLECompressedGray8Bitmap::Convert(map, *compressed);
        benchmark::DoNotOptimize(map.GetPixelBuffer());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * s_side * s_side);
}
BENCHMARK(BM_RleDecompress)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must run before RunWithRatios, which can only time what is registered. The two formats are
    // passed on to BM_QtConvert after the state, and the lookup below has to build the same name.
    for (QtConversion const& conversion : kQtConversions)
        benchmark::RegisterBenchmark((std::string("BM_QtConvert/") + conversion.name).c_str(), BM_QtConvert,
                                     conversion.from, conversion.to)
            ->Unit(benchmark::kMillisecond);
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        for (QtConversion const& conversion : kQtConversions)
            PrintRatio(conversion.name, times.TimeOf(conversion.ours), "Qt",
                       times.TimeOf(std::string("BM_QtConvert/") + conversion.name));
    });
}
