// A full repaint of the sound level editor's level strip: 300 clips of one frame each, side by side, with their
// waveforms drawn at zoom 1 (40 pixels a frame), painted by the strip's host widget into an image as wide as the
// strip. The yardstick draws with QPainter, into an image of the same size, the same waveform lines: one vertical
// line a pixel column for each clip, from the same waveform pairs. The budget is 16 ms a repaint.
#include "RatioReporter.h"

#include "app/soundeditor/SE_ScrollerQt.h"
#include "app/soundeditor/SE_SoundLevelDlgData.h"
#include "app/soundeditor/SE_SoundLevelView.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundData.h"
#include "document/scene/AS_DopeSheetSoundCell.h"

#include <QApplication>
#include <QImage>
#include <QLine>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kBenchStripClips = 300;
constexpr int kBenchStripRate = 24;
constexpr int kBenchStripHeight = 128;

// One second of a 16-bit mono 8000 Hz WAV: a 440 Hz sine whose level rises over the second.
std::vector<char> BenchStripWav()
{
    constexpr std::uint32_t rate = 8000;
    std::vector<std::int16_t> samples(rate);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(30000.0 * i / rate * std::sin(2 * M_PI * 440 * i / rate));
    std::uint32_t const data = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> bytes(44 + data);
    auto put = [&](std::size_t at, std::uint32_t value, int size) { std::memcpy(&bytes[at], &value, size); };
    std::memcpy(&bytes[0], "RIFF", 4);
    put(4, 36 + data, 4);
    std::memcpy(&bytes[8], "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 1, 2);
    put(24, rate, 4);
    put(28, rate * 2, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    std::memcpy(&bytes[36], "data", 4);
    put(40, data, 4);
    std::memcpy(&bytes[44], samples.data(), data);
    return bytes;
}

// The level: clip i plays the sound's i-th 24th of a second over frame i.
class BenchStripLevel
{
public:
    BenchStripLevel()
    {
        std::vector<char> const wav = BenchStripWav();
        m_sound = UT_SharedPtr<MMX_SoundData>(new MMX_SoundData());
        m_sound->ImportFile_priv(wav.data(), static_cast<unsigned long>(wav.size()), UT_String("bench.wav"));
        for (int i = 0; i < kBenchStripClips; ++i) {
            MMX_SoundBufferDesc desc;
            desc.m_startFrame = static_cast<std::uint32_t>(i);
            desc.m_stopFrame = desc.m_startFrame + 1;
            desc.m_startTime = static_cast<float>(i % kBenchStripRate) / kBenchStripRate;
            desc.m_stopTime = desc.m_startTime + 1.0f / kBenchStripRate;
            std::unique_ptr<MMX_SoundBuffer> buffer = MMX_SoundBuffer::Create(m_sound, desc);
            buffer->ComputeFormat();
            buffer->ComputeWaveForm(nullptr);
            m_cells.emplace_back(buffer.release());
        }
    }
    ~BenchStripLevel()
    {
        for (AS_DopeSheetSoundCell const& cell : m_cells)
            delete cell.GetSoundBuffer();
    }
    BenchStripLevel(BenchStripLevel const&) = delete;
    BenchStripLevel& operator=(BenchStripLevel const&) = delete;

    UT_SharedPtr<MMX_SoundData> m_sound;
    std::vector<AS_DopeSheetSoundCell> m_cells;
    bool m_streamed = false;
};

int BenchStripWidth(SE_SoundLevelDlgData const& model)
{
    return static_cast<int>(model.GetPixelPerFrame() * (kBenchStripClips + 2));
}

void BM_LevelStripRepaint(benchmark::State& state)
{
    BenchStripLevel level;
    SE_SoundLevelDlgData model(level.m_cells, level.m_streamed, kBenchStripRate, 0x00336699);
    model.SetZoomFactor(1.0f);
    SE_ScrollerQt strip(nullptr, "level");
    strip.resize(BenchStripWidth(model), kBenchStripHeight);
    auto* view = new SE_SoundLevelView(&model, kBenchStripHeight);
    view->CreateInit();
    view->SetBinding(BoolRect{1, 1, 1, 1});
    strip.InstallView(view);
    QImage image(strip.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        strip.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_LevelStripRepaint)->Unit(benchmark::kMillisecond);

void BM_QPainterWaveLines(benchmark::State& state)
{
    BenchStripLevel level;
    SE_SoundLevelDlgData model(level.m_cells, level.m_streamed, kBenchStripRate, 0x00336699);
    model.SetZoomFactor(1.0f);
    MMX_SoundData::WaveForm const* wave = level.m_sound->GetWaveForm();
    float const pps = model.GetPixelPerSecond();
    int const clipWidth = static_cast<int>(model.GetPixelPerFrame());
    // The same columns the strip draws: each clip's pixels mapped to the waveform pairs of its time.
    std::vector<QLine> lines;
    int const middle = (kBenchStripHeight - 23) / 2 + 23;
    for (int i = 0; i < kBenchStripClips; ++i)
        for (int x = 0; x < clipWidth; ++x) {
            float const time = (i % kBenchStripRate) / float(kBenchStripRate) + x / pps;
            std::size_t const pair = std::min(wave->size() - 1, static_cast<std::size_t>(time * 1500));
            int const low = (*wave)[pair].first * 52 / 128;
            int const high = (*wave)[pair].second * 52 / 128;
            int const column = clipWidth * (i + 1) + x;
            lines.emplace_back(column, middle - high, column, middle - low);
        }
    QImage image(BenchStripWidth(model), kBenchStripHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QPainterWaveLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SE_ScrollerQt::RegisterWidget();
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        PrintRatio("a full repaint of the level strip, 300 clips with waveforms at zoom 1",
                   reporter.TimeOf("BM_LevelStripRepaint"), "QPainter drawing the same wave lines",
                   reporter.TimeOf("BM_QPainterWaveLines"));
    });
}
