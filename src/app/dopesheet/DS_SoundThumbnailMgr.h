#pragma once

#include <QImage>

class AS_SoundLevel;

// The picture of a plain sound cell: its waveform for one frame, time running down and amplitude across, made
// afresh on every call (it is cheap).
class DS_SoundThumbnailMgr
{
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 50;

    // The background is 0x00BBGGRR.
    static QImage GetPixmap(const AS_SoundLevel* level, int frame, unsigned long background);
};
