/*
 * Paints one frame of a sound level's waveform into a fresh image: background first, then the
 * centre lines, then one outlined bar per amplitude pair from top to bottom. Stereo sound gets two
 * lanes, centred at a quarter and three quarters of the width, while mono sound uses the middle. A
 * null level yields the bare background.
 */
#include "app/dopesheet/DS_SoundThumbnailMgr.h"

#include "document/scene/AS_SoundLevel.h"

#include <QPainter>

#include <algorithm>

namespace {

// Red sits in the lowest byte, so 0x00FF8000 becomes red 0, green 128, blue 255.
QColor SoundThumbnailColour(unsigned long bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// One amplitude as a bar around the centre x: scale is the divisor that maps 8-bit amplitudes to half widths.
void SoundThumbnailBar(QPainter& painter, int centre, int amplitude, int scale, int y, int height)
{
    // With the width of 64, amplitude 128 gives 32 at scale 256, reaching the picture's edge, but
    // 16 at scale 512, which keeps each stereo bar inside its own half.
    const int half = amplitude * DS_SoundThumbnailMgr::kWidth / scale;
    const int magnitude = half < 0 ? -half : half;
    // An outlined rectangle covers one row more than its height, hence the minus one.
    painter.drawRect(centre - magnitude, y, 2 * magnitude, height - 1);
}

} // namespace

QImage DS_SoundThumbnailMgr::GetPixmap(const AS_SoundLevel* level, int frame, unsigned long background)
{
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
    picture.fill(SoundThumbnailColour(background));
    if (!level)
        return picture;
    MMX_SoundData::WaveForm pairs;
    bool stereo = false;
    level->GetWaveFormAmplitude(frame, frame, pairs, stereo);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    const int left = kWidth / 4;
    const int right = 3 * kWidth / 4;
    const int centre = kWidth / 2;
    if (stereo) {
        painter.drawLine(left, 0, left, kHeight - 1);
        painter.drawLine(right, 0, right, kHeight - 1);
    } else {
        painter.drawLine(centre, 0, centre, kHeight - 1);
    }
    // A frame without amplitudes (past the sound's end, or an unreadable sound) shows only the centre lines.
    if (pairs.empty())
        return picture;
    // The step stays fractional so that rounding does not add up: 20 pairs give 2.5 and start at
    // rows 0, 2, 5, 7. With 100 pairs the step is 0.5, two pairs share a row, and the bar height
    // is held at 1.
    const float step = static_cast<float>(kHeight) / static_cast<float>(pairs.size());
    const int barHeight = static_cast<int>(std::max(1.0f, step));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const int y = static_cast<int>(static_cast<float>(i) * step);
        if (stereo) {
            SoundThumbnailBar(painter, left, pairs[i].first, 512, y, barHeight);
            SoundThumbnailBar(painter, right, pairs[i].second, 512, y, barHeight);
        } else {
            SoundThumbnailBar(painter, centre, pairs[i].first, 256, y, barHeight);
        }
    }
    return picture;
}
