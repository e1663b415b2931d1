#include "graphics/bitmap/BM_PixelConversion.h"
#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"

#include <benchmark/benchmark.h>

namespace {

constexpr unsigned s_side = 2048;

template <class P> BM_PixelMap<P> FilledMap()
{
    BM_PixelMap<P> map(s_side, s_side);
    unsigned char* bytes = map.GetPixelBuffer();
    for (uint32_t i = 0; i < map.GetBufferSize(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
    return map;
}

template <class D, class S> void BM_Convert(benchmark::State& state)
{
    const BM_PixelMap<S> source = FilledMap<S>();
    BM_PixelMap<D> destination(s_side, s_side);
    for (auto _ : state) {
        if constexpr (BM_SubbyteConversionSource<S>)
            Sg_ConvertFromSubbyte(destination, source);
        else
            Sg_Convert(destination, source);
        benchmark::DoNotOptimize(destination.GetPixelBuffer());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * s_side * s_side);
}

BENCHMARK(BM_Convert<BM_PixelGray8, BM_PixelBgra32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<BM_PixelBgra32, BM_PixelGray8>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<BM_PixelRgba32, BM_PixelBgra32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<BM_PixelBgra32, BM_PixelRgb24>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<BM_PixelBgra32, BM_PixelBgra32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<BM_PixelHsva32, BM_PixelBgra32>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<BM_PixelBgra32, BM_Pixel1>)->Unit(benchmark::kMillisecond);

// A mostly empty grey picture, the kind these bitmaps are meant for.
BM_PixelMap<BM_PixelGray8> SparseGrey()
{
    BM_PixelMap<BM_PixelGray8> map(s_side, s_side);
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

BENCHMARK_MAIN();
